#pragma once
// The device formatter for pixel devices: measures and draws a report with a QPainter and
// records every page as a QPicture, a vector drawing replayable at any scale (on the screen, a
// printer, a PDF file or an image).

#include "reports/Formatter.h"

#include <QPicture>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

class QFont;
class QPainter;

namespace lumo {

/// The paper of a printer as the formatter sees it.
struct TPrintPaper {
    /// Pixels per inch (horizontal resolution; pixels are square).
    int Dpi = 300;
    /// The whole page in pixels, as the printer is oriented.
    TLengths Size{0, 0};
    TPrinterOrientation Orientation = poPortrait;
};

/// An A4 page (210 × 297 mm) at ADpi, the two sides exchanged for landscape.
TPrintPaper A4Paper(int ADpi, TPrinterOrientation AOrientation);

/// The four margins of a page.
struct TPageMargins {
    TDimension Left = Dimension(25, uMM);
    TDimension Top = Dimension(20, uMM);
    TDimension Right = Dimension(20, uMM);
    TDimension Bottom = Dimension(20, uMM);
    bool operator==(const TPageMargins&) const = default;
};

/// The margins the report preview window starts with (left 20, top 15, right and bottom 10 mm);
/// lumo-cli lays its PDF pages out with them too, so that both give the same pages.
TPageMargins ReportPageMargins();

/// Lays out, paginates and draws a report on recorded pages.
class TPrintFormatter : public TFormatter {
public:
    /// With APrinter the report takes the printer's orientation and the pages its resolution and
    /// size; without one the pages are A4 at 300 pixels per inch in the report's orientation.
    TPrintFormatter(TReport* AReport, const std::optional<TPrintPaper>& APrinter,
                    const TPageMargins& AMargins);
    ~TPrintFormatter() override;

    /// The recorded pages of the last run (selected pages only), from 1.
    QPicture* Page(int Idx) const { return FPrintPages.at(static_cast<size_t>(Idx - 1)).get(); }
    int PageCount() const { return static_cast<int>(FPrintPages.size()); }
    /// The page being recorded, or none between pages.
    QPicture* CurrPage() const { return FCurrPage.get(); }
    /// The painter in use: on the current page, or on the measuring page between pages.
    QPainter* Canvas() const { return FCanvas; }
    int Dpi() const { return FDPI; }
    /// The whole page in pixels (the printable area is PageOffset and PageDim).
    const TLengths& PageSize() const { return FPageSize; }
    /// The text whose width is one tree-code character ("X").
    const QString& TreeElement() const { return FTreeElement; }

    /// Gives the recorded pages to the caller; the formatter starts a new empty list.
    std::vector<std::unique_ptr<QPicture>> DetachPages();

    void AssignFont(const TFont* AFont) override;
    void AssignPen(const TPen* APen) override;
    void BeginPrint() override;
    void BeginPage() override;
    void EndPage() override;

    int TextWidth(const QString& AText) override;
    int TextHeight(const QString& AText) override;
    int TreeWidth(const QString& ATree) override;
    int DimLength(const TDimension& ADim) override;
    void DrawText(const TRect& ARect, const QString& AText) override;
    void DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) override;
    void DrawTree(const TRect& ARect, const QString& ATree) override;
    void DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) override;
    void DrawFrame(const TRect& ARect, TPenStyle APenStyle, const QString& AText,
                   bool ARounded) override;
    void DrawGraphic(const TRect& ARect, const TDrawCallBack& AOnDraw, TParam* AParam) override;
    /// Assures the pen, then a line from the first point to the second.
    virtual void DrawLine(int X1, int Y1, int X2, int Y2);

    /// The device font of a report font at ADpi: its size in points becomes a pixel size, so
    /// that text measures the same on every device the page is replayed on.
    static QFont DeviceFont(const TFont& AFont, int ADpi);

private:
    void SetCanvas(QPainter* APainter);
    void ApplyTextPen();

    std::optional<TPrintPaper> FPrinter;
    std::vector<std::unique_ptr<QPicture>> FPrintPages;
    QPainter* FCanvas = nullptr; // FFormatCanvas or FPageCanvas; not owned.
    std::unique_ptr<QPicture> FCurrPage;
    std::unique_ptr<QPainter> FPageCanvas;
    QString FTreeElement = QStringLiteral("X");
    int FDPI = 300;
    TLengths FPageSize{0, 0};
    // The surface text is measured on between pages.
    std::unique_ptr<QPicture> FFormatPage;
    std::unique_ptr<QPainter> FFormatCanvas;
    TColor FFontColor = clBlack;
};

/// Formats AReport with a print formatter (first page numbered AFirstPageNumber) and returns its
/// pages.
std::vector<std::unique_ptr<QPicture>> PrintReportPages(TReport* AReport,
                                                        const std::optional<TPrintPaper>& APrinter,
                                                        const TPageMargins& AMargins,
                                                        int AFirstPageNumber = 1);

} // namespace lumo
