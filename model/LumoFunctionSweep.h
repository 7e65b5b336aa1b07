#pragma once
// Dominance sweeps over a rule table (private to the model layer).
//
// The rules form the product of the argument scales. For every rule r a sweep finds the best
// (largest or smallest) key among the entered rules that r dominates, or that dominate r, under
// the preference orders of the arguments: an ascending argument prefers larger values, a
// descending one smaller values, and an unordered argument only relates rules that are equal in
// it. Running a prefix maximum (or minimum) along each ordered argument in turn gives every rule
// the best key over its whole lower (or upper) orthant, in time linear in the table size times
// the number of arguments, instead of comparing every pair of rules.

#include "model/LumoFunction.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace lumo {

class TRuleSweep {
public:
    explicit TRuleSweep(const TLumoFunction& AFunct) : F(AFunct) {
        for (int a = 0; a < F.ArgCount(); ++a)
            FDirs.push_back(F.ArgDirection(a));
    }

    /// For each rule: the maximum (ATakeMax) or minimum of AKeys over the entered rules in its
    /// lower orthant (AUpper false: rules worse or equal in every argument) or its upper orthant
    /// (AUpper true). The rule itself counts when it is entered. Rules without any such entered
    /// rule get INT_MIN for a maximum and INT_MAX for a minimum.
    intarray Sweep(const intarray& AKeys, const std::vector<std::uint8_t>& AEntered, bool AUpper,
                   bool ATakeMax) const {
        const int n = F.Count();
        const int none = ATakeMax ? INT_MIN : INT_MAX;
        intarray best(static_cast<size_t>(n));
        for (size_t r = 0; r < best.size(); ++r)
            best[r] = AEntered[r] != 0 ? AKeys[r] : none;
        for (size_t a = 0; a < FDirs.size(); ++a) {
            if (FDirs[a] == 0)
                continue;
            const int stride = F.FStrides[a];
            const int size = F.FArgSizes[a];
            // The neighbour one step worse (lower orthant) or better (upper orthant) in this
            // argument, as a change of its value: -1 or +1.
            const int step = (FDirs[a] > 0) != AUpper ? -1 : 1;
            if (step < 0) {
                for (int r = 0; r < n; ++r)
                    if ((r / stride) % size > 0)
                        Combine(best, r, r - stride, ATakeMax);
            } else {
                for (int r = n - 1; r >= 0; --r)
                    if ((r / stride) % size < size - 1)
                        Combine(best, r, r + stride, ATakeMax);
            }
        }
        return best;
    }

private:
    static void Combine(intarray& best, int r, int from, bool takeMax) {
        int& b = best[static_cast<size_t>(r)];
        const int f = best[static_cast<size_t>(from)];
        b = takeMax ? std::max(b, f) : std::min(b, f);
    }

    const TLumoFunction& F;
    intarray FDirs;
};

} // namespace lumo
