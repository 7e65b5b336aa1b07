/*
 * Checks how TPrintFormatter turns a report into device pixels and recorded pages: page geometry
 * from paper and margins, unit lengths, device fonts, and the printed pages. PrintReport records
 * the pages. Page(n) returns one as a QPicture, and ReplayPage turns it into a TPaintRecord, so
 * texts, their positions and drawn lines can be checked against millimetre values converted at the
 * page's dpi. Text-based measures such as TextHeight are taken while a TRptPush of the formatter
 * and report is in scope. Without a printer, the formatter uses an A4 page at 300 dpi and the
 * report's own orientation.
 */
#include "print/PrintFormatter.h"

#include "print/PainterCanvas.h"
#include "reports/LumoRpt.h"
#include "support/RecordingPaintDevice.h"

#include <gtest/gtest.h>

#include <QPainter>

using namespace lumo;
using namespace lumo::test;

namespace {

// Builds an empty report with a default font and pen for the tests to fill; the caller owns what
// is returned.
std::unique_ptr<TReport> MakeReport(const QString& ATitle = QStringLiteral("Poročilo")) {
    const TFont font;
    const TPen pen;
    return NewReport(ATitle, &font, &pen);
}

/// A report of ALines numbered lines "vrstica N".
std::unique_ptr<TReport> LinesReport(int ALines) {
    auto report = MakeReport();
    // Numbering starts at 1, so the first line's text is "vrstica 1", which later tests look up by
    // that exact string.
    for (int i = 1; i <= ALines; ++i)
        report->NewLine()->Wr(QStringLiteral("vrstica %1").arg(i));
    return report;
}

// All four sides get the same width in millimetres, so Margins(0) makes the printable area equal
// the whole page.
TPageMargins Margins(float AMM) {
    return TPageMargins{Dimension(AMM, uMM), Dimension(AMM, uMM), Dimension(AMM, uMM),
                        Dimension(AMM, uMM)};
}

} // namespace

TEST(PrintFormatter, WithoutPrinterAnA4PageAt300Dpi) {
    auto report = MakeReport();
    // std::nullopt means no printer, so A4 at 300 dpi is used: 210 mm × 300 / 25.4 = 2480.3 and
    // 297 mm gives 3507.9, rounded to 2480 × 3508.
    TPrintFormatter fmt(report.get(), std::nullopt, ReportPageMargins());
    EXPECT_EQ(fmt.Dpi(), 300);
    EXPECT_EQ(fmt.PageSize(), Lengths(2480, 3508)); // 210 × 297 mm
    // Left 20 mm, top 15 mm; right and bottom 10 mm.
    EXPECT_EQ(fmt.PageOffset(), Lengths(236, 177));
    // Margins in pixels: 10 mm is 118.1 → 118, 20 mm is 236.2 → 236 and 15 mm is 177.2 → 177, so
    // the printable area is 2126 × 3213.
    EXPECT_EQ(fmt.PageDim(), Lengths(2480 - 118 - 236, 3508 - 118 - 177));

    // Orientation is read when a formatter is constructed, so a new formatter is needed to see
    // landscape, where width and height swap.
    report->SetOrientation(poLandscape);
    TPrintFormatter landscape(report.get(), std::nullopt, ReportPageMargins());
    EXPECT_EQ(landscape.PageSize(), Lengths(3508, 2480));
}

TEST(PrintFormatter, APrinterGivesItsResolutionPageAndOrientation) {
    auto report = MakeReport();
    // At 600 dpi, 297 mm is 7015.7 → 7016 and 210 mm is 4960.6 → 4961; landscape puts the long
    // side first.
    const TPrintPaper paper = A4Paper(600, poLandscape);
    EXPECT_EQ(paper.Size, Lengths(7016, 4961));
    // With zero margins the printable area is the whole paper. Constructing with a paper also
    // writes the paper's orientation into the report.
    TPrintFormatter fmt(report.get(), paper, Margins(0));
    EXPECT_EQ(report->Orientation(), poLandscape) << "the report takes the printer's orientation";
    EXPECT_EQ(fmt.Dpi(), 600);
    EXPECT_EQ(fmt.PageDim(), Lengths(7016, 4961));
}

