#pragma once
// The report document: a tree of report elements whose root is a TReport. Builders create the
// tree with the builder operations of TRptGroup, TRptTable and TRptRow; formatters turn it into
// layout boxes and pages (Boxes.h, Formatter.h), the HTML writer walks it directly.

#include "reports/ReportTypes.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace lumo {

class TBox;
class TFormatter;
class TReport;
class TRptGroup;
class TRptLinerBegin;
class TRptTable;
class TRptRow;

/// Progress of a group's formatting: called before each child is formatted.
using TRptNotify = std::function<void(TRptGroup* Rpt, int Item, int Count)>;

/// An element of a report. Fonts and pens are inherited from the owner chain unless the
/// element has its own.
class TRpt : public TAligned {
public:
    /// AOwner is the parent element (not owned); none for a report.
    explicit TRpt(TRpt* AOwner);
    ~TRpt() override;

    TRpt* Owner() const { return FOwner; }
    void SetOwner(TRpt* AOwner) { FOwner = AOwner; }
    /// The root report of the owner chain, or none when the topmost element is not a report.
    virtual TReport* Report() const;
    /// The formatter of the owner chain's report, or none.
    virtual TFormatter* Formatter() const;

    /// Own font, or none.
    virtual const TFont* Font() const { return FFont.get(); }
    /// Replaces the own font by a copy of AFont (none removes it).
    virtual void SetFont(const TFont* AFont);
    /// Own font, else the nearest ancestor's, else none.
    virtual const TFont* RptFont() const;
    virtual const TPen* Pen() const { return FPen.get(); }
    virtual void SetPen(const TPen* APen);
    virtual const TPen* RptPen() const;

    const TDimensions& Dim() const { return FDim; }
    void SetDim(const TDimensions& ADim) { FDim = ADim; }
    virtual TDimension Width() const { return FDim[dirH]; }
    virtual void SetWidth(TDimension ADim) { FDim[dirH] = ADim; }
    virtual TDimension Height() const { return FDim[dirV]; }
    virtual void SetHeight(TDimension ADim) { FDim[dirV] = ADim; }
    virtual bool MeasureWidth() const { return Width().DistUnit == uMeasure; }
    virtual bool MeasureHeight() const { return Height().DistUnit == uMeasure; }

    /// A new empty box of the element's class.
    virtual std::unique_ptr<TBox> CreateBox() = 0;
    /// A new box laid out at its natural size.
    virtual std::unique_ptr<TBox> FormatBox();
    /// A new box laid out to the width AWidth (device units).
    virtual std::unique_ptr<TBox> FormatBoxWidth(int AWidth);

    bool Bold() const;
    void SetBold(bool ABold);
    bool Italic() const;
    void SetItalic(bool AItalic);
    /// Colour of RptFont (black without a font).
    TColor FontColor() const;
    void SetFontColor(TColor AColor);

    // Each changer first gives the element its own copy of RptFont (RptPen); without any font
    // (pen) in the owner chain the assertion "Report font is undefined" ("Report pen is
    // undefined") fails.
    void SetFontName(const QString& AName);
    void SetFontSize(TOperation AOp, int ASize);
    void SetFontStyle(TOperation AOp, TFontStyles AStyle);
    void SetPenWidth(int AWidth);
    void SetPenStyle(TPenStyle AStyle);
    void SetPenColor(TColor AColor);

protected:
    void EnsureFont();
    void EnsurePen();

    TRpt* FOwner; // Not owned.
    TDimensions FDim{TDimension{1.0f, uMeasure}, TDimension{1.0f, uLine}};
    std::unique_ptr<TFont> FFont;
    std::unique_ptr<TPen> FPen;
};

/// An element without content: its box is empty. Used for fills.
class TRptElement : public TRpt {
public:
    using TRpt::TRpt;
    std::unique_ptr<TBox> CreateBox() override;
};

/// A liner mark: the begin and end marks draw a rule under the elements between them.
class TRptLiner : public TRptElement {
public:
    explicit TRptLiner(TRpt* AOwner);
    ~TRptLiner() override;

