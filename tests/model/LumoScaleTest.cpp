/*
 * Tests a discrete scale: an ordered list of named values with two real-valued thresholds, BGLow
 * and BGHigh, that mark values as bad or good. Categories are read from the thresholds against
 * value positions, so inserting, deleting, moving and reversing values must carry the thresholds
 * along. Comparisons, bounds and the string form depend on the order, and an unordered scale has
 * no categories whatever its thresholds. Compatible, Equal and AssignScale compare or copy whole
 * scales, and the good and bad members mark categories on indices that need not exist in the
 * scale.
 */
#include "model/LumoScale.h"

#include <gtest/gtest.h>

#include <memory>

using namespace lumo;

namespace {

// The order is set before any value is added, then the values are added in the given sequence.
std::unique_ptr<TLumoDiscreteScale> MakeScale(std::initializer_list<const char*> names,
                                              TLumoOrder order = ordAscending) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    scale->SetOrder(order);
    for (const char* n : names)
        scale->AddValue(QString::fromUtf8(n));
    return scale;
}

// "B", "G", "V" per value as the thresholds say (bad first, then good), for compact checks.
QString Categories(const TLumoScale& s) {
    // 'X' marks a value that is both bad and good, as happens when the thresholds meet.
    QString out;
    for (int i = 0; i < s.Count(); ++i)
        out += s.IsBad(i) && s.IsGood(i) ? u'X' : s.IsBad(i) ? u'B' : s.IsGood(i) ? u'G' : u'V';
    return out;
}

} // namespace

TEST(DiscreteScale, StartsEmptyAscendingWithoutCategories) {
    TLumoDiscreteScale s;
    EXPECT_EQ(s.Count(), 0);
    EXPECT_EQ(s.Order(), ordAscending);
    EXPECT_TRUE(s.IsInterval());
    EXPECT_EQ(s.CountBads(), 0);
    EXPECT_EQ(s.CountGoods(), 0);
}

// With three values the thresholds are 0.5 and 1.5: value 0 lies below BGLow (bad), value 2 above
// BGHigh (good), and value 1 between them.
TEST(DiscreteScale, ThirdAddedValueSettlesTheDefaultCategories) {
    TLumoDiscreteScale s;
    s.AddValue("low");
    EXPECT_EQ(Categories(s), "V");
    s.AddValue("med");
    EXPECT_DOUBLE_EQ(s.BGHigh(), 0.5);
    s.AddValue("high");
    EXPECT_DOUBLE_EQ(s.BGLow(), 0.5);
    EXPECT_DOUBLE_EQ(s.BGHigh(), 1.5);
    EXPECT_EQ(Categories(s), "BVG");
}

// The expected strings show each threshold staying with its group: inserting at 0 adds a bad
// value, inserting at 2 adds a good one, and appending leaves only the new value good.
TEST(DiscreteScale, InsertionMovesTheThresholdsWithTheGroups) {
    struct Case {
        int at;
        const char* categories;
    } cases[] = {
        {0, "BBVG"}, // inserted at the lower group joins it
        {2, "BVGG"}, // inserted inside the upper group joins it
        {3, "BVVG"}, // appended: the old last value leaves the upper group
    };
    for (const Case& c : cases) {
        auto s = MakeScale({"a", "b", "c"});
        s->InsertValue(c.at, "new");
        EXPECT_EQ(Categories(*s), c.categories) << "insert at " << c.at;
        EXPECT_EQ(s->Names(c.at), "new");
    }
}

TEST(DiscreteScale, DeletingTheOnlyBadValueLeavesNoBadValue) {
    auto s = MakeScale({"a", "b", "c"});
    // BGLow drops from 0.5 to -0.5, so no value lies below it.
    s->DeleteValue(0);
    EXPECT_DOUBLE_EQ(s->BGLow(), -0.5);
    EXPECT_EQ(Categories(*s), "VG");
    EXPECT_EQ(s->Names(0), "b");
}

