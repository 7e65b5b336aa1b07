/*
 * Exercises the lumo model through gtest cases that build attribute trees under Root with the
 * AddAtt, AddFunct and Enter helpers, then check option lists, selection, statistics, scale
 * catalogues, name lookups, linking and evaluation. Each test builds its own TLumoModel, so no
 * state is shared between cases. Options live both in the model and in each attribute's value
 * list, and many cases check that model-level option edits keep the two aligned. Linking cases
 * turn on the Linking setting and then call LinkAttributes, Modify or Evaluation, each of which
 * can set or clear an attribute's Link.
 */
#include "model/LumoModel.h"

#include "ModelBuilders.h"

#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::test;

// A fresh model has no options and an empty name, yet reports itself modified and in need of
// evaluation; once an attribute is added under Root, ModelName returns that attribute's name.
TEST(Model, StartsEmpty) {
    TLumoModel m;
    EXPECT_EQ(m.OptCount(), 0);
    EXPECT_EQ(m.ModelName(), "");
    EXPECT_EQ(m.First(), nullptr);
    EXPECT_EQ(m.Root()->Name(), "Root");
    EXPECT_TRUE(m.Modified());
    EXPECT_TRUE(m.Evaluate());
    // Selected(7) is true with zero options, so an index past the option count reads as selected.
    EXPECT_TRUE(m.Selected(7));
    EXPECT_EQ(m.Groups(), 1);
    EXPECT_EQ(TLumoModel::VersionString(), "5.05");
    AddAtt(m.Root(), "Avto", 3);
    EXPECT_EQ(m.ModelName(), "Avto");
}

TEST(Model, SettingsDefaults) {
    TLumoSettings s;
    EXPECT_FALSE(s.Linking());
    EXPECT_TRUE(s.Undoing());
    EXPECT_EQ(s.SelectedReports().Count(), 256);
    EXPECT_EQ(s.BadColor(), 255);
    EXPECT_EQ(s.GoodColor(), 32768);
    EXPECT_EQ(s.BadFontStyle(), fsBold);
    EXPECT_EQ(s.GoodFontStyle(), fsBold | fsItalic);
    EXPECT_EQ(s.FontName(), "Arial");
    EXPECT_EQ(s.FontSize(), 10);
    EXPECT_EQ(s.OptDataType(), odtOne);
    EXPECT_EQ(s.FncFormatType(), fftCol);
    EXPECT_EQ(s.EvalColumns(), 5);
    s.SetEvalColumns(3);
    EXPECT_EQ(s.EvalColumns(), 3);
    // After SetEvalColumns(-2), EvalColumns reports the default 5 again; after Clear the raw
    // EvalColumnsValue is 0, so the getter and the stored value can differ.
    s.SetEvalColumns(-2);
    EXPECT_EQ(s.EvalColumns(), 5);
    s.SetFontName("Courier");
    s.Clear();
    EXPECT_EQ(s.FontName(), "Arial");
    EXPECT_EQ(s.EvalColumnsValue(), 0);

    // Parsing ignores case, spaces and unknown letters, and a repeated letter such as "Ii" sets
    // its style only once.
    EXPECT_EQ(FontStyleToText(fsBold | fsUnderline), "BU");
    EXPECT_EQ(TextToFontStyle("ub x"), fsBold | fsUnderline);
    EXPECT_EQ(TextToFontStyle("Ii"), fsItalic);
}

