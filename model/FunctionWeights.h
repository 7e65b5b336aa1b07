#pragma once
// Weights of a decision-rule table: the least-squares linear model of the rules' values (local
// and normalised local weights), the slope and offset of the weighted sum of required weights,
// the rounding of predicted values, and two measures of how linear the table is.
//
// Arguments and rule values are value indices; a rule's value is the midpoint of its interval.
// Everything works on a TRuleTable; TLumoFunction forwards its weight operations here.

#include "model/RuleTable.h"

namespace lumo::weights {

/// The normal equations of the least-squares fit of a rule table's midpoints by a linear function
/// of the arguments plus a constant: A (ArgCount + 1 square, the last row and column the constant)
/// and b. AAll: all rules, otherwise the entered ones. Sums are accumulated exactly.
void NormalEquations(const TRuleTable& T, bool AAll, TMatrix& A, floatarray& b);

/// The least-squares coefficients (ArgCount + 1 entries, the last the constant term); false,
/// leaving AFactors unchanged, when the normal equations are singular.
bool FitLinear(const TRuleTable& T, bool AAll, floatarray& AFactors);

/// Local weights |w_i| and normalised local weights (size_i - 1)|w_i|, each scaled to sum 100
/// (an all-zero array stays zero).
void LocalWeights(const TRuleTable& T, const floatarray& AFactors, floatarray& ALocal,
                  floatarray& ANormLocal);

/// Slope and offset of the values as a linear function of the weighted sum of the arguments.
struct TSlopeOffset {
    double K = 0.0;
    double N = 0.0;
    bool Ok = false; ///< False with no used rule, a constant weighted sum or a non-finite result.
};
TSlopeOffset FitSlopeOffset(const TRuleTable& T, const floatarray& ARequired, bool AAll);

/// sum_i AWeights[i] * x_i for rule ARule.
double WeightedSum(const TRuleTable& T, const floatarray& AWeights, int ARule);
/// sum_i AFactors[i] * x_i + AFactors[ArgCount] (missing factors count as 0).
double LinearValue(const TRuleTable& T, const floatarray& AFactors, int ARule);

/// Rounds a predicted value to a value index: nearest integer with halves to the even neighbour
/// after adding ARounding * FloatEpsilon, then limited to 0 .. AValueCount - 1.
int RoundPrediction(double AValue, int ARounding, int AValueCount);

/// Rules (all or entered) whose linear value lies within 0.5 of both bounds of their interval,
/// with FloatEpsilon added to the half when AStrict and subtracted otherwise.
int LinCount(const TRuleTable& T, const floatarray& AFactors, bool AAll, bool AStrict);
/// Mean distance between linear value and midpoint over the rules (all or entered); 0 for none.
double LinDistance(const TRuleTable& T, const floatarray& AFactors, bool AAll);

} // namespace lumo::weights
