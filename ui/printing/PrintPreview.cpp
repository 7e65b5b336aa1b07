/*
 * Lays each held report out into recorded page pictures through a print formatter and keeps the
 * pages of all reports in one list, where each report records its first and last index in that
 * list. The view paints the current page centred on a paint box that is sized from the zoomed page
 * plus its shadow; the page-to-screen scale comes from the printer's resolution, or from 300 dpi
 * without a printer. Changing the printer, margins, font, orientation or first page number goes
 * through ReformatAll, which rebuilds the whole page list and clamps the page number. Printing
 * walks a page range and opens a new printer job whenever a report's orientation differs from the
 * open one. Saving either replays the recorded pages (PDF, image, SVG) or runs text formatters
 * over the reports again.
 */
#include "ui/printing/PrintPreview.h"

#include "base/Encoding.h"
#include "print/PagePicture.h"
#include "print/PdfDocument.h"
#include "reports/TextFormatter.h"
#include "ui/common/Finally.h"
#include "ui/printing/PrinterDevice.h"

#include <QBuffer>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSvgGenerator>
#include <algorithm>
#include <cmath>

namespace lumo::ui {

/// The surface the page is painted on: as large as the zoomed page with its shadow, or as the
/// view when that is larger.
class TPreviewPaintBox : public QWidget {
public:
    explicit TPreviewPaintBox(TPrintPreview* APreview) : QWidget(APreview), FPreview(APreview) {
        setObjectName(QStringLiteral("PaintBox"));
        // Qt need not clear the background first, because PaintPage fills the whole surface with
        // the gradient or the window colour before drawing.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // PaintPage is private; the friend declaration lets the paint box call it.
        FPreview->PaintPage(painter);
    }

private:
    TPrintPreview* FPreview; // Not owned: the parent's parent.
};

TPrintPreview::TPrintPreview(std::unique_ptr<TPrinterDevice> APrinter, QWidget* AParent)
    : QScrollArea(AParent), FPrinter(std::move(APrinter)), FPaintBox(new TPreviewPaintBox(this)) {
    setObjectName(QStringLiteral("Previewer"));
    setWidget(FPaintBox);
    // The paint box keeps the size that UpdateView and resizeEvent give it rather than following
    // the viewport.
    setWidgetResizable(false);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setFocusPolicy(Qt::StrongFocus);
    FShadowColor = palette().color(QPalette::Dark);
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        bar->setSingleStep(16);
        bar->setTracking(true);
    }
    // Remembers the printer's key at creation so UpdatePrinter lays out again only after the key
    // changes.
    if (FPrinter)
        FPrinterKey = FPrinter->Key();
    // Cleared before the first UpdateView, so that call already uses the real scale and positions
    // the scroll bars.
    FCreating = false;
    UpdateView();
}

TPrintPreview::~TPrintPreview() = default;

// ---------------------------------------------------------------------------------------------
// Reports and pages

void TPrintPreview::AddReport(std::unique_ptr<TReport> AReport, bool AFormat) {
    // The pointer is taken before the move, because AReport is empty afterwards; FReports owns the
    // report from here on.
    TReport* report = AReport.get();
    FReports.push_back(std::move(AReport));
    if (AFormat) {
        // An abort of an earlier run does not stop this one.
        FAborted = false;
        // Lays out only the new report, appending its pages after those already held.
        FormatReportPages(report);
        ClampPageNumber();
        UpdateView();
    }
}

void TPrintPreview::ClearReports() {
    FPages.clear();
    FReports.clear();
    FFirstPageNumber = 1;
    FPageNumber = 0;
    UpdateView();
}

void TPrintPreview::UpdatePrinter() {
    if (!FPrinter)
        return;
    // Any difference in the key, such as another printer or paper, rebuilds every report's pages.
    const QString key = FPrinter->Key();
    if (key != FPrinterKey) {
        FPrinterKey = key;
        ReformatAll();
    }
}

