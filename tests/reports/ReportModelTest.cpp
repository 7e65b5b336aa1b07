// The report document: defaults, font and pen inheritance, builder operations, table
// bookkeeping, numbering and memo lines.
#include "ReportTestSupport.h"

#include "base/Errors.h"
#include "reports/Report.h"

#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MakeReport;

namespace {

// Runs f and returns the message of the assertion failure it raises ("" when none).
template <class F> QString AssertionOf(F f) {
    // Only EAssertionFailed is caught, so any other exception, such as EListError, still reaches
    // the test. An empty QString therefore means that f ran to the end without an assertion.
    try {
        f();
    } catch (const EAssertionFailed& e) {
        return e.Message();
    }
    return QString();
}

} // namespace

TEST(ReportModel, ElementDefaults) {
    auto report = MakeReport();
    TRptText* text = report->Wr(QStringLiteral("abc"));
    // A new text has a width in uMeasure, matching MeasureWidth being true. Its height is one
    // uLine, matching MeasureHeight being false.
    EXPECT_EQ(text->Width(), Dimension(1.0f, uMeasure));
    EXPECT_EQ(text->Height(), Dimension(1.0f, uLine));
    EXPECT_EQ(text->HExtAlign(), eBegin);
    EXPECT_EQ(text->VIntAlign(), iBegin);
    EXPECT_FALSE(text->Clip());
    // A null Font means the text has no font of its own. RptFont, checked in the next tests, then
    // yields an owner's font instead.
    EXPECT_EQ(text->Font(), nullptr);
    EXPECT_TRUE(text->MeasureWidth());
    EXPECT_FALSE(text->MeasureHeight());

    TRptLine* line = report->NewLine();
    EXPECT_EQ(line->Height(), Dimension(1.0f, uMeasure));
    // A line starts with a PageBreak of -1 and runs horizontally. The report itself starts with a
    // PageBreak of 0 and stacks its children vertically.
    EXPECT_EQ(line->PageBreak(), -1);
    EXPECT_EQ(line->Direction(), dirH);
    EXPECT_EQ(report->PageBreak(), 0);
    EXPECT_EQ(report->Direction(), dirV);
    // "Test" comes from the default title argument of MakeReport.
    EXPECT_EQ(report->Title(), QStringLiteral("Test"));
    EXPECT_EQ(report->Orientation(), poPortrait);

    // The tree code string is stored as given. A new tree is aligned eFill vertically by default.
    TRptTree* tree = report->Tree(QStringLiteral("|*"));
    EXPECT_EQ(tree->VExtAlign(), eFill);

    TRptMemo* memo = report->WrMemo(QStringLiteral("a"));
    EXPECT_EQ(memo->Height(), Dimension(1.0f, uMeasure));
}

TEST(ReportModel, FillsAndEmptyLines) {
    auto report = MakeReport();
    TRptElement* h = report->HFill();
    // Each fill has zero size in uUnit on its own axis and is aligned eFill on that axis.
    EXPECT_EQ(h->Width(), Dimension(0.0f, uUnit));
    EXPECT_EQ(h->HExtAlign(), eFill);
    TRptElement* v = report->VFill();
    EXPECT_EQ(v->Height(), Dimension(0.0f, uUnit));
    EXPECT_EQ(v->VExtAlign(), eFill);

    // EmptyLineMeasure appends a line holding one single-space text, with its height in measures.
    // After the two fills it is the report's third child, and the line and its text both resolve
    // back to the report.
    TRptLine* e = report->EmptyLineMeasure(0.5f);
    ASSERT_EQ(e->Count(), 1);
    EXPECT_EQ(static_cast<TRptText*>(e->Rpt(0))->Text(), QStringLiteral(" "));
    EXPECT_EQ(e->Height(), Dimension(0.5f, uMeasure));
    EXPECT_EQ(report->Count(), 3);
    EXPECT_EQ(e->Owner(), report.get());
    EXPECT_EQ(e->Rpt(0)->Report(), report.get());
}

