#include "model/FunctionAnalysis.h"

#include "model/LumoStr.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace lumo::analysis {

namespace {

bool Valid(const TRuleTable& T, int i) {
    return i >= 0 && i < T.Count();
}

// The interval of a rule seen on an ascending function scale: on a descending scale the bounds
// are negated and exchanged, so that "better" is always "larger" for both bounds.
int PrefLow(const TRuleTable& T, int i) {
    return T.ValueDir == TScaleDirection::Descending ? -T.High[i] : T.Low[i];
}
int PrefHigh(const TRuleTable& T, int i) {
    return T.ValueDir == TScaleDirection::Descending ? -T.Low[i] : T.High[i];
}

using Bound = std::int16_t;
constexpr Bound NoLower = std::numeric_limits<Bound>::min();
constexpr Bound NoUpper = std::numeric_limits<Bound>::max();

// Propagates bounds along every ordered argument so that afterwards M[x] combines (with Op) the
// initial values of all rules that x dominates (AUp) or that dominate x (!AUp), x included. The
// dominance of a product of chains is the product of the one-dimensional orders, so one
// cumulative pass per argument suffices.
template <class Op>
void SweepProductOrder(const TRuleTable& T, std::vector<Bound>& M, bool AUp, Op op) {
    const int n = T.Count();
    for (int a = 0; a < T.ArgCount(); ++a) {
        if (T.ArgDirs[a] == TScaleDirection::Unordered || T.Sizes[a] < 2)
            continue;
        const int st = T.Strides[a];
        const int s = T.Sizes[a];
        // Values flow from worse to better rules (AUp) or from better to worse; on an ascending
        // argument "better" is the higher index.
        const bool increasing = (T.ArgDirs[a] == TScaleDirection::Ascending) == AUp;
        if (increasing) {
            for (int idx = 0; idx < n; ++idx)
                if ((idx / st) % s > 0)
                    M[idx] = op(M[idx], M[idx - st]);
        } else {
            for (int idx = n - 1; idx >= 0; --idx)
                if ((idx / st) % s < s - 1)
                    M[idx] = op(M[idx], M[idx + st]);
        }
    }
}

// Largest preference bounds among the entered rules that each rule dominates (itself included).
void BoundsFromBelow(const TRuleTable& T, std::vector<Bound>& ML, std::vector<Bound>& MH) {
    const int n = T.Count();
    ML.assign(n, NoLower);
    MH.assign(n, NoLower);
    for (int i = 0; i < n; ++i)
        if (T.IsEntered(i)) {
            ML[i] = static_cast<Bound>(PrefLow(T, i));
            MH[i] = static_cast<Bound>(PrefHigh(T, i));
        }
    auto mx = [](Bound x, Bound y) { return std::max(x, y); };
    SweepProductOrder(T, ML, true, mx);
    SweepProductOrder(T, MH, true, mx);
}

// Smallest preference bounds among the entered rules that dominate each rule (itself included).
void BoundsFromAbove(const TRuleTable& T, std::vector<Bound>& ML, std::vector<Bound>& MH) {
    const int n = T.Count();
    ML.assign(n, NoUpper);
    MH.assign(n, NoUpper);
    for (int i = 0; i < n; ++i)
        if (T.IsEntered(i)) {
            ML[i] = static_cast<Bound>(PrefLow(T, i));
            MH[i] = static_cast<Bound>(PrefHigh(T, i));
        }
    auto mn = [](Bound x, Bound y) { return std::min(x, y); };
    SweepProductOrder(T, ML, false, mn);
    SweepProductOrder(T, MH, false, mn);
}

bool SameInterval(const TRuleTable& T, int i, int j) {
    return T.Low[i] == T.Low[j] && T.High[i] == T.High[j];
}

} // namespace

TRel CompareRule(const TRuleTable& T, int i, int j) {
    bool better = false;
    bool worse = false;
    for (int a = 0; a < T.ArgCount(); ++a) {
        const int vi = T.ArgVal(a, i);
        const int vj = T.ArgVal(a, j);
        if (vi == vj)
            continue;
        if (T.ArgDirs[a] == TScaleDirection::Unordered)
            return TRel::Incomparable;
        const bool iBetter = T.ArgDirs[a] == TScaleDirection::Ascending ? vi > vj : vi < vj;
        (iBetter ? better : worse) = true;
        if (better && worse)
            return TRel::Incomparable;
    }
    return better ? TRel::Greater : worse ? TRel::Less : TRel::Equal;
}

