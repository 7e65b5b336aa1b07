/*
 * Builds a tree of nodes from a goal attribute's input hierarchy and searches for changes to an
 * option's terminal values that move the goal to target values. Build walks the subtree, merges
 * each linked attribute into its target's node, creates the nodes and wires their inputs and
 * outputs, then MakeSequence orders them with the goal first and terminals last before handing
 * fSearch a flat copy. An option must be set with SetAlternative before any search. Improve and
 * Degrade run fSearch through FindTargets and PrepareSearch. ImproveOne and DegradeOne use FindOne
 * instead, which tries single-value changes and checks each with Evaluate.
 */
#include "engines/LumoGenerator.h"

#include "model/LumoFunction.h"
#include "model/LumoScale.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <functional>
#include <numeric>

namespace lumo {

namespace {

// A missing scale counts as zero values, so IsAdmissible rejects every value and the node
// constructor builds no rules.
int ScaleSize(const TLumoAttribute* aAtt) {
    return aAtt->Scale() != nullptr ? aAtt->Scale()->Count() : 0;
}

// An attribute without a scale counts as unordered.
TLumoOrder OrderOf(const TLumoAttribute* aAtt) {
    return aAtt->Scale() != nullptr ? aAtt->Scale()->Order() : ordNone;
}

/// The attribute's discrete scale; the class-level errors for a null attribute or scale.
const TLumoDiscreteScale* CheckedScale(const TLumoAttribute* aAttribute) {
    if (aAttribute == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenerator: NULL attribute"));
    const TLumoDiscreteScale* scale = aAttribute->DiscreteScale();
    if (scale == nullptr)
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator: NULL or non-discrete scale of \"%1\"")
                .arg(aAttribute->Name()));
    return scale;
}

/// lo..hi, or empty when lo > hi.
intarray Range(int lo, int hi) {
    // For a scale of zero values, Range(0, -1) thus yields an empty set, and FullValueSet of such
    // a scale is empty.
    return lo <= hi ? IntRange(lo, hi) : intarray();
}

// Linear search for each element of a, so the cost is the product of the sizes; an empty set on
// either side gives false.
bool Intersects(const intarray& a, const intarray& b) {
    for (int x : a)
        if (std::find(b.begin(), b.end(), x) != b.end())
            return true;
    return false;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// TLumoGenNode

TLumoGenNode::TLumoGenNode(TLumoAttribute* aAttribute) : fAttributes(false) {
    // The attribute given here is the first in fAttributes, and Linked() skips index 0 for that
    // reason; linked attributes can only join later through AddLink.
    if (aAttribute == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenNode: NULL attribute"));
    if (aAttribute->Link() != nullptr)
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenNode: Cannot create a linked-attribute node: \"%1\"")
                .arg(aAttribute->Name()));
    fAttributes.Add(aAttribute);
    const TLumoFunction* f = aAttribute->Funct();
    const int size = ScaleSize(aAttribute);
    const int n = aAttribute->InpCount();
    // A table built for other inputs than the attribute has now cannot be grouped: the node
    // then counts as one without function.
    if (f == nullptr || size == 0 || n == 0 || f->ArgCount() != n)
        return;
    // fRules is indexed by output value: fRules[v] holds the argument tuple of every rule whose
    // value interval covers v. For a rule with interval 1..3 on a scale of 3 values, hi is clipped
    // to 2, so its tuple goes into fRules[1] and fRules[2]. A rule lying wholly outside the scale
    // adds nothing.
    fHasRules = true;
    // One slot per scale value, so that any value in 0..size-1 can index fRules, even one that no
    // rule produces.
    fRules.assign(static_cast<size_t>(size), {});
    for (int r = 0; r < f->Count(); ++r) {
        const intarray args = f->ArgValues(r);
        const int hi = std::min(f->RuleValHigh(r), size - 1);
        for (int v = std::max(f->RuleValLow(r), 0); v <= hi; ++v)
            fRules[static_cast<size_t>(v)].push_back(args);
    }
}

TLumoGenNode::~TLumoGenNode() = default;

// Adding a linked attribute that is already present does nothing; a null or unlinked attribute
// throws.
void TLumoGenNode::AddLink(TLumoAttribute* aAttribute) {
    if (aAttribute == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenNode: NULL linked attribute"));
    if (aAttribute->Link() == nullptr)
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenNode: Can only add a linked-attribute node: \"%1\"")
                .arg(aAttribute->Name()));
    if (!fAttributes.Contains(aAttribute))
        fAttributes.Add(aAttribute);
}

