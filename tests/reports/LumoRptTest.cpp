// The model description reports: page header, tree codes, value and interval texts, the model
// report's parts 0 to 6 and the function report.
#include "LumoRptTestSupport.h"

#include "reports/LumoRptParts.h"

#include <QDate>
#include <QLocale>

using namespace lumo;
using namespace lumo::test;

namespace {

// Builds the report of the given parts for the test model with a default font and pen and the
// shared test context, whose file name "test.lmo" the page header test looks for.
std::unique_ptr<TReport> ModelReport(TTestModel& AModel, const TByteSet& AParts) {
    const TFont font;
    const TPen pen;
    return CreateModelReport(AModel.Model.get(), AParts, &font, &pen, TestContext());
}

} // namespace

// The tree is T over X1, X2 and X3, with Z1 and Z2 under X2 and Y1 and Y2 under X3, so each kind
// of connector and ancestor mark occurs at least once.
TEST(LumoRpt, TreeCodesMarkLastInputsAndOpenAncestors) {
    TLumoModel model;
    TLumoAttribute* top = AddAtt(model.Root(), "T", 2);
    TLumoAttribute* x1 = AddAtt(top, "X1", 2);
    TLumoAttribute* x2 = AddAtt(top, "X2", 2);
    TLumoAttribute* x3 = AddAtt(top, "X3", 2);
    TLumoAttribute* z2 = AddAtt(x2, "Z1", 2);
    // z2 is reassigned on purpose: Z1 exists only so that Z2 is the second and last input of X2,
    // and Z1's own code is not checked.
    z2 = AddAtt(x2, "Z2", 2);
    TLumoAttribute* y1 = AddAtt(x3, "Y1", 2);
    TLumoAttribute* y2 = AddAtt(x3, "Y2", 2);
    struct TCase {
        const TLumoAttribute* Att;
        const char* Code;
    };
    // Read from the cases: "*" marks an input with a later sibling and "+" the last input; each
    // ancestor below the top level adds "|" when it has a later sibling (X2) and "%" when it is
    // the last input (X3).
    const TCase cases[] = {
        {model.Root(), ""}, // no parent
        {top, ""},          // the top level shows no connector
        {x1, "*"},          {x2, "*"},
        {x3, "+"},          {z2, "|+"}, // last input of a parent that is not last
        {y1, "%*"},         {y2, "%+"}, // below the last input of the top attribute
    };
    // The attribute's name is streamed with each failure, so a broken case is named in the test
    // output.
    for (const TCase& c : cases)
        EXPECT_EQ(TreeCode(c.Att), QString::fromLatin1(c.Code)) << c.Att->Name().toStdString();
}

// Three options with all eight parts on 70-by-20 pages give more than two pages, so the header is
// checked on the first, a middle and the last page.
TEST(LumoRpt, PageHeaderIsOneRuledLineOnEveryPage) {
    TTestModel m(3);
    auto report = ModelReport(m, {0, 1, 2, 3, 4, 5, 6, 7});
    ASSERT_NE(report, nullptr);
    // The model report has no title of its own; its header line carries the product word, file
    // name, date and page number instead.
    EXPECT_TRUE(report->Title().isEmpty());
    // The expected date uses the system locale's short format for the day of the run.
    const QString date = QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
    const std::vector<QStringList> pages = TextPages(report.get(), 70, 20);
    ASSERT_GT(pages.size(), 2u);
    for (size_t p = 0; p < pages.size(); ++p) {
        const QString first = pages[p].value(0);
        EXPECT_TRUE(first.startsWith(QStringLiteral("LUMO") + QChar(RuleSingleChar)))
            << first.toStdString();
        // File name and date stand together, separated by one space.
        EXPECT_TRUE(first.contains(QStringLiteral("test.lmo ") + date)) << first.toStdString();
        // Page numbers count from 1, so pages[0] must end with "Stran 1".
        EXPECT_TRUE(first.endsWith(QStringLiteral("Stran %1").arg(p + 1))) << first.toStdString();
        // Exactly 70 characters means the header's rule fills the whole width given to TextPages.
        EXPECT_EQ(first.size(), 70);
        EXPECT_LE(pages[p].size(), 20);
    }
    // The header's elements: product word and page number two points larger, bold product word.
    TRptGroup* line = static_cast<TRptGroup*>(report->Header()->Rpt(0));
    auto* product = FindText(line, QStringLiteral("LUMO"));
    ASSERT_NE(product, nullptr);
    EXPECT_TRUE(product->Bold());
    EXPECT_EQ(product->RptFont()->Size, 12);
    // FindAll walks the whole subtree of the header line, so the single macro and single liner
    // begin are counted at any depth.
    EXPECT_EQ(FindAll<TRptMacro>(line).size(), 1u);
    EXPECT_EQ(FindAll<TRptLinerBegin>(line).size(), 1u);
}