// Trace: selection "01" over A,B; inserting "new" at 0 gives "101", so the new option starts
// selected and the attribute gets an empty value at index 0. Deleting index 1 (A) removes its "0"
// from both lists, giving "11" and {"", "1"}.
TEST(Model, OptionOperationsKeepSelectionAndValuesAligned) {
    TLumoModel m;
    TLumoAttribute* a = AddAtt(m.Root(), "a", 3);
    m.AddOption("A");
    m.AddOption("B");
    a->SetOptVal(0, "0");
    a->SetOptVal(1, "1");
    m.SetSelectedText("01");
    m.InsertOption(0, "new");
    EXPECT_EQ(m.Options().Texts(), (QStringList{"new", "A", "B"}));
    EXPECT_EQ(m.SelectedText(), "101");
    EXPECT_EQ(a->Options().Texts(), (QStringList{"", "0", "1"}));
    m.DeleteOption(1);
    EXPECT_EQ(m.Options().Texts(), (QStringList{"new", "B"}));
    EXPECT_EQ(m.SelectedText(), "11");
    EXPECT_EQ(a->Options().Texts(), (QStringList{"", "1"}));

    // With "new" deselected, moving it down swaps it with B, and its selection bit and attribute
    // value travel with it, giving "10" and {"1", ""}.
    m.SetSelected(0, false);
    m.MoveOptionDown(0);
    EXPECT_EQ(m.Options().Texts(), (QStringList{"B", "new"}));
    EXPECT_EQ(m.SelectedText(), "10");
    EXPECT_EQ(a->Options().Texts(), (QStringList{"1", ""}));
    // A move past either end leaves the order unchanged.
    m.MoveOptionDown(1); // already last
    m.MoveOptionUp(0);   // already first
    EXPECT_EQ(m.Options().Texts(), (QStringList{"B", "new"}));
    // CopyOption(0, 1) copies B's value "1" into option 1.
    m.CopyOption(0, 1);
    EXPECT_EQ(a->OptVal(1), "1");
    // Deselecting index 4 with only two options pads the selection text to five characters, with
    // the padded indices 2 and 3 reading as selected: "10110".
    m.SetSelected(4, false);
    EXPECT_EQ(m.SelectedText(), "10110");
    // With two options, index 5 here and index 2 below are out of range and throw EListError.
    EXPECT_THROW(m.DeleteOption(5), EListError);
    // Renaming touches only the model's option list; the attribute still holds the two "1" values
    // from the copy.
    m.SetOptionName(1, "renamed");
    EXPECT_EQ(m.Options().Texts(), (QStringList{"B", "renamed"}));
    EXPECT_EQ(a->Options().Texts(), (QStringList{"1", "1"}));
    EXPECT_THROW(m.SetOptionName(2, "x"), EListError);
}

// Attribute a holds values only for options 0 and 1; exchanging 0 and 3 pads its list to four with
// empty strings, so "2" lands at index 3 and index 0 becomes empty.
TEST(Model, ExchangeOptionPadsShortValueLists) {
    TLumoModel m;
    TLumoAttribute* a = AddAtt(m.Root(), "a", 3);
    for (const char* n : {"A", "B", "C", "D"})
        m.AddOption(n);
    a->SetOptVal(0, "2");
    a->SetOptVal(1, "1");
    m.ExchangeOption(0, 3);
    EXPECT_EQ(a->Options().Texts(), (QStringList{"", "1", "", "2"}));
    EXPECT_EQ(m.Options().Strings(0), "D");
}

// Top plus a, b and c make 4 attributes. Only a and b count as basic, since c is counted as
// linked, and top is the one aggregate. There is one scale per attribute, and one aggregate with
// three inputs gives Depth 1 and Width 3.0.
TEST(Model, StatisticsCountTheTree) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    AddAtt(top, "a", 3);
    AddAtt(top, "b", 3);
    AddAtt(top, "c", 3)->SetLink(m.Root()); // any link counts
    AddFunct(top);
    m.AddOption("o");
    const TLumoModelStatistics s = m.Statistics();
    EXPECT_EQ(s.Attributes, 4);
    EXPECT_EQ(s.BasicAttributes, 2);
    EXPECT_EQ(s.LinkedAttributes, 1);
    EXPECT_EQ(s.AggregateAttributes, 1);
    EXPECT_EQ(s.Scales, 4);
    EXPECT_EQ(s.Functions, 1);
    EXPECT_EQ(s.Options, 1);
    EXPECT_EQ(s.Depth, 1);
    EXPECT_DOUBLE_EQ(s.Width, 3.0);
    EXPECT_EQ(s.ChainAttributes, 0);
}

