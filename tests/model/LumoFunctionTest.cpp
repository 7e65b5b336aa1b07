/*
 * Checks TLumoFunction's rule table: its layout, how bounds are derived for non-entered rules,
 * consistency, evaluation, edits that follow changes to the scales, comparisons and summaries.
 * Helpers in the anonymous namespaces restate the behaviour in its simplest form: a pairwise
 * derivation, a pairwise consistency check, a rule-by-rule evaluation scan and a plain list of
 * rules. The randomised tests then require the model to agree with these helpers on every rule. In
 * the tests, RuleText prints a rule as "low-high", with a trailing "+" when the rule is entered.
 */
#include "model/LumoFunction.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

#include <random>

using namespace lumo;
using namespace lumo::test;

namespace {

// The derivation exactly as the model describes it: every non-entered rule bounded by the
// entered rules that dominate it or that it dominates.
void OracleUpdateValues(TLumoFunction& f) {
    const TLumoScale* scale = f.FunctionScale();
    if (!scale->IsOrdered()) {
        f.ClearNonEnteredValues();
        return;
    }
    const int c = scale->Count();
    const bool asc = scale->Order() == ordAscending;
    // On an ascending scale, an entered rule above r caps r's high bound and an entered rule below
    // r raises its low bound. A descending scale swaps these roles. For example, with (0,0)=0 and
    // (1,2)=2 entered, rule (0,1) gets l=0 and u=2.
    for (int r = 0; r < f.Count(); ++r) {
        if (f.RuleEntered(r))
            continue;
        int l = 0, u = c - 1;
        for (int e = 0; e < f.Count(); ++e) {
            if (!f.RuleEntered(e))
                continue;
            const TRuleCompare cmp = f.CompareRule(e, r);
            if ((asc && cmp == crGT) || (!asc && cmp == crLT))
                u = std::min(u, f.RuleValHigh(e));
            if ((asc && cmp == crLT) || (!asc && cmp == crGT))
                l = std::max(l, f.RuleValLow(e));
        }
        // An empty interval means the entries contradict each other. All non-entered rules are
        // then reset, including those bounded earlier in this loop.
        if (u < l) {
            f.ClearNonEnteredValues();
            return;
        }
        f.SetRuleValLow(r, l);
        f.SetRuleValHigh(r, u);
    }
}

bool OracleIsConsistent(const TLumoFunction& f) {
    // Every ordered pair of entered rules is checked, including each rule against itself.
    for (int i = 0; i < f.Count(); ++i)
        if (f.RuleEntered(i))
            for (int j = 0; j < f.Count(); ++j)
                if (f.RuleEntered(j) && !f.RuleIsConsistentWith(i, j))
                    return false;
    return true;
}

// Evaluation exactly as described: scan all rules in order.
QString OracleEvaluate(const TLumoFunction& f, const QStringList& args) {
    const int c = f.ScaleCount();
    TByteSet set;
    for (int r = 0; r < f.Count(); ++r) {
        bool match = true;
        for (int a = 0; a < f.ArgCount() && match; ++a) {
            // A missing argument counts as an empty string and matches every value. Otherwise the
            // rule's value character must appear in the argument text.
            const QString v = a < args.size() ? args[a] : QString();
            match =
                v.isEmpty() || v == "*" || v.contains(TLumoAttribute::ValueChar(f.ArgVal(a, r)));
        }
        if (!match)
            continue;
        for (int v = f.RuleValLow(r); v <= f.RuleValHigh(r); ++v)
            set.Include(v);
        // Once the union covers the whole scale, the scan stops and returns an empty string. An
        // empty string therefore means both "whole scale" and "no rule matched".
        bool whole = true;
        for (int v = 0; v < c; ++v)
            whole = whole && set.Contains(v);
        if (whole)
            return QString();
    }
    QString s;
    // The set is read in increasing value order, so the result lists values in ascending order
    // however the rules were scanned.
    for (int v = 0; v < 256; ++v)
        if (set.Contains(v))
            s += TLumoAttribute::ValueChar(v);
    return s;
}

} // namespace