// Build adds inputs in the attribute's input order, and Evaluate pairs position j of each rule
// tuple with input j, so this order must not change.
void TLumoGenNode::AddInput(TLumoGenNode* aInput) {
    if (aInput == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenNode.AddInput: NULL input attribute"));
    fInputs.push_back(aInput);
}

// A null output is ignored on purpose, since Build passes the node of a parent that may lie
// outside the tree.
void TLumoGenNode::AddOutput(TLumoGenNode* aOutput) {
    if (aOutput != nullptr)
        fOutputs.push_back(aOutput);
}

// Values outside the scale are never admissible; an empty admissible set means no restriction.
// With 4 scale values and no set, 0..3 pass and 4 fails.
bool TLumoGenNode::IsAdmissible(int aValue) const {
    if (aValue < 0 || aValue >= ScaleSize(Attribute()))
        return false;
    return fAdmissible.empty() ||
           std::find(fAdmissible.begin(), fAdmissible.end(), aValue) != fAdmissible.end();
}

// Within each output value, reorders the tuples by their sum of absolute differences to aWrt. The
// sort is stable, so tuples at equal distance keep their table order. With aWrt {1,1}, the tuples
// {0,0}, {1,2} and {2,1} (distances 2, 1, 1) become {1,2}, {2,1}, {0,0}. Each tuple must have the
// length of aWrt, or the distance call throws.
void TLumoGenNode::SortRules(const intarray& aWrt) {
    for (std::vector<intarray>& tuples : fRules) {
        if (tuples.size() < 2)
            continue;
        intarray dist(tuples.size());
        for (size_t i = 0; i < tuples.size(); ++i)
            dist[i] = TLumoGenerator::SolutionDistanceAbsolute(aWrt, tuples[i]);
        // Sorting indices and then moving the tuples computes each distance once instead of once
        // per comparison.
        std::vector<size_t> order(tuples.size());
        std::iota(order.begin(), order.end(), size_t{0});
        std::stable_sort(order.begin(), order.end(),
                         [&](size_t a, size_t b) { return dist[a] < dist[b]; });
        std::vector<intarray> sorted;
        sorted.reserve(tuples.size());
        for (size_t i : order)
            sorted.push_back(std::move(tuples[i]));
        tuples.swap(sorted);
    }
}

// ---------------------------------------------------------------------------------------------
// Construction and structure

TLumoGenerator::TLumoGenerator(TLumoAttribute* aGoal, const TLumoAttributeList* aPrune)
    : fHangingList(false) {
    // The goal needs a scale and a function. Build, called last, can still throw for nodes deeper
    // in the hierarchy.
    if (aGoal == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenerator: NULL goal attribute"));
    if (aGoal->Scale() == nullptr || aGoal->Funct() == nullptr)
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator: Attribute \"%1\" is an unsuitable goal: no scale or "
                           "function")
                .arg(aGoal->Name()));
    fGoal = aGoal;
    fPrune = aPrune;
    // By default a search changes values in one direction only, and unordered terminals may
    // change.
    fUnidirectional = true;
    fChangeUnordered = true;
    Build(aPrune);
}

TLumoGenerator::~TLumoGenerator() = default;

