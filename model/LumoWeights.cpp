// TLumoFunction's weights: the least-squares local weights, the slope and offset of the
// weighted sum of the required weights, values predicted from them, how linear the table is, and
// cuts through the table for the function chart. The fits work on the plain rule table
// (FunctionWeights.h); this file keeps the function's weight state.

#include "model/LumoFunction.h"

#include "model/FunctionWeights.h"
#include "model/LumoScale.h"

#include <algorithm>

namespace lumo {

void TLumoFunction::CalcActualWeights(bool All) {
    // The rule table is built once and passed to both the fit and LocalWeights.
    const TRuleTable table = RuleTable();
    // The fit works on a copy, so WeightFactors changes only when FitLinear succeeds.
    floatarray factors = WeightFactors;
    if (weights::FitLinear(table, All, factors)) {
        WeightFactors = factors;
        // The local weights and their normalized form are both derived from the newly fitted
        // factors.
        weights::LocalWeights(table, factors, ActualWeights, NormActualWeights);
    } else {
        // A singular system: no weights, the coefficients stay as they were.
        ActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
        NormActualWeights.assign(static_cast<size_t>(ArgCount()), 0.0);
    }
}

void TLumoFunction::CalcWeightKN(bool All) {
    // A RequiredWeights of the wrong size, empty included, is reset to 1.0 for each argument and
    // then passed to NormalizeSum with 100.
    if (static_cast<int>(RequiredWeights.size()) != ArgCount()) {
        RequiredWeights.assign(static_cast<size_t>(ArgCount()), 1.0);
        NormalizeSum(RequiredWeights, 100.0);
    }
    const weights::TSlopeOffset fit = weights::FitSlopeOffset(RuleTable(), RequiredWeights, All);
    if (fit.Ok) {
        FFunctK = fit.K;
        FFunctN = fit.N;
        // FKNState is 1 after a successful fit and -1 after a failed one.
        FKNState = 1;
    } else {
        FFunctK = 0.0;
        FFunctN = 0.0;
        FKNState = -1;
        // With FUseWeights off, UpdateWeightVal and UpdateWeightValBounded return without touching
        // any rule.
        FUseWeights = false;
    }
}

double TLumoFunction::Weighted(int ARule) const {
    CheckRule(ARule);
    // For example, K = 0.02, a weighted sum of 150 and N = 0.5 give 3.5; WeightVal then rounds
    // this with FRounding against ScaleCount().
    return FFunctK * weights::WeightedSum(RuleTable(), RequiredWeights, ARule) + FFunctN;
}

double TLumoFunction::WeightedActual(int ARule) const {
    CheckRule(ARule);
    // Uses the fitted WeightFactors, not RequiredWeights or K and N.
    return weights::LinearValue(RuleTable(), WeightFactors, ARule);
}

int TLumoFunction::WeightVal(int ARule) const {
    return weights::RoundPrediction(Weighted(ARule), FRounding, ScaleCount());
}

namespace {

// WeightVal over a table view built once for a whole pass.
int Predicted(const TRuleTable& T, const floatarray& ARequired, double K, double N, int ARounding,
              int ARule) {
    // This is the same formula as Weighted, but the table comes from the caller, so RuleTable() is
    // not rebuilt for each rule. ValueCount takes the place of ScaleCount().
    return weights::RoundPrediction(K * weights::WeightedSum(T, ARequired, ARule) + N, ARounding,
                                    T.ValueCount);
}

} // namespace

void TLumoFunction::UpdateWeightValBounded(bool FExistingBounds) {
    if (!FUseWeights)
        return;
    const TRuleTable table = RuleTable();
    for (int r = 0; r < Count(); ++r) {
        // Entered rules keep their values; only the others get predictions.
        if (FEntered[static_cast<size_t>(r)] != 0)
            continue;
        int v = Predicted(table, RequiredWeights, FFunctK, FFunctN, FRounding, r);
        // Within the interval derived by monotonicity when there is one.
        if (FExistingBounds)
            v = std::max(FLow[static_cast<size_t>(r)], std::min(v, FHigh[static_cast<size_t>(r)]));
        SetRuleVal(r, v);
    }
}

void TLumoFunction::UpdateWeightVal() {
    if (!FUseWeights)
        return;
    const TRuleTable table = RuleTable();
    for (int r = 0; r < Count(); ++r)
        if (FEntered[static_cast<size_t>(r)] == 0)
            SetRuleVal(r, Predicted(table, RequiredWeights, FFunctK, FFunctN, FRounding, r));
}

int TLumoFunction::LinCount(bool AAll, bool AStrict) const {
    return weights::LinCount(RuleTable(), WeightFactors, AAll, AStrict);
}

double TLumoFunction::LinDistance(bool AAll) const {
    return weights::LinDistance(RuleTable(), WeightFactors, AAll);
}

TRuleArray2 TLumoFunction::Projection2(const QString& AProj) const {
    const int n = ArgCount();
    // AProj holds one character per argument; any other length gives an empty result.
    if (AProj.size() != n)
        return {};
    // Character code 0 marks the row argument and code 1 the column argument; indexOf takes the
    // first of each. Codes 48 and up fix an argument to the value code - 48, and codes 2 to 47
    // leave it free.
    const int rowArg = static_cast<int>(AProj.indexOf(QChar(0)));
    const int colArg = static_cast<int>(AProj.indexOf(QChar(1)));
    if (rowArg < 0 || colArg < 0)
        return {};
    // A cell that no rule fills keeps the range 0 to ScaleCount() - 1.
    const TRuleValue undefined{0, ScaleCount() - 1, false};
    TRuleArray2 result(
        static_cast<size_t>(FArgSizes[static_cast<size_t>(rowArg)]),
        TRuleArray1(static_cast<size_t>(FArgSizes[static_cast<size_t>(colArg)]), undefined));
    for (int r = 0; r < Count(); ++r) {
        bool match = true;
        for (int a = 0; a < n && match; ++a) {
            const int code = AProj[a].unicode();
            if (code >= 48)
                match = ArgVal(a, r) == code - 48;
        }
        // When free arguments let several rules land in one cell, the last one in rule order wins.
        if (match)
            result[static_cast<size_t>(ArgVal(rowArg, r))][static_cast<size_t>(ArgVal(colArg, r))] =
                RuleValue(r);
    }
    return result;
}

TRuleArray1 TLumoFunction::Projection1(const QString& AProj) const {
    const int n = ArgCount();
    if (AProj.size() != n)
        return {};
    // Only code 0 is looked for here; every other argument is fixed or left free, as in
    // Projection2.
    const int arg = static_cast<int>(AProj.indexOf(QChar(0)));
    if (arg < 0)
        return {};
    TRuleArray1 result(static_cast<size_t>(FArgSizes[static_cast<size_t>(arg)]),
                       TRuleValue{0, ScaleCount() - 1, false});
    for (int r = 0; r < Count(); ++r) {
        bool match = true;
        for (int a = 0; a < n && match; ++a) {
            const int code = AProj[a].unicode();
            if (code >= 48)
                match = ArgVal(a, r) == code - 48;
        }
        if (match)
            result[static_cast<size_t>(ArgVal(arg, r))] = RuleValue(r);
    }
    return result;
}

TRuleArray1 TLumoFunction::ProjSum(int AIdx, bool All) const {
    if (AIdx < 0 || AIdx >= ArgCount())
        return {};
    TRuleArray1 result(static_cast<size_t>(FArgSizes[static_cast<size_t>(AIdx)]));
    for (int r = 0; r < Count(); ++r) {
        // Without All, only entered rules add their bounds to the sums.
        if (!All && FEntered[static_cast<size_t>(r)] == 0)
            continue;
        // Each value of argument AIdx adds up the FLow and FHigh of its rules.
        TRuleValue& sum = result[static_cast<size_t>(ArgVal(AIdx, r))];
        sum.Low += FLow[static_cast<size_t>(r)];
        sum.High += FHigh[static_cast<size_t>(r)];
    }
    return result;
}

} // namespace lumo
