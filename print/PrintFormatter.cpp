/*
 * Draws a report through a QPainter onto one QPicture per page, and measures text between pages on
 * a second recording that is never kept. The constructor takes the resolution and page size from
 * the printer or an A4 default, then turns the margins into PageOffset and PageDim. BeginPage
 * opens a picture and painter and switches FCanvas to them; EndPage closes them, frames the
 * picture as the whole page, keeps it when the page is selected and switches back to the measuring
 * painter. Every switch reapplies the report's font and pen and resets the assured marks.
 * DetachPages hands the kept pages over; PrintReportPages does this after one run.
 */
#include "print/PrintFormatter.h"

#include "print/PainterCanvas.h"
#include "reports/TextFormatter.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace lumo {

namespace {

// The shifts read ToRgb as red in bits 16 to 23, green in bits 8 to 15 and blue in bits 0 to 7.
QColor ToQColor(TColor AColor) {
    const std::uint32_t rgb = AColor.ToRgb();
    return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255);
}

// psClear draws nothing, and a value that no case covers falls back to a solid line.
Qt::PenStyle ToQtPenStyle(TPenStyle AStyle) {
    switch (AStyle) {
    case psSolid:
        return Qt::SolidLine;
    case psDash:
        return Qt::DashLine;
    case psDot:
        return Qt::DotLine;
    case psDashDot:
        return Qt::DashDotLine;
    case psDashDotDot:
        return Qt::DashDotDotLine;
    case psClear:
        return Qt::NoPen;
    }
    return Qt::SolidLine;
}

// Right and Bottom are inclusive: a QRect built from two corner points contains both, so its width
// is Right-Left+1.
QRect ToQRect(const TRect& ARect) {
    return QRect(QPoint(ARect.Left, ARect.Top), QPoint(ARect.Right, ARect.Bottom));
}

} // namespace

// At 300 dpi, 210 mm gives 2480.3 and 297 mm gives 3507.9, rounded to 2480 × 3508; landscape gives
// 3508 × 2480.
TPrintPaper A4Paper(int ADpi, TPrinterOrientation AOrientation) {
    TPrintPaper paper;
    paper.Dpi = ADpi;
    paper.Orientation = AOrientation;
    const int w = RoundHalfEven(ADpi * 210 / 25.4);
    const int h = RoundHalfEven(ADpi * 297 / 25.4);
    paper.Size = AOrientation == poLandscape ? Lengths(h, w) : Lengths(w, h);
    return paper;
}

TPageMargins ReportPageMargins() {
    return TPageMargins{Dimension(20, uMM), Dimension(15, uMM), Dimension(10, uMM),
                        Dimension(10, uMM)};
}

TPrintFormatter::TPrintFormatter(TReport* AReport, const std::optional<TPrintPaper>& APrinter,
                                 const TPageMargins& AMargins)
    : TFormatter(AReport, Lengths(0, 0), Lengths(0, 0)), FPrinter(APrinter) {
    // With a printer, the report takes the printer's orientation before anything is measured; a
    // printer without a resolution is taken as 300 dpi.
    TPrintPaper paper;
    if (FPrinter) {
        AReport->SetOrientation(FPrinter->Orientation);
        paper = *FPrinter;
        if (paper.Dpi <= 0)
            paper.Dpi = 300;
    } else {
        paper = A4Paper(300, AReport->Orientation());
    }
    FDPI = paper.Dpi;
    FPageSize = paper.Size;
    // Text is measured on a page-sized recording that is never kept: the same kind of surface
    // the pages are drawn on, so that measuring and drawing agree.
    FFormatPage = std::make_unique<QPicture>();
    FFormatCanvas = std::make_unique<QPainter>(FFormatPage.get());
    SetCanvas(FFormatCanvas.get());
    // The margins are converted at FDPI through the measuring painter, so both must already be
    // set. At 300 dpi a 25 mm left margin gives an offset of 295 pixels. Margins larger than the
    // page leave a printable size of 0.
    FPageOffset = Lengths(DimLength(AMargins.Left), DimLength(AMargins.Top));
    FPageDim =
        Lengths(std::max(0, FPageSize[dirH] - DimLength(AMargins.Right) - FPageOffset[dirH]),
                std::max(0, FPageSize[dirV] - DimLength(AMargins.Bottom) - FPageOffset[dirV]));
}

