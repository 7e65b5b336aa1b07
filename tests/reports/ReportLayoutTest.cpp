// Layout boxes and pagination, on a recording character-grid device.
#include "ReportTestSupport.h"

#include "base/Errors.h"
#include "reports/Boxes.h"
#include "reports/Formatter.h"

#include <gtest/gtest.h>

#include <set>

using namespace lumo;
using lumo::test::MakeReport;
using lumo::test::TRecordingFormatter;

namespace {

// Runs f and returns the message of an EAssertionFailed it throws, or an empty string when f
// returns normally; other exceptions pass through.
template <class F> QString AssertionOf(F f) {
    try {
        f();
    } catch (const EAssertionFailed& e) {
        return e.Message();
    }
    return QString();
}

// A report laid out by a recording device of the given page size (0: unlimited).
struct TLayoutFixture {
    // Report is declared before Fmt, so it exists when Fmt's constructor takes its pointer.
    std::unique_ptr<TReport> Report = MakeReport(QStringLiteral("Naslov"));
    TRecordingFormatter Fmt;
    explicit TLayoutFixture(int AWidth = 0, int AHeight = 0) : Fmt(Report.get(), AWidth, AHeight) {
        // The report is given the recording device, so its boxes are measured in that device's
        // character units.
        Report->SetFormatter(&Fmt);
    }
};

// A vertical group of n one-line texts.
TRptSection* SectionOfLines(TRptGroup* AGroup, const QString& APrefix, int n) {
    // Each line's text is the prefix and its index, e.g. "a0" to "a6", which the pagination tests
    // look up by text.
    TRptSection* s = AGroup->NewSection(APrefix);
    for (int i = 0; i < n; ++i)
        s->NewLine()->Wr(APrefix + QString::number(i));
    return s;
}

} // namespace

// On the recording device a text is one unit per character and one line high.
TEST(ReportLayout, TextBoxSizes) {
    TLayoutFixture f;
    TRptText* text = f.Report->Wr(QStringLiteral("abc"));
    auto box = text->FormatBox();
    EXPECT_EQ(box->Width(), 3);
    EXPECT_EQ(box->Height(), 1);
    // Two measures give 6 units here, so one uMeasure is three character units on this device.
    text->SetWidth(Dimension(2.0f, uMeasure));
    EXPECT_EQ(text->FormatBox()->Width(), 6);
    TRptLine* half = f.Report->EmptyLineMeasure(0.5f);
    EXPECT_EQ(half->FormatBox()->Height(), 0) << "half of one line rounds to even 0";
    TRptText* empty = f.Report->Wr(QString());
    auto emptyBox = empty->FormatBox();
    // An empty text is 0 wide but still a full line high; its content height alone is 0.
    EXPECT_EQ(emptyBox->Width(), 0);
    EXPECT_EQ(emptyBox->Height(), 1) << "the height is a given line";
    EXPECT_EQ(emptyBox->IntHeight(), 0);
}

// Ten units minus the four-character text leaves six, split evenly: fills of 3 on each side and
// the text at columns 3 to 6.
TEST(ReportLayout, FillsCentreAText) {
    TLayoutFixture f;
    TRptLine* line = f.Report->NewLine();
    line->HFill();
    line->Wr(QStringLiteral("abcd"));
    line->HFill();
    auto box = line->FormatBoxWidth(10);
    auto* group = static_cast<TBoxGroup*>(box.get());
    EXPECT_EQ(group->Width(), 10);
    EXPECT_EQ(group->GetBox(0)->Width(), 3);
    EXPECT_EQ(group->GetBox(1)->Left(), 3);
    EXPECT_EQ(group->GetBox(2)->Left(), 7);
    EXPECT_EQ(group->GetBox(2)->Width(), 3);
}

