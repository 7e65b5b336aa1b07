/*
 * Checks the analyses of a function's rule table: consistency, the influence of arguments, status
 * lines, compaction into boxes of rules admitting one value, actual orders and symmetry. The
 * tables are small hand-built ones, random ones and a public data set. Each table is built as a
 * TRuleTableData, filled with Set, and analysed through the TRuleTable that View() returns. On
 * random tables the library's results are compared with slow pairwise or literal definitions
 * written here, which serve as oracles. A box is written as the value codes of its low corner
 * followed by those of its high corner, one character per argument, starting at '0'.
 */
#include "model/FunctionAnalysis.h"

#include "RuleTableTestUtil.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <map>
#include <optional>
#include <set>

using namespace lumo;
using namespace lumo::analysis;

namespace {

// Two ascending inputs of 2 and 2 values, a 3-value ascending function scale.
TRuleTableData TwoByTwo() {
    // Rules left alone stay undefined, like rule 1 in the crossed-rules test, and no rule of a
    // fresh table is entered.
    return TRuleTableData({2, 2}, 3);
}

// The pairwise definitions, used as the oracle of the sweeps.
bool PairwiseIsConsistent(const TRuleTable& T) {
    // Only entered rules decide whether the table is consistent, although RuleIsConsistent can
    // also judge a rule that is not entered.
    for (int i = 0; i < T.Count(); ++i)
        if (T.IsEntered(i) && !RuleIsConsistent(T, i))
            return false;
    return true;
}

// Counts entered rules only, so undefined rules that clash are left out, as CountInconsistentRules
// is expected to do.
int PairwiseCountInconsistent(const TRuleTable& T) {
    int count = 0;
    for (int i = 0; i < T.Count(); ++i)
        if (T.IsEntered(i) && !RuleIsConsistent(T, i))
            ++count;
    return count;
}

// Monotone here means that every argument has an actual trend. With the declared argument
// directions replaced by those trends, every pair of entered rules where i dominates j must give i
// a value greater than or equal to j's.
bool PairwiseActuallyMonotone(const TRuleTable& T) {
    std::vector<TScaleDirection> dirs;
    for (int a = 0; a < T.ArgCount(); ++a) {
        const TTrend trend = ArgActualOrder(T, a);
        // A single argument without a trend rules out monotonicity at once.
        if (trend == TTrend::None)
            return false;
        // A constant trend is compared as ascending.
        dirs.push_back(trend == TTrend::Descending ? TScaleDirection::Descending
                                                   : TScaleDirection::Ascending);
    }
    // The copy with the actual directions is used only to compare argument points; values are
    // still compared on T as given.
    TRuleTable actual = T;
    actual.ArgDirs = dirs;
    for (int i = 0; i < T.Count(); ++i)
        for (int j = 0; j < T.Count(); ++j)
            if (T.IsEntered(i) && T.IsEntered(j) && CompareRule(actual, i, j) == TRel::Greater) {
                const TRel r = CompareRuleValue(T, i, j);
                // Any relation other than Greater or Equal, incomparable intervals included,
                // breaks monotonicity.
                if (r != TRel::Greater && r != TRel::Equal)
                    return false;
            }
    return true;
}

// The compaction exactly as its definition reads: admissibility cached per box, but every
// enlargement grown again wherever it is reached.
QStringList LiteralComplexRules(const TRuleTable& T, int v, bool enteredSeeds) {
    // Each seed is a rule point admitting v. From it, grow first raises each high bound one step
    // and then lowers each low bound one step, as long as the new corner admits v and the enlarged
    // box stays admissible. A box that cannot grow in any direction is recorded.
    const int n = T.ArgCount();
    // The key is the box's low and high corners; only admissibility is cached, not the growth from
    // a box.
    std::map<std::pair<intarray, intarray>, bool> cache;
    QStringList boxes;
    // Value x becomes the character x places after '0', so boxes compare as strings with the
    // output of ComplexRules.
    auto code = [](int x) { return QChar(48 + x); };
    auto rule = [&](const intarray& x) { return T.RuleIndex(x); };
    // A box is admissible when every rule whose argument values all lie inside it admits v; each
    // uncached call scans the whole table.
    auto admissible = [&](const intarray& lo, const intarray& hi) {
        auto key = std::make_pair(lo, hi);
        if (auto it = cache.find(key); it != cache.end())
            return it->second;
        bool ok = true;
        for (int r = 0; r < T.Count() && ok; ++r) {
            bool inside = true;
            for (int a = 0; a < n; ++a)
                inside = inside && lo[a] <= T.ArgVal(a, r) && T.ArgVal(a, r) <= hi[a];
            if (inside && !T.Admits(r, v))
                ok = false;
        }
        cache[key] = ok;
        return ok;
    };
    // Returns false for an inadmissible box; otherwise it returns true after recording each
    // maximal box reachable from it.
    std::function<bool(intarray, intarray)> grow = [&](intarray lo, intarray hi) {
        if (!admissible(lo, hi))
            return false;
        bool grown = false;
        // Upward steps on each argument come before downward ones, and this fixes the order of the
        // boxes in the result, which the L-shape test expects.
        for (int a = 0; a < n; ++a)
            if (hi[a] < T.Sizes[a] - 1) {
                intarray h = hi;
                ++h[a];
                // Only the rule at the new corner is checked here; the recursive call checks the
                // whole enlarged box.
                if (T.Admits(rule(h), v) && grow(lo, h))
                    grown = true;
            }
        for (int a = 0; a < n; ++a)
            if (lo[a] > 0) {
                intarray l = lo;
                --l[a];
                if (T.Admits(rule(l), v) && grow(l, hi))
                    grown = true;
            }
        // A box with no admissible one-step enlargement is maximal; the same box reached along
        // another path is kept once.
        if (!grown) {
            QString s;
            for (int x : lo)
                s += code(x);
            for (int x : hi)
                s += code(x);
            if (!boxes.contains(s))
                boxes << s;
        }
        return true;
    };
    // With enteredSeeds set, only entered rules that admit v start a search, yet the boxes can
    // still take in rules that are not entered.
    std::vector<intarray> seeds;
    for (int r = 0; r < T.Count(); ++r)
        if (T.Admits(r, v) && (!enteredSeeds || T.IsEntered(r))) {
            intarray x(n);
            for (int a = 0; a < n; ++a)
                x[a] = T.ArgVal(a, r);
            seeds.push_back(x);
        }
    // The front seed admits v, so its single-point box is admissible and at least one recorded box
    // contains it. The erase therefore always removes the front seed, which ends the loop, and
    // drops every other seed already covered.
    while (!seeds.empty()) {
        grow(seeds.front(), seeds.front());
        std::erase_if(seeds, [&](const intarray& s) {
            for (const QString& box : boxes) {
                bool inside = true;
                for (int a = 0; a < n; ++a)
                    inside = inside && box[a].unicode() - 48 <= s[a] &&
                             s[a] <= box[n + a].unicode() - 48;
                if (inside)
                    return true;
            }
            return false;
        });
    }
    return boxes;
}

} // namespace

