// Paginated text and tab-separated data output.
#include "ReportTestSupport.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "reports/TextFormatter.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace lumo;
using lumo::test::MakeReport;

namespace {

// Rule1 holds one single-rule character; the header test repeats it to build the expected run of
// rules between cells.
const QString Rule1(1, QChar(RuleSingleChar));

// The lines of all pages of a text run.
QStringList TextLines(TReport* AReport, int AWidth, int AHeight) {
    // The formatter gets no offset and a page of AWidth columns by AHeight lines; after
    // PrintReport, AssignToStrings copies the lines of every page in order, and the callers here
    // pass 0 for AHeight.
    TTextFormatter fmt(AReport, TLengths{0, 0}, TLengths{AWidth, AHeight});
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    return lines;
}

QStringList DataLines(TReport* AReport) {
    // The data formatter is given zero offset and zero page size, and its lines hold the cells
    // separated by tabs instead of placed at columns.
    TDataFormatter fmt(AReport, TLengths{0, 0}, TLengths{0, 0});
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    return lines;
}

// A table with a header row between liner marks and one data row.
void HeaderTable(TReport* AReport) {
    TRptTable* table = AReport->NewTable(QStringLiteral("t"));
    table->SetPageBreak(0);
    table->NewField(QStringLiteral("Kriterij"));
    table->NewField(QStringLiteral("Opis"));
    // The third column has an empty name and end alignment, so "Vr" and "123" are right-aligned in
    // it.
    table->NewField(QString())->SetHIntAlign(iEnd);
    TRptRow* head = table->NewRow();
    // The liner marks bracket the header cells: the text formatter fills the gaps of this row with
    // rule characters, while the data formatter writes only the texts and tabs.
    head->BeginLiner(iEnd);
    head->TextCells(QStringLiteral("Ime|Opis|Vr"));
    head->EndLiner();
    TRptRow* row = table->NewRow();
    row->TextCells(QStringLiteral("cena|nizka|123"));
}

} // namespace

TEST(TextPage, WritesOverwriteAndClip) {
    TTextPage page(5);
    // Writing at column 2 of row 1 creates rows 0 and 1, each padded with blanks to the default
    // length of 5.
    page.Write(TRect{2, 1, 4, 1}, QStringLiteral("abc"));
    ASSERT_EQ(page.Count(), 2);
    EXPECT_EQ(page.Lines()[0], QStringLiteral("     "));
    EXPECT_EQ(page.Lines()[1], QStringLiteral("  abc"));
    // "XYZW" starts at column 3 and overwrites "bc"; the rectangle's right edge 9 widens the line
    // to 10 characters, so the expected text is "  aXYZW" plus three blanks.
    page.Write(TRect{3, 1, 9, 1}, QStringLiteral("XYZW"));
    EXPECT_EQ(page.Lines()[1], QStringLiteral("  aXYZW"
                                              "   ")
                                   .left(10));
    // The text begins one column left of the page and is clipped to columns 0..1, so '2' lands at
    // 0 and '3' at 1, and the rest of row 0 stays blank.
    page.WriteClip(TRect{-1, 0, 3, 0}, TRect{0, 0, 1, 0}, QStringLiteral("1234"));
    EXPECT_EQ(page.Lines()[0], QStringLiteral("23   "));
    // Neither of these two writes adds a row, so the page still has 2 lines afterwards.
    page.Write(TRect{0, -1, 0, 0}, QStringLiteral("no"));
    page.Write(TRect{0, 2, 0, 1}, QStringLiteral("no"));
    EXPECT_EQ(page.Count(), 2);
    // TrimPage drops trailing blanks, which turns "23   " into "23".
    page.TrimPage();
    EXPECT_EQ(page.Lines()[0], QStringLiteral("23"));
    // A negative default length is stored as 0.
    TTextPage zero(-3);
    EXPECT_EQ(zero.DefaultLength(), 0);
}

