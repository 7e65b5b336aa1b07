#pragma once
// The print preview: holds the reports to show, lays each out into recorded pages with a print
// formatter, shows one page at a time with zoom and scrolling, prints a page range and saves
// the reports as text, tab data or PDF.

#include "print/PrintFormatter.h"

#include <QColor>
#include <QPicture>
#include <QScrollArea>
#include <functional>
#include <memory>
#include <vector>

namespace lumo {
class TReport;
} // namespace lumo

namespace lumo::ui {

class TPrinterDevice;

/// Where the view goes after a zoom.
enum TZoomLocation { zlTopLeft, zlTopCenter, zlCenter };
/// The text forms of SaveTextToFile.
enum TTextSaveFormat { tsfText, tsfData };
/// Printing progress: the page printed (Item of ItemCount) and its number (of PageCount).
using TPrvNotify = std::function<void(int Item, int ItemCount, int PageNumber, int PageCount)>;

/// A scroll area showing the pages of its reports.
class TPrintPreview : public QScrollArea {
    Q_OBJECT
public:
    /// APrinter: the printer to lay the pages out for and print on (none: A4 at 300 dpi and no
    /// printing).
    explicit TPrintPreview(std::unique_ptr<TPrinterDevice> APrinter, QWidget* AParent = nullptr);
    ~TPrintPreview() override;

    // --- Reports and pages ---
    /// Takes the report; with AFormat lays it out at once and shows the first or nearest page.
    /// Without AFormat the report is only held (for HTML).
    void AddReport(std::unique_ptr<TReport> AReport, bool AFormat);
    /// Frees every report and page; the first page number becomes 1, the page number 0.
    void ClearReports();
    void UpdateReports() { ReformatAll(); }
    /// Lays everything out again when the printer or its paper changed.
    void UpdatePrinter();
    int ReportCount() const { return static_cast<int>(FReports.size()); }
    TReport* Report(int Idx) const { return FReports.at(static_cast<size_t>(Idx)).get(); }
    /// The report that preview page APage (from 1) belongs to, or none.
    TReport* ReportOfPage(int APage) const;
    int PageCount() const { return static_cast<int>(FPages.size()); }
    /// Page Idx, from 1.
    QPicture* Page(int Idx) const { return FPages.at(static_cast<size_t>(Idx - 1)).get(); }
    /// The page shown, or none.
    QPicture* CurrPage() const;
    /// Pixels per inch of the recorded pages.
    int PageDpi() const { return FPageDpi; }
    int PageNumber() const { return FPageNumber; }
    /// Clamped to 1 .. PageCount (0 without pages); repaints when it changes.
    void SetPageNumber(int APage);
    void NextPage() { SetPageNumber(FPageNumber + 1); }
    void PrevPage() { SetPageNumber(FPageNumber - 1); }
    int FirstPageNumber() const { return FFirstPageNumber; }
    /// The number printed on the first page; a new value lays everything out again.
    void SetFirstPageNumber(int ANumber);

    // --- Page layout ---
    const TPageMargins& Margins() const { return FMargins; }
    /// Sets the four distances (units unchanged) and lays everything out again.
    void SetMargins(float ALeft, float ATop, float ARight, float ABottom);
    /// Lays everything out again when the margins changed.
    void SetMargins(const TPageMargins& AMargins);
    /// Every report gets a copy of the font; everything is laid out again.
    void SetFont(const TFont& AFont);
    /// Every report takes the orientation; everything is laid out again.
    void SetOrientation(TPrinterOrientation AOrientation);
    /// After the page setup: the new margins, and every report takes the printer's
    /// orientation when it changed; everything is laid out again.
    void UpdatePageSetup(const TPageMargins& AMargins);

    // --- The view ---
    TZoomLocation ZoomLocation() const { return FZoomLocation; }
    void SetZoomLocation(TZoomLocation ALocation) { FZoomLocation = ALocation; }
    int ZoomPercent() const { return FZoomPercent; }
    /// Repaints and positions the view by ZoomLocation.
    void SetZoomPercent(int APercent);
    void ZoomToWidth();
    void ZoomToHeight();
    void ZoomToFit();
    bool Gradient() const { return FGradient; }
    void SetGradient(bool AOn);
    QColor ShadowColor() const { return FShadowColor; }
    void SetShadowColor(const QColor& AColor);
    int ShadowOffset() const { return FShadowOffset; }
    void SetShadowOffset(int AOffset);
    /// Device pixels of the pages per pixel of the screen, by direction (dirH, dirV).
    double ScaleFactor(TDirection ADir) const;
    /// The page's size in device pixels: the shown page, else the printer's paper, else 5000.
    int PageExtent(TDirection ADir) const;
    /// The page's size on the screen at the zoom.
    int ZoomedExtent(TDirection ADir) const;
    /// The surface the page is painted on.
    QWidget* PaintBox() const { return FPaintBox; }
    void MoveDown();
    void MoveUp();
    void MoveRight();
    void MoveLeft();

