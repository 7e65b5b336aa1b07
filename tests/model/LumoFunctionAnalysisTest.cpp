// The analysis and weight operations of TLumoFunction on real attributes and scales, and the
// function update that runs consistency, derivation and weights.
#include "model/FunctionSummary.h"
#include "model/LumoFunction.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

namespace {

// Returns the texts as a QStringList so EXPECT_EQ can compare whole reports.
QStringList Lines(const TStrList& list) {
    return list.Texts();
}

} // namespace

TEST(LumoFunctionAnalysis, InconsistentEntrySwitchesConsistencyOff) {
    FunctionFixture fx({2, 2}, 3);
    // On its own, (0,0) = 2 is consistent with ascending inputs.
    Enter(fx.f, {0, 0}, 2);
    fx.f->UpdateFunction(false);
    EXPECT_EQ(fx.f->CstState(), 1);
    EXPECT_EQ(fx.f->FunctStatus(), "Ow");
    // (1,1) is at least (0,0) in both inputs but gets a lower value, which contradicts the order.
    Enter(fx.f, {1, 1}, 1);
    fx.f->UpdateFunction(false);
    EXPECT_EQ(fx.f->CstState(), -1);
    EXPECT_FALSE(fx.f->UseConsist());
    // Both rules of the clash are counted; rule 0's partner is rule 3, the (1,1) corner of the
    // four rules.
    EXPECT_EQ(fx.f->CountInconsistentRules(), 2);
    EXPECT_EQ(fx.f->RuleInconsistentWith(0), intarray({3}));
    // Consistency off: the rules not entered are left undefined.
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "0-2");
    EXPECT_EQ(fx.f->FunctStatus(), "Xw");
}

TEST(LumoFunctionAnalysis, ConsistentRulesAgreeWithTheRuleByRuleTest) {
    // Ascending and descending inputs, an entered pair that contradicts the orders and a few
    // rules that are consistent with everything.
    FunctionFixture fx({3, 2, 3}, 4, ordAscending, {ordAscending, ordDescending, ordAscending});
    // (0,1,0) = 3 clashes with (2,0,2) = 1: the second input is descending, so (2,0,2) is at least
    // as good in every input yet has the lower value.
    Enter(fx.f, {0, 1, 0}, 3);
    Enter(fx.f, {2, 0, 2}, 1);
    Enter(fx.f, {1, 1, 1}, 2);
    Enter(fx.f, {0, 0, 0}, 0);
    fx.f->UpdateFunction(false);
    // The bulk result must match the rule-by-rule check for every rule; requiring at least one
    // inconsistency keeps the comparison from being trivial.
    const std::vector<bool> ok = fx.f->ConsistentRules();
    ASSERT_EQ(static_cast<int>(ok.size()), fx.f->Count());
    int inconsistent = 0;
    for (int r = 0; r < fx.f->Count(); ++r) {
        EXPECT_EQ(ok[static_cast<size_t>(r)], fx.f->RuleIsConsistent(r)) << r;
        inconsistent += ok[static_cast<size_t>(r)] ? 0 : 1;
    }
    EXPECT_GT(inconsistent, 0);
}

TEST(LumoFunctionAnalysis, DescendingFunctionScaleIsConsistentForTheSameRules) {
    FunctionFixture fx({2, 2}, 3, ordDescending);
    // With a descending function scale, the same two values no longer clash.
    Enter(fx.f, {0, 0}, 2);
    Enter(fx.f, {1, 1}, 1);
    fx.f->UpdateFunction(false);
    EXPECT_EQ(fx.f->CstState(), 1);
    EXPECT_TRUE(fx.f->UseConsist());
}

TEST(LumoFunctionAnalysis, StatusReportNamesInputsAndValues) {
    FunctionFixture fx({2, 3}, 3, ordAscending, {ordAscending, ordDescending});
    // The value copies the first input, so x1 never matters and value 2 is never reached; x1 is
    // the one descending input.
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            Enter(fx.f, {a, b}, a);
    fx.f->UpdateFunction(false);
    TStrList report;
    report.Add("old line");
    // The report replaces the old line rather than appending to it.
    fx.f->FunctionStatusReport(report);
    EXPECT_EQ(Lines(report),
              QStringList({
                  "Med funkcijskimi spremenljivkami je 1 padajočih; priporočljiv je obrat v "
                  "naraščajoče",
                  "Funkcija ne preslika v vrednost(i): v2",
                  "Atribut \"x1\" ne vpliva na funkcijsko vrednost",
              }));
    EXPECT_TRUE(fx.f->ArgAffects(0));
    EXPECT_FALSE(fx.f->ArgAffects(1));
    // Only two arguments exist, so index 2 throws.
    EXPECT_THROW(fx.f->ArgAffects(2), EListError);
}