TEST(TextFormatter, DimLengths) {
    auto report = MakeReport();
    TTextFormatter fmt(report.get(), TLengths{0, 0}, TLengths{20, 0});
    struct TCase {
        TDimension Dim;
        int Length;
    };
    // These rows show ten columns per inch (1 inch and 72.27 pt both give 10, 2.54 mm gives 1),
    // and halves rounded to the even number (2.5 and 1.5 units both give 2, 0.5 line gives 0); 3
    // em gives 3, and a measure unit gives -1.
    const TCase cases[] = {
        {Dimension(2.54f, uMM), 1},  {Dimension(1.0f, uInch), 10},    {Dimension(0.5f, uLine), 0},
        {Dimension(2.5f, uUnit), 2}, {Dimension(1.5f, uUnit), 2},     {Dimension(72.27f, uPt), 10},
        {Dimension(3.0f, uEm), 3},   {Dimension(1.0f, uMeasure), -1},
    };
    for (const TCase& c : cases)
        EXPECT_EQ(fmt.DimLength(c.Dim), c.Length) << c.Dim.Distance << " unit " << c.Dim.DistUnit;
}

TEST(TextFormatter, TextsAtTheirColumnsWithoutTrailingBlanks) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    // The first text is 12 units wide, so "abcd" starts at column 12 after four blanks.
    line->Wr(QStringLiteral("Kriterij"))->SetWidth(Dimension(12.0f, uUnit));
    line->Wr(QStringLiteral("abcd"));
    report->EmptyLine();
    report->NewLine()->Wr(QStringLiteral("x"));
    // EmptyLine gives an empty string, and no line keeps trailing blanks.
    EXPECT_EQ(TextLines(report.get(), 20, 0), (QStringList{"Kriterij    abcd", "", "x"}));
}

TEST(TextFormatter, HeaderRowWithRules) {
    auto report = MakeReport();
    HeaderTable(report.get());
    const QStringList lines = TextLines(report.get(), 40, 0);
    ASSERT_EQ(lines.size(), 2);
    // Columns: 8 wide at 0, 5 wide at 10, 3 wide at 17 (right-aligned).
    EXPECT_EQ(lines[0], QStringLiteral("Ime") + Rule1.repeated(7) + QStringLiteral("Opis") +
                            Rule1.repeated(4) + QStringLiteral("Vr"))
        << "rules fill the gaps up to the end of the last cell";
    // "cena" starts at column 0 and "nizka" at column 10; "123" is right-aligned so that it ends
    // at column 19 of the 3-wide column starting at 17.
    EXPECT_EQ(lines[1], QStringLiteral("cena      nizka  123"));
}

TEST(TextFormatter, DoubleRules) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    // Two lines are requested, and the second test shows that this fills with the double rule
    // character.
    line->BeginLines(iEnd, 2, Dimension(1.0f, uUnit));
    line->Wr(QStringLiteral("ab"));
    line->EndLiner();
    // "ab" has no gap after it inside the liner, so no rule is written.
    EXPECT_EQ(TextLines(report.get(), 10, 0), QStringList{QStringLiteral("ab")});
    line->Wr(QStringLiteral("  "));
    line->EndLiner();
    // Ending the liner once more here returns nullptr.
    auto* end = line->EndLiner();
    EXPECT_EQ(end, nullptr);
    auto report2 = MakeReport();
    TRptLine* l2 = report2->NewLine();
    l2->BeginLines(iEnd, 2, Dimension(1.0f, uUnit));
    // "a" sits in a 3-unit cell, so the two columns after it are filled with the double rule
    // character.
    l2->Wr(QStringLiteral("a"))->SetWidth(Dimension(3.0f, uUnit));
    l2->EndLiner();
    EXPECT_EQ(TextLines(report2.get(), 10, 0),
              QStringList{QStringLiteral("a") + QString(2, QChar(RuleDoubleChar))});
}

// Each case holds the tree pattern, the columns per code, the code string given to Tree, and the
// expected prefix before "Ime".
struct TTreeCase {
    TTreePattern Pattern;
    int Indent;
    const char* Code;
    const char* Text;
};

class TreeCodes : public ::testing::TestWithParam<TTreeCase> {};

TEST_P(TreeCodes, BecomeConnectorCharacters) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    line->Tree(QString::fromLatin1(GetParam().Code));
    line->Wr(QStringLiteral("Ime"));
    TTextFormatter fmt(report.get(), TLengths{0, 0}, TLengths{30, 0});
    // Pattern and indent must be set before PrintReport, because they decide which characters the
    // codes become.
    fmt.SetTreePattern(GetParam().Pattern);
    fmt.SetTreeIndent(GetParam().Indent);
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    EXPECT_EQ(lines, QStringList{QString::fromLatin1(GetParam().Text) + QStringLiteral("Ime")});
}

