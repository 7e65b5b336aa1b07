#pragma once
// Layout boxes: every report element is laid out as a box with an extent, a content size and an
// alignment; groups arrange their child boxes along their direction. Lengths are device units of
// the formatter that the element's report is being formatted by.

#include "reports/ReportTypes.h"

#include <memory>
#include <vector>

namespace lumo {

class TFormatter;
class TRpt;
class TRptText;
class TRptDraw;

/// A box of a report element. Coordinates are inclusive; the offset is relative to the parent
/// box until the parent is moved (MoveTo), absolute afterwards.
class TBox : public TAligned {
public:
    /// Copies the element's alignment (and page break, for groups); a box without an element
    /// fails the assertion "Creating TBox with nil TRpt".
    explicit TBox(TRpt* ARpt);
    ~TBox() override;

    TRpt* Rpt() const { return FRpt; }
    void SetRpt(TRpt* ARpt) { FRpt = ARpt; }
    /// The formatter of the element's report.
    TFormatter* Formatter() const;

    const TLengths& Offset() const { return FOffset; }
    void SetOffset(const TLengths& AOffset) { FOffset = AOffset; }
    const TLengths& ExtDim() const { return FExtDim; }
    void SetExtDim(const TLengths& ADim) { FExtDim = ADim; }
    const TLengths& IntDim() const { return FIntDim; }
    void SetIntDim(const TLengths& ADim) { FIntDim = ADim; }
    TPageBreak PageBreak() const { return FPageBreak; }

    int Left() const { return FOffset[dirH]; }
    void SetLeft(int v) { FOffset[dirH] = v; }
    int Top() const { return FOffset[dirV]; }
    void SetTop(int v) { FOffset[dirV] = v; }
    int Width() const { return FExtDim[dirH]; }
    void SetWidth(int v) { FExtDim[dirH] = v; }
    int Height() const { return FExtDim[dirV]; }
    void SetHeight(int v) { FExtDim[dirV] = v; }
    int Right() const { return Left() + Width() - 1; }
    void SetRight(int v) { SetWidth(v - Left() + 1); }
    int Bottom() const { return Top() + Height() - 1; }
    void SetBottom(int v) { SetHeight(v - Top() + 1); }
    TRect Rect() const { return TRect{Left(), Top(), Right(), Bottom()}; }
    void SetRect(const TRect& r);
    TLengths Extent() const { return TLengths{Right(), Bottom()}; }

    /// Where the content starts inside the box in direction d, by the internal alignment.
    int IntOffsetIn(TDirection d) const;
    TLengths IntOffset() const { return TLengths{IntOffsetIn(dirH), IntOffsetIn(dirV)}; }
    int IntLeft() const { return IntOffsetIn(dirH); }
    int IntTop() const { return IntOffsetIn(dirV); }
    int IntWidth() const { return FIntDim[dirH]; }
    int IntHeight() const { return FIntDim[dirV]; }
    int IntRight() const { return IntLeft() + IntWidth() - 1; }
    int IntBottom() const { return IntTop() + IntHeight() - 1; }
    TRect IntRect() const { return TRect{IntLeft(), IntTop(), IntRight(), IntBottom()}; }
    int ExtIntLeft() const { return Left() + IntLeft(); }
    int ExtIntTop() const { return Top() + IntTop(); }
    int ExtIntRight() const { return Left() + IntRight(); }
    int ExtIntBottom() const { return Top() + IntBottom(); }
    /// Where the content is drawn.
    TRect ExtIntRect() const {
        return TRect{ExtIntLeft(), ExtIntTop(), ExtIntRight(), ExtIntBottom()};
    }

    virtual int BoxesCount() const { return 1; }
    /// Computes the content size.
    virtual void MeasureIntDim();
    virtual void FitIntDim() { MeasureIntDim(); }
    virtual void MoveTo(const TLengths& AOffset) { FOffset = AOffset; }
    /// Lays the box out at its natural size.
    virtual void Format();
    /// Format, then the width AWidth.
    virtual void FormatWidth(int AWidth);
    /// Draws the content; an empty box that fills a line tells the formatter where its gap is.
    virtual void Draw();
    virtual void DrawFrame();

