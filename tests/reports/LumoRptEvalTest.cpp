// The evaluation and analysis reports: evaluation results and chart parts, plus/minus-1
// analysis, selective explanation, comparison of options and the generator's results.
#include "LumoRptTestSupport.h"

#include "base/Lists.h"
#include "engines/GeneratorRun.h"
#include "engines/LumoGenerator.h"

#include <algorithm>

using namespace lumo;
using namespace lumo::test;

namespace {

// Builds the model report for the given part numbers with a default font, using TestContext unless
// a context is passed.
std::unique_ptr<TReport> ModelReport(TTestModel& AModel, const TByteSet& AParts,
                                     const TReportContext& AContext = TestContext()) {
    const TFont font;
    return CreateModelReport(AModel.Model.get(), AParts, &font, nullptr, AContext);
}

// Finds tables at any depth, not only at the top level.
std::vector<TRptTable*> Tables(TReport* AReport) {
    return FindAll<TRptTable>(AReport);
}

// The sections at the top of the report body.
std::vector<TRptSection*> Parts(TReport* AReport) {
    // Only top-level sections count; nested sections and other elements are skipped.
    std::vector<TRptSection*> parts;
    for (int i = 0; i < AReport->Count(); ++i)
        if (auto* s = dynamic_cast<TRptSection*>(AReport->Rpt(i)))
            parts.push_back(s);
    return parts;
}

QString Heading(TRptSection* APart) {
    // The heading is the text of the section's first child, read as a group.
    return ChildTexts(static_cast<TRptGroup*>(APart->Rpt(0)));
}

} // namespace

TEST(LumoRptEval, EvaluationResultsComeInBlocksOfSelectedOptions) {
    TTestModel m(13);
    // Here SetOption takes the option, then B, D and E: B alternates 0, 1 with the index, D = 0
    // and E = 1. So C = 1 and A = min(2, B + 1): option 0 gives 1 (srednji), option 1 gives 2
    // (dober).
    for (int o = 0; o < 13; ++o)
        m.SetOption(o, o % 2, 0, 1);
    // Index 2 is O3; the header row shows O2 followed directly by O4.
    m.Model->SetSelected(2, false); // O3 is left out without a gap
    auto report = ModelReport(m, {7});
    const std::vector<TRptTable*> tables = Tables(report.get());
    // Twelve selected options, five per block: 5 + 5 + 2 options plus the criterion column give 6,
    // 6 and 3 fields.
    ASSERT_EQ(tables.size(), 3u);
    EXPECT_EQ(tables[0]->FieldCount(), 6);
    EXPECT_EQ(tables[1]->FieldCount(), 6);
    EXPECT_EQ(tables[2]->FieldCount(), 3);
    const std::vector<TRptSection*> parts = Parts(report.get());
    ASSERT_EQ(parts.size(), 3u);
    // Only the first part shows the heading; continuation parts have an empty one but keep the
    // same title.
    EXPECT_EQ(Heading(parts[0]), "Rezultati vrednotenja");
    EXPECT_EQ(Heading(parts[1]), "");
    EXPECT_EQ(Heading(parts[2]), "");
    for (TRptSection* part : parts)
        EXPECT_EQ(part->Title(), "Rezultati vrednotenja");
    const QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(1), "Kriterij\tO1\tO2\tO4\tO5\tO6");
    EXPECT_TRUE(data.contains("Kriterij\tO7\tO8\tO9\tO10\tO11"));
    EXPECT_TRUE(data.contains("Kriterij\tO12\tO13"));
    // A = min(2, B + C), C = D + E = 1.
    EXPECT_EQ(data.value(2), "A\tsrednji\tdober\tdober\tsrednji\tdober");
    EXPECT_EQ(data.value(4), " C\tc1\tc1\tc1\tc1\tc1");
}