TEST(Function, TableHoldsEveryCombinationWithTheLastArgumentFastest) {
    FunctionFixture fx({2, 3}, 3);
    ASSERT_EQ(fx.f->Count(), 6);
    // The last argument varies fastest, so the index is x0*3 + x1. For example, (1,2) is rule 5.
    const intarray expected[] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int r = 0; r < 6; ++r) {
        EXPECT_EQ(fx.f->ArgValues(r), expected[r]) << r;
        EXPECT_EQ(fx.f->RuleIndex(expected[r]), r);
    }
    EXPECT_EQ(fx.f->RuleString(0), "0002-");
    EXPECT_EQ(fx.f->EntCount(), 0);
    EXPECT_EQ(fx.f->ArgCount(), 2);
    EXPECT_EQ(fx.f->RequiredWeights, (floatarray{50.0, 50.0}));
    // WeightFactors has one entry more than the number of arguments, here 3 for 2 arguments, as it
    // also does in the weight tests.
    EXPECT_EQ(fx.f->WeightFactors.size(), 3u);
}

TEST(Function, AttributeThatCannotHaveAFunctionLeavesAnEmptyOne) {
    auto y = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "y", 3));
    // The only input has a single value, so SetAttribute leaves the function detached and the
    // table empty.
    AddAtt(y.get(), "x", 1); // a one-value input
    TLumoFunction f;
    f.SetAttribute(y.get());
    EXPECT_EQ(f.Attribute(), nullptr);
    EXPECT_EQ(f.Count(), 0);
    EXPECT_EQ(f.Evaluate(QStringList{"0"}), "");
    EXPECT_EQ(f.FunctStatus(), "");
}

TEST(Function, MonotoneDerivationBoundsNonEnteredRules) {
    FunctionFixture fx({2, 3}, 3);
    TLumoFunction* f = fx.f;
    Enter(f, {1, 2}, 2);
    Enter(f, {0, 0}, 0);
    f->UpdateFunction(false);
    // (0,1) lies below (1,2)=2 and above (0,0)=0, which gives 0-2. After (1,1)=1 is entered, (0,1)
    // also lies below it, so its high bound falls to 1.
    EXPECT_EQ(RuleText(f, {0, 1}), "0-2");
    EXPECT_EQ(RuleText(f, {1, 1}), "0-2");
    Enter(f, {1, 1}, 1);
    f->UpdateFunction(false);
    EXPECT_EQ(RuleText(f, {0, 1}), "0-1");
    EXPECT_EQ(RuleText(f, {1, 0}), "0-1");
    // (0,2) is not comparable with (1,1), so it stays bounded only by (0,0) and (1,2).
    EXPECT_EQ(RuleText(f, {0, 2}), "0-2");
    EXPECT_EQ(RuleText(f, {1, 2}), "2-2+");
    EXPECT_EQ(f->CstState(), 1);
    EXPECT_EQ(f->FunctStatus(), "Ow");
}

TEST(Function, DescendingFunctionScaleMirrorsTheDerivation) {
    FunctionFixture fx({2, 3}, 3, ordDescending);
    Enter(fx.f, {1, 1}, 1);
    fx.f->UpdateFunction(false);
    // (0,0) is dominated by (1,1) and dominates nothing entered: on a descending scale the
    // dominating rule's value 1 is its best possible value.
    EXPECT_EQ(RuleText(fx.f, {0, 0}), "1-2");
    // (1,2) dominates the entered (1,1). On a descending scale this caps its value at 1.
    EXPECT_EQ(RuleText(fx.f, {1, 2}), "0-1");
    EXPECT_EQ(RuleText(fx.f, {0, 2}), "0-2");
}

TEST(Function, ContradictingEntriesLeaveNonEnteredRulesUndefinedAndSwitchConsistencyOff) {
    FunctionFixture fx({2, 2}, 3);
    Enter(fx.f, {0, 0}, 2);
    Enter(fx.f, {1, 1}, 0);
    fx.f->UpdateFunction(false);
    // Entering (0,0)=2 below (1,1)=0 breaks monotonicity. Consistency is switched off, and the
    // non-entered rules keep the whole range 0-2.
    EXPECT_EQ(fx.f->CstState(), -1);
    EXPECT_FALSE(fx.f->UseConsist());
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "0-2");
    EXPECT_EQ(fx.f->FunctStatus(), "Xw");
    EXPECT_EQ(fx.f->CountInconsistentRules(), 2);
    // Rule 0 is (0,0) and rule 3 is (1,1). Each is inconsistent with the other, so two rules are
    // counted.
    EXPECT_EQ(fx.f->RuleInconsistentWith(0), intarray{3});
}

