// The option generator: class-level helpers, the network, the errors, both searches, and the
// full search against brute force on random models.
#include "engines/LumoGenerator.h"
#include "engines/EngineModels.h"
#include "engines/GenBruteForce.h"
#include "support/Messages.h"

#include <gtest/gtest.h>

#include <set>

using namespace lumo;
using namespace lumo::enginetest;

namespace {

// Runs f and returns the message of the ELumoGeneratorError it raises, so each check compares the
// exact wording; errors from TLumoGenNode are caught through the same type.
template <class F> QString ErrorOf(F&& f) {
    return test::MessageOf<ELumoGeneratorError>(f);
}

// G (3 values) = min(B0 + B1, 2) over B0 and B1 (3 values each), all ascending.
struct SumModel {
    // Owns the model; the attribute pointers below point into it and stay valid only while this
    // object lives.
    TLumoModel model;
    TLumoAttribute* g;
    TLumoAttribute* b0;
    TLumoAttribute* b1;
    // g0 and g1 are the values of B0 and B1 in the single option "A". Evaluation then gives G its
    // value, so SumModel(0, 1) yields G = 1.
    explicit SumModel(int g0 = 0, int g1 = 0) {
        g = Att(model.Root(), QStringLiteral("G"), 3);
        b0 = Att(g, QStringLiteral("B0"), 3);
        b1 = Att(g, QStringLiteral("B1"), 3);
        // SumRule(3) gives the function table for G with three output values, as the struct
        // comment states.
        Funct(g, SumRule(3));
        model.AddOption(QStringLiteral("A"));
        SetOpt(b0, 0, {g0});
        SetOpt(b1, 0, {g1});
        model.Evaluation();
    }
    // Converts option 0, which holds the basic values and the evaluated goal, into a value-set
    // data set and makes it the generator's current alternative.
    void UseOption(TLumoGenerator& gen) {
        TLumoEvaluator ev(&model);
        gen.SetAlternative(*ev.ModelOptToDataSet(0));
    }
};

// G over M (over B0, B1) and N (over a basic named M, linked to the aggregate M, and B2).
struct SharedModel {
    TLumoModel model;
    TLumoAttribute *g, *m, *b0, *b1, *n, *mLinked, *b2;
    // Linking has to be switched on before LinkAttributes, or the basic "M" under N would not be
    // linked to the aggregate M of the same name.
    SharedModel() {
        model.Settings().SetLinking(true);
        g = Att(model.Root(), QStringLiteral("G"), 3);
        m = Att(g, QStringLiteral("M"), 3);
        b0 = Att(m, QStringLiteral("B0"), 2);
        b1 = Att(m, QStringLiteral("B1"), 2);
        n = Att(g, QStringLiteral("N"), 3);
        mLinked = Att(n, QStringLiteral("M"), 3);
        b2 = Att(n, QStringLiteral("B2"), 2);
        Funct(m, SumRule(3));
        Funct(n, SumRule(3));
        Funct(g, SumRule(3));
        // After this call mLinked->Link() is m, which the shared-node checks rely on.
        model.LinkAttributes();
    }
};

// Keeps the list's order, so comparing the result also checks the order of the attributes.
QStringList Names(const TLumoAttributeList& list) {
    QStringList names;
    for (int i = 0; i < list.Count(); ++i)
        names << list.Objects(i)->Name();
    return names;
}

} // namespace

// S is ascending, D is descending and U is unordered. All three have five values, so the indices
// run from 0 to 4.
TEST(LumoGenerator, TargetHelpers) {
    TLumoModel model;
    TLumoAttribute* s = Att(model.Root(), QStringLiteral("S"), 5);
    TLumoAttribute* d = Att(model.Root(), QStringLiteral("D"), 5, ordDescending);
    TLumoAttribute* u = Att(model.Root(), QStringLiteral("U"), 5, ordNone);
    using G = TLumoGenerator;
    // up and down are the expected increasing and decreasing targets for the given current values
    // and levels.
    struct Case {
        intarray values;
        int levels;
        intarray up;
        intarray down;
    };
    // Levels = 1 yields two values; 0 or less reaches the end of the scale.
    for (const Case& c :
         {Case{{}, 1, {0, 1, 2, 3, 4}, {0, 1, 2, 3, 4}}, Case{{2}, 1, {3, 4}, {0, 1}},
          Case{{1}, 1, {2, 3}, {0}}, Case{{3}, 0, {4}, {0, 1, 2}}, Case{{4}, 1, {}, {2, 3}},
          Case{{0}, 2, {1, 2, 3}, {}}, Case{{1, 2}, 5, {3, 4}, {0}}}) {
        // Targets start just past the largest value going up, or just below the smallest going
        // down. With levels 1 that is two values, for example {2} gives up {3, 4} and down {0, 1}.
        // With levels 2, {0} gives {1, 2, 3}. The scale end clips the result, so {1} gives only
        // {0} going down.
        EXPECT_EQ(G::IncreasingTargets(s, c.values, c.levels), c.up);
        EXPECT_EQ(G::DecreasingTargets(s, c.values, c.levels), c.down);
        // For an ascending scale, better means increasing and worse means decreasing. The
        // descending D swaps them, and the unordered U has no better targets.
        EXPECT_EQ(G::BetterTargets(s, c.values, c.levels), c.up);
        EXPECT_EQ(G::WorseTargets(s, c.values, c.levels), c.down);
        EXPECT_EQ(G::BetterTargets(d, c.values, c.levels), c.down);
        EXPECT_EQ(G::WorseTargets(d, c.values, c.levels), c.up);
        EXPECT_TRUE(G::BetterTargets(u, c.values, c.levels).empty());
    }
    // The All* helpers span from the smallest current value up to the top, or from the bottom up
    // to the largest. For example {1, 3} gives {1..4} going up and {0..3} going down. An empty set
    // yields the whole scale.
    EXPECT_EQ(G::FullValueSet(s), (intarray{0, 1, 2, 3, 4}));
    EXPECT_EQ(G::AllIncreasingValues(s, {1, 3}), (intarray{1, 2, 3, 4}));
    EXPECT_EQ(G::AllDecreasingValues(s, {1, 3}), (intarray{0, 1, 2, 3}));
    EXPECT_EQ(G::AllDecreasingValues(s, {}), (intarray{0, 1, 2, 3, 4}));
    // On the descending D, better values run downward, so they match the decreasing result for S.
    EXPECT_EQ(G::AllBetterValues(d, {1, 3}), (intarray{0, 1, 2, 3}));
    EXPECT_EQ(G::AllWorseValues(d, {1, 3}), (intarray{1, 2, 3, 4}));
    EXPECT_TRUE(G::AllWorseValues(u, {1}).empty());
}