// Ten minus three leaves seven, an odd count, so one fill gets 4 and the other 3; over 40 seeds
// both placements occur.
TEST(ReportLayout, AnOddFillUnitGoesToARandomFill) {
    TLayoutFixture f;
    TRptLine* line = f.Report->NewLine();
    line->HFill();
    line->Wr(QStringLiteral("abc"));
    line->HFill();
    std::set<int> offsets;
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        f.Fmt.SetRandomSeed(seed);
        auto box = line->FormatBoxWidth(10);
        const TBox* text = static_cast<TBoxGroup*>(box.get())->GetBox(1);
        offsets.insert(text->Left());
        // Whichever fill gets the extra unit, the three widths still add up to exactly 10.
        EXPECT_EQ(text->Right() + 1 + static_cast<TBoxGroup*>(box.get())->GetBox(2)->Width(), 10);
    }
    EXPECT_EQ(offsets, (std::set<int>{3, 4}));
    // The same seed repeats the same layout.
    f.Fmt.SetRandomSeed(7);
    const int first = static_cast<TBoxGroup*>(line->FormatBoxWidth(10).get())->GetBox(1)->Left();
    f.Fmt.SetRandomSeed(7);
    EXPECT_EQ(static_cast<TBoxGroup*>(line->FormatBoxWidth(10).get())->GetBox(1)->Left(), first);
}

TEST(ReportLayout, GroupContentSizes) {
    TLayoutFixture f;
    TRptLine* line = f.Report->NewLine();
    line->Wr(QStringLiteral("a"));
    TRptVerticalGroup* tall = line->AddNew<TRptVerticalGroup>();
    for (int i = 0; i < 3; ++i)
        tall->Wr(QStringLiteral("bb"));
    // The line is as tall as its tallest child (three lines) and as wide as "a" plus "bb".
    auto hbox = line->FormatBox();
    EXPECT_EQ(hbox->IntHeight(), 3);
    EXPECT_EQ(hbox->IntWidth(), 3);

    TRptVerticalGroup* column = f.Report->AddNew<TRptVerticalGroup>();
    column->Wr(QStringLiteral("x"));
    // "y" is given a height of 3 units, so the column is 1 + 3 = 4 high and "y" starts at row 1.
    column->Wr(QStringLiteral("y"))->SetHeight(Dimension(3.0f, uUnit));
    auto vbox = column->FormatBox();
    EXPECT_EQ(vbox->IntHeight(), 4);
    EXPECT_EQ(vbox->Height(), 4);
    EXPECT_EQ(static_cast<TBoxGroup*>(vbox.get())->GetBox(1)->Top(), 1);
}

// In a 10-wide column a 2-wide text is centred at (10 - 2) / 2 = 4, ended at 8, and filled to the
// full width from 0.
TEST(ReportLayout, AlignmentInTheSecondaryDirection) {
    TLayoutFixture f;
    TRptVerticalGroup* g = f.Report->AddNew<TRptVerticalGroup>();
    g->SetWidth(Dimension(10.0f, uUnit));
    g->Wr(QStringLiteral("ab"))->SetHExtAlign(eCenter);
    g->Wr(QStringLiteral("ab"))->SetHExtAlign(eEnd);
    g->Wr(QStringLiteral("ab"))->SetHExtAlign(eFill);
    TRptText* inner = g->Wr(QStringLiteral("ab"));
    // The fourth text's box is 6 wide with its content aligned to the end, so the content starts
    // at 6 - 2 = 4.
    inner->SetWidth(Dimension(6.0f, uUnit));
    inner->SetHIntAlign(iEnd);
    auto box = g->FormatBox();
    auto* group = static_cast<TBoxGroup*>(box.get());
    EXPECT_EQ(group->GetBox(0)->Left(), 4);
    EXPECT_EQ(group->GetBox(1)->Left(), 8);
    EXPECT_EQ(group->GetBox(2)->Left(), 0);
    EXPECT_EQ(group->GetBox(2)->Width(), 10);
    EXPECT_EQ(group->GetBox(3)->ExtIntLeft(), 4);
}

// At width 7, "aaa bbb" fits exactly and "ccc" wraps; the newline forces a new line, and the
// 16-letter word is kept whole on its own line.
TEST(ReportLayout, MemoWordWrap) {
    TLayoutFixture f;
    TRptMemo* memo = f.Report->WrMemo(QStringLiteral("aaa bbb ccc\ndolgabesedatukaj x"));
    auto box = memo->FormatBoxWidth(7);
    auto* group = static_cast<TBoxGroup*>(box.get());
    ASSERT_EQ(group->Count(), 4);
    QStringList lines;
    for (int i = 0; i < group->Count(); ++i)
        lines << static_cast<TTextBox*>(group->GetBox(i))->Text();
    EXPECT_EQ(lines, (QStringList{"aaa bbb", "ccc", "dolgabesedatukaj", "x"}));
    // The box reports the asked width 7, even though one line holds 16 characters.
    EXPECT_EQ(box->Width(), 7);
    EXPECT_EQ(box->Height(), 4);
    EXPECT_EQ(group->GetBox(3)->Top(), 3);
    // Wide enough: unchanged at its natural width.
    auto wide = memo->FormatBoxWidth(40);
    EXPECT_EQ(static_cast<TBoxGroup*>(wide.get())->Count(), 2);
    EXPECT_EQ(wide->Width(), 18);
}