void TLumoGenerator::Build(const TLumoAttributeList* aPrune) {
    auto pruned = [&](const TLumoAttribute* a) { return aPrune != nullptr && aPrune->Contains(a); };

    // 1. The goal's subtree, pre-order: linked attributes apart, pruned subtrees not expanded.
    std::vector<TLumoAttribute*> mainList;
    std::vector<TLumoAttribute*> linkedList;
    std::unordered_set<const TLumoAttribute*> seen;
    // The seen set lets a shared attribute enter once. A pruned attribute is itself listed, but
    // its inputs are not walked.
    std::function<void(TLumoAttribute*)> collect = [&](TLumoAttribute* att) {
        if (!seen.insert(att).second)
            return;
        (att->Link() != nullptr ? linkedList : mainList).push_back(att);
        if (att->InpCount() > 0 && !pruned(att))
            for (int i = 0; i < att->InpCount(); ++i)
                collect(att->Inputs(i));
    };
    collect(fGoal);
    // Only main attributes are kept here; the linked ones are checked against this set below.
    const std::unordered_set<const TLumoAttribute*> inMain(mainList.begin(), mainList.end());

    // 2. Linked attributes whose target lies outside the subtree hang on it from outside.
    for (int i = static_cast<int>(linkedList.size()) - 1; i >= 0; --i) {
        TLumoAttribute* att = linkedList[static_cast<size_t>(i)];
        if (inMain.count(att->Link()) == 0) {
            fHangingList.Add(att);
            // A target's node is built even though the target lies outside the subtree; step 5
            // keeps that node free of inputs.
            fHangingTargets.insert(att->Link());
            linkedList.erase(linkedList.begin() + i);
        }
    }

    // 3. Nodes, and outputs along the tree.
    std::vector<std::unique_ptr<TLumoGenNode>> nodes;
    // Several hanging attributes may share one target, and the check makes them share a single
    // node.
    auto newNode = [&](TLumoAttribute* att) {
        if (fAttToNode.count(att) != 0)
            return;
        nodes.push_back(std::make_unique<TLumoGenNode>(att));
        fAttToNode[att] = nodes.back().get();
    };
    for (TLumoAttribute* att : mainList)
        newNode(att);
    for (int i = 0; i < fHangingList.Count(); ++i)
        newNode(fHangingList.Objects(i)->Link());
    auto nodeOf = [&](const TLumoAttribute* att) -> TLumoGenNode* {
        const auto it = fAttToNode.find(att);
        return it != fAttToNode.end() ? it->second : nullptr;
    };
    // Nodes whose parent has no node, such as the goal or a hanging target, get no output here.
    for (const auto& node : nodes) {
        const TLumoAttribute* parent = node->Attribute()->Parent();
        if (parent != nullptr && nodeOf(parent) != nullptr)
            node->AddOutput(nodeOf(parent));
    }
    // A hanging target's node feeds the parent of the linked attribute that points to it.
    for (int i = 0; i < fHangingList.Count(); ++i) {
        const TLumoAttribute* hanging = fHangingList.Objects(i);
        if (hanging->Parent() != nullptr && nodeOf(hanging->Parent()) != nullptr)
            nodeOf(hanging->Link())->AddOutput(nodeOf(hanging->Parent()));
    }

    // 4. The other linked attributes share their target's node.
    for (TLumoAttribute* att : linkedList) {
        TLumoGenNode* target = nodeOf(att->Link());
        target->AddLink(att);
        target->AddOutput(nodeOf(att->Parent()));
        // From here on, the linked attribute looks up its target's node.
        fAttToNode[att] = target;
    }

    // 5. Inputs, from the goal down; a node reached again is only added as an input. A hanging
    // attribute's target stands outside the subtree: its value is taken as given, so its node
    // is terminal even when the target is an aggregate attribute.
    std::unordered_set<const TLumoGenNode*> connected;
    // The connected set keeps a node reached through two parents from being expanded twice, though
    // each parent still lists it as an input.
    std::function<void(TLumoGenNode*)> connect = [&](TLumoGenNode* node) {
        if (!connected.insert(node).second)
            return;
        const TLumoAttribute* att = node->Attribute();
        if (att->IsBasic() || fHangingTargets.count(att) != 0)
            return;
        // A pruned attribute, or a node with a pruned linked attribute, gets no inputs and so
        // behaves like a terminal.
        for (int i = 0; i < node->AttCount(); ++i)
            if (pruned(node->Attributes().Objects(i)))
                return;
        for (int i = 0; i < att->InpCount(); ++i) {
            const TLumoAttribute* input = att->Inputs(i);
            // An input that is a hanging linked attribute is replaced by its target, whose node
            // was built in step 3.
            if (fHangingList.Contains(input))
                input = input->Link();
            TLumoGenNode* inputNode = nodeOf(input);
            node->AddInput(inputNode);
            connect(inputNode);
        }
    };
    connect(nodeOf(fGoal));

    // 6. Every node needs a scale, every node with inputs a function.
    int noScale = 0;
    int noFunction = 0;
    // A node whose function did not fit its inputs has no rules, so it fails here whenever it has
    // inputs.
    for (const auto& node : nodes) {
        if (node->Attribute()->Scale() == nullptr)
            ++noScale;
        else if (!node->IsTerminal() && !node->HasRules())
            ++noFunction;
    }
    if (noScale > 0)
        throw ELumoGeneratorError(
            QStringLiteral(
                "TLumoGenerator: Attribute hierarchy contains %1 attribute(s) with undefined "
                "scales")
                .arg(noScale));
    if (noFunction > 0)
        throw ELumoGeneratorError(
            QStringLiteral(
                "TLumoGenerator: Attribute hierarchy contains %1 attribute(s) with undefined "
                "functions")
                .arg(noFunction));

    // MakeSequence reorders fNodes and fills fNodeToIndex, which the flat copy below needs.
    fNodes = std::move(nodes);
    MakeSequence();

    // The search's flat copy of the structure.
    intarray sizes;
    std::vector<intarray> inputs;
    for (const auto& node : fNodes) {
        sizes.push_back(ScaleSize(node->Attribute()));
        intarray in;
        for (int j = 0; j < node->InpCount(); ++j)
            in.push_back(fNodeToIndex.at(node->Inputs(j)));
        inputs.push_back(std::move(in));
    }
    fSearch.Init(sizes, inputs);
    for (int k = 0; k < NodeCount(); ++k)
        fSearch.SetOrder(k, OrderOf(Nodes(k)->Attribute()));
}

// The goal comes first. An aggregate joins only after all its outputs have joined, so every node
// precedes its inputs, and a shared node follows all its parents. Terminals come last. If node X
// feeds A and B, a visit from A before B has joined returns early, and the later visit from B adds
// X.
void TLumoGenerator::MakeSequence() {
    std::vector<TLumoGenNode*> sequence;
    std::unordered_set<const TLumoGenNode*> inSequence;
    TLumoGenNode* goal = fAttToNode.at(fGoal);
    // Aggregates: a node joins once all its outputs have joined, then its inputs are visited.
    std::function<void(TLumoGenNode*)> visit = [&](TLumoGenNode* node) {
        if (node->IsTerminal() || inSequence.count(node) != 0)
            return;
        for (int i = 0; i < node->OutCount(); ++i)
            if (inSequence.count(node->Outputs(i)) == 0)
                return;
        sequence.push_back(node);
        inSequence.insert(node);
        for (int i = 0; i < node->InpCount(); ++i)
            visit(node->Inputs(i));
    };
    visit(goal);
    // Terminals, depth first from the goal.
    std::unordered_set<const TLumoGenNode*> walked;
    std::function<void(TLumoGenNode*)> terminals = [&](TLumoGenNode* node) {
        if (!walked.insert(node).second)
            return;
        if (node->IsTerminal() && inSequence.insert(node).second)
            sequence.push_back(node);
        for (int i = 0; i < node->InpCount(); ++i)
            terminals(node->Inputs(i));
    };
    terminals(goal);
    // A node that never joined, for instance an aggregate whose output was never sequenced, makes
    // the counts differ.
    if (sequence.size() != fNodes.size())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.MakeSequence Internal Error: Incompatible counts: "
                           "nodes %1 vs sequence %2")
                .arg(fNodes.size())
                .arg(sequence.size()));
    // Ownership passes through the map, so the unique pointers follow the new order, and each
    // index becomes the node's new position.
    std::unordered_map<const TLumoGenNode*, std::unique_ptr<TLumoGenNode>> owned;
    for (auto& node : fNodes)
        owned[node.get()] = std::move(node);
    fNodes.clear();
    fNodeToIndex.clear();
    for (TLumoGenNode* node : sequence) {
        fNodeToIndex[node] = static_cast<int>(fNodes.size());
        fNodes.push_back(std::move(owned.at(node)));
    }
}

