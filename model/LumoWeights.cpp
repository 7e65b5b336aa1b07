// The weight operations of TLumoFunction: least-squares local weights, the slope and offset of
// the required weights, weight-derived rule values, linearity measures and the projections of
// the table for the function chart. The numerics live in FunctionWeights.h.

#include "model/LumoFunction.h"

#include "model/FunctionWeights.h"
#include "model/LumoScale.h"

#include <algorithm>
#include <climits>
#include <cstdint>

namespace lumo {

void TLumoFunction::CalcActualWeights(bool All) {
    const TRuleTable t = RuleTable();
    floatarray factors;
    if (weights::FitLinear(t, All, factors)) {
        WeightFactors = factors;
        weights::LocalWeights(t, factors, ActualWeights, NormActualWeights);
    } else {
        // A singular system (too few distinct rules, a constant argument) has no weights; the
        // previous factors stay.
        ActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
        NormActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
    }
}

void TLumoFunction::CalcWeightKN(bool All) {
    if (static_cast<int>(RequiredWeights.size()) != ArgCount()) {
        RequiredWeights.assign(static_cast<size_t>(ArgCount()), 1.0);
        NormalizeSum(RequiredWeights, 100.0);
    }
    const weights::TSlopeOffset fit = weights::FitSlopeOffset(RuleTable(), RequiredWeights, All);
    if (fit.Ok) {
        FFunctK = fit.K;
        FFunctN = fit.N;
        FKNState = 1;
    } else {
        FFunctK = 0.0;
        FFunctN = 0.0;
        FKNState = -1;
        FUseWeights = false;
    }
}

double TLumoFunction::Weighted(int ARule) const {
    CheckRule(ARule);
    return FFunctK * weights::WeightedSum(RuleTable(), RequiredWeights, ARule) + FFunctN;
}

double TLumoFunction::WeightedActual(int ARule) const {
    CheckRule(ARule);
    return weights::LinearValue(RuleTable(), WeightFactors, ARule);
}

int TLumoFunction::WeightVal(int ARule) const {
    return weights::RoundPrediction(Weighted(ARule), FRounding, ScaleCount());
}

void TLumoFunction::UpdateWeightValBounded(bool FExistingBounds) {
    if (!FUseWeights)
        return;
    const TRuleTable t = RuleTable();
    const int c = ScaleCount();
    bool changed = false;
    for (int r = 0; r < Count(); ++r) {
        const auto i = static_cast<size_t>(r);
        if (FEntered[i] != 0)
            continue;
        const double g = FFunctK * weights::WeightedSum(t, RequiredWeights, r) + FFunctN;
        int v = weights::RoundPrediction(g, FRounding, c);
        if (FExistingBounds)
            v = std::max(FLow[i], std::min(v, FHigh[i]));
        FLow[i] = FHigh[i] = v;
        changed = true;
    }
    if (changed)
        AffectsWeights();
}

void TLumoFunction::UpdateWeightVal() {
    UpdateWeightValBounded(false);
}

int TLumoFunction::LinCount(bool AAll, bool AStrict) const {
    return weights::LinCount(RuleTable(), WeightFactors, AAll, AStrict);
}

double TLumoFunction::LinDistance(bool AAll) const {
    return weights::LinDistance(RuleTable(), WeightFactors, AAll);
}

namespace {

// Reads a projection pattern: the arguments marked by the characters with codes 0 and 1 (the
// first of each; a repeated mark leaves that argument free) and the fixed values (-1: free).
struct TProjPattern {
    int Row = -1;
    int Col = -1;
    intarray Fixed;
};

TProjPattern ReadPattern(const QString& AProj) {
    TProjPattern p;
    p.Fixed.assign(static_cast<size_t>(AProj.size()), -1);
    for (qsizetype i = 0; i < AProj.size(); ++i) {
        const int code = AProj[i].unicode();
        if (code == 0 && p.Row < 0)
            p.Row = static_cast<int>(i);
        else if (code == 1 && p.Col < 0)
            p.Col = static_cast<int>(i);
        else if (code >= 48)
            p.Fixed[static_cast<size_t>(i)] = code - 48;
    }
    return p;
}

bool MatchesFixed(const TRuleTable& t, const intarray& AFixed, int ARule) {
    for (int a = 0; a < t.ArgCount(); ++a)
        if (AFixed[static_cast<size_t>(a)] >= 0 &&
            t.ArgVal(a, ARule) != AFixed[static_cast<size_t>(a)])
            return false;
    return true;
}

} // namespace

TRuleArray2 TLumoFunction::Projection2(const QString& AProj) const {
    if (AProj.size() != ArgCount())
        return {};
    const TProjPattern p = ReadPattern(AProj);
    if (p.Row < 0 || p.Col < 0)
        return {};
    const TRuleTable t = RuleTable();
    const TRuleValue undefined{0, ScaleCount() - 1, false};
    TRuleArray2 result(static_cast<size_t>(t.Sizes[p.Row]),
                       TRuleArray1(static_cast<size_t>(t.Sizes[p.Col]), undefined));
    for (int r = 0; r < t.Count(); ++r)
        if (MatchesFixed(t, p.Fixed, r))
            result[static_cast<size_t>(t.ArgVal(p.Row, r))]
                  [static_cast<size_t>(t.ArgVal(p.Col, r))] = RuleValue(r);
    return result;
}

TRuleArray1 TLumoFunction::Projection1(const QString& AProj) const {
    if (AProj.size() != ArgCount())
        return {};
    const TProjPattern p = ReadPattern(AProj);
    if (p.Row < 0)
        return {};
    const TRuleTable t = RuleTable();
    TRuleArray1 result(static_cast<size_t>(t.Sizes[p.Row]), TRuleValue{0, ScaleCount() - 1, false});
    for (int r = 0; r < t.Count(); ++r)
        if (MatchesFixed(t, p.Fixed, r))
            result[static_cast<size_t>(t.ArgVal(p.Row, r))] = RuleValue(r);
    return result;
}

TRuleArray1 TLumoFunction::ProjSum(int AIdx, bool All) const {
    if (AIdx < 0 || AIdx >= ArgCount())
        return {};
    const TRuleTable t = RuleTable();
    const auto size = static_cast<size_t>(t.Sizes[AIdx]);
    std::vector<std::int64_t> low(size, 0), high(size, 0);
    for (int r = 0; r < t.Count(); ++r)
        if (All || t.IsEntered(r)) {
            const auto v = static_cast<size_t>(t.ArgVal(AIdx, r));
            low[v] += t.Low[r];
            high[v] += t.High[r];
        }
    // Sums over the largest tables could leave the range of the record's integers.
    auto clip = [](std::int64_t x) { return static_cast<int>(std::min<std::int64_t>(x, INT_MAX)); };
    TRuleArray1 result(size);
    for (size_t v = 0; v < size; ++v)
        result[v] = TRuleValue{clip(low[v]), clip(high[v]), false};
    return result;
}

} // namespace lumo