TReport* TPrintPreview::ReportOfPage(int APage) const {
    // Reports without pages carry index 0 and never match; the first report whose range holds
    // APage is returned.
    for (const auto& report : FReports)
        if (report->FirstPageIndex() > 0 && APage >= report->FirstPageIndex() &&
            APage <= report->LastPageIndex())
            return report.get();
    return nullptr;
}

QPicture* TPrintPreview::CurrPage() const {
    // A page number of 0 means there are no pages, so nothing is shown.
    return FPageNumber >= 1 && FPageNumber <= PageCount() ? Page(FPageNumber) : nullptr;
}

void TPrintPreview::SetPageNumber(int APage) {
    // With 7 pages, 9 becomes 7 and 0 becomes 1; with no pages the number is always 0. NextPage on
    // the last page therefore changes nothing and does not repaint.
    const int page = PageCount() == 0 ? 0 : std::clamp(APage, 1, PageCount());
    if (page != FPageNumber) {
        FPageNumber = page;
        UpdateView();
    }
}

void TPrintPreview::SetFirstPageNumber(int ANumber) {
    if (ANumber != FFirstPageNumber) {
        FFirstPageNumber = ANumber;
        // The numbers are printed on the pages themselves, so a new first number needs a new
        // layout.
        ReformatAll();
    }
}

void TPrintPreview::FormatReportPages(TReport* AReport) {
    // Without a printer the optional paper stays empty and the formatter chooses the page size.
    std::optional<TPrintPaper> paper;
    if (FPrinter)
        paper = FPrinter->Paper();
    TPrintFormatter formatter(AReport, paper, FMargins);
    // Every report is laid out with the same paper and margins, so the last formatter's dpi stands
    // for all pages.
    FPageDpi = formatter.Dpi();
    // Page numbers continue across the reports of the preview.
    formatter.SetFirstPageNumber(PageCount() + FFirstPageNumber);
    // An abort asked for in a progress callback (Escape, "Prekini") stops the layout.
    formatter.SetOnPage([this, &formatter](int APage, int APageBoxes, int APrint, int AReport) {
        // The caller's handler runs first, so an Abort it triggers takes effect in this same
        // callback. The lambdas hold the local formatter by reference and are stored only inside
        // that formatter.
        if (FOnFmtPage)
            FOnFmtPage(APage, APageBoxes, APrint, AReport);
        if (FAborted)
            formatter.AbortPrint();
    });
    formatter.SetOnPlace([this, &formatter](int APage, int APageBoxes, int APrint, int AReport) {
        if (FOnFmtPlace)
            FOnFmtPlace(APage, APageBoxes, APrint, AReport);
        if (FAborted)
            formatter.AbortPrint();
    });
    formatter.PrintReport();
    std::vector<std::unique_ptr<QPicture>> pages = formatter.DetachPages();
    // A report that yields no pages gets indices 0 and 0, so ReportOfPage skips it.
    if (pages.empty()) {
        AReport->SetFirstPageIndex(0);
        AReport->SetLastPageIndex(0);
        return;
    }
    // Example: with 5 pages already held, a report of 3 pages gets first index 6 and last index 8.
    AReport->SetFirstPageIndex(PageCount() + 1);
    for (auto& page : pages)
        FPages.push_back(std::move(page));
    AReport->SetLastPageIndex(PageCount());
}

void TPrintPreview::ReformatAll() {
    FPages.clear();
    // Only the earlier abort is cleared; an abort raised while one report is laid out stays set
    // and also stops the reports after it at their first callback.
    FAborted = false;
    for (const auto& report : FReports)
        FormatReportPages(report.get());
    ClampPageNumber();
    UpdateView();
}

void TPrintPreview::ClampPageNumber() {
    // Unlike SetPageNumber, this neither repaints nor changes a valid number; it only brings a
    // stale number back into 1 .. PageCount.
    if (PageCount() == 0)
        FPageNumber = 0;
    else
        FPageNumber = std::clamp(FPageNumber, 1, PageCount());
}