    TRptLiner* Other() const { return FOther; }
    /// Unlinks the old partner and links both ways.
    virtual void SetOther(TRptLiner* AOther);
    /// 1: single rule; 2 or more: double rule.
    int Lines() const { return FLines; }
    void SetLines(int ALines) { FLines = ALines; }
    virtual TDimension LineHeight() const { return FLineHeight; }
    virtual void SetLineHeight(TDimension ADim) { FLineHeight = ADim; }
    /// The box made last for this mark, while it exists (not owned).
    TBox* LastCreatedBox() const { return FLastCreatedBox; }
    void ForgetBox(const TBox* ABox);

    std::unique_ptr<TBox> CreateBox() override;

private:
    int FLines = 1;
    TDimension FLineHeight{1.0f, uUnit};
    TBox* FLastCreatedBox = nullptr; // Not owned.
    TRptLiner* FOther = nullptr;     // Not owned.
};

class TRptLinerEnd;

class TRptLinerBegin : public TRptLiner {
public:
    using TRptLiner::TRptLiner;
    TRptLiner* EndLiner() const { return Other(); }
};

class TRptLinerEnd : public TRptLiner {
public:
    using TRptLiner::TRptLiner;
    TRptLiner* BeginLiner() const { return Other(); }
};

/// A text. Every reader of an element's text goes through Text(), so that macros work.
class TRptText : public TRptElement {
public:
    using TRptElement::TRptElement;
    virtual QString Text() const { return FText; }
    virtual void SetText(const QString& AText) { FText = AText; }
    /// When set the text is cut to its box when drawn.
    bool Clip() const { return FClip; }
    void SetClip(bool AClip) { FClip = AClip; }

    std::unique_ptr<TBox> CreateBox() override;

protected:
    mutable QString FText;
    bool FClip = false;
};

/// A text computed when read: page number, titles, section and table numbers, date and time.
class TRptMacro : public TRptText {
public:
    using TRptText::TRptText;
    /// Trims and upper-cases the stored text (and stores it back), then evaluates it.
    QString Text() const override;
};

/// A tree-connector code: one character per level, "|", "%", "*", "+" or "-".
class TRptTree : public TRptText {
public:
    explicit TRptTree(TRpt* AOwner);
    std::unique_ptr<TBox> CreateBox() override;
};

/// A text that may hold line breaks: one layout line per text line, word-wrapped to a width.
class TRptMemo : public TRptText {
public:
    using TRptText::TRptText;
    /// A line of the text: 1-based start and length.
    struct TSpan {
        int Pos;
        int Len;
    };
    /// The lines of Text(), cut at CR, LF, CR LF and LF CR. A leading break gives no empty first
    /// line; a final break gives an empty last line; an empty text gives no lines.
    std::vector<TSpan> LineSpans() const;
    QStringList Lines() const;

    std::unique_ptr<TBox> CreateBox() override;
    std::unique_ptr<TBox> FormatBox() override;
    std::unique_ptr<TBox> FormatBoxWidth(int AWidth) override;
};

/// A table column: the text is the column's mask (its width is the column's natural width), the
/// box the column's layout box made by TRptTable::FormatFields.
class TRptField : public TRptText {
public:
    using TRptText::TRptText;
    ~TRptField() override;
    TBox* Box() const { return FBox.get(); }
    /// Frees the old box, takes the new one and makes the field its element.
    virtual void SetBox(std::unique_ptr<TBox> ABox);

private:
    std::unique_ptr<TBox> FBox;
};

/// A drawing: a box of exactly its Width and Height (builders give absolute units).
class TRptDraw : public TRptElement {
public:
    using TRptElement::TRptElement;
    const TDrawCallBack& OnDraw() const { return FOnDraw; }
    void SetOnDraw(TDrawCallBack AOnDraw) { FOnDraw = std::move(AOnDraw); }
    const TDrawBitmap& GetBitmap() const { return FGetBitmap; }
    void SetGetBitmap(TDrawBitmap AGetBitmap) { FGetBitmap = std::move(AGetBitmap); }
    TParam* Param() const { return FParam.get(); }
    void SetParam(std::unique_ptr<TParam> AParam) { FParam = std::move(AParam); }