// With the page-break setting on, each of the three parts starts a page, even with height 0, where
// nothing would otherwise ever break.
TEST(LumoRpt, EveryPartOnANewPageWhenTheSettingAsks) {
    TTestModel m;
    m.Model->SetName(QStringLiteral("Izbira"));
    const QStringList headings = {"Opis modela", "Drevo kriterijev", "Zaloge vrednosti"};
    // The parts fit one page of every height here (0: one endless page).
    for (int height : {0, 40, 300}) {
        SCOPED_TRACE(height);
        // The loop turns the setting off at its end, so it must be switched on again at the start
        // of each height.
        m.Model->Settings().SetPageBreak(true);
        auto report = ModelReport(m, {0, 1, 2});
        std::vector<QStringList> pages = TextPages(report.get(), 70, height);
        ASSERT_EQ(pages.size(), 3u);
        for (size_t p = 0; p < pages.size(); ++p)
            EXPECT_TRUE(pages[p].mid(1, 2).contains(headings[static_cast<int>(p)]))
                << pages[p].join('\n').toStdString();
        m.Model->Settings().SetPageBreak(false);
        report = ModelReport(m, {0, 1, 2});
        EXPECT_EQ(TextPages(report.get(), 70, height).size(), 1u);
    }
}

// A null model or an empty part set gives no report at all, while a part that has nothing to show
// gives an empty, non-null report.
TEST(LumoRpt, NothingWithoutModelOrParts) {
    TTestModel m;
    const TFont font;
    EXPECT_EQ(CreateModelReport(nullptr, {1}, &font, nullptr, TestContext()), nullptr);
    EXPECT_EQ(CreateModelReport(m.Model.get(), {}, &font, nullptr, TestContext()), nullptr);
    // The chart part needs a window that shows a chart.
    auto report = ModelReport(m, {8});
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->Count(), 0);
}

TEST(LumoRpt, DescriptionPartShowsNameAndDescriptionLines) {
    TTestModel m;
    // With neither name nor description the part adds no element, not even its heading.
    EXPECT_EQ(ModelReport(m, {0})->Count(), 0); // neither name nor description
    m.Model->SetName(QStringLiteral("Izbira"));
    EXPECT_EQ(DataLines(ModelReport(m, {0}).get()), QStringList({"Opis modela", "Izbira"}));
    // The description's CRLF line ends split it into three lines, the middle one empty; a blank
    // line separates it from the name.
    m.Model->SetDescription(QStringLiteral("prva\r\n\r\ntretja"));
    EXPECT_EQ(DataLines(ModelReport(m, {0}).get()),
              QStringList({"Opis modela", "Izbira", "", "prva", "", "tretja"}));
    auto report = ModelReport(m, {0});
    auto* section = dynamic_cast<TRptSection*>(report->Rpt(0));
    ASSERT_NE(section, nullptr);
    EXPECT_EQ(section->Title(), "Opis modela");
    // -1 is the default; the value -2 is the one that, in the layout tests, makes a box always
    // start a new page.
    EXPECT_EQ(section->PageBreak(), -1);
    m.Model->Settings().SetPageBreak(true);
    // The earlier dynamic_cast showed the first element is a section, so the static_cast to its
    // group base is valid here.
    EXPECT_EQ(static_cast<TRptGroup*>(ModelReport(m, {0})->Rpt(0))->PageBreak(), -2);
}