// ---------------------------------------------------------------------------------------------
// Page layout

void TPrintPreview::SetMargins(float ALeft, float ATop, float ARight, float ABottom) {
    // Only the distances change, and the layout is redone even when they are equal, unlike the
    // overload that takes TPageMargins.
    FMargins.Left.Distance = ALeft;
    FMargins.Top.Distance = ATop;
    FMargins.Right.Distance = ARight;
    FMargins.Bottom.Distance = ABottom;
    ReformatAll();
}

void TPrintPreview::SetMargins(const TPageMargins& AMargins) {
    if (AMargins == FMargins)
        return;
    FMargins = AMargins;
    ReformatAll();
}

void TPrintPreview::SetFont(const TFont& AFont) {
    for (const auto& report : FReports)
        report->SetFont(&AFont);
    ReformatAll();
}

void TPrintPreview::SetOrientation(TPrinterOrientation AOrientation) {
    for (const auto& report : FReports)
        report->SetOrientation(AOrientation);
    ReformatAll();
}

void TPrintPreview::UpdatePageSetup(const TPageMargins& AMargins) {
    FMargins = AMargins;
    if (FPrinter) {
        // The orientation is read from the printer as the page setup left it. Storing the key
        // afterwards stops a later UpdatePrinter from laying everything out a second time.
        const TPrinterOrientation orientation = OrientationOf(FPrinter->Printer());
        for (const auto& report : FReports)
            report->SetOrientation(orientation);
        FPrinterKey = FPrinter->Key();
    }
    ReformatAll();
}

// ---------------------------------------------------------------------------------------------
// The view

double TPrintPreview::ScaleFactor(TDirection ADir) const {
    if (FCreating)
        return 1;
    const int screen = ADir == dirH ? FPaintBox->logicalDpiX() : FPaintBox->logicalDpiY();
    // A zero or negative screen dpi, or an unknown printer resolution, gives a scale of 1.
    if (screen <= 0)
        return 1;
    if (!FPrinter)
        return 300.0 / screen;
    const int dpi = FPrinter->Printer().resolution();
    return dpi > 0 ? static_cast<double>(dpi) / screen : 1;
}

int TPrintPreview::PageExtent(TDirection ADir) const {
    if (const QPicture* page = CurrPage()) {
        const QRect r = page->boundingRect();
        return ADir == dirH ? r.width() : r.height();
    }
    if (FPrinter) {
        const TPrintPaper paper = FPrinter->Paper();
        return paper.Size[ADir];
    }
    return 5000;
}

int TPrintPreview::ZoomedExtent(TDirection ADir) const {
    // Example: a page 2480 px wide at 50% with scale 3.125 gives 2480 * 50 / 3.125 / 100 = 396.8,
    // rounded to 397 screen pixels.
    return static_cast<int>(
        std::lround(PageExtent(ADir) * FZoomPercent / ScaleFactor(ADir) / 100.0));
}

void TPrintPreview::SetZoomPercent(int APercent) {
    FZoomPercent = std::max(1, APercent);
    UpdateView();
}

void TPrintPreview::ZoomToWidth() {
    // The vertical bar's width is added back when it is shown, so the measure does not depend on
    // whether the bar is visible.
    const int client =
        viewport()->width() + (verticalScrollBar()->isVisible() ? verticalScrollBar()->width() : 0);
    // Room is kept for the bar's hinted width, the shadow on both sides and 2 pixels of frame.
    // Example: 800 px available, scale 3.125 and a page 2480 px wide give 800 * 312.5 / 2480 =
    // 100.8, truncated to 100%.
    const int available = client - verticalScrollBar()->sizeHint().width() - 2 * FShadowOffset - 2;
    SetZoomPercent(static_cast<int>(available * 100.0 * ScaleFactor(dirH) / PageExtent(dirH)));
}