    std::unique_ptr<TBox> CreateBox() override;

private:
    TDrawCallBack FOnDraw;
    TDrawBitmap FGetBitmap;
    std::unique_ptr<TParam> FParam;
};

class TRptText;
class TRptMacro;
class TRptMemo;
class TRptTree;
class TRptLine;
class TRptParagraph;
class TRptSection;

/// An element with children, which it owns.
class TRptGroup : public TRpt {
public:
    explicit TRptGroup(TRpt* AOwner);
    ~TRptGroup() override;

    const QString& Title() const { return FTitle; }
    void SetTitle(const QString& ATitle) { FTitle = ATitle; }
    virtual TDirection Direction() const = 0;
    virtual int Count() const { return static_cast<int>(FRptList.size()); }
    virtual TRpt* GetRpt(int Idx) const;
    /// Replaces the entry (the old child is freed) and makes the group the child's owner.
    virtual void SetRpt(int Idx, std::unique_ptr<TRpt> ARpt);
    TRpt* Rpt(int Idx) const { return GetRpt(Idx); }
    TPageBreak PageBreak() const { return FPageBreak; }
    void SetPageBreak(TPageBreak APageBreak) { FPageBreak = APageBreak; }
    const TRptNotify& OnFormat() const { return FOnFormat; }
    void SetOnFormat(TRptNotify AOnFormat) { FOnFormat = std::move(AOnFormat); }

    /// Makes the group the child's owner and appends it; returns the child.
    virtual TRpt* Add(std::unique_ptr<TRpt> ARpt);
    /// Add for a concrete element class.
    template <class T> T* AddNew() { return static_cast<T*>(Add(std::make_unique<T>(this))); }

    // Builder operations: each creates an element owned by the group, appends it and returns it.
    TRptText* Wr(const QString& AText);
    TRptMacro* WrMacro(const QString& AText);
    /// A memo, its height measured.
    TRptMemo* WrMemo(const QString& AMemo);
    /// An empty element of width 0 that absorbs free horizontal space.
    TRptElement* HFill();
    /// An empty element of height 0 that absorbs free vertical space.
    TRptElement* VFill();
    TRptTree* Tree(const QString& ATree);
    /// A drawing; takes ownership of AParam (may be none).
    TRptDraw* Draw(TDrawCallBack AOnDraw, TDrawBitmap AGetBitmap,
                   std::unique_ptr<TParam> AParam = nullptr);
    /// Closes an open liner, then opens a new one.
    TRptLinerBegin* BeginLiner(TIntAlign AAlign);
    TRptLinerBegin* BeginLines(TIntAlign AAlign, int ALines, TDimension ALineHeight);
    /// Closes the open liner; none when no liner is open.
    TRptLinerEnd* EndLiner();
    TRptLine* NewLine();
    /// A line holding a single blank.
    TRptLine* EmptyLine();
    /// An EmptyLine of ADist times the natural height.
    TRptLine* EmptyLineMeasure(float ADist);
    TRptParagraph* NewParagraph();
    /// A section numbered from 1 within this group.
    TRptSection* NewSection(const QString& ATitle);
    /// A table numbered from 1 within the report.
    TRptTable* NewTable(const QString& ATitle);

    std::unique_ptr<TBox> CreateBox() override;
    std::unique_ptr<TBox> FormatBox() override;
    std::unique_ptr<TBox> FormatBoxWidth(int AWidth) override;
    /// Horizontal groups fix the line height of the line's font while their children are laid
    /// out.
    virtual void BeginFormat();
    virtual void EndFormat();

protected:
    QString FTitle;
    std::vector<std::unique_ptr<TRpt>> FRptList;
    TPageBreak FPageBreak = -1;
    TRptLinerBegin* FLastLiner = nullptr; // Not owned: a child.
    int FLastSectionNumber = 0;
    TRptNotify FOnFormat;
};

