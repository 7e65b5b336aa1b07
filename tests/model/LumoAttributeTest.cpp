/*
 * Exercises TLumoAttribute on attributes built by AddAtt, whose last argument sets the number of
 * scale values (0 builds one without a scale). Option values are written as text and read back as
 * sets, single values and arrays. The texts must also follow edits to the option list and to the
 * scale. Small trees check levels, paths, neighbours, input collection, child editing and the
 * limits on building a function. A function of two inputs then checks bottom-up evaluation, links,
 * option vectors and one-step sensitivity.
 */
#include "model/LumoAttribute.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

TEST(OptionValues, ReadAndWriteThroughEveryForm) {
    auto a = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "a", 4));
    // The text lists members digit by digit; the single value reads as 1 for the set {1,3}.
    a->SetOptVal(0, "13");
    EXPECT_EQ(a->OptValues(0), (TByteSet{1, 3}));
    EXPECT_EQ(a->OptValue(0), 1);
    EXPECT_EQ(a->OptValueArray(0), (intarray{1, 3}));

    // The full set of a four-value scale is written as *, and the empty set as an empty text.
    a->SetOptValues(1, TByteSet{0, 1, 2, 3});
    EXPECT_EQ(a->OptVal(1), "*");
    a->SetOptValues(1, TByteSet{});
    EXPECT_EQ(a->OptVal(1), "");
    TByteSet all;
    for (int i = 0; i < 256; ++i)
        all.Include(i);
    // Setting {2} first makes sure the empty text comes from the 256-member set and not from what
    // was there before.
    a->SetOptValues(1, TByteSet{2});
    a->SetOptValues(1, all);
    EXPECT_EQ(a->OptVal(1), "");

    // Both texts read as the whole scale, with no single value.
    for (const char* text : {"*", ""}) {
        a->SetOptVal(2, text);
        EXPECT_EQ(a->OptValues(2), (TByteSet{0, 1, 2, 3})) << text;
        EXPECT_EQ(a->OptValue(2), -1) << text;
    }
    a->SetOptVal(2, "7");
    EXPECT_EQ(a->OptValue(2), -1) << "beyond the scale";
    EXPECT_TRUE(a->OptValues(2).Empty());
    // An out-of-range value writes an empty text; an in-range one writes its digit.
    a->SetOptValue(2, 9);
    EXPECT_EQ(a->OptVal(2), "");
    a->SetOptValue(2, 3);
    EXPECT_EQ(a->OptVal(2), "3");
}

TEST(OptionValues, WithoutScaleEverythingIsOpen) {
    // Built without a scale, any text reads as all 256 byte values and as no single value.
    TLumoAttribute a("a");
    a.SetOptVal(0, "1");
    EXPECT_EQ(a.OptValue(0), -1);
    EXPECT_EQ(a.OptValues(0).Count(), 256);
    a.SetOptValue(0, 1);
    EXPECT_EQ(a.OptVal(0), "");
}

TEST(OptionValues, WritingBeyondTheEndPadsOnlyForNonEmptyValues) {
    TLumoAttribute a("a");
    a.SetOptVal(0, "0");
    a.SetOptVal(1, "1");
    // An empty text beyond the end does not extend the list; a non-empty one pads the gap with
    // empty texts.
    a.SetOptVal(5, "");
    EXPECT_EQ(a.OptionCount(), 2);
    a.SetOptVal(5, "2");
    EXPECT_EQ(a.Options().Texts(), (QStringList{"0", "1", "", "", "", "2"}));
    EXPECT_EQ(a.OptVal(17), "");
    // Inserting at index 7, the current count, appends; index 9 lies past it.
    a.InsertOption(1);
    a.InsertOption(7);
    a.InsertOption(9); // beyond the end: nothing
    EXPECT_EQ(a.Options().Texts(), (QStringList{"0", "", "1", "", "", "", "2", ""}));
    // Deleting index 0 leaves seven options; index 40 is ignored.
    a.DeleteOption(0);
    a.DeleteOption(40);
    EXPECT_EQ(a.OptionCount(), 7);
    // Exchanging with index 9 pads the list to ten; index 1 still holds 1 from the earlier shift.
    a.ExchangeOption(0, 9);
    EXPECT_EQ(a.OptionCount(), 10);
    EXPECT_EQ(a.OptVal(9), "");
    EXPECT_EQ(a.OptVal(1), "1");
}

