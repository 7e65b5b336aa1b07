/*
 * Exercises the print preview on its own: numbering the pages of several reports on after each
 * other, the page range and selection, printing with copies, orientation changes and aborts on a
 * recording printer, scaling between the page resolution and the screen, painting, and saving as
 * text, tab data and PDF. Two helpers set up the common cases: a preview without a printer holding
 * reports of 3 and 2 pages, and a preview that owns a test printer device whose raw pointer stays
 * readable. PDF output is checked through the pdftotext tool when it is installed and skipped
 * otherwise.
 */
#include "ui/printing/PrintPreview.h"

#include "TestPrinterDevice.h"
#include "base/Encoding.h"
#include "support/RecordingPaintDevice.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;
using lumo::test::ReplayPage;

namespace {

/// A preview without a printer holding reports of 3 and 2 pages.
struct TTwoReports {
    TPrintPreview Preview{nullptr};
    TTwoReports() {
        Preview.AddReport(PagesReport(QStringLiteral("Prvo"), 3), true);
        // The third argument starts the second report's chapters at 4, so chapter numbers match
        // page numbers across both reports.
        Preview.AddReport(PagesReport(QStringLiteral("Drugo"), 2, 4), true);
    }
};

/// A preview printing on a recording printer.
struct TPrinting {
    TTestPrinterDevice* Device;
    std::unique_ptr<TPrintPreview> Preview;
    TPrinting() {
        auto device = std::make_unique<TTestPrinterDevice>();
        // The raw pointer is taken before ownership moves into the preview. It stays valid as long
        // as Preview lives.
        Device = device.get();
        Preview = std::make_unique<TPrintPreview>(std::move(device));
    }
};

// Runs pdftotext with -layout, writing to standard output, and waits up to 60 seconds. Pages are
// separated by form feeds, which the callers split on. A missing or failing tool yields empty
// text.
QString PdfText(const QString& AFileName) {
    QProcess p;
    p.start(QStandardPaths::findExecutable(QStringLiteral("pdftotext")),
            {QStringLiteral("-layout"), AFileName, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

TEST(PrintPreview, PagesOfTwoReportsAreNumberedOnAfterEachOther) {
    TTwoReports two;
    TPrintPreview& preview = two.Preview;
    ASSERT_EQ(preview.PageCount(), 5);
    EXPECT_EQ(preview.PageNumber(), 1) << "the first page is shown";
    // Page indices run 1-based through all reports: the first report covers pages 1 to 3 and the
    // second pages 4 to 5.
    EXPECT_EQ(preview.Report(0)->FirstPageIndex(), 1);
    EXPECT_EQ(preview.Report(0)->LastPageIndex(), 3);
    EXPECT_EQ(preview.Report(1)->FirstPageIndex(), 4);
    EXPECT_EQ(preview.Report(1)->LastPageIndex(), 5);
    for (int page = 1; page <= 5; ++page) {
        // Each page is replayed at the preview's page resolution to read the texts it draws. The
        // PAGE macro must give the page's position in the whole run.
        const auto drawn = ReplayPage(*preview.Page(page), preview.PageDpi());
        EXPECT_EQ(TTestPrinterDevice::PageNumberOn(drawn), page) << "the PAGE macro";
        EXPECT_TRUE(drawn.AllTexts().contains(QStringLiteral("Poglavje %1").arg(page)));
        EXPECT_EQ(preview.ReportOfPage(page), preview.Report(page <= 3 ? 0 : 1));
    }
    // Pages outside 1..5 belong to no report.
    EXPECT_EQ(preview.ReportOfPage(0), nullptr);
    EXPECT_EQ(preview.ReportOfPage(6), nullptr);

    // Numbers start at FirstPageNumber.
    preview.SetFirstPageNumber(10);
    // With the first number at 10, page 5 prints 10 + 5 - 1 = 14.
    EXPECT_EQ(TTestPrinterDevice::PageNumberOn(ReplayPage(*preview.Page(5), 300)), 14);

    // SetPageNumber clamps into 1..PageCount, so 9 gives 5 and -3 gives 1.
    preview.SetPageNumber(9);
    EXPECT_EQ(preview.PageNumber(), 5);
    preview.SetPageNumber(-3);
    EXPECT_EQ(preview.PageNumber(), 1);
    // Clearing resets the page shown to 0 and the first number to 1, and drops the current page.
    preview.ClearReports();
    EXPECT_EQ(preview.PageCount(), 0);
    EXPECT_EQ(preview.PageNumber(), 0);
    EXPECT_EQ(preview.FirstPageNumber(), 1);
    EXPECT_EQ(preview.CurrPage(), nullptr);
}

TEST(PrintPreview, PrintRanges) {
    TTwoReports two;
    TPrintPreview& preview = two.Preview;
    struct TCase {
        int From; // written first
        int To;   // written second
        int ReadFrom;
        int ReadTo;
    };
    // Each write keeps the range valid; the reads clamp to the pages.
    const TCase cases[] = {
        {1, -1, 1, 5}, {2, 4, 2, 4}, {4, 2, 2, 2},   {0, 3, 1, 3},
        {3, 9, 3, 5},  {5, 0, 5, 5}, {-2, -1, 1, 5},
    };
    // Tracing {4, 2}: From 4 with an open end gives 4..5. To 2 lies below the start, so the start
    // is lowered to 2, giving 2..2. A To of -1 or 0 reads as the last page, and a From of 0 or -2
    // reads as 1.
    for (const TCase& c : cases) {
        // Resetting To to -1 first clears any end kept from the case before, so each case starts
        // from the whole run.
        preview.SetPageTo(-1);
        preview.SetPageFrom(c.From);
        preview.SetPageTo(c.To);
        EXPECT_EQ(preview.PageFrom(), c.ReadFrom) << c.From << ".." << c.To;
        EXPECT_EQ(preview.PageTo(), c.ReadTo) << c.From << ".." << c.To;
        // For example, the range 3..5 gives a count of 3.
        EXPECT_EQ(preview.SelPageCount(), c.ReadTo - c.ReadFrom + 1);
    }
    // From 4 then to 2 lowers the start; to 2 then from 4 raises the end.
    preview.SetPageTo(2);
    preview.SetPageFrom(4);
    EXPECT_EQ(preview.PageFrom(), 4);
    EXPECT_EQ(preview.PageTo(), 4);

    TPrintPreview empty(nullptr);
    EXPECT_EQ(empty.PageTo(), 0);
    EXPECT_EQ(empty.SelPageCount(), 0);
}

TEST(PrintPreview, CopiesPrintCollatedOrPageByPage) {
    struct TCase {
        bool Collate;
        std::vector<int> Printed;
    };
    // Collated copies repeat the whole run, 1, 2, 1, 2. Uncollated copies repeat each page, 1, 1,
    // 2, 2.
    const TCase cases[] = {{true, {1, 2, 1, 2}}, {false, {1, 1, 2, 2}}};
    for (const TCase& c : cases) {
        TPrinting printing;
        printing.Preview->AddReport(PagesReport(QStringLiteral("Kopije"), 2), true);
        printing.Preview->SetCopies(2);
        printing.Preview->SetCollate(c.Collate);
        // The printer's own copy count is set to 3 to show that the preview prints its copies
        // itself and leaves the printer's count alone.
        printing.Device->Printer().setCopyCount(3);
        std::vector<int> progress;
        printing.Preview->SetOnNewPage(
            [&](int AItem, int ACount, int, int) { progress.push_back(AItem * 10 + ACount); });
        printing.Preview->Print();
        ASSERT_EQ(printing.Device->Jobs.size(), 1u) << c.Collate;
        const auto& job = printing.Device->Jobs[0];
        EXPECT_EQ(job.Title, QStringLiteral("Kopije"));
        EXPECT_TRUE(job.Ended) << "the job ends after the fourth page";
        EXPECT_FALSE(printing.Device->Printing());
        EXPECT_EQ(printing.Device->PrintedNumbers(), c.Printed) << c.Collate;
        EXPECT_EQ(progress, (std::vector<int>{14, 24, 34, 44}));
        EXPECT_EQ(printing.Device->Printer().copyCount(), 3) << "the printer's own count is kept";
        EXPECT_FALSE(printing.Preview->Printing());
    }
}

TEST(PrintPreview, PrintingARangeKeepsThePreviewsRange) {
    TPrinting printing;
    printing.Preview->AddReport(PagesReport(QStringLiteral("a"), 3), true);
    printing.Preview->AddReport(PagesReport(QStringLiteral("b"), 2, 4), true);
    // Printing report 1 alone prints its pages, 4 and 5, under its own title, and afterwards
    // restores the preview's range of 1..5.
    printing.Preview->PrintReport(1);
    EXPECT_EQ(printing.Device->PrintedNumbers(), (std::vector<int>{4, 5}));
    EXPECT_EQ(printing.Device->Jobs.back().Title, QStringLiteral("b"));
    EXPECT_EQ(printing.Preview->PageFrom(), 1);
    EXPECT_EQ(printing.Preview->PageTo(), 5);
}

TEST(PrintPreview, ALandscapeReportAfterAPortraitOneStartsASecondJob) {
    TPrinting printing;
    printing.Preview->AddReport(PagesReport(QStringLiteral("Pokončno"), 2), true);
    // The printer turned before the second report was laid out: it takes the new orientation.
    SetOrientation(printing.Device->Printer(), poLandscape);
    // The second report is laid out after the printer turned, so it takes landscape while the
    // first keeps portrait.
    printing.Preview->AddReport(PagesReport(QStringLiteral("Ležeče"), 1, 3), true);
    EXPECT_EQ(printing.Preview->Report(0)->Orientation(), poPortrait);
    EXPECT_EQ(printing.Preview->Report(1)->Orientation(), poLandscape);
    const QSize turned = printing.Preview->Page(3)->boundingRect().size();
    // A4 at the printer's 300 dpi, turned, is 3508 wide and about 2480 high, within one pixel.
    EXPECT_EQ(turned.width(), 3508);
    EXPECT_NEAR(turned.height(), 2480, 1);

    // A change of orientation between reports ends the job and starts another, so each job has one
    // orientation and its report's title.
    printing.Preview->Print();
    const auto& jobs = printing.Device->Jobs;
    ASSERT_EQ(jobs.size(), 2u);
    EXPECT_EQ(jobs[0].Title, QStringLiteral("Pokončno"));
    EXPECT_EQ(jobs[0].Orientation, poPortrait);
    EXPECT_EQ(jobs[0].Pages.size(), 2u);
    EXPECT_TRUE(jobs[0].Ended);
    EXPECT_EQ(jobs[1].Title, QStringLiteral("Ležeče"));
    EXPECT_EQ(jobs[1].Orientation, poLandscape);
    EXPECT_EQ(jobs[1].Pages.size(), 1u);
    EXPECT_TRUE(jobs[1].Ended);
}

TEST(PrintPreview, AnAbortStopsAfterThePageInProgress) {
    TPrinting printing;
    printing.Preview->AddReport(PagesReport(QStringLiteral("a"), 3), true);
    // Aborting as page 2 begins lets that page finish blank, so the job lists 1 and -1 and is
    // marked aborted.
    printing.Preview->SetOnNewPage([&](int AItem, int, int, int) {
        if (AItem == 2)
            printing.Preview->Abort();
    });
    printing.Preview->Print();
    EXPECT_TRUE(printing.Preview->Aborted());
    ASSERT_EQ(printing.Device->Jobs.size(), 1u);
    EXPECT_TRUE(printing.Device->Jobs[0].Aborted);
    EXPECT_EQ(printing.Device->PrintedNumbers(), (std::vector<int>{1, -1}))
        << "the aborted page is left blank";
    EXPECT_FALSE(printing.Device->Printing());

    // A printer that cannot start: the error reaches the caller, nothing stays open.
    printing.Device->Refuses = true;
    // A device that refuses to start makes Print throw Exception. Afterwards the preview is not
    // printing and counts as aborted.
    EXPECT_THROW(printing.Preview->Print(), Exception);
    EXPECT_FALSE(printing.Preview->Printing());
    EXPECT_TRUE(printing.Preview->Aborted());
}

TEST(PrintPreview, WithoutAPrinterTheScreenShowsA4At300Dpi) {
    TPrintPreview preview(nullptr);
    // The offscreen platform reports 96 dpi, so the scale is 300 / 96 = 3.125 in both directions.
    ASSERT_EQ(preview.PaintBox()->logicalDpiX(), 96) << "the offscreen screen";
    EXPECT_DOUBLE_EQ(preview.ScaleFactor(dirH), 3.125);
    EXPECT_DOUBLE_EQ(preview.ScaleFactor(dirV), 3.125);
    // With neither pages nor a printer there is no paper size, and the extent falls back to 5000.
    EXPECT_EQ(preview.PageExtent(dirH), 5000) << "no page, no printer";
    preview.AddReport(PagesReport(QStringLiteral("a"), 1), true);
    EXPECT_EQ(preview.ZoomPercent(), 50);
    // A4 at 300 dpi is 2480 by 3508 dots. Divided by 3.125 that is 793.6 by 1122.56 screen pixels,
    // and at 50 percent it rounds to 397 by 561.
    EXPECT_EQ(preview.ZoomedExtent(dirH), 397);
    EXPECT_EQ(preview.ZoomedExtent(dirV), 561);
    const int shadow = preview.ShadowOffset();
    // The paint box is at least as wide as the zoomed page plus a shadow on each side and two
    // pixels of border.
    EXPECT_GE(preview.PaintBox()->width(), 397 + 2 * shadow + 2);

    preview.resize(600, 400);
    preview.show();
    // In a 600 by 400 preview, the width mode fits the viewport's width, the height mode fits the
    // 400 pixels, and the fit mode keeps both within the window.
    preview.ZoomToWidth();
    EXPECT_LE(preview.ZoomedExtent(dirH) + 2 * shadow + 2, preview.viewport()->width() + 1);
    preview.ZoomToHeight();
    EXPECT_LE(preview.ZoomedExtent(dirV), 400);
    preview.ZoomToFit();
    EXPECT_LE(preview.ZoomedExtent(dirV), 400);
    EXPECT_LE(preview.ZoomedExtent(dirH), 600);

    // The printer's resolution against the screen's: 300 / 96 again.
    TPrinting printing;
    EXPECT_DOUBLE_EQ(printing.Preview->ScaleFactor(dirH), 3.125);
    EXPECT_EQ(printing.Preview->PageExtent(dirV), 3508) << "the printer's paper";
}

TEST(PrintPreview, ThePageIsPaintedScaledIntoTheView) {
    TPrintPreview preview(nullptr);
    preview.AddReport(PagesReport(QStringLiteral("a"), 1), true);
    preview.SetZoomPercent(100);
    preview.SetGradient(false);
    const QImage shown = preview.PaintBox()->grab().toImage();
    // White page, black border, the shadow at its right; the text somewhere on the page.
    const int zw = preview.ZoomedExtent(dirH);
    // The page is centred horizontally in the paint box, so its left border lies at half the
    // leftover width.
    const int left = (shown.width() - zw) / 2;
    EXPECT_EQ(QColor(shown.pixel(left, 40)), QColor(Qt::black));
    EXPECT_EQ(QColor(shown.pixel(left + 10, 20)), QColor(Qt::white));
    // Two pixels right of the page's edge lies the shadow, drawn in the preview's shadow colour.
    EXPECT_EQ(shown.pixel(left + zw + 2, 40), preview.ShadowColor().rgb());
    int dark = 0;
    // Pixels with a gray value below 100 are counted in a band near the top left of the page.
    for (int y = 50; y < 120; ++y)
        for (int x = left + 70; x < left + 300; ++x)
            dark += qGray(shown.pixel(x, y)) < 100;
    EXPECT_GT(dark, 50) << "the header's texts";
}

TEST(PrintPreview, PrintsToAPdfPrinter) {
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    QTemporaryDir dir;
    // A Qt printer set to PDF output writes the printed pages to the file named below.
    auto device = std::make_unique<TQtPrinterDevice>();
    QPrinter& printer = device->Printer();
    printer.setOutputFormat(QPrinter::PdfFormat);
    const QString name = dir.filePath(QStringLiteral("izpis.pdf"));
    printer.setOutputFileName(name);
    TPrintPreview preview(std::move(device));
    preview.AddReport(PagesReport(QStringLiteral("Poročilo"), 3), true);
    // The preview lays out its pages at the printer's resolution.
    EXPECT_EQ(preview.PageDpi(), printer.resolution());
    // Printing pages 2 to 3 gives a two-page PDF whose pages show chapters 2 and 3 and page
    // numbers 2 and 3.
    preview.PrintPages(2, 3);
    const QStringList pages = PdfText(name).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(pages[i].contains(QStringLiteral("LUMO"))) << pages[i].toStdString();
        EXPECT_TRUE(pages[i].contains(QStringLiteral("Poglavje %1").arg(i + 2)));
        EXPECT_TRUE(
            QRegularExpression(QStringLiteral("Stran\\s+%1").arg(i + 2)).match(pages[i]).hasMatch())
            << pages[i].toStdString();
    }
}

TEST(PrintPreview, SavesTextTabDataAndPdf) {
    TTwoReports two;
    QTemporaryDir dir;
    const QString text = dir.filePath(QStringLiteral("r.txt"));
    // Saved at 60 columns and 20 lines per page as plain text with CRLF line ends.
    two.Preview.SaveTextToFile(text, 60, 20, tsfText);
    const QByteArray bytes = ReadFileBytes(text);
    // Two reports of pages of 20 lines: form feeds between the pages and between the reports.
    EXPECT_EQ(bytes.count('\f'), 4);
    EXPECT_TRUE(bytes.contains("Poglavje 1\r\n"));
    EXPECT_TRUE(bytes.contains("Poglavje 5\r\n"));

    QStringList lines;
    // Each line goes into the list as its own entry without a line end, so "Poglavje 4" matches a
    // whole entry.
    two.Preview.SaveTextToStrings(lines, 60, 0);
    EXPECT_TRUE(lines.contains(QStringLiteral("Poglavje 4")));

    const QString data = dir.filePath(QStringLiteral("r.tab"));
    two.Preview.SaveTextToFile(data, 60, 0, tsfData);
    // Without a page height only the parts that start a new page break it; no form feed
    // between the reports.
    EXPECT_EQ(ReadFileBytes(data).count('\f'), 3);
    EXPECT_TRUE(ReadFileBytes(data).contains("\r\nPoglavje 4\r\n"));

    // Failures in the text checks above are still reported when the skip stops the test here.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString pdf = dir.filePath(QStringLiteral("r.pdf"));
    // Pages 3 and 4 lie in different reports, yet the PDF holds exactly those two pages, in order.
    two.Preview.SavePdf(pdf, 3, 4, QStringLiteral("Poročilo LUMO"));
    const QStringList pages = PdfText(pdf).split(QChar('\f'), Qt::SkipEmptyParts);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_TRUE(pages[0].contains(QStringLiteral("Poglavje 3")));
    EXPECT_TRUE(pages[1].contains(QStringLiteral("Poglavje 4")));
}
