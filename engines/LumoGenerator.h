#pragma once
// The option generator: which changes of an option's basic values raise (or lower) a goal
// attribute's value, and which of them are the smallest. A network of nodes over the goal's
// subtree (linked attributes share the node of their link target) is searched top-down, rule by
// rule, with a bound on the cost; the search itself runs on flat arrays (GenSearch.h).

#include "base/Utils.h"
#include "engines/GenSearch.h"
#include "engines/LumoEvaluator.h"
#include "model/LumoAttribute.h"
#include "model/LumoObject.h"

#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace lumo {

/// Every error that the generator raises itself.
class ELumoGeneratorError : public ELumoError {
public:
    using ELumoError::ELumoError;
};

/// A list of value-set maps, each a solution of the one-change search.
using TLumoDataSetList = std::vector<TLumoDataSet>;

/// One node of the generator's network: an attribute and the linked attributes sharing its value.
class TLumoGenNode : public TObject {
public:
    /// Raises for a null or a linked attribute. Groups the function's rules by value.
    explicit TLumoGenNode(TLumoAttribute* aAttribute);
    ~TLumoGenNode() override;
    QString ClassName() const override { return QStringLiteral("TLumoGenNode"); }

    /// The node's own attribute.
    TLumoAttribute* Attribute() const { return fAttributes.Objects(0); }
    const TLumoAttributeList& Attributes() const { return fAttributes; }
    int AttCount() const { return fAttributes.Count(); }
    /// Adds a linked attribute that shares this node's value (once).
    void AddLink(TLumoAttribute* aAttribute);

    TLumoGenNode* Inputs(int aIdx) const { return fInputs[static_cast<size_t>(aIdx)]; }
    int InpCount() const { return static_cast<int>(fInputs.size()); }
    void AddInput(TLumoGenNode* aInput);
    TLumoGenNode* Outputs(int aIdx) const { return fOutputs[static_cast<size_t>(aIdx)]; }
    int OutCount() const { return static_cast<int>(fOutputs.size()); }
    /// Null is ignored.
    void AddOutput(TLumoGenNode* aOutput);
    bool IsTerminal() const { return fInputs.empty(); }
    bool IsRoot() const { return fOutputs.empty(); }

    /// Values the search may give the node; empty: every value of the scale.
    const intarray& Admissible() const { return fAdmissible; }
    void SetAdmissible(const intarray& aValues) { fAdmissible = aValues; }
    bool IsAdmissible(int aValue) const;
    /// The option's current value set (the full value set when the option has none).
    const intarray& CurrentValues() const { return fCurrentValues; }
    void SetCurrentValues(const intarray& aValues) { fCurrentValues = aValues; }

    /// For each value v of the scale, the argument tuples of the rules whose interval contains v;
    /// empty without function.
    const std::vector<std::vector<intarray>>& Rules() const { return fRules; }
    /// Orders every value's tuples by their distance to aWrt, nearest first (stable).
    void SortRules(const intarray& aWrt);
    /// The function's table fits the attribute's inputs (else no rules were grouped).
    bool HasRules() const { return fHasRules; }

private:
    TLumoAttributeList fAttributes;      // not owning
    std::vector<TLumoGenNode*> fInputs;  // not owned
    std::vector<TLumoGenNode*> fOutputs; // not owned
    intarray fAdmissible;
    intarray fCurrentValues;
    std::vector<std::vector<intarray>> fRules;
    bool fHasRules = false;
};

/// The option generator for one goal attribute and one structure of the model.
class TLumoGenerator : public TObject {
public:
    /// Builds, checks and orders the network over aGoal's subtree; attributes in aPrune (not
    /// owned, may be null) are not expanded. Raises ELumoGeneratorError.
    explicit TLumoGenerator(TLumoAttribute* aGoal, const TLumoAttributeList* aPrune = nullptr);
    ~TLumoGenerator() override;
    QString ClassName() const override { return QStringLiteral("TLumoGenerator"); }

    // --- Structure ---