TEST(Model, DefaultScaleIsForgottenWhenItsAttributeGoes) {
    TLumoModel m;
    TLumoAttribute* a = AddAtt(m.Root(), "a", 3);
    m.SetDefaultScale(a->DiscreteScale());
    EXPECT_EQ(m.DefaultScale(), a->DiscreteScale());
    // Deleting the attribute that owns the default scale resets DefaultScale to nullptr, so it
    // never points at a deleted scale.
    m.Root()->DeleteChild(a);
    EXPECT_EQ(m.DefaultScale(), nullptr);
}

// JoinAttributes returns nullptr when its first argument has more than one input, when the second
// is not its input, or when the first is null. On success the input takes the aggregate's place
// under top, keeping the aggregate's name, description and scale, and top still has two inputs.
TEST(Model, JoinAttributesMergesASingleInputAggregate) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* antec = AddAtt(top, "antec", 3);
    TLumoAttribute* desc = AddAtt(antec, "", 0);
    TLumoAttribute* other = AddAtt(top, "other", 3);
    antec->SetDescription("opis");
    EXPECT_EQ(m.JoinAttributes(top, antec), nullptr) << "top has two inputs";
    EXPECT_EQ(m.JoinAttributes(antec, other), nullptr) << "not its input";
    EXPECT_EQ(m.JoinAttributes(nullptr, desc), nullptr);
    TLumoScale* scale = antec->Scale();
    EXPECT_EQ(m.JoinAttributes(antec, desc), desc);
    EXPECT_EQ(top->Inputs(0), desc);
    EXPECT_EQ(desc->Parent(), top);
    EXPECT_EQ(desc->Name(), "antec");
    EXPECT_EQ(desc->Description(), "opis");
    EXPECT_EQ(desc->Scale(), scale);
    EXPECT_EQ(top->InpCount(), 2);
}

TEST(Model, LookupsByName) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* p = AddAtt(top, "x", 3);
    TLumoAttribute* agg = AddAtt(top, "g", 3);
    TLumoAttribute* q = AddAtt(agg, "x", 3);
    // The lookup is case-sensitive and returns the first "x" in tree order, p.
    EXPECT_EQ(m.AttributeByName("x"), p);
    EXPECT_EQ(m.AttributeByName("X"), nullptr);
    EXPECT_EQ(m.LinkAttributeByName("x"), q);
    EXPECT_EQ(m.LinkAttributeByName("g"), agg);
    // With both "x" unlinked and basic, InputAttributeByName returns the later one, q; once q
    // links to p, p is the only unlinked basic one and is returned.
    EXPECT_EQ(m.InputAttributeByName("x"), q);
    q->SetLink(p);
    EXPECT_EQ(m.InputAttributeByName("x"), p);
    EXPECT_EQ(m.LinkAttributeByName("x"), p);
    p->SetLink(q);
    EXPECT_EQ(m.InputAttributeByName("x"), q) << "no unlinked basic: the last other one";
    EXPECT_EQ(m.InputAttributeByName("none"), nullptr);

    // ValueIndexByName returns 2 for "v2". For an unknown value it throws ELumoError naming the
    // attribute, and it uses "NULL" when the attribute is null.
    EXPECT_EQ(TLumoModel::ValueIndexByName(p, "v2"), 2);
    try {
        TLumoModel::ValueIndexByName(p, "visoka");
        FAIL();
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(), "Neznana vrednost atributa \"x\": \"visoka\"");
    }
    try {
        TLumoModel::ValueIndexByName(nullptr, "a");
        FAIL();
    } catch (const ELumoError& e) {
        EXPECT_EQ(e.Message(), "Neznana vrednost atributa \"NULL\": \"a\"");
    }
}

namespace {

// top(agg(a, b), c, d) where c is named like the aggregate "agg".
struct LinkedModel {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* agg = AddAtt(top, "agg", 3);
    TLumoAttribute* a = AddAtt(agg, "a", 3);
    TLumoAttribute* b = AddAtt(agg, "b", 3);
    TLumoAttribute* c = AddAtt(top, "agg", 3);
    // Fills agg's function with max(i, j) over the 3x3 grid, so inputs 1 and 2 give 2, and
    // switches linking on only after the tree is complete.
    LinkedModel() {
        TLumoFunction* f = AddFunct(agg);
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                Enter(f, {i, j}, std::max(i, j));
        f->UpdateFunction(false);
        AddFunct(top);
        m.Settings().SetLinking(true);
    }
};

} // namespace