TEST(Function, UnorderedFunctionScaleIsAlwaysConsistentAndDerivesNothing) {
    FunctionFixture fx({2, 2}, 3, ordNone);
    Enter(fx.f, {0, 0}, 2);
    Enter(fx.f, {1, 1}, 0);
    fx.f->UpdateFunction(false);
    EXPECT_TRUE(fx.f->IsConsistent());
    // Without an order, dominance cannot bound anything, so even contradicting entries leave (0,1)
    // undefined.
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "0-2");
}

TEST(Function, EvaluationUnitesTheIntervalsOfMatchingRules) {
    FunctionFixture fx({2, 3}, 3);
    TLumoFunction* f = fx.f;
    // Every rule still spans 0-2, so any match covers the whole scale.
    EXPECT_EQ(f->Evaluate(QStringList{"0", "1"}), "") << "all rules undefined";
    Enter(f, {0, 0}, 0);
    Enter(f, {0, 1}, 0);
    Enter(f, {0, 2}, 1);
    Enter(f, {1, 0}, 0);
    // The table by rows: x0=0 gives 0, 0, 1 and x0=1 gives 0, 1-2, 2. The expected results below
    // follow from the unions of these values.
    Enter(f, {1, 1}, 1, 2);
    Enter(f, {1, 2}, 2);
    struct Case {
        QStringList args;
        const char* result;
    } cases[] = {
        {{"0", "1"}, "0"},   // crisp: one rule
        {{"1", "1"}, "12"},  // an interval
        {{"*", "1"}, ""},    // (0,1) and (1,1) united: the whole scale
        {{"0", "12"}, "01"}, // a set
        {{"0", ""}, "01"},   // undefined argument matches every value
        {{"1", "02"}, "02"}, // not a contiguous set
        {{"9", "1"}, ""},    // no rule matches
        {{"1"}, ""},         // a missing argument matches everything
    };
    for (const Case& c : cases) {
        EXPECT_EQ(f->Evaluate(c.args), QString::fromLatin1(c.result))
            << c.args.join(',').toStdString();
        EXPECT_EQ(f->Evaluate(c.args), OracleEvaluate(*f, c.args));
    }
}

TEST(Function, EvaluationMatchesTheRuleScanOnRandomTables) {
    std::mt19937 rng(7);
    for (int round = 0; round < 40; ++round) {
        const int c = 2 + static_cast<int>(rng() % 4);
        FunctionFixture fx({2 + static_cast<int>(rng() % 3), 2 + static_cast<int>(rng() % 3),
                            2 + static_cast<int>(rng() % 2)},
                           c);
        TLumoFunction* f = fx.f;
        for (int r = 0; r < f->Count(); ++r) {
            const int l = static_cast<int>(rng() % c);
            // h is drawn from l..c-1, so every interval stays within the scale.
            const int h = l + static_cast<int>(rng() % (c - l));
            f->SetRuleValue(r, TRuleValue{l, h, true});
        }
        // Sorting by the other order changes the scan order, but the value set and the point where
        // it becomes whole must not depend on it.
        if (round % 2 == 1)
            f->SortRules(true); // the other order must evaluate the same
        // The pieces include "3" and "x", which no rule value matches, and "10", which lists
        // values out of order.
        const QString pieces[] = {"", "*", "0", "1", "2", "01", "12", "02", "3", "x", "10"};
        for (int k = 0; k < 50; ++k) {
            QStringList args;
            for (int a = 0; a < 3; ++a)
                args << pieces[rng() % std::size(pieces)];
            ASSERT_EQ(f->Evaluate(args), OracleEvaluate(*f, args)) << args.join(',').toStdString();
        }
    }
}