TEST(ReportModel, FontIsInheritedAndCopiedOnChange) {
    auto report = MakeReport();
    TRptSection* section = report->NewSection(QStringLiteral("S"));
    TRptLine* line = section->NewLine();
    TRptText* text = line->Wr(QStringLiteral("x"));
    // With no font set anywhere below the report, the text's effective font is the report's
    // 10-point font.
    EXPECT_EQ(text->RptFont(), report->Font());

    section->SetFontSize(opSet, 14);
    EXPECT_EQ(text->RptFont(), section->Font());
    EXPECT_EQ(report->Font()->Size, 10);

    // The text has no font yet, so opInc first copies the inherited section font of 14 and then
    // adds 2, giving 16. The section keeps 14, and opDec 6 later brings the text's own copy to 10.
    text->SetFontSize(opInc, 2);
    ASSERT_NE(text->Font(), nullptr);
    EXPECT_EQ(text->Font()->Size, 16);
    EXPECT_EQ(section->Font()->Size, 14);
    text->SetFontSize(opDec, 6);
    EXPECT_EQ(text->Font()->Size, 10);

    // Bold set on the line does not reach the text, because the text already owns a font copy and
    // inheritance stops there.
    line->SetBold(true);
    EXPECT_TRUE(line->Bold());
    EXPECT_FALSE(text->Bold()) << "the text has its own font, without bold";
    // Style operations work on bit sets. opInc adds bold and italic, opDec removes bold only, and
    // opSet replaces the whole style with underline alone.
    text->SetFontStyle(opInc, fsBold | fsItalic);
    EXPECT_TRUE(text->Bold());
    EXPECT_TRUE(text->Italic());
    text->SetFontStyle(opDec, fsBold);
    EXPECT_FALSE(text->Bold());
    text->SetFontStyle(opSet, fsUnderline);
    EXPECT_EQ(text->Font()->Style, fsUnderline);

    // Colour and name changes land in the text's own font, while the report keeps black and Arial.
    text->SetFontColor(clRed);
    EXPECT_EQ(text->FontColor(), clRed);
    EXPECT_EQ(report->FontColor(), clBlack);
    text->SetFontName(QStringLiteral("Courier"));
    EXPECT_EQ(text->Font()->Name, QStringLiteral("Courier"));
    EXPECT_EQ(report->Font()->Name, QStringLiteral("Arial"));

    // Clearing the font makes the text fall back to its owner's font, which here is the line's
    // bold copy.
    text->SetFont(nullptr);
    EXPECT_EQ(text->RptFont(), line->Font());
}

TEST(ReportModel, PenIsInheritedAndCopiedOnChange) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    EXPECT_EQ(line->RptPen(), report->Pen());
    // The first pen change copies the report pen into the line, so later changes leave the
    // report's width at 1.
    line->SetPenWidth(3);
    line->SetPenStyle(psDash);
    line->SetPenColor(clRed);
    EXPECT_EQ(line->Pen()->Width, 3);
    EXPECT_EQ(line->Pen()->Style, psDash);
    EXPECT_EQ(line->Pen()->Color, clRed);
    EXPECT_EQ(report->Pen()->Width, 1);
}

TEST(ReportModel, ChangingAnUndefinedFontOrPenFails) {
    // A TReport built directly has no font or pen. Any change then fails with these assertion
    // messages, while reads fall back to not bold and black.
    TReport bare;
    TRptText* text = bare.Wr(QStringLiteral("x"));
    EXPECT_EQ(AssertionOf([&] { text->SetFontSize(opInc, 1); }),
              QStringLiteral("Report font is undefined"));
    EXPECT_EQ(AssertionOf([&] { text->SetBold(true); }),
              QStringLiteral("Report font is undefined"));
    EXPECT_EQ(AssertionOf([&] { text->SetPenWidth(2); }),
              QStringLiteral("Report pen is undefined"));
    EXPECT_FALSE(text->Bold());
    EXPECT_EQ(text->FontColor(), clBlack);
}

TEST(ReportModel, SectionsAreNumberedPerGroup) {
    auto report = MakeReport();
    report->NewSection(QStringLiteral("1"));
    report->NewSection(QStringLiteral("2"));
    TRptSection* third = report->NewSection(QStringLiteral("3"));
    third->NewSection(QStringLiteral("3.1"));
    TRptSection* second = third->NewSection(QStringLiteral("3.2"));
    EXPECT_EQ(third->Number(), 3);
    EXPECT_EQ(second->Number(), 2);
    EXPECT_EQ(second->Numbers(), QStringLiteral("3.2"));
    EXPECT_EQ(second->NewSection(QStringLiteral("x"))->Numbers(), QStringLiteral("3.2.1"));
    // Another group counts its own sections.
    TRptLine* line = report->NewLine();
    // A section under the new line starts again at 1. The line is not counted among the report's
    // sections, so the report's next section is 4.
    EXPECT_EQ(line->NewSection(QStringLiteral("y"))->Number(), 1);
    EXPECT_EQ(report->NewSection(QStringLiteral("4"))->Number(), 4);
}

