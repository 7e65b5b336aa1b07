#pragma once
// A printer for the preview tests: A4 at 300 dpi, whose jobs and pages are recorded instead of
// printed, and small reports whose pages are easy to tell apart.

#include "base/Errors.h"
#include "reports/LumoRpt.h"
#include "support/RecordingPaintDevice.h"
#include "ui/printing/PrinterDevice.h"

#include <QPainter>
#include <memory>
#include <vector>

namespace lumo::ui::test {

class TTestPrinterDevice : public TPrinterDevice {
public:
    struct TJob {
        QString Title;
        TPrinterOrientation Orientation;
        std::vector<lumo::test::TPaintRecord> Pages;
        bool Ended = false;
        bool Aborted = false;
    };
    std::vector<TJob> Jobs;
    /// BeginDoc raises, as a printer that cannot start does.
    bool Refuses = false;

    TTestPrinterDevice() {
        FPrinter.setResolution(300);
        FPrinter.setFullPage(true);
        FPrinter.setPageSize(QPageSize(QPageSize::A4));
    }
    ~TTestPrinterDevice() override {
        if (FPainter && FPainter->isActive())
            FPainter->end();
    }

    QPrinter& Printer() override { return FPrinter; }
    bool Printing() const override { return FPage != nullptr; }
    QPainter* BeginDoc() override {
        if (Refuses)
            throw Exception(QStringLiteral("Tiskalnik ne dela."));
        Jobs.push_back({FPrinter.docName(), OrientationOf(FPrinter), {}});
        StartPage();
        return FPainter.get();
    }
    void NewPage() override {
        EndPage();
        StartPage();
    }
    void EndDoc() override {
        EndPage();
        Jobs.back().Ended = true;
    }
    void Abort() override {
        EndPage();
        Jobs.back().Aborted = true;
    }

    /// The page numbers of the pages printed in every job, in order: the number after the
    /// header's "Stran ".
    std::vector<int> PrintedNumbers() const {
        std::vector<int> numbers;
        for (const TJob& job : Jobs)
            for (const lumo::test::TPaintRecord& page : job.Pages)
                numbers.push_back(PageNumberOn(page));
        return numbers;
    }
    static int PageNumberOn(const lumo::test::TPaintRecord& APage) {
        const QStringList texts = APage.AllTexts();
        const qsizetype i = texts.indexOf(QStringLiteral("Stran "));
        return i >= 0 && i + 1 < texts.size() ? texts[i + 1].toInt() : -1;
    }

private:
    void StartPage() {
        const TPrintPaper paper = Paper();
        FPage = std::make_unique<lumo::test::TRecordingPaintDevice>(paper.Size[dirH],
                                                                    paper.Size[dirV], paper.Dpi);
        if (!FPainter)
            FPainter = std::make_unique<QPainter>();
        FPainter->begin(FPage.get());
    }
    void EndPage() {
        if (!FPage)
            return;
        FPainter->end();
        Jobs.back().Pages.push_back(FPage->Record);
        FPage.reset();
    }

    QPrinter FPrinter;
    std::unique_ptr<lumo::test::TRecordingPaintDevice> FPage;
    std::unique_ptr<QPainter> FPainter;
};

/// A report of APages pages at any page size: every page a section that starts a new page,
/// with the heading "Poglavje N" (N from AFirst).
inline std::unique_ptr<TReport> PagesReport(const QString& ATitle, int APages, int AFirst = 1) {
    const TFont font;
    const TPen pen;
    auto report = NewReport(ATitle, &font, &pen);
    report->SetTitle(ATitle);
    // A report that fills its pages is split into its parts, whatever its height.
    report->SetVExtAlign(eFill);
    for (int i = 0; i < APages; ++i) {
        TRptSection* s = report->NewSection(QStringLiteral("Poglavje %1").arg(AFirst + i));
        s->SetPageBreak(-2);
        s->NewLine()->Wr(QStringLiteral("Poglavje %1").arg(AFirst + i))->SetBold(true);
        s->NewLine()->Wr(QStringLiteral("Besedilo poglavja."));
    }
    return report;
}

} // namespace lumo::ui::test