TEST(Function, SweepDerivationMatchesThePairwiseAlgorithmOnRandomTables) {
    std::mt19937 rng(11);
    const TLumoOrder orders[] = {ordAscending, ordDescending, ordNone};
    for (int round = 0; round < 300; ++round) {
        const int c = 2 + static_cast<int>(rng() % 4);
        const TLumoOrder fo = orders[rng() % 3];
        std::vector<TLumoOrder> argOrders;
        for (int a = 0; a < 3; ++a)
            argOrders.push_back(orders[rng() % 3]);
        FunctionFixture fx({2 + static_cast<int>(rng() % 3), 2 + static_cast<int>(rng() % 2),
                            2 + static_cast<int>(rng() % 3)},
                           c, fo, argOrders);
        // The oracle uses a separate table of the same shape, so that its own derivation cannot
        // see the values written by the model's sweep.
        FunctionFixture oracle({fx.f->ArgSize(0), fx.f->ArgSize(1), fx.f->ArgSize(2)}, c, fo,
                               argOrders);
        // A random entered subset drawn from a monotone base (mostly consistent), with noise.
        const int density = 1 + static_cast<int>(rng() % 5);
        for (int r = 0; r < fx.f->Count(); ++r) {
            // Each rule is entered with probability density/8, which is between 1/8 and 5/8.
            if (rng() % 8 >= static_cast<unsigned>(density))
                continue;
            int v = 0;
            for (int a : fx.f->ArgValues(r))
                v += a;
            // The base value grows with the sum of the arguments. For example, with c=4 and args
            // (2,1,3), the sum is 6 and 6*4/6=4, which is capped at 3.
            v = std::min(c - 1, v * c / 6);
            if (rng() % 10 == 0)
                v = static_cast<int>(rng() % c);
            // In one case out of four, the entry becomes a two-value interval instead of a crisp
            // value.
            const int h = rng() % 4 == 0 ? std::min(c - 1, v + 1) : v;
            fx.f->SetRuleValue(r, TRuleValue{v, h, true});
            oracle.f->SetRuleValue(r, TRuleValue{v, h, true});
        }
        // Consistency is compared before UpdateValues because UpdateValues changes the non-entered
        // rules.
        ASSERT_EQ(fx.f->IsConsistent(), OracleIsConsistent(*fx.f)) << round;
        fx.f->UpdateValues();
        OracleUpdateValues(*oracle.f);
        for (int r = 0; r < fx.f->Count(); ++r)
            ASSERT_EQ(fx.f->RuleValue(r), oracle.f->RuleValue(r))
                << "round " << round << " rule " << r;
    }
}

TEST(Function, InsertingAnArgumentValueAddsUndefinedRules) {
    FunctionFixture fx({2, 3}, 3);
    Enter(fx.f, {0, 1}, 1);
    Enter(fx.f, {1, 2}, 2);
    fx.f->SetUseConsist(false);
    // Value 1 is inserted into x1, which grows from 3 to 4 values and the table from 6 to 8 rules.
    // The old values 1 and 2 move to 2 and 3, and the new value's rules start undefined.
    fx.f->InsertArgValue(1, 1);
    ASSERT_EQ(fx.f->Count(), 8);
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "0-2");
    EXPECT_EQ(RuleText(fx.f, {1, 1}), "0-2");
    // The old entry (0,1)=1 now sits at (0,2).
    EXPECT_EQ(RuleText(fx.f, {0, 2}), "1-1+");
    EXPECT_EQ(RuleText(fx.f, {1, 3}), "2-2+");
    EXPECT_EQ(fx.f->ArgValues(7), (intarray{1, 3}));
}

TEST(Function, DeletingAnArgumentValueDropsItsRules) {
    FunctionFixture fx({2, 3}, 3);
    Enter(fx.f, {0, 2}, 1);
    Enter(fx.f, {1, 0}, 0);
    fx.f->SetUseConsist(false);
    // The rules with x1=1 are dropped, and x1=2 moves down to 1, so the entered (0,2) becomes
    // (0,1).
    fx.f->DeleteArgValue(1, 1);
    ASSERT_EQ(fx.f->Count(), 4);
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "1-1+");
    EXPECT_EQ(RuleText(fx.f, {1, 0}), "0-0+");
    EXPECT_EQ(fx.f->EntCount(), 2);
}