// A linked attribute maps to its target's node; an attribute not in the tree gives null, and
// IndexOf gives -1 for an unknown node.
TLumoGenNode* TLumoGenerator::NodeOf(const TLumoAttribute* aAttribute) const {
    const auto it = fAttToNode.find(aAttribute);
    return it != fAttToNode.end() ? it->second : nullptr;
}

int TLumoGenerator::IndexOf(const TLumoGenNode* aNode) const {
    const auto it = fNodeToIndex.find(aNode);
    return it != fNodeToIndex.end() ? it->second : -1;
}

// One entry per node in sequence order, taking only each node's own attribute.
std::unique_ptr<TLumoAttributeList> TLumoGenerator::Attributes() const {
    auto list = std::make_unique<TLumoAttributeList>(false);
    for (const auto& node : fNodes)
        list->Add(node->Attribute());
    return list;
}

// Index 0 is each node's own attribute, so only the linked ones are listed.
std::unique_ptr<TLumoAttributeList> TLumoGenerator::Linked() const {
    auto list = std::make_unique<TLumoAttributeList>(false);
    for (const auto& node : fNodes)
        for (int i = 1; i < node->AttCount(); ++i)
            list->Add(node->Attributes().Objects(i));
    return list;
}

std::unique_ptr<TLumoAttributeList> TLumoGenerator::Terminals() const {
    auto list = std::make_unique<TLumoAttributeList>(false);
    for (const auto& node : fNodes)
        if (node->IsTerminal())
            list->Add(node->Attribute());
    return list;
}

// The terminals' own attributes, then the hanging linked attributes, each listed once.
std::unique_ptr<TLumoAttributeList> TLumoGenerator::ExtendedTerminals() const {
    auto list = std::make_unique<TLumoAttributeList>(false);
    auto include = [&](TLumoAttribute* a) {
        if (a != nullptr && !list->Contains(a))
            list->Add(a);
    };
    for (const auto& node : fNodes)
        if (node->IsTerminal()) {
            include(node->Attribute());
            include(node->Attribute()->Link());
        }
    for (int i = 0; i < fHangingList.Count(); ++i)
        include(fHangingList.Objects(i));
    return list;
}

// Prints an indented tree from the first node, which is the goal after MakeSequence. A shared node
// is printed under each of its parents, and " <- n" gives its count of linked attributes.
QString TLumoGenerator::StructureToString() const {
    QString out;
    std::function<void(const TLumoGenNode*, int)> write = [&](const TLumoGenNode* node, int depth) {
        out += QString(2 * depth, u' ') + node->Attribute()->Name();
        if (node->AttCount() > 1)
            out += QStringLiteral(" <- %1").arg(node->AttCount() - 1);
        out += u'\n';
        for (int i = 0; i < node->InpCount(); ++i)
            write(node->Inputs(i), depth + 1);
    };
    if (!fNodes.empty())
        write(fNodes.front().get(), 0);
    return out;
}

// Nodes in sequence order joined by " -> ". A node with more than one output lists their names in
// brackets.
QString TLumoGenerator::SequenceToString() const {
    QStringList parts;
    for (const auto& node : fNodes) {
        QString s = node->Attribute()->Name();
        if (node->OutCount() > 1) {
            QStringList outs;
            for (int i = 0; i < node->OutCount(); ++i)
                outs << node->Outputs(i)->Attribute()->Name();
            s += u'[' + outs.join(QStringLiteral("; ")) + u']';
        }
        parts << s;
    }
    return parts.join(QStringLiteral(" -> "));
}

// ---------------------------------------------------------------------------------------------
// Class-level helpers

intarray TLumoGenerator::FullValueSet(const TLumoAttribute* aAttribute) {
    // Every value index of the scale, from 0 to Count()-1.
    return Range(0, CheckedScale(aAttribute)->Count() - 1);
}

// Values strictly above the highest given value. On a scale of 5 values with aValues {1,2} and
// aLevels 1, b is 3 and the upper bound is min(3+1, 4) = 4, giving {3,4}. If aLevels is 0 or less,
// the range runs to the top of the scale. Empty aValues yield the whole scale, and a set already
// at the top yields nothing.
intarray TLumoGenerator::IncreasingTargets(const TLumoAttribute* aAttribute,
                                           const intarray& aValues, int aLevels) {
    const int last = CheckedScale(aAttribute)->Count() - 1;
    if (aValues.empty())
        return Range(0, last);
    const int b = IntArrayMax(aValues) + 1;
    if (b > last)
        return {};
    return Range(b, aLevels > 0 ? std::min(b + std::min(aLevels, last), last) : last);
}

// Mirror of IncreasingTargets. On a scale of 5 values with aValues {2,3} and aLevels 1, a is 1 and
// the lower bound is max(1-1, 0) = 0, giving {0,1}. Any set that contains 0 yields nothing.
intarray TLumoGenerator::DecreasingTargets(const TLumoAttribute* aAttribute,
                                           const intarray& aValues, int aLevels) {
    const int last = CheckedScale(aAttribute)->Count() - 1;
    if (aValues.empty())
        return Range(0, last);
    const int a = IntArrayMin(aValues) - 1;
    if (a < 0)
        return {};
    return Range(aLevels > 0 ? std::max(a - std::min(aLevels, last), 0) : 0, a);
}