TEST(ReportLayout, MemoKeepsItsBlankLines) {
    TLayoutFixture f;
    TRptMemo* memo = f.Report->WrMemo(QStringLiteral("a\r\n\r\nb"));
    // Two CRLF pairs give three lines, the middle one blank.
    EXPECT_EQ(memo->FormatBox()->Height(), 3);
}

TEST(ReportLayout, ParagraphFlowsWordsIntoLines) {
    TLayoutFixture f(12, 0);
    TRptParagraph* p = f.Report->NewParagraph();
    auto first = std::make_unique<TRptText>(nullptr);
    first->SetText(QStringLiteral("--"));
    p->SetFirstIndent(std::move(first));
    p->Wr(QStringLiteral("ena dva tri"));
    p->Wr(QStringLiteral(" stiri pet"));
    f.Fmt.PrintReport();
    // Line 0: "--ena dva" (9), "tri" would need 13; line 1: "tri stiri", line 2: "pet".
    const auto* ena = f.Fmt.Find(QStringLiteral("ena"));
    const auto* tri = f.Fmt.Find(QStringLiteral("tri"));
    const auto* stiri = f.Fmt.Find(QStringLiteral("stiri"));
    const auto* pet = f.Fmt.Find(QStringLiteral("pet"));
    ASSERT_TRUE(ena && tri && stiri && pet);
    EXPECT_EQ(ena->Rect.Left, 2);
    EXPECT_EQ(ena->Rect.Top, 0);
    EXPECT_EQ(tri->Rect.Left, 0);
    EXPECT_EQ(tri->Rect.Top, 1);
    EXPECT_EQ(stiri->Rect.Left, 4);
    EXPECT_EQ(stiri->Rect.Top, 1);
    EXPECT_EQ(pet->Rect.Top, 2);
}

// The page is 10 wide, so "aa bb cc" (8 wide) gets two units of extra space.
TEST(ReportLayout, JustifiedParagraphSpreadsTheFreeSpace) {
    TLayoutFixture f(10, 0);
    TRptParagraph* p = f.Report->NewParagraph();
    p->SetJustify(true);
    p->Wr(QStringLiteral("aa bb cc dd ee"));
    f.Fmt.PrintReport();
    // "aa bb cc" (8) is stretched to 10; the last line "dd ee" is not.
    const auto* cc = f.Fmt.Find(QStringLiteral("cc"));
    const auto* ee = f.Fmt.Find(QStringLiteral("ee"));
    ASSERT_TRUE(cc && ee);
    // The first line is stretched so "cc" ends at column 9; "ee" at 3 shows "dd ee" keeps single
    // spaces.
    EXPECT_EQ(cc->Rect.Right, 9);
    EXPECT_EQ(ee->Rect.Left, 3);
}

// Field 0 has an empty heading and field 1 the heading "ab"; column widths come from the widest
// cell.
TEST(ReportLayout, MeasuredColumnsTakeTheWidestCell) {
    TLayoutFixture f;
    TRptTable* table = f.Report->NewTable(QStringLiteral("t"));
    table->NewField(QString());
    table->NewField(QStringLiteral("ab"));
    TRptRow* r1 = table->NewRow();
    r1->NewCell()->Wr(QStringLiteral("a"));
    r1->NewCell()->Wr(QStringLiteral("bbbbbb"));
    TRptRow* r2 = table->NewRow();
    r2->NewMultiCell(2)->Wr(QStringLiteral("a very long spanning text"));
    auto box = table->FormatBox();
    EXPECT_EQ(table->FieldWidth(0), 1);
    EXPECT_EQ(table->FieldWidth(1), 6);
    // Field 1 starts at 3: field 0's width 1 plus a gap of 2 between columns.
    EXPECT_EQ(table->Field(1)->Box()->Left(), 3);
    auto* rows = static_cast<TBoxGroup*>(box.get());
    auto* row = static_cast<TBoxGroup*>(rows->GetBox(0));
    EXPECT_EQ(row->GetBox(1)->Left(), 3);
    // The two-column cell is 1 + 6 = 7 wide, and its long text does not widen either column.
    EXPECT_EQ(static_cast<TRptCell*>(r2->Rpt(0))->CellWidth(), 7) << "gaps are not counted";

    // A fixed width wins over the content; a larger mask over a narrower content.
    table->Field(0)->SetWidth(Dimension(4.0f, uUnit));
    table->Field(1)->SetText(QStringLiteral("12345678"));
    table->FormatBox();
    EXPECT_EQ(table->FieldWidth(0), 4);
    EXPECT_EQ(table->FieldWidth(1), 8);
}