TEST(Function, FunctionScaleInsertionAndDeletionMoveTheBounds) {
    FunctionFixture fx({2, 2}, 3);
    fx.f->SetUseConsist(false);
    Enter(fx.f, {0, 0}, 0);
    Enter(fx.f, {0, 1}, 1, 2);
    Enter(fx.f, {1, 0}, 2);
    // The test edits the attribute's scale before telling the function, so the function's count of
    // scale values already includes the new value.
    fx.y->DiscreteScale()->InsertValue(1, "nova");
    fx.f->InsertFunctionValue(1);
    EXPECT_EQ(RuleText(fx.f, {0, 0}), "0-0+");
    // Values at or above the inserted index 1 shift up by one, so 1-2 becomes 2-3 and 2 becomes 3.
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "2-3+");
    EXPECT_EQ(RuleText(fx.f, {1, 0}), "3-3+");
    EXPECT_EQ(RuleText(fx.f, {1, 1}), "0-3") << "the undefined rule follows the new scale";
    fx.y->DiscreteScale()->DeleteValue(0);
    fx.f->DeleteFunctionValue(0);
    // An entry whose only value is deleted stops being entered and spans the whole shrunken scale.
    // The other entries shift down by one.
    EXPECT_EQ(RuleText(fx.f, {0, 0}), "0-2") << "its value is gone: no longer entered";
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "1-2+");
    EXPECT_EQ(RuleText(fx.f, {1, 0}), "2-2+");
}

TEST(Function, ReversingScalesRemapsRules) {
    FunctionFixture fx({2, 3}, 4);
    fx.f->SetUseConsist(false);
    Enter(fx.f, {0, 0}, 0, 1);
    Enter(fx.f, {1, 2}, 3);
    fx.f->ReverseClass();
    // ReverseClass maps each value v to 3-v on the 4-value scale, so 0-1 becomes 2-3 and 3 becomes
    // 0.
    EXPECT_EQ(RuleText(fx.f, {0, 0}), "2-3+");
    EXPECT_EQ(RuleText(fx.f, {1, 2}), "0-0+");
    fx.f->ReverseAttr(1);
    // ReverseAttr(1) maps x1 to 2-x1, so (0,0) moves to (0,2) and (1,2) moves to (1,0).
    EXPECT_EQ(RuleText(fx.f, {0, 2}), "2-3+");
    EXPECT_EQ(RuleText(fx.f, {1, 0}), "0-0+");
    for (int r = 0; r < fx.f->Count(); ++r)
        EXPECT_EQ(fx.f->RuleIndex(fx.f->ArgValues(r)), r) << "still in rule order";
    fx.f->ReverseAttr(5); // ignored
    EXPECT_EQ(RuleText(fx.f, {0, 2}), "2-3+");
}

TEST(Function, ExchangingArgumentsKeepsEveryRuleWithItsCombination) {
    FunctionFixture fx({2, 3}, 3);
    fx.f->SetUseConsist(false);
    Enter(fx.f, {1, 2}, 2);
    Enter(fx.f, {0, 1}, 1);
    fx.f->RequiredWeights = {30.0, 70.0};
    // The attribute's inputs are reordered before the function's arguments, mirroring the order
    // used for scale edits.
    fx.y->MoveChildUp(1);
    fx.f->ExchangeArgs(1, 2);
    EXPECT_EQ(fx.f->ArgSize(0), 3);
    // The rule entered at (1,2) is now found at (2,1), and the one at (0,1) at (1,0). The required
    // weights also swap.
    EXPECT_EQ(RuleText(fx.f, {2, 1}), "2-2+");
    EXPECT_EQ(RuleText(fx.f, {1, 0}), "1-1+");
    EXPECT_EQ(fx.f->RequiredWeights, (floatarray{70.0, 30.0}));
}

TEST(Function, ExchangingArgumentValuesKeepsEveryRuleWithItsValue) {
    FunctionFixture fx({2, 3}, 3);
    fx.f->SetUseConsist(false);
    Enter(fx.f, {0, 0}, 0);
    Enter(fx.f, {0, 1}, 1);
    Enter(fx.f, {1, 2}, 2);
    fx.y->Inputs(1)->DiscreteScale()->MoveDown(1);
    // Values 1 and 2 of x1 swap places, so (0,1) moves to (0,2) and (1,2) moves to (1,1). Value 0
    // stays where it is.
    fx.f->ExchangeArgValues(1, 1, 2);
    EXPECT_EQ(RuleText(fx.f, {0, 0}), "0-0+") << "value 0 did not move";
    EXPECT_EQ(RuleText(fx.f, {0, 2}), "1-1+");
    EXPECT_EQ(RuleText(fx.f, {1, 1}), "2-2+");
    EXPECT_EQ(RuleText(fx.f, {0, 1}), "0-2");
    EXPECT_EQ(fx.f->EntCount(), 3);
    for (int r = 0; r < fx.f->Count(); ++r)
        EXPECT_EQ(fx.f->RuleIndex(fx.f->ArgValues(r)), r) << "still in rule order";
    // x1 has only the values 0..2, so value 3 is out of range.
    EXPECT_THROW(fx.f->ExchangeArgValues(1, 0, 3), EListError);
}