// Data lines indent each attribute by one space per level below the top, and the description goes
// in a second tab-separated column.
TEST(LumoRpt, TreePartListsAttributesInTreeOrder) {
    TTestModel m;
    m.C->SetDescription(QStringLiteral("opis C"));
    m.G->SetLink(m.B);
    m.Model->SetEvaluate(false); // keep the link as set
    auto report = ModelReport(m, {1});
    EXPECT_EQ(DataLines(report.get()), QStringList({"Drevo kriterijev", "Kriterij\tOpis", "A", " B",
                                                    " C\topis C", "  D", "  E", "F", " G"}));
    // Name styles: aggregate bold, basic plain, linked bold italic.
    EXPECT_TRUE(FindText(report.get(), "A")->Bold());
    EXPECT_FALSE(FindText(report.get(), "B")->Bold());
    EXPECT_TRUE(FindText(report.get(), "G")->Bold());
    EXPECT_TRUE(FindText(report.get(), "G")->Italic());
    const std::vector<TRptTable*> tables = FindAll<TRptTable>(report.get());
    ASSERT_EQ(tables.size(), 1u);
    EXPECT_EQ(tables[0]->Title(), "Drevo kriterijev");
    EXPECT_EQ(tables[0]->FieldCount(), 2);
    // PageBreak 0 lets the table split between rows, as TableSplitsWhereItDoesNotFit shows.
    EXPECT_EQ(tables[0]->PageBreak(), 0);
    // Tree codes drawn as connectors in text.
    const QStringList text = TextLines(report.get());
    // C is the last input of A, code "+", drawn as "+-"; E's code "%+" draws its "%" as blank
    // space, giving "  +-E".
    EXPECT_TRUE(text.contains(QStringLiteral("+-C       opis C"))) << text.join('\n').toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("  +-E")));
}

// Bad values are red and bold, middle values black and plain, and good values green in the italic
// style set here instead of bold.
TEST(LumoRpt, ScalesPartColoursBadAndGoodValues) {
    TTestModel m;
    m.Model->Settings().SetBadColor(0x0000ff);  // red as 0x00BBGGRR
    m.Model->Settings().SetGoodColor(0x008000); // green
    m.Model->Settings().SetGoodFontStyle(fsItalic);
    // F without a scale shows "<nedefinirana>" in place of its value list.
    m.F->SetScale(nullptr);
    auto report = ModelReport(m, {2});
    const QStringList data = DataLines(report.get());
    // A's values are listed in one cell, separated by "; ".
    EXPECT_EQ(data.mid(0, 3), QStringList({"Zaloge vrednosti", "Kriterij\tZaloga vrednosti",
                                           "A\tslab; srednji; dober"}));
    EXPECT_TRUE(data.contains("F\t<nedefinirana>"));
    TRptText* bad = FindText(report.get(), "slab");
    TRptText* middle = FindText(report.get(), "srednji");
    TRptText* good = FindText(report.get(), "dober");
    EXPECT_EQ(bad->FontColor(), clRed);
    EXPECT_TRUE(bad->Bold());
    EXPECT_EQ(middle->FontColor(), clBlack);
    EXPECT_FALSE(middle->Bold());
    EXPECT_EQ(good->FontColor(), TColor::Rgb(0, 128, 0));
    EXPECT_TRUE(good->Italic());
    EXPECT_FALSE(good->Bold());
}