TRel CompareArgValue(const TRuleTable& T, int AArg, int i, int j) {
    for (int a = 0; a < T.ArgCount(); ++a)
        if (a != AArg && T.ArgVal(a, i) != T.ArgVal(a, j))
            return TRel::Incomparable;
    const int vi = T.ArgVal(AArg, i);
    const int vj = T.ArgVal(AArg, j);
    return vi > vj ? TRel::Greater : vi < vj ? TRel::Less : TRel::Equal;
}

TRel CompareRuleValue(const TRuleTable& T, int i, int j) {
    const int l1 = T.Low[i], h1 = T.High[i], l2 = T.Low[j], h2 = T.High[j];
    if (l1 < l2)
        return h2 < h1 ? TRel::Incomparable : TRel::Less;
    if (l1 > l2)
        return h1 < h2 ? TRel::Incomparable : TRel::Greater;
    return h1 == h2 ? TRel::Equal : h1 > h2 ? TRel::Greater : TRel::Less;
}

bool RuleIsConsistentWith(const TRuleTable& T, int i, int j) {
    if (!Valid(T, i) || !Valid(T, j) || T.ValueDir == TScaleDirection::Unordered)
        return true;
    switch (CompareRule(T, j, i)) {
    case TRel::Greater: // rule j dominates rule i
        return PrefLow(T, j) >= PrefLow(T, i) && PrefHigh(T, j) >= PrefHigh(T, i);
    case TRel::Less: // rule i dominates rule j
        return PrefLow(T, i) >= PrefLow(T, j) && PrefHigh(T, i) >= PrefHigh(T, j);
    default:
        return true;
    }
}

bool RuleIsConsistent(const TRuleTable& T, int i) {
    if (!Valid(T, i) || T.ValueDir == TScaleDirection::Unordered)
        return true;
    for (int j = 0; j < T.Count(); ++j)
        if (T.IsEntered(j) && !RuleIsConsistentWith(T, i, j))
            return false;
    return true;
}

intarray RuleInconsistentWith(const TRuleTable& T, int i) {
    intarray result;
    if (!Valid(T, i) || T.ValueDir == TScaleDirection::Unordered)
        return result;
    for (int j = 0; j < T.Count(); ++j)
        if (j != i && T.IsEntered(j) && !RuleIsConsistentWith(T, i, j))
            result.push_back(j);
    return result;
}

bool IsConsistent(const TRuleTable& T) {
    if (T.ValueDir == TScaleDirection::Unordered)
        return true;
    // Every violating pair shows at its dominating rule, so the bounds from below suffice.
    std::vector<Bound> ML, MH;
    BoundsFromBelow(T, ML, MH);
    for (int i = 0; i < T.Count(); ++i)
        if (T.IsEntered(i) && (PrefLow(T, i) < ML[i] || PrefHigh(T, i) < MH[i]))
            return false;
    return true;
}

std::vector<bool> ConsistentRules(const TRuleTable& T) {
    const int n = T.Count();
    std::vector<bool> ok(n, true);
    if (T.ValueDir == TScaleDirection::Unordered)
        return ok;
    std::vector<Bound> BL, BH, AL, AH;
    BoundsFromBelow(T, BL, BH);
    BoundsFromAbove(T, AL, AH);
    for (int i = 0; i < n; ++i) {
        const int l = PrefLow(T, i);
        const int h = PrefHigh(T, i);
        ok[i] = l >= BL[i] && h >= BH[i] && l <= AL[i] && h <= AH[i];
    }
    return ok;
}

int CountInconsistentRules(const TRuleTable& T) {
    if (T.ValueDir == TScaleDirection::Unordered)
        return 0;
    const std::vector<bool> ok = ConsistentRules(T);
    int count = 0;
    for (int i = 0; i < T.Count(); ++i)
        if (T.IsEntered(i) && !ok[i])
            ++count;
    return count;
}