// Each painter still open is ended before the pictures it draws on are destroyed; a page painter
// exists only when this runs in the middle of a page.
TPrintFormatter::~TPrintFormatter() {
    if (FPageCanvas)
        FPageCanvas->end();
    FFormatCanvas->end();
}

// 10 pt at 300 dpi gives 41.67, rounded to 42 pixels; a size that rounds to 0 becomes 1.
QFont TPrintFormatter::DeviceFont(const TFont& AFont, int ADpi) {
    QFont font(AFont.Name);
    font.setPixelSize(std::max(1, RoundHalfEven(AFont.Size * ADpi / 72.0)));
    font.setBold(AFont.Bold());
    font.setItalic(AFont.Italic());
    font.setUnderline((AFont.Style & fsUnderline) != 0);
    font.setStrikeOut((AFont.Style & fsStrikeOut) != 0);
    // Unhinted outlines scale linearly: a page measured here looks the same when replayed at
    // another size.
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    return font;
}

// The painter starts with no fill, a transparent text background and no antialiasing, and then
// gets the report's font and pen when the report has them.
void TPrintFormatter::SetCanvas(QPainter* APainter) {
    FCanvas = APainter;
    FCanvas->setBrush(Qt::NoBrush);
    FCanvas->setBackgroundMode(Qt::TransparentMode);
    FCanvas->setRenderHint(QPainter::Antialiasing, false);
    ResetAssured();
    if (const TFont* font = FReport->Font())
        AssignFont(font);
    if (const TPen* pen = FReport->Pen())
        AssignPen(pen);
    ResetAssured();
}

void TPrintFormatter::AssignFont(const TFont* AFont) {
    const TFont font = AFont != nullptr ? *AFont : TFont();
    FCanvas->setFont(DeviceFont(font, FDPI));
    FFontColor = font.Color;
}

// A width of 3 gives 6 pixels at 600 dpi, and 1.5, rounded half-even to 2, at 150 dpi; a width
// that rounds to 0 becomes 1.
void TPrintFormatter::AssignPen(const TPen* APen) {
    const TPen pen = APen != nullptr ? *APen : TPen();
    // A pen's width counts pixels of a 300 dpi page, so that rules look alike on every printer.
    const int width = std::max(1, RoundHalfEven(pen.Width * FDPI / 300.0));
    QPen qpen(ToQColor(pen.Color), width, ToQtPenStyle(pen.Style), Qt::FlatCap, Qt::MiterJoin);
    FCanvas->setPen(qpen);
}

void TPrintFormatter::ApplyTextPen() {
    FCanvas->setPen(QPen(ToQColor(FFontColor)));
    // The text colour replaced the line pen.
    FPenAssured = false;
}

// Pages from an earlier run are dropped, so Page and PageCount cover only the last run.
void TPrintFormatter::BeginPrint() {
    TFormatter::BeginPrint();
    FPrintPages.clear();
}

void TPrintFormatter::BeginPage() {
    TFormatter::BeginPage();
    FCurrPage = std::make_unique<QPicture>();
    FPageCanvas = std::make_unique<QPainter>(FCurrPage.get());
    SetCanvas(FPageCanvas.get());
}

// The page painter is ended before its picture is kept; a page that PageSelected rejects is still
// laid out but then discarded.
void TPrintFormatter::EndPage() {
    TFormatter::EndPage();
    if (FPageCanvas) {
        FPageCanvas->end();
        FPageCanvas.reset();
    }
    SetCanvas(FFormatCanvas.get());
    if (FCurrPage) {
        // The picture's frame is the whole page, whatever was drawn on it.
        FCurrPage->setBoundingRect(QRect(0, 0, FPageSize[dirH], FPageSize[dirV]));
        if (PageSelected(FPageNum))
            FPrintPages.push_back(std::move(FCurrPage));
        FCurrPage.reset();
    }
}

