#pragma once
// A plain description of a complete decision-rule table, the common input of the function
// analyses and the weight computations. It knows nothing of attributes and scales: argument scale
// sizes and preference directions, the function scale's size and direction, and the per-rule
// value arrays. A rule's argument values are never stored: the table holds exactly one rule per
// combination, so they follow from the rule index and the strides.

#include "base/Utils.h"

#include <cstdint>
#include <span>
#include <vector>

namespace lumo {

/// Preference direction of a scale: higher index better, lower index better, or unordered.
enum class TScaleDirection : int { Unordered = 0, Ascending = 1, Descending = -1 };

/// A read-only view of a complete rule table; the value arrays belong to the caller.
struct TRuleTable {
    intarray Sizes;   ///< Scale size of each argument.
    intarray Strides; ///< Index distance of one step in each argument.
    std::vector<TScaleDirection> ArgDirs;
    int ValueCount = 0; ///< Size of the function's own scale.
    TScaleDirection ValueDir = TScaleDirection::Ascending;
    std::span<const int> Low;
    std::span<const int> High;
    std::span<const std::uint8_t> Entered;

    int ArgCount() const { return static_cast<int>(Sizes.size()); }
    int Count() const { return static_cast<int>(Low.size()); }
    int ArgVal(int AArg, int ARule) const { return (ARule / Strides[AArg]) % Sizes[AArg]; }
    bool IsEntered(int ARule) const { return Entered[ARule] != 0; }
    bool Admits(int ARule, int AValue) const {
        return Low[ARule] <= AValue && AValue <= High[ARule];
    }
    /// The rule of a combination of argument values (no range check).
    int RuleIndex(std::span<const int> AArgs) const;
    /// Strides of the standard rule order (the last argument varies fastest).
    static intarray StandardStrides(const intarray& ASizes);
    /// Product of the sizes; 1 for no arguments.
    static long long RuleCountOf(const intarray& ASizes);
};

/// An owning rule table for building tables outside the model (tests, benchmarks, tools).
class TRuleTableData {
public:
    TRuleTableData() = default;
    /// All rules undefined (0..AValueCount-1) and not entered, in the standard order, every scale
    /// ascending.
    TRuleTableData(intarray ASizes, int AValueCount);

    intarray Sizes;
    std::vector<TScaleDirection> ArgDirs;
    int ValueCount = 0;
    TScaleDirection ValueDir = TScaleDirection::Ascending;
    intarray Low;
    intarray High;
    std::vector<std::uint8_t> Entered;

    int Count() const { return static_cast<int>(Low.size()); }
    int ArgCount() const { return static_cast<int>(Sizes.size()); }
    int RuleIndex(std::span<const int> AArgs) const;
    /// Sets one rule's interval and entered mark.
    void Set(int ARule, int ALow, int AHigh, bool AEntered);
    void Set(std::initializer_list<int> AArgs, int ALow, int AHigh, bool AEntered = true);
    TRuleTable View() const;
};

} // namespace lumo