    /// The extent from the element's dimensions (-1 where measured).
    void SetExtentFromDims();
    /// Resolves measured (negative) extents from the content size.
    void ApplyMeasure();
    void FitExtent() { FExtDim = FIntDim; }
    /// Draws with the element on the formatter's stack.
    void DrawBox();

protected:
    TRpt* FRpt; // Not owned.
    TLengths FOffset{0, 0};
    TLengths FExtDim{0, 0};
    TLengths FIntDim{0, 0};
    TPageBreak FPageBreak = 0;
};

/// The box of a liner mark: one rule under the boxes between a begin and an end mark.
class TLinerBox : public TBox {
public:
    explicit TLinerBox(TRpt* ARpt);
    ~TLinerBox() override;
    void MeasureIntDim() override;
    void Draw() override;
};

/// A text, or the span FPos (1-based) / FLen (negative: to the end) of it.
class TTextBox : public TBox {
public:
    explicit TTextBox(TRpt* ARpt, int APos = 1, int ALen = -1);
    TRptText* RptText() const;
    int Pos() const { return FPos; }
    void SetPos(int APos) { FPos = APos; }
    int Len() const { return FLen; }
    void SetLen(int ALen) { FLen = ALen; }
    virtual QString Text() const;
    void MeasureIntDim() override;
    void Draw() override;

protected:
    int FPos;
    int FLen;
};

/// A tree-connector code.
class TTreeBox : public TTextBox {
public:
    using TTextBox::TTextBox;
    void MeasureIntDim() override;
    void Draw() override;
};

/// A drawing: exactly its given size.
class TDrawBox : public TBox {
public:
    using TBox::TBox;
    TRptDraw* RptDraw() const;
    void MeasureIntDim() override { FIntDim = FExtDim; }
    void Draw() override;
};

/// A box with child boxes arranged along its primary direction.
class TBoxGroup : public TBox {
public:
    explicit TBoxGroup(TRpt* ARpt, bool AOwnsBoxes = true);
    ~TBoxGroup() override;

    virtual int Count() const { return static_cast<int>(FBoxList.size()); }
    /// The child at Idx; none for a pulled slot.
    virtual TBox* GetBox(int Idx) const;
    virtual void SetBox(int Idx, std::unique_ptr<TBox> ABox);
    virtual TDirection PrimaryDirection() const = 0;
    virtual void ResetOffsets();
    /// Gives the free space of the primary direction to the children aligned eFill.
    virtual void DistributeFill();
    virtual void AlignSecondary();
    virtual void PlacePrimary();
    virtual TBox* Add(std::unique_ptr<TBox> ABox);
    virtual TBox* Insert(int Idx, std::unique_ptr<TBox> ABox);
    /// Takes a child out, leaving an empty slot.
    std::unique_ptr<TBox> Pull(int Idx);

    int BoxesCount() const override;
    void MeasureIntDim() override;
    void FitIntDim() override;
    void MoveTo(const TLengths& AOffset) override;
    void Format() override;
    void FormatWidth(int AWidth) override;
    void Draw() override;

protected:
    std::vector<TBox*> FBoxList; // Owned when FOwnsBoxes.
    bool FOwnsBoxes;
};

class THorizontalBox : public TBoxGroup {
public:
    using TBoxGroup::TBoxGroup;
    TDirection PrimaryDirection() const override { return dirH; }
};

class TVerticalBox : public TBoxGroup {
public:
    using TBoxGroup::TBoxGroup;
    TDirection PrimaryDirection() const override { return dirV; }
};

/// The page: holds the boxes placed on the current page without owning them.
class TPageBox : public TVerticalBox {
public:
    explicit TPageBox(TRpt* ARpt) : TVerticalBox(ARpt, false) {}
    /// Empties the page and sets its offset and extent (0 or less: as large as the content).
    void BeginPage(const TLengths& AOffset, const TLengths& AExtDim);
    /// Puts a box on the page; the page does not own it.
    void Place(TBox* ABox) { FBoxList.push_back(ABox); }
    /// Arranges the placed boxes down the page, moves them to the page offset and draws them.
    void EndPage();
};

} // namespace lumo