bool ArgAffects(const TRuleTable& T, int a) {
    const int st = T.Strides[a];
    const int s = T.Sizes[a];
    // Equal neighbours along the argument everywhere make all pairs on a line equal.
    for (int idx = 0; idx < T.Count(); ++idx)
        if ((idx / st) % s < s - 1 && !SameInterval(T, idx, idx + st))
            return true;
    return false;
}

bool ArgValuePairEqual(const TRuleTable& T, int a, int v1, int v2) {
    const int s = T.Sizes[a];
    if (v1 < 0 || v2 >= s || v1 >= v2)
        return true;
    const int st = T.Strides[a];
    const int shift = (v2 - v1) * st;
    for (int idx = 0; idx < T.Count(); ++idx)
        if ((idx / st) % s == v1 && !SameInterval(T, idx, idx + shift))
            return false;
    return true;
}

QStringList FunctionStatusLines(const TRuleTable& T, const TStatusNames& ANames) {
    QStringList lines;
    if (ANames.Determined < 1.0)
        lines << LumoStr::StatusNotDetermined().arg(FloatToTextLocal(100.0 * ANames.Determined, 2));
    if (ANames.DescendingScales > 0)
        lines << LumoStr::StatusDescending().arg(ANames.DescendingScales);
    QStringList unmapped;
    for (int v = 0; v < T.ValueCount; ++v) {
        bool used = false;
        for (int i = 0; i < T.Count() && !used; ++i)
            used = T.Admits(i, v);
        if (!used)
            unmapped << ANames.ValueNames.value(v);
    }
    if (!unmapped.isEmpty())
        lines << LumoStr::StatusUnmappedValues().arg(unmapped.join(QStringLiteral(", ")));
    const int inconsistent = CountInconsistentRules(T);
    if (inconsistent > 0)
        lines << LumoStr::StatusInconsistent().arg(inconsistent);
    for (int a = 0; a < T.ArgCount(); ++a) {
        const QString name = ANames.ArgNames.value(a);
        if (!ArgAffects(T, a)) {
            lines << LumoStr::StatusNoInfluence().arg(name);
            continue;
        }
        const QStringList values = a < static_cast<int>(ANames.ArgValueNames.size())
                                       ? ANames.ArgValueNames[a]
                                       : QStringList();
        for (int v1 = 0; v1 < T.Sizes[a]; ++v1)
            for (int v2 = v1 + 1; v2 < T.Sizes[a]; ++v2)
                if (ArgValuePairEqual(T, a, v1, v2))
                    lines << LumoStr::StatusEqualValues().arg(name, values.value(v1),
                                                              values.value(v2));
    }
    return lines;
}

// --- Complex rules ---

namespace {

// Grows boxes of argument values that admit one function value. A box is kept as its two corner
// rule indices; admissibility is remembered per box. Every box is grown from an admissible box one
// step smaller (or is a seed), so only the slab a step adds needs testing, and a box already met
// cannot yield a maximal box that its first visit did not find: it is grown only once.
class TBoxGrower {
public:
    TBoxGrower(const TRuleTable& T, int AClass) : FT(T), FN(T.ArgCount()), FCount(T.Count()) {
        FAdmits.resize(FCount);
        for (int i = 0; i < FCount; ++i)
            FAdmits[i] = T.Admits(i, AClass) ? 1 : 0;
        FLo.assign(FN, 0);
        FHi.assign(FN, 0);
    }

    bool Admits(int ARule) const { return FAdmits[ARule] != 0; }

    void GrowFrom(int ASeed) {
        for (int a = 0; a < FN; ++a)
            FLo[a] = FHi[a] = FT.ArgVal(a, ASeed);
        Grow(ASeed, ASeed, -1, 0);
    }

    /// Boxes found, as pairs of corner rule indices, in the order found.
    const std::vector<std::pair<int, int>>& Boxes() const { return FBoxes; }

    QString BoxText(const std::pair<int, int>& ABox) const {
        QString s(2 * FN, QChar(u'0'));
        for (int a = 0; a < FN; ++a) {
            s[a] = QChar(48 + FT.ArgVal(a, ABox.first));
            s[FN + a] = QChar(48 + FT.ArgVal(a, ABox.second));
        }
        return s;
    }