TEST(LumoRptEval, EvaluationValueSetsAndTrim) {
    TTestModel m(2);
    m.SetOption(0, 0, 0, 0);
    // B gets a two-value set and D the whole range; Modify is called after these direct changes,
    // before the report is built.
    m.B->SetOptVal(1, QStringLiteral("01"));
    m.D->SetOptVal(1, QStringLiteral("*"));
    m.Model->Modify();
    // A trim of 3 cuts each value name: "slab" → "sla", "nizek" → "niz", "visok" → "vis". A set is
    // joined with "; ".
    m.Model->Settings().SetEvalTrim(3);
    const QStringList data = DataLines(ModelReport(m, {7}).get());
    EXPECT_EQ(data.value(2), "A\tsla\t*"); // every value: undefined
    EXPECT_EQ(data.value(3), " B\tniz\tniz; vis");
    EXPECT_EQ(data.value(5), "  D\td0\t*");
    EXPECT_EQ(data.value(7), "F\t*\t*"); // no function: undefined
}

TEST(LumoRptEval, NoSelectedOptionsNoEvaluationPart) {
    TTestModel m(2);
    m.Model->SetSelected(0, false);
    m.Model->SetSelected(1, false);
    // With nothing selected the report has no elements at all, not even an empty part.
    EXPECT_EQ(ModelReport(m, {7})->Count(), 0);
}

TEST(LumoRptEval, ChartPartFillsItsOwnPage) {
    TTestModel m;
    int drawn = 0;
    TReportContext context = TestContext();
    // The chart has a paint callback for print and a 4 × 3 image producer for HTML.
    context.Chart = TReportChart{[&drawn](TCanvas*, const TRect&, TParam*) { ++drawn; },
                                 [] { return std::optional<TRgbaImage>(TRgbaImage(4, 3)); }};
    auto report = ModelReport(m, {1, 8}, context);
    EXPECT_EQ(report->VExtAlign(), eFill);
    const std::vector<TRptSection*> parts = Parts(report.get());
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[1]->Title(), "Grafikon");
    // The chart part's page break value is -2, and it fills its page vertically.
    EXPECT_EQ(parts[1]->PageBreak(), -2);
    EXPECT_EQ(parts[1]->VExtAlign(), eFill);
    const std::vector<TRptDraw*> draws = FindAll<TRptDraw>(report.get());
    ASSERT_EQ(draws.size(), 1u);
    EXPECT_EQ(draws[0]->Width(), Dimension(0, uUnit));
    EXPECT_EQ(draws[0]->ExtAlign(), (TExtAligns{eFill, eFill}));
    ASSERT_NE(draws[0]->Param(), nullptr);
    EXPECT_EQ(draws[0]->Param()->Value(), 0);
    // On a 60 × 30 text page the chart lands on a page of its own.
    const std::vector<QStringList> pages = TextPages(report.get(), 60, 30);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_TRUE(pages[1].join('\n').contains("*Graphic*"));
    const QString html = HtmlOf(report.get());
    EXPECT_TRUE(html.contains("data:image/gif;base64,"));
    EXPECT_EQ(XmlProblem(html), QString());
}

TEST(LumoRptEval, ChartRectanglesKeepTheChartsProportions) {
    struct TCase {
        TRect Rect;
        int H, W;
        TRect Fitted;
    };
    // Rectangles are inclusive, so {0,0,99,99} is 100 × 100. For H 50 and W 100 the height becomes
    // 100 × 50 / 100 = 50, so the bottom is 49. In the third case, 100 × 50 with H = W = 1 becomes
    // 50 × 50, so the right edge is 10 + 49 = 59.
    const TCase cases[] = {
        {{0, 0, 99, 99}, 50, 100, {0, 0, 99, 49}},   // too high: the bottom moves up
        {{0, 0, 99, 99}, 100, 50, {0, 0, 49, 99}},   // too wide: the right side moves in
        {{10, 20, 109, 69}, 1, 1, {10, 20, 59, 69}}, // sizes below 2 count as 1
        {{0, 0, 99, 49}, 50, 100, {0, 0, 99, 49}},   // already fitting
    };
    for (const TCase& c : cases)
        EXPECT_EQ(FitChartRect(c.Rect, c.H, c.W), c.Fitted);
    // A 100 × 50 rectangle split in four, with column 50 and row 25 left empty as gaps: left
    // 0..49, right 51..99, top 0..24, bottom 26..49.
    const std::array<TRect, 4> q = ChartQuadrants(TRect{0, 0, 99, 49});
    EXPECT_EQ(q[0], (TRect{0, 0, 49, 24}));
    EXPECT_EQ(q[1], (TRect{51, 0, 99, 24}));
    EXPECT_EQ(q[2], (TRect{0, 26, 49, 49}));
    EXPECT_EQ(q[3], (TRect{51, 26, 99, 49}));
}

