/*
 * Builds a report and hands it to the preview form, which shows it. The preview is emptied before
 * building and, through a TFinally guard, again on every exit, including an exception from the
 * builder. A wait cursor covers only the building. The second overload wraps a ready report in a
 * builder, so both overloads take the same path.
 */
#include "ui/printing/ShowReportSequence.h"

#include "model/LumoModel.h"
#include "reports/Report.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/printing/PreviewForm.h"
#include "ui/printing/PrintPreview.h"

#include <QApplication>
#include <QFontInfo>

namespace lumo::ui {

TFont ReportFontOf(const QFont& AFont) {
    TFont font;
    font.Name = AFont.family();
    // pointSize() is -1 for a font sized in pixels; QFontInfo then gives the point size the font
    // actually resolves to.
    font.Size = AFont.pointSize() > 0 ? AFont.pointSize() : QFontInfo(AFont).pointSize();
    font.Style = (AFont.bold() ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) |
                 (AFont.underline() ? fsUnderline : 0) | (AFont.strikeOut() ? fsStrikeOut : 0);
    return font;
}

void ShowReportSequence(TFrameServices& AServices, const TLumoModel* AModel,
                        const TReportBuilder& ABuild) {
    TPreviewForm* form = AServices.PreviewForm();
    TPrintPreview* preview = form->Previewer();
    preview->ClearReports();
    // The preview holds the report only while it is shown.
    TFinally clear([preview] { preview->ClearReports(); });
    {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        // The guard lives in the inner block, so the cursor is restored before ShowReport opens
        // the window, and also when building raises.
        TFinally cursor([] { QApplication::restoreOverrideCursor(); });
        if (AModel != nullptr) {
            form->SetDefBrowser(AModel->Settings().DefBrowser());
            form->SetRptHtml(AModel->Settings().RptHtml());
        }
        const TFont font = ReportFontOf(AServices.ReportFont());
        const TPen pen;
        // An empty builder gives no report, and the window is still shown empty.
        std::unique_ptr<TReport> report = ABuild ? ABuild(&font, &pen) : nullptr;
        // HTML is written from the report itself: no pages needed.
        if (report)
            preview->AddReport(std::move(report), !form->RptHtml());
    }
    form->ShowReport();
}

void ShowReportSequence(TFrameServices& AServices, const TLumoModel* AModel,
                        std::unique_ptr<TReport> AReport) {
    // std::function needs a copyable callable, so the move-only report is held through a
    // shared_ptr. The builder moves the report out, so any later call yields none.
    auto report = std::make_shared<std::unique_ptr<TReport>>(std::move(AReport));
    ShowReportSequence(AServices, AModel,
                       [report](const TFont*, const TPen*) { return std::move(*report); });
}

} // namespace lumo::ui
