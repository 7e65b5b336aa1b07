// The set and distribution evaluator: construction, operations, conversions, checks and the
// three evaluation forms.
#include "engines/LumoEvaluator.h"
#include "engines/EngineModels.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace lumo;
using namespace lumo::enginetest;

namespace {

// Calls f and returns the message that test::MessageOf takes from the ELumoEvaluatorError thrown,
// so tests can compare the exact wording.
template <class F> QString ErrorOf(F&& f) {
    return test::MessageOf<ELumoEvaluatorError>(f);
}

// Y (3 values) over X1 (2 values) and X2 (3 values), Y = min(X1 + X2, 2); a second top-level
// attribute Z (3 values) over X3 (2 values) whose rule for X3 = 1 is the interval 1..2.
struct SmallModel {
    TLumoModel model;
    TLumoAttribute* y;
    TLumoAttribute* x1;
    TLumoAttribute* x2;
    TLumoAttribute* z;
    TLumoAttribute* x3;
    SmallModel() {
        model.SetName(QStringLiteral("Small"));
        // Y's inputs, X1 then X2, become evaluator inputs 0 and 1, and X3 becomes input 2.
        y = Att(model.Root(), QStringLiteral("Y"), 3);
        x1 = Att(y, QStringLiteral("X1"), 2);
        x2 = Att(y, QStringLiteral("X2"), 3);
        Funct(y, SumRule(3));
        z = Att(model.Root(), QStringLiteral("Z"), 3);
        x3 = Att(z, QStringLiteral("X3"), 2);
        // X3 = 0 gives exactly 0 and X3 = 1 gives the interval 1..2, so Z has no single value
        // whenever X3 is 1.
        Funct(z, [](const intarray& a) { return a[0] == 0 ? std::pair{0, 0} : std::pair{1, 2}; });
    }
};

} // namespace

TEST(LumoEvaluator, ConstructionNeedsAModelWithInputsAndOutputs) {
    // The checks run in order: a null model, then no inputs, then no outputs; an empty model fails
    // on inputs first.
    EXPECT_EQ(ErrorOf([] { TLumoEvaluator e(nullptr); }), "NULL LUMO model");
    TLumoModel empty;
    empty.SetName(QStringLiteral("M"));
    EXPECT_EQ(ErrorOf([&] { TLumoEvaluator e(&empty); }), "Model \"M\" has no inputs");
    Att(empty.Root(), QStringLiteral("A"), 2);
    // A lone leaf A counts as an input but not as an output, so only the output check fails now.
    EXPECT_EQ(ErrorOf([&] { TLumoEvaluator e(&empty); }), "Model \"M\" has no outputs");
}

TEST(LumoEvaluator, StartsAsSetEvaluationOfAllValuesWithInputsAndOutputsInTreeOrder) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    EXPECT_EQ(e.EvaluationType(), evalAsSet);
    EXPECT_EQ(e.Empty(), emptyMeansAll);
    EXPECT_FALSE(e.Prune());
    // The inputs are the leaves X1, X2 and X3 in tree order; the outputs are the top-level
    // aggregates Y and Z.
    ASSERT_EQ(e.InpCount(), 3);
    EXPECT_EQ(e.Inputs().Objects(0), m.x1);
    EXPECT_EQ(e.Inputs().Objects(2), m.x3);
    ASSERT_EQ(e.OutCount(), 2);
    EXPECT_EQ(e.Outputs().Objects(0), m.y);
    EXPECT_EQ(e.Outputs().Objects(1), m.z);
}

