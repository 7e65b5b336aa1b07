#pragma once
// Whole runs of the engines over a model's stored option, as the command line (and the
// generator dialog) use them: the option generator with its limit and progress, and the set and
// distribution evaluation of one option, with their text and JSON forms.

#include "engines/LumoEvaluator.h"
#include "engines/LumoGenerator.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace lumo {

class TLumoModel;

/// One run of the option generator.
struct TGenerateRequest {
    TLumoAttribute* Goal = nullptr;
    int Option = 0;
    TLumoGenDirection Direction = gendirImprove;
    /// Target levels above (below) the goal's current value; 0 or less: up to the scale's end.
    int Levels = 1;
    /// Greatest number of steps a basic value may move; 0 or less: no limit.
    int MaxSteps = 0;
    /// Basic values move only in the search direction.
    bool Unidirectional = true;
    /// Basic attributes with unordered scales may change.
    bool ChangeUnordered = true;
    /// Basic attributes that keep their current values.
    std::vector<TLumoAttribute*> Constants;
    /// The full search stops after this many complete assignments; 0 or less: no limit.
    std::int64_t Limit = 1000000;
    /// The one-change search instead of the full search.
    bool OneChange = false;
    /// Called now and then during the full search with the number of complete assignments.
    std::function<void(std::int64_t aEmitted)> Progress;
};

/// The solutions of a run, each as one value set per attribute of the network.
struct TGenerateResult {
    /// The request's constant attributes, which Generator still points to, so that a report of
    /// the results can mark them.
    std::unique_ptr<TLumoAttributeList> Constants;
    /// The network (its nodes, sequence, structure and constants, for reports).
    std::unique_ptr<TLumoGenerator> Generator;
    /// Every attribute of the network in search sequence, linked attributes after their node's
    /// own attribute.
    std::vector<const TLumoAttribute*> Attributes;
    /// The option's current value set of each attribute in Attributes.
    std::vector<intarray> Current;
    /// Per solution, the value set of each attribute in Attributes (single values in the full
    /// search; the one-change search keeps the option's sets of the unchanged attributes).
    std::vector<std::vector<intarray>> Solutions;
    intarray Targets;
    std::int64_t EmitCount = 0;
    /// The full search was stopped by the limit: the solutions may not be the least-cost ones.
    bool Terminated = false;
    /// Cost of the solutions of the full search, in and against the direction.
    int DistanceInDir = 0;
    int DistanceOpDir = 0;
};

/// Evaluates the model when it needs it, builds the generator for the goal and runs the search
/// for the option. Raises the engines' and the model's errors.
TGenerateResult RunGenerator(TLumoModel& aModel, const TGenerateRequest& aRequest);

/// {"goal": PATH, "solutions": [{PATH: VALUE NAME, ...}, ...]}: one object per solution with
/// every attribute of the goal's subtree in tree order under its own path (a linked attribute
/// with its link's value); a set of several values is the names joined by ";", an empty one
/// null.
QByteArray GenerateResultToJson(const TGenerateResult& aResult);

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