TEST(LumoRptEval, PlusMinusShowsOnlyChangesAndMarksScaleEnds) {
    TTestModel m(1);
    m.Model->Options().SetStrings(0, QStringLiteral("Ena"));
    m.SetOption(0, 0, 0, 1); // B lowest; C = 1; A = srednji
    m.Model->Evaluation();
    TStrList val, low, high;
    // Sensitivity fills the value, lowered and raised lists for option 0, and these lists feed the
    // report.
    m.A->Sensitivity(0, val, low, high);
    auto report =
        CreatePlusMinusReport(m.Model.get(), 0, val, low, high, nullptr, nullptr, TestContext());
    ASSERT_NE(report, nullptr);
    const QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(0), "Analiza \"plus/minus 1\"");
    EXPECT_EQ(data.value(1), "Kriterij\t-1\tEna\t+1");
    // The analysed attribute: blanks around its value.
    EXPECT_EQ(data.value(2), "A\t \tsrednji");
    // B at its lowest: "[" below; raising it gives dober.
    EXPECT_EQ(data.value(3), " B\t[\tnizek\tdober");
    // D lowest; raising D makes C = 2 and A dober.
    EXPECT_EQ(data.value(4), "  D\t[\td0\tdober");
    // E highest; lowering E gives C = 0 and A slab.
    EXPECT_EQ(data.value(5), "  E\tslab\te1\t]");
    // The scale-end marker is right-aligned in its cell.
    EXPECT_TRUE(FindText(report.get(), "[")->HIntAlign() == iEnd);
    EXPECT_EQ(XmlProblem(HtmlOf(report.get())), QString());
    // Lists of different lengths or no entries give no report.
    low.Add(QString());
    EXPECT_EQ(
        CreatePlusMinusReport(m.Model.get(), 0, val, low, high, nullptr, nullptr, TestContext()),
        nullptr);
    TStrList none;
    EXPECT_EQ(
        CreatePlusMinusReport(m.Model.get(), 0, none, none, none, nullptr, nullptr, TestContext()),
        nullptr);
}

TEST(LumoRptEval, PlusMinusUnchangedValueIsBlank) {
    TTestModel m(1);
    // B = 1 and D = E = 1, so C = 2 and A = min(2, B + 2) = 2 for any B.
    m.SetOption(0, 1, 1, 1); // A = dober whatever B does: min(2, B + 2)
    m.Model->Evaluation();
    TStrList val, low, high;
    m.A->Sensitivity(0, val, low, high);
    auto report =
        CreatePlusMinusReport(m.Model.get(), 0, val, low, high, nullptr, nullptr, TestContext());
    // Lowering B leaves A at dober, so that cell is blank; B is already at its top, so the raised
    // cell shows "]".
    EXPECT_EQ(DataLines(report.get()).value(3), " B\t \tvisok\t]");
}

TEST(LumoRptEval, SelectiveExplanationWithoutWeaknesses) {
    TTestModel m(1);
    // F gets no scale, so it cannot count as a weakness or a strength.
    m.F->SetScale(nullptr);
    m.SetOption(0, 1, 1, 1, 1); // nothing at the worst end of its scale
    auto report = CreateSelExplReport(m.Model.get(), 0, nullptr, nullptr, TestContext());
    const QStringList data = DataLines(report.get());
    // With no weaknesses a placeholder line stands in for the table, followed by an empty line.
    EXPECT_EQ(data.mid(0, 3), QStringList({"Slabosti", "Jih ni", ""}));
    EXPECT_EQ(data.value(3), "Prednosti");
    EXPECT_EQ(data.value(4), "Kriterij\tO1");
    for (TRptSection* part : Parts(report.get()))
        EXPECT_EQ(part->Title(), "Selektivna razlaga");
    EXPECT_EQ(XmlProblem(HtmlOf(report.get())), QString());
}

