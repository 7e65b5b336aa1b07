/*
 * Runs the option generator for one request and turns its solutions into report rows and JSON.
 * RunGenerator evaluates the model, then builds the prune list, the generator and the constant
 * list. The result owns all three, because the generator keeps pointers to the two lists. It
 * installs an emission check for progress, cancel and limit, then runs the one-change or the full
 * search. Each solution is flattened into one value set per network attribute, in the order of
 * result.Attributes. GenerateResultToJson and GeneratorReportRows find attributes in that same
 * vector to read the rows back.
 */
#include "engines/GeneratorRun.h"

#include "engines/EngineRunSupport.h"
#include "engines/LumoEvaluator.h"
#include "model/LumoModel.h"

#include <QStringList>
#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace lumo {

using namespace runs;

namespace {

// The attribute and, for an aggregate, every basic attribute under it: the search keeps an
// aggregate's value only where it is a terminal node, and otherwise through its inputs.
void AddWithBasicsUnder(TLumoAttribute* AAtt, std::vector<TLumoAttribute*>& AList) {
    // Depth-first: the attribute itself, then each input's whole subtree, so aggregates under it
    // are listed too; repeats across several constants are dropped later by the Contains check in
    // RunGenerator.
    AList.push_back(AAtt);
    for (int i = 0; i < AAtt->InpCount(); ++i)
        AddWithBasicsUnder(AAtt->Inputs(i), AList);
}

} // namespace

TGenerateResult RunGenerator(TLumoModel& aModel, const TGenerateRequest& aRequest) {
    EnsureEvaluated(aModel);
    TGenerateResult result;
    // The selection becomes the prune list, without nulls or repeats; it must exist before the
    // generator, which is handed its pointer.
    if (aRequest.HasSelection) {
        result.Prune = std::make_unique<TLumoAttributeList>(false);
        for (TLumoAttribute* att : aRequest.Selection)
            if (att != nullptr && !result.Prune->Contains(att))
                result.Prune->Add(att);
    }
    result.Generator = std::make_unique<TLumoGenerator>(aRequest.Goal, result.Prune.get());
    TLumoGenerator& gen = *result.Generator;
    TLumoEvaluator evaluator(&aModel);
    // The option's value set of every attribute of the model tree; an option index outside the
    // model's range throws here.
    gen.SetAlternative(*evaluator.ModelOptToDataSet(aRequest.Option));
    gen.SetMaxSteps(aRequest.MaxSteps);
    gen.SetUnidirectional(aRequest.Unidirectional);
    gen.SetChangeUnordered(aRequest.ChangeUnordered);
    result.Constants = std::make_unique<TLumoAttributeList>(false);
    std::vector<TLumoAttribute*> constants;
    for (TLumoAttribute* att : aRequest.Constants)
        if (att != nullptr)
            AddWithBasicsUnder(att, constants);
    // With a selection, each extended terminal outside it is held constant, so only selected
    // terminals may move.
    if (aRequest.HasSelection) {
        const std::unique_ptr<TLumoAttributeList> terminals = gen.ExtendedTerminals();
        for (int i = 0; i < terminals->Count(); ++i)
            if (!result.Prune->Contains(terminals->Objects(i)))
                constants.push_back(terminals->Objects(i));
    }
    // The inner walk ends at a null link or at an attribute already listed, so a repeat or a link
    // cycle ends the chain instead of looping.
    for (TLumoAttribute* att : constants) {
        // A linked attribute takes its values from its link: keeping it constant keeps the link
        // constant (the search varies only attributes without a link).
        for (; att != nullptr && !result.Constants->Contains(att); att = att->Link())
            result.Constants->Add(att);
    }
    gen.SetConstants(result.Constants.get());
    // Runs at each complete assignment: progress at the first and every 4096th, stop on cancel,
    // and stop once the count passes Limit, so Limit 1000000 halts at emission 1000001; Limit 0 or
    // less never stops it.
    gen.OnEmitCheck = [&](const intarray&, const TLumoGenSolutions& aFound) {
        const std::int64_t n = gen.EmitCount();
        if (aRequest.Progress && (n == 1 || n % 4096 == 0))
            aRequest.Progress(n, static_cast<std::int64_t>(aFound.size()));
        if (aRequest.Cancel != nullptr && aRequest.Cancel->load()) {
            result.Cancelled = true;
            return genchkTerminate;
        }
        return aRequest.Limit > 0 && n > aRequest.Limit ? genchkTerminate : genchkProceed;
    };

    // Each node adds AttCount entries, and each entry's current set is that of the node's own
    // attribute (empty when the option has none).
    for (int k = 0; k < gen.NodeCount(); ++k) {
        const TLumoGenNode* node = gen.Nodes(k);
        for (int i = 0; i < node->AttCount(); ++i) {
            const TLumoAttribute* att = node->Attributes().Objects(i);
            result.Attributes.push_back(att);
            const auto it = gen.Alternative().find(node->Attribute());
            result.Current.push_back(it != gen.Alternative().end() ? it->second : intarray());
        }
    }
    const bool better = aRequest.Direction == gendirImprove;
    // One-change results are per-attribute maps; a node's set is repeated for each of its
    // attributes, and a node missing from the map gives an empty set.
    if (aRequest.OneChange) {
        const TLumoDataSetList found = better ? gen.ImproveOne(aRequest.Levels, aRequest.MaxSteps)
                                              : gen.DegradeOne(aRequest.Levels, aRequest.MaxSteps);
        for (const TLumoDataSet& map : found) {
            std::vector<intarray> row;
            for (int k = 0; k < gen.NodeCount(); ++k) {
                const TLumoGenNode* node = gen.Nodes(k);
                const auto it = map.find(node->Attribute());
                for (int i = 0; i < node->AttCount(); ++i)
                    row.push_back(it != map.end() ? it->second : intarray());
            }
            result.Solutions.push_back(std::move(row));
        }
    } else {
        // Full-search assignments hold one value per node in sequence order, written as a
        // one-element set for each attribute of the node; Terminated and the distances are filled
        // only on this path.
        const TLumoGenSolutions found =
            better ? gen.Improve(aRequest.Levels) : gen.Degrade(aRequest.Levels);
        for (const intarray& assignment : found) {
            std::vector<intarray> row;
            for (int k = 0; k < gen.NodeCount(); ++k)
                for (int i = 0; i < gen.Nodes(k)->AttCount(); ++i)
                    row.push_back(intarray{assignment[static_cast<size_t>(k)]});
            result.Solutions.push_back(std::move(row));
        }
        result.Terminated = gen.Terminated();
        result.DistanceInDir = gen.CurrentDistanceInDir();
        result.DistanceOpDir = gen.CurrentDistanceOpDir();
    }
    // The check captures this function's locals by reference while the generator outlives them
    // inside the result, so it is removed before returning.
    gen.OnEmitCheck = nullptr;
    result.Targets = gen.Targets();
    result.EmitCount = gen.EmitCount();
    return result;
}