TEST(OptionValues, FollowScaleValueInsertionAndDeletion) {
    auto a = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "a", 4));
    const QStringList before{"013", "1", "*", "", "3", "013"};
    for (int i = 0; i < before.size(); ++i)
        a->SetOptVal(i, before[i]);
    // Inserting value 1 moves members 1 and above up by one, so 013 becomes 024, while * and the
    // empty text stay as they are.
    a->InsertScaleValue(1);
    EXPECT_EQ(a->Options().Texts(), (QStringList{"024", "2", "*", "", "4", "024"}));
    // Deleting value 2 drops that member and moves 3 and 4 down, so 024 becomes 03 and the lone 2
    // becomes empty.
    a->DeleteScaleValue(2);
    EXPECT_EQ(a->Options().Texts(), (QStringList{"03", "", "*", "", "3", "03"}));
    a->SetOptVal(0, "012");
    // From 012, deleting 1 drops it and renumbers 2 as 1.
    a->DeleteScaleValue(1);
    EXPECT_EQ(a->OptVal(0), "01");
}

TEST(OptionValues, ReversingTheScaleMirrorsTheMembers) {
    auto a = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "a", 4));
    a->SetOptVal(0, "01");
    a->SetOptVal(1, "*");
    a->SetOptVal(2, "3");
    // Each member v becomes 3 - v on the four-value scale: 01 becomes 23 and 3 becomes 0.
    a->ReverseScaleValues();
    EXPECT_EQ(a->Options().Texts(), (QStringList{"23", "*", "0"}));
}

TEST(OptionValues, ExchangingScaleValuesExchangesTheMembers) {
    auto a = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "a", 4));
    const QStringList before{"0", "1", "2", "13", "12", "*", "", "03"};
    for (int i = 0; i < before.size(); ++i)
        a->SetOptVal(i, before[i]);
    // Only members 1 and 2 trade places: 13 becomes 23, while 12 keeps both.
    a->ExchangeScaleValues(1, 2);
    EXPECT_EQ(a->Options().Texts(), (QStringList{"0", "2", "1", "23", "12", "*", "", "03"}));
}

namespace {

// T(C1(D1, D2), C2(E)) under a root.
struct Tree {
    // The root owns the whole tree; the other members are raw pointers into it.
    std::unique_ptr<TLumoAttribute> root{new TLumoAttribute("Root")};
    TLumoAttribute* T = AddAtt(root.get(), "T", 3);
    TLumoAttribute* C1 = AddAtt(T, "C1", 3);
    TLumoAttribute* D1 = AddAtt(C1, "D1", 2);
    TLumoAttribute* D2 = AddAtt(C1, "D2", 3);
    TLumoAttribute* C2 = AddAtt(T, "C2", 3);
    TLumoAttribute* E = AddAtt(C2, "E", 3);
};

} // namespace

TEST(AttributeTree, PositionsPathsAndIndents) {
    Tree t;
    // The root counts as level 0, so T is at level 1 and D2 at level 3.
    EXPECT_EQ(t.T->Level(), 1);
    EXPECT_EQ(t.D2->Level(), 3);
    EXPECT_EQ(t.D2->ParentPath(), "\\Root\\T\\C1\\D2");
    EXPECT_EQ(t.T->TreeIndent(), "");
    EXPECT_EQ(t.C1->TreeIndent(), "*");
    EXPECT_EQ(t.D2->TreeIndent(), "|+");
    EXPECT_EQ(t.E->TreeIndent(), "%+");
    EXPECT_EQ(t.D1->Right(), t.D2);
    // Right crosses subtrees: D2, the last child of C1, is followed by E under C2.
    EXPECT_EQ(t.D2->Right(), t.E);
    EXPECT_EQ(t.C1->Right(), t.C2);
    EXPECT_EQ(t.E->Right(), nullptr);
    EXPECT_TRUE(t.D1->Affects(t.T));
    EXPECT_TRUE(t.T->Depends(t.E));
    EXPECT_FALSE(t.C2->Affects(t.C1));
    // InpIndex looks only at direct inputs, so E under C2 gives -1.
    EXPECT_EQ(t.T->InpIndex(t.C2), 1);
    EXPECT_EQ(t.T->InpIndex(t.E), -1);
}

