#pragma once
// The option generator's search over a network held in flat, preallocated arrays: no maps, no
// allocation per search step. TLumoGenerator builds the network from a model and drives this
// class; the class itself knows nothing of attributes, so it is also testable on its own.
//
// A network is a list of nodes in search sequence: every node with inputs comes before every
// terminal node, and every node comes after all nodes that have it as an input (its outputs).
// Node 0 is the goal. For each value v of an aggregate node, the rules are the input tuples that
// may yield v.

#include "base/Utils.h"
#include "model/LumoScale.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace lumo {

/// Direction of a generator search.
enum TLumoGenDirection { gendirImprove, gendirDegrade };

/// The answer of the emission check: go on with the default handling, the check handled the
/// assignment itself, or stop the search.
enum TLumoGenCheck { genchkProceed, genchkHandled, genchkTerminate };

/// Solutions: each an assignment of one value per node, in sequence order.
using TLumoGenSolutions = std::vector<intarray>;

/// Called for every complete assignment before it is handled.
using TOnEmitCheck =
    std::function<TLumoGenCheck(const intarray& aAssignment, const TLumoGenSolutions& aFound)>;
/// Replaces the default cost rule for a complete assignment; may append to aFound.
using TOnEmit = std::function<void(const intarray& aAssignment, TLumoGenSolutions& aFound)>;
/// Replaces the default bound: false cuts the branch below a partial assignment.
using TOnCanContinue =
    std::function<bool(const intarray& aAssignment, const TLumoGenSolutions& aFound)>;

/// True when, for this scale order and search direction, the wanted direction is towards higher
/// value indices (ascending and improving, or descending and degrading).
bool GenWantsUpwards(TLumoOrder AOrder, TLumoGenDirection ADirection);

/// The generator's exhaustive search with a bound, on flat arrays.
class TGenSearch {
public:
    /// Starts a network: node k has a scale of ASizes[k] values and the input nodes AInputs[k]
    /// (possibly repeated). Rules, orders, current values and admissible values are reset.
    void Init(const intarray& ASizes, const std::vector<intarray>& AInputs);

    int NodeCount() const { return static_cast<int>(fSize.size()); }
    /// Number of nodes with inputs; they occupy the first positions of the sequence.
    int AggregateCount() const { return fAggCount; }
    bool IsTerminal(int ANode) const { return fInpOff[ANode + 1] == fInpOff[ANode]; }

    /// The tuples (one value per input of the node, in input order) that yield AValue, in the
    /// order in which the search tries them.
    void SetRules(int ANode, int AValue, const std::vector<intarray>& ATuples);
    void SetOrder(int ANode, TLumoOrder AOrder);
    /// The option's current value set of the node (empty: the full value set).
    void SetCurrent(int ANode, const intarray& AValues);
    /// Values the search may give the node; empty: every value of its scale.
    void SetAdmissible(int ANode, const intarray& AValues);
    bool IsAdmissible(int ANode, int AValue) const;

    TOnEmitCheck OnEmitCheck;
    TOnEmit OnEmit;
    TOnCanContinue OnCanContinue;

    /// Runs the full search for the goal values ATargets (in that order) and returns the
    /// solutions of least cost: least movement in the wanted direction and, among those, most
    /// movement against it. Resets the emission count, the best cost and the termination flag.
    TLumoGenSolutions Search(const intarray& ATargets, TLumoGenDirection ADirection);

    /// Number of complete assignments reached by the last search.
    std::int64_t EmitCount() const { return fEmitCount; }
    int BestInDir() const { return fBestIn; }
    int BestOpDir() const { return fBestOp; }
    bool Terminated() const { return fTerminated; }

    /// The cost of a terminal node's value in and against the wanted direction (valid after a
    /// search has prepared the direction, or after PrepareCosts).
    int CostInDir(int ANode, int AValue) const { return fCostIn[fValOff[ANode] + AValue]; }
    int CostOpDir(int ANode, int AValue) const { return fCostOp[fValOff[ANode] + AValue]; }
    /// Computes the cost tables of the terminal nodes for a direction.
    void PrepareCosts(TLumoGenDirection ADirection);

private:
    void Compile();
    void Step(int k);
    void Emit();
    void Assign(int ANode, int AValue) {
        fAssign[ANode] = AValue;
        const int slot = fValOff[ANode] + AValue;
        fPartialIn += fCostIn[slot];
        fPartialOp += fCostOp[slot];
    }
    void Unassign(int ANode) {
        const int slot = fValOff[ANode] + fAssign[ANode];
        fPartialIn -= fCostIn[slot];
        fPartialOp -= fCostOp[slot];
        fAssign[ANode] = -1;
    }

    // Structure.
    intarray fSize;
    intarray fOrder;  // TLumoOrder per node
    intarray fInpOff; // NodeCount + 1 offsets into fInp
    intarray fInp;
    intarray fValOff; // NodeCount + 1 offsets of each node's value slots
    int fAggCount = 0;
    // Rules: while building, one flat tuple list per value slot; compiled into fRuleData with
    // fRuleOff[slot]..fRuleOff[slot + 1] the ints of a slot's tuples.
    std::vector<intarray> fRuleLists;
    intarray fRuleOff;
    intarray fRuleData;
    bool fCompiled = false;
    // Per value slot.
    std::vector<std::uint8_t> fAdm;
    std::vector<std::uint8_t> fCurrent;
    intarray fCostIn;
    intarray fCostOp;
    // Search state.
    intarray fAssign;
    intarray fUndo; // per aggregate node: room for its newly assigned inputs
    intarray fTargets;
    TLumoGenSolutions fFound;
    int fPartialIn = 0;
    int fPartialOp = 0;
    int fBestIn = 0;
    int fBestOp = 0;
    std::int64_t fEmitCount = 0;
    bool fTerminated = false;
};

} // namespace lumo
