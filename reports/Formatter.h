#pragma once
// The formatter core: lays a report out into boxes, supplies fonts and pens through a stack of
// the elements being laid out or drawn, and distributes the boxes onto pages with headers,
// footers and running heads. Measuring and drawing are left to device formatters (text and
// tab data here, the printer and preview in the user interface).

#include "reports/Boxes.h"
#include "reports/Report.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace lumo {

/// How tree codes are drawn.
enum TTreePattern { tpNone, tpLinks, tpPlusMinus, tpDots, tpAllDots, tpUser };

/// Progress of a print run: page number, boxes on the page, boxes placed, boxes of the report.
using TFmtNotify = std::function<void(int Page, int PageBoxes, int PrintBoxes, int ReportBoxes)>;

/// Lays out and paginates one report on an abstract device.
class TFormatter {
public:
    /// APageOffset: top-left corner of the printable area; APageDim: its size (0 or less in a
    /// direction: unlimited).
    TFormatter(TReport* AReport, const TLengths& APageOffset, const TLengths& APageDim);
    virtual ~TFormatter();
    TFormatter(const TFormatter&) = delete;
    TFormatter& operator=(const TFormatter&) = delete;

    TReport* Report() const { return FReport; }
    /// The generator that gives odd units of fill space to a fill chosen at random; seeded at
    /// random unless SetRandomSeed fixes it, so that the same report lays out the same.
    std::mt19937& Random() { return FRandom; }
    void SetRandomSeed(std::uint32_t ASeed) { FRandom.seed(ASeed); }
    const TLengths& PageOffset() const { return FPageOffset; }
    const TLengths& PageDim() const { return FPageDim; }
    const QDateTime& DateTime() const { return FDateTime; }
    void SetDateTime(const QDateTime& ADateTime) { FDateTime = ADateTime; }
    TTreePattern TreePattern() const { return FTreePattern; }
    void SetTreePattern(TTreePattern APattern) { FTreePattern = APattern; }
    int TreeIndent() const { return FTreeIndent; }
    void SetTreeIndent(int AIndent) { FTreeIndent = AIndent; }
    int PageFrom() const { return FPageFrom; }
    void SetPageFrom(int APage) { FPageFrom = APage; }
    int PageTo() const { return FPageTo; }
    void SetPageTo(int APage) { FPageTo = APage; }
    int FirstPageNumber() const { return FFirstPageNumber; }
    void SetFirstPageNumber(int ANumber) { FFirstPageNumber = ANumber; }
    bool Aborted() const { return FAborted; }
    bool Printing() const { return FPrinting; }
    const TFmtNotify& OnPage() const { return FOnPage; }
    void SetOnPage(TFmtNotify ANotify) { FOnPage = std::move(ANotify); }
    const TFmtNotify& OnPlace() const { return FOnPlace; }
    void SetOnPlace(TFmtNotify ANotify) { FOnPlace = std::move(ANotify); }
    /// Number of the page being filled, from 1.
    int PageNum() const { return FPageNum; }
    int LineHeight() const { return FLineHeight; }
    TRptSection* CurrSection() const { return FCurrSection; }
    TRptTable* CurrTable() const { return FCurrTable; }
    int ReportBoxesCount() const { return FReportBoxesCount; }

    virtual void AssignFont(const TFont* AFont);
    virtual void AssignPen(const TPen* APen);
    virtual void FixLineHeight();
    virtual void ReleaseLineHeight();
    virtual void PushRpt(TRpt* ARpt);
    virtual void PopRpt();
    virtual void UpdateContext();
    /// The box of an element laid out to the page width (natural width on unlimited pages).
    virtual std::unique_ptr<TBox> FormatRpt(TRpt* ARpt);
    /// Becomes the report's formatter and lays the whole report out.
    virtual std::unique_ptr<TBox> FormatReport();
    virtual void BeginPrint();
    virtual void EndPrint();
    virtual bool PageSelected(int APage) const;
    virtual void BeginPage();
    virtual void EndPage();
    /// Ends the page and begins another, unless nothing has been placed on it yet.
    virtual void NewPage();
    virtual bool Fits(int AHeight) const;
    virtual bool IsVerticalGroup(const TBox* ABox) const;
    /// Whether the box goes onto the page whole; may start a new page first. A vertical group
    /// holding a box that always starts a new page (-2) never goes whole, however small it is.
    virtual bool CheckPageBreak(TBox* ABox);
    virtual void PlaceBox(TBox* ABox);