// MakeScale(4) gives the values v0 to v3; the cases cover the whole range, each end, a middle
// range and a single value on an interval and on a plain scale.
TEST(LumoRpt, IntervalTexts) {
    auto interval = MakeScale(4);
    auto plain = MakeScale(4);
    plain->SetIsInterval(false);
    struct TCase {
        const TLumoScale* Scale;
        int Low, High;
        const char* Texts;
    };
    // ChildTexts joins separate text elements by "|", so "<=|v1" is two elements; an interval
    // scale writes "<=" or ">=" towards an end and ":" between two inner values, a plain scale
    // lists each value with ";", and the full range is "*".
    const TCase cases[] = {
        {interval.get(), 0, 3, "*"},     {interval.get(), 0, 1, "<=|v1"},
        {interval.get(), 2, 3, ">=|v2"}, {interval.get(), 1, 2, "v1|:|v2"},
        {interval.get(), 2, 2, "v2"},    {plain.get(), 1, 2, "v1|;|v2"},
        {plain.get(), 0, 3, "*"},        {plain.get(), 0, 2, "v0|;|v1|;|v2"},
        {nullptr, 0, 1, "1|;|2"}, // without a scale values show as numbers from 1
    };
    TTestModel m;
    PrepareReport(m.Model.get());
    for (const TCase& c : cases) {
        // Each case writes into a new report with no title, font or pen, so its first element is
        // the group made by WrInterval.
        auto report = NewReport(QString(), nullptr, nullptr);
        rpt::WrInterval(report.get(), c.Scale, c.Low, c.High);
        EXPECT_EQ(ChildTexts(static_cast<TRptGroup*>(report->Rpt(0))), c.Texts)
            << c.Low << ".." << c.High;
    }
}

// Each attribute's block is its name, its description, then its values numbered from "1." with a
// value description as a third column where one is set.
TEST(LumoRpt, ScaleDescriptionsPart) {
    TTestModel m;
    m.B->SetDescription(QStringLiteral("opis B"));
    // Value index 1 is "visok", so its description shows on the line numbered "2.".
    m.B->DiscreteScale()->SetDescriptions(1, QStringLiteral("veliko"));
    m.F->SetScale(nullptr);
    m.Model->Settings().SetPageBreak(true);
    auto report = ModelReport(m, {3});
    const QStringList data = DataLines(report.get());
    const int b = data.indexOf("B");
    ASSERT_GE(b, 0);
    EXPECT_EQ(data.mid(b, 4), QStringList({"B", "opis B", "1.\tnizek", "2.\tvisok\tveliko"}));
    EXPECT_TRUE(data.contains("<nedefinirana>"));
    const std::vector<TRptSection*> sections;
    std::vector<int> breaks;
    // Only the report's top-level sections are collected; with page breaks on, the first one alone
    // is marked -2 and the other six -1.
    for (int i = 0; i < report->Count(); ++i)
        if (auto* s = dynamic_cast<TRptSection*>(report->Rpt(i)))
            breaks.push_back(s->PageBreak());
    EXPECT_EQ(breaks, std::vector<int>({-2, -1, -1, -1, -1, -1, -1}));
}

// Clearing one of A's six entered rules makes "5/6" and a definedness of 5/6 = 83.333 %, written
// with two decimals in the system locale.
TEST(LumoRpt, FunctionSummaryPart) {
    TTestModel m;
    m.F->SetFunct(nullptr);
    m.A->Funct()->SetRuleEntered(0, false);
    auto report = ModelReport(m, {4});
    QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(1), "Kriterij\tPravil\tDefiniranost\tDoločenost\tVrednosti");
    // The report brings the function up to date: the rule left out is derived again.
    const TLumoFunction* f = m.A->Funct();
    // Determinedness is the function's own Determined value times 100; the last column is the
    // function's value distribution text.
    EXPECT_EQ(data.value(2), QStringLiteral("A\t5/6\t%1%\t%2%\t%3")
                                 .arg(QLocale::system().toString(83.333, 'f', 2),
                                      QLocale::system().toString(100 * f->Determined(), 'f', 2),
                                      f->FunctClassDistr()));
    // Rows follow the tree: A on row 2, B on 3, C to E on 4 to 6, F on 7; basic attribute B has no
    // figures.
    EXPECT_EQ(data.value(3), " B");
    EXPECT_EQ(data.value(7), "F\t<nedefinirana>");
    // The status setting inserts a Status column before Vrednosti.
    m.Model->Settings().SetFncStatus(true);
    data = DataLines(ModelReport(m, {4}).get());
    EXPECT_EQ(data.value(1), "Kriterij\tPravil\tDefiniranost\tDoločenost\tStatus\tVrednosti");
}