void TPrintPreview::ZoomToHeight() {
    const int client = viewport()->height() +
                       (horizontalScrollBar()->isVisible() ? horizontalScrollBar()->height() : 0);
    const int available =
        client - horizontalScrollBar()->sizeHint().height() - 2 * FShadowOffset - 2;
    SetZoomPercent(static_cast<int>(available * 100.0 * ScaleFactor(dirV) / PageExtent(dirV)));
}

void TPrintPreview::ZoomToFit() {
    const double zw = ZoomedExtent(dirH);
    const double zh = ZoomedExtent(dirV);
    const double cw = viewport()->width();
    const double ch = viewport()->height();
    if (zh <= 0 || ch <= 0)
        return;
    // The aspect ratios do not depend on the zoom: a page that is relatively wider than the
    // viewport is fitted by width, otherwise by height.
    if (zw / zh > cw / ch)
        ZoomToWidth();
    else
        ZoomToHeight();
}

void TPrintPreview::SetGradient(bool AOn) {
    if (AOn != FGradient) {
        FGradient = AOn;
        FPaintBox->update();
    }
}

void TPrintPreview::SetShadowColor(const QColor& AColor) {
    FShadowColor = AColor;
    FPaintBox->update();
}

void TPrintPreview::SetShadowOffset(int AOffset) {
    if (AOffset != FShadowOffset) {
        FShadowOffset = AOffset;
        UpdateView();
    }
}

void TPrintPreview::UpdateView() {
    // The box holds the zoomed page, a shadow margin on each side and 2 pixels, and is never
    // smaller than the viewport, so PaintPage can centre the page in it.
    const int w = ZoomedExtent(dirH) + 2 * FShadowOffset + 2;
    const int h = ZoomedExtent(dirV) + 2 * FShadowOffset + 2;
    FPaintBox->resize(std::max(w, viewport()->width()), std::max(h, viewport()->height()));
    if (!FCreating) {
        QScrollBar* hb = horizontalScrollBar();
        QScrollBar* vb = verticalScrollBar();
        // Centring uses the middle of each scroll bar's range, so the view lands in the middle of
        // the page after a zoom.
        switch (FZoomLocation) {
        case zlTopLeft:
            hb->setValue(0);
            vb->setValue(0);
            break;
        case zlTopCenter:
            hb->setValue((hb->maximum() + hb->minimum()) / 2);
            vb->setValue(0);
            break;
        case zlCenter:
            hb->setValue((hb->maximum() + hb->minimum()) / 2);
            vb->setValue((vb->maximum() + vb->minimum()) / 2);
            break;
        }
    }
    FPaintBox->update();
}

void TPrintPreview::resizeEvent(QResizeEvent* AEvent) {
    QScrollArea::resizeEvent(AEvent);
    // Same sizing as UpdateView, but the scroll positions are left where the user put them.
    const int w = ZoomedExtent(dirH) + 2 * FShadowOffset + 2;
    const int h = ZoomedExtent(dirV) + 2 * FShadowOffset + 2;
    FPaintBox->resize(std::max(w, viewport()->width()), std::max(h, viewport()->height()));
}

void TPrintPreview::PaintPage(QPainter& APainter) {
    const QRect surface = FPaintBox->rect();
    if (FGradient) {
        QLinearGradient gradient(0, 0, 0, surface.height());
        gradient.setColorAt(0, Qt::black);
        gradient.setColorAt(1, palette().color(QPalette::Window));
        APainter.fillRect(surface, gradient);
    } else {
        APainter.fillRect(surface, palette().color(QPalette::Window));
    }
    const int zw = ZoomedExtent(dirH);
    const int zh = ZoomedExtent(dirV);
    // With the box at its minimum size, the page starts FShadowOffset + 1 pixels in from each
    // edge.
    const QRect page((surface.width() - zw) / 2, (surface.height() - zh) / 2, zw, zh);
    if (FShadowOffset > 0) {
        // The right and bottom shadow strips are moved down and right by the offset, so the shadow
        // appears cast from the top left.
        APainter.fillRect(QRect(page.right() + 1, page.top() + FShadowOffset, FShadowOffset, zh),
                          FShadowColor);
        APainter.fillRect(QRect(page.left() + FShadowOffset, page.bottom() + 1, zw, FShadowOffset),
                          FShadowColor);
    }
    APainter.fillRect(page, Qt::white);
    APainter.setPen(Qt::black);
    // Shrinking by one pixel keeps the outline inside the page rectangle.
    APainter.drawRect(page.adjusted(0, 0, -1, -1));
    if (const QPicture* current = CurrPage()) {
        APainter.save();
        APainter.setClipRect(page);
        APainter.setRenderHint(QPainter::Antialiasing);
        APainter.setRenderHint(QPainter::TextAntialiasing);
        // The horizontal scale is applied to both axes. Example: 50% with scale 3.125 draws the
        // picture at 0.16, and the clip keeps anything drawn past the page edge off the
        // background.
        PlayPage(&APainter, *current, FZoomPercent / 100.0 / ScaleFactor(dirH), page.topLeft());
        APainter.restore();
    }
}