TEST(LumoGenerator, ExtendEvalAndDistances) {
    TLumoModel model;
    TLumoAttribute* s = Att(model.Root(), QStringLiteral("S"), 5);
    TLumoAttribute* d = Att(model.Root(), QStringLiteral("D"), 5, ordDescending);
    TLumoAttribute* u = Att(model.Root(), QStringLiteral("U"), 5, ordNone);
    using G = TLumoGenerator;
    // ExtendEval adds steps in the given direction and keeps the current values: {2} with 1 step
    // improving gives {2, 3}. On D, improving goes downward to give {1, 2}, and the unordered U
    // widens both ways to {1, 2, 3}.
    EXPECT_EQ(G::ExtendEval(s, {2}, 1, gendirImprove, true), (intarray{2, 3}));
    EXPECT_EQ(G::ExtendEval(s, {2}, 1, gendirDegrade, true), (intarray{1, 2}));
    EXPECT_EQ(G::ExtendEval(d, {2}, 1, gendirImprove, true), (intarray{1, 2}));
    EXPECT_EQ(G::ExtendEval(u, {2}, 1, gendirImprove, true), (intarray{1, 2, 3}));
    // A step count past the scale is clipped at both ends: {0, 1} with 9 steps gives the whole
    // 0..4.
    EXPECT_EQ(G::ExtendEval(s, {0, 1}, 9, gendirImprove, true), (intarray{0, 1, 2, 3, 4}));
    // With zero steps the bool decides the result: true gives an empty set, false gives the
    // current value alone. An empty value set always stays empty.
    EXPECT_EQ(G::ExtendEval(s, {2}, 0, gendirImprove, true), intarray{});
    EXPECT_EQ(G::ExtendEval(s, {2}, 0, gendirImprove, false), (intarray{2}));
    EXPECT_EQ(G::ExtendEval(s, {}, 2, gendirImprove, false), intarray{});
    // The form without a direction still extends {0} by two steps to {0, 1, 2}; nothing exists
    // below 0.
    EXPECT_EQ(G::ExtendEval(s, {0}, 2, true), (intarray{0, 1, 2}));
    // The sum of absolute differences per position: |1-3| + |2-0| = 4. Arrays of unequal length
    // are refused.
    EXPECT_EQ(G::SolutionDistanceAbsolute({1, 2}, {3, 0}), 4);
    EXPECT_EQ(ErrorOf([] {
                  G::SolutionDistanceAbsolute({1}, {1, 2});
              }),
              "TLumoGenerator.SolutionDistanceAbsolute: Arguments of equal length expected, now "
              "1 and 2");
    // 0 when the value is in the set or the set is empty, 1 otherwise: 3 is not in {1, 4}, but 4
    // is.
    EXPECT_EQ(G::UnorderedDistance({}, 3), 0);
    EXPECT_EQ(G::UnorderedDistance({1, 4}, 3), 1);
    EXPECT_EQ(G::UnorderedDistance({1, 4}, 4), 0);
}

// Att with 0 values leaves X without a usable scale. A null attribute and a scale-less one get
// different messages, and every helper uses those same two messages.
TEST(LumoGenerator, ClassHelpersRefuseMissingAttributesAndScales) {
    TLumoModel model;
    TLumoAttribute* bare = Att(model.Root(), QStringLiteral("X"), 0);
    using G = TLumoGenerator;
    const QString noAtt = QStringLiteral("TLumoGenerator: NULL attribute");
    const QString noScale = QStringLiteral("TLumoGenerator: NULL or non-discrete scale of \"X\"");
    EXPECT_EQ(ErrorOf([] { G::FullValueSet(nullptr); }), noAtt);
    EXPECT_EQ(ErrorOf([&] { G::FullValueSet(bare); }), noScale);
    EXPECT_EQ(ErrorOf([&] { G::IncreasingTargets(bare, {}, 1); }), noScale);
    EXPECT_EQ(ErrorOf([&] { G::WorseTargets(nullptr, {}, 1); }), noAtt);
    EXPECT_EQ(ErrorOf([&] { G::AllBetterValues(bare, {}); }), noScale);
    EXPECT_EQ(ErrorOf([&] { G::ExtendEval(bare, {1}, 1, true); }), noScale);
    EXPECT_EQ(ErrorOf([&] { G::PruneList(nullptr, 1); }), noAtt);
}