TEST(Function, ExchangingFunctionValuesKeepsWhatEachRuleNames) {
    // Values 1 and 2 of a 4-value scale exchange places. Each row: the interval before, the
    // interval after, and whether an entered rule stays entered.
    struct Case {
        int low, high;
        const char* after;
    } cases[] = {
        {1, 1, "2-2+"}, // a single value follows it
        {2, 2, "1-1+"},
        {0, 0, "0-0+"}, // neither value: unchanged
        {1, 2, "1-2+"}, // both: the same set
        {0, 3, "0-3+"},
        // {2,3} would become {1,3}, no interval: the rule is no longer entered and is derived
        // anew (here from nothing: the whole scale).
        {2, 3, "0-3"},
        {0, 1, "0-3"}, // {0,1} would become {0,2}
    };
    for (const Case& c : cases) {
        // Each case gets a fresh one-argument table, so no entry from an earlier case can affect
        // the derivation.
        FunctionFixture fx({2}, 4);
        fx.f->SetUseConsist(false);
        Enter(fx.f, {0}, c.low, c.high);
        fx.f->ExchangeFunctionValues(1, 2);
        EXPECT_EQ(RuleText(fx.f, {0}), c.after) << c.low << "-" << c.high;
    }
    FunctionFixture fx({2}, 3);
    // Value 3 does not exist on a 3-value scale.
    EXPECT_THROW(fx.f->ExchangeFunctionValues(0, 3), EListError);
}

TEST(Function, SortRulesSwitchesBetweenTheTwoOrders) {
    FunctionFixture fx({2, 3}, 3);
    Enter(fx.f, {0, 1}, 1);
    // In the other order the first argument varies fastest: rule 1 is (1,0) and rule 2 is (0,1),
    // and the entered rule follows its combination to index 2.
    fx.f->SortRules(true);
    EXPECT_EQ(fx.f->ArgValues(1), (intarray{1, 0}));
    EXPECT_EQ(fx.f->ArgValues(2), (intarray{0, 1}));
    EXPECT_EQ(fx.f->RuleValLow(2), 1);
    fx.f->SortRules(false);
    EXPECT_EQ(fx.f->RuleValLow(1), 1);
}

TEST(Function, ComparisonsFollowTheScaleOrders) {
    FunctionFixture fx({3, 3}, 3, ordAscending, {ordAscending, ordDescending});
    auto idx = [&](int a, int b) { return fx.f->RuleIndex({a, b}); };
    // x1 is descending, so its value 0 is better than 1. (1,0) is therefore better than (0,1) in
    // both arguments.
    EXPECT_EQ(fx.f->CompareRule(idx(1, 0), idx(0, 1)), crGT); // better in both
    EXPECT_EQ(fx.f->CompareRule(idx(0, 1), idx(1, 0)), crLT);
    EXPECT_EQ(fx.f->CompareRule(idx(1, 1), idx(0, 0)), crNE); // better and worse
    EXPECT_EQ(fx.f->CompareRule(idx(1, 1), idx(1, 1)), crEQ);
    EXPECT_EQ(fx.f->CompareArgValue(1, idx(1, 2), idx(1, 0)), crGT); // raw values
    EXPECT_EQ(fx.f->CompareArgValue(1, idx(0, 2), idx(1, 0)), crNE);

    struct Case {
        int l1, h1, l2, h2;
        TRuleCompare expected;
    } cases[] = {
        {0, 2, 1, 1, crNE}, {0, 1, 1, 2, crLT}, {1, 1, 0, 2, crNE}, {1, 2, 0, 1, crGT},
        {1, 1, 1, 1, crEQ}, {1, 2, 1, 1, crGT}, {1, 1, 1, 2, crLT},
    };
    for (const Case& c : cases) {
        fx.f->SetRuleValue(0, TRuleValue{c.l1, c.h1, false});
        fx.f->SetRuleValue(1, TRuleValue{c.l2, c.h2, false});
        EXPECT_EQ(fx.f->CompareRuleValue(0, 1), c.expected) << c.l1 << c.h1 << c.l2 << c.h2;
    }
}