void TPrintPreview::MoveDown() {
    QScrollBar* bar = verticalScrollBar();
    // Scrolls by one single step (16 px) only when the page overflows in that direction, and never
    // past the end.
    if (bar->maximum() > bar->minimum())
        bar->setValue(std::min(bar->value() + bar->singleStep(), bar->maximum()));
}

void TPrintPreview::MoveUp() {
    QScrollBar* bar = verticalScrollBar();
    if (bar->maximum() > bar->minimum())
        bar->setValue(std::max(bar->value() - bar->singleStep(), bar->minimum()));
}

void TPrintPreview::MoveRight() {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > bar->minimum())
        bar->setValue(std::min(bar->value() + bar->singleStep(), bar->maximum()));
}

void TPrintPreview::MoveLeft() {
    QScrollBar* bar = horizontalScrollBar();
    if (bar->maximum() > bar->minimum())
        bar->setValue(std::max(bar->value() - bar->singleStep(), bar->minimum()));
}

// ---------------------------------------------------------------------------------------------
// Printing

int TPrintPreview::PageFrom() const {
    return std::max(FPageFrom, 1);
}

void TPrintPreview::SetPageFrom(int APage) {
    FPageFrom = APage;
    // Keeps the range ordered: with FPageTo 3, SetPageFrom(5) also sets FPageTo to 5. A negative
    // FPageTo, meaning "to the last page", is left alone.
    if (FPageTo > 0 && FPageTo < APage)
        FPageTo = APage;
}

int TPrintPreview::PageTo() const {
    if (PageCount() == 0)
        return 0;
    // Example with 10 pages: FPageTo -1 or 12 gives 10; FPageTo 2 with PageFrom 4 gives 4.
    if (FPageTo < 0 || FPageTo > PageCount())
        return PageCount();
    return std::max(FPageTo, PageFrom());
}

void TPrintPreview::SetPageTo(int APage) {
    FPageTo = APage;
    if (APage > 0 && FPageFrom > APage)
        FPageFrom = APage;
}

void TPrintPreview::Abort() {
    // Only sets the flag; the formatter callbacks and PrintPage check it at their next step.
    FAborted = true;
}