// Rules are indexed with the second argument fastest: (0,0) is 0, (0,1) is 1 and (1,1) is 3. Rule
// (1,1) dominates (0,0) but has the lower value, 1 against 2, so on ascending scales both are
// inconsistent.
TEST(FunctionConsistency, CrossedRulesAreBothInconsistentOnAscendingScales) {
    TRuleTableData t = TwoByTwo();
    t.Set({0, 0}, 2, 2);
    t.Set({1, 1}, 1, 1);
    const TRuleTable v = t.View();
    EXPECT_FALSE(IsConsistent(v));
    EXPECT_EQ(CountInconsistentRules(v), 2);
    // Each rule reports the indices of the entered rules it clashes with.
    EXPECT_EQ(RuleInconsistentWith(v, 0), intarray({3}));
    EXPECT_EQ(RuleInconsistentWith(v, 3), intarray({0}));
    EXPECT_FALSE(RuleIsConsistentWith(v, 0, 3));
    // A rule that is not entered is judged against the entered ones too: the undefined (0,1)
    // reaches above the value 1 of (1,1), which dominates it.
    EXPECT_FALSE(RuleIsConsistent(v, 1));
    EXPECT_EQ(RuleInconsistentWith(v, 1), intarray({0, 3}));
}

// With a descending function scale, value 1 ranks above value 2, so the dominating (1,1) valued 1
// agrees with (0,0) valued 2.
TEST(FunctionConsistency, DescendingFunctionScaleReversesTheRequirement) {
    TRuleTableData t = TwoByTwo();
    t.ValueDir = TScaleDirection::Descending;
    t.Set({0, 0}, 2, 2);
    t.Set({1, 1}, 1, 1);
    EXPECT_TRUE(IsConsistent(t.View()));
    EXPECT_EQ(CountInconsistentRules(t.View()), 0);
}

