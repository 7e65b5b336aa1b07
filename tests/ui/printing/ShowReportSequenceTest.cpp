/*
 * Drives the report command of the main window against the example model, and calls
 * ShowReportSequence directly. Each test queues handlers on the test asker in the order the
 * dialogs are expected to open. A handler returns true to accept a dialog or false to cancel it.
 * The asker records the names of the dialogs that opened and any URLs that were opened outside the
 * program. The tests then check what the preview, browser window, model settings and report font
 * hold afterwards.
 */
#include "ui/printing/ShowReportSequence.h"

#include "TestAsker.h"
#include "TestPrinterDevice.h"
#include "model/LumoModel.h"
#include "ui/dialogs/RptForm.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/printing/BrowseForm.h"
#include "ui/printing/PreviewForm.h"
#include "ui/printing/PrintPreview.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFontDialog>
#include <QListWidget>
#include <algorithm>
#include <cmath>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;
using lumo::test::ReplayPage;

namespace {

// Each test gets a fresh main window with the example model open; the model window is cast from
// what OpenModel returns, and only the first test asserts that it is not null.
class ShowReportTest : public ::testing::Test {
protected:
    ShowReportTest() {
        window = static_cast<TModelForm*>(
            frame.OpenModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo")));
    }
    TLumoModel* model() const { return window->Model(); }
    TPrintPreview* preview() { return frame.PreviewForm()->Previewer(); }
    /// The texts of page APage of the preview.
    QStringList PageTexts(int APage) {
        // Pages are counted from 1, as PageTexts(1) stands for the first page; the page is
        // replayed at the preview's own resolution so the recorded texts match what was drawn.
        return ReplayPage(*preview()->Page(APage), preview()->PageDpi()).AllTexts();
    }

    // Declared before frame so that it is constructed first and destroyed last, so the asker
    // outlives the main window and any dialog it opens.
    TAskerScope asker;
    TMainForm frame;
    TModelForm* window = nullptr;
};

} // namespace

TEST_F(ShowReportTest, ReportCommandShowsTheChosenPartsInThePreview) {
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(frame.Action(QStringLiteral("FileReport"))->isEnabled());
    model()->SetModified(false);
    int pages = 0;
    QStringList firstPage;
    // Runs when the report dialog opens: the first report starts checked, and unchecking it leaves
    // only the rest selected.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* form = static_cast<TRptForm*>(ADialog);
        EXPECT_EQ(form->objectName(), QStringLiteral("RptForm"));
        EXPECT_EQ(form->RptList()->item(0)->checkState(), Qt::Checked);
        form->RptList()->item(0)->setCheckState(Qt::Unchecked); // no description
        return true;
    });
    // Runs while the preview is open, because the preview is emptied once it closes, so counts and
    // texts must be taken here.
    asker->Dialogs.push_back([&](QDialog* ADialog) {
        auto* form = static_cast<TPreviewForm*>(ADialog);
        EXPECT_EQ(form->Previewer()->ReportCount(), 1);
        pages = form->Previewer()->PageCount();
        firstPage = PageTexts(1);
        EXPECT_TRUE(QApplication::overrideCursor() == nullptr) << "normal cursor again";
        return true;
    });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    // The report dialog followed by the preview, and no other dialog, proves both handlers were
    // used in order.
    ASSERT_EQ(asker->DialogNames,
              (QStringList{QStringLiteral("RptForm"), QStringLiteral("PreviewForm")}));
    EXPECT_GE(pages, 2);
    EXPECT_TRUE(firstPage.contains(QStringLiteral("Drevo kriterijev")))
        << firstPage.join('|').toStdString();
    EXPECT_TRUE(
        firstPage.contains(QStringLiteral("Avto.lmo ") +
                           QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat)))
        << "the header names the file";
    // The choice made in the dialog is written back to the model's settings, and that change marks
    // the model modified.
    EXPECT_FALSE(model()->Settings().SelectedReports().Contains(0));
    EXPECT_TRUE(model()->Settings().SelectedReports().Contains(1));
    EXPECT_TRUE(model()->Modified()) << "the selection changed";
    EXPECT_EQ(preview()->ReportCount(), 0) << "the preview is emptied afterwards";
    EXPECT_EQ(preview()->PageCount(), 0);
}