TEST(LumoEvaluator, BuiltInOperations) {
    using E = TLumoEvaluator;
    const double inf = std::numeric_limits<double>::infinity();
    // An all-zero vector comes back unchanged instead of being divided by a zero sum.
    EXPECT_EQ(E::NormalizeSum1({0, 0}), (floatarray{0, 0}));
    EXPECT_EQ(E::NormalizeSum1({0.25, 0.75}), (floatarray{0.25, 0.75}));
    EXPECT_EQ(E::NormalizeSum1({1, 1}), (floatarray{0.5, 0.5}));
    // NormalizeMax1 divides by the largest entry, here 0.5, which gives {1, 0.5}.
    EXPECT_EQ(E::NormalizeMax1({0.5, 0.25}), (floatarray{1, 0.5}));
    EXPECT_EQ(E::NormalizeMax1({-1, 0}), (floatarray{-1, 0})); // the maximum starts from 0
    EXPECT_EQ(E::NormalizeMax1({0.3, 1}), (floatarray{0.3, 1}));
    // NormalizeSet maps positive entries to 1 and zero or negative entries to 0.
    EXPECT_EQ(E::NormalizeSet({0.3, 0, -2}), (floatarray{1, 0, 0}));
    // NormalizeNot returns its input as it is.
    EXPECT_EQ(E::NormalizeNot({0.3, 7}), (floatarray{0.3, 7}));
    // Empty inputs give each fold its identity: product 1, sum 0, minimum +inf and maximum -inf.
    EXPECT_EQ(E::Product({}), 1);
    EXPECT_EQ(E::Product({0.5, 4}), 2);
    EXPECT_EQ(E::Sum({}), 0);
    EXPECT_EQ(E::Minimum({}), inf);
    EXPECT_EQ(E::Maximum({}), -inf);
    EXPECT_EQ(E::Minimum({3, -1}), -1);
    EXPECT_EQ(E::Maximum({3, -1}), 3);
}

TEST(LumoEvaluator, EvaluationTypesInstallTheirOperationsAndCustomOnesReplaceOne) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    // evalAsProb installs sum normalisation, a product norm and a sum co-norm: {1, 3} over 4 gives
    // 0.25 and 0.75, 0.5 * 0.5 = 0.25, and 0.5 + 0.25 = 0.75.
    e.SetEvaluationType(evalAsProb);
    EXPECT_EQ(e.Normalize()({1, 3}), (floatarray{0.25, 0.75}));
    EXPECT_EQ(e.Norm()({0.5, 0.5}), 0.25);
    EXPECT_EQ(e.CoNorm()({0.5, 0.25}), 0.75);
    // Replacing any single operation switches the type to evalCustom and leaves the other two in
    // place.
    e.SetCoNorm([](const floatarray& v) { return TLumoEvaluator::Maximum(v); });
    EXPECT_EQ(e.EvaluationType(), evalCustom);
    EXPECT_EQ(e.Norm()({0.5, 0.5}), 0.25); // the others stay
    // Each setter rejects a null operation with an error that names it.
    EXPECT_EQ(ErrorOf([&] { e.SetNormalize(nullptr); }), "NULL Normalizator");
    EXPECT_EQ(ErrorOf([&] { e.SetNorm(nullptr); }), "NULL Norm");
    EXPECT_EQ(ErrorOf([&] { e.SetCoNorm(nullptr); }), "NULL CoNorm");
}

TEST(LumoEvaluator, SingleValues) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    // X1 = 1 and X2 = 2 give Y = min(3, 2) = 2; X3 = 0 gives Z = 0.
    auto data = e.EvaluateAsInt({1, 2, 0});
    EXPECT_EQ(data->at(m.y), 2);
    EXPECT_EQ(data->at(m.z), 0);
    // A rule with an interval gives no single value; so does an input without value.
    data = e.EvaluateAsInt({0, 1, 1});
    // X1 = 0 and X2 = 1 give Y = 1, while X3 = 1 reaches Z's interval rule, so Z reads -1.
    EXPECT_EQ(data->at(m.y), 1);
    EXPECT_EQ(data->at(m.z), -1);
    data = e.EvaluateAsInt({-1, 1, 0});
    // X1 = -1 marks a missing value, and the missing value carries up to Y.
    EXPECT_EQ(data->at(m.y), -1);
    // The root has no scale, so it never has a single value.
    EXPECT_EQ(data->at(m.model.Root()), -1); // no scale
}

TEST(LumoEvaluator, SetsUniteTheRulesOfAllMemberCombinations) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    // X1 {0} with X2 {0, 1} unites rule results 0 and 1; X3 {1} gives Z's interval 1..2.
    auto data = e.EvaluateAsSet(TEvalSetArray{{0}, {0, 1}, {1}});
    EXPECT_EQ(data->at(m.y), (intarray{0, 1}));
    EXPECT_EQ(data->at(m.z), (intarray{1, 2}));
    // An empty map with "empty means all": every value reachable through the rules.
    TLumoDataSet all;
    // Evaluate fills the map in place, including the input entries, so X1 appears with both of its
    // values.
    e.Evaluate(all);
    EXPECT_EQ(all.at(m.y), (intarray{0, 1, 2}));
    EXPECT_EQ(all.at(m.x1), (intarray{0, 1}));
    // "Empty means null": nothing.
    e.SetEmpty(emptyMeansNull);
    TLumoDataSet none;
    e.Evaluate(none);
    EXPECT_TRUE(none.at(m.y).empty());
    // An input given the empty set empties everything above it.
    e.SetEmpty(emptyMeansAll);
    data = e.EvaluateAsSet(TEvalSetArray{{}, {1}, {1}});
    EXPECT_TRUE(data->at(m.y).empty());
    EXPECT_TRUE(data->at(m.model.Root()).empty());
}