// No two values of an unordered function scale conflict, so even (0,0)=2 against (1,1)=0 passes.
TEST(FunctionConsistency, UnorderedFunctionScaleIsAlwaysConsistent) {
    TRuleTableData t = TwoByTwo();
    t.ValueDir = TScaleDirection::Unordered;
    t.Set({0, 0}, 2, 2);
    t.Set({1, 1}, 0, 0);
    t.Set({0, 1}, 2, 2);
    const TRuleTable v = t.View();
    EXPECT_TRUE(IsConsistent(v));
    EXPECT_EQ(CountInconsistentRules(v), 0);
    EXPECT_TRUE(RuleInconsistentWith(v, 0).empty());
    EXPECT_TRUE(RuleIsConsistentWith(v, 0, 3));
}

TEST(FunctionConsistency, UnorderedAndDescendingArguments) {
    TRuleTableData t = TwoByTwo();
    t.Set({0, 0}, 2, 2);
    t.Set({1, 1}, 1, 1);
    t.ArgDirs[0] = TScaleDirection::Unordered; // the rules are no longer comparable
    EXPECT_TRUE(IsConsistent(t.View()));
    t.ArgDirs = {TScaleDirection::Descending, TScaleDirection::Descending}; // (0,0) is now the best
    EXPECT_TRUE(IsConsistent(t.View()));
    t.ArgDirs = {TScaleDirection::Descending, TScaleDirection::Ascending}; // incomparable again
    EXPECT_TRUE(IsConsistent(t.View()));
}

// Indices outside 0..3 of this four-rule table, such as -1 and 4, are reported consistent instead
// of failing.
TEST(FunctionConsistency, IndicesOutsideTheTableAreConsistent) {
    TRuleTableData t = TwoByTwo();
    t.Set({0, 0}, 2, 2);
    t.Set({1, 1}, 1, 1);
    EXPECT_TRUE(RuleIsConsistentWith(t.View(), -1, 3));
    EXPECT_TRUE(RuleIsConsistentWith(t.View(), 0, 4));
    EXPECT_TRUE(RuleIsConsistent(t.View(), 4));
    EXPECT_TRUE(RuleInconsistentWith(t.View(), 4).empty());
}

TEST(FunctionConsistency, SweepsAgreeWithThePairwiseDefinitionOnRandomTables) {
    std::mt19937 rng(20261213);
    int inconsistentTables = 0;
    for (int k = 0; k < 600; ++k) {
        // The share passed to RandomTable cycles through 0.08, 0.16, 0.24 and 0.32 as k goes round
        // modulo 4.
        const double share = (k % 4 + 1) * 0.08;
        const TRuleTableData t = testutil::RandomTable(rng, 4, 4, true, share);
        const TRuleTable v = t.View();
        const bool consistent = PairwiseIsConsistent(v);
        inconsistentTables += consistent ? 0 : 1;
        // ASSERT stops at the first table that disagrees and names it by k.
        ASSERT_EQ(IsConsistent(v), consistent) << "table " << k;
        ASSERT_EQ(CountInconsistentRules(v), PairwiseCountInconsistent(v)) << "table " << k;
        // ConsistentRules gives one flag per rule, entered or not, and each flag is checked
        // against RuleIsConsistent.
        const std::vector<bool> ok = ConsistentRules(v);
        for (int i = 0; i < v.Count(); ++i)
            ASSERT_EQ(ok[i], RuleIsConsistent(v, i)) << "table " << k << " rule " << i;
    }
    // Both answers must have been exercised.
    EXPECT_GT(inconsistentTables, 50);
    // Together with the lower bound, this makes sure that both answers occur often among the 600
    // tables.
    EXPECT_LT(inconsistentTables, 550);
}