    // --- Printing ---
    /// The printer, or none.
    TPrinterDevice* Printer() const { return FPrinter.get(); }
    /// At least 1; writing raises PageTo to it when PageTo is positive and smaller.
    int PageFrom() const;
    void SetPageFrom(int APage);
    /// 0 without pages, PageCount when negative or beyond; otherwise at least PageFrom.
    /// Writing lowers PageFrom to it when it is positive and smaller.
    int PageTo() const;
    void SetPageTo(int APage);
    int SelPageCount() const { return PageTo() - PageFrom() + 1; }
    bool Collate() const { return FCollate; }
    void SetCollate(bool AOn) { FCollate = AOn; }
    int Copies() const { return FCopies; }
    void SetCopies(int ACopies) { FCopies = ACopies; }
    bool Aborted() const { return FAborted; }
    bool Printing() const { return FPrinting; }
    /// Stops printing (or formatting) after the page in progress.
    void Abort();
    /// Prints PageFrom .. PageTo, Copies times, collated or not; a report in another
    /// orientation than the one before starts a new job. Errors abort the job and are passed
    /// on.
    void Print();
    /// Prints the pages of report Idx.
    void PrintReport(int Idx);
    /// Prints AFrom .. ATo; the range of the preview is kept.
    void PrintPages(int AFrom, int ATo);

    // --- Progress ---
    void SetOnFmtPage(TFmtNotify ANotify) { FOnFmtPage = std::move(ANotify); }
    void SetOnFmtPlace(TFmtNotify ANotify) { FOnFmtPlace = std::move(ANotify); }
    void SetOnNewPage(TPrvNotify ANotify) { FOnNewPage = std::move(ANotify); }
    void SetOnEndPage(TPrvNotify ANotify) { FOnEndPage = std::move(ANotify); }

    // --- Saving ---
    /// The reports as text lines, pages of AWidth characters by AHeight lines (0: one page).
    void SaveTextToStrings(QStringList& AStr, int AWidth, int AHeight);
    /// The reports as paginated text or tab data in a file (8-bit, CR LF), a form feed between
    /// reports when the pages have a height; whole or not at all.
    void SaveTextToFile(const QString& AFileName, int AWidth, int AHeight, TTextSaveFormat AFmt);
    /// Pages AFrom .. ATo as a PDF document; whole or not at all.
    void SavePdf(const QString& AFileName, int AFrom, int ATo, const QString& ATitle);
    /// Page APage drawn into an image of its size at AScale (1: the recorded pixels).
    QImage PageImage(int APage, double AScale) const;
    /// Page APage as an SVG document.
    QByteArray PageSvg(int APage) const;

protected:
    void resizeEvent(QResizeEvent* AEvent) override;

private:
    friend class TPreviewPaintBox;
    void FormatReportPages(TReport* AReport);
    void ReformatAll();
    void ClampPageNumber();
    void UpdateView();
    void PaintPage(QPainter& APainter);
    void PrintPage(int APage);

    std::unique_ptr<TPrinterDevice> FPrinter;
    std::vector<std::unique_ptr<TReport>> FReports;
    std::vector<std::unique_ptr<QPicture>> FPages;
    int FPageDpi = 300;
    int FPageNumber = 0;
    int FFirstPageNumber = 1;
    TPageMargins FMargins;
    QWidget* FPaintBox; // owned by the scroll area
    TZoomLocation FZoomLocation = zlTopLeft;
    int FZoomPercent = 50;
    bool FGradient = true;
    QColor FShadowColor;
    int FShadowOffset = 5;
    QString FPrinterKey;
    int FPageFrom = 1;
    int FPageTo = -1;
    bool FCollate = true;
    int FCopies = 1;
    bool FAborted = false;
    bool FPrinting = false;
    bool FCreating = true;
    // While printing: the report of the job in progress (not owned), pages printed, pages in all.
    TReport* FPrintReport = nullptr;
    int FPrinted = 0;
    int FPrintTotal = 0;
    QPainter* FPrintPainter = nullptr; // the open job's painter; owned by the printer device
    TFmtNotify FOnFmtPage;
    TFmtNotify FOnFmtPlace;
    TPrvNotify FOnNewPage;
    TPrvNotify FOnEndPage;
};

} // namespace lumo::ui