TEST(LumoFunctionAnalysis, StatusReportOfAnUndeterminedFunction) {
    FunctionFixture fx({2, 2}, 2);
    Enter(fx.f, {1, 1}, 1);
    fx.f->UpdateFunction(false);
    // Rules (0,0), (0,1) and (1,0) stay 0-1: determinedness 1/4.
    TStrList report;
    // The percentage is formatted with FloatToTextLocal, so the expected text follows the same
    // local number format.
    fx.f->FunctionStatusReport(report);
    // Both inputs affect the value and their two values act differently.
    EXPECT_EQ(
        Lines(report),
        QStringList({QString("Funkcija ni povsem določena: %1%").arg(FloatToTextLocal(25.0, 2))}));
}

TEST(LumoFunctionAnalysis, ComplexRulesFollowTheEnteredSetting) {
    FunctionFixture fx({3, 3}, 2);
    Enter(fx.f, {2, 2}, 1);
    Enter(fx.f, {0, 0}, 0);
    fx.f->UpdateFunction(false);
    // Derived: (2,2) is the only rule that must be 1; all others are 0-1.
    TLumoSettings settings;
    TStrList boxes;
    // settings carries the entered-only switch, which is still off for this call.
    TLumoFunction::ComplexRules(fx.f, 1, boxes, &settings);
    // Every rule but (0,0) admits 1: the two maximal boxes around it, each from its first seed.
    EXPECT_EQ(Lines(boxes), QStringList({"0122", "1022"}));
    settings.SetFncEntered(true);
    // Grown from the entered (0,0) only; every rule but (2,2) admits 0.
    TLumoFunction::ComplexRules(fx.f, 0, boxes, &settings);
    EXPECT_EQ(Lines(boxes), QStringList({"0021", "0012"}));
    TLumoFunction detached;
    // Each call clears boxes first, so a function without an attribute, or a null function, leaves
    // the list empty.
    TLumoFunction::ComplexRules(&detached, 0, boxes, &settings);
    EXPECT_EQ(boxes.Count(), 0);
    TLumoFunction::ComplexRules(nullptr, 0, boxes, nullptr);
    EXPECT_EQ(boxes.Count(), 0);
}

TEST(LumoFunctionAnalysis, OrdersAndSymmetry) {
    FunctionFixture fx({3, 3}, 5);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            Enter(fx.f, {a, b}, a + b);
    // a + b is ascending in both inputs and gives the same value when the inputs swap.
    fx.f->UpdateFunction(false);
    EXPECT_EQ(fx.f->ArgActualOrder(0), asoAscending);
    EXPECT_EQ(fx.f->ArgActualOrder(1), asoAscending);
    EXPECT_TRUE(fx.f->IsActuallyMonotone());
    EXPECT_TRUE(fx.f->IsSymmetric());
    EXPECT_DOUBLE_EQ(fx.f->ArgSymmetricity(0), 1.0);
    // Changing (0,1) to 0 while (1,0) stays 1 breaks the symmetry, and it is seen without calling
    // UpdateFunction.
    Enter(fx.f, {0, 1}, 0);
    EXPECT_FALSE(fx.f->ArgIsSymmetricWith(0, 1));
    EXPECT_DOUBLE_EQ(fx.f->ArgSymmetricity(1), 0.0);
    // Index 2 is past the two arguments.
    EXPECT_THROW(fx.f->ArgIsSymmetricWith(0, 2), EListError);
}

TEST(LumoFunctionWeights, LocalWeightsOfASum) {
    FunctionFixture fx({2, 3}, 4);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            Enter(fx.f, {a, b}, a + b);
    // CalcActualWeights(true) fits over all rules, giving the exact factors 1 and 1 with offset 0.
    fx.f->CalcActualWeights(true);
    ASSERT_EQ(fx.f->WeightFactors.size(), 3u);
    EXPECT_NEAR(fx.f->WeightFactors[0], 1.0, 1e-12);
    EXPECT_NEAR(fx.f->WeightFactors[1], 1.0, 1e-12);
    EXPECT_NEAR(fx.f->WeightFactors[2], 0.0, 1e-12);
    EXPECT_NEAR(fx.f->ActualWeights[0], 50.0, 1e-9);
    EXPECT_NEAR(fx.f->NormActualWeights[0], 100.0 / 3, 1e-9);
    EXPECT_NEAR(fx.f->NormActualWeights[1], 200.0 / 3, 1e-9);
    // Every rule lies on the fitted plane, so all six count and the distance is 0.
    EXPECT_EQ(fx.f->LinCount(true, false), 6);
    EXPECT_NEAR(fx.f->LinDistance(true), 0.0, 1e-12);
    // Rule 5 is (1,2), the only rule with a + b = 3.
    EXPECT_NEAR(fx.f->WeightedActual(5), 3.0, 1e-12);
    // The text has one tab-separated line per input, holding the local and normalized weights to
    // two decimals.
    EXPECT_EQ(FunctionWeightsText(*fx.f), QStringList({"x0\t50.00\t33.33", "x1\t50.00\t66.67"}));
}