std::vector<std::unique_ptr<QPicture>> TPrintFormatter::DetachPages() {
    std::vector<std::unique_ptr<QPicture>> pages;
    pages.swap(FPrintPages);
    return pages;
}

int TPrintFormatter::TextWidth(const QString& AText) {
    AssureFont();
    return FCanvas->fontMetrics().horizontalAdvance(AText);
}

int TPrintFormatter::TextHeight(const QString&) {
    AssureFont();
    return FCanvas->fontMetrics().height();
}

// With FTreeIndent 2 and "X" 30 pixels wide, the tree "+-" is 2*30*2 = 120 pixels wide.
int TPrintFormatter::TreeWidth(const QString& ATree) {
    return static_cast<int>(ATree.size()) * TextWidth(FTreeElement) * FTreeIndent;
}

// uLine, uNumChar and uEm depend on the current font. uUnit and uPixel take the distance as
// pixels, and uMeasure gives -1. At 300 dpi, 10 mm gives 118 pixels and 12 pt gives 49.8, rounded
// to 50.
int TPrintFormatter::DimLength(const TDimension& ADim) {
    const double d = ADim.Distance;
    switch (ADim.DistUnit) {
    case uMeasure:
        return -1;
    case uLine:
        AssureLineHeight();
        return RoundHalfEven(FLineHeight * d);
    case uMM:
        return RoundHalfEven(FDPI * d / 25.4);
    case uInch:
        return RoundHalfEven(FDPI * d);
    case uPt:
        return RoundHalfEven(FDPI * d / 72.27);
    case uNumChar:
        return RoundHalfEven(TextWidth(QStringLiteral("9")) * d);
    case uEm:
        return RoundHalfEven(TextWidth(QStringLiteral("M")) * d);
    case uUnit:
    case uPixel:
        break;
    }
    return RoundHalfEven(d);
}

// ARect.Top is the top of the text: the baseline is placed ascent pixels below it.
void TPrintFormatter::DrawText(const TRect& ARect, const QString& AText) {
    AssureFont();
    ApplyTextPen();
    FCanvas->drawText(QPoint(ARect.Left, ARect.Top + FCanvas->fontMetrics().ascent()), AText);
}

// restore undoes the clip together with the text pen and font that DrawText set, so the assured
// marks are reset.
void TPrintFormatter::DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) {
    FCanvas->save();
    FCanvas->setClipRect(ToQRect(AClip));
    DrawText(ARect, AText);
    FCanvas->restore();
    ResetAssured();
}

void TPrintFormatter::DrawLine(int X1, int Y1, int X2, int Y2) {
    AssurePen();
    FCanvas->drawLine(X1, Y1, X2, Y2);
}

// Each code gets a cell of s pixels, and u splits a cell into FTreeIndent steps; a rect from 0 to
// 119 with two codes and an indent of 3 gives s 60 and u 20.
void TPrintFormatter::DrawTree(const TRect& ARect, const QString& ATree) {
    const int n = static_cast<int>(ATree.size());
    if (n == 0)
        return;
    const int s = (ARect.Right - ARect.Left + 1) / n;
    const int u = FTreeIndent > 0 ? s / FTreeIndent : s;
    int x = ARect.Left;
    // '-' is a horizontal stroke through the middle; '|' and '*' draw the full vertical; '+' draws
    // only the upper half; '*' and '+' branch to the right.
    if (FTreePattern == tpLinks) {
        const int m = (ARect.Top + ARect.Bottom) / 2;
        for (const QChar code : ATree) {
            const int c = x + s / 2;
            const char16_t k = code.unicode();
            if (k == '-')
                DrawLine(x, m, x + s, m);
            if (k == '*' || k == '+' || k == '|')
                DrawLine(c, ARect.Top - 2, c, m);
            // The strokes reach beyond the box, so that consecutive lines join.
            if (k == '*' || k == '|')
                DrawLine(c, m, c, ARect.Bottom + 2);
            if (k == '*' || k == '+')
                DrawLine(c, m, x + s, m);
            x += s;
        }
        return;
    }
    // The code's position in "%|*+-" picks the pattern character at the same position, and other
    // codes print a space. '*' and '+' add '-' characters at steps of u within their cell.
    const QString pattern = TreePatternString(FTreePattern);
    const QString codes = QStringLiteral("%|*+-");
    auto patternChar = [&](QChar ACode) {
        const qsizetype i = codes.indexOf(ACode);
        return i >= 0 ? QString(pattern[i]) : QStringLiteral(" ");
    };
    for (const QChar code : ATree) {
        DrawText(TRect{x, ARect.Top, x + s - 1, ARect.Bottom}, patternChar(code));
        if (code == QChar('*') || code == QChar('+'))
            for (int i = 1; i < FTreeIndent; ++i)
                DrawText(TRect{x + i * u, ARect.Top, x + s - 1, ARect.Bottom},
                         patternChar(QChar('-')));
        x += s;
    }
}