// Tables take their Number from one counter for the whole report: a gets 1 and b gets 2 even
// though b sits under s. In the dotted Numbers string, the 2 in "1.2" is b's report-wide table
// number, not its position under s.
TEST(ReportModel, TablesAreNumberedPerReport) {
    auto report = MakeReport();
    EXPECT_EQ(report->NewTable(QStringLiteral("a"))->Number(), 1);
    TRptSection* s = report->NewSection(QStringLiteral("s"));
    TRptTable* b = s->NewTable(QStringLiteral("b"));
    EXPECT_EQ(b->Number(), 2);
    EXPECT_EQ(b->Title(), QStringLiteral("b"));
    EXPECT_EQ(b->Numbers(), QStringLiteral("1.2")) << "a table counts as a section";

    // A group without a report has no table counter, so its table gets Number 0 and Report is
    // null.
    TRptVerticalGroup detached(nullptr);
    EXPECT_EQ(detached.NewTable(QStringLiteral("c"))->Number(), 0);
    EXPECT_EQ(detached.Report(), nullptr);
}

TEST(ReportModel, LinerMarksArePairedAndCopied) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    EXPECT_EQ(line->EndLiner(), nullptr);
    // BeginLines opens a liner of 2 lines at 3 pt each, aligned to the centre.
    TRptLinerBegin* first = line->BeginLines(iCenter, 2, Dimension(3.0f, uPt));
    EXPECT_EQ(first->VIntAlign(), iCenter);
    line->Wr(QStringLiteral("x"));
    // Opening a second liner while one is open first appends an end mark for the open one. The
    // line then holds begin, x, end and begin, which is four children. The end copies the lines
    // count, line height and alignment of its begin.
    TRptLinerBegin* second = line->BeginLiner(iEnd); // closes the first
    ASSERT_EQ(line->Count(), 4);
    auto* end = dynamic_cast<TRptLinerEnd*>(line->Rpt(2));
    ASSERT_NE(end, nullptr);
    EXPECT_EQ(end->BeginLiner(), first);
    EXPECT_EQ(first->EndLiner(), end);
    EXPECT_EQ(end->Lines(), 2);
    EXPECT_EQ(end->LineHeight(), Dimension(3.0f, uPt));
    EXPECT_EQ(end->VIntAlign(), iCenter);
    EXPECT_EQ(second->Lines(), 1);
    // BeginLiner alone gives 1 line of 1 uUnit.
    EXPECT_EQ(second->LineHeight(), Dimension(1.0f, uUnit));
    // EndLiner closes the liner that is open and returns its end. When none is open, as before the
    // first begin and after this call, it returns nullptr.
    TRptLinerEnd* end2 = line->EndLiner();
    ASSERT_NE(end2, nullptr);
    EXPECT_EQ(end2->BeginLiner(), second);
    EXPECT_EQ(line->EndLiner(), nullptr);

    // Relinking unlinks the old partner.
    second->SetOther(end);
    EXPECT_EQ(end->Other(), second);
    EXPECT_EQ(first->Other(), nullptr);
    EXPECT_EQ(end2->Other(), nullptr);
}

TEST(ReportModel, CellsGrowTheTableFields) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    EXPECT_EQ(table->FieldCount(), 0);
    EXPECT_EQ(table->Field(0), nullptr);
    // A cell in a new column appends a blank field to the table's field line. Between fields it
    // inserts the gap text of two spaces, so two fields make three children and Field(1) is child
    // 2. Indexes out of range give nullptr.
    TRptRow* row = table->NewRow();
    row->NewCell()->Wr(QStringLiteral("a"));
    EXPECT_EQ(table->FieldCount(), 1);
    EXPECT_EQ(table->Field(0)->Text(), QString());
    row->NewCell();
    EXPECT_EQ(table->FieldCount(), 2);
    // field, gap, field
    ASSERT_EQ(table->FieldLine()->Count(), 3);
    EXPECT_EQ(static_cast<TRptText*>(table->FieldLine()->Rpt(1))->Text(), QStringLiteral("  "));
    EXPECT_EQ(table->Field(1), table->FieldLine()->Rpt(2));
    EXPECT_EQ(table->Field(-1), nullptr);
    EXPECT_EQ(table->Field(2), nullptr);
    EXPECT_EQ(table->FieldWidth(0), 0) << "no column box before formatting";

    // The gap is now empty. row2 skips columns 0 and 1, and its cell in column 2 adds a third
    // field with no gap text before it, taking the count from 3 to 4.
    table->SetFieldGap(QString());
    TRptRow* row2 = table->NewRow();
    row2->SkipColumns(2);
    row2->NewCell();
    EXPECT_EQ(table->FieldLine()->Count(), 4) << "no gap text with an empty gap";
}

