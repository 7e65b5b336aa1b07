// The tree and scale editing operations: each must leave functions, option values and links
// consistent, so that what the model says keeps its meaning wherever the operation promises it.

#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/LumoModelStatus.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <new>

using namespace lumo;
using namespace lumo::test;

namespace {

/// The model of most tests, with every kind of scale and functions on two levels:
///
///   T2 [a]                         a second tree whose "a" is linked to M's "a"
///   T (3 values) = f(M, c, S, U)
///     M (3) = f(a, b)
///       a (3)
///       b (2, unordered)
///     c (4, descending)
///     S (3) = f(s1)                only input, compatible scale
///       s1 (3)
///     U (3)                        only input, incompatible scale
///       u1 (2)
///
/// Rules are entered by a monotone formula, a third of them left for derivation. Options hold
/// single values, sets, "*" and undefined values.
struct EditModel {
    TLumoModel m;
    TLumoAttribute *T2, *a2, *T, *M, *a, *b, *c, *S, *s1, *U, *u1;

    EditModel() {
        // T2 is added before T, so a search by name meets T2's "a" before M's. Tests that look "a"
        // up by name therefore swap a2 for a.
        T2 = AddAtt(m.Root(), "T2", 3);
        a2 = AddAtt(T2, "a", 3);
        T = AddAtt(m.Root(), "T", 3);
        M = AddAtt(T, "M", 3);
        a = AddAtt(M, "a", 3);
        // With a in the default order, b unordered and c descending, all three orders occur among
        // the attributes that the reversal test goes through.
        b = AddAtt(M, "b", 2, ordNone);
        c = AddAtt(T, "c", 4, ordDescending);
        S = AddAtt(T, "S", 3);
        s1 = AddAtt(S, "s1", 3);
        U = AddAtt(T, "U", 3);
        u1 = AddAtt(U, "u1", 2);
        // M's rules take a in 0..2 and b in 0..1. a=2,b=1 gives (2+2)/2=2; a=2,b=0 gives 1;
        // a=1,b=1 gives 1; a=1,b=0 gives 0. Every result stays within M's three values.
        EnterByFormula(AddFunct(M), [](const intarray& v) { return (v[0] + v[0] * v[1]) / 2; });
        // S copies s1, so every entered rule of S has the value of its only argument.
        EnterByFormula(AddFunct(S), [](const intarray& v) { return v[0]; });
        // Better M, better (lower) c, better S and U give better T.
        EnterByFormula(AddFunct(T), [](const intarray& v) {
            // With M=2, c=0, S=2, U=2 the sum 2+3-0+2+2=9 gives 3, which the min cuts to 2. With
            // M=0, c=3, S=0, U=0 it gives 0. The code of c is subtracted from 3 so that a lower c
            // raises T.
            return std::min(2, (v[0] + 3 - v[1] + v[2] + v[3]) / 3);
        });
        // Rows are the options o0..o5 and columns the basic attributes in the order of basics
        // below. A string of digits is a set of value codes, "*" is any value and "" an undefined
        // value.
        const char* values[][5] = {
            // a, b, c, s1, u1
            {"0", "0", "0", "0", "0"},     {"2", "1", "3", "2", "1"}, {"1", "0", "2", "1", "0"},
            {"12", "01", "13", "02", "*"}, {"*", "", "*", "", "1"},   {"", "1", "01", "*", ""},
        };
        // Must list the attributes in the same order as the columns of values.
        TLumoAttribute* basics[] = {a, b, c, s1, u1};
        // Each option is added to the model before the basic attributes get their value for it;
        // SetOptVal addresses options by index.
        for (int o = 0; o < 6; ++o) {
            m.AddOption(QStringLiteral("o%1").arg(o));
            for (int i = 0; i < 5; ++i)
                basics[i]->SetOptVal(o, QString::fromLatin1(values[o][i]));
        }
        // Linking is switched on before Modify. As a result a2, a basic attribute named like M's
        // "a", is already linked to it when the constructor returns, as the deletion test asserts.
        m.Settings().SetLinking(true);
        m.Modify();
    }