TEST(PrintFormatter, LengthsInDevicePixels) {
    auto report = MakeReport();
    TPrintFormatter fmt(report.get(), std::nullopt, Margins(0));
    report->NewLine()->Wr(QStringLiteral("x")); // something to measure with
    // The push is held for the whole table and loop, so expected values computed in the
    // initializers and DimLength's results are measured in the same state.
    TRptPush push(&fmt, report.get());
    struct TCase {
        TDimension Dim;
        int Expected;
    };
    // Worked values at 300 dpi: 25.4 mm and 72.27 pt are each one inch, giving 300; 2 inches give
    // 600; uMeasure yields -1; 2.5 units round to 2, not 3. Line, number-char and em lengths
    // follow the font: the height of "Wg", twice a digit's width, and the width of "M".
    const TCase cases[] = {
        {Dimension(1, uMeasure), -1},
        {Dimension(25.4f, uMM), 300},
        {Dimension(2, uInch), 600},
        {Dimension(72.27f, uPt), 300},
        {Dimension(2.5f, uUnit), 2}, // halves to even
        {Dimension(7, uPixel), 7},
        {Dimension(1, uLine), fmt.TextHeight(QStringLiteral("Wg"))},
        {Dimension(2, uNumChar), 2 * fmt.TextWidth(QStringLiteral("9"))},
        {Dimension(1, uEm), fmt.TextWidth(QStringLiteral("M"))},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(fmt.DimLength(c.Dim), c.Expected) << c.Dim.Distance << " " << c.Dim.DistUnit;
}

TEST(PrintFormatter, FontsArePointsAtTheDeviceResolution) {
    // 10 points at 300 dpi are 41.67 pixels: text is as large on paper as the font says.
    const QFont font = TPrintFormatter::DeviceFont(TFont{}, 300);
    EXPECT_EQ(font.pixelSize(), 42);
    TFont big;
    big.Size = 12;
    big.Style = fsBold | fsItalic | fsUnderline;
    const QFont printer = TPrintFormatter::DeviceFont(big, 1200);
    // 12 points at 1200 dpi are 12 × 1200 / 72 = 200 pixels exactly, so no rounding is involved
    // here.
    EXPECT_EQ(printer.pixelSize(), 200);
    EXPECT_TRUE(printer.bold());
    EXPECT_TRUE(printer.italic());
    EXPECT_TRUE(printer.underline());
}

TEST(PrintFormatter, PagesAreRecordedWithHeaderAndPageNumbers) {
    auto report = LinesReport(150);
    TPrintFormatter fmt(report.get(), std::nullopt, ReportPageMargins());
    fmt.PrintReport();
    ASSERT_GE(fmt.PageCount(), 2);
    // The lambda's scope ends the push before the pages are inspected; this height is what the
    // second line's offset must equal.
    const int lineHeight = [&] {
        TRptPush push(&fmt, report.get());
        return fmt.TextHeight(QStringLiteral("Wg"));
    }();
    for (int p = 1; p <= fmt.PageCount(); ++p) {
        const QPicture* page = fmt.Page(p);
        // Every recorded page spans the whole sheet at 300 dpi, margins included, not just the
        // printable area.
        EXPECT_EQ(page->boundingRect(), QRect(0, 0, 2480, 3508));
        const TPaintRecord drawn = ReplayPage(*page, 300);
        EXPECT_TRUE(drawn.AllTexts().contains(QStringLiteral("LUMO"))) << p;
        EXPECT_TRUE(drawn.AllTexts().contains(QString::number(p))) << "page number on " << p;
        EXPECT_FALSE(drawn.Lines.empty()) << "the header's rule on " << p;
        for (const TPaintRecord::TText& t : drawn.Texts) {
            // 236 is the left margin and 3508 − 118 = 3390 the bottom limit, both in pixels from
            // the default margins checked in the first test.
            EXPECT_GE(t.Pos.x(), 236) << "inside the left margin: " << t.Text.toStdString();
            EXPECT_LE(t.Pos.y(), 3508 - 118) << "above the bottom margin: " << t.Text.toStdString();
        }
    }
    const TPaintRecord first = ReplayPage(*fmt.Page(1), 300);
    const TPaintRecord::TText* line1 = first.Find(QStringLiteral("vrstica 1"));
    ASSERT_NE(line1, nullptr);
    // The same 42 pixels as a default 10-point font at 300 dpi in the font test.
    EXPECT_EQ(line1->PixelSize, 42);
    const TPaintRecord::TText* line2 = first.Find(QStringLiteral("vrstica 2"));
    ASSERT_NE(line2, nullptr);
    EXPECT_EQ(line2->Pos.y() - line1->Pos.y(), lineHeight) << "one line below the other";
    EXPECT_EQ(line1->Pos.x(), 236) << "at the left margin";
}

TEST(PrintFormatter, OnlyTheSelectedPagesAreKept) {
    auto report = LinesReport(150);
    TPrintFormatter fmt(report.get(), std::nullopt, ReportPageMargins());
    fmt.PrintReport();
    const int all = fmt.PageCount();
    ASSERT_GE(all, 2);
    // Printing again with the range 2..2 replaces the earlier pages, so one page remains and it
    // carries the page number 2.
    fmt.SetPageFrom(2);
    fmt.SetPageTo(2);
    fmt.PrintReport();
    ASSERT_EQ(fmt.PageCount(), 1);
    EXPECT_TRUE(ReplayPage(*fmt.Page(1), 300).AllTexts().contains(QStringLiteral("2")));

    // DetachPages hands the recorded pages to the caller and leaves the formatter with none.
    auto pages = fmt.DetachPages();
    EXPECT_EQ(pages.size(), 1u);
    EXPECT_EQ(fmt.PageCount(), 0);

    // Page numbers continue from FirstPageNumber.
    auto numbered = PrintReportPages(report.get(), std::nullopt, ReportPageMargins(), 4);
    // With no page range this prints every page, and with a first page number of 4 the first page
    // shows 4.
    ASSERT_EQ(static_cast<int>(numbered.size()), all);
    EXPECT_TRUE(ReplayPage(*numbered[0], 300).AllTexts().contains(QStringLiteral("4")));
}

TEST(PrintFormatter, RulesTreesAndDrawings) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    table->NewField(QStringLiteral("Atribut"));
    TRptRow* head = table->NewRow();
    head->BeginLiner(iEnd);
    head->TextCells(QStringLiteral("Atribut"));
    head->EndLiner();
    TRptLine* line = report->NewLine();
    line->Tree(QStringLiteral("|+"));
    line->Wr(QStringLiteral("Cena"));
    TRect drawnRect;
    int drawnDpi = 0;
    // The callback requires a TPainterCanvas, records the rectangle and dpi it is given, and draws
    // one diagonal across the rectangle.
    TRptDraw* draw = report->Draw(
        [&](TCanvas* ACanvas, const TRect& ARect, TParam*) {
            auto* canvas = dynamic_cast<TPainterCanvas*>(ACanvas);
            ASSERT_NE(canvas, nullptr);
            drawnRect = ARect;
            drawnDpi = canvas->Dpi();
            canvas->Painter()->drawLine(ARect.Left, ARect.Top, ARect.Right, ARect.Bottom);
        },
        nullptr);
    draw->SetDim(Dimensions(Dimension(50, uMM), Dimension(20, uMM)));

    TPrintFormatter fmt(report.get(), std::nullopt, ReportPageMargins());
    fmt.PrintReport();
    ASSERT_EQ(fmt.PageCount(), 1);
    const TPaintRecord drawn = ReplayPage(*fmt.Page(1), 300);
    EXPECT_EQ(drawnDpi, 300);
    // Rectangle edges are inclusive, hence the +1: 50 mm at 300 dpi is 590.55 → 591 pixels, and 20
    // mm is 236.2 → 236.
    EXPECT_EQ(drawnRect.Right - drawnRect.Left + 1, 591); // 50 mm
    EXPECT_EQ(drawnRect.Bottom - drawnRect.Top + 1, 236); // 20 mm
    EXPECT_TRUE(drawn.AllTexts().contains(QStringLiteral("Cena")));
    // Header rule, table rule, the tree's bar (two strokes) and corner (two), the drawing's line.
    const auto horizontal = std::count_if(drawn.Lines.begin(), drawn.Lines.end(),
                                          [](const QLineF& l) { return l.dy() == 0; });
    const auto vertical = std::count_if(drawn.Lines.begin(), drawn.Lines.end(),
                                        [](const QLineF& l) { return l.dx() == 0; });
    // The seventh line is the drawing's diagonal, which is neither horizontal nor vertical, so 3 +
    // 3 + 1 = 7.
    EXPECT_EQ(horizontal, 3);
    EXPECT_EQ(vertical, 3);
    EXPECT_EQ(drawn.Lines.size(), 7u);
}