// Ascending scales improve upwards and descending ones downwards. An unordered scale has no better
// values and yields an empty set.
intarray TLumoGenerator::BetterTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                       int aLevels) {
    switch (CheckedScale(aAttribute)->Order()) {
    case ordAscending:
        return IncreasingTargets(aAttribute, aValues, aLevels);
    case ordDescending:
        return DecreasingTargets(aAttribute, aValues, aLevels);
    default:
        return {};
    }
}

intarray TLumoGenerator::WorseTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                      int aLevels) {
    switch (CheckedScale(aAttribute)->Order()) {
    case ordAscending:
        return DecreasingTargets(aAttribute, aValues, aLevels);
    case ordDescending:
        return IncreasingTargets(aAttribute, aValues, aLevels);
    default:
        return {};
    }
}

// Unlike IncreasingTargets, the current values are included. With {2,3} on 5 values this gives
// 2..4, and with an empty set the whole scale.
intarray TLumoGenerator::AllIncreasingValues(const TLumoAttribute* aAttribute,
                                             const intarray& aValues) {
    const int last = CheckedScale(aAttribute)->Count() - 1;
    return Range(aValues.empty() ? 0 : IntArrayMin(aValues), last);
}

// From 0 up to the highest given value, inclusive; with {2,3} this gives 0..3.
intarray TLumoGenerator::AllDecreasingValues(const TLumoAttribute* aAttribute,
                                             const intarray& aValues) {
    const int last = CheckedScale(aAttribute)->Count() - 1;
    return Range(0, aValues.empty() ? last : IntArrayMax(aValues));
}

intarray TLumoGenerator::AllBetterValues(const TLumoAttribute* aAttribute,
                                         const intarray& aValues) {
    switch (CheckedScale(aAttribute)->Order()) {
    case ordAscending:
        return AllIncreasingValues(aAttribute, aValues);
    case ordDescending:
        return AllDecreasingValues(aAttribute, aValues);
    default:
        return {};
    }
}

intarray TLumoGenerator::AllWorseValues(const TLumoAttribute* aAttribute, const intarray& aValues) {
    switch (CheckedScale(aAttribute)->Order()) {
    case ordAscending:
        return AllDecreasingValues(aAttribute, aValues);
    case ordDescending:
        return AllIncreasingValues(aAttribute, aValues);
    default:
        return {};
    }
}

// Steps are capped at the scale size. With 5 values, aEval {2} and 1 step, lower is 1 and upper is
// 3. An unordered scale gives 1..3. When GenWantsUpwards holds it gives 2..3, and otherwise 1..2.
// With zero steps, aEval is returned as given, unsorted and unclipped, unless aZeroStepsIsNil is
// set.
intarray TLumoGenerator::ExtendEval(const TLumoAttribute* aAtt, const intarray& aEval, int aSteps,
                                    TLumoGenDirection aDirection, bool aZeroStepsIsNil) {
    const TLumoDiscreteScale* scale = CheckedScale(aAtt);
    if (aEval.empty())
        return {};
    if (aSteps <= 0)
        return aZeroStepsIsNil ? intarray() : aEval;
    // More steps than the scale has values reach its ends: bounded, the sums cannot overflow.
    const int steps = std::min(aSteps, scale->Count());
    const int lo = IntArrayMin(aEval);
    const int hi = IntArrayMax(aEval);
    const int lower = std::max(lo - steps, 0);
    const int upper = std::min(hi + steps, scale->Count() - 1);
    if (scale->Order() == ordNone)
        return Range(lower, upper);
    return GenWantsUpwards(scale->Order(), aDirection) ? Range(lo, upper) : Range(lower, hi);
}

// Widens in both directions whatever the order; with 5 values, {2} and 1 step gives 1..3.
intarray TLumoGenerator::ExtendEval(const TLumoAttribute* aAtt, const intarray& aEval, int aSteps,
                                    bool aZeroStepsIsNil) {
    const TLumoDiscreteScale* scale = CheckedScale(aAtt);
    if (aEval.empty())
        return {};
    if (aSteps <= 0)
        return aZeroStepsIsNil ? intarray() : aEval;
    const int steps = std::min(aSteps, scale->Count());
    return Range(std::max(IntArrayMin(aEval) - steps, 0),
                 std::min(IntArrayMax(aEval) + steps, scale->Count() - 1));
}

// Sum of absolute differences; {1,3} against {2,0} gives 1 + 3 = 4. Sets of unequal length throw.
int TLumoGenerator::SolutionDistanceAbsolute(const intarray& aOpt, const intarray& aBound) {
    if (aOpt.size() != aBound.size())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.SolutionDistanceAbsolute: Arguments of equal length "
                           "expected, now %1 and %2")
                .arg(aOpt.size())
                .arg(aBound.size()));
    int d = 0;
    for (size_t i = 0; i < aOpt.size(); ++i)
        d += std::abs(aOpt[i] - aBound[i]);
    return d;
}

// The smallest distance from aValue to any member; {1,5} and 3 give 2. An empty set counts as
// distance 0.
int TLumoGenerator::UnorderedDistance(const intarray& aValues, int aValue) {
    if (aValues.empty())
        return 0;
    int d = INT_MAX;
    for (int v : aValues)
        d = std::min(d, std::abs(v - aValue));
    return d;
}