    // Enters AValue of each rule's arguments as a single-value interval, except for each rule
    // whose index leaves 1 when divided by 3. For M's 3×2 = 6 rules, rules 1 and 4 stay unentered;
    // for T's 3×4×3×3 = 108, 36 do. UpdateFunction(false) then fills the rules left out.
    template <class Fn> static void EnterByFormula(TLumoFunction* f, Fn AValue) {
        for (int r = 0; r < f->Count(); ++r)
            if (r % 3 != 1)
                f->SetRuleValue(r,
                                TRuleValue{AValue(f->ArgValues(r)), AValue(f->ArgValues(r)), true});
        f->UpdateFunction(false);
    }
};

// Turns value codes into their names, sorted and joined by commas, so two arrays compare by names
// whatever the order or the codes. An empty array gives an empty string.
QString Names(const TLumoAttribute* AAtt, const intarray& AValues) {
    QStringList names;
    for (int v : AValues)
        names << AAtt->DiscreteScale()->Names(v);
    // Sorting here is what lets a reversed scale, whose codes come in the opposite order, give the
    // same text.
    names.sort();
    return names.join(u',');
}

/// What the model says, by value names: the value of every option on every attribute after
/// evaluation, by the attributes' paths (in name order, so that the order of inputs does not
/// count).
QStringList Meaning(TLumoModel& AModel) {
    // Evaluation runs first, so aggregate attributes hold computed values for every option rather
    // than what an earlier edit left.
    AModel.Evaluation();
    QStringList out;
    AModel.ForEachAttribute([&](TLumoAttribute* att) {
        // Attributes without a discrete scale have no value names and are left out.
        if (att->DiscreteScale() == nullptr)
            return;
        for (int o = 0; o < AModel.OptCount(); ++o)
            out << QStringLiteral("%1[%2]=%3")
                       .arg(att->ParentPath())
                       .arg(o)
                       .arg(Names(att, att->OptValueArray(o)));
    });
    // Sorting makes the list independent of the order in which ForEachAttribute visits the tree.
    out.sort();
    return out;
}

/// Every rule of AAtt's function by names: each argument as input=value (in name order, so that
/// the order of the inputs does not count), the interval as value names and the entered mark.
QStringList RuleMeanings(const TLumoAttribute* AAtt) {
    // Precondition: AAtt must have a function, since f is used without a check.
    const TLumoFunction* f = AAtt->Funct();
    QStringList rules;
    for (int r = 0; r < f->Count(); ++r) {
        QStringList args;
        for (int i = 0; i < f->ArgCount(); ++i)
            args << AAtt->Inputs(i)->Name() + u'=' +
                        AAtt->Inputs(i)->DiscreteScale()->Names(f->ArgVal(i, r));
        // Sorting the arguments keeps the text equal when inputs change places, as in the move
        // tests.
        args.sort();
        intarray interval;
        // The interval is listed value by value from low to high inclusive, so a rule from 1 to 2
        // shows as "v1,v2". On a reversed three-value scale the same rule runs from 0 to 1 by code
        // but still shows the same names.
        for (int v = f->RuleValLow(r); v <= f->RuleValHigh(r); ++v)
            interval.push_back(v);
        // A whole rule reads like "a=v2 b=v1 -> v2+". The mark is + for an entered rule and - for
        // one left to derivation.
        rules << args.join(u' ') + QStringLiteral(" -> ") + Names(AAtt, interval) +
                     (f->RuleEntered(r) ? u'+' : u'-');
    }
    rules.sort();
    return rules;
}

/// The names of the bad and of the good values.
QString Categories(const TLumoAttribute* AAtt) {
    const TLumoDiscreteScale* s = AAtt->DiscreteScale();
    QStringList bad, good;
    for (int i = 0; i < s->Count(); ++i) {
        if (s->IsBad(i))
            bad << s->Names(i);
        if (s->IsGood(i))
            good << s->Names(i);
    }
    bad.sort();
    good.sort();
    // Both lists are built from names, not codes, so a reversal that moves the categories with
    // their values leaves this text equal.
    return bad.join(u',') + u'|' + good.join(u',');
}

// Saves the whole model as UTF-8 lines so two states can be compared.
QStringList Snapshot(TLumoModel& AModel) {
    QStringList lines;
    // The Modified flag is put back after saving, so a snapshot leaves the model as the test found
    // it.
    const bool modified = AModel.Modified();
    SaveAllToStringList(AModel, lines, xfUtf8);
    AModel.SetModified(modified);
    return lines;
}

// Input names in the parent's own order, unlike Meaning and RuleMeanings, so moves and insert
// positions can be checked.
QStringList InputNames(const TLumoAttribute* AAtt) {
    QStringList names;
    for (int i = 0; i < AAtt->InpCount(); ++i)
        names << AAtt->Inputs(i)->Name();
    return names;
}

} // namespace

// --- Reversing a scale ---

TEST(ReverseScale, EveryOptionAndRuleKeepsItsMeaning) {
    // Value names follow their values, so the model must say the same things afterwards.
    for (const char* name : {"a", "b", "M", "T", "c", "s1"}) {
        // A fresh model for every name, so each reversal starts from the same state.
        EditModel e;
        TLumoAttribute* att = e.m.AttributeByName(QString::fromLatin1(name));
        // The lookup of "a" finds T2's a, which has no function above it; M's a is the one wanted.
        if (att == e.a2)
            att = e.a;
        const QStringList meaning = Meaning(e.m);
        std::vector<std::pair<TLumoAttribute*, QStringList>> rules;
        // Both the attribute's own function and its parent's function, which takes it as an
        // argument, must read the same by names. The root has no function and is skipped.
        for (TLumoAttribute* f : {att, att->Parent()})
            if (f != nullptr && f->Funct() != nullptr)
                rules.emplace_back(f, RuleMeanings(f));
        const QString categories = Categories(att);
        // Taken before any reversal, so that reversing twice can be checked against the exact
        // saved content.
        const QStringList before = Snapshot(e.m);

        // Each edit is followed by Modify before the model is read again, as in the constructor.
        att->ReverseScale();
        e.m.Modify();
        EXPECT_EQ(Meaning(e.m), meaning) << name;
        for (const auto& [f, r] : rules)
            EXPECT_EQ(RuleMeanings(f), r) << name << " function of " << f->Name().toStdString();
        EXPECT_EQ(Categories(att), categories) << name;

        att->ReverseScale();
        e.m.Modify();
        // Two reversals must give back every code, order and category, so the saved text is
        // identical.
        EXPECT_EQ(Snapshot(e.m), before) << name << " reversed twice";
    }
}