// PruneList returns exactly the attributes at the given depth below G. Depth 2 includes the basic
// M linked under N, and nothing lies at depth 3 because the link is not followed.
TEST(LumoGenerator, PruneListTakesOneLevel) {
    SharedModel s;
    EXPECT_EQ(Names(*TLumoGenerator::PruneList(s.g, 0)), QStringList{"G"});
    EXPECT_EQ(Names(*TLumoGenerator::PruneList(s.g, 1)), (QStringList{"M", "N"}));
    EXPECT_EQ(Names(*TLumoGenerator::PruneList(s.g, 2)), (QStringList{"B0", "B1", "M", "B2"}));
    EXPECT_TRUE(TLumoGenerator::PruneList(s.g, 3)->Count() == 0);
}

TEST(LumoGenerator, NodesGroupRulesByValueAndRefuseWrongAttributes) {
    SharedModel s;
    // A node for the aggregate M groups its function's input combinations by the output value they
    // produce, one group per value of M's three-value scale.
    TLumoGenNode node(s.m);
    ASSERT_EQ(node.Rules().size(), 3u);
    // B0 and B1 have two values each, so output 1 comes from {0, 1} and {1, 0}. SortRules({1, 0})
    // moves {1, 0} to the front of that group.
    EXPECT_EQ(node.Rules()[1], (std::vector<intarray>{{0, 1}, {1, 0}}));
    node.SortRules({1, 0});
    EXPECT_EQ(node.Rules()[1], (std::vector<intarray>{{1, 0}, {0, 1}}));
    // Every value is admissible at first. SetAdmissible narrows the set, and a value outside the
    // scale, such as 3, is never admissible.
    EXPECT_TRUE(node.IsAdmissible(2));
    node.SetAdmissible({0, 1});
    EXPECT_FALSE(node.IsAdmissible(2));
    EXPECT_FALSE(node.IsAdmissible(3));
    // A basic attribute has no function, so its node has no rules.
    EXPECT_TRUE(TLumoGenNode(s.b0).Rules().empty());
    EXPECT_EQ(ErrorOf([] { TLumoGenNode n(nullptr); }), "TLumoGenNode: NULL attribute");
    EXPECT_EQ(ErrorOf([&] { TLumoGenNode n(s.mLinked); }),
              "TLumoGenNode: Cannot create a linked-attribute node: \"M\"");
    EXPECT_EQ(ErrorOf([&] { node.AddLink(nullptr); }), "TLumoGenNode: NULL linked attribute");
    EXPECT_EQ(ErrorOf([&] { node.AddLink(s.b0); }),
              "TLumoGenNode: Can only add a linked-attribute node: \"B0\"");
    EXPECT_EQ(ErrorOf([&] { node.AddInput(nullptr); }),
              "TLumoGenNode.AddInput: NULL input attribute");
    // Adding the same link twice keeps one copy: AttCount counts M itself plus the single linked
    // basic, giving 2.
    node.AddLink(s.mLinked);
    node.AddLink(s.mLinked);
    EXPECT_EQ(node.AttCount(), 2);
    // A null output is not recorded, so the node still counts as the root.
    node.AddOutput(nullptr);
    EXPECT_TRUE(node.IsRoot());
}

TEST(LumoGenerator, ConstructionChecksTheGoalAndTheSubtree) {
    // B0 is refused as a goal even though it has a scale, because it has no function.
    EXPECT_EQ(ErrorOf([] { TLumoGenerator g(nullptr); }), "TLumoGenerator: NULL goal attribute");
    SumModel s;
    EXPECT_EQ(ErrorOf([&] { TLumoGenerator g(s.b0); }),
              "TLumoGenerator: Attribute \"B0\" is an unsuitable goal: no scale or function");
    // An input without scale, and an aggregate without function.
    TLumoAttribute* x = Att(s.b1, QStringLiteral("X"), 0);
    // X and Y have no scale and turn B1 into an aggregate. The construction counts both of them as
    // having undefined scales.
    Att(s.b1, QStringLiteral("Y"), 0);
    EXPECT_EQ(ErrorOf([&] { TLumoGenerator g(s.g); }),
              "TLumoGenerator: Attribute hierarchy contains 2 attribute(s) with undefined "
              "scales");
    // Once X has a scale and Y, the second child of B1, is deleted, B1 is an aggregate with one
    // input and no function, so one undefined function is reported.
    x->SetScale(Scale(2));
    s.b1->DeleteChild(1);
    EXPECT_EQ(ErrorOf([&] { TLumoGenerator g(s.g); }),
              "TLumoGenerator: Attribute hierarchy contains 1 attribute(s) with undefined "
              "functions");
    // Pruned at B1, the subtree below it does not count.
    TLumoAttributeList prune(false);
    // With B1 in the prune list, B1 becomes a terminal of the network. Its function-less subtree
    // is then ignored, and the sequence ends at B1.
    prune.Add(s.b1);
    TLumoGenerator g(s.g, &prune);
    EXPECT_EQ(g.SequenceToString(), "G -> B0 -> B1");
}