// Both fields are 4 wide from their "xxxx" headings; field 1 starts at 4 + 2 = 6, and its
// right-aligned one-character "b" lands at 6 + 3 = 9.
TEST(ReportLayout, RightAlignedCellsAndLinerMarks) {
    TLayoutFixture f(30, 0);
    TRptTable* table = f.Report->NewTable(QStringLiteral("t"));
    table->NewField(QStringLiteral("xxxx"));
    table->NewField(QStringLiteral("xxxx"))->SetHIntAlign(iEnd);
    TRptRow* row = table->NewRow();
    row->BeginLiner(iEnd);
    row->NewCell()->Wr(QStringLiteral("a"));
    row->NewCell()->Wr(QStringLiteral("b"));
    row->EndLiner();
    f.Fmt.PrintReport();
    const auto* b = f.Fmt.Find(QStringLiteral("b"));
    const auto* liner = f.Fmt.Find(QStringLiteral("<liner>"));
    ASSERT_TRUE(b && liner);
    EXPECT_EQ(b->Rect.Left, 9);
    EXPECT_EQ(liner->Rect.Left, 0);
    // The liner covers the row from column 0 to "b" at column 9 and sits on row 0 with it.
    EXPECT_EQ(liner->Rect.Right, 9);
    EXPECT_EQ(liner->Rect.Top, 0);
    EXPECT_EQ(f.Fmt.TextsOn(1).first(), QStringLiteral("<liner>")) << "drawn before the texts";
}

// Ten rows per page: section a takes rows 0 to 6, leaving 3, so the four-line section b cannot
// fit.
TEST(ReportLayout, SectionMovesWholeToTheNextPage) {
    TLayoutFixture f(20, 10);
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 7);
    SectionOfLines(f.Report.get(), QStringLiteral("b"), 4); // 3 rows left: moves
    f.Fmt.PrintReport();
    EXPECT_EQ(f.Fmt.PagesBegun, 2);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Page, 2);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Rect.Top, 0);
}

// After seven lines, rows r0 to r2 fill rows 7 to 9; the table, marked 0, splits there and r3
// starts page 2.
TEST(ReportLayout, TableSplitsWhereItDoesNotFit) {
    TLayoutFixture f(20, 10);
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 7);
    TRptTable* table = f.Report->NewTable(QStringLiteral("t"));
    table->SetPageBreak(0);
    for (int i = 0; i < 5; ++i)
        table->NewRow()->NewCell()->Wr(QStringLiteral("r%1").arg(i));
    f.Fmt.PrintReport();
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("r2"))->Page, 1);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("r2"))->Rect.Top, 9);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("r3"))->Page, 2);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("r3"))->Rect.Top, 0);
}

// Five rows per page: b needs 8, more than the 3 left, so it moves to page 2 and, still taller
// than a page, splits with b0 to b4 there and b5 on page 3.
TEST(ReportLayout, GroupTallerThanAPageIsSplit) {
    TLayoutFixture f(20, 5);
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 2);
    SectionOfLines(f.Report.get(), QStringLiteral("b"), 8);
    f.Fmt.PrintReport();
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Page, 2) << "moves, then splits";
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b5"))->Page, 3);
    EXPECT_EQ(f.Fmt.PagesBegun, 3);
}

TEST(ReportLayout, ForcedPageBreakOnTheFirstBoxMakesNoEmptyPage) {
    TLayoutFixture f(20, 10);
    // Filling the report vertically does not make the first forced break open an empty page.
    f.Report->SetVExtAlign(eFill);
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 2)->SetPageBreak(-2);
    SectionOfLines(f.Report.get(), QStringLiteral("b"), 2)->SetPageBreak(-2);
    f.Fmt.PrintReport();
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("a0"))->Page, 1);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Page, 2);
    EXPECT_EQ(f.Fmt.PagesBegun, 2);
}