TEST(ReverseScale, OptionValuesAreMirroredAndStaySorted) {
    // Without a parent the attribute belongs to no model, so the test owns it.
    auto a = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "a", 4));
    // With four values, code v becomes 3-v. "013" becomes 3,2,0 and is stored sorted as "023"; "0"
    // and "3" swap; "12" maps onto itself; "*" and "" have no codes and stay.
    const char* cases[][2] = {{"013", "023"}, {"0", "3"}, {"3", "0"},
                              {"12", "12"},   {"*", "*"}, {"", ""}};
    for (int o = 0; o < 6; ++o)
        a->SetOptVal(o, QString::fromLatin1(cases[o][0]));
    a->ReverseScale();
    for (int o = 0; o < 6; ++o)
        EXPECT_EQ(a->OptVal(o), QString::fromLatin1(cases[o][1])) << cases[o][0];
    // The order flips from the default to descending, and the name of the old highest value, v3,
    // now stands at index 0.
    EXPECT_EQ(a->Scale()->Order(), ordDescending);
    EXPECT_EQ(a->DiscreteScale()->Names(0), "v3");
}

TEST(ReverseScale, WithoutScaleNothingHappens) {
    EditModel e;
    // SetScale(nullptr) alone leaves M's function in place, unlike RemoveScale. The check that M
    // keeps it therefore shows that ReverseScale did nothing.
    e.a->SetScale(nullptr);
    const QStringList rules = RuleMeanings(e.T);
    e.a->ReverseScale();
    EXPECT_NE(e.M->Funct(), nullptr);
    EXPECT_EQ(RuleMeanings(e.T), rules);
}

// --- Removing and choosing scales ---

TEST(RemoveScale, TakesTheFunctionsAndValuesThatRestOnIt) {
    struct {
        const char* Name;
        const char* Parent; // whose function and values go too; "" for none
    } cases[] = {{"a", "M"}, {"M", "T"}, {"T", ""}, {"s1", "S"}};
    for (const auto& c : cases) {
        EditModel e;
        // Evaluated first, so every parent holds computed option values that the removal must
        // drop.
        e.m.Evaluation();
        TLumoAttribute* att = e.m.AttributeByName(QString::fromLatin1(c.Name));
        if (att == e.a2)
            att = e.a;
        // Removing a's scale takes M's function and values, which read a's codes. Removing s1's
        // scale takes S's. Removing T's leaves only the root above it, with nothing to free.
        att->RemoveScale();
        EXPECT_EQ(att->Scale(), nullptr) << c.Name;
        EXPECT_EQ(att->Funct(), nullptr) << c.Name;
        EXPECT_EQ(att->OptionCount(), 0) << c.Name;
        if (*c.Parent != 0) {
            EXPECT_EQ(att->Parent()->Funct(), nullptr) << c.Name;
            EXPECT_EQ(att->Parent()->OptionCount(), 0) << c.Name;
        }
        // T2 lies outside every affected subtree.
        EXPECT_NE(e.T2->Scale(), nullptr) << "others keep theirs";
        // The root has no function in any case.
        EXPECT_EQ(e.m.Root()->Funct(), nullptr);
    }
}

TEST(ChangeScale, ACompatibleScaleKeepsFunctionsAndValues) {
    EditModel e;
    // Another scale object of the same size. A copy of it replaces a's scale, so M's rules and a's
    // option codes still fit.
    auto other = MakeScale(3);
    other->SetName("druga");
    other->SetNames(0, "nizko");
    const QStringList values = e.a->Options().Texts();
    TLumoFunction* f = e.M->Funct();
    e.a->ChangeScale(other.get());
    // The attribute holds its own copy, not the object passed in, which the test frees at the end.
    EXPECT_NE(e.a->Scale(), other.get()) << "a copy is taken";
    EXPECT_EQ(e.a->Scale()->Name(), "druga");
    EXPECT_EQ(e.a->DiscreteScale()->Names(0), "nizko");
    EXPECT_EQ(e.M->Funct(), f);
    EXPECT_EQ(e.a->Options().Texts(), values);
}