// Collects the attributes exactly aLevel input steps below aAttribute. Level 0 gives the attribute
// itself, and a negative level gives an empty list. A branch that ends above that depth adds
// nothing.
std::unique_ptr<TLumoAttributeList> TLumoGenerator::PruneList(const TLumoAttribute* aAttribute,
                                                              int aLevel) {
    if (aAttribute == nullptr)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenerator: NULL attribute"));
    auto list = std::make_unique<TLumoAttributeList>(false);
    std::function<void(const TLumoAttribute*, int)> walk = [&](const TLumoAttribute* att,
                                                               int depth) {
        if (depth == aLevel) {
            list->Add(const_cast<TLumoAttribute*>(att));
            return;
        }
        for (int i = 0; i < att->InpCount(); ++i)
            walk(att->Inputs(i), depth + 1);
    };
    if (aLevel >= 0)
        walk(aAttribute, 0);
    return list;
}

// ---------------------------------------------------------------------------------------------
// Option and restrictions

void TLumoGenerator::SetAlternative(const intarray& aValues) {
    // Values are indexed by sequence position and are stored under each node's own attribute.
    if (static_cast<int>(aValues.size()) != NodeCount())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.SetAlternative: Integer array of length %1 expected")
                .arg(NodeCount()));
    fAlternative.clear();
    // A negative single value stands for no value: the option has no entry there.
    for (int k = 0; k < NodeCount(); ++k)
        if (aValues[static_cast<size_t>(k)] >= 0)
            fAlternative[Nodes(k)->Attribute()] = intarray{aValues[static_cast<size_t>(k)]};
    fHasAlternative = true;
}

// Empty sets are stored as well; OptionSet returns an empty set either way, and GoalTargets treats
// it as no value.
void TLumoGenerator::SetAlternative(const TEvalSetArray& aValues) {
    if (static_cast<int>(aValues.size()) != NodeCount())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.SetAlternative: Value set array of length %1 expected")
                .arg(NodeCount()));
    fAlternative.clear();
    for (int k = 0; k < NodeCount(); ++k)
        fAlternative[Nodes(k)->Attribute()] = aValues[static_cast<size_t>(k)];
    fHasAlternative = true;
}

// Attributes with no node are dropped. Linked attributes have nodes and are kept, but
// PrepareSearch reads only each node's own attribute.
void TLumoGenerator::SetAlternative(const TLumoDataInt& aValues) {
    fAlternative.clear();
    for (const auto& [att, v] : aValues)
        if (v >= 0 && fAttToNode.count(att) != 0)
            fAlternative[att] = intarray{v};
    fHasAlternative = true;
}

void TLumoGenerator::SetAlternative(const TLumoDataSet& aValues) {
    fAlternative.clear();
    for (const auto& [att, s] : aValues)
        if (fAttToNode.count(att) != 0)
            fAlternative[att] = s;
    fHasAlternative = true;
}

// After this, every search throws until a new alternative is set.
void TLumoGenerator::ClearAlternative() {
    fAlternative.clear();
    fHasAlternative = false;
}

// An empty set leaves its node unrestricted, so it is not stored.
void TLumoGenerator::SetAdmissible(const TEvalSetArray& aValues) {
    if (static_cast<int>(aValues.size()) != NodeCount())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.SetAdmissible: Value set array of length %1 expected")
                .arg(NodeCount()));
    fAdmissible.clear();
    for (int k = 0; k < NodeCount(); ++k)
        if (!aValues[static_cast<size_t>(k)].empty())
            fAdmissible[Nodes(k)->Attribute()] = aValues[static_cast<size_t>(k)];
}

// Stored as given; an empty set still acts as no restriction once IsAdmissible sees it.
void TLumoGenerator::SetAdmissible(const TLumoDataSet& aValues) {
    fAdmissible = aValues;
}

void TLumoGenerator::SetAdmissible(const TLumoAttribute* aAttribute, const intarray& aValues) {
    if (aValues.empty())
        fAdmissible.erase(aAttribute);
    else
        fAdmissible[aAttribute] = aValues;
}

// By sequence position; negative values are left out.
std::unique_ptr<TLumoDataInt> TLumoGenerator::DataIntOf(const intarray& aValues) const {
    if (static_cast<int>(aValues.size()) != NodeCount())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.DataIntOf: Integer array of length %1 expected")
                .arg(NodeCount()));
    auto data = std::make_unique<TLumoDataInt>();
    for (int k = 0; k < NodeCount(); ++k)
        if (aValues[static_cast<size_t>(k)] >= 0)
            (*data)[Nodes(k)->Attribute()] = aValues[static_cast<size_t>(k)];
    return data;
}

// The values at the terminals' positions, in sequence order.
intarray TLumoGenerator::TerminalsOf(const intarray& aValues) const {
    if (static_cast<int>(aValues.size()) != NodeCount())
        throw ELumoGeneratorError(
            QStringLiteral("TLumoGenerator.TerminalsOf: Integer array of length %1 expected")
                .arg(NodeCount()));
    intarray r;
    for (int k = 0; k < NodeCount(); ++k)
        if (Nodes(k)->IsTerminal())
            r.push_back(aValues[static_cast<size_t>(k)]);
    return r;
}

