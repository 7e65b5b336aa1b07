#pragma once
// A whole run of the option generator over a model's stored option, as the command line (and the
// generator dialog) use it: the request with its limit and progress, the solutions, and their JSON
// form.

#include "engines/LumoGenerator.h"

#include <QByteArray>
#include <atomic>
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
    /// Attributes that keep their current values (an aggregate through every attribute under
    /// it).
    std::vector<TLumoAttribute*> Constants;
    /// When set, only the attributes of Selection may change: selected aggregate attributes
    /// become terminal nodes (their subtrees are left out) and every terminal attribute of the
    /// network outside the selection keeps its value, as if it were among Constants.
    bool HasSelection = false;
    std::vector<TLumoAttribute*> Selection;
    /// The full search stops after this many complete assignments; 0 or less: no limit.
    std::int64_t Limit = 1000000;
    /// The one-change search instead of the full search.
    bool OneChange = false;
    /// Called at the first complete assignment and then now and then during the full search
    /// with the number of complete assignments and of solutions found so far (on the thread
    /// that runs the search).
    std::function<void(std::int64_t aEmitted, std::int64_t aFound)> Progress;
    /// When it becomes true (from any thread), the full search ends at its next emission check
    /// as if the limit had been reached.
    const std::atomic<bool>* Cancel = nullptr;
};

/// The solutions of a run, each as one value set per attribute of the network.
struct TGenerateResult {
    /// The request's constant attributes, which Generator still points to, so that a report of
    /// the results can mark them.
    std::unique_ptr<TLumoAttributeList> Constants;
    /// The selection's attributes, the generator's prune list.
    std::unique_ptr<TLumoAttributeList> Prune;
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
    /// The full search was stopped by the request's Cancel flag.
    bool Cancelled = false;
    /// Cost of the solutions of the full search, in and against the direction.
    int DistanceInDir = 0;
    int DistanceOpDir = 0;
};

/// Evaluates the model when it needs it, builds the generator for the goal and runs the search
/// for the option. Raises the engines' and the model's errors.
TGenerateResult RunGenerator(TLumoModel& aModel, const TGenerateRequest& aRequest);

/// The solutions as the generator report takes them: per solution one value index for each
/// attribute of Generator->Attributes(), in that order; -1 where the solution holds no single
/// value (a set of the one-change search).
std::vector<intarray> GeneratorReportRows(const TGenerateResult& aResult);

/// {"goal": PATH, "solutions": [{PATH: VALUE NAME, ...}, ...]}: one object per solution with
/// every attribute of the goal's subtree in tree order under its own path (a linked attribute
/// with its link's value); a set of several values is the names joined by ";", an empty one
/// null.
QByteArray GenerateResultToJson(const TGenerateResult& aResult);

} // namespace lumo