class TRptHorizontalGroup : public TRptGroup {
public:
    using TRptGroup::TRptGroup;
    TDirection Direction() const override { return dirH; }
};

/// One report line.
class TRptLine : public TRptHorizontalGroup {
public:
    using TRptHorizontalGroup::TRptHorizontalGroup;
};

class TRptVerticalGroup : public TRptGroup {
public:
    using TRptGroup::TRptGroup;
    TDirection Direction() const override { return dirV; }
};

/// A group whose direction can be set (vertical by default).
class TRptHVGroup : public TRptGroup {
public:
    using TRptGroup::TRptGroup;
    TDirection Direction() const override { return FDirection; }
    void SetDirection(TDirection ADirection) { FDirection = ADirection; }

private:
    TDirection FDirection = dirV;
};

class TRptCell;

/// A table row; its owner must be a TRptTable.
class TRptRow : public TRptLine {
public:
    explicit TRptRow(TRpt* AOwner);
    virtual TRptTable* RptTable() const;
    int NextColumn() const { return FNextColumn; }

    /// A cell spanning ACols columns from the next column (ACols >= 1); the table grows empty
    /// fields to cover it.
    TRptCell* NewMultiCell(int ACols);
    /// A one-column cell with the alignment, dimensions, font and pen of its column's field.
    TRptCell* NewCell();
    void SkipColumn() { ++FNextColumn; }
    void SkipColumns(int ACols);
    /// A cell with a text for every non-empty piece of ACells between "|" characters.
    void TextCells(const QString& ACells);

    std::unique_ptr<TBox> FormatBox() override;
    std::unique_ptr<TBox> FormatBoxWidth(int AWidth) override;

private:
    int FNextColumn = 0;
};

/// A table cell over the columns FirstColumn..LastColumn; its owner must be a TRptRow.
class TRptCell : public TRptHVGroup {
public:
    explicit TRptCell(TRpt* AOwner);
    virtual TRptTable* RptTable() const;
    int FirstColumn() const { return FFirstColumn; }
    void SetFirstColumn(int ACol) { FFirstColumn = ACol; }
    int LastColumn() const { return FLastColumn; }
    void SetLastColumn(int ACol) { FLastColumn = ACol; }
    /// The sum of the column widths (gaps not counted); valid after the table's FormatFields.
    virtual int CellWidth() const;
    /// The width of the content at its natural size.
    virtual int FullWidth();

    std::unique_ptr<TBox> FormatBox() override;

private:
    int FFirstColumn = -1;
    int FLastColumn = -1;
    bool FFullWidth = false;
};

/// A vertical group whose texts flow into lines of a given width, word by word.
class TRptParagraph : public TRptVerticalGroup {
public:
    explicit TRptParagraph(TRpt* AOwner);
    ~TRptParagraph() override;
    TRpt* LeftIndent() const { return FLeftIndent.get(); }
    TRpt* RightIndent() const { return FRightIndent.get(); }
    TRpt* FirstIndent() const { return FFirstIndent.get(); }
    /// Frees the old indent and makes the paragraph the new one's owner.
    void SetLeftIndent(std::unique_ptr<TRpt> AIndent);
    void SetRightIndent(std::unique_ptr<TRpt> AIndent);
    void SetFirstIndent(std::unique_ptr<TRpt> AIndent);
    bool Justify() const { return FJustify; }
    void SetJustify(bool AJustify) { FJustify = AJustify; }

    std::unique_ptr<TBox> FormatBox() override;
    std::unique_ptr<TBox> FormatBoxWidth(int AWidth) override;

private:
    std::unique_ptr<TRpt> FLeftIndent;
    std::unique_ptr<TRpt> FRightIndent;
    std::unique_ptr<TRpt> FFirstIndent;
    bool FJustify = false;
};