void TLumoGenerator::Evaluate(TLumoDataSet& aData) const {
    // Inputs follow their nodes in the sequence, so the reverse sequence is bottom-up.
    std::vector<std::vector<std::uint8_t>> member(fNodes.size());
    for (int k = NodeCount() - 1; k >= 0; --k) {
        const TLumoGenNode* node = Nodes(k);
        const TLumoAttribute* att = node->Attribute();
        const int size = ScaleSize(att);
        std::vector<std::uint8_t>& in = member[static_cast<size_t>(k)];
        in.assign(static_cast<size_t>(size), 0);
        if (node->IsTerminal()) {
            const auto it = aData.find(att);
            // A terminal without an entry may take any of its values.
            if (it == aData.end()) {
                std::fill(in.begin(), in.end(), 1);
            } else {
                for (int v : it->second)
                    if (v >= 0 && v < size)
                        in[static_cast<size_t>(v)] = 1;
            }
            continue;
        }
        intarray inputs;
        bool anyEmpty = false;
        for (int j = 0; j < node->InpCount(); ++j) {
            const int m = IndexOf(node->Inputs(j));
            inputs.push_back(m);
            const auto& mm = member[static_cast<size_t>(m)];
            // If any input has no possible value, the node gets an empty result.
            anyEmpty = anyEmpty || std::find(mm.begin(), mm.end(), 1) == mm.end();
        }
        intarray result;
        if (!anyEmpty)
            for (int v = 0; v < size && v < static_cast<int>(node->Rules().size()); ++v) {
                for (const intarray& t : node->Rules()[static_cast<size_t>(v)]) {
                    bool fits = true;
                    for (size_t j = 0; j < t.size() && fits; ++j) {
                        const auto& mm = member[static_cast<size_t>(inputs[j])];
                        fits = t[j] < static_cast<int>(mm.size()) && mm[t[j]] != 0;
                    }
                    if (fits) {
                        in[static_cast<size_t>(v)] = 1;
                        result.push_back(v);
                        break;
                    }
                }
            }
        // Every aggregate's entry is overwritten, while terminal entries are left as given.
        aData[att] = std::move(result);
    }
}

// ---------------------------------------------------------------------------------------------
// Searches

std::int64_t TLumoGenerator::EmitCount() const {
    // Reports the count of whichever kind of search ran last.
    return fLastWasOne ? fOneEmitCount : fSearch.EmitCount();
}

void TLumoGenerator::RequireAlternative() const {
    if (!fHasAlternative)
        throw ELumoGeneratorError(QStringLiteral("TLumoGenerator: No alternative defined"));
}

intarray TLumoGenerator::OptionSet(const TLumoAttribute* aAttribute) const {
    const auto it = fAlternative.find(aAttribute);
    return it != fAlternative.end() ? it->second : intarray();
}

bool TLumoGenerator::IsConstant(const TLumoAttribute* aAttribute) const {
    return fConstants != nullptr && fConstants->Contains(aAttribute);
}

// The goal's option set must be present and non-empty. aBetter chooses better or worse targets,
// and aLevels limits how far they reach.
intarray TLumoGenerator::GoalTargets(bool aBetter, int aLevels) const {
    RequireAlternative();
    // An empty set is no value, as much as a missing entry.
    const intarray goal = OptionSet(fGoal);
    if (goal.empty())
        throw ELumoGeneratorError(QStringLiteral(
            "TLumoGenerator: The current alternative has undefined value(s) of the goal "
            "attribute"));
    return aBetter ? BetterTargets(fGoal, goal, aLevels) : WorseTargets(fGoal, goal, aLevels);
}

void TLumoGenerator::PrepareSearch(const intarray& aTargets, TLumoGenDirection aDirection,
                                   bool aSortRules) {
    fTargets = aTargets;
    fDirection = aDirection;
    // Current values: the option's set, or the full set.
    for (const auto& node : fNodes) {
        intarray cur = OptionSet(node->Attribute());
        const int size = ScaleSize(node->Attribute());
        cur.erase(std::remove_if(cur.begin(), cur.end(), [&](int v) { return v < 0 || v >= size; }),
                  cur.end());
        IntArraySortUnique(cur);
        node->SetCurrentValues(cur.empty() ? Range(0, size - 1) : cur);
    }
    // Rule order: tuples nearest to the middle of the inputs' current values first.
    if (aSortRules)
        for (const auto& node : fNodes) {
            if (node->IsTerminal())
                continue;
            // The midpoint of each input's sorted current values, {1,3} giving 2, so that tuples
            // near the option's current values are tried first.
            intarray mid;
            for (int j = 0; j < node->InpCount(); ++j) {
                const intarray& cur = node->Inputs(j)->CurrentValues();
                mid.push_back(cur.empty() ? 0 : (cur.front() + cur.back()) / 2);
            }
            node->SortRules(mid);
        }
    // Admissible values.
    for (int k = 0; k < NodeCount(); ++k) {
        TLumoGenNode* node = Nodes(k);
        const TLumoAttribute* att = node->Attribute();
        const auto given = fAdmissible.find(att);
        intarray adm;
        // Position 0 is the goal after MakeSequence, and its admissible values are the targets.
        if (k == 0) {
            adm = fTargets;
        } else if (given != fAdmissible.end()) {
            adm = given->second;
        } else if (node->IsTerminal()) {
            const intarray c = OptionSet(att);
            // A constant terminal, or an unordered one when unordered changes are off, is held to
            // its option set. Otherwise fMaxSteps limits the reach when set, or a one-way search
            // allows all worse or better values. With neither, the set stays empty, which means no
            // restriction.
            if (IsConstant(att) || (OrderOf(att) == ordNone && !fChangeUnordered))
                adm = c;
            else if (fMaxSteps > 0)
                adm = fUnidirectional ? ExtendEval(att, c, fMaxSteps, fDirection, true)
                                      : ExtendEval(att, c, fMaxSteps, true);
            else if (fUnidirectional)
                adm =
                    fDirection == gendirDegrade ? AllWorseValues(att, c) : AllBetterValues(att, c);
        }
        node->SetAdmissible(adm);
    }
    // The flat copy for the search.
    for (int k = 0; k < NodeCount(); ++k) {
        const TLumoGenNode* node = Nodes(k);
        fSearch.SetCurrent(k, node->CurrentValues());
        fSearch.SetAdmissible(k, node->Admissible());
        // Rules are passed only when they were sorted. FindOne passes false and does not run
        // fSearch.
        if (aSortRules && !node->IsTerminal())
            for (int v = 0; v < static_cast<int>(node->Rules().size()); ++v)
                fSearch.SetRules(k, v, node->Rules()[static_cast<size_t>(v)]);
    }
}