TEST(ChangeScale, AnotherSizeFreesTheTablesAndDropsValuesItDoesNotHave) {
    EditModel e;
    // Evaluated first, so M holds computed values that the change must drop.
    e.m.Evaluation();
    auto smaller = MakeScale(2);
    // Shrinking a to two values removes code 2, so M's table, built for a in 0..2, no longer fits
    // and goes together with M's values.
    e.a->ChangeScale(smaller.get());
    EXPECT_EQ(e.a->Scale()->Count(), 2);
    EXPECT_EQ(e.M->Funct(), nullptr);
    EXPECT_EQ(e.M->OptionCount(), 0);
    EXPECT_NE(e.T->Funct(), nullptr) << "the grandparent's table does not read a";
    // a held 0, 2, 1, 12, *, "": the value 2 is gone.
    EXPECT_EQ(e.a->Options().Texts(), (QStringList{"0", "", "1", "1", "*", ""}));

    // A second model in which M's own scale grows to five values. This frees both M's own table,
    // whose results lie in 0..2, and T's table, which reads M.
    EditModel own;
    auto larger = MakeScale(5);
    own.M->ChangeScale(larger.get());
    EXPECT_EQ(own.M->Funct(), nullptr) << "its own table had three values";
    EXPECT_EQ(own.T->Funct(), nullptr);
}

TEST(ChangeScale, TheOwnScaleChangesNothingAndNoneRemovesIt) {
    EditModel e;
    TLumoScale* own = e.a->Scale();
    // Passing the attribute's own scale is a no-op: the pointer stays and M keeps its function.
    e.a->ChangeScale(own);
    EXPECT_EQ(e.a->Scale(), own);
    EXPECT_NE(e.M->Funct(), nullptr);
    // nullptr acts as removal and frees M's function, unlike the plain SetScale(nullptr) used in
    // the reversal test.
    e.a->ChangeScale(nullptr);
    EXPECT_EQ(e.a->Scale(), nullptr);
    EXPECT_EQ(e.M->Funct(), nullptr);
}

// --- Function table sizes ---

TEST(TableSize, SmallTablesPassLargeOnesAskTooLargeOnesAreRefused) {
    struct {
        std::vector<int> Sizes;
        TTableSize Expected;
    } cases[] = {
        {{10, 20}, tsSmall},           // 200 rules: the last small table
        {{3, 67}, tsLarge},            // 201
        {{3, 3, 3, 3, 3}, tsLarge},    // 243
        {{10, 100}, tsLarge},          // 1000: the last one made
        {{7, 11, 13}, tsTooLarge},     // 1001
        {{5, 5, 5, 5, 5}, tsTooLarge}, // 3125
        {{}, tsNone},                  // no inputs
        {{3, 0}, tsNone},              // an input without scale
        {{3, 1}, tsNone},              // an input with a single value
    };
    // The two limits between table sizes are pinned, so the cases above lie exactly on their
    // borders.
    EXPECT_EQ(SmallTableRules, 200);
    EXPECT_EQ(MaxTableRules, 1000);
    // The rule count is the product of the input sizes. Up to SmallTableRules the table is small,
    // up to MaxTableRules large, and above that refused. No inputs, or an input of size 0 or 1,
    // gives no table.
    for (const auto& c : cases) {
        // A fresh parentless y of three values per case. Its inputs all share the name x, which
        // does not count for the size.
        auto y = std::unique_ptr<TLumoAttribute>(AddAtt(nullptr, "y", 3));
        for (int s : c.Sizes)
            AddAtt(y.get(), "x", s);
        // FunctionSize, the rule count, is printed when a case fails.
        EXPECT_EQ(y->TableSize(), c.Expected) << y->FunctionSize();
    }
    // The first arg fills the rule count and the second the attribute's name; the expected texts
    // pin the exact messages shown to the user.
    EXPECT_EQ(LumoStr::LargeTableQuestion().arg(243).arg("Y"),
              "S tem ukazom boste naredili tabelo, ki bo obsegala 243 pravil, kar je zelo veliko. "
              "Priporočamo, da prej preoblikujete drevo, tako da bo imel atribut \"Y\" manj "
              "naslednikov, oziroma bodo imeli le-ti manjše zaloge vrednosti.\r\rŽelite kljub "
              "temu narediti veliko tabelo?");
    EXPECT_EQ(LumoStr::TooLargeTable().arg(3125).arg("Y"),
              "S tem ukazom bi naredili tabelo, ki bi obsegala 3125 pravil, kar je preveč. "
              "Preoblikujte drevo, tako da bo imel atribut \"Y\" manj naslednikov, oziroma bodo "
              "imeli Le-ti manjše zaloge vrednosti.");
}

// --- Adding, deleting, copying ---