    TLumoAttribute* Goal() const { return fGoal; }
    /// Attributes whose subtrees were not expanded (not owned; may be null).
    const TLumoAttributeList* Prune() const { return fPrune; }
    int NodeCount() const { return static_cast<int>(fNodes.size()); }
    /// The nodes in search sequence: the goal first, every aggregate after all its parents,
    /// the terminal nodes last.
    TLumoGenNode* Nodes(int aIdx) const { return fNodes[static_cast<size_t>(aIdx)].get(); }
    /// The node of an attribute of the network (linked ones included), or null.
    TLumoGenNode* NodeOf(const TLumoAttribute* aAttribute) const;
    /// Position of a node in the sequence, or -1.
    int IndexOf(const TLumoGenNode* aNode) const;
    /// Linked attributes of the subtree whose link target lies outside it.
    const TLumoAttributeList& HangingList() const { return fHangingList; }

    /// New lists (not owning): each node's own attribute in sequence order; the linked
    /// attributes of all nodes; the own attributes of terminal nodes; those together with the
    /// hanging attributes.
    std::unique_ptr<TLumoAttributeList> Attributes() const;
    std::unique_ptr<TLumoAttributeList> Linked() const;
    std::unique_ptr<TLumoAttributeList> Terminals() const;
    std::unique_ptr<TLumoAttributeList> ExtendedTerminals() const;
    /// One line per node from the goal down through inputs, two blanks per level.
    QString StructureToString() const;
    /// The node names in sequence, " -> " between them, outputs of shared nodes in brackets.
    QString SequenceToString() const;

    // --- Class-level helpers (no generator state) ---

    static intarray FullValueSet(const TLumoAttribute* aAttribute);
    static intarray IncreasingTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                      int aLevels);
    static intarray DecreasingTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                      int aLevels);
    static intarray BetterTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                  int aLevels);
    static intarray WorseTargets(const TLumoAttribute* aAttribute, const intarray& aValues,
                                 int aLevels);
    static intarray AllIncreasingValues(const TLumoAttribute* aAttribute, const intarray& aValues);
    static intarray AllDecreasingValues(const TLumoAttribute* aAttribute, const intarray& aValues);
    static intarray AllBetterValues(const TLumoAttribute* aAttribute, const intarray& aValues);
    static intarray AllWorseValues(const TLumoAttribute* aAttribute, const intarray& aValues);
    /// aEval widened by aSteps scale steps, towards the wanted direction only on an ordered
    /// scale.
    static intarray ExtendEval(const TLumoAttribute* aAtt, const intarray& aEval, int aSteps,
                               TLumoGenDirection aDirection, bool aZeroStepsIsNil);
    /// aEval widened by aSteps scale steps both ways.
    static intarray ExtendEval(const TLumoAttribute* aAtt, const intarray& aEval, int aSteps,
                               bool aZeroStepsIsNil);
    static int SolutionDistanceAbsolute(const intarray& aOpt, const intarray& aBound);
    static int UnorderedDistance(const intarray& aValues, int aValue);
    /// The attributes exactly aLevel levels below aAttribute (0: itself), in tree order.
    static std::unique_ptr<TLumoAttributeList> PruneList(const TLumoAttribute* aAttribute,
                                                         int aLevel);
    /// Frees the maps of a list returned by the one-change search.
    static void FreeList(TLumoDataSetList& AList) { AList.clear(); }

    // --- Option and restrictions ---

    /// One value (negative: none) or one set per node, in sequence order.
    void SetAlternative(const intarray& aValues);
    void SetAlternative(const TEvalSetArray& aValues);
    /// Only the entries of the network's own attributes are taken.
    void SetAlternative(const TLumoDataInt& aValues);
    void SetAlternative(const TLumoDataSet& aValues);
    void ClearAlternative();
    bool HasAlternative() const { return fHasAlternative; }
    const TLumoDataSet& Alternative() const { return fAlternative; }

    /// One set per node in sequence order (empty entries left out), or a map.
    void SetAdmissible(const TEvalSetArray& aValues);
    void SetAdmissible(const TLumoDataSet& aValues);
    /// One attribute's admissible values; an empty set removes them.
    void SetAdmissible(const TLumoAttribute* aAttribute, const intarray& aValues);
    void ClearAdmissible() { fAdmissible.clear(); }
    const TLumoDataSet& Admissible() const { return fAdmissible; }

    /// A new map from each node's attribute to its value, negative values left out.
    std::unique_ptr<TLumoDataInt> DataIntOf(const intarray& aValues) const;
    /// The values of the terminal nodes, in sequence order.
    intarray TerminalsOf(const intarray& aValues) const;
    /// Set evaluation over the network from the goal down; terminal nodes without entry take
    /// their full value sets. The aggregate nodes' sets are written into aData.
    void Evaluate(TLumoDataSet& aData) const;

    // --- Settings ---

    /// Greatest number of scale steps a basic value may move; 0 or less: no limit.
    int MaxSteps() const { return fMaxSteps; }
    void SetMaxSteps(int aSteps) { fMaxSteps = aSteps; }
    /// Basic attributes that keep their current values (not owned; may be null).
    const TLumoAttributeList* Constants() const { return fConstants; }
    void SetConstants(const TLumoAttributeList* aConstants) { fConstants = aConstants; }
    TLumoGenDirection Direction() const { return fDirection; }
    const intarray& Targets() const { return fTargets; }
    /// Basic values move only in the direction of the search (initially true).
    bool Unidirectional() const { return fUnidirectional; }
    void SetUnidirectional(bool aValue) { fUnidirectional = aValue; }
    /// Basic attributes with unordered scales may change (initially true).
    bool ChangeUnordered() const { return fChangeUnordered; }
    void SetChangeUnordered(bool aValue) { fChangeUnordered = aValue; }

    TOnEmitCheck OnEmitCheck;
    TOnEmit OnEmit;
    TOnCanContinue OnCanContinue;

    /// Complete assignments reached so far in the current (or last) search.
    std::int64_t EmitCount() const;
    int CurrentDistanceInDir() const { return fSearch.BestInDir(); }
    int CurrentDistanceOpDir() const { return fSearch.BestOpDir(); }
    bool Terminated() const { return fSearch.Terminated(); }

    // --- Searches ---

    /// All least-cost assignments (one value per node, in sequence order) that give the goal
    /// one of aTargets.
    TLumoGenSolutions FindTargets(const intarray& aTargets, TLumoGenDirection aDirection);
    /// FindTargets towards better (worse) goal values, up to aLevels above (below) the current.
    TLumoGenSolutions Improve(int aLevels);
    TLumoGenSolutions Degrade(int aLevels);
    /// The one-change search: the option itself when it reaches a target already, then every
    /// single basic value moved by up to aSteps steps (0: any) that reaches one.
    TLumoDataSetList FindOne(const intarray& aTargets, TLumoGenDirection aDirection, int aSteps);
    TLumoDataSetList ImproveOne(int aLevels, int aSteps);
    TLumoDataSetList DegradeOne(int aLevels, int aSteps);