TEST(LumoFunctionWeights, SingularFitGivesZeroWeightsAndKeepsFactors) {
    FunctionFixture fx({3, 3}, 3);
    Enter(fx.f, {1, 0}, 0);
    Enter(fx.f, {1, 2}, 2);
    // The preset factors show that a singular fit leaves them in place.
    fx.f->WeightFactors = {7, 7, 7};
    fx.f->CalcActualWeights(false); // the first argument is constant among the entered rules
    EXPECT_EQ(fx.f->ActualWeights, floatarray({0, 0}));
    EXPECT_EQ(fx.f->NormActualWeights, floatarray({0, 0}));
    EXPECT_EQ(fx.f->WeightFactors, floatarray({7, 7, 7}));
}

TEST(LumoFunctionWeights, OneEnteredRuleFailsTheSlopeFitAndSwitchesWeightsOff) {
    FunctionFixture fx({3, 3}, 3);
    fx.f->SetUseWeights(true);
    Enter(fx.f, {1, 1}, 1);
    fx.f->UpdateFunction(false);
    // A single entered rule gives no spread for the slope fit, so the state turns to -1, weights
    // are switched off and K stays 0.
    EXPECT_EQ(fx.f->KNState(), -1);
    EXPECT_FALSE(fx.f->UseWeights());
    EXPECT_EQ(fx.f->FunctK(), 0.0);
    EXPECT_EQ(fx.f->FunctStatus(), "O");
}

TEST(LumoFunctionWeights, WeightDerivedRulesStayInsideTheMonotoneIntervals) {
    FunctionFixture fx({3, 3, 3}, 5);
    Enter(fx.f, {0, 0, 0}, 0);
    Enter(fx.f, {2, 2, 2}, 4);
    Enter(fx.f, {1, 1, 1}, 2);
    Enter(fx.f, {2, 0, 0}, 3); // the first argument weighs most
    Enter(fx.f, {0, 2, 0}, 1);
    fx.f->UpdateFunction(false);
    // The bounds are recorded with weights off, from consistency alone.
    std::vector<TRuleValue> bounds;
    for (int r = 0; r < fx.f->Count(); ++r)
        bounds.push_back(fx.f->RuleValue(r));
    fx.f->SetUseWeights(true);
    fx.f->RequiredWeights = {60, 20, 20};
    // Rule 0 is already entered; marking it again only flags the function for a fresh weight fit.
    fx.f->SetRuleEntered(0, true); // any change makes the weights be recomputed
    fx.f->UpdateFunction(false);
    ASSERT_TRUE(fx.f->UseWeights());
    EXPECT_EQ(fx.f->KNState(), 1);
    for (int r = 0; r < fx.f->Count(); ++r) {
        const TRuleValue v = fx.f->RuleValue(r);
        if (v.Entered)
            continue;
        // Each derived rule takes one value, inside the interval that consistency allowed before.
        EXPECT_EQ(v.Low, v.High) << "rule " << r;
        EXPECT_GE(v.Low, bounds[r].Low) << "rule " << r;
        EXPECT_LE(v.Low, bounds[r].High) << "rule " << r;
    }
    EXPECT_EQ(fx.f->FunctStatus(), "OW");
}

