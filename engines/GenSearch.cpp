/*
 * Searches a layered rule network for assignments that give node 0 one of its target values. Init
 * lays out the nodes with aggregates before terminals and flattens every pair of node and value
 * into a slot. SetRules, SetCurrent, SetAdmissible and SetOrder fill the per-slot data, and
 * Compile packs the rules into one array. Search assigns each target to node 0, and Step walks the
 * aggregates in index order, trying every rule tuple of a node's value and assigning its inputs.
 * Emit then ranks each complete assignment by its partial costs in and against the direction.
 */
#include "engines/GenSearch.h"

#include "base/Errors.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace lumo {

// An ordNone scale gives false for either direction.
bool GenWantsUpwards(TLumoOrder AOrder, TLumoGenDirection ADirection) {
    return (AOrder == ordAscending && ADirection == gendirImprove) ||
           (AOrder == ordDescending && ADirection == gendirDegrade);
}

// Inputs of node k must have indices above k, so Step's walk in index order reaches every
// aggregate after the node that uses it. Aggregates must precede all terminals, so nodes 0 to
// fAggCount minus 1 are exactly the aggregates. Every call resets rules, costs and results: all
// values become admissible and current.
void TGenSearch::Init(const intarray& ASizes, const std::vector<intarray>& AInputs) {
    if (ASizes.size() != AInputs.size())
        AssertionFailure(QStringLiteral("TGenSearch.Init: sizes and inputs differ in length"));
    const int n = static_cast<int>(ASizes.size());
    fSize = ASizes;
    fOrder.assign(n, ordAscending);
    fInpOff.assign(n + 1, 0);
    fInp.clear();
    fValOff.assign(n + 1, 0);
    fAggCount = 0;
    bool terminalSeen = false;
    for (int k = 0; k < n; ++k) {
        const intarray& inputs = AInputs[k];
        for (int m : inputs) {
            if (m <= k || m >= n)
                AssertionFailure(QStringLiteral("TGenSearch.Init: inputs must follow their node"));
            fInp.push_back(m);
        }
        fInpOff[k + 1] = static_cast<int>(fInp.size());
        if (inputs.empty()) {
            terminalSeen = true;
        } else {
            if (terminalSeen)
                AssertionFailure(QStringLiteral("TGenSearch.Init: aggregate after a terminal"));
            ++fAggCount;
        }
        // Slot offsets are prefix sums of the sizes, with a negative size counted as 0; sizes 3,
        // 2, 4 give offsets 0, 3, 5, 9.
        fValOff[k + 1] = fValOff[k] + std::max(ASizes[k], 0);
    }
    const int slots = fValOff[n];
    fRuleLists.assign(slots, intarray());
    fRuleOff.assign(slots + 1, 0);
    fRuleData.clear();
    fCompiled = false;
    fAdm.assign(slots, 1);
    fCurrent.assign(slots, 1);
    fCostIn.assign(slots, 0);
    fCostOp.assign(slots, 0);
    fAssign.assign(n, -1);
    // One undo entry per input in total: each node uses its own segment, so nested Step calls
    // never overwrite each other.
    fUndo.assign(fInp.size(), 0);
    fFound.clear();
    fEmitCount = 0;
    fTerminated = false;
}

// Requires Init first, a node within Init's nodes and a value within that node's size. The tuples
// replace any earlier ones for this slot, and Compile must run again before they are used.
void TGenSearch::SetRules(int ANode, int AValue, const std::vector<intarray>& ATuples) {
    const int arity = fInpOff[ANode + 1] - fInpOff[ANode];
    intarray& flat = fRuleLists[fValOff[ANode] + AValue];
    flat.clear();
    flat.reserve(ATuples.size() * arity);
    const int* inputs = fInp.data() + fInpOff[ANode];
    for (const intarray& t : ATuples) {
        if (static_cast<int>(t.size()) != arity)
            AssertionFailure(QStringLiteral("TGenSearch.SetRules: tuple of wrong length"));
        // A tuple with a value outside its input's scale can never be assigned: leave it out.
        bool inRange = true;
        for (int j = 0; j < arity; ++j)
            inRange = inRange && t[j] >= 0 && t[j] < fSize[inputs[j]];
        if (inRange)
            flat.insert(flat.end(), t.begin(), t.end());
    }
    fCompiled = false;
}