namespace {

// A value name; a set of several values (one-change results keep the option's sets) as the
// names joined by ";", as the distribution output writes sets.
json SolutionSetJson(const TLumoAttribute* aAtt, intarray aSet) {
    // Empty gives JSON null; the copy is sorted, so {2, 0} becomes the name of 0, ';', the name of
    // 2.
    if (aSet.empty())
        return nullptr;
    std::sort(aSet.begin(), aSet.end());
    QStringList names;
    for (int v : aSet)
        names << ValueName(aAtt, v);
    return Utf8(names.join(u';'));
}

} // namespace

QByteArray GenerateResultToJson(const TGenerateResult& aResult) {
    json root;
    const TLumoAttribute* goal = aResult.Generator->Goal();
    root["goal"] = Utf8(AttributePath(goal));
    // The goal's subtree in tree order, each attribute under its own path; a linked attribute
    // shows the value of the attribute it is linked to.
    std::vector<std::pair<std::string, size_t>> keys;
    // Follows links until an attribute of aResult.Attributes is found; at most size plus one hops,
    // so a link cycle ends, and an attribute reaching none gets no key. Inputs are walked either
    // way (pre-order).
    std::function<void(const TLumoAttribute*)> walk = [&](const TLumoAttribute* aAtt) {
        const TLumoAttribute* source = aAtt;
        for (size_t hops = 0; hops <= aResult.Attributes.size(); ++hops) {
            const auto it = std::find(aResult.Attributes.begin(), aResult.Attributes.end(), source);
            if (it != aResult.Attributes.end()) {
                keys.emplace_back(Utf8(AttributePath(aAtt)),
                                  static_cast<size_t>(it - aResult.Attributes.begin()));
                break;
            }
            if (source->Link() == nullptr)
                break;
            source = source->Link();
        }
        for (int i = 0; i < aAtt->InpCount(); ++i)
            walk(aAtt->Inputs(i));
    };
    walk(goal);
    json solutions = json::array();
    // Each key's index picks the value set from the row, laid out like aResult.Attributes.
    for (const std::vector<intarray>& row : aResult.Solutions) {
        json s = json::object();
        for (const auto& [path, i] : keys)
            s[path] = SolutionSetJson(aResult.Attributes[i], row[i]);
        solutions.push_back(std::move(s));
    }
    root["solutions"] = std::move(solutions);
    return Dump(root);
}

std::vector<intarray> GeneratorReportRows(const TGenerateResult& aResult) {
    std::vector<intarray> rows;
    if (!aResult.Generator)
        return rows;
    const std::unique_ptr<TLumoAttributeList> list = aResult.Generator->Attributes();
    for (const std::vector<intarray>& solution : aResult.Solutions) {
        intarray row;
        // An attribute not in aResult.Attributes, or with an empty or multi-valued set, gives -1;
        // j is read only when the attribute was found.
        for (int k = 0; k < list->Count(); ++k) {
            const auto it =
                std::find(aResult.Attributes.begin(), aResult.Attributes.end(), list->Objects(k));
            const auto j = static_cast<size_t>(it - aResult.Attributes.begin());
            const bool single = it != aResult.Attributes.end() && solution[j].size() == 1;
            row.push_back(single ? solution[j][0] : -1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace lumo
