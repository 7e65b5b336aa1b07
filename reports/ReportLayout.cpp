// How each report element is turned into layout boxes: group arrangement, word wrap of memos,
// word flow of paragraphs and the column widths of tables.
#include "reports/Boxes.h"
#include "reports/Formatter.h"
#include "reports/Report.h"

namespace lumo {

namespace {

// Only the space character counts as a blank. Tabs and other whitespace stay inside words, both
// for memo wrapping and for paragraph flow.
bool IsBlank(QChar c) {
    return c == QChar(' ');
}

std::unique_ptr<TBox> FormatGroupBox(TRptGroup* AGroup, int AWidth, bool AWithWidth);

} // namespace

// ---------------------------------------------------------------------------------------------
// Default box making

std::unique_ptr<TBox> TRpt::FormatBox() {
    // Gets the element's own box kind through the virtual CreateBox, then lays it out with no
    // width limit. FormatBoxWidth does the same but hands the width to the box.
    std::unique_ptr<TBox> box = CreateBox();
    box->Format();
    return box;
}

std::unique_ptr<TBox> TRpt::FormatBoxWidth(int AWidth) {
    std::unique_ptr<TBox> box = CreateBox();
    box->FormatWidth(AWidth);
    return box;
}

std::unique_ptr<TBox> TRptElement::CreateBox() {
    return std::make_unique<TBox>(this);
}

std::unique_ptr<TBox> TRptLiner::CreateBox() {
    auto box = std::make_unique<TLinerBox>(this);
    // Keeps a non-owning pointer to the newest box. The returned unique_ptr owns that box, so the
    // pointer is valid only while the box lives.
    FLastCreatedBox = box.get();
    return box;
}

std::unique_ptr<TBox> TRptText::CreateBox() {
    return std::make_unique<TTextBox>(this);
}

std::unique_ptr<TBox> TRptTree::CreateBox() {
    return std::make_unique<TTreeBox>(this);
}

std::unique_ptr<TBox> TRptDraw::CreateBox() {
    return std::make_unique<TDrawBox>(this);
}

std::unique_ptr<TBox> TRptGroup::CreateBox() {
    // A dirV group stacks its children in a vertical box. Any other direction gives a horizontal
    // line.
    if (Direction() == dirV)
        return std::make_unique<TVerticalBox>(this);
    return std::make_unique<THorizontalBox>(this);
}

// ---------------------------------------------------------------------------------------------
// Groups

namespace {

std::unique_ptr<TBox> FormatGroupBox(TRptGroup* AGroup, int AWidth, bool AWithWidth) {
    // EndLiner runs before the box is created and before any child is formatted.
    AGroup->EndLiner();
    std::unique_ptr<TBox> box = AGroup->CreateBox();
    // The cast relies on both boxes from TRptGroup::CreateBox being group boxes.
    auto* group = static_cast<TBoxGroup*>(box.get());
    // BeginFormat and EndFormat bracket the child loop. A horizontal group fixes the formatter's
    // line height for all its children and releases it afterwards.
    AGroup->BeginFormat();
    const int count = AGroup->Count();
    // Only the children of a vertical group take the width; a line's children keep their own.
    const bool childWidth = AWithWidth && AGroup->Direction() == dirV;
    for (int i = 0; i < count; ++i) {
        // The optional callback gets the group, the child index and the total count before each
        // child is formatted.
        if (AGroup->OnFormat())
            AGroup->OnFormat()(AGroup, i, count);
        TRpt* child = AGroup->GetRpt(i);
        group->Add(childWidth ? child->FormatBoxWidth(AWidth) : child->FormatBox());
    }
    // The group's own box is formatted only after all children are added, so its size comes from
    // finished child boxes.
    if (AWithWidth)
        box->FormatWidth(AWidth);
    else
        box->Format();
    AGroup->EndFormat();
    return box;
}

} // namespace

std::unique_ptr<TBox> TRptGroup::FormatBox() {
    // The -1 is never read on this path, because the false flag alone chooses Format over
    // FormatWidth.
    return FormatGroupBox(this, -1, false);
}

std::unique_ptr<TBox> TRptGroup::FormatBoxWidth(int AWidth) {
    return FormatGroupBox(this, AWidth, true);
}

void TRptGroup::BeginFormat() {
    if (Direction() != dirH)
        return;
    TFormatter* f = Formatter();
    // The push lives only for the FixLineHeight call and ends when BeginFormat returns.
    TRptPush push(f, this);
    f->FixLineHeight();
}

void TRptGroup::EndFormat() {
    if (Direction() == dirH)
        Formatter()->ReleaseLineHeight();
}

// ---------------------------------------------------------------------------------------------
// Memos

std::unique_ptr<TBox> TRptMemo::CreateBox() {
    return std::make_unique<TVerticalBox>(this);
}

std::unique_ptr<TBox> TRptMemo::FormatBox() {
    // Each span from LineSpans becomes one text box fitted to its text, stacked vertically, with
    // no width applied.
    std::unique_ptr<TBox> box = CreateBox();
    auto* group = static_cast<TBoxGroup*>(box.get());
    for (const TSpan& span : LineSpans()) {
        auto line = std::make_unique<TTextBox>(this, span.Pos, span.Len);
        line->Format();
        line->FitExtent();
        group->Add(std::move(line));
    }
    box->Format();
    return box;
}

std::unique_ptr<TBox> TRptMemo::FormatBoxWidth(int AWidth) {
    std::unique_ptr<TBox> box = FormatBox();
    // A memo that already fits is returned as is and never gets FormatWidth. Example: width 200
    // and intrinsic width 150 returns at once.
    if (AWidth >= box->IntWidth())
        return box;
    auto* group = static_cast<TBoxGroup*>(box.get());
    TFormatter* f = Formatter();
    {
        TRptPush push(f, this);
        // The list grows while it is scanned: a split-off rest is examined next.
        for (int i = 0; i < group->Count(); ++i) {
            auto* line = static_cast<TTextBox*>(group->GetBox(i));
            // A too-wide line with no blank is also left too wide, since it has no break point.
            if (line->Width() <= AWidth)
                continue;
            const QString text = line->Text();
            const int n = static_cast<int>(text.size());
            // Positions are 1-based in the line's text.
            auto findBlank = [&](int from) {
                for (int p = from; p <= n; ++p)
                    if (IsBlank(text[p - 1]))
                        return p;
                return 0;
            };
            auto afterBlanks = [&](int from) {
                int p = from;
                while (p <= n && IsBlank(text[p - 1]))
                    ++p;
                return p;
            };
            // out is the blank that ends the kept part, restStart is the first non-blank after it,
            // and lineLen is the kept length. Example: "ab cd ef" where "ab cd" fits gives out=3,
            // then out=6, restStart=7, lineLen=5. The line keeps "ab cd" and the rest is "ef", 2
            // characters.
            int out = findBlank(1);
            if (out == 0)
                continue;
            int k = afterBlanks(out);
            int restStart = k;
            int lineLen = out - 1;
            for (;;) {
                const int next = findBlank(k);
                // The first word is always kept even if it alone exceeds AWidth. Each further word
                // is added only while the text before the blank that follows it still fits.
                if (next == 0 || f->TextWidth(text.left(next - 1)) > AWidth)
                    break;
                out = next;
                k = afterBlanks(out);
                restStart = k;
                lineLen = out - 1;
            }
            const int pos = line->Pos();
            auto rest = std::make_unique<TTextBox>(this, pos + restStart - 1, n - (restStart - 1));
            line->SetLen(lineLen);
            line->Format();
            line->FitExtent();
            rest->Format();
            rest->FitExtent();
            // The rest is inserted right after this line, so the loop visits it next and splits it
            // again if it is still too wide.
            group->Insert(i + 1, std::move(rest));
        }
    }
    // Only the whole vertical box gets the width; its line boxes were already fitted to their
    // text.
    box->FormatWidth(AWidth);
    return box;
}

// ---------------------------------------------------------------------------------------------
// Paragraphs

std::unique_ptr<TBox> TRptParagraph::FormatBox() {
    // A width of -1 makes wouldWrap always false, so everything stays on one line formatted
    // without a width.
    return FormatBoxWidth(-1);
}

std::unique_ptr<TBox> TRptParagraph::FormatBoxWidth(int AWidth) {
    EndLiner();
    const int W = AWidth;
    std::unique_ptr<TBox> vbox = CreateBox();
    auto* lines = static_cast<TBoxGroup*>(vbox.get());
    THorizontalBox* line = nullptr;
    int lineWidth = 0;

    // addRaw appends at the end and is used only for the two indent boxes, which leaves the right
    // indent in the last slot.
    auto addRaw = [&](std::unique_ptr<TBox> b) {
        lineWidth += b->Width();
        line->Add(std::move(b));
    };
    auto startLine = [&]() {
        auto l = std::make_unique<THorizontalBox>(this);
        line = l.get();
        lineWidth = 0;
        const bool first = lines->Count() == 0;
        // The first line takes the first-line indent and later lines the left indent. The right
        // indent follows, and addBox inserts content before it.
        addRaw((first ? FFirstIndent : FLeftIndent)->FormatBox());
        addRaw(FRightIndent->FormatBox());
        lines->Add(std::move(l));
    };
    auto closeLine = [&]() {
        if (W <= 0)
            line->Format();
        else
            line->FormatWidth(W);
    };
    auto wouldWrap = [&](int width) {
        // A line holding only its two indents never wraps, so an over-wide item still starts on
        // the current line. Example: W=100, lineWidth 80 and an item of 30 wraps, since 100 < 110.
        return line->Count() > 2 && W >= 0 && W < width + lineWidth;
    };
    auto addBox = [&](std::unique_ptr<TBox> b) {
        if (wouldWrap(b->Width())) {
            closeLine();
            startLine();
        }
        lineWidth += b->Width();
        // Count()-1 is the right indent's slot, so content always lands just before it.
        line->Insert(line->Count() - 1, std::move(b));
    };

    startLine();
    TFormatter* f = Formatter();
    for (int i = 0; i < Count(); ++i) {
        TRpt* child = GetRpt(i);
        auto* text = dynamic_cast<TRptText*>(child);
        // Non-text children, and every child when no positive width is given, are placed as one
        // whole box.
        if (text == nullptr || W <= 0) {
            addBox(child->FormatBox());
            continue;
        }
        // The push is held while this child's blanks and words are measured with TextWidth.
        TRptPush push(f, child);
        const QString s = text->Text();
        const int n = static_cast<int>(s.size());
        int p = 1; // 1-based
        // Each pass takes one run of blanks plus the word after it. Example: "  ab c" gives blanks
        // 1–2 with word 3–4, then blank 5 with word 6.
        while (p <= n) {
            const int blankStart = p;
            while (p <= n && IsBlank(s[p - 1]))
                ++p;
            const int wordStart = p;
            while (p <= n && !IsBlank(s[p - 1]))
                ++p;
            int blankLen = wordStart - blankStart;
            const int wordLen = p - wordStart;
            // Blanks and word are measured together, so a word never ends a line with its leading
            // blanks dangling.
            if (wouldWrap(f->TextWidth(s.mid(blankStart - 1, blankLen + wordLen)))) {
                closeLine();
                startLine();
                blankLen = 0; // blanks at a break are dropped
            }
            if (blankLen > 0) {
                auto b = std::make_unique<TTextBox>(child, blankStart, blankLen);
                // When justifying, blank boxes get eFill so spare line width can go into them.
                if (FJustify)
                    b->SetHExtAlign(eFill);
                b->Format();
                b->FitExtent();
                addBox(std::move(b));
            }
            if (wordLen > 0) {
                auto b = std::make_unique<TTextBox>(child, wordStart, wordLen);
                b->Format();
                b->FitExtent();
                addBox(std::move(b));
            }
        }
    }
    // The last line of a justified paragraph is set back to eBegin on every box, so it is not
    // stretched.
    if (FJustify)
        for (int j = 0; j < line->Count(); ++j)
            if (TBox* b = line->GetBox(j))
                b->SetHExtAlign(eBegin);
    closeLine();
    if (W < 1)
        vbox->Format();
    else
        vbox->FormatWidth(W);
    return vbox;
}

// ---------------------------------------------------------------------------------------------
// Tables

std::unique_ptr<TBox> TRptTable::FormatBox() {
    // Fields are formatted before the rows, since TRptRow::FormatBox reads each field's box
    // position.
    FormatFields(-1);
    return TRptGroup::FormatBox();
}

std::unique_ptr<TBox> TRptTable::FormatBoxWidth(int AWidth) {
    FormatFields(AWidth);
    return TRptGroup::FormatBoxWidth(AWidth);
}

void TRptTable::FormatFields(int AWidth) {
    std::unique_ptr<TBox> lineBox =
        AWidth < 1 ? FFieldLine->FormatBox() : FFieldLine->FormatBoxWidth(AWidth);
    auto* line = static_cast<TBoxGroup*>(lineBox.get());
    // The column boxes of the fields, by field index, while they still sit in the line.
    std::vector<int> slots;
    // slots[k] is the line index of the k-th field box, which lets a cell's column number find its
    // field box.
    for (int i = 0; i < line->Count(); ++i)
        if (dynamic_cast<TRptField*>(line->GetBox(i)->Rpt()) != nullptr)
            slots.push_back(i);

    bool anyMeasured = false;
    for (int slot : slots)
        anyMeasured = anyMeasured || line->GetBox(slot)->Rpt()->MeasureWidth();
    bool changed = false;
    if (anyMeasured) {
        const int fieldCount = static_cast<int>(slots.size());
        for (int r = 0; r < Count(); ++r) {
            auto* row = dynamic_cast<TRptRow*>(GetRpt(r));
            if (row == nullptr)
                continue;
            for (int c = 0; c < row->Count(); ++c) {
                auto* cell = dynamic_cast<TRptCell*>(row->GetRpt(c));
                // Only cells spanning a single, in-range column are measured; cells spanning
                // several columns are skipped.
                if (cell == nullptr || cell->FirstColumn() != cell->LastColumn() ||
                    cell->FirstColumn() < 0 || cell->FirstColumn() >= fieldCount)
                    continue;
                TBox* fieldBox = line->GetBox(slots[static_cast<size_t>(cell->FirstColumn())]);
                if (!fieldBox->Rpt()->MeasureWidth())
                    continue;
                const int full = cell->FullWidth();
                // Columns only grow. Example: a field of width 40 with cells of full width 30 and
                // 55 ends at 55.
                if (fieldBox->Width() < full) {
                    fieldBox->SetWidth(full);
                    changed = true;
                }
            }
        }
    }
    if (changed) {
        // Reformatting the line repositions the field boxes after their widths grew.
        if (AWidth < 1)
            lineBox->Format();
        else
            lineBox->FormatWidth(AWidth);
    }
    for (int slot : slots) {
        // Each field box is pulled from the line and owned by its field afterwards. The line box
        // itself is dropped when the method returns.
        std::unique_ptr<TBox> b = line->Pull(slot);
        auto* field = static_cast<TRptField*>(b->Rpt());
        field->SetBox(std::move(b));
    }
}

std::unique_ptr<TBox> TRptCell::FormatBox() {
    // FullWidth sets FFullWidth, so the cell is laid out as a plain group with no limit. Otherwise
    // it uses CellWidth.
    if (FFullWidth)
        return TRptGroup::FormatBox();
    return FormatBoxWidth(CellWidth());
}

int TRptCell::FullWidth() {
    FFullWidth = true;
    int width = 0;
    try {
        width = FormatBox()->Width();
    } catch (...) {
        // The flag is reset on both a normal return and an exception, so later FormatBox calls use
        // CellWidth again.
        FFullWidth = false;
        throw;
    }
    FFullWidth = false;
    return width;
}

std::unique_ptr<TBox> TRptRow::FormatBox() {
    std::unique_ptr<TBox> box = TRptGroup::FormatBox();
    auto* group = static_cast<TBoxGroup*>(box.get());
    TRptTable* table = RptTable();
    // x is the next free position, used for boxes without a placed field box.
    int x = 0;
    for (int i = 0; i < group->Count(); ++i) {
        TBox* b = group->GetBox(i);
        if (b == nullptr)
            continue;
        auto* cell = dynamic_cast<TRptCell*>(b->Rpt());
        TRptField* field = cell != nullptr ? table->GetField(cell->FirstColumn()) : nullptr;
        // Cells take their field's left edge. Others follow the previous box: a box ending at 49
        // puts the next at 50.
        if (field != nullptr && field->Box() != nullptr)
            b->SetLeft(field->Box()->Left());
        else
            b->SetLeft(x);
        x = b->Right() + 1;
    }
    box->FitIntDim();
    return box;
}

std::unique_ptr<TBox> TRptRow::FormatBoxWidth(int AWidth) {
    std::unique_ptr<TBox> box = FormatBox();
    // A row is first laid out at its natural cell positions and only then given the width.
    box->SetWidth(AWidth);
    return box;
}

} // namespace lumo