// The value equals the first argument in every rule, so the second has no influence and its two
// values act alike, while values 0 and 2 of the first give different results.
TEST(FunctionInfluence, ArgumentWithoutInfluence) {
    TRuleTableData t({3, 2}, 3);
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 2; ++b)
            t.Set({a, b}, a, a);
    const TRuleTable v = t.View();
    EXPECT_TRUE(ArgAffects(v, 0));
    EXPECT_FALSE(ArgAffects(v, 1));
    EXPECT_TRUE(ArgValuePairEqual(v, 1, 0, 1));
    EXPECT_FALSE(ArgValuePairEqual(v, 0, 0, 2));
}

// Moving from (0,0) to (0,1) turns the single value 1 into the undefined interval 0..2, and that
// counts as influence of the second argument; moving from (0,1) to (1,1) does the same for the
// first.
TEST(FunctionInfluence, UndefinedRuleNextToDefinedOneCounts) {
    TRuleTableData t({2, 2}, 3);
    t.Set({0, 0}, 1, 1);
    t.Set({0, 1}, 0, 2); // undefined
    t.Set({1, 0}, 1, 1);
    t.Set({1, 1}, 1, 1);
    EXPECT_TRUE(ArgAffects(t.View(), 0));
    EXPECT_TRUE(ArgAffects(t.View(), 1));
}

TEST(FunctionInfluence, ValuePairs) {
    // Value 0 and 1 of the first argument act alike, value 2 differs.
    TRuleTableData t({3, 2}, 3);
    for (int b = 0; b < 2; ++b) {
        t.Set({0, b}, b, b);
        t.Set({1, b}, b, b);
        t.Set({2, b}, 2, 2);
    }
    const TRuleTable v = t.View();
    struct Case {
        int v1, v2;
        bool equal;
    };
    const Case cases[] = {
        {0, 1, true}, {0, 2, false}, {1, 2, false},
        {1, 0, true}, // the smaller value must hold the first given value: no such pairs
        {2, 2, true}, {0, 3, true}, // outside the scale: no pairs
    };
    for (const Case& c : cases)
        EXPECT_EQ(ArgValuePairEqual(v, 0, c.v1, c.v2), c.equal) << c.v1 << "," << c.v2;
}

TEST(FunctionStatus, LinesInTheirOrderWithExactTexts) {
    TRuleTableData t({2, 3}, 4);
    // Value depends on the first argument only; values 0 and 1 of the second act alike; value 3
    // of the function scale is never reached; (1,*) crossed with (0,*) makes rules inconsistent.
    for (int b = 0; b < 3; ++b) {
        t.Set({0, b}, 2, 2);
        t.Set({1, b}, 1, 1);
    }
    // This is the only rule not entered; it holds 0..2 on a four-value scale.
    t.Set({1, 2}, 0, 2, false);
    TStatusNames names;
    // The first line prints this given share as a percentage, 55.55555 to two decimals; it is not
    // computed from the table.
    names.Determined = 0.5555555;
    // A non-zero count from the names, not from the table, adds the line recommending ascending
    // scales.
    names.DescendingScales = 2;
    names.ValueNames = {"nič", "ena", "dva", "tri"};
    names.ArgNames = {"Cena", "Kakovost"};
    names.ArgValueNames = {{"nizka", "visoka"}, {"slaba", "srednja", "dobra"}};
    // The expected list fixes the order of the line kinds: determinedness, descending scales,
    // unreached values, inconsistent rules, then value pairs that act alike.
    const QStringList lines = FunctionStatusLines(t.View(), names);
    const QStringList expected = {
        QString("Funkcija ni povsem določena: %1%").arg(FloatToTextLocal(55.55555, 2)),
        "Med funkcijskimi spremenljivkami je 2 padajočih; priporočljiv je obrat v naraščajoče",
        "Funkcija ne preslika v vrednost(i): tri",
        "Funkcija ima 4 nekonsistentnih pravil",
        "Vrednosti atributa \"Kakovost\" 'slaba' in 'srednja' enako vplivata na vrednost funkcije",
    };
    EXPECT_EQ(lines, expected);
    // "Cena" affects the value and its only pair differs; "Kakovost" affects it through the
    // undefined rule (1,2).
}