void TPrintPreview::Print() {
    if (FPrinting || !FPrinter)
        return;
    // A job still open from before is ended first, so this run starts its own job.
    if (FPrinter->Printing())
        FPrinter->EndDoc();
    // Example: pages 2 .. 4 in 2 copies make 6. Without pages PageTo is 0 and PageFrom is 1, so
    // the total is 0 and nothing prints.
    FPrintTotal = SelPageCount() * FCopies;
    if (FPrintTotal < 1)
        return;
    FPrinting = true;
    FAborted = false;
    QPrinter& printer = FPrinter->Printer();
    // The copies are the preview's own pages: the printer makes one of each.
    const int printerCopies = printer.copyCount();
    printer.setCopyCount(1);
    FPrintReport = nullptr;
    FPrinted = 0;
    // Runs on a normal return and on an exception alike, giving back the printer's copy count and
    // clearing the print state.
    TFinally done([&] {
        printer.setCopyCount(printerCopies);
        FPrinting = false;
        FPrintReport = nullptr;
        FPrintPainter = nullptr;
    });
    try {
        const int from = PageFrom();
        const int to = PageTo();
        // Collated, pages 1..3 in two copies print as 1 2 3 1 2 3; uncollated they print as 1 1 2
        // 2 3 3.
        if (FCollate) {
            for (int copy = 0; copy < FCopies; ++copy)
                for (int page = from; page <= to; ++page)
                    PrintPage(page);
        } else {
            for (int page = from; page <= to; ++page)
                for (int copy = 0; copy < FCopies; ++copy)
                    PrintPage(page);
        }
        // The last PrintPage ends the job once FPrinted reaches FPrintTotal, and an abort drops
        // it, so a job still open here breaks that rule.
        if (FPrinter->Printing())
            ReportAssert(QStringLiteral("TPrintPreview: Print job not terminated"));
    } catch (...) {
        // The flag stops any further pages, the open job is dropped, and the exception goes on to
        // the caller.
        Abort();
        if (FPrinter->Printing())
            FPrinter->Abort();
        throw;
    }
}

void TPrintPreview::PrintPage(int APage) {
    // After an abort the loops in Print keep calling, and each remaining page returns here.
    if (FAborted)
        return;
    TReport* report = ReportOfPage(APage);
    if (report == nullptr)
        ReportAssert(QStringLiteral("TPrintPreview: ReportOfPage(%1) failed").arg(APage));
    QPrinter& printer = FPrinter->Printer();
    // FPrintReport is null only for the first page of a run, so that page always opens a job;
    // later pages of the same orientation continue the open job.
    if (FPrintReport != nullptr && FPrinter->Printing() &&
        OrientationOf(printer) == report->Orientation()) {
        FPrinter->NewPage();
    } else {
        // Another orientation needs a job of its own.
        if (FPrinter->Printing())
            FPrinter->EndDoc();
        printer.setDocName(report->Title().isEmpty() ? QStringLiteral("Poročilo LUMO")
                                                     : report->Title());
        lumo::ui::SetOrientation(printer, report->Orientation());
        FPrintPainter = FPrinter->BeginDoc();
    }
    FPrintReport = report;
    ++FPrinted;
    // The handler runs before drawing, so an abort it raises skips drawing this page and drops the
    // job below.
    if (FOnNewPage)
        FOnNewPage(FPrinted, FPrintTotal, APage, PageCount());
    if (!FAborted) {
        const QPicture* page = Page(APage);
        // Example: pages recorded at 300 dpi sent to a 600 dpi printer are drawn at scale 2; an
        // unknown resolution gives 1.
        const double scale =
            static_cast<double>(printer.resolution() > 0 ? printer.resolution() : FPageDpi) /
            FPageDpi;
        PlayPage(FPrintPainter, *page, scale);
    }
    if (FOnEndPage)
        FOnEndPage(FPrinted, FPrintTotal, APage, PageCount());
    // An abort drops the job; otherwise the job ends with the last of the FPrintTotal pages.
    if (FAborted)
        FPrinter->Abort();
    else if (FPrinted >= FPrintTotal)
        FPrinter->EndDoc();
}

void TPrintPreview::PrintReport(int Idx) {
    // Report throws for an index outside the held reports; the report's own index range becomes
    // the print range.
    TReport* report = Report(Idx);
    PrintPages(report->FirstPageIndex(), report->LastPageIndex());
}

void TPrintPreview::PrintPages(int AFrom, int ATo) {
    // The raw fields are saved rather than the accessors, so a stored -1, meaning "to the last
    // page", is restored as it was.
    const int from = FPageFrom;
    const int to = FPageTo;
    TFinally restore([&] {
        FPageFrom = from;
        FPageTo = to;
    });
    SetPageFrom(AFrom);
    SetPageTo(ATo);
    Print();
}