TEST(LumoEvaluator, PruneKeepsGivenAggregateValues) {
    SmallModel m;
    auto* top = new TLumoAttribute(QStringLiteral("T"));
    // Re-hang Y under a new top attribute T (3 values) with T = Y.
    m.model.Root()->RemoveChild(m.y);
    m.model.Root()->AddAttribute(top);
    top->SetScale(Scale(3));
    top->AddAttribute(m.y);
    Funct(top, [](const intarray& a) { return std::pair{a[0], a[0]}; });
    TLumoEvaluator e(&m.model);
    // The data gives Y = 2 although X1 = 0 and X2 = 0 make Y = 0 by its rule.
    TLumoDataSet data{{m.x1, {0}}, {m.x2, {0}}, {m.y, {2}}};
    e.Evaluate(data, top);
    EXPECT_EQ(data.at(m.y), (intarray{0})); // recomputed without pruning
    // Y is reset to 2 and T's entry erased, so the pruned run starts from the same data.
    data[m.y] = {2};
    data.erase(top);
    // With pruning on, the given Y = 2 stands and T = Y follows it.
    e.SetPrune(true);
    e.Evaluate(data, top);
    EXPECT_EQ(data.at(m.y), (intarray{2}));
    EXPECT_EQ(data.at(top), (intarray{2}));
}

TEST(LumoEvaluator, ProbabilitiesOfEquallyLikelyValuesAndOfIntervals) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    e.SetEvaluationType(evalAsProb);
    // X1 is certainly 0 and X2 is 0 or 1 with 0.5 each, so Y = 0 or 1 with 0.5 each; X3 is
    // certainly 1, which fully activates Z's interval rule.
    auto data = e.EvaluateAsDistr(TEvalDistrArray{{1, 0}, {0.5, 0.5, 0}, {0, 1}});
    EXPECT_EQ(data->at(m.y), (floatarray{0.5, 0.5, 0}));
    // The rule 1..2 with activation 1 gives half to each.
    EXPECT_EQ(data->at(m.z), (floatarray{0, 0.5, 0.5}));
    // Unnormalised inputs are normalised first.
    data = e.EvaluateAsDistr(TEvalDistrArray{{2, 2}, {1, 0, 0}, {3, 1}});
    EXPECT_EQ(data->at(m.y), (floatarray{0.5, 0.5, 0}));
    EXPECT_EQ(data->at(m.z), (floatarray{0.75, 0.125, 0.125}));
}

TEST(LumoEvaluator, FuzzyMembershipsByMinimumAndMaximum) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    e.SetEvaluationType(evalAsFuzzy);
    auto data = e.EvaluateAsDistr(TEvalDistrArray{{0.25, 0.5}, {0.5, 0, 0.25}, {0.25, 0.5}});
    // Y=0: (0,0) min .25; Y=1: (1,0) .5, (0,1) 0; Y=2: (0,2) .25, (1,1) 0, (1,2) .25.
    EXPECT_EQ(data->at(m.y), (floatarray{0.25, 0.5, 0.25}));
    // X1 scales by 2 to {0.5, 1} and X2 to {1, 0, 0.5}; Y = 2 takes max(min(0.5, 0.5), min(1, 0),
    // min(1, 0.5)) = 0.5; X3 scales to {0.5, 1}, so Z = {0.5, 1, 1}.
    e.SetEvaluationType(evalAsFuzzyNorm);
    data = e.EvaluateAsDistr(TEvalDistrArray{{0.25, 0.5}, {0.5, 0, 0.25}, {0.25, 0.5}});
    // Inputs scaled to a largest membership of 1 first, then the result.
    EXPECT_EQ(data->at(m.y), (floatarray{0.5, 1, 0.5}));
    EXPECT_EQ(data->at(m.z), (floatarray{0.5, 1, 1}));
}

