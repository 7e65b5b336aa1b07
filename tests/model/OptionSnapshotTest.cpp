/*
 * Tests for TOptionSnapshot. A snapshot taken from a model puts back option names, selection and
 * basic attributes' values after the model has been edited. Given an earlier snapshot, Take shares
 * that snapshot's value lists for attributes that did not change. Restore refuses a model whose
 * basic attributes differ, and it leaves that model as it was.
 */
#include "model/OptionSnapshot.h"

#include "model/LumoMod.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

namespace {

/// "top" (3 values, min of its inputs) over two basic attributes both named "x" (12 values each,
/// so that value codes reach past "9"), options A (not selected) and B.
struct SnapshotModel {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* x1 = AddAtt(top, "x", 12);
    TLumoAttribute* x2 = AddAtt(top, "x", 12);

    SnapshotModel() {
        TLumoFunction* f = AddFunct(top);
        // top is the smaller of the two indexes divided by four, capped at 2: i = 5, j = 9 give 5
        // / 4 = 1, and i = j = 11 give 2.
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                Enter(f, {i, j}, std::min(2, std::min(i, j) / 4));
        m.AddOption("A");
        m.AddOption("B");
        m.SetSelected(0, false);
        x1->SetOptVal(0, ":"); // the eleventh value
        x2->SetOptVal(0, "");  // undefined, not "any value"
        x1->SetOptVal(1, "*");
        x2->SetOptVal(1, "08"); // a set
        m.Evaluation();
    }
};

} // namespace

TEST(OptionSnapshot, RestoresNamesSelectionAndValuesExactly) {
    SnapshotModel s;
    const TOptionSnapshot snapshot = TOptionSnapshot::Take(s.m);
    // Recorded before the edits, so it can be compared with what evaluation gives after Restore.
    const QStringList top = s.top->Options().Texts();

    s.m.InsertOption(0, "Nova");
    s.m.SetOptionName(1, "renamed");
    s.x1->SetOptVal(2, "3");
    s.m.AddOption("C");
    s.m.Evaluation();

    snapshot.Restore(s.m);
    EXPECT_EQ(s.m.Options().Texts(), (QStringList{"A", "B"}));
    EXPECT_FALSE(s.m.Selected(0));
    EXPECT_TRUE(s.m.Selected(1));
    EXPECT_EQ(s.x1->Options().Texts(), (QStringList{":", "*"}));
    EXPECT_EQ(s.x2->Options().Texts(), (QStringList{"", "08"}));
    // Aggregate values come from evaluating the restored options.
    EXPECT_EQ(s.top->Options().Texts(), top);
    EXPECT_FALSE(s.m.Evaluate());
}

TEST(OptionSnapshot, SharesTheValueListsThatDidNotChange) {
    SnapshotModel s;
    const TOptionSnapshot first = TOptionSnapshot::Take(s.m);
    ASSERT_EQ(first.AttCount(), 2);
    s.x2->SetOptVal(1, "5");
    const TOptionSnapshot second = TOptionSnapshot::Take(s.m, &first);
    // Take reuses x1's unchanged list from the earlier snapshot, so the pointers are equal; x2's
    // changed list is new, and the first snapshot still holds 08.
    EXPECT_EQ(second.Values(0), first.Values(0));
    EXPECT_NE(second.Values(1), first.Values(1));
    EXPECT_EQ(second.Values(1)->Texts(), (QStringList{"", "5"}));
    EXPECT_EQ(first.Values(1)->Texts(), (QStringList{"", "08"}));
}

TEST(OptionSnapshot, RefusesATreeWithOtherBasicAttributes) {
    SnapshotModel s;
    const TOptionSnapshot snapshot = TOptionSnapshot::Take(s.m);
    s.m.DeleteOption(0);
    AddAtt(s.m.Root(), "y", 2);
    EXPECT_THROW(snapshot.Restore(s.m), ELumoError);
    // Restore refused before changing anything: option A stays deleted and x2 keeps only 08.
    EXPECT_EQ(s.m.Options().Texts(), QStringList{"B"});
    EXPECT_EQ(s.x2->Options().Texts(), QStringList{"08"});
}
