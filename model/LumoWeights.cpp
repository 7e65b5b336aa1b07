// Function weights and the linear approximation of a rule table. Placeholders that keep the
// weight state unchanged until the computations are written; UpdateFunction calls them only
// when weights are in use.

#include "model/LumoFunction.h"

#include "model/LumoScale.h"

#include <algorithm>
#include <cmath>

namespace lumo {

void TLumoFunction::CalcActualWeights(bool) {}

void TLumoFunction::CalcWeightKN(bool) {}

double TLumoFunction::Weighted(int ARule) const {
    const intarray args = ArgValues(ARule);
    double sum = 0.0;
    for (size_t i = 0; i < args.size() && i < RequiredWeights.size(); ++i)
        sum += RequiredWeights[i] * args[i];
    return FFunctK * sum + FFunctN;
}

double TLumoFunction::WeightedActual(int ARule) const {
    const intarray args = ArgValues(ARule);
    double sum = WeightFactors.size() > args.size() ? WeightFactors[args.size()] : 0.0;
    for (size_t i = 0; i < args.size() && i < WeightFactors.size(); ++i)
        sum += WeightFactors[i] * args[i];
    return sum;
}

int TLumoFunction::WeightVal(int ARule) const {
    const double x = Weighted(ARule) + FRounding * FloatEpsilon;
    const int v = static_cast<int>(std::nearbyint(x));
    return std::clamp(v, 0, std::max(ScaleCount() - 1, 0));
}

void TLumoFunction::UpdateWeightValBounded(bool) {}

void TLumoFunction::UpdateWeightVal() {}

int TLumoFunction::LinCount(bool, bool) const {
    return 0;
}

double TLumoFunction::LinDistance(bool) const {
    return 0.0;
}

TRuleArray2 TLumoFunction::Projection2(const QString&) const {
    return {};
}

TRuleArray1 TLumoFunction::Projection1(const QString&) const {
    return {};
}

TRuleArray1 TLumoFunction::ProjSum(int, bool) const {
    return {};
}

} // namespace lumo
