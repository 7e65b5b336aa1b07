/*
 * Prints a report by laying it out into one box tree, beginning a page, placing the tree and
 * ending the page. PlaceBox asks CheckPageBreak whether a box goes on whole; if not, it places a
 * vertical group's children one by one, and NewPage ends the current page and begins another.
 * BeginPage lays out the header, running head and footer, and reserves their heights; the footer
 * itself is placed only when the page ends. The element stack marks the font or pen stale when an
 * element with its own font or pen comes or goes, and the Assure methods apply them again lazily.
 * While printing, every push and pop recomputes the current section, table, header, footer and
 * running head.
 */
#include "reports/Formatter.h"

namespace lumo {

TFormatter::TFormatter(TReport* AReport, const TLengths& APageOffset, const TLengths& APageDim)
    : FReport(AReport), FPageOffset(APageOffset), FPageDim(APageDim),
      FDateTime(QDateTime::currentDateTime()), FPageBox(std::make_unique<TPageBox>(AReport)),
      FRandom(std::random_device{}()) {}

TFormatter::~TFormatter() = default;

void TFormatter::AssignFont(const TFont*) {}

void TFormatter::AssignPen(const TPen*) {}

void TFormatter::FixLineHeight() {
    // The line height stays fixed until ReleaseLineHeight resets it to -1, after which
    // AssureLineHeight measures it again.
    FLineHeight = TextHeight(QStringLiteral("Wg"));
}

void TFormatter::ReleaseLineHeight() {
    FLineHeight = -1;
}

void TFormatter::PushRpt(TRpt* ARpt) {
    TRpt* top = FRptStack.empty() ? nullptr : FRptStack.back();
    FRptStack.push_back(ARpt);
    // Pushing the element already on top keeps the assured state; otherwise only an element with
    // its own font or pen makes that one stale.
    if (ARpt != top) {
        if (ARpt->Font() != nullptr)
            FFontAssured = false;
        if (ARpt->Pen() != nullptr)
            FPenAssured = false;
    }
    if (FPrinting)
        UpdateContext();
}

void TFormatter::PopRpt() {
    if (FRptStack.empty())
        ReportAssert(QStringLiteral("Formatter: Report stack underflow"));
    TRpt* popped = FRptStack.back();
    FRptStack.pop_back();
    // An empty stack makes both stale, so the next element to draw assigns its font and pen again.
    if (FRptStack.empty()) {
        ResetAssured();
    } else if (popped != FRptStack.back()) {
        if (popped->Font() != nullptr)
            FFontAssured = false;
        if (popped->Pen() != nullptr)
            FPenAssured = false;
    }
    if (FPrinting)
        UpdateContext();
}

void TFormatter::UpdateContext() {
    // Macros are evaluated when drawn. The body's boxes are drawn inside their sections, but the
    // header, running head and footer are not: outside any section they see the section and
    // table that were current when the page began (and its running head was laid out), not
    // whatever is on the stack when the page happens to end (nothing, after the last box).
    FCurrSection = FDrawingPage ? FPageSection : nullptr;
    FCurrTable = FDrawingPage ? FPageTable : nullptr;
    // The page header and footer are the report's even while the report itself is not on the
    // stack (the first page begins before anything is placed), so that laying out the first
    // header does not lose that page's footer.
    FCurrHeader = FReport->Header();
    FCurrFooter = FReport->Footer();
    FCurrRunHead = nullptr;
    for (TRpt* r : FRptStack) {
        if (auto* report = dynamic_cast<TReport*>(r)) {
            FCurrHeader = report->Header();
            FCurrFooter = report->Footer();
        } else if (auto* table = dynamic_cast<TRptTable*>(r)) {
            FCurrTable = table;
            FCurrRunHead = table->RunHead();
        } else if (auto* section = dynamic_cast<TRptSection*>(r)) {
            FCurrSection = section;
            FCurrRunHead = section->RunHead();
        }
    }
}

std::unique_ptr<TBox> TFormatter::FormatRpt(TRpt* ARpt) {
    // On a page of limited width the element is laid out to that width.
    if (FPageDim[dirH] > 0)
        return ARpt->FormatBoxWidth(FPageDim[dirH]);
    return ARpt->FormatBox();
}

std::unique_ptr<TBox> TFormatter::FormatReport() {
    FReport->SetFormatter(this);
    std::unique_ptr<TBox> box = FormatRpt(FReport);
    // This total is passed to the progress callbacks.
    FReportBoxesCount = box->BoxesCount();
    return box;
}

void TFormatter::BeginPrint() {
    FPageNum = 0;
    FDateTime = QDateTime::currentDateTime();
    FCurrHeader = FReport->Header();
    FCurrFooter = FReport->Footer();
    FCurrSection = nullptr;
    FCurrTable = nullptr;
    FCurrRunHead = nullptr;
    ResetAssured();
    ReleaseLineHeight();
    FPrintBoxesCount = 0;
    FPrinting = true;
}

void TFormatter::EndPrint() {
    FPrinting = false;
}

bool TFormatter::PageSelected(int APage) const {
    // A PageTo below 1 means no upper bound: PageFrom 2 with PageTo 0 selects page 2 and all later
    // pages.
    return APage >= FPageFrom && (FPageTo < 1 || APage <= FPageTo);
}

void TFormatter::BeginPage() {
    ++FPageNum;
    FPageBox->BeginPage(FPageOffset, FPageDim);
    FPageFreeHeight = FPageDim[dirV];
    FPageBoxesCount = 0;
    // This snapshot is the context that UpdateContext uses for the header, running head and footer
    // while the page draws.
    FPageSection = FCurrSection;
    FPageTable = FCurrTable;
    if (FCurrHeader != nullptr) {
        FHeaderBox = FormatRpt(FCurrHeader);
        FPageBox->Place(FHeaderBox.get());
        FPageFreeHeight -= FHeaderBox->Height();
    }
    if (FCurrRunHead != nullptr) {
        FRunHeadBox = FormatRpt(FCurrRunHead);
        FPageBox->Place(FRunHeadBox.get());
        FPageFreeHeight -= FRunHeadBox->Height();
    }
    if (FCurrFooter != nullptr) {
        FFooterBox = FormatRpt(FCurrFooter);
        // The footer's height is reserved now, but the footer is placed in EndPage so that it
        // follows the body boxes.
        FPageFreeHeight -= FFooterBox->Height();
    }
    if (FOnPage)
        FOnPage(FPageNum, FPageBoxesCount, FPrintBoxesCount, FReportBoxesCount);
}

void TFormatter::EndPage() {
    // Unselected pages are laid out but not drawn, and their header, footer and running-head boxes
    // are still released.
    if (PageSelected(FPageNum)) {
        if (FFooterBox)
            FPageBox->Place(FFooterBox.get());
        FDrawingPage = true;
        try {
            FPageBox->EndPage();
        } catch (...) {
            // The flag is cleared even on failure so that later context updates follow the stack
            // again.
            FDrawingPage = false;
            throw;
        }
        FDrawingPage = false;
        UpdateContext();
    }
    FHeaderBox.reset();
    FFooterBox.reset();
    FRunHeadBox.reset();
}

void TFormatter::NewPage() {
    // A page that has nothing placed on it is not ended, so no blank page is produced.
    if (FPageBoxesCount > 0) {
        EndPage();
        BeginPage();
    }
}

bool TFormatter::Fits(int AHeight) const {
    return FPageDim[dirV] <= 0 || FPageFreeHeight >= AHeight;
}

bool TFormatter::IsVerticalGroup(const TBox* ABox) const {
    const auto* g = dynamic_cast<const TBoxGroup*>(ABox);
    return g != nullptr && g->PrimaryDirection() == dirV;
}

bool TFormatter::CheckPageBreak(TBox* ABox) {
    const bool vertical = IsVerticalGroup(ABox);
    // A report box that fills vertically goes on whole, without any break checks.
    if (dynamic_cast<TReport*>(ABox->Rpt()) != nullptr && ABox->VExtAlign() == eFill)
        return false;
    const TPageBreak pb = ABox->PageBreak();
    if (pb == -2) {
        NewPage();
    } else if (pb == 0 && vertical) {
        // split where it does not fit
    } else if (pb > 0 && vertical) {
        // Keep the first pb children together.
        const auto* g = static_cast<const TBoxGroup*>(ABox);
        // Example: pb 2 with children of heights 10, a pulled slot, 15 and 20 gives 25.
        int height = 0;
        for (int i = 0, taken = 0; i < g->Count() && taken < pb; ++i)
            if (const TBox* b = g->GetBox(i)) {
                height += b->Height();
                ++taken;
            }
        if (!Fits(height))
            NewPage();
        // The group goes on whole only if the whole of it fits too and nothing inside forces a
        // break.
        return Fits(height) && Fits(ABox->Height()) && !HoldsForcedBreak(ABox);
    } else if (!Fits(ABox->Height())) {
        NewPage();
    }
    // Placed whole, a group that fits would never let its boxes start their new pages.
    return Fits(ABox->Height()) && !(vertical && HoldsForcedBreak(ABox));
}

bool TFormatter::HoldsForcedBreak(const TBox* ABox) const {
    const auto* g = static_cast<const TBoxGroup*>(ABox);
    for (int i = 0; i < g->Count(); ++i) {
        const TBox* b = g->GetBox(i);
        if (b != nullptr && (b->PageBreak() == -2 || (IsVerticalGroup(b) && HoldsForcedBreak(b))))
            return true;
    }
    return false;
}

void TFormatter::PlaceBox(TBox* ABox) {
    if (FAborted)
        return;
    TRptPush push(this, ABox->Rpt());
    // A box that is not a vertical group is always placed whole, even after a new page it still
    // does not fit. A vertical group that is split has its children placed recursively and counts
    // as 1 itself.
    if (CheckPageBreak(ABox) || !IsVerticalGroup(ABox)) {
        FPageBox->Place(ABox);
        const int n = ABox->BoxesCount();
        FPageBoxesCount += n;
        FPrintBoxesCount += n;
        FPageFreeHeight -= ABox->Height();
    } else {
        auto* g = static_cast<TBoxGroup*>(ABox);
        for (int i = 0; i < g->Count(); ++i)
            if (TBox* b = g->GetBox(i))
                PlaceBox(b);
        FPageBoxesCount += 1;
        FPrintBoxesCount += 1;
    }
    if (FOnPlace)
        FOnPlace(FPageNum, FPageBoxesCount, FPrintBoxesCount, FReportBoxesCount);
}

void TFormatter::PrintReport() {
    FAborted = false;
    std::unique_ptr<TBox> box = FormatReport();
    // If layout was aborted, nothing is printed.
    if (FAborted)
        return;
    BeginPrint();
    try {
        BeginPage();
        PlaceBox(box.get());
        EndPage();
    } catch (...) {
        // EndPrint runs on failure too, so Printing reports false afterwards.
        EndPrint();
        throw;
    }
    EndPrint();
}

TRpt* TFormatter::CurrentRpt() const {
    if (FRptStack.empty())
        ReportAssert(QStringLiteral("Formatter: Undefined current report"));
    return FRptStack.back();
}

void TFormatter::ResetAssured() {
    FFontAssured = false;
    FPenAssured = false;
}

void TFormatter::AssureFont() {
    // The font is assigned at most once until something marks it stale.
    if (!FFontAssured) {
        AssignFont(CurrentRpt()->RptFont());
        FFontAssured = true;
    }
}

void TFormatter::AssurePen() {
    if (!FPenAssured) {
        AssignPen(CurrentRpt()->RptPen());
        FPenAssured = true;
    }
}

void TFormatter::AssureLineHeight() {
    if (FLineHeight < 0)
        FixLineHeight();
}

} // namespace lumo
