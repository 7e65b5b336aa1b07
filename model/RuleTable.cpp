/*
 * Computes rule indices and standard strides, and builds owning rule tables. A rule's index is the
 * sum of its argument values times the strides. TRuleTableData keeps the per-rule arrays, and View
 * returns a TRuleTable whose spans refer to those arrays, so the data must outlive the view and
 * its arrays must not be reassigned while the view is used.
 */
#include "model/RuleTable.h"

#include <utility>

namespace lumo {

int TRuleTable::RuleIndex(std::span<const int> AArgs) const {
    int idx = 0;
    for (int a = 0; a < ArgCount(); ++a)
        idx += AArgs[a] * Strides[a];
    return idx;
}

// Each stride is the next argument's stride times that argument's size, starting from 1 at the
// last argument; sizes {3,4,2} give strides {8,2,1}.
intarray TRuleTable::StandardStrides(const intarray& ASizes) {
    intarray strides(ASizes.size(), 1);
    for (int a = static_cast<int>(ASizes.size()) - 2; a >= 0; --a)
        strides[a] = strides[a + 1] * ASizes[a + 1];
    return strides;
}

long long TRuleTable::RuleCountOf(const intarray& ASizes) {
    long long n = 1;
    for (int s : ASizes)
        n *= s;
    return n;
}

TRuleTableData::TRuleTableData(intarray ASizes, int AValueCount)
    : Sizes(std::move(ASizes)), ArgDirs(Sizes.size(), TScaleDirection::Ascending),
      ValueCount(AValueCount) {
    // n is the product of the sizes, for example 24 for {3,4,2}.
    const auto n = static_cast<size_t>(TRuleTable::RuleCountOf(Sizes));
    Low.assign(n, 0);
    High.assign(n, AValueCount - 1);
    Entered.assign(n, 0);
}

int TRuleTableData::RuleIndex(std::span<const int> AArgs) const {
    // The strides are recomputed from Sizes on every call and are never stored, so they always
    // match the order that View gives.
    const intarray strides = TRuleTable::StandardStrides(Sizes);
    int idx = 0;
    for (size_t a = 0; a < Sizes.size(); ++a)
        idx += AArgs[a] * strides[a];
    return idx;
}

void TRuleTableData::Set(int ARule, int ALow, int AHigh, bool AEntered) {
    Low[ARule] = ALow;
    High[ARule] = AHigh;
    Entered[ARule] = AEntered ? 1 : 0;
}

void TRuleTableData::Set(std::initializer_list<int> AArgs, int ALow, int AHigh, bool AEntered) {
    Set(RuleIndex(std::span<const int>(AArgs.begin(), AArgs.size())), ALow, AHigh, AEntered);
}

TRuleTable TRuleTableData::View() const {
    TRuleTable t;
    t.Sizes = Sizes;
    t.Strides = TRuleTable::StandardStrides(Sizes);
    t.ArgDirs = ArgDirs;
    t.ValueCount = ValueCount;
    t.ValueDir = ValueDir;
    t.Low = Low;
    t.High = High;
    t.Entered = Entered;
    return t;
}

} // namespace lumo