TEST(TreeEdit, ANewAttributeGetsACopyOfTheDefaultScale) {
    EditModel e;
    // Adds under c, which turns from basic into aggregate. With no default scale set, the new
    // attribute has no scale.
    TLumoAttribute* added = e.m.AddNewAttribute(e.c);
    EXPECT_EQ(added->Name(), "Novi");
    EXPECT_EQ(added->Parent(), e.c);
    EXPECT_EQ(added->Scale(), nullptr) << "no default scale yet";
    EXPECT_NE(e.T->Funct(), nullptr) << "c keeps its scale, so T's table still fits";

    // Once a default scale is set, a new attribute gets a copy of it: equal, but a separate
    // object.
    e.m.SetDefaultScale(e.M->DiscreteScale());
    TLumoAttribute* second = e.m.AddNewAttribute(e.M);
    EXPECT_EQ(e.M->Funct(), nullptr) << "M's table lacks the new input";
    ASSERT_NE(second->Scale(), nullptr);
    EXPECT_NE(second->Scale(), e.M->Scale());
    EXPECT_TRUE(second->Scale()->Equal(e.M->Scale()));
    // The new input is appended after M's existing inputs.
    EXPECT_EQ(InputNames(e.M), (QStringList{"a", "b", "Novi"}));
    // Without a parent nothing is added and nullptr is returned.
    EXPECT_EQ(e.m.AddNewAttribute(nullptr), nullptr);
}

TEST(TreeEdit, DeletingFreesTheParentsFunctionAndForgetsLinks) {
    EditModel e;
    // The link exists only because EditModel switched linking on before Modify.
    ASSERT_EQ(e.a2->Link(), e.a) << "the first of two like-named basic attributes is linked";
    // Deleting b leaves M with one input. M's table, built for two, goes, but T's stays because M
    // keeps its scale.
    e.m.DeleteAttribute(e.b);
    EXPECT_EQ(InputNames(e.M), QStringList{"a"});
    EXPECT_EQ(e.M->Funct(), nullptr);
    EXPECT_NE(e.T->Funct(), nullptr);

    // Deleting M deletes a with it, so a2's link, which pointed at a, must be cleared.
    e.m.DeleteAttribute(e.M);
    EXPECT_EQ(e.a2->Link(), nullptr) << "a2's link would dangle";
    EXPECT_EQ(InputNames(e.T), (QStringList{"c", "S", "U"}));
    EXPECT_EQ(e.T->Funct(), nullptr);
    e.m.Modify();
    // Of 11 attributes, deleting b and then M with its input a leaves 11-1-2 = 8.
    EXPECT_EQ(e.m.Statistics().Attributes, 8);

    // Deleting the root and deleting nothing are both refused, so the count stays 8.
    e.m.DeleteAttribute(e.m.Root());
    e.m.DeleteAttribute(nullptr);
    EXPECT_EQ(e.m.Statistics().Attributes, 8);
}

TEST(TreeEdit, DeletingTheInputsKeepsTheAttribute) {
    EditModel e;
    // M loses both inputs but stays in the tree as a basic attribute with its scale. a2's link to
    // the deleted a is cleared.
    e.m.DeleteInputs(e.M);
    EXPECT_TRUE(e.M->IsBasic());
    EXPECT_EQ(e.M->Funct(), nullptr);
    EXPECT_EQ(e.a2->Link(), nullptr);
    EXPECT_NE(e.M->Scale(), nullptr);
    EXPECT_NE(e.T->Funct(), nullptr) << "M's scale stays, so T's table still fits";
}

TEST(TreeEdit, PastingAddsACopyAndFreesTheTargetsFunction) {
    // Two separate models: the subtree comes from one and is pasted into the other.
    EditModel from;
    EditModel e;
    const QStringList source = Snapshot(from.m);
    // Pasting M under S adds a copy after s1 that keeps its own function. S's table lacks the new
    // input and goes, while T's still fits.
    TLumoAttribute* pasted = e.m.PasteSubtree(e.S, from.M);
    ASSERT_NE(pasted, nullptr);
    EXPECT_NE(pasted, from.M);
    EXPECT_EQ(pasted->Parent(), e.S);
    EXPECT_EQ(InputNames(e.S), (QStringList{"s1", "M"}));
    // The copy brings its own inputs along.
    EXPECT_EQ(InputNames(pasted), (QStringList{"a", "b"}));
    EXPECT_EQ(RuleMeanings(pasted), RuleMeanings(from.M));
    EXPECT_EQ(e.S->Funct(), nullptr);
    EXPECT_NE(e.T->Funct(), nullptr);
    EXPECT_EQ(Snapshot(from.m), source) << "the source is not changed";
    // A null source or a null target is refused with nullptr.
    EXPECT_EQ(e.m.PasteSubtree(e.S, nullptr), nullptr);
    EXPECT_EQ(e.m.PasteSubtree(nullptr, from.M), nullptr);
}