// All four rules are entered and the value follows A alone, so the missing influence of B gives
// the only line.
TEST(FunctionStatus, FullyDeterminedConsistentFunctionHasOnlyInfluenceLines) {
    TRuleTableData t({2, 2}, 2);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 2; ++b)
            t.Set({a, b}, a, a);
    TStatusNames names;
    names.ValueNames = {"ne", "da"};
    names.ArgNames = {"A", "B"};
    names.ArgValueNames = {{"0", "1"}, {"0", "1"}};
    EXPECT_EQ(FunctionStatusLines(t.View(), names),
              QStringList({"Atribut \"B\" ne vpliva na funkcijsko vrednost"}));
}

// Every rule admits 0..1, so value 1 gives one box over the whole 3 by 4 table, from corner 00 to
// corner 23; value 2 is admitted by no rule and gives no box.
TEST(ComplexRules, WholeTableAdmitsGivesOneBox) {
    TRuleTableData t({3, 4}, 3);
    for (int r = 0; r < t.Count(); ++r)
        t.Set(r, 0, 1, true);
    EXPECT_EQ(ComplexRules(t.View(), 1, false), QStringList({"0023"}));
    EXPECT_TRUE(ComplexRules(t.View(), 2, false).isEmpty());
}

// Every other rule holds only value 2, so value 0 is admitted at (0,0) alone and its box is the
// single point 0000.
TEST(ComplexRules, SingleAdmittingRuleGivesItsOwnBox) {
    TRuleTableData t({3, 4}, 3);
    for (int r = 0; r < t.Count(); ++r)
        t.Set(r, 2, 2, true);
    t.Set({0, 0}, 0, 0);
    EXPECT_EQ(ComplexRules(t.View(), 0, false), QStringList({"0000"}));
}

TEST(ComplexRules, OverlappingBoxesOfAnLShape) {
    // Value 1 is admitted on row 0 and on column 0 of a 3 by 3 table.
    TRuleTableData t({3, 3}, 2);
    // Rules with a or b equal to zero hold 1 and the rest hold 0; only the rules with a + b < 2
    // are entered.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            t.Set({a, b}, (a == 0 || b == 0) ? 1 : 0, (a == 0 || b == 0) ? 1 : 0, a + b < 2);
    // The first argument is enlarged first.
    EXPECT_EQ(ComplexRules(t.View(), 1, false), QStringList({"0020", "0002"}));
    // Entered seeds only: (0,0), (0,1), (1,0) are entered and all admit 1.
    EXPECT_EQ(ComplexRules(t.View(), 1, true), QStringList({"0020", "0002"}));
}

// Compares the library with the literal definition on 300 random tables, for every value and both
// seed modes.
TEST(ComplexRules, EqualsTheLiteralDefinitionOnRandomTables) {
    std::mt19937 rng(5);
    for (int k = 0; k < 300; ++k) {
        const TRuleTableData t = testutil::RandomTable(rng, 3, 3, false, 0.5);
        const TRuleTable v = t.View();
        for (int c = 0; c < t.ValueCount; ++c)
            for (bool entered : {false, true})
                ASSERT_EQ(ComplexRules(v, c, entered), LiteralComplexRules(v, c, entered))
                    << "table " << k << " value " << c;
    }
}