// Each code takes Indent columns; for example, tpLinks with indent 2 turns "|" into "| " and "*"
// into "*-", giving "| *-", while the unknown code 'x' under tpUser becomes blanks.
INSTANTIATE_TEST_SUITE_P(
    TextFormatter, TreeCodes,
    ::testing::Values(TTreeCase{tpLinks, 2, "|*", "| *-"}, TTreeCase{tpLinks, 2, "%+", "  +-"},
                      TTreeCase{tpPlusMinus, 3, "|+", "|  +--"}, TTreeCase{tpDots, 2, "|*", ". . "},
                      TTreeCase{tpAllDots, 1, "%|*+", "...."}, TTreeCase{tpNone, 2, "|*", "    "},
                      TTreeCase{tpUser, 2, "|x", "|   "}));

TEST(TextFormatter, GraphicIsCutToItsWidth) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    // A line-level drawing with no callbacks takes a 5-by-1-unit box and leaves it blank, so "|"
    // lands at column 5.
    line->Draw(nullptr, nullptr)
        ->SetDim(Dimensions(Dimension(5.0f, uUnit), Dimension(1.0f, uUnit)));
    line->Wr(QStringLiteral("|"));
    // A report-level drawing with a do-nothing callback and a parameter of 4 takes a 5-by-2 box;
    // its marker text is cut to 5 columns, and its second row is empty.
    TRptDraw* draw =
        report->Draw([](TCanvas*, const TRect&, TParam*) {}, nullptr, std::make_unique<TParam>(4));
    draw->SetDim(Dimensions(Dimension(5.0f, uUnit), Dimension(2.0f, uUnit)));
    EXPECT_EQ(draw->Param()->Value(), 4);
    EXPECT_EQ(TextLines(report.get(), 20, 0), (QStringList{"     |", "*Grap", ""}))
        << "a drawing without OnDraw draws nothing";
}

TEST(TextFormatter, PagesWithFormFeedsOffsetsAndAbort) {
    auto report = MakeReport();
    for (int i = 0; i < 3; ++i)
        report->NewLine()->Wr(QStringLiteral("l%1").arg(i));
    // With pages of 2 lines, three lines need 2 pages.
    TTextFormatter fmt(report.get(), TLengths{0, 0}, TLengths{10, 2});
    fmt.PrintReport();
    EXPECT_EQ(fmt.PageCount(), 2);
    QString file;
    fmt.WriteToFile(file);
    // WriteToFile ends every line with CR LF and writes a form feed before each page after the
    // first.
    EXPECT_EQ(file, QStringLiteral("l0\r\nl1\r\n\fl2\r\n"));

    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("r.txt"));
    fmt.SaveToFile(name);
    EXPECT_EQ(ReadFileBytes(name), QByteArray("l0\r\nl1\r\n\fl2\r\n"));

    // Page 5 is beyond the 2 pages, so nothing is written.
    fmt.SetPageFrom(5);
    fmt.PrintReport();
    file.clear();
    fmt.WriteToFile(file);
    EXPECT_EQ(file, QString()) << "no page selected";

    fmt.SetPageFrom(1);
    // Aborted when the second page begins: the box that began it is still placed.
    fmt.SetOnPage([&](int page, int, int, int) {
        if (page == 2)
            fmt.AbortPrint();
    });
    report->NewLine()->Wr(QStringLiteral("l3"));
    fmt.PrintReport();
    QStringList lines;
    fmt.AssignToStrings(lines);
    EXPECT_EQ(lines, (QStringList{"l0", "l1", "l2", AbortedLine}));
    file.clear();
    fmt.WriteToFile(file);
    EXPECT_TRUE(file.endsWith(QStringLiteral("\fl2\r\n*** ABORTED ***\r\n")));
}

