/*
 * Holds a decision function as a rule table: one rule per combination of input values, each with a
 * low and high bound on the attribute's own scale and an entered flag. A rule's index is the
 * mixed-radix number formed by its argument values, so arguments are read back with stride and
 * modulo instead of being stored. SetAttribute sizes the table from the attribute's inputs.
 * Structural edits go through Rebuild, which copies each old rule to its new index and then calls
 * UpdateFunction. UpdateFunction checks consistency, fills or clears the rules that were not
 * entered, and refreshes the weights.
 */
#include "model/LumoFunction.h"

#include "base/Lists.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunctionSweep.h"
#include "model/LumoScale.h"
#include "model/LumoStr.h"

#include <QStringList>
#include <algorithm>
#include <limits>

namespace lumo {

TLumoFunction::TLumoFunction() = default;
TLumoFunction::~TLumoFunction() = default;

// ---------------------------------------------------------------------------------------------
// Construction

bool TLumoFunction::CanSetAttribute(const TLumoAttribute* AAtr) {
    // A null attribute, or one that cannot have a function, leaves the function empty.
    return AAtr != nullptr && AAtr->CanCreateFunction();
}

void TLumoFunction::SetAttribute(TLumoAttribute* Value) {
    // Everything is reset before the checks, so a refused attribute or a thrown error leaves an
    // empty, detached table.
    FAttribute = nullptr;
    FArgSizes.clear();
    FStrides.clear();
    FLow.clear();
    FHigh.clear();
    FEntered.clear();
    FFirstFastest = false;
    if (!CanSetAttribute(Value))
        return;
    const int size = Value->FunctionSize();
    // The error comes after the reset, so a table that is too large leaves the function empty
    // rather than half-built.
    if (size > MaxRuleCount)
        throw ELumoError(LumoStr::FunctionTooLarge().arg(Value->Name(), QString::number(size)));
    FAttribute = Value;
    for (int i = 0; i < Value->InpCount(); ++i)
        FArgSizes.push_back(Value->Inputs(i)->Scale()->Count());
    ComputeStrides();
    // The odometer of the rule order is the index itself: rule r stands for the combination
    // whose mixed-radix digits (last argument fastest) make up r.
    const int c = Value->Scale()->Count();
    // Each new rule starts undetermined: the full interval 0..c-1 and not entered.
    FLow.assign(static_cast<size_t>(size), 0);
    FHigh.assign(static_cast<size_t>(size), c - 1);
    FEntered.assign(static_cast<size_t>(size), 0);
    // resize keeps any factors already present, while the assign calls below start the weights
    // anew. Required weights start equal and are passed to NormalizeSum with a total of 100.
    WeightFactors.resize(static_cast<size_t>(ArgCount() + 1), 0.0);
    ActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
    NormActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
    RequiredWeights.assign(static_cast<size_t>(ArgCount()), 1.0);
    NormalizeSum(RequiredWeights, 100.0);
    FRecalcWeights = false;
}

// Copies the table, its order, the weights and the use flags, and shares the same attribute
// pointer.
void TLumoFunction::AssignFunction(const TLumoFunction* AFnc) {
    SetDescription(AFnc->Description());
    FAttribute = AFnc->FAttribute;
    FArgSizes = AFnc->FArgSizes;
    FStrides = AFnc->FStrides;
    FLow = AFnc->FLow;
    FHigh = AFnc->FHigh;
    FEntered = AFnc->FEntered;
    FFirstFastest = AFnc->FFirstFastest;
    WeightFactors = AFnc->WeightFactors;
    ActualWeights = AFnc->ActualWeights;
    NormActualWeights = AFnc->NormActualWeights;
    RequiredWeights = AFnc->RequiredWeights;
    FUseWeights = AFnc->FUseWeights;
    FUseConsist = AFnc->FUseConsist;
    FRounding = AFnc->FRounding;
}

// Example with sizes {3,4}: the standard order (last argument fastest) gives strides {4,1}, and
// first-fastest order gives {1,3}. A zero size counts as 1 so that later strides do not collapse
// to zero.
void TLumoFunction::ComputeStrides() {
    const int n = ArgCount();
    FStrides.assign(static_cast<size_t>(n), 1);
    int stride = 1;
    if (FFirstFastest) {
        for (int i = 0; i < n; ++i) {
            FStrides[static_cast<size_t>(i)] = stride;
            stride *= std::max(FArgSizes[static_cast<size_t>(i)], 1);
        }
    } else {
        for (int i = n - 1; i >= 0; --i) {
            FStrides[static_cast<size_t>(i)] = stride;
            stride *= std::max(FArgSizes[static_cast<size_t>(i)], 1);
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Table

void TLumoFunction::CheckRule(int ARule) const {
    // Out-of-range indices go to ListIndexError instead of reading past the vectors.
    if (ARule < 0 || ARule >= Count())
        ListIndexError(ARule);
}

void TLumoFunction::CheckArg(int AArg) const {
    if (AArg < 0 || AArg >= ArgCount())
        ListIndexError(AArg);
}

int TLumoFunction::ArgSize(int AArg) const {
    CheckArg(AArg);
    return FArgSizes[static_cast<size_t>(AArg)];
}

int TLumoFunction::EntCount() const {
    // Counts cells equal to 1; the setters in this file store only 0 or 1.
    return static_cast<int>(std::count(FEntered.begin(), FEntered.end(), 1));
}

const TLumoScale* TLumoFunction::FunctionScale() const {
    return FAttribute != nullptr ? FAttribute->Scale() : nullptr;
}

int TLumoFunction::ScaleCount() const {
    const TLumoScale* scale = FunctionScale();
    return scale != nullptr ? scale->Count() : 0;
}

const TLumoScale* TLumoFunction::ArgScale(int AArg) const {
    if (FAttribute == nullptr || AArg < 0 || AArg >= FAttribute->InpCount())
        return nullptr;
    return FAttribute->Inputs(AArg)->Scale();
}

// +1 for an ascending input scale, -1 for descending, 0 for unordered or no scale.
int TLumoFunction::ArgDirection(int AArg) const {
    const TLumoScale* scale = ArgScale(AArg);
    if (scale == nullptr)
        return 0;
    return scale->Order() == ordAscending ? 1 : scale->Order() == ordDescending ? -1 : 0;
}

int TLumoFunction::ArgVal(int AArg, int ARule) const {
    CheckArg(AArg);
    CheckRule(ARule);
    const auto a = static_cast<size_t>(AArg);
    // Example with strides {4,1} and sizes {3,4}: rule 7 has argument 0 = 7/4 % 3 = 1 and argument
    // 1 = 7 % 4 = 3.
    return (ARule / FStrides[a]) % FArgSizes[a];
}

intarray TLumoFunction::ArgValues(int ARule) const {
    CheckRule(ARule);
    intarray values(FArgSizes.size());
    for (size_t a = 0; a < FArgSizes.size(); ++a)
        values[a] = (ARule / FStrides[a]) % FArgSizes[a];
    return values;
}

// Reverse of ArgValues. Returns -1 for a wrong number of arguments, any value outside its
// argument's range, or an empty table.
int TLumoFunction::RuleIndex(const intarray& AArgs) const {
    if (static_cast<int>(AArgs.size()) != ArgCount() || Count() == 0)
        return -1;
    int idx = 0;
    for (size_t a = 0; a < AArgs.size(); ++a) {
        if (AArgs[a] < 0 || AArgs[a] >= FArgSizes[a])
            return -1;
        idx += AArgs[a] * FStrides[a];
    }
    return idx;
}

int TLumoFunction::RuleValLow(int ARule) const {
    CheckRule(ARule);
    return FLow[static_cast<size_t>(ARule)];
}

int TLumoFunction::RuleValHigh(int ARule) const {
    CheckRule(ARule);
    return FHigh[static_cast<size_t>(ARule)];
}

bool TLumoFunction::RuleEntered(int ARule) const {
    CheckRule(ARule);
    return FEntered[static_cast<size_t>(ARule)] != 0;
}

TRuleValue TLumoFunction::RuleValue(int ARule) const {
    CheckRule(ARule);
    const auto r = static_cast<size_t>(ARule);
    return TRuleValue{FLow[r], FHigh[r], FEntered[r] != 0};
}

// The setters do not range-check V against the scale. Each one marks the weights for recalculation
// through AffectsWeights.
void TLumoFunction::SetRuleValLow(int ARule, int V) {
    CheckRule(ARule);
    FLow[static_cast<size_t>(ARule)] = V;
    AffectsWeights();
}

void TLumoFunction::SetRuleValHigh(int ARule, int V) {
    CheckRule(ARule);
    FHigh[static_cast<size_t>(ARule)] = V;
    AffectsWeights();
}

void TLumoFunction::SetRuleEntered(int ARule, bool V) {
    CheckRule(ARule);
    FEntered[static_cast<size_t>(ARule)] = V ? 1 : 0;
    AffectsWeights();
}

// One value: the low and high bounds become equal.
void TLumoFunction::SetRuleVal(int ARule, int V) {
    CheckRule(ARule);
    FLow[static_cast<size_t>(ARule)] = V;
    FHigh[static_cast<size_t>(ARule)] = V;
    AffectsWeights();
}

void TLumoFunction::SetRuleValue(int ARule, const TRuleValue& V) {
    CheckRule(ARule);
    const auto r = static_cast<size_t>(ARule);
    FLow[r] = V.Low;
    FHigh[r] = V.High;
    FEntered[r] = V.Entered ? 1 : 0;
    AffectsWeights();
}

// Example: arguments {1,0} with interval 2..2, entered, give "1022+", that is the argument codes,
// then low, high and the entered mark.
QString TLumoFunction::RuleString(int ARule) const {
    CheckRule(ARule);
    QString s;
    s.reserve(ArgCount() + 3);
    for (size_t a = 0; a < FArgSizes.size(); ++a)
        s += TLumoAttribute::ValueChar((ARule / FStrides[a]) % FArgSizes[a]);
    const auto r = static_cast<size_t>(ARule);
    s += TLumoAttribute::ValueChar(FLow[r]);
    s += TLumoAttribute::ValueChar(FHigh[r]);
    s += FEntered[r] != 0 ? u'+' : u'-';
    return s;
}

// Packs the table with the direction of each scale for the free analysis functions; a missing or
// unordered scale counts as Unordered.
TRuleTable TLumoFunction::RuleTable() const {
    auto direction = [](const TLumoScale* scale) {
        if (scale == nullptr || !scale->IsOrdered())
            return TScaleDirection::Unordered;
        return scale->IsReverse() ? TScaleDirection::Descending : TScaleDirection::Ascending;
    };
    TRuleTable t;
    t.Sizes = FArgSizes;
    t.Strides = FStrides;
    for (int a = 0; a < ArgCount(); ++a)
        t.ArgDirs.push_back(direction(ArgScale(a)));
    t.ValueCount = ScaleCount();
    t.ValueDir = direction(FunctionScale());
    t.Low = FLow;
    t.High = FHigh;
    t.Entered = FEntered;
    return t;
}

// Back to undetermined: the full interval, not entered.
void TLumoFunction::ClearValue(int ARule) {
    CheckRule(ARule);
    const auto r = static_cast<size_t>(ARule);
    FLow[r] = 0;
    FHigh[r] = ScaleCount() - 1;
    FEntered[r] = 0;
    AffectsWeights();
}

void TLumoFunction::ClearValues() {
    const int top = ScaleCount() - 1;
    std::fill(FLow.begin(), FLow.end(), 0);
    std::fill(FHigh.begin(), FHigh.end(), top);
    std::fill(FEntered.begin(), FEntered.end(), 0);
    // An empty table has nothing that could affect the weights.
    if (Count() > 0)
        AffectsWeights();
}

// Entered rules keep their values; only the others widen to the full interval.
void TLumoFunction::ClearNonEnteredValues() {
    const int top = ScaleCount() - 1;
    for (size_t r = 0; r < FLow.size(); ++r)
        if (FEntered[r] == 0) {
            FLow[r] = 0;
            FHigh[r] = top;
            AffectsWeights();
        }
}

// A rule counts for every class its interval spans, so the counts over all classes can add up to
// more than the number of rules.
int TLumoFunction::ClassCount(int AClass) const {
    int n = 0;
    for (size_t r = 0; r < FLow.size(); ++r)
        if (FLow[r] <= AClass && AClass <= FHigh[r])
            ++n;
    return n;
}

// ---------------------------------------------------------------------------------------------
// Comparisons

TRuleCompare TLumoFunction::CompareRule(int i, int j) const {
    // crGT means rule i's arguments are at least as good as j's on every argument and better on at
    // least one, with "good" taken from each input scale's direction. A difference on an unordered
    // argument gives crNE at once.
    CheckRule(i);
    CheckRule(j);
    bool better = false;
    bool worse = false;
    for (int a = 0; a < ArgCount(); ++a) {
        const auto aa = static_cast<size_t>(a);
        const int vi = (i / FStrides[aa]) % FArgSizes[aa];
        const int vj = (j / FStrides[aa]) % FArgSizes[aa];
        if (vi == vj)
            continue;
        const int dir = ArgDirection(a);
        if (dir == 0)
            return crNE;
        // Example: on an ascending argument vi = 2 and vj = 1 makes i better; on a descending one
        // the same values make it worse.
        if ((dir > 0) == (vi > vj))
            better = true;
        else
            worse = true;
    }
    if (better && worse)
        return crNE;
    return better ? crGT : worse ? crLT : crEQ;
}

// Compares the two rules on argument AArg alone. They are comparable only when they agree on every
// other argument; otherwise the result is crNE.
TRuleCompare TLumoFunction::CompareArgValue(int AArg, int i, int j) const {
    CheckArg(AArg);
    CheckRule(i);
    CheckRule(j);
    for (size_t a = 0; a < FArgSizes.size(); ++a) {
        if (static_cast<int>(a) == AArg)
            continue;
        if ((i / FStrides[a]) % FArgSizes[a] != (j / FStrides[a]) % FArgSizes[a])
            return crNE;
    }
    const int vi = ArgVal(AArg, i);
    const int vj = ArgVal(AArg, j);
    return vi > vj ? crGT : vi < vj ? crLT : crEQ;
}

// Orders the two intervals. crLT means neither bound of i is above j's; an interval that reaches
// past the other on both sides gives crNE. Example: 1..3 against 2..3 gives crLT, and 0..4 against
// 1..3 gives crNE.
TRuleCompare TLumoFunction::CompareRuleValue(int i, int j) const {
    CheckRule(i);
    CheckRule(j);
    const int l1 = FLow[static_cast<size_t>(i)], h1 = FHigh[static_cast<size_t>(i)];
    const int l2 = FLow[static_cast<size_t>(j)], h2 = FHigh[static_cast<size_t>(j)];
    if (l1 < l2)
        return h2 < h1 ? crNE : crLT;
    if (l1 > l2)
        return h1 < h2 ? crNE : crGT;
    return h1 == h2 ? crEQ : h1 > h2 ? crGT : crLT;
}

// ---------------------------------------------------------------------------------------------
// Maintenance

template <class MapFn> void TLumoFunction::Rebuild(const intarray& ANewSizes, MapFn AMap) {
    // Rule count is the product of the new sizes, capped at INT_MAX so the multiplication cannot
    // overflow before the check. An empty size list gives no rules.
    long long total = 1;
    for (int s : ANewSizes)
        total = std::min<long long>(total * std::max(s, 0), std::numeric_limits<int>::max());
    if (ANewSizes.empty())
        total = 0;
    if (total > MaxRuleCount)
        throw ELumoError(LumoStr::FunctionTooLarge().arg(
            FAttribute != nullptr ? FAttribute->Name() : QString(), QString::number(total)));
    // The old table is read through the strides it had; FFirstFastest may already be the new one.
    const intarray oldStrides = FStrides;
    // The old vectors are moved out before the new ones are assigned, and are read by old index
    // below.
    const intarray oldLow = std::move(FLow);
    const intarray oldHigh = std::move(FHigh);
    const std::vector<std::uint8_t> oldEntered = std::move(FEntered);
    FArgSizes = ANewSizes;
    ComputeStrides();
    const auto n = static_cast<size_t>(total);
    FLow.assign(n, 0);
    // Rules that AMap answers false for keep the undetermined default.
    FHigh.assign(n, ScaleCount() - 1);
    FEntered.assign(n, 0);
    intarray args(FArgSizes.size());
    for (size_t r = 0; r < n; ++r) {
        for (size_t a = 0; a < FArgSizes.size(); ++a)
            args[a] = (static_cast<int>(r) / FStrides[a]) % FArgSizes[a];
        // AMap turns the new arguments into the old ones, or answers false for a new rule.
        if (!AMap(args))
            continue;
        // The old index is computed with the old strides from the arguments AMap rewrote.
        int old = 0;
        for (size_t a = 0; a < args.size(); ++a)
            old += args[a] * oldStrides[a];
        FLow[r] = oldLow[static_cast<size_t>(old)];
        FHigh[r] = oldHigh[static_cast<size_t>(old)];
        FEntered[r] = oldEntered[static_cast<size_t>(old)];
    }
    AffectsWeights();
}

void TLumoFunction::InsertArgValue(int AArg, int AVal) {
    CheckArg(AArg);
    const auto a = static_cast<size_t>(AArg);
    // AVal may equal the size, which appends a value after the last one.
    if (AVal < 0 || AVal > FArgSizes[a])
        ListIndexError(AVal);
    intarray sizes = FArgSizes;
    ++sizes[a];
    // The new table is in the standard order whatever the old one was.
    FFirstFastest = false;
    // Combinations holding the new value are new rules; values above it came from the old value
    // one lower.
    Rebuild(sizes, [&](intarray& args) {
        if (args[a] == AVal)
            return false;
        if (args[a] > AVal)
            --args[a];
        return true;
    });
    UpdateFunction(false);
}

void TLumoFunction::DeleteArgValue(int AArg, int AVal) {
    CheckArg(AArg);
    const auto a = static_cast<size_t>(AArg);
    if (AVal < 0 || AVal >= FArgSizes[a])
        ListIndexError(AVal);
    intarray sizes = FArgSizes;
    --sizes[a];
    // No combination is new: each new value at or above AVal reads the old value one higher, so
    // the rules of the deleted value drop out. FFirstFastest is kept, so the table stays in its
    // current order.
    Rebuild(sizes, [&](intarray& args) {
        if (args[a] >= AVal)
            ++args[a];
        return true;
    });
    UpdateFunction(false);
}

// Makes room for a value inserted at AVal on the function's own scale; bounds at or above it shift
// up by one, so each interval keeps naming the same classes.
void TLumoFunction::InsertFunctionValue(int AVal) {
    for (size_t r = 0; r < FLow.size(); ++r) {
        if (FLow[r] >= AVal)
            ++FLow[r];
        if (FHigh[r] >= AVal)
            ++FHigh[r];
    }
    AffectsWeights();
    UpdateFunction(false);
}

void TLumoFunction::DeleteFunctionValue(int AVal) {
    for (size_t r = 0; r < FLow.size(); ++r) {
        // A bound that named the deleted value unmarks the rule as entered. Bounds at or above it
        // shift down by one, but never below 0.
        for (int* bound : {&FLow[r], &FHigh[r]}) {
            if (*bound == AVal)
                FEntered[r] = 0;
            if (*bound >= AVal && *bound >= 1)
                --*bound;
        }
    }
    AffectsWeights();
    UpdateFunction(false);
}

void TLumoFunction::ExchangeArgs(int A1, int A2) {
    // Arguments are numbered from 1 here, unlike the other argument methods.
    CheckArg(A1 - 1);
    CheckArg(A2 - 1);
    const auto a1 = static_cast<size_t>(A1 - 1);
    const auto a2 = static_cast<size_t>(A2 - 1);
    if (a1 != a2) {
        intarray sizes = FArgSizes;
        std::swap(sizes[a1], sizes[a2]);
        FFirstFastest = false;
        Rebuild(sizes, [&](intarray& args) {
            std::swap(args[a1], args[a2]);
            return true;
        });
    }
    // Only weight arrays long enough to hold both positions are swapped.
    for (floatarray* w : {&ActualWeights, &NormActualWeights, &RequiredWeights})
        if (w->size() > std::max(a1, a2))
            std::swap((*w)[a1], (*w)[a2]);
    AffectsWeights();
}

void TLumoFunction::ExchangeArgValues(int AArg, int AVal1, int AVal2) {
    CheckArg(AArg);
    const auto a = static_cast<size_t>(AArg);
    for (int v : {AVal1, AVal2})
        if (v < 0 || v >= FArgSizes[a])
            ListIndexError(v);
    if (AVal1 == AVal2)
        return;
    FFirstFastest = false;
    // The rule of a combination with one value takes the old rule of the other.
    Rebuild(FArgSizes, [&](intarray& args) {
        if (args[a] == AVal1)
            args[a] = AVal2;
        else if (args[a] == AVal2)
            args[a] = AVal1;
        return true;
    });
    UpdateFunction(false);
}

void TLumoFunction::ExchangeFunctionValues(int AVal1, int AVal2) {
    const int c = ScaleCount();
    for (int v : {AVal1, AVal2})
        if (v < 0 || v >= c)
            ListIndexError(v);
    if (AVal1 == AVal2)
        return;
    for (size_t r = 0; r < FLow.size(); ++r) {
        const int l = FLow[r];
        const int h = FHigh[r];
        // An interval is a contiguous range, so swapping two class values can move it.
        const bool has1 = AVal1 >= l && AVal1 <= h;
        const bool has2 = AVal2 >= l && AVal2 <= h;
        // Holding both values or neither, the interval names the same values as before.
        if (has1 == has2)
            continue;
        const int gone = has1 ? AVal1 : AVal2;
        const int came = has1 ? AVal2 : AVal1;
        if (l == h) {
            // A single-value rule simply follows its value to the new position and stays entered.
            FLow[r] = FHigh[r] = came;
            continue;
        }
        // The values l..h without the one that left (never empty: l < h), with the one that came.
        const int low = std::min(gone == l ? l + 1 : l, came);
        const int high = std::max(gone == h ? h - 1 : h, came);
        FLow[r] = low;
        FHigh[r] = high;
        // Wider than the values it held: what the user entered is no longer what it says.
        if (high - low != h - l)
            FEntered[r] = 0;
    }
    AffectsWeights();
    UpdateFunction(false);
}

void TLumoFunction::SetAllEntered(bool AEntered) {
    std::fill(FEntered.begin(), FEntered.end(), AEntered ? 1 : 0);
    AffectsWeights();
    UpdateFunction(false);
}

void TLumoFunction::SetRulesEntered(bool AAll) {
    // With AAll false, only rules already fixed to a single value are marked entered.
    for (size_t r = 0; r < FLow.size(); ++r)
        if (FEntered[r] == 0 && (AAll || FLow[r] == FHigh[r]))
            FEntered[r] = 1;
    AffectsWeights();
    UpdateFunction(false);
}

// Mirrors every interval on the function's own scale. Example with 5 values: 1..2 becomes 2..3.
void TLumoFunction::ReverseClass() {
    const int c = ScaleCount();
    for (size_t r = 0; r < FLow.size(); ++r) {
        const int l = FLow[r];
        FLow[r] = c - 1 - FHigh[r];
        FHigh[r] = c - 1 - l;
    }
    AffectsWeights();
    UpdateFunction(false);
}

// An index out of range is ignored rather than reported.
void TLumoFunction::ReverseAttr(int AIdx) {
    if (AIdx < 0 || AIdx >= ArgCount())
        return;
    const auto a = static_cast<size_t>(AIdx);
    const int s = FArgSizes[a];
    FFirstFastest = false;
    // The sizes stay the same; rule v of the argument takes the old rule s - 1 - v.
    Rebuild(FArgSizes, [&](intarray& args) {
        args[a] = s - 1 - args[a];
        return true;
    });
    UpdateFunction(false);
}

// Changes only the order of the rules. Each new index reads the rule with the same arguments from
// its old index, so no rule changes value.
void TLumoFunction::SortRules(bool AFirstFastest) {
    if (AFirstFastest == FFirstFastest)
        return;
    const intarray oldStrides = FStrides;
    const intarray low = FLow;
    const intarray high = FHigh;
    const std::vector<std::uint8_t> entered = FEntered;
    FFirstFastest = AFirstFastest;
    ComputeStrides();
    for (size_t r = 0; r < FLow.size(); ++r) {
        int old = 0;
        for (size_t a = 0; a < FArgSizes.size(); ++a)
            old += ((static_cast<int>(r) / FStrides[a]) % FArgSizes[a]) * oldStrides[a];
        FLow[r] = low[static_cast<size_t>(old)];
        FHigh[r] = high[static_cast<size_t>(old)];
        FEntered[r] = entered[static_cast<size_t>(old)];
    }
}

// An inconsistent table turns off the consistency filling, and FCstState records the outcome. With
// AFreeze only the check is done and nothing is modified.
void TLumoFunction::UpdateFunction(bool AFreeze) {
    if (IsConsistent()) {
        FCstState = 1;
    } else {
        FCstState = -1;
        FUseConsist = false;
    }
    if (AFreeze)
        return;
    if (FUseConsist)
        UpdateValues();
    else
        ClearNonEnteredValues();
    if (FUseWeights && FRecalcWeights)
        CalcActualWeights(true);
    // A negative FKNState also triggers CalcWeightKN when weights are not in use; the flag for
    // recalculation is cleared at the end in every case where the method returns at this point or
    // later.
    if ((FUseWeights || FKNState < 0) && FRecalcWeights)
        CalcWeightKN(false);
    if (FUseWeights)
        UpdateWeightValBounded(FUseConsist);
    FRecalcWeights = false;
}

// Narrows each non-entered rule to the range implied by dominance over the entered rules. Without
// an ordered scale there is nothing to imply, so the non-entered rules are only cleared.
void TLumoFunction::UpdateValues() {
    const TLumoScale* scale = FunctionScale();
    if (scale == nullptr || !scale->IsOrdered()) {
        ClearNonEnteredValues();
        return;
    }
    const int c = scale->Count();
    const bool ascending = scale->Order() == ordAscending;
    TRuleSweep sweep(*this);
    // Only entered rules bound a rule: the others take no part in the sweeps.
    // Ascending: a rule is at least the low value of every entered rule it dominates and at most
    // the high value of every entered rule dominating it; a descending scale swaps the roles.
    const intarray lowBound = sweep.Sweep(FLow, FEntered, !ascending, true);
    const intarray highBound = sweep.Sweep(FHigh, FEntered, ascending, false);
    for (size_t r = 0; r < FLow.size(); ++r) {
        if (FEntered[r] != 0)
            continue;
        // The first pass only checks. If any rule's bounds cross, every non-entered rule is
        // cleared instead of narrowing some rules and not others.
        const int l = std::max(0, lowBound[r]);
        const int u = std::min(c - 1, highBound[r]);
        if (u < l) {
            ClearNonEnteredValues();
            return;
        }
    }
    for (size_t r = 0; r < FLow.size(); ++r) {
        if (FEntered[r] != 0)
            continue;
        FLow[r] = std::max(0, lowBound[r]);
        FHigh[r] = std::min(c - 1, highBound[r]);
        AffectsWeights();
    }
}

// ---------------------------------------------------------------------------------------------
// Evaluation

int TLumoFunction::EvaluateCrisp(const QStringView* args, int n, int& ALow, int& AHigh) const {
    // Needs one single-code value for each of the first k arguments, each within its argument's
    // range. Extra arguments are ignored. Any other input gives -1 and leaves ALow and AHigh
    // untouched.
    const int k = ArgCount();
    if (n < k || Count() == 0)
        return -1;
    int idx = 0;
    for (int a = 0; a < k; ++a) {
        const QStringView v = args[a];
        if (v.size() != 1)
            return -1;
        const int value = TLumoAttribute::CharValue(v[0]);
        if (value < 0 || value >= FArgSizes[static_cast<size_t>(a)])
            return -1;
        idx += value * FStrides[static_cast<size_t>(a)];
    }
    ALow = FLow[static_cast<size_t>(idx)];
    AHigh = FHigh[static_cast<size_t>(idx)];
    return idx;
}

bool TLumoFunction::EvaluateSet(const QStringView* args, int n, TByteSet& AResult) const {
    // Returns true, with AResult left empty, when the result spans the whole scale; otherwise it
    // copies the values reached.
    AResult.Clear();
    TValueBits bits;
    const bool whole = EvaluateSet(args, n, bits);
    if (!whole)
        bits.CopyTo(AResult);
    return whole;
}

bool TLumoFunction::EvaluateSet(const QStringView* args, int n, TValueBits& AResult) const {
    AResult = TValueBits();
    const int rules = Count();
    if (rules == 0)
        return false;
    const int c = ScaleCount();
    const int k = ArgCount();

    // A crisp option: one rule, found by its index.
    int l = 0, h = 0;
    if (EvaluateCrisp(args, n, l, h) >= 0) {
        // A single rule whose interval spans 0..c-1 counts as the whole scale. The limit of 256
        // matches the value range a TByteSet covers in SetToValueText.
        if (c <= 0 || (c <= 256 && l <= 0 && h >= c - 1))
            return true;
        AResult.IncludeRange(l, h);
        return false;
    }

    // Sets, "*" and undefined values: the rules matching every argument, visited by an odometer
    // over the matching values of each argument (kept as index offsets).
    thread_local intarray offsets;
    thread_local intarray first;
    thread_local intarray pos;
    offsets.clear();
    first.assign(static_cast<size_t>(k) + 1, 0);
    for (int a = 0; a < k; ++a) {
        const auto aa = static_cast<size_t>(a);
        const int size = FArgSizes[aa];
        const int stride = FStrides[aa];
        first[aa] = static_cast<int>(offsets.size());
        const QStringView v = a < n ? args[a] : QStringView();
        // An empty value or "*" matches every value of the argument. Otherwise each valid code
        // counts once and out-of-range codes are skipped.
        if (v.isEmpty() || v == u"*") {
            for (int value = 0; value < size; ++value)
                offsets.push_back(value * stride);
        } else {
            TValueBits seen;
            for (QChar ch : v) {
                const int value = TLumoAttribute::CharValue(ch);
                if (value >= 0 && value < size && !seen.Contains(value)) {
                    seen.Include(value);
                    offsets.push_back(value * stride);
                }
            }
        }
        // An argument with no valid value matches no rule, so the result is empty and false is
        // returned.
        if (static_cast<int>(offsets.size()) == first[aa])
            return false;
    }
    first[static_cast<size_t>(k)] = static_cast<int>(offsets.size());
    TValueBits& result = AResult;
    // Example with sizes {3,2}, strides {2,1}, argument 0 = "02" and argument 1 = "*": offsets are
    // [0,4,0,1] and first is [0,2,4]. The odometer visits rules 0, 1, 4 and 5.
    pos.assign(first.begin(), first.end() - 1);
    while (true) {
        int r = 0;
        for (size_t a = 0; a < pos.size(); ++a)
            r += offsets[static_cast<size_t>(pos[a])];
        result.IncludeRange(FLow[static_cast<size_t>(r)], FHigh[static_cast<size_t>(r)]);
        // Stops early once every class is reached, since more rules cannot add anything.
        if (result.Covers(c))
            return true;
        int a = k - 1;
        // The last argument turns fastest. An argument at the end of its range resets to its first
        // offset and carries into the argument before it; a carry out of argument 0 ends the walk.
        while (a >= 0 && ++pos[static_cast<size_t>(a)] == first[static_cast<size_t>(a) + 1]) {
            pos[static_cast<size_t>(a)] = first[static_cast<size_t>(a)];
            --a;
        }
        if (a < 0)
            break;
    }
    return false;
}

namespace {

// Writes the value codes of the set in ascending order, the form option values use.
QString SetToValueText(const TByteSet& set) {
    QString s;
    for (int v = 0; v < 256; ++v)
        if (set.Contains(v))
            s += TLumoAttribute::ValueChar(v);
    return s;
}

} // namespace

QString TLumoFunction::Evaluate(const QStringList& ArgVal) const {
    std::vector<QStringView> views;
    views.reserve(static_cast<size_t>(ArgVal.size()));
    for (const QString& s : ArgVal)
        views.emplace_back(s);
    TByteSet result;
    // A result spanning the whole scale is returned as an empty text.
    if (EvaluateSet(views.data(), static_cast<int>(views.size()), result))
        return QString();
    return SetToValueText(result);
}

QString TLumoFunction::Evaluate(const TStrList& ArgVal) const {
    return Evaluate(ArgVal.Texts());
}

// ---------------------------------------------------------------------------------------------
// Summaries

double TLumoFunction::Determined() const {
    const int c = ScaleCount();
    // Average, over all rules, of 1 - width/(c-1). Example with 5 classes: rule 1..3 scores 1 -
    // 2/4 = 0.5, and a single-value rule scores 1.
    if (Count() == 0)
        return 0.0;
    // A single-value scale leaves nothing to determine.
    if (c <= 1)
        return 1.0;
    double sum = 0.0;
    for (size_t r = 0; r < FLow.size(); ++r)
        sum += 1.0 - static_cast<double>(FHigh[r] - FLow[r]) / (c - 1);
    return sum / Count();
}

QString TLumoFunction::FunctClassDistr() const {
    const TLumoScale* scale = FunctionScale();
    // Only a discrete scale has value names to list; any other scale gives an empty text.
    const auto* discrete = dynamic_cast<const TLumoDiscreteScale*>(scale);
    if (discrete == nullptr)
        return QString();
    QStringList parts;
    for (int v = 0; v < discrete->Count(); ++v)
        parts << discrete->Names(v) + u':' + QString::number(ClassCount(v));
    return parts.join(u',');
}

QString TLumoFunction::FunctString() const {
    const int count = Count();
    const int entered = EntCount();
    // Percentage of entered rules, 0 for an empty table.
    const double percent = count > 0 ? 100.0 * entered / count : 0.0;
    return LumoStr::FunctRules() +
           LumoStr::FunctRuleCounts().arg(QString::number(entered), QString::number(count),
                                          FloatToTextLocal(percent, 2)) +
           LumoStr::FunctDetermined() +
           LumoStr::FunctDeterminedValue().arg(FloatToTextLocal(100.0 * Determined(), 2),
                                               FunctClassDistr());
}

QString TLumoFunction::FunctStatus() const {
    if (FAttribute == nullptr)
        return QString();
    QString s;
    // X or x marks an inconsistent table, O or o the consistency state, and W or w the weight
    // state. The capital letter means the feature is in use.
    if (!IsConsistent())
        s += FAttribute->CanUseWeights() ? u'X' : u'x';
    if (FCstState >= 0)
        s += FUseConsist ? u'O' : u'o';
    if (FKNState >= 0)
        s += FUseWeights ? u'W' : u'w';
    return s;
}

} // namespace lumo