TEST(LumoGenerator, LinkCyclesAreRefusedBySequencing) {
    // G over X (over a basic linked to Y, and b) and Y (over a basic linked to X, and d): each
    // aggregate reaches the other through a link. (The model's linking never makes such links;
    // they are set here by hand.)
    TLumoModel model;
    TLumoAttribute* g = Att(model.Root(), QStringLiteral("G"), 2);
    TLumoAttribute* x = Att(g, QStringLiteral("X"), 2);
    TLumoAttribute* toY = Att(x, QStringLiteral("Y"), 2);
    Att(x, QStringLiteral("b"), 2);
    TLumoAttribute* y = Att(g, QStringLiteral("Y"), 2);
    TLumoAttribute* toX = Att(y, QStringLiteral("X"), 2);
    Att(y, QStringLiteral("d"), 2);
    // Each function copies its first input into the returned pair.
    for (TLumoAttribute* a : {x, y, g})
        Funct(a, [](const intarray& v) { return std::pair{v[0], v[0]}; });
    // Each aggregate now reaches the other through a link. Sequencing cannot place every node, so
    // the node count (5) and the sequence length (3) differ and construction throws.
    toY->SetLink(y);
    toX->SetLink(x);
    EXPECT_EQ(ErrorOf([&] { TLumoGenerator gen(g); }),
              "TLumoGenerator.MakeSequence Internal Error: Incompatible counts: nodes 5 vs "
              "sequence 3");
}

TEST(LumoGenerator, SequenceAndStructureOfATree) {
    TLumoModel model;
    TLumoAttribute* g = Att(model.Root(), QStringLiteral("G"), 3);
    TLumoAttribute* m = Att(g, QStringLiteral("M"), 3);
    Att(m, QStringLiteral("B0"), 2);
    Att(m, QStringLiteral("B1"), 2);
    Att(g, QStringLiteral("B2"), 2);
    Funct(m, SumRule(3));
    Funct(g, SumRule(3));
    // Five nodes, one per attribute. The sequence visits each parent before its inputs, depth
    // first.
    TLumoGenerator gen(g);
    EXPECT_EQ(gen.NodeCount(), 5);
    EXPECT_EQ(gen.SequenceToString(), "G -> M -> B0 -> B1 -> B2");
    // The structure indents two spaces per level. Attributes() follows the sequence order, and
    // Terminals() lists only the basic attributes.
    EXPECT_EQ(gen.StructureToString(), "G\n  M\n    B0\n    B1\n  B2\n");
    EXPECT_EQ(Names(*gen.Attributes()), (QStringList{"G", "M", "B0", "B1", "B2"}));
    EXPECT_EQ(Names(*gen.Terminals()), (QStringList{"B0", "B1", "B2"}));
    EXPECT_EQ(gen.Linked()->Count(), 0);
    EXPECT_TRUE(gen.Nodes(0)->IsRoot());
    // IndexOf returns the node's position in the sequence, and M is second.
    EXPECT_EQ(gen.IndexOf(gen.NodeOf(m)), 1);
}

TEST(LumoGenerator, ABasicLinkedToAnAggregateSharesItsNode) {
    SharedModel s;
    ASSERT_EQ(s.mLinked->Link(), s.m);
    // The linked basic M and the aggregate M map to one node. That node's inputs are B0 and B1,
    // and it is input 0 of both G and N.
    TLumoGenerator gen(s.g);
    TLumoGenNode* shared = gen.NodeOf(s.m);
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(gen.NodeOf(s.mLinked), shared);
    ASSERT_EQ(shared->InpCount(), 2);
    EXPECT_EQ(shared->Inputs(0)->Attribute(), s.b0);
    EXPECT_EQ(shared->Inputs(1)->Attribute(), s.b1);
    EXPECT_EQ(gen.NodeOf(s.g)->Inputs(0), shared);
    EXPECT_EQ(gen.NodeOf(s.n)->Inputs(0), shared);
    // The shared node is placed after both of its outputs, which are listed in brackets. In the
    // structure it appears under each parent, marked "<- 1".
    EXPECT_EQ(gen.SequenceToString(), "G -> N -> M[G; N] -> B0 -> B1 -> B2");
    EXPECT_EQ(gen.StructureToString(),
              "G\n  M <- 1\n    B0\n    B1\n  N\n    M <- 1\n      B0\n      B1\n    B2\n");
    // Linked() holds the linked basic attribute itself, not the aggregate it points to.
    EXPECT_EQ(Names(*gen.Linked()), QStringList{"M"});
    EXPECT_EQ(gen.Linked()->Objects(0), s.mLinked);
}