TLumoGenSolutions TLumoGenerator::FindTargets(const intarray& aTargets,
                                              TLumoGenDirection aDirection) {
    // An alternative is required even for empty targets, and those return no solutions without
    // preparing the search.
    RequireAlternative();
    fLastWasOne = false;
    fTargets = aTargets;
    fDirection = aDirection;
    if (aTargets.empty())
        return {};
    PrepareSearch(aTargets, aDirection, true);
    // The handlers are copied into fSearch on each call, so handlers changed between calls take
    // effect.
    fSearch.OnEmitCheck = OnEmitCheck;
    fSearch.OnEmit = OnEmit;
    fSearch.OnCanContinue = OnCanContinue;
    return fSearch.Search(fTargets, fDirection);
}

TLumoGenSolutions TLumoGenerator::Improve(int aLevels) {
    return FindTargets(GoalTargets(true, aLevels), gendirImprove);
}

TLumoGenSolutions TLumoGenerator::Degrade(int aLevels) {
    return FindTargets(GoalTargets(false, aLevels), gendirDegrade);
}

// True when the goal's evaluated set shares any value with the current targets.
bool TLumoGenerator::GoalReaches(const TLumoDataSet& aData) const {
    const auto it = aData.find(fGoal);
    return it != aData.end() && Intersects(it->second, fTargets);
}

TLumoDataSetList TLumoGenerator::FindOne(const intarray& aTargets, TLumoGenDirection aDirection,
                                         int aSteps) {
    RequireAlternative();
    fLastWasOne = true;
    fOneEmitCount = 0;
    fTargets = aTargets;
    fDirection = aDirection;
    if (aTargets.empty())
        return {};
    PrepareSearch(aTargets, aDirection, false);
    // A data set that holds only the terminals' current values; Evaluate adds the aggregates to
    // it.
    auto fresh = [&] {
        TLumoDataSet data;
        for (const auto& node : fNodes)
            if (node->IsTerminal())
                data[node->Attribute()] = node->CurrentValues();
        return data;
    };
    TLumoDataSetList result;
    TLumoDataSet data = fresh();
    Evaluate(data);
    // The unchanged option counts as a result if it already reaches a target. data was moved, so
    // it is rebuilt.
    if (GoalReaches(data)) {
        ++fOneEmitCount;
        result.push_back(std::move(data));
        data = fresh();
    }
    // Each non-constant terminal in sequence order is changed alone to one value at a time, with
    // all other terminals at their current values.
    for (const auto& node : fNodes) {
        if (!node->IsTerminal() || IsConstant(node->Attribute()))
            continue;
        TLumoAttribute* att = node->Attribute();
        const intarray cur = node->CurrentValues();
        if (cur.empty())
            continue; // a scale without values
        const int top = ScaleSize(att) - 1;
        const int lo = cur.front();
        const int hi = cur.back();
        // Bounded by the scale, so that the sums below cannot overflow.
        const int a = aSteps > 0 ? std::min(aSteps, top + 1) : top;
        intarray tries;
        const TLumoOrder order = OrderOf(att);
        // Only values beyond the current ones count as a change.
        if (order != ordNone && GenWantsUpwards(order, fDirection)) {
            for (int v = hi + 1; v <= std::min(hi + a, top); ++v)
                tries.push_back(v);
        } else if (order != ordNone) {
            for (int v = lo - 1; v >= std::max(lo - a, 0); --v)
                tries.push_back(v);
        } else if (fChangeUnordered) {
            for (int v = std::max(lo - a, 0); v <= std::min(hi + a, top); ++v)
                if (!std::binary_search(cur.begin(), cur.end(), v))
                    tries.push_back(v);
        }
        for (int v : tries) {
            // The admissible set comes from PrepareSearch, so target, step and direction limits
            // apply here as well.
            if (!node->IsAdmissible(v))
                continue;
            data[att] = intarray{v};
            Evaluate(data);
            if (GoalReaches(data)) {
                ++fOneEmitCount;
                result.push_back(std::move(data));
                // After a hit, every terminal returns to its current values; after a miss, only
                // this attribute is restored.
                data = fresh();
            } else {
                data[att] = cur;
            }
        }
    }
    return result;
}

// aLevels bounds the goal targets, and aSteps bounds each terminal's change.
TLumoDataSetList TLumoGenerator::ImproveOne(int aLevels, int aSteps) {
    return FindOne(GoalTargets(true, aLevels), gendirImprove, aSteps);
}

TLumoDataSetList TLumoGenerator::DegradeOne(int aLevels, int aSteps) {
    return FindOne(GoalTargets(false, aLevels), gendirDegrade, aSteps);
}

} // namespace lumo