TEST(DiscreteScale, DeletionDownToOneValueDropsTheCategories) {
    auto s = MakeScale({"a", "b"});
    // With a single value left, both thresholds return to the class defaults.
    s->DeleteValue(1);
    EXPECT_EQ(s->BGLow(), TLumoScale::DefaultBGLow);
    EXPECT_EQ(s->BGHigh(), TLumoScale::DefaultBGHigh);
}

TEST(DiscreteScale, BadAboveGoodMakesAValueBothAndEachViewDecidesItsOwnWay) {
    auto s = MakeScale({"a", "b", "c"});
    s->SetName("S");
    // BGHigh moves to 2.0, equal to c's position, so c counts as both bad and good.
    s->SetBad(2);
    EXPECT_DOUBLE_EQ(s->BGHigh(), 2.0);
    EXPECT_TRUE(s->IsBad(2));
    EXPECT_TRUE(s->IsGood(2));
    EXPECT_EQ(s->ScaleString(), "S+ a(-);b(-);c(-)");
    // GoodBad resolves c as good and b as bad, unlike ScaleString, which shows every value as bad.
    s->SetGoodBad();
    EXPECT_EQ(s->GoodBad(), "BBG");
}

TEST(DiscreteScale, GoodBelowBadOnDescendingScale) {
    auto s = MakeScale({"a", "b", "c"}, ordDescending);
    // Descending: the first value is the best.
    s->DefaultCategory();
    EXPECT_EQ(Categories(*s), "GVB");
    // SetGood at 2.5 also lifts BGLow, so the thresholds never cross.
    s->SetGood(2.5);
    EXPECT_DOUBLE_EQ(s->BGLow(), 2.5);
    EXPECT_DOUBLE_EQ(s->BGHigh(), 2.5);
}

TEST(DiscreteScale, UnorderedScaleHasNoCategoriesWhateverItsThresholds) {
    auto s = MakeScale({"a", "b", "c"}, ordNone);
    // The thresholds are crossed on purpose; without an order they are ignored.
    s->SetBGLow(1.5);
    s->SetBGHigh(0.5);
    EXPECT_EQ(Categories(*s), "VVV");
    EXPECT_FALSE(s->IsBetterEq(1, 1));
    EXPECT_FALSE(s->IsWorseEq(1.0, 1.0));
    EXPECT_FALSE(s->IsBetter(2, 1));
    EXPECT_EQ(s->ScaleString(), "a;b;c"); // no name and no order: no blank either
}

TEST(DiscreteScale, ComparesByItsOrder) {
    auto asc = MakeScale({"a", "b"});
    auto desc = MakeScale({"a", "b"}, ordDescending);
    EXPECT_TRUE(asc->IsBetter(1, 0));
    EXPECT_TRUE(desc->IsBetter(0, 1));
    EXPECT_TRUE(asc->IsWorse(0.0, 1.0));
    // 1.0 and 1.0 + 1e-13 count as equal, so IsWorseEq holds in either order.
    EXPECT_TRUE(desc->IsWorseEq(1.0, 1.0 + 1e-13));
    EXPECT_TRUE(asc->IsBetterEq(1, 1));
}

// The valid range is open at half a value beyond each end: for three values (-0.5, 2.5).
TEST(DiscreteScale, BoundsAreHalfAValueBeyondTheEnds) {
    auto s = MakeScale({"a", "b", "c"});
    EXPECT_EQ(s->Low(), 0);
    EXPECT_EQ(s->High(), 2);
    EXPECT_TRUE(s->InBounds(-0.49));
    EXPECT_FALSE(s->InBounds(-0.5));
    EXPECT_TRUE(s->InBounds(2.49));
    EXPECT_FALSE(s->InBounds(3));
    // IntoBounds clamps an index to High and a real value to LowFloat.
    EXPECT_EQ(s->IntoBounds(7), 2);
    EXPECT_DOUBLE_EQ(s->IntoBounds(-3.0), s->LowFloat());
}