    /// Calls AFn for every rule inside the box.
    template <class Fn> void ForEachInBox(const std::pair<int, int>& ABox, Fn AFn) const {
        intarray lo(FN), hi(FN), cur(FN);
        for (int a = 0; a < FN; ++a) {
            lo[a] = cur[a] = FT.ArgVal(a, ABox.first);
            hi[a] = FT.ArgVal(a, ABox.second);
        }
        int idx = ABox.first;
        while (true) {
            AFn(idx);
            int a = FN - 1;
            for (; a >= 0; --a) {
                if (cur[a] < hi[a]) {
                    ++cur[a];
                    idx += FT.Strides[a];
                    break;
                }
                idx -= (cur[a] - lo[a]) * FT.Strides[a];
                cur[a] = lo[a];
            }
            if (a < 0)
                return;
        }
    }

private:
    std::uint64_t Key(int ALo, int AHi) const {
        return static_cast<std::uint64_t>(ALo) * static_cast<std::uint64_t>(FCount) +
               static_cast<std::uint64_t>(AHi);
    }

    // Every rule of the current box whose argument ADim equals AVal admits the value.
    bool SlabAdmits(int ADim, int AVal) const {
        int base = 0;
        for (int a = 0; a < FN; ++a)
            base += (a == ADim ? AVal : FLo[a]) * FT.Strides[a];
        intarray cur(FLo);
        cur[ADim] = AVal;
        int idx = base;
        while (true) {
            if (!FAdmits[idx])
                return false;
            int a = FN - 1;
            for (; a >= 0; --a) {
                if (a == ADim)
                    continue;
                if (cur[a] < FHi[a]) {
                    ++cur[a];
                    idx += FT.Strides[a];
                    break;
                }
                idx -= (cur[a] - FLo[a]) * FT.Strides[a];
                cur[a] = FLo[a];
            }
            if (a < 0)
                return true;
        }
    }

    // ADim/AVal: the slab just added to the box (ADim < 0 for a seed, which admits the value).
    bool Grow(int ALo, int AHi, int ADim, int AVal) {
        const std::uint64_t key = Key(ALo, AHi);
        if (auto it = FMemo.find(key); it != FMemo.end())
            return it->second;
        const bool admissible = ADim < 0 ? Admits(ALo) : SlabAdmits(ADim, AVal);
        FMemo.emplace(key, admissible);
        if (!admissible)
            return false;
        bool grown = false;
        for (int a = 0; a < FN; ++a) {
            const int st = FT.Strides[a];
            if (FHi[a] < FT.Sizes[a] - 1 && Admits(AHi + st)) {
                ++FHi[a];
                grown = Grow(ALo, AHi + st, a, FHi[a]) || grown;
                --FHi[a];
            }
        }
        for (int a = 0; a < FN; ++a) {
            const int st = FT.Strides[a];
            if (FLo[a] > 0 && Admits(ALo - st)) {
                --FLo[a];
                grown = Grow(ALo - st, AHi, a, FLo[a]) || grown;
                ++FLo[a];
            }
        }
        if (!grown && FFound.insert(key).second)
            FBoxes.emplace_back(ALo, AHi);
        return true;
    }

    const TRuleTable& FT;
    const int FN;
    const int FCount;
    std::vector<std::uint8_t> FAdmits;
    intarray FLo; // corners of the box being grown, as argument values
    intarray FHi;
    std::unordered_map<std::uint64_t, bool> FMemo;
    std::unordered_set<std::uint64_t> FFound;
    std::vector<std::pair<int, int>> FBoxes;
};

// Rule indices in ascending order of argument values, first argument most significant.
intarray StandardOrder(const TRuleTable& T) {
    const int n = T.ArgCount();
    intarray order;
    order.reserve(T.Count());
    intarray cur(n, 0);
    int idx = 0;
    for (int k = 0; k < T.Count(); ++k) {
        order.push_back(idx);
        for (int a = n - 1; a >= 0; --a) {
            if (++cur[a] < T.Sizes[a]) {
                idx += T.Strides[a];
                break;
            }
            idx -= (cur[a] - 1) * T.Strides[a];
            cur[a] = 0;
        }
    }
    return order;
}

} // namespace