// Only rules 1 and 4 (zero-based) are entered; the rest are derived by the function.
TEST(LumoRpt, RuleTablesKeepRuleNumbersWithEnteredRulesOnly) {
    TTestModel m;
    TLumoSettings& s = m.Model->Settings();
    s.SetFncComplex(false);
    s.SetFncShowWeights(false);
    TLumoFunction* f = m.A->Funct();
    for (int r = 0; r < f->Count(); ++r)
        f->SetRuleEntered(r, r == 1 || r == 4);
    auto report = ModelReport(m, {5});
    QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(0), "Tabele odločitvenih pravil");
    // The first column holds rule numbers and has a blank heading; inputs B and C come before the
    // output A.
    EXPECT_EQ(data.value(1), " \tB\tC\tA");
    EXPECT_EQ(data.value(2), "1\tnizek\tc0\t<=srednji"); // derived from rule 2
    // Row 7 is rule 6, B visok and C c2, derived as dober.
    EXPECT_EQ(data.value(7), "6\tvisok\tc2\tdober");
    s.SetFncEntered(true);
    report = ModelReport(m, {5});
    data = DataLines(report.get());
    // With only entered rules shown, the rows keep their numbers within the full table, 2 and 5,
    // rather than 1 and 2.
    EXPECT_EQ(data.mid(2, 2), QStringList({"2\tnizek\tc1\tsrednji", "5\tvisok\tc1\tdober"}));
    // The second function's part has an empty heading.
    const std::vector<TRptSection*> parts = [&] {
        std::vector<TRptSection*> list;
        for (int i = 0; i < report->Count(); ++i)
            if (auto* sec = dynamic_cast<TRptSection*>(report->Rpt(i)))
                list.push_back(sec);
        return list;
    }();
    // F has no function but still gets a section, which is why three are expected.
    ASSERT_EQ(parts.size(), 3u); // A, C and F (without function)
    EXPECT_EQ(parts[0]->Title(), "Tabele odločitvenih pravil");
    EXPECT_EQ(parts[1]->Title(), "Tabele odločitvenih pravil");
    EXPECT_EQ(ChildTexts(static_cast<TRptGroup*>(parts[1]->Rpt(0))), "");
    // Entered rules show bold numbers.
    auto* cell = dynamic_cast<TRptCell*>(FindText(parts[0], "2")->Owner());
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->Bold());
    // Without rule numbers the column is left out.
    s.SetFncShowNum(false);
    // Without rule numbers the blank first heading is gone too.
    EXPECT_EQ(DataLines(ModelReport(m, {5}).get()).value(1), "B\tC\tA");
}

// One option with B visok, D d1 and E e1 makes C c2 (1 + 1), so A's value comes from rule 6.
TEST(LumoRpt, EveryPartShowsTheFunctionsBroughtUpToDate) {
    TTestModel m(1);
    m.SetOption(0, 1, 1, 1); // B visok, C c2: A's rule 6
    TLumoFunction* f = m.A->Funct();
    m.Model->Settings().SetFncComplex(false);
    m.Model->Settings().SetFncShowWeights(false);
    struct TCase {
        TByteSet Parts;
        QString Line;
    };
    const TCase cases[] = {
        {{5}, "6\tvisok\tc2\tdober"},    // rule tables alone
        {{4, 5}, "6\tvisok\tc2\tdober"}, // after the function summary
        {{7}, "A\tdober"},               // evaluation results
    };
    for (const TCase& c : cases) {
        // A derived rule left behind by its entered neighbours (at least rule 5, visok and c1:
        // dober), and the option evaluated with it.
        f->SetRuleValue(5, TRuleValue{0, 0, false});
        // Evaluating with the stale rule gives A the value index 0; the assert proves the later
        // lines come from the report updating the function.
        m.Model->Evaluation();
        ASSERT_EQ(m.A->OptVal(0), QString(TLumoAttribute::ValueChar(0)));
        const QStringList data = DataLines(ModelReport(m, c.Parts).get());
        EXPECT_TRUE(data.contains(c.Line)) << data.join('\n').toStdString();
        // This is checked on the function itself after the report, so the update is kept in the
        // model's function, not only in the printed lines.
        EXPECT_EQ(RuleText(f, {1, 2}), "2-2");
    }
}

