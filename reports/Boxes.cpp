/*
 * Lays report elements out as boxes. Each box takes its extent from its element's dimensions,
 * measures its content and then resolves the measured extents from that content. Groups add their
 * children's extents along the primary direction, give the free space to fill-aligned children,
 * align the children across, and then place them one after another. Child offsets stay relative to
 * the group until MoveTo makes them absolute. Steps that need the device push the element on the
 * formatter's stack so its font and pen apply. The page box collects placed boxes without owning
 * them and runs the same steps when a page ends.
 */
#include "reports/Boxes.h"

#include "reports/Formatter.h"
#include "reports/Report.h"

#include <algorithm>
#include <climits>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// TBox

TBox::TBox(TRpt* ARpt) : FRpt(ARpt) {
    if (ARpt == nullptr)
        ReportAssert(QStringLiteral("Creating TBox with nil TRpt"));
    // Every box copies its element's alignment; only group elements supply a page break, and all
    // other boxes keep 0.
    FExtAlign = ARpt->ExtAlign();
    FIntAlign = ARpt->IntAlign();
    if (const auto* g = dynamic_cast<const TRptGroup*>(ARpt))
        FPageBreak = g->PageBreak();
}

TBox::~TBox() = default;

TFormatter* TBox::Formatter() const {
    TFormatter* f = FRpt->Formatter();
    if (f == nullptr)
        ReportAssert(QStringLiteral("Formatter: Undefined current report"));
    return f;
}

void TBox::SetRect(const TRect& r) {
    SetTop(r.Top);
    SetLeft(r.Left);
    SetRight(r.Right);
    SetBottom(r.Bottom);
}

int TBox::IntOffsetIn(TDirection d) const {
    switch (FIntAlign[d]) {
    case iBegin:
        return 0;
    case iCenter:
        // Example: extent 100 and content 30 give 35 when centred and 70 at the end; content wider
        // than the extent gives a negative offset.
        return (FExtDim[d] - FIntDim[d]) / 2;
    case iEnd:
        return FExtDim[d] - FIntDim[d];
    }
    return 0;
}

void TBox::MeasureIntDim() {
    FIntDim = TLengths{0, 0};
}

// The extent comes first because TDrawBox measures its content by copying FExtDim, and
// ApplyMeasure needs the content size that MeasureIntDim has just set.
void TBox::Format() {
    SetExtentFromDims();
    MeasureIntDim();
    ApplyMeasure();
}

void TBox::FormatWidth(int AWidth) {
    Format();
    // Only the horizontal extent is overridden; the measured content size and the height stay as
    // formatted.
    SetWidth(AWidth);
}

void TBox::DrawFrame() {
    Formatter()->DrawFrame(Rect(), psDot, QString(), false);
}

void TBox::SetExtentFromDims() {
    TFormatter* f = Formatter();
    TRptPush push(f, FRpt);
    // DimLength returns -1 for uMeasure, which marks the direction for ApplyMeasure to resolve.
    FExtDim[dirH] = f->DimLength(FRpt->Width());
    FExtDim[dirV] = f->DimLength(FRpt->Height());
}

void TBox::ApplyMeasure() {
    for (const TDirection d : {dirH, dirV}) {
        const TDimension dim = d == dirH ? FRpt->Width() : FRpt->Height();
        // Only directions still marked negative and measured are resolved: the content length
        // scaled by the dimension's Distance, so content 40 with Distance 1.5 gives 60, never
        // below 0.
        if (FExtDim[d] < 0 && dim.DistUnit == uMeasure)
            FExtDim[d] = std::max(0, RoundHalfEven(static_cast<double>(FIntDim[d]) *
                                                   static_cast<double>(dim.Distance)));
    }
}

void TBox::Draw() {
    // The base box draws only when its element fills horizontally, and then only the fill gap.
    if (FRpt != nullptr && FRpt->HExtAlign() == eFill)
        Formatter()->DrawFill(ExtIntRect());
}

void TBox::DrawBox() {
    // The push puts the element's font and pen in force while it draws.
    TRptPush push(Formatter(), FRpt);
    Draw();
}