// Checks the result without the oracle: the boxes are distinct, each is admissible, no side can
// take a further admissible step, and every rule admitting c lies in some box.
TEST(ComplexRules, BoxesAreAdmissibleMaximalAndCoverEverySeed) {
    std::mt19937 rng(11);
    for (int k = 0; k < 100; ++k) {
        const TRuleTableData t = testutil::RandomTable(rng, 5, 4, false, 1.0);
        const TRuleTable v = t.View();
        const int n = v.ArgCount();
        const int c = std::uniform_int_distribution<int>(0, t.ValueCount - 1)(rng);
        const QStringList boxes = ComplexRules(v, c, false);
        // removeDuplicates returns the number of strings it removed, so zero means that no box
        // repeats.
        EXPECT_EQ(QStringList(boxes).removeDuplicates(), 0);
        // Tells whether rule r lies in box b with one side moved by dir on argument grow; a grow
        // of -1 matches no argument and leaves the box as written.
        auto inside = [&](int r, const QString& b, int grow, int dir) {
            for (int a = 0; a < n; ++a) {
                int lo = b[a].unicode() - 48, hi = b[n + a].unicode() - 48;
                if (a == grow)
                    (dir > 0 ? hi : lo) += dir;
                if (v.ArgVal(a, r) < lo || v.ArgVal(a, r) > hi)
                    return false;
            }
            return true;
        };
        auto admissible = [&](const QString& b, int grow, int dir) {
            for (int r = 0; r < v.Count(); ++r)
                if (inside(r, b, grow, dir) && !v.Admits(r, c))
                    return false;
            return true;
        };
        for (const QString& b : boxes) {
            ASSERT_TRUE(admissible(b, -1, 0)) << b.toStdString();
            for (int a = 0; a < n; ++a) {
                // A side already at the edge of its scale cannot grow, so it is not checked.
                if (b[n + a].unicode() - 48 < v.Sizes[a] - 1) {
                    EXPECT_FALSE(admissible(b, a, 1)) << b.toStdString();
                }
                if (b[a].unicode() - 48 > 0) {
                    EXPECT_FALSE(admissible(b, a, -1)) << b.toStdString();
                }
            }
        }
        for (int r = 0; r < v.Count(); ++r)
            if (v.Admits(r, c)) {
                bool covered = false;
                for (const QString& b : boxes)
                    covered = covered || inside(r, b, -1, 0);
                EXPECT_TRUE(covered) << "rule " << r;
            }
    }
}

// The boxes must not depend on how the rules are stored. The table is built with the second
// argument fastest, copied into first-argument-fastest order, and viewed with strides {1, 2}.
TEST(ComplexRules, WorksOnTablesStoredFirstArgumentFastest) {
    TRuleTableData t({2, 3}, 2);
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b)
            t.Set({a, b}, b >= 1 ? 1 : 0, b >= 1 ? 1 : 0, true);
    const QStringList standard = ComplexRules(t.View(), 1, false);
    // The same rules stored with the first argument varying fastest.
    TRuleTableData moved = t;
    for (int a = 0; a < 2; ++a)
        for (int b = 0; b < 3; ++b) {
            const int from = t.RuleIndex(intarray{a, b});
            // With the first argument fastest and two values of a, cell (a,b) sits at a + 2*b; for
            // example (1,2) is 5.
            const int to = a + 2 * b;
            moved.Low[to] = t.Low[from];
            moved.High[to] = t.High[from];
            moved.Entered[to] = t.Entered[from];
        }
    TRuleTable v = moved.View();
    v.Strides = {1, 2};
    EXPECT_EQ(ComplexRules(v, 1, false), standard);
    // The rules with b >= 1 admit 1, so the single box runs from corner (0,1) to corner (1,2).
    EXPECT_EQ(standard, QStringList({"0112"}));
}

// With no entered rules, every argument counts as constant and the table as monotone.
TEST(FunctionOrders, NoEnteredRulesIsConstant) {
    TRuleTableData t({3, 3}, 3);
    EXPECT_EQ(ArgActualOrder(t.View(), 0), TTrend::Constant);
    EXPECT_TRUE(IsActuallyMonotone(t.View()));
}