// The compact form groups A's rules by their output value and puts a weights row, one decimal
// each, under the header.
TEST(LumoRpt, CompactRulesAreNumberedThroughAllValuesAndRuledPerValue) {
    TTestModel m;
    TLumoSettings& s = m.Model->Settings();
    s.SetFncComplex(true);
    s.SetFncShowWeights(true);
    s.SetWeightDec(1);
    // Arguments are the model, the function, its attribute and no font or pen.
    auto report = CreateFunctionReport(m.Model.get(), m.A->Funct(), m.A, nullptr, nullptr);
    const QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(0), "Odločitvena pravila");
    EXPECT_EQ(data.value(1), " \tB\tC\tA");
    const TLumoFunction* f = m.A->Funct();
    EXPECT_EQ(data.value(2), QStringLiteral(" \t%1%\t%2%")
                                 .arg(FloatToTextDec(f->ActualWeights[0], 1),
                                      FloatToTextDec(f->ActualWeights[1], 1)));
    // A = min(2, B + C): slab only at (0, 0); srednji at (0, 1), (1, 0); dober above.
    QStringList numbers;
    // Rows from index 3 on are rules; their first column must run 1 to 5 without restarting at
    // each value.
    for (int i = 3; i < data.size(); ++i)
        numbers << data[i].section('\t', 0, 0);
    // Six rules become five rows: dober's three cells (0, 2), (1, 1) and (1, 2) merge into two
    // compact rows.
    EXPECT_EQ(numbers, QStringList({"1", "2", "3", "4", "5"}));
    EXPECT_EQ(data.value(3), "1\tnizek\tc0\tslab");
    // Each value's last row carries a liner.
    const std::vector<TRptTable*> tables = FindAll<TRptTable>(report.get());
    ASSERT_EQ(tables.size(), 1u);
    std::vector<int> ruled;
    // Each table row is marked 1 when it holds a liner begin and 0 otherwise.
    for (int i = 0; i < tables[0]->Count(); ++i)
        if (auto* row = dynamic_cast<TRptRow*>(tables[0]->Rpt(i)))
            ruled.push_back(FindAll<TRptLinerBegin>(row).size() > 0 ? 1 : 0);
    // Header, weights row, then slab (1 rule), srednji (2), dober (2).
    EXPECT_EQ(ruled, std::vector<int>({1, 1, 1, 0, 1, 0, 1}));
}

// A null model gives no report; a null attribute gives an empty one.
TEST(LumoRpt, FunctionReportEdges) {
    TTestModel m;
    EXPECT_EQ(CreateFunctionReport(nullptr, nullptr, m.A, nullptr, nullptr), nullptr);
    auto empty = CreateFunctionReport(m.Model.get(), m.A->Funct(), nullptr, nullptr, nullptr);
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->Count(), 0);
    m.Model->Settings().SetFncShowWeights(false);
    // F has no function, so the report shows the heading, the input header and "<nedefinirana>";
    // weights are off so no weights row appears.
    auto none = CreateFunctionReport(m.Model.get(), nullptr, m.F, nullptr, nullptr);
    EXPECT_EQ(DataLines(none.get()),
              QStringList({"Odločitvena pravila", " \tG\tF", "<nedefinirana>"}));
    // Status lines under their own heading.
    m.Model->Settings().SetFncStatus(true);
    m.A->Funct()->SetRuleEntered(0, false);
    // After one rule is cleared and the function updated, the function has status lines to report.
    m.A->Funct()->UpdateFunction(false);
    auto status = CreateFunctionReport(m.Model.get(), m.A->Funct(), m.A, nullptr, nullptr);
    TStrList lines;
    m.A->Funct()->FunctionStatusReport(lines);
    ASSERT_GT(lines.Count(), 0);
    const QStringList data = DataLines(status.get());
    const int heading = data.indexOf("Status funkcije");
    ASSERT_GE(heading, 0);
    // The first line under "Status funkcije" must equal the function's own first status line.
    EXPECT_EQ(data.value(heading + 1), lines.Strings(0));
}