// ---------------------------------------------------------------------------------------------
// Simple boxes

TLinerBox::TLinerBox(TRpt* ARpt) : TBox(ARpt) {}

TLinerBox::~TLinerBox() {
    // A begin mark's Draw reads the end mark's last created box, so the liner element is told to
    // forget this one before it goes.
    static_cast<TRptLiner*>(FRpt)->ForgetBox(this);
}

void TLinerBox::MeasureIntDim() {
    TFormatter* f = Formatter();
    TRptPush push(f, FRpt);
    const int h = f->DimLength(static_cast<TRptLiner*>(FRpt)->LineHeight());
    // The height is at least 1, so a line height of zero still takes a row.
    FIntDim = TLengths{0, std::max(h, 1)};
}

void TLinerBox::Draw() {
    auto* begin = dynamic_cast<TRptLinerBegin*>(FRpt);
    if (begin == nullptr || begin->Other() == nullptr)
        return;
    // The rule runs from this begin box to the box most recently created for the matching end
    // mark; nothing is drawn until that mark has a box.
    const TBox* other = begin->Other()->LastCreatedBox();
    if (other == nullptr)
        return;
    Formatter()->DrawLiner(ExtIntRect(), other->ExtIntRect(), begin->Lines());
}

TTextBox::TTextBox(TRpt* ARpt, int APos, int ALen) : TBox(ARpt), FPos(APos), FLen(ALen) {}

TRptText* TTextBox::RptText() const {
    return static_cast<TRptText*>(FRpt);
}

QString TTextBox::Text() const {
    // FLen 0 gives no text, a positive FLen gives that many characters from the 1-based FPos, and
    // a negative FLen gives the rest from FPos; "abcdef" with FPos 3 gives "cd" for FLen 2 and
    // "cdef" for FLen -1.
    if (FLen == 0)
        return QString();
    const QString text = RptText()->Text();
    if (FLen > 0)
        return text.mid(FPos - 1, FLen);
    return FPos <= 1 ? text : text.mid(FPos - 1);
}

void TTextBox::MeasureIntDim() {
    const QString text = Text();
    if (text.isEmpty()) {
        // An empty line of a memo keeps the height of a line, so that blank lines of a text
        // are not lost; other empty texts take no room.
        if (FLen == 0 && dynamic_cast<TRptMemo*>(FRpt) != nullptr) {
            TFormatter* f = Formatter();
            TRptPush push(f, FRpt);
            FIntDim = TLengths{0, f->TextHeight(QString())};
        } else {
            FIntDim = TLengths{0, 0};
        }
        return;
    }
    TFormatter* f = Formatter();
    TRptPush push(f, FRpt);
    // The device measures the text with the element pushed, so its font is applied first.
    FIntDim = TLengths{f->TextWidth(text), f->TextHeight(text)};
}

void TTextBox::Draw() {
    // A clipped text is limited to the box's outer rectangle, while its position still follows the
    // internal alignment.
    if (RptText()->Clip())
        Formatter()->DrawTextClip(ExtIntRect(), Rect(), Text());
    else
        Formatter()->DrawText(ExtIntRect(), Text());
}

void TTreeBox::MeasureIntDim() {
    TFormatter* f = Formatter();
    TRptPush push(f, FRpt);
    // The height is the extent already taken from the element's dimensions, since Format sets the
    // extent before measuring.
    FIntDim = TLengths{f->TreeWidth(Text()), Height()};
}

void TTreeBox::Draw() {
    Formatter()->DrawTree(ExtIntRect(), Text());
}

TRptDraw* TDrawBox::RptDraw() const {
    return static_cast<TRptDraw*>(FRpt);
}

void TDrawBox::Draw() {
    TRptDraw* d = RptDraw();
    if (d->OnDraw())
        Formatter()->DrawGraphic(ExtIntRect(), d->OnDraw(), d->Param());
}

// ---------------------------------------------------------------------------------------------
// Groups

TBoxGroup::TBoxGroup(TRpt* ARpt, bool AOwnsBoxes) : TBox(ARpt), FOwnsBoxes(AOwnsBoxes) {}

