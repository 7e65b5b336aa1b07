// Consistency of a decision function's entered rules with the preference orders of the scales.

#include "model/LumoFunction.h"

#include "model/FunctionAnalysis.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunctionSweep.h"
#include "model/LumoScale.h"

namespace lumo {

namespace {

// The function's scale order: +1 ascending, -1 descending, 0 unordered or none (no consistency
// requirement).
int ScaleDirection(const TLumoScale* scale) {
    if (scale == nullptr)
        return 0;
    return scale->Order() == ordAscending ? 1 : scale->Order() == ordDescending ? -1 : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Consistency

bool TLumoFunction::RuleIsConsistentWith(int i, int j) const {
    if (i < 0 || i >= Count() || j < 0 || j >= Count())
        return true;
    const int dir = ScaleDirection(FunctionScale());
    if (dir == 0)
        return true;
    const auto ii = static_cast<size_t>(i);
    const auto jj = static_cast<size_t>(j);
    const TRuleCompare r = CompareRule(j, i);
    // The rule whose arguments dominate must not have a worse interval.
    int dominating = -1;
    if (r == crGT)
        dominating = j;
    else if (r == crLT)
        dominating = i;
    else
        return true;
    const auto d = static_cast<size_t>(dominating);
    const auto o = d == ii ? jj : ii;
    if (dir > 0)
        return FLow[d] >= FLow[o] && FHigh[d] >= FHigh[o];
    return FLow[o] >= FLow[d] && FHigh[o] >= FHigh[d];
}

bool TLumoFunction::RuleIsConsistent(int i) const {
    if (i < 0 || i >= Count())
        return true;
    for (int j = 0; j < Count(); ++j)
        if (FEntered[static_cast<size_t>(j)] != 0 && !RuleIsConsistentWith(i, j))
            return false;
    return true;
}

bool TLumoFunction::IsConsistent() const {
    const int dir = ScaleDirection(FunctionScale());
    if (dir == 0 || Count() == 0)
        return true;
    // Every entered rule F against the entered rules E that it dominates: on an ascending scale
    // F's bounds are at least E's, on a descending one at most E's. Checking each rule against
    // its own lower orthant covers every dominating pair once.
    TRuleSweep sweep(*this);
    const bool takeMax = dir > 0;
    const intarray low = sweep.Sweep(FLow, FEntered, false, takeMax);
    const intarray high = sweep.Sweep(FHigh, FEntered, false, takeMax);
    for (size_t r = 0; r < FLow.size(); ++r) {
        if (FEntered[r] == 0)
            continue;
        if (takeMax ? (FLow[r] < low[r] || FHigh[r] < high[r])
                    : (FLow[r] > low[r] || FHigh[r] > high[r]))
            return false;
    }
    return true;
}

intarray TLumoFunction::RuleInconsistentWith(int i) const {
    intarray result;
    if (i < 0 || i >= Count())
        return result;
    for (int j = 0; j < Count(); ++j)
        if (j != i && FEntered[static_cast<size_t>(j)] != 0 && !RuleIsConsistentWith(i, j))
            result.push_back(j);
    return result;
}

int TLumoFunction::CountInconsistentRules() const {
    // Two dominance sweeps instead of every rule against every entered rule.
    return analysis::CountInconsistentRules(RuleTable());
}

} // namespace lumo