TEST(AttributeTree, CollectsInputsInPreOrder) {
    Tree t;
    TLumoAttributeList list;
    // Each collect call replaces the list: first the three basic leaves in pre-order, then the two
    // aggregates C1 and C2.
    t.T->CollectBasic(list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Objects(0), t.D1);
    EXPECT_EQ(list.Objects(2), t.E);
    t.T->CollectAggregate(list);
    ASSERT_EQ(list.Count(), 2);
    EXPECT_EQ(list.Objects(1), t.C2);
    // After D1 links to E, only D2 and E remain as unlinked basics; CollectInputs then gives all
    // five descendants.
    t.D1->SetLink(t.E);
    t.T->CollectNonLinkedBasic(list);
    EXPECT_EQ(list.Count(), 2);
    t.T->CollectInputs(list, nullptr);
    EXPECT_EQ(list.Count(), 5);
}

TEST(AttributeTree, ChildrenAreAddedRemovedAndMoved) {
    Tree t;
    // Moving C1 down swaps it with C2; MoveChildUp by pointer swaps them back.
    t.T->MoveChildDown(0);
    EXPECT_EQ(t.T->Inputs(0), t.C2);
    t.T->MoveChildUp(t.C1);
    EXPECT_EQ(t.T->Inputs(0), t.C1);
    // RemoveChild hands ownership to the caller, so the unique_ptr frees E.
    std::unique_ptr<TLumoAttribute> removed(t.C2->RemoveChild(0));
    EXPECT_EQ(removed.get(), t.E);
    EXPECT_TRUE(t.C2->IsBasic());
    EXPECT_EQ(removed->Parent(), t.C2) << "the parent reference stays";
    t.C1->DeleteChild(t.D1);
    EXPECT_EQ(t.C1->InpCount(), 1);
    AddFunct(t.T);
    // Deleting every child also removes the function.
    t.T->DeleteChildren();
    EXPECT_TRUE(t.T->IsBasic());
    EXPECT_EQ(t.T->Funct(), nullptr);
}

TEST(AttributeTree, FunctionPrerequisites) {
    Tree t;
    // The size is the product of the input scale sizes: 2 × 3 = 6, then × 4 = 24.
    EXPECT_EQ(t.C1->FunctionSize(), 6);
    AddAtt(t.C1, "D3", 4);
    EXPECT_EQ(t.C1->FunctionSize(), 24);
    EXPECT_TRUE(t.C1->CanUseWeights());
    // A descending input still allows a function but not weights.
    t.D1->DiscreteScale()->SetOrder(ordDescending);
    EXPECT_TRUE(t.C1->CanCreateFunction());
    EXPECT_FALSE(t.C1->CanUseWeights());
    // One input without a scale makes the size -1.
    AddAtt(t.C1, "noscale", 0);
    EXPECT_EQ(t.C1->FunctionSize(), -1);
    // An input affects a function only once its parent has one.
    EXPECT_FALSE(t.E->AffectsFunction());
    AddFunct(t.C2);
    EXPECT_TRUE(t.E->AffectsFunction());
    EXPECT_TRUE(t.C2->AffectsFunction());

    auto wide = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "w", 2));
    for (int i = 0; i < 8; ++i)
        AddAtt(wide.get(), "x", 60);
    // Eight inputs of 60 values overflow int, so the size saturates at INT_MAX; SetAttribute then
    // throws and leaves the function empty.
    EXPECT_EQ(wide->FunctionSize(), 2147483647);
    TLumoFunction f;
    EXPECT_THROW(f.SetAttribute(wide.get()), ELumoError);
    EXPECT_EQ(f.Count(), 0);
}

namespace {

// y = function of x0 (3 values) and x1 (3 values): the rounded-down mean, on 3 values.
struct Evaluated {
    std::unique_ptr<TLumoAttribute> root{new TLumoAttribute("Root")};
    TLumoAttribute* y = AddAtt(root.get(), "y", 3);
    TLumoAttribute* x0 = AddAtt(y, "x0", 3);
    TLumoAttribute* x1 = AddAtt(y, "x1", 3);
    TLumoFunction* f = AddFunct(y);
    Evaluated() {
        for (int a = 0; a < 3; ++a)
            for (int b = 0; b < 3; ++b)
                Enter(f, {a, b}, (a + b) / 2);
        // Enter marks each rule, and UpdateFunction(false) then derives the function before any
        // evaluation.
        f->UpdateFunction(false);
    }
};

} // namespace