TBoxGroup::~TBoxGroup() {
    // The page box does not own its children, so only owning groups delete them.
    if (FOwnsBoxes)
        for (TBox* b : FBoxList)
            delete b;
}

TBox* TBoxGroup::GetBox(int Idx) const {
    // at() throws std::out_of_range for a bad index; a pulled slot yields nullptr.
    return FBoxList.at(static_cast<size_t>(Idx));
}

void TBoxGroup::SetBox(int Idx, std::unique_ptr<TBox> ABox) {
    TBox*& slot = FBoxList.at(static_cast<size_t>(Idx));
    if (FOwnsBoxes)
        delete slot;
    slot = ABox.release();
}

TBox* TBoxGroup::Add(std::unique_ptr<TBox> ABox) {
    FBoxList.push_back(ABox.release());
    return FBoxList.back();
}

TBox* TBoxGroup::Insert(int Idx, std::unique_ptr<TBox> ABox) {
    TBox* b = ABox.release();
    FBoxList.insert(FBoxList.begin() + Idx, b);
    return b;
}

std::unique_ptr<TBox> TBoxGroup::Pull(int Idx) {
    TBox*& slot = FBoxList.at(static_cast<size_t>(Idx));
    // The slot stays and holds nullptr, which every loop over the children skips.
    std::unique_ptr<TBox> b(slot);
    slot = nullptr;
    return b;
}

int TBoxGroup::BoxesCount() const {
    // The group counts itself plus all its descendants: a group of two plain boxes gives 3.
    int n = 1;
    for (const TBox* b : FBoxList)
        if (b != nullptr)
            n += b->BoxesCount();
    return n;
}

void TBoxGroup::MeasureIntDim() {
    const TDirection p = PrimaryDirection();
    const TDirection s = p == dirH ? dirV : dirH;
    int sum = 0;
    int largest = 0;
    for (const TBox* b : FBoxList) {
        if (b == nullptr)
            continue;
        // Example, horizontal: child extents 30 and 50 with content heights 10 and 14 give content
        // {80, 14}.
        sum += b->ExtDim()[p];
        largest = std::max(largest, b->IntDim()[s]);
    }
    FIntDim[p] = sum;
    FIntDim[s] = largest;
}

void TBoxGroup::FitIntDim() {
    // Content is the bounding box of the children's inclusive rectangles: children spanning 0..29
    // and 30..79 give width 80.
    int left = INT_MAX, top = INT_MAX, right = INT_MIN, bottom = INT_MIN;
    bool any = false;
    for (const TBox* b : FBoxList) {
        if (b == nullptr)
            continue;
        any = true;
        left = std::min(left, b->Left());
        top = std::min(top, b->Top());
        right = std::max(right, b->Right());
        bottom = std::max(bottom, b->Bottom());
    }
    FIntDim = any ? TLengths{right - left + 1, bottom - top + 1} : TLengths{0, 0};
}

void TBoxGroup::ResetOffsets() {
    for (TBox* b : FBoxList)
        if (b != nullptr)
            b->SetOffset(TLengths{0, 0});
}

void TBoxGroup::DistributeFill() {
    const TDirection p = PrimaryDirection();
    // Example: extra 10 over three fill children gives each 3, and 1 unit goes to one child picked
    // at random. A negative extra shrinks the shares, and its remainder is not positive, so no
    // units are picked.
    const int extra = FExtDim[p] - FIntDim[p];
    std::vector<TBox*> fills;
    for (TBox* b : FBoxList)
        if (b != nullptr && b->ExtAlign()[p] == eFill)
            fills.push_back(b);
    if (fills.empty())
        return;
    const int n = static_cast<int>(fills.size());
    const int share = extra / n;
    for (TBox* b : fills) {
        TLengths ext = b->ExtDim();
        ext[p] += share;
        b->SetExtDim(ext);
    }
    const int remainder = extra % n;
    if (remainder > 0) {
        std::uniform_int_distribution<int> pick(0, n - 1);
        for (int i = 0; i < remainder; ++i) {
            // The formatter's generator is used, so a fixed seed repeats the same picks.
            TBox* b = fills[static_cast<size_t>(pick(Formatter()->Random()))];
            TLengths ext = b->ExtDim();
            ext[p] += 1;
            b->SetExtDim(ext);
        }
    }
    // Grown fill groups lay their own children out again in the new extent, and then every fill
    // child refits its content.
    for (TBox* b : fills) {
        if (auto* g = dynamic_cast<TBoxGroup*>(b)) {
            g->ResetOffsets();
            g->DistributeFill();
            g->AlignSecondary();
            g->PlacePrimary();
        }
        b->FitIntDim();
    }
    // Remeasuring makes the primary content equal the new sum of the children's extents.
    MeasureIntDim();
}