TEST(ModelLinking, BasicAttributeNamedLikeAnAggregateTakesItsValue) {
    LinkedModel lm;
    lm.m.AddOption("o");
    lm.a->SetOptVal(0, "1");
    lm.b->SetOptVal(0, "2");
    // Evaluation links c to agg, and c takes agg's result max(1, 2) = 2; it clears the Evaluate
    // flag but leaves the model Modified.
    lm.m.Evaluation();
    EXPECT_EQ(lm.c->Link(), lm.agg);
    EXPECT_EQ(lm.c->OptVal(0), "2");
    EXPECT_FALSE(lm.m.Evaluate());
    EXPECT_TRUE(lm.m.Modified());

    lm.m.Settings().SetLinking(false);
    // With linking off, Modify drops the existing link.
    lm.m.Modify();
    EXPECT_EQ(lm.c->Link(), nullptr);
}

TEST(ModelLinking, DifferentScaleOrAncestorIsNoLink) {
    LinkedModel lm;
    // A descending order makes c's scale differ from agg's, which blocks the link even though the
    // names match.
    lm.c->DiscreteScale()->SetOrder(ordDescending);
    lm.m.LinkAttributes();
    EXPECT_EQ(lm.c->Link(), nullptr);
    // A basic attribute below the aggregate it is named after.
    TLumoAttribute* inner = AddAtt(lm.agg, "agg", 3);
    lm.m.LinkAttributes();
    EXPECT_EQ(inner->Link(), nullptr);
}

TEST(ModelLinking, SameNamedBasicAttributesLinkToTheLast) {
    TLumoModel m;
    m.Settings().SetLinking(true);
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* p = AddAtt(top, "x", 3);
    TLumoAttribute* q = AddAtt(top, "x", 3);
    TLumoAttribute* r = AddAtt(top, "x", 3);
    // The second pass gives the same result, so earlier links do not chain p through q.
    for (int pass = 0; pass < 2; ++pass) {
        m.LinkAttributes();
        EXPECT_EQ(p->Link(), r);
        EXPECT_EQ(q->Link(), r);
        EXPECT_EQ(r->Link(), nullptr);
    }
}

TEST(ModelLinking, LinkThatWouldCloseACycleIsRefused) {
    TLumoModel m;
    m.Settings().SetLinking(true);
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* x = AddAtt(top, "X", 3);
    TLumoAttribute* y = AddAtt(top, "Y", 3);
    TLumoAttribute* toY = AddAtt(x, "Y", 3); // below X, named like aggregate Y
    AddAtt(x, "x2", 3);
    TLumoAttribute* toX = AddAtt(y, "X", 3); // below Y, named like aggregate X
    AddAtt(y, "y2", 3);
    AddFunct(x);
    AddFunct(y);
    m.AddOption("o");
    // toY may link to aggregate Y, but toX would make X depend on Y, which depends on X, so it
    // stays unlinked and Evaluation can still run.
    m.LinkAttributes();
    EXPECT_EQ(toY->Link(), y);
    EXPECT_EQ(toX->Link(), nullptr) << "X needs Y, which needs this attribute";
    m.Evaluation();
}

TEST(Model, ScaleCatalogues) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* a = AddAtt(top, "a", 3);
    AddAtt(top, "b", 2);
    AddAtt(top, "c", 3, ordDescending);
    TStrList str;
    // With null arguments the list has 4 entries: top and a share one text, while b (two values)
    // and c (descending order) each add their own.
    m.GetScaleStrings(str, nullptr, nullptr);
    // "<nedefinirana>", then the distinct texts: top's and a's scales read the same.
    ASSERT_EQ(str.Count(), 4);
    EXPECT_EQ(str.Strings(0), "<nedefinirana>");
    EXPECT_EQ(str.Objects(0), nullptr);
    EXPECT_EQ(str.Objects(1), top->Scale());
    // Passing a and its scale limits the list to that one scale.
    m.GetScaleStrings(str, a, a->Scale());
    ASSERT_EQ(str.Count(), 1);
    EXPECT_EQ(str.Objects(0), a->Scale());

    // GetDifferentScales names the first attribute carrying each distinct scale: top, b and c.
    m.GetDifferentScales(str);
    ASSERT_EQ(str.Count(), 3);
    EXPECT_EQ(str.Strings(0), "top");
    EXPECT_EQ(str.Strings(1), "b");
    EXPECT_EQ(str.Strings(2), "c");
}