// The value clamp(a - b + 1, 0, 2) rises with a and falls with b; for example (2,0) gives 2 and
// (0,2) gives 0.
TEST(FunctionOrders, ActualOrdersOfArguments) {
    TRuleTableData t({3, 3}, 3);
    // Ascending in the first, descending in the second argument.
    for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b)
            t.Set({a, b}, std::clamp(a - b + 1, 0, 2), std::clamp(a - b + 1, 0, 2));
    EXPECT_EQ(ArgActualOrder(t.View(), 0), TTrend::Ascending);
    EXPECT_EQ(ArgActualOrder(t.View(), 1), TTrend::Descending);
    EXPECT_TRUE(IsActuallyMonotone(t.View()));
    t.Set({1, 2}, 2, 2); // along the second argument: 2, 1, 2
    EXPECT_EQ(ArgActualOrder(t.View(), 1), TTrend::None);
    EXPECT_FALSE(IsActuallyMonotone(t.View()));
    t.Set({1, 2}, 0, 0);
    t.Set({0, 1}, 1, 1);
    t.Set({1, 1}, 0, 2); // encloses the value 1 of its neighbour (0,1)
    EXPECT_EQ(ArgActualOrder(t.View(), 0), TTrend::None);
}

// The random tables must include at least 21 monotone ones, so that both answers are exercised.
TEST(FunctionOrders, MonotoneAgreesWithPairwiseDefinitionOnRandomTables) {
    std::mt19937 rng(77);
    int monotone = 0;
    for (int k = 0; k < 500; ++k) {
        const TRuleTableData t = testutil::RandomTable(rng, 3, 3, true, 0.25);
        const bool expected = PairwiseActuallyMonotone(t.View());
        monotone += expected ? 1 : 0;
        ASSERT_EQ(IsActuallyMonotone(t.View()), expected) << "table " << k;
    }
    EXPECT_GT(monotone, 20);
}

// The value a + b + 2c ranges from 0 to 6 and fills the 7-value scale. Swapping the first two
// arguments keeps a + b, so they are symmetric, while the third has two values against their
// three.
TEST(FunctionSymmetry, SumIsSymmetric) {
    TRuleTableData t({3, 3, 2}, 7);
    for (int r = 0; r < t.Count(); ++r) {
        const TRuleTable v = t.View();
        const int s = v.ArgVal(0, r) + v.ArgVal(1, r) + 2 * v.ArgVal(2, r);
        t.Set(r, s, s, true);
    }
    const TRuleTable v = t.View();
    EXPECT_TRUE(ArgIsSymmetricWith(v, 0, 1));
    EXPECT_TRUE(ArgIsSymmetricWith(v, 1, 0));
    // An argument is symmetric with itself.
    EXPECT_TRUE(ArgIsSymmetricWith(v, 2, 2));
    EXPECT_FALSE(ArgIsSymmetricWith(v, 0, 2)); // different scale sizes
    EXPECT_FALSE(ArgIsSymmetric(v, 0));
    EXPECT_FALSE(IsSymmetric(v));
    // Argument 0 is symmetric with argument 1 but not with 2, which gives 0.5; argument 2 is
    // symmetric with neither of the others, which gives 0.
    EXPECT_DOUBLE_EQ(ArgSymmetricity(v, 0), 0.5);
    EXPECT_DOUBLE_EQ(ArgSymmetricity(v, 2), 0.0);
}

TEST(FunctionSymmetry, AsymmetricRulesAndSingleArgument) {
    TRuleTableData t({2, 2}, 2);
    // With only (0,1) set to 1, swapping the arguments maps it onto (1,0), which differs, until
    // (1,0) is set to match.
    t.Set({0, 1}, 1, 1);
    EXPECT_FALSE(ArgIsSymmetricWith(t.View(), 0, 1));
    t.Set({1, 0}, 1, 1);
    EXPECT_TRUE(IsSymmetric(t.View()));
    // A lone argument has no partner: its symmetricity is 1 and the table counts as symmetric.
    TRuleTableData one({4}, 2);
    EXPECT_DOUBLE_EQ(ArgSymmetricity(one.View(), 0), 1.0);
    EXPECT_TRUE(IsSymmetric(one.View()));
}