/// A numbered section with a running head repeated at the top of its pages.
class TRptSection : public TRptVerticalGroup {
public:
    explicit TRptSection(TRpt* AOwner);
    ~TRptSection() override;
    /// Not a child: formatted at the top of every page while the section is current.
    TRptHVGroup* RunHead() const { return FRunHead.get(); }
    int Number() const { return FNumber; }
    void SetNumber(int ANumber) { FNumber = ANumber; }
    /// The numbers of the enclosing sections and this one, outermost first, joined by ".".
    virtual QString Numbers() const;

private:
    std::unique_ptr<TRptHVGroup> FRunHead;
    int FNumber = 0;
};

/// A table: a section whose rows place their cells in the columns of the field line.
class TRptTable : public TRptSection {
public:
    explicit TRptTable(TRpt* AOwner);
    ~TRptTable() override;
    /// Not a child: the fields and the gap texts between them.
    TRptLine* FieldLine() const { return FFieldLine.get(); }
    const QString& FieldGap() const { return FFieldGap; }
    void SetFieldGap(const QString& AGap) { FFieldGap = AGap; }
    virtual int FieldCount() const;
    /// The Idx-th field (from 0), or none.
    virtual TRptField* GetField(int Idx) const;
    TRptField* Field(int Idx) const { return GetField(Idx); }
    /// Width of the field's column box (after FormatFields); 0 without a box.
    virtual int GetFieldWidth(int Idx) const;
    virtual void SetFieldWidth(int Idx, int AWidth);
    int FieldWidth(int Idx) const { return GetFieldWidth(Idx); }

    /// A new column with the mask AMask, after a gap text when there are columns already.
    TRptField* NewField(const QString& AMask);
    TRptRow* NewRow();

    /// Gives every field its column box for the table laid out to AWidth (< 1: natural).
    virtual void FormatFields(int AWidth);
    std::unique_ptr<TBox> FormatBox() override;
    std::unique_ptr<TBox> FormatBoxWidth(int AWidth) override;

private:
    std::unique_ptr<TRptLine> FFieldLine;
    QString FFieldGap = QStringLiteral("  ");
};

/// The root of a report document, with the page header and footer.
class TReport : public TRptVerticalGroup {
public:
    TReport();
    ~TReport() override;
    /// A report with a title and copies of the font and the pen.
    static std::unique_ptr<TReport> CreateReport(const QString& ATitle, const TFont* AFont,
                                                 const TPen* APen);

    TFormatter* Formatter() const override { return FFormatter; }
    void SetFormatter(TFormatter* AFormatter) { FFormatter = AFormatter; }
    TRptHVGroup* Header() const { return FHeader.get(); }
    TRptHVGroup* Footer() const { return FFooter.get(); }
    /// Returns the next table number and advances it.
    int NextTableNumber() { return FNextTableNumber++; }
    TPrinterOrientation Orientation() const { return FOrientation; }
    void SetOrientation(TPrinterOrientation AOrientation) { FOrientation = AOrientation; }
    int FirstPageIndex() const { return FFirstPageIndex; }
    void SetFirstPageIndex(int AIdx) { FFirstPageIndex = AIdx; }
    int LastPageIndex() const { return FLastPageIndex; }
    void SetLastPageIndex(int AIdx) { FLastPageIndex = AIdx; }

private:
    TFormatter* FFormatter = nullptr; // Not owned.
    std::unique_ptr<TRptHVGroup> FHeader;
    std::unique_ptr<TRptHVGroup> FFooter;
    int FNextTableNumber = 1;
    TPrinterOrientation FOrientation = poPortrait;
    int FFirstPageIndex = 0;
    int FLastPageIndex = 0;
};

/// Formats ADateTime with a format string whose specifiers are read case-insensitively: d, dd
/// (day), ddd, dddd (day name), ddddd (short date), dddddd (long date), m, mm (month, or minutes
/// right after an hour), mmm, mmmm (month name), yy, yyyy, h, hh, n, nn (minutes), s, ss, z, zzz
/// (milliseconds), t, tt (short and long time), am/pm, a/p, c (short date and long time), "/"
/// and ":" as such, and quoted texts. Names come from the user's locale.
QString FormatReportDateTime(const QString& AFormat, const QDateTime& ADateTime);

} // namespace lumo