TEST(ReportLayout, ForcedPageBreaksHoldAlsoWhereEverythingFits) {
    // A report far smaller than its page, on unlimited pages too: each box that always starts a
    // new page does so, also deep inside groups that would fit whole.
    for (int height : {0, 10, 100}) {
        SCOPED_TRACE(height);
        TLayoutFixture f(20, height);
        SectionOfLines(f.Report.get(), QStringLiteral("a"), 2)->SetPageBreak(-2);
        SectionOfLines(f.Report.get(), QStringLiteral("b"), 2)->SetPageBreak(-2);
        TRptSection* outer = SectionOfLines(f.Report.get(), QStringLiteral("c"), 1);
        SectionOfLines(outer, QStringLiteral("d"), 1)->SetPageBreak(-2);
        f.Fmt.PrintReport();
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("a0"))->Page, 1) << "no empty first page";
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("a1"))->Page, 1);
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Page, 2);
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Rect.Top, 0);
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("c0"))->Page, 2) << "c's own rule lets it follow b";
        EXPECT_EQ(f.Fmt.Find(QStringLiteral("d0"))->Page, 3);
        EXPECT_EQ(f.Fmt.PagesBegun, 3);
    }
}

// PageBreak 3 keeps b's first three lines together; only 2 rows are left after a, so b moves to
// page 2, which holds b0 to b9, and b10 goes to page 3.
TEST(ReportLayout, KeepTogetherFirstChildren) {
    TLayoutFixture f(20, 10);
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 8);
    TRptSection* s = SectionOfLines(f.Report.get(), QStringLiteral("b"), 15);
    s->SetPageBreak(3);
    f.Fmt.PrintReport();
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b0"))->Page, 2);
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("b10"))->Page, 3);
}

TEST(ReportLayout, HeadersFootersAndRunningHeads) {
    TLayoutFixture f(30, 6);
    // The "title" macro prints the report title "Naslov".
    f.Report->Header()->NewLine()->WrMacro(QStringLiteral("title"));
    TRptLine* foot = f.Report->Footer()->NewLine();
    foot->Wr(QStringLiteral("stran "));
    foot->WrMacro(QStringLiteral("page"));
    TRptSection* s = SectionOfLines(f.Report.get(), QStringLiteral("x"), 5);
    s->SetPageBreak(0);
    // The running head repeats where the section continues on a new page, printing its section
    // number "1" on page 2.
    s->RunHead()->NewLine()->WrMacro(QStringLiteral("SECTION NUMBERS"));
    // Page numbers start at 3, so the footers read "3" and "4".
    f.Fmt.SetFirstPageNumber(3);
    f.Fmt.PrintReport();
    // Page 1: header, 3 rows of the section (6 - header - footer - 1 free), footer.
    EXPECT_EQ(f.Fmt.TextsOn(1), (QStringList{"Naslov", "x0", "x1", "x2", "x3", "stran ", "3"}));
    EXPECT_EQ(f.Fmt.TextsOn(2), (QStringList{"Naslov", "1", "x4", "stran ", "4"}));
    // On page 2 the header, running head and x4 take rows 0 to 2, so the footer's page number is
    // on row 3, not at the page bottom.
    EXPECT_EQ(f.Fmt.Find(QStringLiteral("4"))->Rect.Top, 3) << "the footer follows the content";
}

// Three rows per page: each two-line section plus the one-line footer fills a page, making three
// pages.
TEST(ReportLayout, OnlySelectedPagesAreDrawn) {
    TLayoutFixture f(20, 3);
    f.Report->Footer()->NewLine()->WrMacro(QStringLiteral("PAGE"));
    SectionOfLines(f.Report.get(), QStringLiteral("a"), 2);
    SectionOfLines(f.Report.get(), QStringLiteral("b"), 2);
    SectionOfLines(f.Report.get(), QStringLiteral("c"), 2);
    f.Fmt.SetPageFrom(2);
    f.Fmt.SetPageTo(2);
    f.Fmt.PrintReport();
    // All three pages are laid out, but only page 2 gets any drawn text.
    EXPECT_EQ(f.Fmt.PagesBegun, 3);
    EXPECT_EQ(f.Fmt.TextsOn(1), QStringList());
    EXPECT_EQ(f.Fmt.TextsOn(2), (QStringList{"b0", "b1", "2"}));
    EXPECT_EQ(f.Fmt.TextsOn(3), QStringList());
}