TEST(AttributeEvaluation, EvaluatesEveryOptionBottomUp) {
    Evaluated m;
    // Option 0 traces as (0 + 2) / 2 = 1; option 2, with x0 in {1,2}, gives 1 and 2; option 3,
    // with x0 undefined and x1 = 0, gives 0, 0 and 1.
    const char* x0[] = {"0", "2", "12", "", "1"};
    const char* x1[] = {"2", "2", "2", "0", "x"};
    const char* y[] = {"1", "2", "12", "01", ""};
    for (int k = 0; k < 5; ++k) {
        m.x0->SetOptVal(k, x0[k]);
        m.x1->SetOptVal(k, x1[k]);
    }
    // Evaluate(6) covers six options, one more than were set, which extends y to six.
    m.root->Evaluate(6);
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(m.y->OptVal(k), y[k]) << k;
    EXPECT_EQ(m.y->OptionCount(), 6);
    EXPECT_EQ(m.y->OptVal(5), "") << "both undefined: the whole scale";
    EXPECT_EQ(m.root->OptVal(0), "") << "the root has no scale";
}

TEST(AttributeEvaluation, LinkedBasicAttributeCopiesItsLink) {
    Evaluated m;
    TLumoAttribute* z = AddAtt(m.root.get(), "z", 3);
    z->SetLink(m.y);
    m.x0->SetOptVal(0, "2");
    m.x1->SetOptVal(0, "2");
    // y was never evaluated; EvalOpts on z reaches y through the link, giving (2 + 2) / 2 = 2.
    z->EvalOpts(0);
    EXPECT_EQ(z->OptVal(0), "2");
}

TEST(AttributeEvaluation, LinkCycleDoesNotRecurseForEver) {
    Evaluated m;
    TLumoAttribute* other = AddAtt(m.root.get(), "other", 3);
    TLumoAttribute* leaf = AddAtt(other, "leaf", 3);
    AddAtt(other, "leaf2", 3);
    AddFunct(other);
    // x0 takes other's value while leaf takes y's: a cycle through two aggregates.
    m.x0->SetLink(other);
    leaf->SetLink(m.y);
    // The test passes simply by returning.
    m.root->Evaluate(2);
    m.y->EvalOpts(1);
    SUCCEED();
}

TEST(AttributeEvaluation, OptVectorListsTheDeterminingBasicAttributes) {
    Evaluated m;
    m.x0->SetOptVal(0, "1");
    m.x1->SetOptVal(0, "2");
    m.root->Evaluate(1);
    TStrList list;
    // The list starts with y and its value, then each basic input with its text; (1 + 2) / 2 = 1.
    m.y->GetOptVector(0, list);
    ASSERT_EQ(list.Count(), 3);
    EXPECT_EQ(list.Strings(0), "1");
    EXPECT_EQ(list.Objects(0), m.y);
    EXPECT_EQ(list.Objects(1), m.x0);
    EXPECT_EQ(list.Strings(2), "2");
    list.SetStrings(1, "0");
    // SetOptVector writes each text back to the attribute stored beside it.
    TLumoAttribute::SetOptVector(0, list);
    EXPECT_EQ(m.x0->OptVal(0), "0");
}

TEST(AttributeEvaluation, PlusMinusOneMovesEachBasicValueOneStep) {
    Evaluated m;
    m.x0->SetOptVal(0, "0");
    m.x1->SetOptVal(0, "2");
    m.root->Evaluate(1);
    TStrList val, low, high;
    // There are three entries, matching the option vector of y, x0 and x1. Each input is moved one
    // step and the resulting y value is stored, with an empty text where no step exists.
    m.y->Sensitivity(0, val, low, high);
    ASSERT_EQ(low.Count(), 3);
    EXPECT_EQ(low.Strings(1), "") << "x0 is at its first value";
    EXPECT_EQ(high.Strings(1), "1"); // (1,2) -> 1
    EXPECT_EQ(low.Strings(2), "0");  // (0,1) -> 0
    EXPECT_EQ(high.Strings(2), "") << "x1 is at its last value";
    EXPECT_EQ(m.x0->OptVal(0), "0") << "values are restored";
    EXPECT_EQ(m.y->OptVal(0), "1");

    m.x0->SetOptVal(0, "");
    // With x0 undefined, lowering x1 to 1 gives (a + 1) / 2 for a = 0..2, that is 0, 1 and 1.
    m.root->Evaluate(1);
    m.y->Sensitivity(0, val, low, high);
    EXPECT_EQ(low.Strings(1), "");
    EXPECT_EQ(high.Strings(1), "");
    EXPECT_EQ(low.Strings(2), "01") << "x1 lowered to 1 with x0 undefined";
}
