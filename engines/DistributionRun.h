#pragma once
// The set and distribution evaluation of one stored option as a whole run, as the command line
// uses it, with its text and JSON forms.

#include "engines/LumoEvaluator.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace lumo {

class TLumoModel;

/// The result of evaluating one option with the set and distribution engine.
struct TDistributionResult {
    TEvaluationType Method = evalAsSet;
    QString OptionName;
    /// Every attribute below the root, in tree pre-order.
    std::vector<const TLumoAttribute*> Attributes;
    /// Set evaluation: the value set of each attribute.
    std::vector<intarray> Sets;
    /// Distribution evaluation: the degrees of each attribute's values (basic attributes as
    /// the evaluation's normalisation sees them).
    std::vector<floatarray> Degrees;
};

/// "set", "prob", "fuzzy" or "fuzzynorm"; raises ELumoEvaluatorError for another text.
TEvaluationType EvaluationMethodOf(const QString& aText);
QString EvaluationMethodName(TEvaluationType aType);

/// Evaluates option aOption from its stored basic values: set evaluation for evalAsSet,
/// otherwise distributions with the method's normalisation, norm and co-norm.
TDistributionResult EvaluateOptionDistribution(TLumoModel& aModel, int aOption,
                                               TEvaluationType aMethod);

/// One line per attribute: its path, a tab and its result: value names joined by ";" for a
/// set, "name:degree" for every value of positive degree joined by ";" for a distribution
/// (degrees in the shortest form with "." as decimal point). Lines end with "\n".
QString DistributionToText(const TDistributionResult& aResult);

/// {"option": NAME, "method": METHOD, "attributes": [{"path": PATH, "values": [NAME, ...]}]}
/// for sets, with "values": {NAME: DEGREE, ...} (every value of the scale) for distributions.
QByteArray DistributionToJson(const TDistributionResult& aResult);

} // namespace lumo