TEST(ReportLayout, MacrosSeeTheFormatterContext) {
    TLayoutFixture f(40, 0);
    // Macro names are matched regardless of case and surrounding spaces; outside any section
    // "section numbers" prints an empty text.
    f.Report->NewLine()->WrMacro(QStringLiteral("  SECTION NUMBERS "));
    TRptSection* outer = f.Report->NewSection(QStringLiteral("Zunanji"));
    TRptSection* inner = outer->NewSection(QStringLiteral("Notranji"));
    inner->NewLine()->WrMacro(QStringLiteral("section numbers"));
    inner->NewLine()->WrMacro(QStringLiteral("section title"));
    inner->NewLine()->WrMacro(QStringLiteral("section"));
    inner->NewLine()->WrMacro(QStringLiteral("table"));
    TRptTable* t = inner->NewTable(QStringLiteral("Tabela"));
    t->NewRow()->NewCell()->WrMacro(QStringLiteral("table title"));
    inner->NewLine()->WrMacro(QStringLiteral("nekaj"));
    // In the date macro "mm" means month, so the expected text uses "dd.MM.yyyy"; in the time
    // macro it stays minutes.
    inner->NewLine()->WrMacro(QStringLiteral("date dd.mm.yyyy"));
    inner->NewLine()->WrMacro(QStringLiteral("time hh:mm"));
    f.Fmt.PrintReport();
    QStringList texts = f.Fmt.TextsOn(1);
    ASSERT_EQ(texts.size(), 9);
    // Text 3 is the "section" macro, text 4 the "table" macro outside a table, empty, and text 5
    // "table title" inside the table's cell.
    EXPECT_EQ(texts[0], QString()) << "no section outside sections";
    EXPECT_EQ(texts[1], QStringLiteral("1.1"));
    EXPECT_EQ(texts[2], QStringLiteral("Notranji"));
    EXPECT_EQ(texts[3], QStringLiteral("1"));
    EXPECT_EQ(texts[4], QString());
    EXPECT_EQ(texts[5], QStringLiteral("Tabela"));
    // An unknown macro name prints upper-cased in brackets.
    EXPECT_EQ(texts[6], QStringLiteral("[NEKAJ]"));
    const QDateTime now = f.Fmt.DateTime();
    EXPECT_EQ(texts[7], now.toString(QStringLiteral("dd.MM.yyyy")));
    EXPECT_EQ(texts[8], now.toString(QStringLiteral("hh:mm")));
    // After printing, the first macro's stored text itself reads as empty.
    EXPECT_EQ(static_cast<TRptText*>(static_cast<TRptGroup*>(f.Report->Rpt(0))->Rpt(0))->Text(),
              QString())
        << "normalised in place";
}

// Two rows per page for six lines would make three pages; the place callback aborts on page 2
// before that.
TEST(ReportLayout, ProgressCallbacksAndAbort) {
    TLayoutFixture f(20, 2);
    for (int i = 0; i < 6; ++i)
        f.Report->NewLine()->Wr(QStringLiteral("l%1").arg(i));
    std::vector<int> pages;
    int places = 0;
    f.Fmt.SetOnPage([&](int page, int pageBoxes, int, int reportBoxes) {
        pages.push_back(page);
        EXPECT_EQ(pageBoxes, 0);
        // 13 boxes: the report, six lines and one text in each.
        EXPECT_EQ(reportBoxes, 13); // report + 6 lines with a text each
    });
    f.Fmt.SetOnPlace([&](int page, int, int printBoxes, int) {
        ++places;
        // Abort is asked for on page 2 once at least 8 boxes are printed; printing stops, but page
        // 2 is still ended with its two lines.
        if (page == 2 && printBoxes >= 8)
            f.Fmt.AbortPrint();
    });
    f.Fmt.PrintReport();
    EXPECT_EQ(pages, (std::vector<int>{1, 2}));
    EXPECT_TRUE(f.Fmt.Aborted());
    EXPECT_FALSE(f.Fmt.Printing());
    EXPECT_EQ(f.Fmt.TextsOn(2), (QStringList{"l2", "l3"})) << "the page being filled is ended";
    EXPECT_EQ(places, 5); // four lines, then the report itself
}