void TGenSearch::SetOrder(int ANode, TLumoOrder AOrder) {
    fOrder[ANode] = AOrder;
}

// Values outside the scale are ignored. When none remains, every value counts as current: on a
// size-4 scale {1, 9} marks only 1, while {9} marks all four.
void TGenSearch::SetCurrent(int ANode, const intarray& AValues) {
    const int base = fValOff[ANode];
    const int size = fSize[ANode];
    bool any = false;
    for (int v : AValues)
        any = any || (v >= 0 && v < size);
    for (int v = 0; v < size; ++v)
        fCurrent[base + v] = any ? 0 : 1;
    for (int v : AValues)
        if (v >= 0 && v < size)
            fCurrent[base + v] = 1;
}

// An empty list makes every value admissible. A non-empty list admits only its in-range members,
// so {9} on a size-4 scale admits nothing, unlike SetCurrent.
void TGenSearch::SetAdmissible(int ANode, const intarray& AValues) {
    const int base = fValOff[ANode];
    const int size = fSize[ANode];
    for (int v = 0; v < size; ++v)
        fAdm[base + v] = AValues.empty() ? 1 : 0;
    for (int v : AValues)
        if (v >= 0 && v < size)
            fAdm[base + v] = 1;
}

bool TGenSearch::IsAdmissible(int ANode, int AValue) const {
    return AValue >= 0 && AValue < fSize[ANode] && fAdm[fValOff[ANode] + AValue] != 0;
}

// Slot s owns fRuleData from fRuleOff[s] up to fRuleOff[s + 1]. Nothing is repacked until SetRules
// has cleared fCompiled.
void TGenSearch::Compile() {
    if (fCompiled)
        return;
    const int slots = static_cast<int>(fRuleLists.size());
    fRuleOff.assign(slots + 1, 0);
    size_t total = 0;
    for (const intarray& l : fRuleLists)
        total += l.size();
    fRuleData.clear();
    fRuleData.reserve(total);
    for (int s = 0; s < slots; ++s) {
        fRuleData.insert(fRuleData.end(), fRuleLists[s].begin(), fRuleLists[s].end());
        fRuleOff[s + 1] = static_cast<int>(fRuleData.size());
    }
    fCompiled = true;
}

// Only terminals get costs; aggregates stay at 0. Costs for a terminal are measured from the span
// lo to hi of its current values.
void TGenSearch::PrepareCosts(TLumoGenDirection ADirection) {
    std::fill(fCostIn.begin(), fCostIn.end(), 0);
    std::fill(fCostOp.begin(), fCostOp.end(), 0);
    for (int k = 0; k < NodeCount(); ++k) {
        if (!IsTerminal(k))
            continue;
        const int base = fValOff[k];
        const int size = fSize[k];
        int lo = -1;
        int hi = -1;
        for (int v = 0; v < size; ++v)
            if (fCurrent[base + v]) {
                if (lo < 0)
                    lo = v;
                hi = v;
            }
        if (lo < 0)
            continue; // a scale without values: nothing can be assigned
        const TLumoOrder order = static_cast<TLumoOrder>(fOrder[k]);
        const bool upwards = GenWantsUpwards(order, ADirection);
        // With current values {2, 3} on a size-5 scale going upwards, value 4 costs 1 in the
        // direction and 0 against it, while value 0 costs 0 and 2. For an unordered scale both
        // costs are the distance to the nearest current value.
        for (int c = 0; c < size; ++c) {
            int in = 0;
            int op = 0;
            if (order == ordNone) {
                // Distance to the nearest current member, in both parts.
                int best = INT_MAX;
                for (int v = 0; v < size; ++v)
                    if (fCurrent[base + v])
                        best = std::min(best, std::abs(v - c));
                in = op = best;
            } else if (upwards) {
                in = std::max(c - hi, 0);
                op = std::max(lo - c, 0);
            } else {
                in = std::max(lo - c, 0);
                op = std::max(c - hi, 0);
            }
            fCostIn[base + c] = in;
            fCostOp[base + c] = op;
        }
    }
}