TEST(LumoEvaluator, DistributionsVisitOnlyRulesThatCanBeActive) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    e.SetEvaluationType(evalAsProb);
    // Evaluation is limited to Y here, and VisitedRules counts the rules visited in that run.
    e.EvaluateAsDistr(TEvalDistrArray{{1, 0}, {0.5, 0.5, 0}, {0, 1}}, m.y);
    EXPECT_EQ(e.VisitedRules(), 2); // X1 = 0 and X2 in {0, 1}
    // A custom norm may make any rule active: all 6 are visited.
    e.SetNorm([](const floatarray& v) { return TLumoEvaluator::Sum(v); });
    auto data = e.EvaluateAsDistr(TEvalDistrArray{{1, 0}, {0.5, 0.5, 0}, {0, 1}}, m.y);
    // Y has 2 x 3 = 6 rules, and every one is visited once the norm is a sum.
    EXPECT_EQ(e.VisitedRules(), 6);
    // Under a sum norm a zero-probability input no longer zeroes a rule, so every Y value gets
    // weight.
    for (double x : data->at(m.y))
        EXPECT_GT(x, 0);
}

TEST(LumoEvaluator, CustomOperationsComeFromTheCaller) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    int normalised = 0;
    // The counter only shows that the caller's normaliser is called.
    e.SetNormalize([&](const floatarray& v) {
        ++normalised;
        return TLumoEvaluator::NormalizeNot(v);
    });
    e.SetNorm([](const floatarray& v) { return TLumoEvaluator::Product(v); });
    e.SetCoNorm([](const floatarray& v) { return std::min(1.0, TLumoEvaluator::Sum(v)); });
    // X1 {1, 1} with X2 certainly 0: Y = 0 and Y = 1 each get product 1, capped at 1 by the
    // co-norm; Y = 2 has no active rule, so it stays 0.
    auto data = e.EvaluateAsDistr(TEvalDistrArray{{1, 1}, {1, 0, 0}, {1, 0}}, m.y);
    EXPECT_EQ(data->at(m.y), (floatarray{1, 1, 0}));
    EXPECT_GT(normalised, 0);
}

TEST(LumoEvaluator, LinkedAttributesTakeTheirTargetsValues) {
    TLumoModel model;
    // Linking is switched on in the settings before LinkAttributes runs.
    model.Settings().SetLinking(true);
    TLumoAttribute* a = Att(model.Root(), QStringLiteral("A"), 3);
    TLumoAttribute* p = Att(a, QStringLiteral("P"), 2);
    TLumoAttribute* q = Att(a, QStringLiteral("Q"), 2);
    Funct(a, SumRule(3));
    TLumoAttribute* b = Att(model.Root(), QStringLiteral("B"), 3);
    TLumoAttribute* p2 = Att(b, QStringLiteral("P"), 2); // linked: same name, equal scale
    TLumoAttribute* a2 = Att(b, QStringLiteral("A"), 3); // linked to the aggregate A
    Funct(b, [](const intarray& v) {
        return std::pair{std::min(v[0] + v[1], 2), std::min(v[0] + v[1], 2)};
    });
    model.LinkAttributes();
    ASSERT_EQ(p->Link(), p2);
    ASSERT_EQ(a2->Link(), a);
    TLumoEvaluator e(&model);
    // The linked leaves, P under A and A under B, are not inputs, because they take their values
    // from their link targets.
    EXPECT_EQ(e.InpCount(), 2); // q and p2
    TLumoDataInt ints{{q, 1}, {p2, 1}};
    // q = 1 and p2 = 1: P copies 1, A = 1 + 1 = 2, the linked A copies 2, and B = min(1 + 2, 2) =
    // 2.
    e.Evaluate(ints);
    EXPECT_EQ(ints.at(p), 1);
    EXPECT_EQ(ints.at(a), 2);
    EXPECT_EQ(ints.at(a2), 2);
    EXPECT_EQ(ints.at(b), 2);
    TLumoDataSet sets{{q, {0}}, {p2, {0, 1}}};
    e.Evaluate(sets);
    // p2 {0, 1} with q {0} gives A = {0, 1}, which the linked A copies.
    EXPECT_EQ(sets.at(a2), (intarray{0, 1}));
    // The single-value form needs the link target's value.
    TLumoDataInt missing{{q, 1}};
    EXPECT_EQ(ErrorOf([&] { e.Evaluate(missing); }), "No value of attribute \"P\"");
}