TEST(TextFormatter, TheTopOffsetComesOnceBeforeEveryPage) {
    auto report = MakeReport();
    for (int i = 0; i < 3; ++i)
        report->NewLine()->Wr(QStringLiteral("l%1").arg(i));
    // Two lines of offset above two lines of page, three columns of offset on the left.
    TTextFormatter fmt(report.get(), TLengths{3, 2}, TLengths{10, 2});
    fmt.PrintReport();
    ASSERT_EQ(fmt.PageCount(), 2);
    QString file;
    fmt.WriteToFile(file);
    EXPECT_EQ(file, QStringLiteral("\r\n\r\n   l0\r\n   l1\r\n\f\r\n\r\n   l2\r\n"));
    QStringList lines;
    fmt.AssignToStrings(lines);
    EXPECT_EQ(lines, (QStringList{"", "", "   l0", "   l1", "", "", "   l2"}));
}

TEST(TextFormatter, SavedRulesAreSingleBytes) {
    auto report = MakeReport();
    HeaderTable(report.get());
    TTextFormatter fmt(report.get(), TLengths{0, 0}, TLengths{40, 0});
    fmt.PrintReport();
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("r.txt"));
    // SaveToFile writes each rule character as a single byte, as the expected prefix shows.
    fmt.SaveToFile(name);
    const QByteArray bytes = ReadFileBytes(name);
    EXPECT_TRUE(bytes.startsWith(QByteArray("Ime\xc4\xc4\xc4")));
    // A path inside directories that do not exist raises EFileError.
    EXPECT_THROW(fmt.SaveToFile(dir.filePath(QStringLiteral("no/such/dir/r.txt"))), EFileError);
}

TEST(DataFormatter, TabsBetweenCellsAndNoRules) {
    auto report = MakeReport();
    HeaderTable(report.get());
    // Rpt(0) is the table that HeaderTable built; the added row's empty middle cell gives two
    // adjacent tabs.
    TRptTable* t = static_cast<TRptTable*>(report->Rpt(0));
    TRptRow* row = t->NewRow();
    row->NewCell()->Wr(QStringLiteral("a"));
    row->NewCell()->Wr(QString());
    row->NewCell()->Wr(QStringLiteral("c"));
    const QStringList expected{"Ime\tOpis\tVr", "cena\tnizka\t123", "a\t\tc"};
    EXPECT_EQ(DataLines(report.get()), expected);
    TDataFormatter fmt(report.get(), TLengths{0, 0}, TLengths{0, 0});
    QStringList lines;
    // The same formatter runs twice and must give the same lines both times, so a second
    // PrintReport replaces the lines of the first.
    for (int run = 0; run < 2; ++run) {
        fmt.PrintReport();
        fmt.AssignToStrings(lines);
        EXPECT_EQ(lines, expected) << "run " << run;
    }
}

TEST(DataFormatter, EveryOtherEmptyLineAndTreesJoinNames) {
    auto report = MakeReport();
    report->NewLine()->Wr(QStringLiteral("a"));
    report->EmptyLine();
    report->NewLine()->Wr(QStringLiteral("b"));
    report->EmptyLine();
    report->EmptyLine();
    TRptLine* line = report->NewLine();
    line->Tree(QStringLiteral("|+"));
    line->Wr(QStringLiteral("Ime"));
    TRptLine* touching = report->NewLine();
    touching->Wr(QStringLiteral("x"));
    touching->Wr(QStringLiteral("y"));
    // Each EmptyLine yields an empty string, the two tree codes become two blanks, and texts
    // without a fill between them are joined.
    EXPECT_EQ(DataLines(report.get()), (QStringList{"a", "", "b", "", "", "  Ime", "xy"}))
        << "the second empty line writes its blank (trimmed away), a tree as many blanks as codes";
}

TEST(DataFormatter, AFillSeparatesTextsEvenWithoutWidth) {
    auto report = MakeReport();
    TRptLine* line = report->NewLine();
    line->Wr(QStringLiteral("LUMO"));
    line->HFill();
    line->Wr(QStringLiteral("Avto.lmo"));
    line->HFill();
    line->Wr(QStringLiteral("Stran "));
    line->Wr(QStringLiteral("1"));
    TRptLine* leading = report->NewLine();
    leading->HFill();
    leading->Wr(QStringLiteral("z"));
    // Each HFill between two texts becomes one tab, while "Stran " and "1" touch and stay joined.
    EXPECT_EQ(DataLines(report.get()), (QStringList{"LUMO\tAvto.lmo\tStran 1", "z"}))
        << "texts that touch stay joined; a fill at the start of a line writes no tab";
}