TEST(LumoGenerator, ALinkTargetOutsideTheSubtreeIsATerminalNode) {
    SharedModel s;
    // With N as the goal, the aggregate M lies outside the subtree. The linked basic M goes to the
    // hanging list and has no node of its own.
    TLumoGenerator gen(s.n);
    EXPECT_EQ(gen.HangingList().Count(), 1);
    EXPECT_EQ(gen.HangingList().Objects(0), s.mLinked);
    EXPECT_EQ(gen.SequenceToString(), "N -> M -> B2");
    // The link target becomes a terminal node inside the network, and ExtendedTerminals appends
    // the hanging linked basic after the real terminals.
    EXPECT_TRUE(gen.NodeOf(s.m)->IsTerminal());
    EXPECT_EQ(gen.NodeOf(s.mLinked), nullptr);
    auto ext = gen.ExtendedTerminals();
    ASSERT_EQ(ext->Count(), 3);
    EXPECT_EQ(ext->Objects(0), s.m);
    EXPECT_EQ(ext->Objects(1), s.b2);
    EXPECT_EQ(ext->Objects(2), s.mLinked);
    // The target's value can be searched like a basic value: N = M + B2 from 0 to 1.
    gen.SetAlternative(intarray{0, 0, 0});
    const TLumoGenSolutions found = gen.Improve(0);
    EXPECT_EQ(std::set<intarray>(found.begin(), found.end()),
              (std::set<intarray>{{1, 1, 0}, {1, 0, 1}}));
}

TEST(LumoGenerator, OptionErrorsAndConversions) {
    SumModel s;
    TLumoGenerator gen(s.g);
    // Every search and target call needs an alternative first, and each one raises the same
    // message until one is set.
    EXPECT_EQ(ErrorOf([&] { gen.Improve(1); }), "TLumoGenerator: No alternative defined");
    EXPECT_EQ(ErrorOf([&] { gen.FindTargets({1}, gendirImprove); }),
              "TLumoGenerator: No alternative defined");
    EXPECT_EQ(ErrorOf([&] { gen.DegradeOne(1, 0); }), "TLumoGenerator: No alternative defined");
    // Array forms must have one entry per node, three here: G, B0, B1.
    EXPECT_EQ(ErrorOf([&] {
                  gen.SetAlternative(intarray{0, 1});
              }),
              "TLumoGenerator.SetAlternative: Integer array of length 3 expected");
    EXPECT_EQ(ErrorOf([&] { gen.SetAlternative(TEvalSetArray{{0}}); }),
              "TLumoGenerator.SetAlternative: Value set array of length 3 expected");
    EXPECT_EQ(ErrorOf([&] { gen.SetAdmissible(TEvalSetArray{}); }),
              "TLumoGenerator.SetAdmissible: Value set array of length 3 expected");
    EXPECT_EQ(ErrorOf([&] { gen.DataIntOf({1}); }),
              "TLumoGenerator.DataIntOf: Integer array of length 3 expected");
    EXPECT_EQ(ErrorOf([&] { gen.TerminalsOf({1}); }),
              "TLumoGenerator.TerminalsOf: Integer array of length 3 expected");
    // -1 marks an undefined value. An undefined goal value makes searching impossible, and Improve
    // refuses it.
    gen.SetAlternative(intarray{-1, 0, 1});
    EXPECT_EQ(ErrorOf([&] { gen.Improve(1); }),
              "TLumoGenerator: The current alternative has undefined value(s) of the goal "
              "attribute");
    // No target values means there is nothing to search.
    EXPECT_TRUE(gen.FindTargets({}, gendirImprove).empty());
    // TerminalsOf picks the terminal positions out of a sequence-ordered array: {2, 1, 0} becomes
    // B0 = 1 and B1 = 0.
    EXPECT_EQ(gen.TerminalsOf({2, 1, 0}), (intarray{1, 0}));
    // DataIntOf leaves out undefined (-1) entries, so B0 is missing and only G and B1 remain.
    auto data = gen.DataIntOf({2, -1, 0});
    EXPECT_EQ(data->size(), 2u);
    EXPECT_EQ(data->at(s.b1), 0);
    // Map forms take only the network's attributes.
    gen.SetAlternative(TLumoDataInt{{s.b0, 1}, {s.model.Root(), 0}});
    EXPECT_EQ(gen.Alternative().size(), 1u);
    gen.ClearAlternative();
    EXPECT_FALSE(gen.HasAlternative());
}

TEST(LumoGenerator, ImprovingAndDegradingASum) {
    SumModel s(0, 1); // G = 1
    TLumoGenerator gen(s.g);
    s.UseOption(gen);
    // G = 1 on a three-value scale, so levels 1 is clipped to the single target 2. Solutions are
    // arrays in sequence order G, B0, B1.
    TLumoGenSolutions found = gen.Improve(1);
    EXPECT_EQ(gen.Targets(), (intarray{2}));
    // One more step on either input: B0 0 -> 1 or B1 1 -> 2.
    EXPECT_EQ(std::set<intarray>(found.begin(), found.end()),
              (std::set<intarray>{{2, 1, 1}, {2, 0, 2}}));
    // The cheapest solutions cost one step in the search direction and none against it.
    EXPECT_EQ(gen.CurrentDistanceInDir(), 1);
    EXPECT_EQ(gen.CurrentDistanceOpDir(), 0);
    EXPECT_GT(gen.EmitCount(), 0);
    // Degrading to 0 can only lower B1 from 1 to 0.
    found = gen.Degrade(1);
    EXPECT_EQ(found, (TLumoGenSolutions{{0, 0, 0}}));
    // A constant keeps its value: raising only B0 is left.
    TLumoAttributeList constants(false);
    constants.Add(s.b1);
    gen.SetConstants(&constants);
    found = gen.Improve(1);
    EXPECT_EQ(found, (TLumoGenSolutions{{2, 1, 1}}));
    // Caller-given admissible values: B0 may not be 1.
    gen.SetAdmissible(s.b0, {0, 2});
    found = gen.Improve(1);
    EXPECT_EQ(found, (TLumoGenSolutions{{2, 2, 1}}));
    // Resets the admissible values so later searches see the full scales again.
    gen.ClearAdmissible();
}