TEST(LumoEvaluator, ConversionsFromValuesSetsAndStoredOptions) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    EXPECT_EQ(TLumoEvaluator::IntToSet(m.x2, 2), (intarray{2}));
    // A value cannot be turned into a set or distribution without a scale: the root gives an empty
    // set, and a null attribute an empty distribution.
    EXPECT_TRUE(TLumoEvaluator::IntToSet(m.model.Root(), 2).empty());
    // SetToDistr puts 1 on each member and 0 elsewhere, sized by the scale.
    EXPECT_EQ(TLumoEvaluator::SetToDistr(m.x2, {0, 2}), (floatarray{1, 0, 1}));
    EXPECT_EQ(TLumoEvaluator::IntToDistr(m.x2, 1), (floatarray{0, 1, 0}));
    EXPECT_TRUE(TLumoEvaluator::SetToDistr(nullptr, {0}).empty());
    EXPECT_EQ(TLumoEvaluator::DataIntToSet(nullptr), nullptr);
    TLumoDataInt ints{{m.x2, 1}, {m.model.Root(), 4}};
    // DataIntToSet keeps the root's 4 as {4} without a scale, while DataIntToDistr has no scale to
    // size the root's distribution, so it stays empty.
    EXPECT_EQ(TLumoEvaluator::DataIntToSet(&ints)->at(m.model.Root()), (intarray{4}));
    EXPECT_TRUE(TLumoEvaluator::DataIntToDistr(&ints)->at(m.model.Root()).empty());
    EXPECT_EQ(TLumoEvaluator::DataIntToDistr(&ints)->at(m.x2), (floatarray{0, 1, 0}));

    // With no options stored, the reported bounds are [0, -1].
    EXPECT_EQ(ErrorOf([&] { e.ModelOptToDataSet(0); }), "Option index 0 is out of bounds: [0, -1]");
    m.model.AddOption(QStringLiteral("O"));
    SetOpt(m.x1, 0, {1});
    SetOpt(m.x2, 0, {0, 2});
    auto sets = e.ModelOptToDataSet(0);
    EXPECT_EQ(sets->size(), 6u); // the root and all five attributes
    EXPECT_EQ(sets->at(m.x2), (intarray{0, 2}));
    EXPECT_EQ(sets->at(m.x3), (intarray{0, 1})); // undefined reads as every value
    auto distr = e.ModelOptToDataDistr(0);
    // X1's stored {1} becomes the distribution {0, 1}.
    EXPECT_EQ(distr->at(m.x1), (floatarray{0, 1}));
    EXPECT_EQ(ErrorOf([&] { e.ModelOptToDataDistr(1); }),
              "Option index 1 is out of bounds: [0, 0]");

    // The ArgsTo conversions take input values in input order: X1, X2, X3.
    EXPECT_EQ(e.ArgsToDataSet(intarray{1, 2, 0})->at(m.x2), (intarray{2}));
    // X1's set {0, 1} becomes weights {1, 1} without normalisation.
    EXPECT_EQ(e.ArgsToDataDistr(TEvalSetArray{{0, 1}, {}, {1}})->at(m.x1), (floatarray{1, 1}));
    // ArgsToDataInt produces entries for the three inputs only.
    EXPECT_EQ(e.ArgsToDataInt(intarray{1, 2, 0})->size(), 3u);
}