QStringList ComplexRules(const TRuleTable& T, int AClass, bool AEnteredSeeds) {
    QStringList result;
    if (T.ArgCount() == 0 || T.Count() == 0)
        return result;
    TBoxGrower grower(T, AClass);
    std::vector<std::uint8_t> covered(T.Count(), 0);
    size_t marked = 0; // boxes whose rules are already marked covered
    for (int seed : StandardOrder(T)) {
        if (covered[seed] || !grower.Admits(seed) || (AEnteredSeeds && !T.IsEntered(seed)))
            continue;
        grower.GrowFrom(seed);
        const auto& boxes = grower.Boxes();
        for (; marked < boxes.size(); ++marked)
            grower.ForEachInBox(boxes[marked], [&](int r) { covered[r] = 1; });
    }
    for (const auto& box : grower.Boxes())
        result << grower.BoxText(box);
    return result;
}

// --- Actual orders and symmetry ---

TTrend ArgActualOrder(const TRuleTable& T, int a) {
    const int st = T.Strides[a];
    const int s = T.Sizes[a];
    TTrend trend = TTrend::Constant;
    intarray line;
    for (int base = 0; base < T.Count(); ++base) {
        if ((base / st) % s != 0)
            continue;
        line.clear();
        for (int v = 0; v < s; ++v)
            if (T.IsEntered(base + v * st))
                line.push_back(base + v * st);
        for (size_t p = 0; p < line.size(); ++p)
            for (size_t q = p + 1; q < line.size(); ++q) {
                switch (CompareRuleValue(T, line[q], line[p])) {
                case TRel::Greater:
                    if (trend == TTrend::Descending)
                        return TTrend::None;
                    trend = TTrend::Ascending;
                    break;
                case TRel::Less:
                    if (trend == TTrend::Ascending)
                        return TTrend::None;
                    trend = TTrend::Descending;
                    break;
                case TRel::Incomparable:
                    return TTrend::None;
                case TRel::Equal:
                    break;
                }
            }
    }
    return trend;
}

bool IsActuallyMonotone(const TRuleTable& T) {
    TRuleTable actual = T;
    for (int a = 0; a < T.ArgCount(); ++a) {
        const TTrend trend = ArgActualOrder(T, a);
        if (trend == TTrend::None)
            return false;
        actual.ArgDirs[a] =
            trend == TTrend::Descending ? TScaleDirection::Descending : TScaleDirection::Ascending;
    }
    // Under the actual orders a dominating rule's interval must be at least the other's in both
    // bounds: the consistency condition on an ascending function scale.
    actual.ValueDir = TScaleDirection::Ascending;
    return IsConsistent(actual);
}

bool ArgIsSymmetricWith(const TRuleTable& T, int i, int j) {
    if (T.Sizes[i] != T.Sizes[j])
        return false;
    if (i == j)
        return true;
    const int si = T.Strides[i];
    const int sj = T.Strides[j];
    for (int k = 0; k < T.Count(); ++k) {
        const int vi = T.ArgVal(i, k);
        const int vj = T.ArgVal(j, k);
        if (vi >= vj)
            continue; // each mirrored pair once; rules on the diagonal mirror themselves
        const int m = k + (vj - vi) * si + (vi - vj) * sj;
        if (!SameInterval(T, k, m))
            return false;
    }
    return true;
}

bool ArgIsSymmetric(const TRuleTable& T, int i) {
    for (int j = 0; j < T.ArgCount(); ++j)
        if (!ArgIsSymmetricWith(T, i, j))
            return false;
    return true;
}

bool IsSymmetric(const TRuleTable& T) {
    for (int i = 0; i < T.ArgCount(); ++i)
        if (!ArgIsSymmetric(T, i))
            return false;
    return true;
}

double ArgSymmetricity(const TRuleTable& T, int a) {
    const int n = T.ArgCount();
    if (n <= 1)
        return 1.0;
    int count = 0;
    for (int j = 0; j < n; ++j)
        if (j != a && ArgIsSymmetricWith(T, a, j))
            ++count;
    return static_cast<double>(count) / (n - 1);
}

} // namespace lumo::analysis