TEST_F(ShowReportTest, TheReportFontComesFromTheModelAndAChangeIsKept) {
    model()->Settings().SetFontName(QStringLiteral("DejaVu Serif"));
    model()->Settings().SetFontSize(12);
    model()->SetModified(false);
    // Even a cancelled command copies the model's font name and size into the frame's report font
    // without modifying the model.
    asker->Dialogs.push_back([](QDialog*) { return false; }); // the report dialog, cancelled
    frame.Action(QStringLiteral("FileReport"))->trigger();
    EXPECT_EQ(frame.ReportFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(frame.ReportFont().pointSize(), 12);
    EXPECT_FALSE(model()->Modified()) << "nothing changed";

    asker->Dialogs.push_back([&](QDialog* ADialog) {
        auto* form = static_cast<TRptForm*>(ADialog);
        // Pushed to the front so the font dialog opened by FontBtnClick takes this handler ahead
        // of the preview handler already queued below.
        asker->Dialogs.push_front([](QDialog* AFont) {
            auto* dialog = static_cast<QFontDialog*>(AFont);
            EXPECT_EQ(dialog->currentFont().pointSize(), 12);
            QFont font(QStringLiteral("DejaVu Sans Mono"));
            font.setPointSize(9);
            dialog->setCurrentFont(font);
            return true;
        });
        form->FontBtnClick();
        return true;
    });
    asker->Dialogs.push_back([&](QDialog*) {
        // The body is set in the chosen font, 9 points at the printer's resolution.
        const auto drawn = ReplayPage(*preview()->Page(1), preview()->PageDpi());
        // Points are 1/72 inch, so the pixel size is points times dpi over 72, rounded; at 300
        // dpi, for instance, 9 × 300 / 72 = 37.5 rounds to 38.
        const double size = std::round(9.0 * preview()->PageDpi() / 72);
        EXPECT_TRUE(std::any_of(drawn.Texts.begin(), drawn.Texts.end(),
                                [&](const auto& AText) { return AText.PixelSize == size; }));
        return true;
    });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    // The font chosen in the dialog is stored in the model's settings, which marks the model
    // modified.
    EXPECT_EQ(model()->Settings().FontName(), QStringLiteral("DejaVu Sans Mono"));
    EXPECT_EQ(model()->Settings().FontSize(), 9);
    EXPECT_TRUE(model()->Modified());
}

// A cancelled dialog and a dialog with nothing selected both stop before the preview, so only two
// report dialogs are recorded.
TEST_F(ShowReportTest, CancelledOrEmptyShowsNothing) {
    asker->Dialogs.push_back([](QDialog*) { return false; });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    asker->Dialogs.push_back([](QDialog* ADialog) {
        static_cast<TRptForm*>(ADialog)->SelectAll(false);
        return true;
    });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    EXPECT_EQ(asker->DialogNames,
              (QStringList{QStringLiteral("RptForm"), QStringLiteral("RptForm")}));
    EXPECT_TRUE(model()->Settings().SelectedReports().Empty()) << "the empty choice is kept";
}

// With RptHtml set, the report goes to the browser window instead of the preview. With DefBrowser
// also set, an .html file is opened through the asker's URL list and no dialog follows the report
// dialog.
TEST_F(ShowReportTest, HtmlSettingsChooseTheBrowserWindowOrTheSystemsBrowser) {
    model()->Settings().SetRptHtml(true);
    asker->Dialogs.push_back([](QDialog*) { return true; }); // the report dialog
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* browse = static_cast<TBrowseForm*>(ADialog);
        EXPECT_TRUE(browse->HtmlString().contains("Drevo kriterijev"));
        return true;
    });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    EXPECT_EQ(asker->DialogNames.last(), QStringLiteral("BrowseForm"));

    model()->Settings().SetDefBrowser(true);
    asker->Dialogs.push_back([](QDialog*) { return true; });
    frame.Action(QStringLiteral("FileReport"))->trigger();
    ASSERT_EQ(asker->Urls.size(), 1);
    EXPECT_TRUE(asker->Urls[0].toLocalFile().endsWith(QStringLiteral(".html")));
    EXPECT_TRUE(frame.PreviewForm()->DefBrowser());
    EXPECT_EQ(preview()->ReportCount(), 0);
}

TEST_F(ShowReportTest, AReportMadeElsewhereOrNoneOrAFailedOne) {
    // A report passed in directly skips the report dialog, so only the preview opens.
    ShowReportSequence(frame, model(), PagesReport(QStringLiteral("Analiza"), 2));
    ASSERT_EQ(asker->DialogNames, QStringList{QStringLiteral("PreviewForm")});

    // No report: the empty preview is still shown.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        EXPECT_EQ(static_cast<TPreviewForm*>(ADialog)->Previewer()->PageCount(), 0);
        return true;
    });
    // A builder returning a null pointer counts as no report.
    ShowReportSequence(frame, model(),
                       [](const TFont*, const TPen*) { return std::unique_ptr<TReport>(); });
    EXPECT_EQ(asker->DialogNames.size(), 2);

    // The builder gets the frame's report font.
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSize(11);
    font.setBold(true);
    frame.SetReportFont(font);
    TFont given;
    asker->Dialogs.push_back([](QDialog*) { return true; });
    // The builder receives the frame's report font converted to a TFont, with a non-null pen.
    ShowReportSequence(frame, model(), [&](const TFont* AFont, const TPen* APen) {
        given = *AFont;
        EXPECT_NE(APen, nullptr);
        return PagesReport(QStringLiteral("a"), 1);
    });
    EXPECT_EQ(given.Name, QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(given.Size, 11);
    EXPECT_EQ(given.Style, fsBold);

    // An error of the builder reaches the caller; the preview is empty, the cursor normal.
    EXPECT_THROW(ShowReportSequence(frame, model(),
                                    [](const TFont*, const TPen*) -> std::unique_ptr<TReport> {
                                        throw Exception(QStringLiteral("napaka"));
                                    }),
                 Exception);
    EXPECT_EQ(preview()->ReportCount(), 0);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(asker->DialogNames.size(), 3);
}