TEST(DiscreteScale, ReversingKeepsEachValueInItsCategory) {
    auto s = MakeScale({"low", "med", "high"});
    // Reverse flips the order and the names together, so each name keeps its category while the
    // positions swap.
    s->Reverse();
    EXPECT_EQ(s->Order(), ordDescending);
    EXPECT_EQ(s->Names(0), "high");
    EXPECT_EQ(s->Names(2), "low");
    EXPECT_EQ(Categories(*s), "GVB");
    // Covers even counts, where no value sits in the middle.
    for (auto names : {std::initializer_list<const char*>{"a", "b"}, {"a", "b", "c", "d"}}) {
        auto t = MakeScale(names);
        t->Reverse();
        EXPECT_EQ(t->Names(0), QString::fromLatin1(*(names.end() - 1)));
        EXPECT_EQ(t->Names(t->Count() - 1), "a");
        EXPECT_TRUE(t->IsGood(0));
        EXPECT_TRUE(t->IsBad(t->Count() - 1));
    }
}

TEST(DiscreteScale, ScaleStringShowsOrderUnitAndCategories) {
    auto s = MakeScale({"nizka", "visoka"});
    s->SetName("Cena");
    s->SetScaleUnit("EUR");
    // "+" for the ascending order, the unit in brackets, then (-) or (+) per value for bad or
    // good.
    EXPECT_EQ(s->ScaleString(), "Cena+[EUR] nizka(-);visoka(+)");
    auto empty = std::make_unique<TLumoDiscreteScale>();
    empty->SetOrder(ordNone);
    EXPECT_EQ(empty->ScaleString(), "");
}

TEST(DiscreteScale, CompatibleIgnoresNamesEqualDoesNot) {
    auto a = MakeScale({"low", "high"});
    auto b = MakeScale({"LOW", "high"});
    b->SetScaleUnit("x");
    b->SetBGLow(-7);
    // Compatible ignores names, unit and thresholds but needs a scale and the same order.
    EXPECT_TRUE(a->Compatible(b.get()));
    EXPECT_FALSE(a->Equal(b.get()));
    auto c = MakeScale({"LOW", "high"});
    // Equal compares names case-sensitively.
    EXPECT_FALSE(a->Equal(c.get()));
    EXPECT_FALSE(a->Compatible(nullptr));
    EXPECT_FALSE(a->Compatible(MakeScale({"low", "high"}, ordNone).get()));
}

TEST(DiscreteScale, AssignCopiesEverything) {
    auto a = MakeScale({"low", "mid", "high"}, ordDescending);
    a->SetScaleUnit("m");
    a->SetIsInterval(false);
    a->SetDescriptions(1, "middle");
    TLumoDiscreteScale b;
    // Order, unit, interval flag and descriptions are all copied.
    b.AssignScale(a.get());
    EXPECT_TRUE(b.Equal(a.get()));
    EXPECT_FALSE(b.IsInterval());
    EXPECT_EQ(b.Descriptions(1), "middle");
}

TEST(DiscreteScale, MovingValuesKeepsTheThresholds) {
    auto s = MakeScale({"a", "b", "c"});
    // [a,b,c] becomes [a,c,b], then MoveDown(0) gives [c,a,b]; the categories stay with the
    // positions.
    s->MoveUp(2);
    EXPECT_EQ(s->Names(1), "c");
    s->MoveDown(0);
    EXPECT_EQ(s->Names(0), "c");
    EXPECT_EQ(s->Names(1), "a");
    s->MoveUp(0); // nothing above the first
    EXPECT_EQ(Categories(*s), "BVG");
}

TEST(DiscreteScale, MembersMarkCategoriesBeyondTheSnapshot) {
    auto s = MakeScale({"a", "b", "c"});
    // Members may lie beyond the three values; GoodBad then covers indices 0 to 4, and an index
    // never set, such as 9, is no member.
    s->SetGoodMember(4);
    s->SetBadMember(0);
    EXPECT_EQ(s->GoodBad(), "BVVVG");
    EXPECT_TRUE(s->IsGoodMember(4));
    EXPECT_FALSE(s->IsGoodMember(9));
    EXPECT_EQ(s->CountBadMembers(), 1);
    EXPECT_EQ(s->CountGoodMembers(), 0); // counted over the scale's own values only
}