TEST(ReportLayout, ProgrammingErrorsAreAssertions) {
    auto report = MakeReport();
    TRecordingFormatter fmt(report.get(), 10, 10);
    // Each programming error throws an assertion with a fixed message: pop on an empty stack,
    // current element with none pushed, and a box without an element.
    EXPECT_EQ(AssertionOf([&] { fmt.PopRpt(); }),
              QStringLiteral("Formatter: Report stack underflow"));
    EXPECT_EQ(AssertionOf([&] { fmt.CurrentRpt(); }),
              QStringLiteral("Formatter: Undefined current report"));
    EXPECT_EQ(AssertionOf([] { TBox box(nullptr); }),
              QStringLiteral("Creating TBox with nil TRpt"));
}

// AssignFont is overridden to record each assignment; the default font shows as "Arial".
TEST(ReportLayout, StackAssuresFontsOnlyWhenTheyChange) {
    struct TFontCounter : TRecordingFormatter {
        using TRecordingFormatter::TRecordingFormatter;
        QStringList Assigned;
        void AssignFont(const TFont* AFont) override {
            Assigned << (AFont != nullptr ? AFont->Name : QStringLiteral("-"));
        }
    };
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    TRptText* own = line->Wr(QStringLiteral("x"));
    own->SetFontName(QStringLiteral("Courier"));
    TFontCounter fmt(report.get(), 10, 10);
    fmt.PushRpt(report.get());
    fmt.AssureFont();
    fmt.PushRpt(line);
    // The line has no font of its own, so the report's font stays current and nothing is assigned.
    fmt.AssureFont(); // same font: no new assignment
    fmt.PushRpt(own);
    fmt.AssureFont();
    fmt.PopRpt();
    // Popping back to the line brings Arial back, and AssureFont assigns it again; the last two
    // pops are not followed by AssureFont, so the list ends at three.
    fmt.AssureFont();
    fmt.PopRpt();
    fmt.PopRpt();
    EXPECT_EQ(fmt.Assigned, (QStringList{"Arial", "Courier", "Arial"}));
}

TEST(ReportLayout, BoxGeometry) {
    auto report = MakeReport();
    TRptText* text = report->Wr(QStringLiteral("ab"));
    text->SetIntAlign(TIntAligns{iCenter, iEnd});
    TTextBox box(text);
    // Rect edges are inclusive: width 8 - 2 + 1 = 7, height 6 - 3 + 1 = 4, and Extent is the right
    // and bottom edge.
    box.SetRect(TRect{2, 3, 8, 6});
    EXPECT_EQ(box.Width(), 7);
    EXPECT_EQ(box.Height(), 4);
    EXPECT_EQ(box.Extent(), (TLengths{8, 6}));
    box.SetIntDim(TLengths{2, 1});
    EXPECT_EQ(box.IntLeft(), 2) << "(7 - 2) / 2 truncated";
    EXPECT_EQ(box.IntTop(), 3);
    // The content starts at 2 + 2 = 4 and, aligned to the end, at 3 + (4 - 1) = 6; being 2 wide
    // and 1 high it ends at 5 and 6.
    EXPECT_EQ(box.ExtIntRect(), (TRect{4, 6, 5, 6}));
    EXPECT_EQ(box.BoxesCount(), 1);
    // Moving the right edge to 4 leaves width 4 - 2 + 1 = 3.
    box.SetRight(4);
    EXPECT_EQ(box.Width(), 3);
}

TEST(ReportLayout, FormattingClosesAnOpenLiner) {
    TLayoutFixture f(20, 0);
    TRptLine* line = f.Report->NewLine();
    line->BeginLiner(iEnd);
    line->Wr(QStringLiteral("abc"));
    // Printing closes the open liner by appending a liner end, so the line's count grows to three.
    f.Fmt.PrintReport();
    ASSERT_EQ(line->Count(), 3);
    EXPECT_NE(dynamic_cast<TRptLinerEnd*>(line->Rpt(2)), nullptr);
    const auto* liner = f.Fmt.Find(QStringLiteral("<liner>"));
    ASSERT_NE(liner, nullptr);
    // The liner ends at column 2, the last character of "abc".
    EXPECT_EQ(liner->Rect.Right, 2);
    // With the liner already closed by printing, a further EndLiner returns null.
    EXPECT_EQ(line->EndLiner(), nullptr);
}