TEST(LumoGenerator, NoTargetsAtTheTopOfTheScale) {
    // G = min(4, 2) = 2 is already the top value, so there are no targets. No solution is emitted,
    // and the one-change search finds nothing either.
    SumModel s(2, 2);
    TLumoGenerator gen(s.g);
    s.UseOption(gen);
    EXPECT_TRUE(gen.Improve(1).empty());
    EXPECT_TRUE(gen.Targets().empty());
    EXPECT_EQ(gen.EmitCount(), 0);
    EXPECT_TRUE(gen.ImproveOne(1, 0).empty());
}

TEST(LumoGenerator, TheImproveTargetsOfAFiveValueGoal) {
    TLumoModel model;
    TLumoAttribute* g = Att(model.Root(), QStringLiteral("G"), 5);
    TLumoAttribute* a = Att(g, QStringLiteral("A"), 5);
    // G simply copies A, so the goal value equals A's value.
    Funct(g, [](const intarray& v) { return std::pair{v[0], v[0]}; });
    TLumoGenerator gen(g);
    // From 2, levels 1 gives targets {3, 4}. Only the cheaper A = 3 is returned, and A = 4 is left
    // out as costlier.
    gen.SetAlternative(intarray{2, 2});
    const TLumoGenSolutions found = gen.Improve(1);
    EXPECT_EQ(gen.Targets(), (intarray{3, 4}));
    EXPECT_EQ(found, (TLumoGenSolutions{{3, 3}}));
    // After the search, the node's current values are again those of the alternative.
    EXPECT_EQ(gen.NodeOf(a)->CurrentValues(), (intarray{2}));
}

TEST(LumoGenerator, TerminatingTheSearchDropsTheAssignmentAndStops) {
    SumModel s(0, 0);
    TLumoGenerator gen(s.g);
    s.UseOption(gen);
    // Called on each emitted solution; the search stops as soon as one has been emitted.
    gen.OnEmitCheck = [&](const intarray&, const TLumoGenSolutions&) {
        return gen.EmitCount() >= 1 ? genchkTerminate : genchkProceed;
    };
    // On termination the search returns nothing, and the solution that triggered the stop is not
    // kept.
    EXPECT_TRUE(gen.Improve(0).empty());
    EXPECT_TRUE(gen.Terminated());
    EXPECT_EQ(gen.EmitCount(), 1);
    // Without the check the same search finds the solutions.
    gen.OnEmitCheck = nullptr;
    EXPECT_FALSE(gen.Improve(0).empty());
    EXPECT_FALSE(gen.Terminated());
}

TEST(LumoGenerator, OneChangeSearch) {
    SumModel s(0, 0);
    TLumoGenerator gen(s.g);
    s.UseOption(gen);
    // Every result changes a single basic value and carries the evaluated goal set. The order is
    // B0 before B1, with lower values first.
    TLumoDataSetList found = gen.ImproveOne(1, 0);
    // B0 -> 1, B0 -> 2, B1 -> 1, B1 -> 2, each alone.
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(gen.EmitCount(), 4);
    EXPECT_EQ(found[0].at(s.b0), (intarray{1}));
    EXPECT_EQ(found[0].at(s.b1), (intarray{0}));
    EXPECT_EQ(found[0].at(s.g), (intarray{1}));
    EXPECT_EQ(found[3].at(s.b1), (intarray{2}));
    // With 1 as the second argument, two of the four results remain.
    found = gen.ImproveOne(1, 1);
    EXPECT_EQ(found.size(), 2u);
    // FreeList empties the list it is given.
    TLumoGenerator::FreeList(found);
    EXPECT_TRUE(found.empty());
    // The option that reaches a target as it is comes first.
    found = gen.FindOne({0}, gendirImprove, 1);
    ASSERT_FALSE(found.empty());
    EXPECT_EQ(found[0].at(s.b0), (intarray{0}));
    EXPECT_EQ(found[0].at(s.g), (intarray{0}));
    // Degrading from the bottom of the scales changes nothing.
    EXPECT_TRUE(gen.FindOne({0}, gendirDegrade, 0).size() == 1);
}