TEST(TreeEdit, DuplicatingMakesANewTopLevelAttribute) {
    EditModel e;
    // The duplicate becomes the root's last input, after T2 and T, with M's rules and option
    // values. The original M and its parent keep their functions, since nothing under them
    // changed.
    TLumoAttribute* dup = e.m.DuplicateSubtree(e.M);
    EXPECT_EQ(InputNames(e.m.Root()), (QStringList{"T2", "T", "M"}));
    EXPECT_EQ(RuleMeanings(dup), RuleMeanings(e.M));
    EXPECT_EQ(dup->Inputs(0)->Options().Texts(), e.a->Options().Texts());
    EXPECT_NE(e.M->Funct(), nullptr);
    EXPECT_NE(e.T->Funct(), nullptr);
}

// --- Moving inputs up and down ---

TEST(MoveAttribute, UpAndDownExchangeTheParentsArgumentsToo) {
    struct {
        const char* Name;
        bool Up;
        bool Moved;
        QStringList Order; // the parent's inputs afterwards
    } cases[] = {
        {"b", true, true, {"b", "a"}},           {"a", true, false, {"a", "b"}},
        {"a", false, true, {"b", "a"}},          {"b", false, false, {"a", "b"}},
        {"c", true, true, {"c", "M", "S", "U"}}, {"S", false, true, {"M", "c", "U", "S"}},
        {"T", true, true, {"T", "T2"}}, // top level: no function to follow
        {"T", false, false, {"T2", "T"}},
    };
    for (const auto& c : cases) {
        EditModel e;
        TLumoAttribute* att = e.m.AttributeByName(QString::fromLatin1(c.Name));
        if (att == e.a2)
            att = e.a;
        // Moves never leave the parent, so the same parent is checked afterwards.
        TLumoAttribute* parent = att->Parent();
        const QStringList meaning = Meaning(e.m);
        // Rules are recorded only where the parent has a function; the root has none.
        const QStringList rules = parent->Funct() ? RuleMeanings(parent) : QStringList();
        floatarray weights;
        if (TLumoFunction* f = parent->Funct()) {
            // Distinct weights 10, 20, 30, 40 make the swap visible: moving c up in T must turn
            // them into 20, 10, 30, 40.
            for (int i = 0; i < f->ArgCount(); ++i)
                f->RequiredWeights[static_cast<size_t>(i)] = 10.0 * (i + 1);
            weights = f->RequiredWeights;
        }
        // from is read before the move and to after it. For a refused move both are equal and the
        // swap below changes nothing.
        const int from = parent->InpIndex(att);
        // Up swaps an input with the one before it and down with the one after. At the first or
        // last place nothing moves and false is returned.
        const bool moved = c.Up ? e.m.MoveAttributeUp(att) : e.m.MoveAttributeDown(att);
        e.m.Modify();
        EXPECT_EQ(moved, c.Moved) << c.Name << (c.Up ? " up" : " down");
        EXPECT_EQ(InputNames(parent), c.Order) << c.Name;
        // Reordering inputs changes no value, so the meaning must stay the same.
        EXPECT_EQ(Meaning(e.m), meaning) << c.Name;
        if (TLumoFunction* f = parent->Funct()) {
            EXPECT_EQ(RuleMeanings(parent), rules) << c.Name;
            const int to = parent->InpIndex(att);
            std::swap(weights[static_cast<size_t>(from)], weights[static_cast<size_t>(to)]);
            EXPECT_EQ(f->RequiredWeights, weights) << c.Name << ": the weight goes with its input";
        }
    }
}

// --- Dragging a subtree ---

TEST(MoveAttribute, DropRules) {
    EditModel e;
    TLumoAttribute* root = e.m.Root();
    struct {
        const char* What;
        TLumoAttribute* Att;
        TLumoAttribute* Target;
        bool Accepted;
    } cases[] = {
        {"to the top level", e.a, nullptr, true},
        {"a top-level attribute to the top level", e.T, nullptr, true},
        {"the root as target means the top level", e.a, root, true},
        {"the root itself", root, nullptr, false},
        {"nothing", nullptr, e.T, false},
        {"onto itself", e.M, e.M, false},
        {"into its own input", e.M, e.a, false},
        {"deep into its own subtree", e.T, e.s1, false},
        {"onto a basic attribute", e.a, e.c, true},
        {"onto another tree", e.c, e.T2, true},
        {"onto its parent with other inputs", e.a, e.M, false},
        {"the only input onto its parent, compatible", e.s1, e.S, true},
        {"the only input onto its parent, another size", e.u1, e.U, false},
    };
    // All cases share one model and only ask CanMoveAttribute. A drop into the attribute's own
    // subtree is refused. A drop onto its own parent is accepted only for the only input with a
    // scale of the same size.
    for (const auto& c : cases)
        EXPECT_EQ(e.m.CanMoveAttribute(c.Att, c.Target), c.Accepted) << c.What;
}