TEST(LumoEvaluator, ChecksReportTheFirstFailure) {
    SmallModel m;
    TLumoEvaluator e(&m.model);
    struct Case {
        const TLumoAttribute* att;
        int value;
        bool ok;
    };
    // CheckArg accepts -1 as no value, and any value for a null attribute or one without a scale;
    // only X2 = 3, outside 0..2, fails.
    for (const Case& c : {Case{m.x2, 2, true}, Case{m.x2, 3, false}, Case{m.x2, -1, true},
                          Case{nullptr, 9, true}, Case{m.model.Root(), 9, true}})
        EXPECT_EQ(TLumoEvaluator::CheckArg(c.att, c.value), c.ok) << c.value;
    // An empty set passes, and 2 is outside X1's two values.
    EXPECT_TRUE(TLumoEvaluator::CheckArg(m.x1, intarray{}));
    EXPECT_FALSE(TLumoEvaluator::CheckArg(m.x1, intarray{0, 2}));
    // A distribution longer than X1's scale passes only when its extra entries are 0.
    EXPECT_TRUE(TLumoEvaluator::CheckArg(m.x1, floatarray{0.5, 0.5, 0}));
    EXPECT_FALSE(TLumoEvaluator::CheckArg(m.x1, floatarray{0.5, 0.5, 0.1}));
    int pos = 7;
    // CheckArgs needs one argument per input, so two values for three inputs fail with pos -1.
    EXPECT_FALSE(e.CheckArgs(intarray{0, 1}, pos));
    EXPECT_EQ(pos, -1);
    // For a wrong value, pos names its index, here 1 for X2 = 3.
    EXPECT_FALSE(e.CheckArgs(intarray{0, 3, 5}, pos));
    EXPECT_EQ(pos, 1);
    // pos is reset to -1 on success, and an empty set for X3 passes.
    EXPECT_TRUE(e.CheckArgs(TEvalSetArray{{0}, {1, 2}, {}}, pos));
    EXPECT_EQ(pos, -1);
    // X1's {1} has the wrong length for two values, so the distribution arguments fail.
    EXPECT_FALSE(e.CheckArgs(TEvalDistrArray{{1}, {1}, {0, 0, 1}}));
    const TLumoAttribute* bad = nullptr;
    // CheckData reports the failing attribute, X3 with value 2.
    EXPECT_FALSE(TLumoEvaluator::CheckData(TLumoDataSet{{m.x3, {2}}}, bad));
    EXPECT_EQ(bad, m.x3);
    EXPECT_TRUE(TLumoEvaluator::CheckData(TLumoDataInt{{m.x3, 1}}, bad));
    // When every entry passes, bad is set back to null.
    EXPECT_EQ(bad, nullptr);
}

// On random models and random inputs: probabilistic results sum to 1 wherever some rule is
// active, and the supports of the set-type distributions equal the value sets.
TEST(LumoEvaluator, RandomModelsProbabilitiesSumToOneAndSetsAgree) {
    // A fixed seed makes the 60 rounds repeatable.
    std::mt19937 rng(5101);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    for (int round = 0; round < 60; ++round) {
        TLumoModel model;
        RandomTree(model, rng, round % 2 == 1);
        TLumoEvaluator e(&model);
        TEvalDistrArray distr;
        TEvalSetArray sets;
        for (int i = 0; i < e.InpCount(); ++i) {
            floatarray d;
            intarray s;
            for (int v = 0; v < e.Inputs().Objects(i)->Scale()->Count(); ++v) {
                // About 40% of the values get weight 0, so a value joins s exactly when its weight
                // is positive.
                const double x = unit(rng) < 0.4 ? 0.0 : unit(rng);
                d.push_back(x);
                if (x > 0)
                    s.push_back(v);
            }
            // An input with no weight gets value 0 with weight 1, so no input set or distribution
            // is empty.
            if (s.empty()) {
                d[0] = 1;
                s.push_back(0);
            }
            distr.push_back(d);
            sets.push_back(s);
        }
        e.SetEvaluationType(evalAsProb);
        auto prob = e.EvaluateAsDistr(distr);
        for (int i = 0; i < e.OutCount(); ++i) {
            const floatarray& p = prob->at(e.Outputs().Objects(i));
            double sum = 0;
            for (double x : p) {
                EXPECT_GE(x, 0);
                sum += x;
            }
            // Each output's probabilities must sum to 1 within 1e-12.
            EXPECT_NEAR(sum, 1.0, 1e-12) << "round " << round;
        }
        e.SetEvaluationType(evalAsSet);
        // Set evaluation of the distributions must put positive weight exactly on the values that
        // set evaluation of the sets yields.
        auto setDistr = e.EvaluateAsDistr(distr);
        auto setSets = e.EvaluateAsSet(sets);
        for (int i = 0; i < e.OutCount(); ++i) {
            const TLumoAttribute* out = e.Outputs().Objects(i);
            intarray support;
            const floatarray& d = setDistr->at(out);
            for (size_t v = 0; v < d.size(); ++v)
                if (d[v] > 0)
                    support.push_back(static_cast<int>(v));
            EXPECT_EQ(support, setSets->at(out)) << "round " << round;
        }
    }
}