    // The device: measuring and drawing.
    virtual int TextWidth(const QString& AText) = 0;
    virtual int TextHeight(const QString& AText) = 0;
    virtual int TreeWidth(const QString& ATree) = 0;
    /// Device length of a dimension; -1 for uMeasure.
    virtual int DimLength(const TDimension& ADim) = 0;
    virtual void DrawText(const TRect& ARect, const QString& AText) = 0;
    virtual void DrawTextClip(const TRect& ARect, const TRect& AClip, const QString& AText) = 0;
    virtual void DrawTree(const TRect& ARect, const QString& ATree) = 0;
    virtual void DrawLiner(const TRect& ABeginRect, const TRect& AEndRect, int ALines) = 0;
    /// An empty fill between texts of a line; devices that keep positions need not mark it.
    virtual void DrawFill(const TRect& ARect) { (void)ARect; }
    virtual void DrawFrame(const TRect& ARect, TPenStyle APenStyle, const QString& AText,
                           bool ARounded) = 0;
    virtual void DrawGraphic(const TRect& ARect, const TDrawCallBack& AOnDraw, TParam* AParam) = 0;

    /// Formats, paginates and draws the whole report.
    virtual void PrintReport();
    /// Stops placing further boxes (typically called from a progress callback).
    virtual void AbortPrint() { FAborted = true; }

    /// The top of the stack; the assertion "Formatter: Undefined current report" fails when the
    /// stack is empty.
    TRpt* CurrentRpt() const;
    void ResetAssured();
    void AssureFont();
    void AssurePen();
    void AssureLineHeight();

protected:
    /// Whether a box inside the vertical group ABox (ABox itself not counted) always starts a
    /// new page. Only vertical groups are split, so the search goes down through them only.
    bool HoldsForcedBreak(const TBox* ABox) const;

    TReport* FReport; // Not owned.
    TLengths FPageOffset;
    TLengths FPageDim;
    QDateTime FDateTime;
    TTreePattern FTreePattern = tpLinks;
    int FTreeIndent = 2;
    int FPageFrom = 1;
    int FPageTo = -1;
    int FFirstPageNumber = 1;
    int FLineHeight = -1;
    std::vector<TRpt*> FRptStack; // Not owned.
    bool FFontAssured = false;
    bool FPenAssured = false;
    std::unique_ptr<TPageBox> FPageBox;
    std::mt19937 FRandom;
    int FPageNum = 0;
    TRptSection* FCurrSection = nullptr; // Context while printing; not owned.
    TRptTable* FCurrTable = nullptr;
    TRptHVGroup* FCurrHeader = nullptr;
    TRptHVGroup* FCurrFooter = nullptr;
    TRptHVGroup* FCurrRunHead = nullptr;
    TRptSection* FPageSection = nullptr; // The context when the current page began.
    TRptTable* FPageTable = nullptr;
    bool FDrawingPage = false;
    std::unique_ptr<TBox> FHeaderBox;
    std::unique_ptr<TBox> FFooterBox;
    std::unique_ptr<TBox> FRunHeadBox;
    int FPageFreeHeight = 0;
    int FReportBoxesCount = 0;
    int FPrintBoxesCount = 0;
    int FPageBoxesCount = 0;
    bool FAborted = false;
    bool FPrinting = false;
    TFmtNotify FOnPage;
    TFmtNotify FOnPlace;
};

/// Pushes an element on a formatter's stack for the lifetime of the object.
class TRptPush {
public:
    TRptPush(TFormatter* AFormatter, TRpt* ARpt) : FFormatter(AFormatter) {
        FFormatter->PushRpt(ARpt);
    }
    ~TRptPush() { FFormatter->PopRpt(); }
    TRptPush(const TRptPush&) = delete;
    TRptPush& operator=(const TRptPush&) = delete;

private:
    TFormatter* FFormatter;
};

} // namespace lumo