TEST(MoveAttribute, TheFunctionsOfTheTargetAndTheOldParentGo) {
    struct {
        const char* What;
        const char* Att;
        const char* Target; // "" for the top level
        QStringList Freed;
        QStringList TargetInputs;
    } cases[] = {
        {"onto a basic attribute", "b", "c", {"M"}, {"b"}},
        {"onto an aggregate with a function", "c", "M", {"M", "T"}, {"a", "b", "c"}},
        {"to the top level", "S", "", {"T"}, {"T2", "T", "S"}},
        {"onto an aggregate without function", "b", "U", {"M"}, {"u1", "b"}},
    };
    for (const auto& c : cases) {
        EditModel e;
        TLumoAttribute* att = e.m.AttributeByName(QString::fromLatin1(c.Att));
        TLumoAttribute* target =
            *c.Target != 0 ? e.m.AttributeByName(QString::fromLatin1(c.Target)) : nullptr;
        TLumoAttribute* parent = att->Parent();
        QStringList freed;
        // Asked before the move, so it lists in advance what the move will take. b onto c frees
        // only M, since c is basic. c onto M frees M, which gains an input, and T, which loses
        // one.
        for (const TLumoAttribute* f : e.m.FunctionsFreedByMove(att, target))
            freed << f->Name();
        EXPECT_EQ(freed, c.Freed) << c.What;
        // On success MoveAttribute gives back the moved attribute.
        EXPECT_EQ(e.m.MoveAttribute(att, target), att) << c.What;
        // A null target stands for the top level, whose parent is the root.
        TLumoAttribute* newParent = target != nullptr ? target : e.m.Root();
        EXPECT_EQ(att->Parent(), newParent) << c.What;
        EXPECT_EQ(InputNames(newParent), c.TargetInputs) << c.What;
        // The old parent no longer lists the attribute.
        EXPECT_EQ(parent->InpIndex(att), -1) << c.What;
        for (const QString& name : c.Freed)
            EXPECT_EQ(e.m.AttributeByName(name)->Funct(), nullptr) << c.What;
        EXPECT_NE(e.T2->Scale(), nullptr);
    }
    EditModel e;
    // A refused drop, M into its own input a, returns nullptr and leaves the tree and functions as
    // they were; nothing would be freed.
    EXPECT_EQ(e.m.MoveAttribute(e.M, e.a), nullptr);
    EXPECT_EQ(e.a->Parent(), e.M) << "a refused drop changes nothing";
    EXPECT_NE(e.M->Funct(), nullptr);
    EXPECT_TRUE(e.m.FunctionsFreedByMove(e.M, e.a).empty());
}

TEST(MoveAttribute, TheOnlyInputDroppedOnItsParentJoinsThem) {
    EditModel e;
    const QStringList rules = RuleMeanings(e.T);
    QStringList freed;
    for (const TLumoAttribute* f : e.m.FunctionsFreedByMove(e.s1, e.S))
        freed << f->Name();
    EXPECT_EQ(freed, QStringList{"S"});
    // s1 is S's only input and has S's size, so it replaces S in T's inputs at S's place, index 2.
    // S goes, and its function with it.
    EXPECT_EQ(e.m.MoveAttribute(e.s1, e.S), e.s1);
    // s1 stands where S stood, so T's arguments keep their order.
    EXPECT_EQ(InputNames(e.T), (QStringList{"M", "c", "s1", "U"}));
    EXPECT_EQ(e.s1->Parent(), e.T);
    ASSERT_NE(e.T->Funct(), nullptr) << "s1's scale fits S's place";
    // The same rules, with s1 in S's place.
    QStringList renamed;
    // Each recorded rule of T gets "s1=" in place of "S=". The arguments are sorted again because
    // "S" sorted between "M" and "U", while "s1" sorts after "c".
    for (const QString& rule : rules) {
        // The arguments end at " -> "; the interval and mark after it are kept as they are.
        const qsizetype arrow = rule.indexOf(QStringLiteral(" -> "));
        QStringList args = rule.left(arrow).split(u' ');
        args.replaceInStrings(QStringLiteral("S="), QStringLiteral("s1="));
        args.sort();
        renamed << args.join(u' ') + rule.mid(arrow);
    }
    renamed.sort();
    EXPECT_EQ(RuleMeanings(e.T), renamed);
}

// --- Joining ---

TEST(JoinAttributes, RulesOfJoining) {
    EditModel e;
    struct {
        const char* What;
        TLumoAttribute* Antec;
        TLumoAttribute* Desc;
        bool Can;
    } cases[] = {
        {"single input, same size", e.S, e.s1, true},
        {"single input, another size", e.U, e.u1, false},
        {"two inputs", e.M, e.a, false},
        {"not its input", e.S, e.a, false},
        {"none", nullptr, e.a, false},
        {"a top-level attribute's own parent is the root", e.T2, e.a2, true},
    };
    // One model for all cases, as each only asks CanJoinAttributes. Desc must be the only input of
    // Antec and have a scale of the same size.
    for (const auto& c : cases)
        EXPECT_EQ(e.m.CanJoinAttributes(c.Antec, c.Desc), c.Can) << c.What;
}