TEST(LumoGenerator, NetworkEvaluation) {
    SumModel s;
    TLumoGenerator gen(s.g);
    TLumoDataSet data;
    // Inputs missing from the data set count as all their values, so G receives its whole scale.
    gen.Evaluate(data);
    EXPECT_EQ(data.at(s.g), (intarray{0, 1, 2}));
    data = {{s.b0, {1}}, {s.b1, {0, 1}}};
    // B0 = 1 with B1 in {0, 1} gives sums 1 and 2, so G is {1, 2}.
    gen.Evaluate(data);
    EXPECT_EQ(data.at(s.g), (intarray{1, 2}));
    // An empty value set for an input leaves the goal with no value at all.
    data = {{s.b0, {}}};
    gen.Evaluate(data);
    EXPECT_TRUE(data.at(s.g).empty());
}

// The full search finds exactly the least-cost solutions of a brute-force enumeration of all
// basic value combinations, on random tree models (some with linked basic attributes), in both
// directions, with and without the step limit and the one-direction rule.
TEST(LumoGenerator, RandomModelsMatchBruteForce) {
    // A fixed seed makes every run produce the same models and settings.
    std::mt19937 rng(424242);
    auto uni = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    int nonEmpty = 0;
    int runs = 0;
    for (int round = 0; round < 80; ++round) {
        TLumoModel model;
        // Every third round builds a tree that includes linked basic attributes.
        TLumoAttribute* goal = RandomTree(model, rng, round % 3 == 0);
        TLumoEvaluator ev(&model);
        const auto option = ev.ModelOptToDataSet(0);
        TLumoAttributeList basics(false);
        // Only the non-linked basics are collected. Their count must equal the generator's
        // terminal count.
        goal->CollectNonLinkedBasic(basics);
        const int nb = basics.Count();
        // Every combination of basic values with the goal's value set it gives.
        std::vector<std::pair<intarray, intarray>> combos;
        // Odometer enumeration: the last index counts up, and each one that reaches its scale size
        // resets to 0 and carries left. With two two-value basics this gives [0,0], [0,1], [1,0],
        // [1,1], then i falls below 0 and the loop ends.
        intarray values(static_cast<size_t>(nb), 0);
        while (true) {
            TLumoDataSet data;
            for (int i = 0; i < nb; ++i)
                data[basics.Objects(i)] = {values[static_cast<size_t>(i)]};
            // Stores each combination together with the goal's value set, so both directions and
            // all settings reuse one enumeration.
            ev.Evaluate(data, goal);
            combos.emplace_back(values, data.at(goal));
            int i = nb - 1;
            while (i >= 0 &&
                   ++values[static_cast<size_t>(i)] == basics.Objects(i)->Scale()->Count())
                values[static_cast<size_t>(i--)] = 0;
            if (i < 0)
                break;
        }
        TLumoGenerator gen(goal);
        gen.SetAlternative(*option);
        auto terminals = gen.Terminals();
        ASSERT_EQ(terminals->Count(), nb);
        for (int config = 0; config < 8; ++config) {
            // Bit 0 of config picks the direction, bit 1 picks a step limit of 0 or 1, and bit 2
            // turns off the one-direction rule. levels, changeUnordered and the single optional
            // constant are random.
            const TLumoGenDirection dir = config % 2 == 0 ? gendirImprove : gendirDegrade;
            const int steps = (config / 2) % 2;
            const bool uniDir = config / 4 == 0;
            const int levels = uni(0, 1);
            const bool changeUnordered = uni(0, 3) != 0;
            TLumoAttributeList constants(false);
            if (uni(0, 2) == 0)
                constants.Add(basics.Objects(uni(0, nb - 1)));
            gen.SetMaxSteps(steps);
            gen.SetUnidirectional(uniDir);
            gen.SetChangeUnordered(changeUnordered);
            gen.SetConstants(&constants);
            const TLumoGenSolutions found =
                dir == gendirImprove ? gen.Improve(levels) : gen.Degrade(levels);
            const intarray targets = gen.Targets();
            ++runs;

            // Brute force.
            auto allowed = [&](int i, int v) {
                // Mirrors which values the generator may give a basic attribute: lo and hi are the
                // smallest and largest of its current values.
                const TLumoAttribute* att = basics.Objects(i);
                const intarray& c = option->at(att);
                const int lo = c.front();
                const int hi = c.back();
                const TLumoOrder order = att->Scale()->Order();
                const bool inC = std::find(c.begin(), c.end(), v) != c.end();
                // Constants, and unordered attributes that may not change, must keep one of their
                // current values.
                if (constants.Contains(att) || (order == ordNone && !changeUnordered))
                    return inC;
                // up means the search direction moves toward higher indices on this scale, for
                // example ascending while improving.
                const bool up =
                    order != ordNone && (order == ordAscending) == (dir == gendirImprove);
                const bool down = order != ordNone && !up;
                // A step limit widens the current span by that many steps. Under the one-direction
                // rule, the side against the direction stays closed: with lo = hi = 2, steps 1 and
                // up, only 2..3 is allowed.
                if (steps > 0) {
                    const int from = uniDir && up ? lo : lo - steps;
                    const int to = uniDir && down ? hi : hi + steps;
                    return v >= from && v <= to;
                }
                if (uniDir && up)
                    return v >= lo;
                if (uniDir && down)
                    return v <= hi;
                return true;
            };
            std::set<intarray> expected;
            int bestIn = INT_MAX;
            int bestOp = 0;
            // Keeps the combinations that reach any target and respect allowed.
            for (const auto& [vals, goalSet] : combos) {
                bool ok = false;
                for (int t : targets)
                    ok = ok || std::find(goalSet.begin(), goalSet.end(), t) != goalSet.end();
                for (int i = 0; i < nb && ok; ++i)
                    ok = allowed(i, vals[static_cast<size_t>(i)]);
                if (!ok)
                    continue;
                int in = 0;
                int op = 0;
                for (int i = 0; i < nb; ++i) {
                    const TLumoAttribute* att = basics.Objects(i);
                    // CostOf returns the steps in the search direction and the steps against it
                    // for one basic value, and both are summed over all basics.
                    const auto [ci, co] =
                        genref::CostOf(att->Scale()->Order(), option->at(att),
                                       att->Scale()->Count(), dir, vals[static_cast<size_t>(i)]);
                    in += ci;
                    op += co;
                }
                // The best combinations have the fewest steps in the direction. Among equal ones,
                // those with more steps against it win, so a lower cost clears the set collected
                // so far.
                if (in < bestIn || (in == bestIn && op > bestOp)) {
                    expected.clear();
                    bestIn = in;
                    bestOp = op;
                }
                if (in == bestIn && op == bestOp)
                    expected.insert(vals);
            }

            // The generator's solutions, projected on the basic attributes in their order.
            std::set<intarray> actual;
            for (const intarray& sol : found) {
                // Maps terminal values, which come in terminal order, onto the basics' order
                // through IndexOf. This lets both sets be compared directly.
                const intarray term = gen.TerminalsOf(sol);
                intarray vals(static_cast<size_t>(nb));
                for (int t = 0; t < terminals->Count(); ++t)
                    vals[static_cast<size_t>(basics.IndexOf(terminals->Objects(t)))] =
                        term[static_cast<size_t>(t)];
                actual.insert(vals);
                // Under the one-direction rule with no step limit, no ordered basic may move
                // against the direction. Multiplying by the order check excludes unordered ones.
                if (uniDir && steps == 0)
                    for (int i = 0; i < nb; ++i) {
                        const TLumoAttribute* att = basics.Objects(i);
                        const int v = vals[static_cast<size_t>(i)];
                        EXPECT_EQ(genref::CostOf(att->Scale()->Order(), option->at(att),
                                                 att->Scale()->Count(), dir, v)
                                          .second *
                                      (att->Scale()->Order() != ordNone),
                                  0);
                    }
            }
            ASSERT_EQ(actual, expected) << "round " << round << " config " << config;
            if (!expected.empty()) {
                ++nonEmpty;
                // The generator's reported distances must equal the best brute-force costs.
                EXPECT_EQ(gen.CurrentDistanceInDir(), bestIn);
                EXPECT_EQ(gen.CurrentDistanceOpDir(), bestOp);
            }
        }
    }
    // Requires that at least a quarter of the runs had solutions, so the comparison is not settled
    // by empty sets.
    EXPECT_GT(nonEmpty, runs / 4);
}