namespace {

// The public nursery table with health reordered not_recom, recommended, priority (the order in
// which the table is monotone); classes not_recom .. spec_prior. None when the data is absent.
std::optional<TRuleTableData> LoadNursery(bool reorderHealth) {
    // Rows are read in file order, one per table cell, with the class taken from the last comma
    // field. An unknown class, an extra row or a short file gives nullopt.
    QFile f(QStringLiteral(LUMO_PUBLIC_DATA_DIR "/nursery.data"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QStringList classes = {"not_recom", "recommend", "very_recom", "priority", "spec_prior"};
    TRuleTableData t({3, 5, 4, 4, 3, 2, 3, 3}, 5);
    int row = 0;
    while (!f.atEnd()) {
        // Blank lines take no row.
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const int v = classes.indexOf(line.section(u',', -1));
        if (v < 0 || row >= t.Count())
            return std::nullopt;
        // Health is the last argument and varies fastest, so row % 3 is its position in the file's
        // order.
        const int health = row % 3; // recommended, priority, not_recom
        // Moves each row one place up within its group of three: positions 0, 1 and 2 go to 1, 2
        // and 0, so not_recom comes first, then recommended, then priority.
        const int r = reorderHealth ? row - health + (health + 1) % 3 : row;
        t.Set(r, v, v, true);
        ++row;
    }
    // The file must fill all 3*5*4*4*3*2*3*3 = 12960 cells exactly.
    return row == t.Count() ? std::optional(t) : std::nullopt;
}

} // namespace

// With health reordered, every argument is ascending and the table is consistent.
TEST(FunctionAnalysisOnData, NurseryTableIsMonotoneInTheRightOrders) {
    const auto nursery = LoadNursery(true);
    if (!nursery)
        FAIL() << "nursery.data not found";
    const TRuleTable v = nursery->View();
    EXPECT_TRUE(IsConsistent(v));
    EXPECT_EQ(CountInconsistentRules(v), 0);
    EXPECT_TRUE(IsActuallyMonotone(v));
    for (int a = 0; a < v.ArgCount(); ++a)
        EXPECT_EQ(ArgActualOrder(v, a), TTrend::Ascending) << "argument " << a;
    // In the order of the file, health is not monotone.
    const auto asListed = LoadNursery(false);
    // In the file's order the last argument, health, has no trend and rules clash.
    EXPECT_FALSE(IsConsistent(asListed->View()));
    EXPECT_GT(CountInconsistentRules(asListed->View()), 0);
    EXPECT_EQ(ArgActualOrder(asListed->View(), 7), TTrend::None);
}

// The boxes of each class may contain only rules of that class and together must cover all of
// them, so the compaction is exact on this data.
TEST(FunctionAnalysisOnData, NurseryComplexRulesCoverEachClassExactly) {
    const auto nursery = LoadNursery(true);
    if (!nursery)
        FAIL() << "nursery.data not found";
    const TRuleTable v = nursery->View();
    const int n = v.ArgCount();
    for (int c = 0; c < v.ValueCount; ++c) {
        std::vector<int> covered(v.Count(), 0);
        for (const QString& box : ComplexRules(v, c, false)) {
            for (int r = 0; r < v.Count(); ++r) {
                bool inside = true;
                for (int a = 0; a < n && inside; ++a)
                    inside = box[a].unicode() - 48 <= v.ArgVal(a, r) &&
                             v.ArgVal(a, r) <= box[n + a].unicode() - 48;
                if (inside) {
                    // Low is compared with the class because each rule holds a single value.
                    ASSERT_EQ(v.Low[r], c) << box.toStdString();
                    covered[r] = 1;
                }
            }
        }
        for (int r = 0; r < v.Count(); ++r)
            ASSERT_EQ(covered[r] != 0, v.Low[r] == c) << "class " << c << " rule " << r;
    }
}