TLumoGenSolutions TGenSearch::Search(const intarray& ATargets, TLumoGenDirection ADirection) {
    Compile();
    PrepareCosts(ADirection);
    fTargets = ATargets;
    fFound.clear();
    // fBestIn starts at INT_MAX, so nothing is pruned until the first assignment has been emitted.
    fBestIn = INT_MAX;
    fBestOp = 0;
    fTerminated = false;
    fEmitCount = 0;
    fPartialIn = 0;
    fPartialOp = 0;
    std::fill(fAssign.begin(), fAssign.end(), -1);
    if (NodeCount() == 0)
        return {};
    for (int t : fTargets) {
        if (fTerminated)
            break;
        // Targets are tried in the given order, and an inadmissible or out-of-range target is
        // skipped.
        if (!IsAdmissible(0, t))
            continue;
        Assign(0, t);
        Step(0);
        Unassign(0);
    }
    TLumoGenSolutions result;
    // Swapping hands the solutions over and leaves fFound empty.
    result.swap(fFound);
    return result;
}

void TGenSearch::Emit() {
    // Counted before the callback, so the count includes assignments that are then terminated or
    // handled.
    ++fEmitCount;
    const TLumoGenCheck check = OnEmitCheck ? OnEmitCheck(fAssign, fFound) : genchkProceed;
    // The assignment that triggers termination is not recorded.
    if (check == genchkTerminate) {
        fTerminated = true;
        return;
    }
    if (check == genchkHandled)
        return;
    // An OnEmit callback replaces the built-in ranking entirely.
    if (OnEmit) {
        OnEmit(fAssign, fFound);
        return;
    }
    // Least movement in the wanted direction wins; among equals, most movement against it.
    if (fPartialIn < fBestIn || (fPartialIn == fBestIn && fPartialOp > fBestOp)) {
        // If the best so far is (in 2, op 1), a new (2, 3) replaces every kept solution, a new (2,
        // 1) is appended, and (3, 0) is ignored.
        fFound.clear();
        fBestIn = fPartialIn;
        fBestOp = fPartialOp;
    }
    if (fPartialIn == fBestIn && fPartialOp == fBestOp)
        fFound.push_back(fAssign);
}

void TGenSearch::Step(int k) {
    if (fTerminated)
        return;
    // Once every aggregate has a value, the assignment is complete. Otherwise OnCanContinue, when
    // set, replaces the default bound, which stops a branch already costlier in the direction than
    // the best found.
    if (k >= fAggCount) {
        Emit();
        return;
    }
    // The bound: the cost in direction only grows as more terminals get values.
    if (OnCanContinue ? !OnCanContinue(fAssign, fFound) : fBestIn < fPartialIn)
        return;
    const int v = fAssign[k];
    if (v < 0)
        return; // not reachable in a well-formed sequence
    const int slot = fValOff[k] + v;
    const int* inputs = fInp.data() + fInpOff[k];
    const int arity = fInpOff[k + 1] - fInpOff[k];
    int* undo = fUndo.data() + fInpOff[k];
    const int* tuple = fRuleData.data() + fRuleOff[slot];
    const int* const last = fRuleData.data() + fRuleOff[slot + 1];
    // Each tuple occupies arity consecutive ints of node k's value slot.
    for (; tuple < last; tuple += arity) {
        int assigned = 0;
        bool fits = true;
        for (int j = 0; j < arity; ++j) {
            const int n = inputs[j];
            const int x = tuple[j];
            const int cur = fAssign[n];
            // An input that is still free takes the tuple's value if that value is admissible. An
            // input already fixed by an earlier node must agree with it, which is how shared
            // inputs stay consistent.
            if (cur < 0) {
                if (!fAdm[fValOff[n] + x]) {
                    fits = false;
                    break;
                }
                Assign(n, x);
                undo[assigned++] = n;
            } else if (cur != x) {
                fits = false;
                break;
            }
        }
        if (fits)
            Step(k + 1);
        // Only the inputs this tuple assigned are undone, newest first, so values fixed higher up
        // stay in place.
        while (assigned > 0)
            Unassign(undo[--assigned]);
        // Checked after the undo, so the assignment is left clean even when the search stops
        // early.
        if (fTerminated)
            return;
    }
}

} // namespace lumo