TEST(ReportModel, NewCellCopiesTheFieldFormat) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    // A new cell copies its column's field format: the alignments, the width and its own copy of
    // the font, so bold carries over without sharing the font object. It keeps the default line
    // height and gets no pen.
    TRptField* field = table->NewField(QStringLiteral("mask"));
    field->SetHIntAlign(iEnd);
    field->SetHExtAlign(eCenter);
    field->SetWidth(Dimension(12.0f, uMM));
    field->SetBold(true);
    TRptCell* cell = table->NewRow()->NewCell();
    EXPECT_EQ(cell->HIntAlign(), iEnd);
    EXPECT_EQ(cell->HExtAlign(), eCenter);
    EXPECT_EQ(cell->Width(), Dimension(12.0f, uMM));
    EXPECT_EQ(cell->Height(), Dimension(1.0f, uLine));
    ASSERT_NE(cell->Font(), nullptr);
    EXPECT_NE(cell->Font(), field->Font());
    EXPECT_TRUE(cell->Bold());
    EXPECT_EQ(cell->Pen(), nullptr);
    EXPECT_EQ(cell->FirstColumn(), 0);
    EXPECT_EQ(cell->LastColumn(), 0);
    EXPECT_EQ(cell->RptTable(), table);
}

TEST(ReportModel, TextCellsSkipEmptyPieces) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    TRptRow* row = table->NewRow();
    // TextCells splits on '|' and drops the empty piece between the bars. "a||b" therefore makes
    // cells in columns 0 and 1 and leaves the next column at 2.
    row->TextCells(QStringLiteral("a||b"));
    ASSERT_EQ(row->Count(), 2);
    auto* a = static_cast<TRptCell*>(row->Rpt(0));
    auto* b = static_cast<TRptCell*>(row->Rpt(1));
    EXPECT_EQ(a->FirstColumn(), 0);
    EXPECT_EQ(b->FirstColumn(), 1);
    EXPECT_EQ(static_cast<TRptText*>(b->Rpt(0))->Text(), QStringLiteral("b"));
    EXPECT_EQ(row->NextColumn(), 2);
}

TEST(ReportModel, MultiCellsAndSkippedColumns) {
    auto report = MakeReport();
    TRptTable* table = report->NewTable(QStringLiteral("t"));
    TRptRow* row = table->NewRow();
    row->SkipColumn();
    // After one skipped column, a three-wide cell spans columns 1 to 3 and grows the table to 4
    // fields.
    TRptCell* wide = row->NewMultiCell(3);
    EXPECT_EQ(wide->FirstColumn(), 1);
    EXPECT_EQ(wide->LastColumn(), 3);
    EXPECT_EQ(table->FieldCount(), 4);
    // Skipping zero or a negative count leaves NextColumn at 4.
    row->SkipColumns(0);
    row->SkipColumns(-2);
    EXPECT_EQ(row->NextColumn(), 4);
    // A width below one asserts, and the row still holds only the wide cell.
    EXPECT_EQ(AssertionOf([&] { row->NewMultiCell(0); }),
              QStringLiteral("Too few columns for NewMultiCell: 0"));
    EXPECT_EQ(row->Count(), 1);
}

TEST(ReportModel, RowsAndCellsNeedTheirOwners) {
    auto report = MakeReport();
    TRptSection* section = report->NewSection(QStringLiteral("s"));
    // A row may only be added under a table and a cell only under a row. A failed AddNew leaves
    // the section empty.
    EXPECT_EQ(AssertionOf([&] { section->AddNew<TRptRow>(); }),
              QStringLiteral("Owner of TRptRow must be TRptTable"));
    EXPECT_EQ(AssertionOf([&] { section->AddNew<TRptCell>(); }),
              QStringLiteral("Owner of TRptCell must be TRptRow"));
    EXPECT_EQ(section->Count(), 0);
}