TEST(LumoRptEval, SelectiveExplanationGroupsConnectedPieces) {
    TTestModel m(1);
    // The ends of every scale are bad and good. Good: A dober, B visok, D d1; C (c1) is not, so
    // D starts a group of its own. Bad: E e0 only.
    m.F->SetScale(nullptr);
    // B = 1, D = 1 and E = 0, so C = D + E = 1.
    m.SetOption(0, 1, 1, 0, 1);
    auto report = CreateSelExplReport(m.Model.get(), 0, nullptr, nullptr, TestContext());
    const QStringList data = DataLines(report.get());
    // Only E is bad; it is listed under the criterion header with its tree indent.
    EXPECT_EQ(data.mid(0, 4), QStringList({"Slabosti", "Kriterij\tO1", "  E\te0", ""}));
    const int strong = data.indexOf("Prednosti");
    ASSERT_GT(strong, 0);
    // A and B are connected and form one group; C breaks the chain, so D follows after an empty
    // line.
    EXPECT_EQ(data.mid(strong + 1, 5),
              QStringList({"Kriterij\tO1", "A\tdober", " B\tvisok", "", "  D\td1"}));
}

TEST(LumoRptEval, CompareBlanksEqualValues) {
    TTestModel m(3);
    m.SetOption(0, 0, 0, 1);
    m.SetOption(1, 0, 1, 1);
    m.SetOption(2, 1, 0, 1);
    // One compared option per block, with the reference option O1 repeated in each.
    m.Model->Settings().SetEvalColumns(1);
    auto report = CreateCompareReport(m.Model.get(), {0, 1, 2}, nullptr, nullptr, TestContext());
    const std::vector<TRptTable*> tables = Tables(report.get());
    ASSERT_EQ(tables.size(), 2u); // one compared option per block
    const QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(0), "Primerjava variant");
    EXPECT_EQ(data.value(1), "Kriterij\tO1\tO2");
    EXPECT_EQ(data.value(2), "A\tsrednji\tdober");
    // O2 has the same B as O1 (nizek), so its cell is blank.
    EXPECT_EQ(data.value(3), " B\tnizek");
    EXPECT_TRUE(data.contains("Kriterij\tO1\tO3"));
    EXPECT_EQ(Heading(Parts(report.get())[1]), "");
    EXPECT_EQ(XmlProblem(HtmlOf(report.get())), QString());
    // Only the reference option: no table.
    auto alone = CreateCompareReport(m.Model.get(), {0}, nullptr, nullptr, TestContext());
    ASSERT_NE(alone, nullptr);
    EXPECT_TRUE(Tables(alone.get()).empty());
}

