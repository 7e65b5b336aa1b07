#pragma once
// Random and hand-made rule tables for the analysis and weight tests.

#include "model/RuleTable.h"

#include <random>

namespace lumo::testutil {

/// A random table: 1..AMaxArgs arguments of 1..AMaxSize values, a function scale of 1..5 values,
/// random directions (when ADirections) and random intervals, about AEnteredShare of them
/// entered and about half of the intervals single values.
inline TRuleTableData RandomTable(std::mt19937& rng, int AMaxArgs, int AMaxSize, bool ADirections,
                                  double AEnteredShare = 0.5) {
    auto pick = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const int n = pick(1, AMaxArgs);
    intarray sizes(n);
    for (int& s : sizes)
        s = pick(1, AMaxSize);
    TRuleTableData t(sizes, pick(1, 5));
    if (ADirections) {
        const TScaleDirection dirs[] = {TScaleDirection::Ascending, TScaleDirection::Descending,
                                        TScaleDirection::Unordered};
        for (auto& d : t.ArgDirs)
            d = dirs[pick(0, 2)];
        t.ValueDir = pick(0, 3) == 0 ? TScaleDirection::Descending : TScaleDirection::Ascending;
    }
    std::bernoulli_distribution entered(AEnteredShare);
    for (int r = 0; r < t.Count(); ++r) {
        int lo = pick(0, t.ValueCount - 1);
        int hi = pick(0, 1) ? lo : pick(lo, t.ValueCount - 1);
        t.Set(r, lo, hi, entered(rng));
    }
    return t;
}

} // namespace lumo::testutil