TEST(ReportModel, ReplacingAChildFreesTheOldOne) {
    auto report = MakeReport();
    report->Wr(QStringLiteral("old"));
    TRptVerticalGroup other(nullptr);
    auto text = std::make_unique<TRptText>(&other);
    text->SetText(QStringLiteral("new"));
    // SetRpt takes ownership of the replacement and reowns it from other to the report. The list
    // does not grow, so index 1 throws EListError.
    report->SetRpt(0, std::move(text));
    EXPECT_EQ(report->Rpt(0)->Owner(), report.get());
    EXPECT_EQ(static_cast<TRptText*>(report->Rpt(0))->Text(), QStringLiteral("new"));
    EXPECT_THROW(report->Rpt(1), EListError);
}

TEST(ReportModel, ParagraphIndentsAndRunningHeads) {
    auto report = MakeReport();
    TRptParagraph* p = report->NewParagraph();
    // Paragraph indents are owned by the paragraph without being counted as its children. Running
    // heads, headers and footers likewise reach the report and its font through their owner.
    EXPECT_EQ(p->LeftIndent()->Owner(), p);
    EXPECT_EQ(p->Count(), 0) << "indents are not children";
    auto indent = std::make_unique<TRptText>(nullptr);
    indent->SetText(QStringLiteral("  "));
    p->SetFirstIndent(std::move(indent));
    EXPECT_EQ(p->FirstIndent()->Owner(), p);
    TRptSection* s = report->NewSection(QStringLiteral("s"));
    EXPECT_EQ(s->RunHead()->Owner(), s);
    EXPECT_EQ(s->RunHead()->Report(), report.get());
    EXPECT_EQ(report->Header()->Report(), report.get());
    EXPECT_EQ(report->Footer()->RptFont(), report->Font());
}

// One memo input together with the lines it must split into.
struct TMemoCase {
    const char* Text;
    QStringList Lines;
};

class MemoLines : public ::testing::TestWithParam<TMemoCase> {};

TEST_P(MemoLines, CutAtEveryKindOfBreak) {
    auto report = MakeReport();
    // The memo text is split into lines as it is written.
    TRptMemo* memo = report->WrMemo(QString::fromLatin1(GetParam().Text));
    EXPECT_EQ(memo->Lines(), GetParam().Lines);
}

// CR LF, a lone CR and a lone LF each end one line, and LF followed by CR is also a single break.
// A break at the very start gives no empty first line, while a trailing LF gives an empty last
// line. Empty text gives no lines at all.
INSTANTIATE_TEST_SUITE_P(ReportModel, MemoLines,
                         ::testing::Values(TMemoCase{"", {}}, TMemoCase{"abc", {"abc"}},
                                           TMemoCase{"a\r\n\r\nb", {"a", "", "b"}},
                                           TMemoCase{"\r\na", {"a"}}, TMemoCase{"a\n", {"a", ""}},
                                           TMemoCase{"a\rb\nc", {"a", "b", "c"}},
                                           TMemoCase{"a\n\rb", {"a", "b"}},
                                           TMemoCase{"a\n\nb", {"a", "", "b"}}));

TEST(ReportModel, MacroWithoutFormatter) {
    auto report = MakeReport();
    // With no formatter attached, a macro's text is a fixed placeholder. A name made only of
    // spaces gives empty text instead.
    TRptMacro* m = report->WrMacro(QStringLiteral("  page "));
    EXPECT_EQ(m->Text(), QStringLiteral("<Unknown Formatter>"));
    TRptMacro* empty = report->WrMacro(QStringLiteral("   "));
    EXPECT_EQ(empty->Text(), QString());
}

TEST(ReportModel, DateTimeFormats) {
    const QDateTime dt(QDate(2026, 3, 7), QTime(14, 5, 9, 42));
    // Tokens ignore case. D or DD is the day without or with padding, and M or MM is the month
    // after a date part but minutes after hours. YY is the two-digit year. am/pm turns 14 into 2,
    // quoted text is copied literally, and zzz pads 42 milliseconds to 042.
    EXPECT_EQ(FormatReportDateTime(QStringLiteral("DD.MM.YYYY"), dt), QStringLiteral("07.03.2026"));
    EXPECT_EQ(FormatReportDateTime(QStringLiteral("d.m.yy"), dt), QStringLiteral("7.3.26"));
    EXPECT_EQ(FormatReportDateTime(QStringLiteral("HH:MM:SS"), dt), QStringLiteral("14:05:09"));
    EXPECT_EQ(FormatReportDateTime(QStringLiteral("h:nn am/pm"), dt), QStringLiteral("2:05 pm"));
    EXPECT_EQ(FormatReportDateTime(QStringLiteral("'at' hh.zzz"), dt), QStringLiteral("at 14.042"));
}