TEST(LumoFunctionWeights, Projections) {
    FunctionFixture fx({2, 3, 4}, 5);
    for (int r = 0; r < fx.f->Count(); ++r) {
        // Each rule gets min(4, sum of its arguments) and is entered only where the second
        // argument is 1.
        const intarray x = fx.f->ArgValues(r);
        const int v = std::min(4, x[0] + x[1] + x[2]);
        fx.f->SetRuleValue(r, TRuleValue{v, v, x[1] == 1});
    }
    QString proj(3, QChar(0));
    proj[1] = QChar(48 + 1);
    proj[2] = QChar(1);
    // Index 0 holds QChar(0), index 1 the digit 1, and index 2 QChar(1). The cut then has one row
    // per value of the first argument and one column per value of the third. Cell (a,c) is min(4,
    // a + 1 + c) and is entered because the second argument is 1.
    const TRuleArray2 cut = fx.f->Projection2(proj);
    ASSERT_EQ(cut.size(), 2u);
    ASSERT_EQ(cut[0].size(), 4u);
    for (int a = 0; a < 2; ++a)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(cut[a][c],
                      (TRuleValue{std::min(4, a + 1 + c), std::min(4, a + 1 + c), true}));
    // A free argument: the last rule of the table wins each cell.
    proj[1] = QChar(2);
    const TRuleArray2 free = fx.f->Projection2(proj);
    // For cell (0,0) the last rule over the free argument has b = 2, so its value is 2 and it is
    // not entered.
    EXPECT_EQ(free[0][0], (TRuleValue{2, 2, false}));
    // A text of two characters for three arguments gives nothing.
    EXPECT_TRUE(fx.f->Projection2(QString(2, QChar(0))).empty());
    EXPECT_TRUE(fx.f->Projection2(QString(3, QChar(0))).empty()); // no column mark
    const QString one = QString(QChar(48)) + QChar(0) + QChar(48 + 3);
    // The digits fix the first argument at 0 and the third at 3, so the line runs over the second:
    // line[2] is min(4, 0 + 2 + 3) = 4, not entered since b = 2.
    const TRuleArray1 line = fx.f->Projection1(one);
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[2], (TRuleValue{4, 4, false}));
    // One sum is produced per value of the first argument; the first is checked against the values
    // for a = 0 added up directly.
    const TRuleArray1 sums = fx.f->ProjSum(0, true);
    ASSERT_EQ(sums.size(), 2u);
    int expected = 0;
    for (int b = 0; b < 3; ++b)
        for (int c = 0; c < 4; ++c)
            expected += std::min(4, b + c);
    EXPECT_EQ(sums[0], (TRuleValue{expected, expected, false}));
    // Argument 3 does not exist, so the sum is empty.
    EXPECT_TRUE(fx.f->ProjSum(3, true).empty());
}

TEST(LumoFunctionSummary, StatusTextHasSummaryCodeAndReport) {
    FunctionFixture fx({2, 2}, 2);
    Enter(fx.f, {0, 0}, 0);
    Enter(fx.f, {1, 1}, 1);
    Enter(fx.f, {0, 1}, 0);
    Enter(fx.f, {1, 0}, 1);
    fx.f->UpdateFunction(false);
    // The text has three lines: the function text, the status code and the single report line,
    // which appears because the value copies x0.
    const QStringList text = FunctionStatusText(*fx.f);
    ASSERT_EQ(text.size(), 3);
    EXPECT_EQ(text[0], fx.f->FunctString());
    EXPECT_EQ(text[1], "Ow");
    EXPECT_EQ(text[2], "Atribut \"x1\" ne vpliva na funkcijsko vrednost");
}

TEST(LumoFunctionWeights, FunctionWithoutAttributeHasNoWeights) {
    TLumoFunction f;
    f.CalcActualWeights(true);
    // Without an attribute, every weight, projection and report call yields an empty or zero
    // result, and the slope state becomes -1.
    EXPECT_TRUE(f.ActualWeights.empty());
    f.CalcWeightKN(true);
    EXPECT_EQ(f.KNState(), -1);
    EXPECT_EQ(f.LinCount(true, true), 0);
    EXPECT_EQ(f.LinDistance(true), 0.0);
    EXPECT_TRUE(f.Projection2(QString()).empty());
    EXPECT_TRUE(FunctionWeightsText(f).isEmpty());
    TStrList report;
    f.FunctionStatusReport(report);
    EXPECT_EQ(report.Count(), 0);
    // The status text keeps its two leading lines even when the report is empty.
    EXPECT_EQ(FunctionStatusText(f).size(), 2);
}

TEST(LumoFunctionAnalysis, FunctionScaleReducedToOneValue) {
    FunctionFixture fx({2, 2}, 2);
    Enter(fx.f, {0, 0}, 0);
    Enter(fx.f, {1, 1}, 1);
    fx.f->SetUseWeights(true);
    fx.f->UpdateFunction(false);
    // Deleting value 1 from the scale and from the function leaves 0 as every rule's value.
    fx.y->DiscreteScale()->DeleteValue(1);
    fx.f->DeleteFunctionValue(1);
    // Every rule now holds the only value: fully determined, nothing to report but the inputs
    // that no longer matter.
    EXPECT_DOUBLE_EQ(fx.f->Determined(), 1.0);
    TStrList report;
    fx.f->FunctionStatusReport(report);
    EXPECT_EQ(Lines(report), QStringList({"Atribut \"x0\" ne vpliva na funkcijsko vrednost",
                                          "Atribut \"x1\" ne vpliva na funkcijsko vrednost"}));
    TStrList boxes;
    TLumoFunction::ComplexRules(fx.f, 0, boxes, nullptr);
    EXPECT_EQ(boxes.Count(), 0); // the attribute can no longer have a function
    // The weights still come out as zero, one per input, and every rule's weighted value is 0.
    fx.f->CalcActualWeights(true);
    EXPECT_EQ(fx.f->ActualWeights, floatarray({0, 0}));
    for (int r = 0; r < fx.f->Count(); ++r)
        EXPECT_EQ(fx.f->WeightVal(r), 0);
}