void TBoxGroup::AlignSecondary() {
    const TDirection s = PrimaryDirection() == dirH ? dirV : dirH;
    for (TBox* b : FBoxList) {
        if (b == nullptr)
            continue;
        TLengths off = b->Offset();
        // Example: a group 20 high and a child 12 high give offset 4 when centred and 8 at the
        // end; a fill child is stretched to 20.
        switch (b->ExtAlign()[s]) {
        case eFill: {
            off[s] = 0;
            TLengths ext = b->ExtDim();
            ext[s] = FExtDim[s];
            b->SetExtDim(ext);
            break;
        }
        case eBegin:
            off[s] = 0;
            break;
        case eCenter:
            off[s] = (FExtDim[s] - b->ExtDim()[s]) / 2;
            break;
        case eEnd:
            off[s] = FExtDim[s] - b->ExtDim()[s];
            break;
        }
        b->SetOffset(off);
    }
}

void TBoxGroup::PlacePrimary() {
    const TDirection p = PrimaryDirection();
    const TDirection s = p == dirH ? dirV : dirH;
    const TLengths intOffset = IntOffset();
    // Children follow one another from the content offset: extents 30 and 50 with an internal
    // offset of 5 give offsets 5 and 35.
    int pos = intOffset[p];
    for (TBox* b : FBoxList) {
        if (b == nullptr)
            continue;
        TLengths off = b->Offset();
        off[p] = pos;
        off[s] += intOffset[s];
        b->SetOffset(off);
        pos += b->ExtDim()[p];
    }
}

void TBoxGroup::MoveTo(const TLengths& AOffset) {
    FOffset = AOffset;
    for (TBox* b : FBoxList)
        if (b != nullptr)
            b->MoveTo(TLengths{AOffset[dirH] + b->Left(), AOffset[dirV] + b->Top()});
}

void TBoxGroup::Format() {
    // The order matters: offsets are reset, the extent is taken, the content is measured and
    // resolved, fill space is given out, and only then are children aligned and placed.
    ResetOffsets();
    TBox::Format();
    DistributeFill();
    AlignSecondary();
    PlacePrimary();
}

void TBoxGroup::FormatWidth(int AWidth) {
    ResetOffsets();
    Format();
    SetWidth(AWidth);
    // Fill, alignment and placement are redone so that fill children share the width that was just
    // set.
    DistributeFill();
    AlignSecondary();
    PlacePrimary();
}

void TBoxGroup::Draw() {
    for (TBox* b : FBoxList)
        if (b != nullptr)
            b->DrawBox();
}

void TPageBox::BeginPage(const TLengths& AOffset, const TLengths& AExtDim) {
    // Only the pointers are dropped, since the page owns none of its boxes.
    FBoxList.clear();
    FOffset = AOffset;
    // An unlimited direction is measured from the content when the page ends.
    FExtDim =
        TLengths{AExtDim[dirH] > 0 ? AExtDim[dirH] : -1, AExtDim[dirV] > 0 ? AExtDim[dirV] : -1};
    FIntDim = TLengths{0, 0};
}

void TPageBox::EndPage() {
    // Everything is arranged, then moved to the page offset so that all offsets are absolute
    // before drawing.
    MeasureIntDim();
    ApplyMeasure();
    DistributeFill();
    PlacePrimary();
    MoveTo(FOffset);
    Draw();
}

} // namespace lumo