namespace {

struct RecordingSink : TAttributeTreeSink {
    QStringList lines;
    void ClearTree() override { lines.clear(); }
    // Each node's depth is stored in a heap int whose address is returned as the handle, so a
    // child indents one space deeper than its parent; unique_ptr keeps each handle at a fixed
    // address while the vector grows.
    void* AddNode(void* parent, const QString& text, TLumoAttribute*) override {
        const int depth = parent == nullptr ? 0 : *static_cast<int*>(parent) + 1;
        depths.push_back(std::make_unique<int>(depth));
        lines << QString(depth, u' ') + text;
        return depths.back().get();
    }
    std::vector<std::unique_ptr<int>> depths;
};

} // namespace

TEST(Model, TreeViewGetsOneNodePerAttribute) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* a = AddAtt(top, "a", 3);
    AddAtt(a, "a1", 3);
    AddAtt(m.Root(), "second", 3);
    RecordingSink sink;
    // With nullptr the listing starts below Root; passing a lists only a's subtree, and ClearTree
    // drops the earlier lines.
    m.SetTreeView(sink, nullptr);
    EXPECT_EQ(sink.lines, (QStringList{"top", " a", "  a1", "second"}));
    m.SetTreeView(sink, a);
    EXPECT_EQ(sink.lines, (QStringList{"a", " a1"}));
}

TEST(ModelLinking, AggregateLosesALinkItNoLongerUses) {
    TLumoModel m;
    m.Settings().SetLinking(true);
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* first = AddAtt(top, "x", 3);
    TLumoAttribute* last = AddAtt(top, "x", 3);
    m.LinkAttributes();
    ASSERT_EQ(first->Link(), last);
    // The linked attribute receives inputs, then its former link is deleted.
    AddAtt(first, "in", 3);
    // Once first gets an input it is an aggregate, and Modify drops its link.
    m.Modify();
    EXPECT_EQ(first->Link(), nullptr);
    top->DeleteChild(last);
    m.AddOption("o");
    m.Modify();
    m.Evaluation();
    EXPECT_EQ(m.Statistics().LinkedAttributes, 0);
}

// Option k evaluates to min(k % 3, 2), giving 0, 1, 2, 0. EvaluationRange(2, 4) fills only options
// 2 and 3, so the end index is exclusive, and full Evaluation then fills option 1 with "1".
TEST(Model, OptionsEvaluatedInPartsAndCleared) {
    TLumoModel m;
    TLumoAttribute* top = AddAtt(m.Root(), "top", 3);
    TLumoAttribute* a = AddAtt(top, "a", 3);
    TLumoAttribute* b = AddAtt(top, "b", 3);
    TLumoFunction* f = AddFunct(top);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            Enter(f, {i, j}, std::min(i, j));
    for (int k = 0; k < 4; ++k) {
        m.AddOption(QStringLiteral("o%1").arg(k));
        a->SetOptValue(k, k % 3);
        b->SetOptValue(k, 2);
    }
    m.EvaluationRange(2, 4);
    EXPECT_EQ(top->Options().Texts(), (QStringList{"", "", "2", "0"}));
    m.Evaluation();
    EXPECT_EQ(top->OptVal(1), "1");
    m.SetSelected(1, false);
    // ClearOptions empties the model's options, its selection and every attribute's value list.
    m.ClearOptions();
    EXPECT_EQ(m.OptCount(), 0);
    EXPECT_EQ(m.SelectedText(), "");
    EXPECT_EQ(a->OptionCount(), 0);
    EXPECT_EQ(top->OptionCount(), 0);
}