TEST(Function, SummariesReportEnteredRulesAndDeterminedness) {
    FunctionFixture fx({3, 3}, 3);
    fx.f->SetUseConsist(false);
    for (int r = 0; r < 5; ++r)
        fx.f->SetRuleValue(r, TRuleValue{1, 1, true});
    // Each of the 4 undefined rules (0-2) counts once for every value, and the 5 entries count for
    // v1: 4, 4+5=9 and 4.
    EXPECT_EQ(fx.f->FunctClassDistr(), "v0:4,v1:9,v2:4");
    EXPECT_EQ(fx.f->FunctString(),
              QString::fromUtf8("Pravil: 5/9 (55.56%), določenost 55.56% [v0:4,v1:9,v2:4]"));
    for (int r = 0; r < 9; ++r)
        fx.f->SetRuleVal(r, 2);
    EXPECT_DOUBLE_EQ(fx.f->Determined(), 1.0);
    EXPECT_EQ(fx.f->ClassCount(2), 9);
}

TEST(Function, SingleValueFunctionScaleCountsAsDetermined) {
    FunctionFixture fx({2, 2}, 2);
    // Deleting value 1 leaves a one-value function scale, on which every rule already has its only
    // possible value.
    fx.y->DiscreteScale()->DeleteValue(1);
    fx.f->DeleteFunctionValue(1);
    EXPECT_DOUBLE_EQ(fx.f->Determined(), 1.0);
    EXPECT_TRUE(fx.f->FunctString().contains("100.00%"));
}

TEST(Function, AssignFunctionCopiesRulesAndFlags) {
    FunctionFixture fx({2, 3}, 3);
    Enter(fx.f, {1, 1}, 2);
    fx.f->SetUseConsist(false);
    fx.f->SetRounding(1);
    fx.f->SetDescription("opis");
    TLumoFunction copy;
    copy.AssignFunction(fx.f);
    EXPECT_EQ(copy.Attribute(), fx.y.get());
    EXPECT_EQ(copy.Count(), 6);
    EXPECT_EQ(RuleText(&copy, {1, 1}), "2-2+");
    EXPECT_FALSE(copy.UseConsist());
    EXPECT_EQ(copy.Rounding(), 1);
    EXPECT_EQ(copy.Description(), "opis");
}

TEST(Function, RuleIndicesOutOfRangeRaiseListErrors) {
    FunctionFixture fx({2, 2}, 3);
    // The table has 4 rules, 0..3, and 2 arguments, 0..1. Insertion accepts the indices 0..size,
    // here 0..2, so 5 is too large.
    EXPECT_THROW(fx.f->RuleValLow(4), EListError);
    EXPECT_THROW(fx.f->SetRuleVal(-1, 0), EListError);
    EXPECT_THROW(fx.f->ArgVal(2, 0), EListError);
    EXPECT_THROW(fx.f->InsertArgValue(0, 5), EListError);
}

TEST(Function, MarkingRulesEntered) {
    FunctionFixture fx({2, 2}, 3);
    fx.f->SetUseConsist(false);
    fx.f->SetRuleVal(1, 1);
    // SetRulesEntered(false) leaves the one entered rule entered, while SetAllEntered(false) below
    // unmarks every rule.
    fx.f->SetRulesEntered(false);
    EXPECT_EQ(fx.f->EntCount(), 1);
    fx.f->SetRulesEntered(true);
    EXPECT_EQ(fx.f->EntCount(), 4);
    fx.f->SetAllEntered(false);
    EXPECT_EQ(fx.f->EntCount(), 0);
}

namespace {

// The rule table as a plain list of rules, changed exactly as the maintenance operations are
// described, and sorted back into rule order where they say so.
struct ReferenceTable {
    struct Rule {
        intarray args;
        TRuleValue value;
    };
    std::vector<Rule> rules;
    intarray sizes;
    int c = 0;