private:
    void Build(const TLumoAttributeList* aPrune);
    void MakeSequence();
    void RequireAlternative() const;
    intarray GoalTargets(bool aBetter, int aLevels) const;
    /// Current values, admissible values (and, for the full search, the rule order).
    void PrepareSearch(const intarray& aTargets, TLumoGenDirection aDirection, bool aSortRules);
    bool IsConstant(const TLumoAttribute* aAttribute) const;
    /// The option's set of an attribute; empty when it has none.
    intarray OptionSet(const TLumoAttribute* aAttribute) const;
    bool GoalReaches(const TLumoDataSet& aData) const;

    TLumoAttribute* fGoal = nullptr;            // not owned
    const TLumoAttributeList* fPrune = nullptr; // not owned
    std::vector<std::unique_ptr<TLumoGenNode>> fNodes;
    std::unordered_map<const TLumoAttribute*, TLumoGenNode*> fAttToNode;
    std::unordered_map<const TLumoGenNode*, int> fNodeToIndex;
    TLumoDataSet fAlternative;
    bool fHasAlternative = false;
    int fMaxSteps = 0;
    const TLumoAttributeList* fConstants = nullptr; // not owned
    TLumoDataSet fAdmissible;
    TLumoGenDirection fDirection = gendirImprove;
    intarray fTargets;
    bool fUnidirectional = true;
    bool fChangeUnordered = true;
    TLumoAttributeList fHangingList; // not owning
    std::unordered_set<const TLumoAttribute*> fHangingTargets;
    TGenSearch fSearch;
    std::int64_t fOneEmitCount = 0;
    bool fLastWasOne = false;
};

} // namespace lumo
