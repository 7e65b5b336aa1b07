// Analyses of a decision function that do not change it: consistency of the entered rules with
// the preference orders of the scales, influence of the arguments, the status report, compact
// rules, actual orders and symmetry.

#include "model/LumoFunction.h"

#include "base/Lists.h"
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
    if (ScaleDirection(FunctionScale()) == 0)
        return 0;
    int n = 0;
    for (int i = 0; i < Count(); ++i)
        if (FEntered[static_cast<size_t>(i)] != 0 && !RuleIsConsistent(i))
            ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Influence, status report, compact rules, actual orders and symmetry. Placeholders that give
// the neutral answer until these analyses are written.

bool TLumoFunction::ArgAffects(int) const {
    return true;
}

bool TLumoFunction::ArgValuePairEqual(int, int, int) const {
    return false;
}

void TLumoFunction::FunctionStatusReport(TStrList& ARpt) const {
    ARpt.Clear();
}

void TLumoFunction::ComplexRules(const TLumoFunction*, int, TStrList& AList, const TLumoSettings*) {
    AList.Clear();
}

TActualScaleOrder TLumoFunction::ArgActualOrder(int) const {
    return asoConstant;
}

bool TLumoFunction::IsActuallyMonotone() const {
    return true;
}

bool TLumoFunction::ArgIsSymmetricWith(int i, int j) const {
    return i == j;
}

bool TLumoFunction::ArgIsSymmetric(int i) const {
    for (int j = 0; j < ArgCount(); ++j)
        if (!ArgIsSymmetricWith(i, j))
            return false;
    return true;
}

bool TLumoFunction::IsSymmetric() const {
    for (int i = 0; i < ArgCount(); ++i)
        if (!ArgIsSymmetric(i))
            return false;
    return true;
}

double TLumoFunction::ArgSymmetricity(int a) const {
    if (ArgCount() <= 1)
        return 1.0;
    int n = 0;
    for (int j = 0; j < ArgCount(); ++j)
        if (j != a && ArgIsSymmetricWith(a, j))
            ++n;
    return static_cast<double>(n) / (ArgCount() - 1);
}

} // namespace lumo