TEST(JoinAttributes, AScaleThatDoesNotFitFreesTheParentsFunction) {
    EditModel e;
    // u1 takes U's place in T's table with its own two values, so the table built for three no
    // longer fits.
    EXPECT_EQ(e.m.JoinAttributes(e.U, e.u1), e.u1);
    EXPECT_EQ(e.u1->Scale()->Count(), 2);
    EXPECT_EQ(e.T->Funct(), nullptr) << "T's table had three values in U's place";

    EditModel kept;
    // With no scale of its own, s1 takes over S's scale object.
    kept.s1->SetScale(nullptr);
    TLumoScale* scale = kept.S->Scale();
    EXPECT_EQ(kept.m.JoinAttributes(kept.S, kept.s1), kept.s1);
    // The same object, not a copy, so T's table still fits in S's place.
    EXPECT_EQ(kept.s1->Scale(), scale) << "the scale is taken over";
    EXPECT_NE(kept.T->Funct(), nullptr);
}

TEST(JoinAttributes, LinksToTheJoinedAttributeAreForgotten) {
    EditModel e;
    // A basic attribute named like the single aggregate S takes its values.
    TLumoAttribute* reader = AddAtt(e.T2, "S", 3);
    e.m.Modify();
    // Linking is on in EditModel, and the link exists once Modify has run.
    ASSERT_EQ(reader->Link(), e.S);
    // The join removes S, so the reader's link to it is cleared.
    e.m.JoinAttributes(e.S, e.s1);
    EXPECT_EQ(reader->Link(), nullptr);
    // The test expects Modify and Evaluation to complete after the join.
    e.m.Modify();
    e.m.Evaluation();
}

// --- The default scale ---

TEST(Model, DefaultScaleIsNoneAfterItIsFreedEvenWhenANewScaleTakesItsPlace) {
    TLumoModel m;
    // A new scale made in the very storage of the freed one has its address.
    alignas(TLumoDiscreteScale) unsigned char storage[sizeof(TLumoDiscreteScale)];
    // Placement new builds the first scale in the stack buffer.
    auto* first = new (storage) TLumoDiscreteScale;
    m.SetDefaultScale(first);
    EXPECT_EQ(m.DefaultScale(), first);
    // The destructor is called explicitly, and the model must notice it and forget its default
    // scale.
    first->~TLumoDiscreteScale();
    EXPECT_EQ(m.DefaultScale(), nullptr);
    // A second scale built in the same storage has the same address but must not be taken for the
    // default.
    auto* second = new (storage) TLumoDiscreteScale;
    ASSERT_EQ(static_cast<void*>(second), static_cast<void*>(first));
    EXPECT_EQ(m.DefaultScale(), nullptr);
    // Ends the second object's life too, as nothing else manages the buffer.
    second->~TLumoDiscreteScale();

    // The same through the heap, wherever the new scale lands.
    TLumoAttribute* a = AddAtt(m.Root(), "a", 3);
    m.SetDefaultScale(a->DiscreteScale());
    // SetScale(nullptr) frees a's scale, which was the default.
    a->SetScale(nullptr);
    // A new heap scale may land at the freed address; the default must stay none anyway.
    auto other = MakeScale(3);
    EXPECT_EQ(m.DefaultScale(), nullptr);
    // Setting none explicitly is allowed and keeps none.
    m.SetDefaultScale(nullptr);
    EXPECT_EQ(m.DefaultScale(), nullptr);
}

TEST(Model, DefaultScaleFollowsItsScaleWhenAJoinTakesItOver) {
    EditModel e;
    // s1 has no scale, so the join takes over S's scale object itself.
    e.s1->SetScale(nullptr);
    e.m.SetDefaultScale(e.S->DiscreteScale());
    TLumoDiscreteScale* scale = e.S->DiscreteScale();
    e.m.JoinAttributes(e.S, e.s1);
    // The default follows that object to s1.
    EXPECT_EQ(e.m.DefaultScale(), scale);
    // Deleting s1 frees the scale, and the default goes with it.
    e.m.DeleteAttribute(e.s1);
    EXPECT_EQ(e.m.DefaultScale(), nullptr);
}

// --- The status line ---

TEST(ModelStatus, TheStatusLineSaysWhenEditingIsPrevented) {
    EditModel e;
    const QString stat = StatisticsText(e.m.Statistics());
    // Unprotected, the status line is just the statistics text.
    EXPECT_EQ(ModelStatusText(e.m), stat);
    e.m.Settings().SetModelProtect(true);
    // Protection adds a fixed prefix before the same text.
    EXPECT_EQ(ModelStatusText(e.m), QStringLiteral("[Urejanje preprečeno] ") + stat);
    // The statistics count 11 attributes: T2, its a, T, M, a, b, c, S, s1, U and u1.
    EXPECT_TRUE(stat.startsWith(QStringLiteral("Atributov: 11 (")));
}