// A basic value already at the end of its scale has nothing to try: the unchanged option is
// not reported a second time as a "change".
TEST(LumoGenerator, OneChangeSearchTriesOnlyValuesBeyondTheCurrentOnes) {
    // B0 = 2 is at the top of its scale, so only B1 has values to try.
    SumModel s(2, 0); // G = 2
    TLumoGenerator gen(s.g);
    s.UseOption(gen);
    // The option meets target 2 as it is and comes first. B1 -> 1 and B1 -> 2 follow, and B0 is
    // never changed.
    const TLumoDataSetList found = gen.FindOne({2}, gendirImprove, 0);
    ASSERT_EQ(found.size(), 3u); // the option itself, then B1 -> 1 and B1 -> 2
    EXPECT_EQ(found[0].at(s.b1), (intarray{0}));
    EXPECT_EQ(found[1].at(s.b1), (intarray{1}));
    EXPECT_EQ(found[2].at(s.b1), (intarray{2}));
    for (const TLumoDataSet& map : found)
        EXPECT_EQ(map.at(s.b0), (intarray{2}));
}

// A function whose table was built for other inputs than the attribute has now is no function
// for the engines: the generator refuses it and the evaluator gives no value.
TEST(LumoGenerator, AStaleFunctionTableCountsAsUndefined) {
    SumModel s;
    // Adding B2 after G's function was set leaves a table built for two inputs while G now has
    // three.
    Att(s.g, QStringLiteral("B2"), 2);
    EXPECT_EQ(ErrorOf([&] { TLumoGenerator g(s.g); }),
              "TLumoGenerator: Attribute hierarchy contains 1 attribute(s) with undefined "
              "functions");
    TLumoEvaluator ev(&s.model);
    // The evaluator gives G no value in any form: -1 as an integer, an empty set and an empty
    // distribution.
    EXPECT_EQ(ev.EvaluateAsInt({1, 1, 1})->at(s.g), -1);
    EXPECT_TRUE(ev.EvaluateAsSet(intarray{1, 1, 1})->at(s.g).empty());
    EXPECT_TRUE(ev.EvaluateAsDistr(intarray{1, 1, 1})->at(s.g).empty());
}