// ---------------------------------------------------------------------------------------------
// Saving

void TPrintPreview::SaveTextToStrings(QStringList& AStr, int AWidth, int AHeight) {
    // The list is cleared, then each report's lines are appended in turn.
    AStr.clear();
    for (const auto& report : FReports) {
        TTextFormatter formatter(report.get(), Lengths(0, 0), Lengths(AWidth, AHeight));
        formatter.SetRuleChars(QChar(BoxSingleChar), QChar(BoxDoubleChar));
        formatter.SetOnPage(FOnFmtPage);
        formatter.SetOnPlace(FOnFmtPlace);
        formatter.PrintReport();
        formatter.AddToStrings(AStr);
    }
}

void TPrintPreview::SaveTextToFile(const QString& AFileName, int AWidth, int AHeight,
                                   TTextSaveFormat AFmt) {
    QString text;
    for (size_t i = 0; i < FReports.size(); ++i) {
        TReport* report = FReports[i].get();
        std::unique_ptr<TTextFormatter> formatter;
        // Tab data gets no width, so only the page height limits its pages.
        if (AFmt == tsfData)
            formatter =
                std::make_unique<TDataFormatter>(report, Lengths(0, 0), Lengths(0, AHeight));
        else
            formatter =
                std::make_unique<TTextFormatter>(report, Lengths(0, 0), Lengths(AWidth, AHeight));
        // The file is all Windows-1250: its rules are characters that code page reads as rules.
        formatter->SetRuleChars(QChar(FileRuleSingleChar), QChar(FileRuleDoubleChar));
        formatter->SetOnPage(FOnFmtPage);
        formatter->SetOnPlace(FOnFmtPlace);
        formatter->PrintReport();
        formatter->WriteToFile(text);
        // The form feed goes only between reports, never after the last one.
        if (AHeight > 0 && i + 1 < FReports.size())
            text += QChar(12);
    }
    // The whole text of all reports is encoded once and written in a single call.
    WriteFileAtomic(AFileName, Encode8Bit(text));
}

void TPrintPreview::SavePdf(const QString& AFileName, int AFrom, int ATo, const QString& ATitle) {
    std::vector<TPdfPage> pages;
    // The range is clamped to the existing pages: AFrom 0 and ATo 99 on 7 pages give 1 .. 7, and
    // AFrom above ATo gives no pages.
    for (int p = std::max(AFrom, 1); p <= std::min(ATo, PageCount()); ++p)
        pages.push_back({Page(p), FPageDpi});
    lumo::SavePdf(AFileName, pages, ATitle);
}

QImage TPrintPreview::PageImage(int APage, double AScale) const {
    const QPicture* page = Page(APage);
    const QRect r = page->boundingRect();
    QImage image(std::max(1, static_cast<int>(std::lround(r.width() * AScale))),
                 std::max(1, static_cast<int>(std::lround(r.height() * AScale))),
                 QImage::Format_RGB32);
    // Dots per metre are dots per inch divided by 0.0254; 300 dpi at scale 1 gives 11811.
    const int dpm = static_cast<int>(std::lround(FPageDpi * AScale / 0.0254));
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    // The RGB32 image is filled with white first, so the areas the picture leaves unpainted come
    // out as paper.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PlayPage(&painter, *page, AScale);
    return image;
}

QByteArray TPrintPreview::PageSvg(int APage) const {
    const QPicture* page = Page(APage);
    const QRect r = page->boundingRect();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setResolution(FPageDpi);
    svg.setSize(r.size());
    // The view box is the picture's bounding rectangle, so the SVG keeps the recorded page
    // coordinates.
    svg.setViewBox(r);
    svg.setTitle(QStringLiteral("Poročilo LUMO"));
    {
        // The painter is ended when this block closes, which finishes the SVG in the buffer before
        // the bytes are returned.
        QPainter painter(&svg);
        PlayPage(&painter, *page, 1.0);
    }
    return bytes;
}

} // namespace lumo::ui