TEST(LumoRptEval, GeneratorResultsOnePerTableWithOneColumn) {
    TTestModel m(1);
    m.Model->Options().SetStrings(0, QStringLiteral("Start"));
    m.SetOption(0, 0, 0, 0);
    m.Model->Evaluation();
    TLumoGenerator generator(m.A);
    TLumoAttributeList constants;
    constants.Add(m.E);
    generator.SetConstants(&constants);
    const std::unique_ptr<TLumoAttributeList> list = generator.Attributes();
    // Places each value at its attribute's index in the generator's list, so results follow the
    // list order whatever order Attributes returns.
    auto result = [&](int a, int b, int c, int d, int e) {
        intarray r(static_cast<size_t>(list->Count()), 0);
        const std::pair<TLumoAttribute*, int> values[] = {
            {m.A, a}, {m.B, b}, {m.C, c}, {m.D, d}, {m.E, e}};
        for (const auto& [att, v] : values)
            r[static_cast<size_t>(list->IndexOf(att))] = v;
        return r;
    };
    const std::vector<intarray> results = {result(1, 1, 0, 0, 0), result(1, 0, 1, 1, 0)};
    // No results, or no generator, gives no report.
    EXPECT_EQ(
        CreateGeneratorReport(m.Model.get(), 0, &generator, nullptr, nullptr, std::vector<intarray>{}, TestContext()),
        nullptr);
    EXPECT_EQ(
        CreateGeneratorReport(m.Model.get(), 0, nullptr, nullptr, nullptr, results, TestContext()),
        nullptr);
    m.Model->Settings().SetEvalColumns(1);
    auto report = CreateGeneratorReport(m.Model.get(), 0, &generator, nullptr, nullptr, results,
                                        TestContext());
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(Tables(report.get()).size(), 2u);
    const QStringList data = DataLines(report.get());
    EXPECT_EQ(data.value(0), "Generator variant");
    EXPECT_EQ(data.value(1), "Kriterij\tStart\t1");
    // Cells equal to the starting option are blank. Result 1 keeps C = 0 and D = 0, so only A and
    // B show, and the constant E is marked with a dot.
    EXPECT_EQ(data.mid(2, 5), QStringList({"A\tslab\tsrednji", " B\tnizek\tvisok", " C\tc0",
                                           "  D\td0", "  E\te0\t."}));
    EXPECT_TRUE(data.contains("Kriterij\tStart\t2"));
    EXPECT_EQ(Tables(report.get())[0]->Title(), "Rezultati vrednotenja");
    EXPECT_EQ(Heading(Parts(report.get())[1]), "");
    EXPECT_EQ(XmlProblem(HtmlOf(report.get())), QString());
    // Two results fit one table with the default of five columns.
    m.Model->Settings().SetEvalColumns(0);
    report = CreateGeneratorReport(m.Model.get(), 0, &generator, nullptr, nullptr, results,
                                   TestContext());
    EXPECT_EQ(DataLines(report.get()).value(1), "Kriterij\tStart\t1\t2");
}

TEST(LumoRptEval, GeneratorRunMarksItsConstantsWithADot) {
    TTestModel m(1);
    m.SetOption(0, 0, 0, 0);
    TGenerateRequest request;
    request.Goal = m.A;
    request.Constants = {m.E};
    const TGenerateResult run = RunGenerator(*m.Model, request);
    ASSERT_FALSE(run.Solutions.empty());
    // One value per attribute of the generator's list, as the report takes the results.
    const std::unique_ptr<TLumoAttributeList> list = run.Generator->Attributes();
    std::vector<intarray> results;
    for (const std::vector<intarray>& solution : run.Solutions) {
        intarray row;
        // Each solution holds one vector per attribute in run.Attributes order; this loop reorders
        // them into the generator list's order and takes the first value of each.
        for (int k = 0; k < list->Count(); ++k) {
            const auto at =
                std::find(run.Attributes.begin(), run.Attributes.end(), list->Objects(k));
            row.push_back(solution[static_cast<size_t>(at - run.Attributes.begin())].front());
        }
        results.push_back(std::move(row));
    }
    auto report = CreateGeneratorReport(m.Model.get(), 0, run.Generator.get(), nullptr, nullptr,
                                        results, TestContext());
    ASSERT_NE(report, nullptr);
    const QStringList data = DataLines(report.get());
    // One dot per result, separated by tabs, as the constant E shows across every result column.
    const QString dots =
        QStringList(static_cast<int>(results.size()), QStringLiteral(".")).join('\t');
    EXPECT_TRUE(data.contains("  E\te0\t" + dots)) << data.join('\n').toStdString();
    // An unchanged value of an attribute that may change stays blank.
    for (const QString& line : data) {
        // D is not a constant, so its line must carry no dot even where its value is unchanged.
        if (line.startsWith(QStringLiteral("  D\t"))) {
            EXPECT_FALSE(line.contains(QChar('.'))) << line.toStdString();
        }
    }
}
