// TLumoFunction's analyses and weights: names, settings and weight state around the rule-table
// computations.
#include "model/LumoModel.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

// Checks the weight, prediction, projection, report and symmetry analyses of TLumoFunction. Each
// test builds a small table with FunctionFixture, fills rule values directly or through Enter, and
// then reads the analysis results. In the weight tests, the result of the linear fit shows in
// three places: KNState, the UseWeights flag and the weight mark in FunctStatus. For example, "OW"
// appears after a successful fit and plain "O" after a failed one.
TEST(FunctionWeights, LocalWeightsOfASumTable) {
    FunctionFixture fn({2, 3}, 4);
    for (int r = 0; r < fn.f->Count(); ++r) {
        const intarray a = fn.f->ArgValues(r);
        // The value is the exact sum x0+x1, so the fit reproduces it with no error, LinDistance is
        // 0, and WeightedActual at (1,2) gives 1+2=3.
        fn.f->SetRuleValue(r, TRuleValue{a[0] + a[1], a[0] + a[1], true});
    }
    fn.f->CalcActualWeights(true);
    ASSERT_EQ(fn.f->WeightFactors.size(), 3u);
    EXPECT_NEAR(fn.f->WeightFactors[0], 1.0, 1e-9);
    EXPECT_NEAR(fn.f->WeightFactors[1], 1.0, 1e-9);
    EXPECT_NEAR(fn.f->WeightFactors[2], 0.0, 1e-9);
    EXPECT_NEAR(fn.f->ActualWeights[0], 50.0, 1e-9);
    // Both raw weights are 50, but the normalised ones split 1:2, in the same ratio as the value
    // ranges of x0 (0..1) and x1 (0..2).
    EXPECT_NEAR(fn.f->NormActualWeights[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(fn.f->NormActualWeights[1], 200.0 / 3, 1e-9);
    EXPECT_EQ(fn.f->LinCount(true, true), 6);
    EXPECT_NEAR(fn.f->LinDistance(true), 0.0, 1e-9);
    EXPECT_NEAR(fn.f->WeightedActual(fn.f->RuleIndex({1, 2})), 3.0, 1e-9);
}

TEST(FunctionWeights, SingularSystemGivesZeroWeights) {
    FunctionFixture fn({2, 2}, 3);
    // A single entered rule cannot determine two weights, so every actual weight stays 0.
    Enter(fn.f, {0, 0}, 1);
    fn.f->CalcActualWeights(false);
    EXPECT_EQ(fn.f->ActualWeights, (floatarray{0.0, 0.0}));
}

TEST(FunctionWeights, FailedSlopeFitSwitchesWeightsOff) {
    FunctionFixture fn({2, 2}, 3);
    // With one entered rule the slope fit fails. The failure also switches UseWeights off, even
    // though it was set just before.
    Enter(fn.f, {1, 1}, 2);
    fn.f->SetUseWeights(true);
    fn.f->CalcWeightKN(false);
    EXPECT_EQ(fn.f->KNState(), -1);
    EXPECT_FALSE(fn.f->UseWeights());
    EXPECT_EQ(fn.f->FunctStatus(), "O") << "no weight mark: the fit failed";
}

TEST(FunctionWeights, WeightsPredictNonEnteredRulesWithinTheirInterval) {
    FunctionFixture fn({3, 3}, 5);
    // Entered: the sum of the arguments on the corners.
    for (auto [a, b] : {std::pair{0, 0}, {0, 2}, {2, 0}, {2, 2}, {1, 1}})
        Enter(fn.f, {a, b}, a + b);
    fn.f->SetUseWeights(true);
    fn.f->UpdateFunction(false);
    // Five entered points of a plane fix the fit exactly. Every non-entered rule then gets the
    // crisp value a+b, for example (0,1) becomes 1-1.
    EXPECT_EQ(fn.f->KNState(), 1);
    EXPECT_TRUE(fn.f->UseWeights());
    EXPECT_EQ(fn.f->FunctStatus(), "OW");
    for (int r = 0; r < fn.f->Count(); ++r) {
        const intarray a = fn.f->ArgValues(r);
        EXPECT_EQ(fn.f->RuleValLow(r), a[0] + a[1]) << r;
        EXPECT_EQ(fn.f->RuleValHigh(r), a[0] + a[1]) << r;
    }
}

TEST(FunctionWeights, RoundingOfPredictions) {
    FunctionFixture fn({2, 2}, 4);
    for (int r = 0; r < fn.f->Count(); ++r)
        fn.f->SetRuleValue(r, TRuleValue{r % 4, r % 4, true});
    // Only the first argument weighs: the rules with x0 = 0 have the mean value 0.5, those with
    // x0 = 1 the mean 2.5, so the fit predicts exact halves.
    fn.f->RequiredWeights = {1.0, 0.0};
    fn.f->CalcWeightKN(true);
    ASSERT_EQ(fn.f->KNState(), 1);
    const double w0 = fn.f->Weighted(0);
    const double w2 = fn.f->Weighted(2);
    EXPECT_NEAR(w0, 0.5, 1e-9);
    EXPECT_NEAR(w2, 2.5, 1e-9);
    // With rounding 0, the halves 0.5 and 2.5 go to 0 and 2. Rounding 1 moves them up to 1 and 3,
    // and rounding -1 moves them down to 0 and 2.
    struct Case {
        int rounding, rule, expected;
    } cases[] = {{0, 0, 0}, {1, 0, 1}, {-1, 0, 0}, {0, 2, 2}, {1, 2, 3}, {-1, 2, 2}};
    for (const Case& c : cases) {
        fn.f->SetRounding(c.rounding);
        EXPECT_EQ(fn.f->WeightVal(c.rule), c.expected) << c.rounding << " " << c.rule;
    }
}

TEST(FunctionWeights, ProjectionsCutThroughTheTable) {
    FunctionFixture fn({2, 3, 4}, 3);
    for (int r = 0; r < fn.f->Count(); ++r)
        fn.f->SetRuleValue(r, TRuleValue{r % 3, r % 3, r % 2 == 0});
    // Projection2 takes one character per argument. QChar(0) marks the row argument, QChar(1)
    // marks the column argument, and the digit '1' fixes x1 at 1, so the cut is indexed [x0][x2].
    const QString proj = QString(QChar(0)) + QChar(u'1') + QChar(1);
    const TRuleArray2 cut = fn.f->Projection2(proj);
    ASSERT_EQ(cut.size(), 2u);
    ASSERT_EQ(cut[0].size(), 4u);
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cut[a][c], fn.f->RuleValue(fn.f->RuleIndex({a, 1, c})));
    EXPECT_TRUE(fn.f->Projection2(QString(QChar(0)) + u'1' + u'2').empty()) << "no column mark";
    EXPECT_TRUE(fn.f->Projection2(QString(QChar(0)) + QChar(1)).empty()) << "wrong length";

    // '1' and '2' fix x0 and x1, and QChar(0) marks x2 as the running argument, giving a line of 4
    // rules.
    const TRuleArray1 line = fn.f->Projection1(QString(u'1') + u'2' + QChar(0));
    ASSERT_EQ(line.size(), 4u);
    EXPECT_EQ(line[3], fn.f->RuleValue(fn.f->RuleIndex({1, 2, 3})));

    const TRuleArray1 sums = fn.f->ProjSum(0, true);
    ASSERT_EQ(sums.size(), 2u);
    // The first 12 rules (3*4) are those with x0=0. Their lows r%3 sum to 4*(0+1+2)=12, and
    // because only the even rules are entered, the sum is not marked entered.
    int low = 0;
    for (int r = 0; r < 12; ++r)
        low += r % 3;
    EXPECT_EQ(sums[0].Low, low);
    EXPECT_FALSE(sums[0].Entered);
    // Argument index 3 does not exist in a three-argument table, so ProjSum returns nothing.
    EXPECT_TRUE(fn.f->ProjSum(3, true).empty());
}

TEST(FunctionAnalysis, StatusReportNamesInputsAndValues) {
    FunctionFixture fn({2, 3}, 3, ordDescending);
    // The value depends only on x0.
    for (int r = 0; r < fn.f->Count(); ++r)
        fn.f->SetRuleValue(r, TRuleValue{fn.f->ArgVal(0, r) + 1, fn.f->ArgVal(0, r) + 1, true});
    TStrList report;
    fn.f->FunctionStatusReport(report);
    EXPECT_EQ(report.Texts(),
              (QStringList{QString::fromUtf8("Med funkcijskimi spremenljivkami je 1 padajočih; "
                                             "priporočljiv je obrat v naraščajoče"),
                           "Funkcija ne preslika v vrednost(i): v0",
                           "Funkcija ima 6 nekonsistentnih pravil",
                           "Atribut \"x1\" ne vpliva na funkcijsko vrednost"}));
    EXPECT_TRUE(fn.f->ArgAffects(0));
    EXPECT_FALSE(fn.f->ArgAffects(1));
    EXPECT_EQ(fn.f->ArgActualOrder(0), asoAscending);
    EXPECT_EQ(fn.f->ArgActualOrder(1), asoConstant);
}

TEST(FunctionAnalysis, ComplexRulesFollowTheEnteredSetting) {
    FunctionFixture fn({2, 2}, 2);
    TLumoSettings settings;
    TStrList boxes;
    TLumoFunction::ComplexRules(fn.f, 1, boxes, &settings);
    // No rule is entered, so every rule of the 2x2 table admits value 1 and the result is a single
    // box.
    EXPECT_EQ(boxes.Texts(), QStringList{"0011"}) << "every rule admits 1";
    settings.SetFncEntered(true);
    TLumoFunction::ComplexRules(fn.f, 1, boxes, &settings);
    EXPECT_TRUE(boxes.Texts().isEmpty()) << "no entered rule to start from";
    TLumoFunction empty;
    TLumoFunction::ComplexRules(&empty, 0, boxes, nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(FunctionAnalysis, SymmetryOfArguments) {
    FunctionFixture fn({3, 3}, 5);
    for (int r = 0; r < fn.f->Count(); ++r)
        fn.f->SetRuleVal(r, fn.f->ArgVal(0, r) + fn.f->ArgVal(1, r));
    EXPECT_TRUE(fn.f->IsSymmetric());
    EXPECT_DOUBLE_EQ(fn.f->ArgSymmetricity(0), 1.0);
    // Setting (0,1) to 4 while (1,0) keeps 1 breaks the exchange of x0 and x1.
    fn.f->SetRuleVal(fn.f->RuleIndex({0, 1}), 4);
    EXPECT_FALSE(fn.f->ArgIsSymmetricWith(0, 1));
    EXPECT_DOUBLE_EQ(fn.f->ArgSymmetricity(0), 0.0);
}