// Joins evenly spaced points down the left of the first rect to those down the right of the
// second; heights 30 and 60 with 3 lines give steps of 10 and 20.
void TPrintFormatter::DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) {
    if (ALines <= 0)
        return;
    const int d1 = (ABeginRect.Bottom - ABeginRect.Top + 1) / ALines;
    const int d2 = (AEndRect.Bottom - AEndRect.Top + 1) / ALines;
    for (int i = 0; i < ALines; ++i)
        DrawLine(ABeginRect.Left, ABeginRect.Top + i * d1, AEndRect.Right, AEndRect.Top + i * d2);
}

// The frame style is applied over the assured pen, so FPenAssured is cleared afterwards. Rounded
// corners take half the height of "X" as their radius. A caption is drawn in 5 pt italic of the
// report font, centred at the top inside the frame.
void TPrintFormatter::DrawFrame(const TRect& ARect, TPenStyle APenStyle, const QString& AText,
                                bool ARounded) {
    AssurePen();
    QPen pen = FCanvas->pen();
    pen.setStyle(ToQtPenStyle(APenStyle));
    FCanvas->setPen(pen);
    const QRect r = ToQRect(ARect);
    if (ARounded) {
        const int corner = TextHeight(FTreeElement) / 2;
        FCanvas->drawRoundedRect(r, corner, corner);
    } else {
        FCanvas->drawRect(r);
    }
    FPenAssured = false;
    if (!AText.isEmpty()) {
        FCanvas->save();
        TFont small;
        if (const TFont* f = CurrentRpt()->RptFont())
            small = *f;
        small.Size = 5;
        small.Style = fsItalic;
        FCanvas->setFont(DeviceFont(small, FDPI));
        FCanvas->drawText(r, Qt::AlignHCenter | Qt::AlignTop, AText);
        FCanvas->restore();
        ResetAssured();
    }
}

// The callback draws on the current painter inside save and restore. Afterwards the assured marks
// are reset, because restore returns the painter to its earlier font and pen.
void TPrintFormatter::DrawGraphic(const TRect& ARect, const TDrawCallBack& AOnDraw,
                                  TParam* AParam) {
    if (!AOnDraw)
        return;
    FCanvas->save();
    TPainterCanvas canvas(FCanvas, FDPI);
    AOnDraw(&canvas, ARect, AParam);
    FCanvas->restore();
    ResetAssured();
}

// The formatter lives only for this call, and its pages are detached before its painters are ended
// and destroyed.
std::vector<std::unique_ptr<QPicture>> PrintReportPages(TReport* AReport,
                                                        const std::optional<TPrintPaper>& APrinter,
                                                        const TPageMargins& AMargins,
                                                        int AFirstPageNumber) {
    TPrintFormatter formatter(AReport, APrinter, AMargins);
    formatter.SetFirstPageNumber(AFirstPageNumber);
    formatter.PrintReport();
    return formatter.DetachPages();
}

} // namespace lumo