// SetSelectedWeights picks which weight columns to show; the empty set gives an empty part.
TEST(LumoRpt, WeightsPartCarriesGlobalWeightsDown) {
    TTestModel m;
    TLumoSettings& s = m.Model->Settings();
    s.SetWeightDec(2);
    s.SetSelectedWeights({});
    EXPECT_EQ(ModelReport(m, {6})->Count(), 0);
    // Indexes 0 to 3 select the four columns Lokalne, Globalne, Lok.norm. and Glob.norm., in that
    // order.
    s.SetSelectedWeights({0, 1, 2, 3});
    // A = B + C exactly on its lower part would be linear; make both functions linear.
    TLumoFunction* fa = m.A->Funct();
    // B + C reaches 1 + 2 = 3, so A needs four values for the exact sum with no cap at 2.
    m.A->SetScale(MakeScale(4));
    fa = m.A->CreateFunct();
    // All six combinations are entered as b + c, making A's function linear like C's d + e.
    for (int b = 0; b < 2; ++b)
        for (int c = 0; c < 3; ++c)
            Enter(fa, {b, c}, b + c);
    const QStringList data = DataLines(ModelReport(m, {6}).get());
    // Local weights 50/50; normalised (by scale size) 1:2 for B and C and 1:1 for D and E.
    // D's global weight is 50 % of C's 50 %, its normalised global 50 % of 66.67 %.
    EXPECT_EQ(data,
              QStringList({"Povprečne uteži", "Kriterij\tLokalne\tGlobalne\tLok.norm.\tGlob.norm.",
                           "A", " B\t50.00\t50.00\t33.33\t33.33", " C\t50.00\t50.00\t66.67\t66.67",
                           "  D\t50.00\t25.00\t50.00\t33.33", "  E\t50.00\t25.00\t50.00\t33.33",
                           "F", " G\t?"}));
    s.SetSelectedWeights({1});
    // With only index 1 selected, D's row carries just its global weight, 50 % of C's 50 %.
    EXPECT_EQ(DataLines(ModelReport(m, {6}).get()).value(5), "  D\t25.00");
}

// The name holds each XML special character and the description a line break, so escaping and line
// handling are both exercised.
TEST(LumoRpt, EveryPartWritesWellFormedHtml) {
    TTestModel m(2);
    m.SetOption(0, 0, 1, 1);
    m.Model->SetName(QStringLiteral("Model <&> \"x\""));
    m.Model->SetDescription(QStringLiteral("a\nb"));
    m.Model->Settings().SetFncStatus(true);
    // Parts are checked one by one first, so a failure names the part that wrote the bad markup.
    for (int part = 0; part <= 7; ++part) {
        auto report = ModelReport(m, {part});
        EXPECT_EQ(XmlProblem(HtmlOf(report.get())), QString()) << "part " << part;
    }
    auto all = ModelReport(m, {0, 1, 2, 3, 4, 5, 6, 7});
    const QString html = HtmlOf(all.get());
    // XmlProblem returns an empty string for well-formed markup; it also runs xmllint when one is
    // installed.
    EXPECT_EQ(XmlProblem(html), QString());
    EXPECT_TRUE(html.contains(QStringLiteral("Drevo kriterijev")));
}