    void Sort() {
        std::stable_sort(rules.begin(), rules.end(),
                         [](const Rule& a, const Rule& b) { return a.args < b.args; });
    }
    void ClearNonEntered() {
        for (Rule& r : rules)
            if (!r.value.Entered)
                r.value = TRuleValue{0, c - 1, false};
    }
    // Each rule with value 0 in argument a stands for one combination of the other arguments. Its
    // undefined copy therefore adds exactly one rule per combination for the new value.
    void InsertArgValue(int a, int v) {
        const size_t n = rules.size();
        for (size_t i = 0; i < n; ++i)
            if (rules[i].args[a] == 0) {
                Rule copy = rules[i];
                copy.args[a] = v;
                copy.value = TRuleValue{0, c - 1, false};
                rules.push_back(copy);
            }
        // Only the first n rules shift, because the copies added above already hold the new value
        // v.
        for (size_t i = 0; i < n; ++i)
            if (rules[i].args[a] >= v)
                ++rules[i].args[a];
        ++sizes[a];
        // The stable sort restores rule order, where the last argument varies fastest, after the
        // copies are appended.
        Sort();
    }
    void DeleteArgValue(int a, int v) {
        // Erasing and decrementing keep the remaining rules in rule order, so no sort is needed.
        std::erase_if(rules, [&](const Rule& r) { return r.args[a] == v; });
        for (Rule& r : rules)
            if (r.args[a] > v)
                --r.args[a];
        --sizes[a];
    }
    void ExchangeArgs(int a1, int a2) {
        for (Rule& r : rules)
            std::swap(r.args[a1], r.args[a2]);
        std::swap(sizes[a1], sizes[a2]);
        Sort();
    }
    void ReverseAttr(int a) {
        for (Rule& r : rules)
            r.args[a] = sizes[a] - 1 - r.args[a];
        Sort();
    }
};

} // namespace

TEST(Function, MaintenanceMatchesTheRuleListOperationsOnRandomSequences) {
    std::mt19937 rng(5);
    for (int round = 0; round < 30; ++round) {
        FunctionFixture fx({2, 3, 2}, 4);
        TLumoFunction* f = fx.f;
        f->SetUseConsist(false);
        ReferenceTable ref;
        ref.c = 4;
        ref.sizes = {2, 3, 2};
        for (int r = 0; r < f->Count(); ++r) {
            TRuleValue v{0, 3, false};
            if (rng() % 2 == 0) {
                v.Low = static_cast<int>(rng() % 4);
                v.High = v.Low;
                v.Entered = true;
            }
            f->SetRuleValue(r, v);
            ref.rules.push_back({f->ArgValues(r), v});
        }
        for (int step = 0; step < 8; ++step) {
            const int a = static_cast<int>(rng() % 3);
            switch (rng() % 4) {
            case 0: {
                // Argument sizes are kept between 2 and 5, so a deletion never leaves an argument
                // with a single value.
                if (ref.sizes[a] >= 5)
                    break;
                const int v = static_cast<int>(rng() % (ref.sizes[a] + 1));
                f->InsertArgValue(a, v);
                ref.InsertArgValue(a, v);
                // The test expects insertion, deletion and reversal to reset every non-entered
                // rule to the full range, but expects an argument exchange to keep the derived
                // bounds.
                ref.ClearNonEntered();
                break;
            }
            case 1: {
                if (ref.sizes[a] <= 2)
                    break;
                const int v = static_cast<int>(rng() % ref.sizes[a]);
                f->DeleteArgValue(a, v);
                ref.DeleteArgValue(a, v);
                ref.ClearNonEntered();
                break;
            }
            case 2: {
                const int b = static_cast<int>(rng() % 3);
                // ExchangeArgs counts arguments from 1, while ReverseAttr and the reference count
                // from 0. b may equal a.
                f->ExchangeArgs(a + 1, b + 1);
                ref.ExchangeArgs(a, b);
                break;
            }
            default:
                f->ReverseAttr(a);
                ref.ReverseAttr(a);
                ref.ClearNonEntered();
                break;
            }
            // After every step, the count, each rule's combination and each rule's value must
            // match the reference list rule by rule.
            ASSERT_EQ(f->Count(), static_cast<int>(ref.rules.size()));
            for (int r = 0; r < f->Count(); ++r) {
                ASSERT_EQ(f->ArgValues(r), ref.rules[static_cast<size_t>(r)].args)
                    << "round " << round << " step " << step;
                ASSERT_EQ(f->RuleValue(r), ref.rules[static_cast<size_t>(r)].value)
                    << "round " << round << " step " << step;
            }
        }
    }
}
