/*
 * Runs the option generator and the set and distribution evaluator for one stored option and
 * renders their results. RunGenerator builds a generator for the goal, gives it the option's value
 * sets and the constants, and runs either the full or the one-change search. It then flattens each
 * solution into one value set per network attribute, aligned with Attributes and Current.
 * GenerateResultToJson maps those flat rows back onto the goal's subtree by path. The result owns
 * both the generator and the constant list it points to, so both live as long as the result does.
 */
#include "engines/EngineRuns.h"

#include "base/Utils.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <functional>

namespace lumo {

namespace {

using json = nlohmann::ordered_json;

// QString::toStdString converts to UTF-8, which the JSON library expects.
std::string Utf8(const QString& s) {
    return s.toStdString();
}

// An attribute without a discrete scale, or a value outside its scale, falls back to the number
// itself: value 7 on a three-value scale gives "7".
QString ValueName(const TLumoAttribute* aAtt, int aValue) {
    const TLumoDiscreteScale* scale = aAtt->DiscreteScale();
    if (scale != nullptr && aValue >= 0 && aValue < scale->Count())
        return scale->Names(aValue);
    return QString::number(aValue);
}

// A value name; a set of several values (one-change results keep the option's sets) as the
// names joined by ";", as the distribution output writes sets.
json SetJson(const TLumoAttribute* aAtt, intarray aSet) {
    // The set is taken by value so it can be sorted without touching the caller's row; {2, 0}
    // prints as the name of 0, ";", the name of 2. An empty set becomes JSON null.
    if (aSet.empty())
        return nullptr;
    std::sort(aSet.begin(), aSet.end());
    QStringList names;
    for (int v : aSet)
        names << ValueName(aAtt, v);
    return Utf8(names.join(u';'));
}

// The JSON is indented by two spaces, and the trailing newline ends the last line of output.
QByteArray Dump(const json& j) {
    return QByteArray::fromStdString(j.dump(2)) + '\n';
}

/// The model's stored values must be current: the generator starts from the option's value of
/// the goal.
void EnsureEvaluated(TLumoModel& aModel) {
    if (aModel.Evaluate())
        aModel.Evaluation();
}

} // namespace

// ---------------------------------------------------------------------------------------------
// Generator

TGenerateResult RunGenerator(TLumoModel& aModel, const TGenerateRequest& aRequest) {
    // The stored values must be current before ModelOptToDataSet reads them below.
    EnsureEvaluated(aModel);
    TGenerateResult result;
    // The generator lives in the result; OnEmitCheck below captures gen and aRequest by reference,
    // which is why it is cleared before returning.
    result.Generator = std::make_unique<TLumoGenerator>(aRequest.Goal);
    TLumoGenerator& gen = *result.Generator;
    TLumoEvaluator evaluator(&aModel);
    // The option's value sets become the generator's alternative, which is read back below as
    // Current.
    gen.SetAlternative(*evaluator.ModelOptToDataSet(aRequest.Option));
    gen.SetMaxSteps(aRequest.MaxSteps);
    gen.SetUnidirectional(aRequest.Unidirectional);
    gen.SetChangeUnordered(aRequest.ChangeUnordered);
    // Held in the result because SetConstants below receives only a pointer to it.
    result.Constants = std::make_unique<TLumoAttributeList>(false);
    // The inner loop walks each attribute's Link chain and adds every attribute along it. The
    // Contains check stops at one already added, which also ends a chain that loops back. For
    // example, constant A linked to B adds A, then B.
    for (TLumoAttribute* att : aRequest.Constants) {
        // A linked attribute takes its values from its link: keeping it constant keeps the link
        // constant (the search varies only attributes without a link).
        for (; att != nullptr && !result.Constants->Contains(att); att = att->Link())
            result.Constants->Add(att);
    }
    gen.SetConstants(result.Constants.get());
    // Every 4096th complete assignment reports progress. Once EmitCount exceeds a positive Limit,
    // the search is told to stop, which happens at 1000001 with the default Limit of 1000000. A
    // Limit of 0 or less never stops it.
    gen.OnEmitCheck = [&](const intarray&, const TLumoGenSolutions&) {
        const std::int64_t n = gen.EmitCount();
        if (aRequest.Progress && n % 4096 == 0)
            aRequest.Progress(n);
        return aRequest.Limit > 0 && n > aRequest.Limit ? genchkTerminate : genchkProceed;
    };

    // The network is flattened node by node, with one entry per attribute in each node's list.
    // Current takes the value set of the node's own attribute for all of them, so linked
    // attributes repeat it; a node missing from the alternative gives an empty set.
    for (int k = 0; k < gen.NodeCount(); ++k) {
        const TLumoGenNode* node = gen.Nodes(k);
        for (int i = 0; i < node->AttCount(); ++i) {
            const TLumoAttribute* att = node->Attributes().Objects(i);
            result.Attributes.push_back(att);
            const auto it = gen.Alternative().find(node->Attribute());
            result.Current.push_back(it != gen.Alternative().end() ? it->second : intarray());
        }
    }
    // Any direction other than gendirImprove runs the degrading searches.
    const bool better = aRequest.Direction == gendirImprove;
    // The one-change search returns whole data sets. Each node's set is copied to every attribute
    // of that node, and is empty when the node's attribute is absent from a set.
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
        const TLumoGenSolutions found =
            better ? gen.Improve(aRequest.Levels) : gen.Degrade(aRequest.Levels);
        // Each full-search assignment holds one value per node, indexed by node. That value is
        // wrapped as a single-value set and repeated for each of the node's attributes, so rows
        // stay aligned with Attributes.
        for (const intarray& assignment : found) {
            std::vector<intarray> row;
            for (int k = 0; k < gen.NodeCount(); ++k)
                for (int i = 0; i < gen.Nodes(k)->AttCount(); ++i)
                    row.push_back(intarray{assignment[static_cast<size_t>(k)]});
            result.Solutions.push_back(std::move(row));
        }
        // Only the full search sets these fields; after the one-change search they keep their
        // defaults of false and 0.
        result.Terminated = gen.Terminated();
        result.DistanceInDir = gen.CurrentDistanceInDir();
        result.DistanceOpDir = gen.CurrentDistanceOpDir();
    }
    // The lambda refers to aRequest and this frame, which end on return, while the generator lives
    // on in the result.
    gen.OnEmitCheck = nullptr;
    result.Targets = gen.Targets();
    result.EmitCount = gen.EmitCount();
    return result;
}

QByteArray GenerateResultToJson(const TGenerateResult& aResult) {
    json root;
    // The goal is read from the generator, so the result must come from RunGenerator.
    const TLumoAttribute* goal = aResult.Generator->Goal();
    root["goal"] = Utf8(AttributePath(goal));
    // The goal's subtree in tree order, each attribute under its own path; a linked attribute
    // shows the value of the attribute it is linked to.
    std::vector<std::pair<std::string, size_t>> keys;
    // Each subtree attribute first looks for itself in Attributes, then follows Link until it
    // finds an attribute that is there. If X is linked to Y and Y sits at index 3, X's path is
    // paired with index 3. The hop limit of one more than the attribute count ends a loop of
    // links. An attribute whose chain never reaches Attributes gets no key.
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
        // The walk goes on into the inputs whether or not this attribute got a key.
        for (int i = 0; i < aAtt->InpCount(); ++i)
            walk(aAtt->Inputs(i));
    };
    walk(goal);
    json solutions = json::array();
    // Rows are read only at the indices paired above, so network attributes outside the goal's
    // subtree never reach the output.
    for (const std::vector<intarray>& row : aResult.Solutions) {
        json s = json::object();
        for (const auto& [path, i] : keys)
            s[path] = SetJson(aResult.Attributes[i], row[i]);
        solutions.push_back(std::move(s));
    }
    root["solutions"] = std::move(solutions);
    return Dump(root);
}

// ---------------------------------------------------------------------------------------------
// Set and distribution evaluation

TEvaluationType EvaluationMethodOf(const QString& aText) {
    // "custom" has a name but is not among the accepted methods, so it raises the error.
    for (TEvaluationType t : {evalAsSet, evalAsProb, evalAsFuzzy, evalAsFuzzyNorm})
        if (aText == EvaluationMethodName(t))
            return t;
    throw ELumoEvaluatorError(
        QStringLiteral("Unknown evaluation method \"%1\" (set, prob, fuzzy or fuzzynorm)")
            .arg(aText));
}

QString EvaluationMethodName(TEvaluationType aType) {
    switch (aType) {
    case evalAsProb:
        return QStringLiteral("prob");
    case evalAsFuzzy:
        return QStringLiteral("fuzzy");
    case evalAsFuzzyNorm:
        return QStringLiteral("fuzzynorm");
    case evalCustom:
        return QStringLiteral("custom");
    default:
        return QStringLiteral("set");
    }
}

TDistributionResult EvaluateOptionDistribution(TLumoModel& aModel, int aOption,
                                               TEvaluationType aMethod) {
    EnsureEvaluated(aModel);
    TLumoEvaluator evaluator(&aModel);
    TDistributionResult result;
    result.Method = aMethod;
    // An out-of-range option index gives an empty name.
    result.OptionName =
        aOption >= 0 && aOption < aModel.OptCount() ? aModel.Options().Strings(aOption) : QString();
    // Pre-order over inputs with the root excluded; Sets or Degrees below follow this order index
    // for index.
    std::function<void(const TLumoAttribute*)> collect = [&](const TLumoAttribute* att) {
        for (int i = 0; i < att->InpCount(); ++i) {
            result.Attributes.push_back(att->Inputs(i));
            collect(att->Inputs(i));
        }
    };
    collect(aModel.Root());
    if (aMethod == evalAsSet) {
        const std::unique_ptr<TLumoDataSet> data = evaluator.ModelOptToDataSet(aOption);
        evaluator.Evaluate(*data);
        for (const TLumoAttribute* att : result.Attributes)
            result.Sets.push_back(data->at(att));
    } else {
        evaluator.SetEvaluationType(aMethod);
        const std::unique_ptr<TLumoDataDistr> data = evaluator.ModelOptToDataDistr(aOption);
        evaluator.Evaluate(*data);
        // Only basic attributes with a non-empty distribution are normalised; the rest keep their
        // evaluated degrees.
        for (const TLumoAttribute* att : result.Attributes) {
            const floatarray& d = data->at(att);
            // Basic values are stored as given (1 for each member); show them as the
            // evaluation reads them.
            result.Degrees.push_back(att->IsBasic() && !d.empty() ? evaluator.Normalize()(d) : d);
        }
    }
    return result;
}

QString DistributionToText(const TDistributionResult& aResult) {
    QString out;
    for (size_t i = 0; i < aResult.Attributes.size(); ++i) {
        const TLumoAttribute* att = aResult.Attributes[i];
        QStringList parts;
        if (aResult.Method == evalAsSet) {
            for (int v : aResult.Sets[i])
                parts << ValueName(att, v);
        } else {
            const floatarray& d = aResult.Degrees[i];
            // Zero degrees are left out of the text line.
            for (size_t v = 0; v < d.size(); ++v)
                if (d[v] > 0)
                    parts << ValueName(att, static_cast<int>(v)) + u':' + FloatToText(d[v]);
        }
        out += AttributePath(att) + u'\t' + parts.join(u';') + u'\n';
    }
    return out;
}

QByteArray DistributionToJson(const TDistributionResult& aResult) {
    json root;
    root["option"] = Utf8(aResult.OptionName);
    root["method"] = Utf8(EvaluationMethodName(aResult.Method));
    json attributes = json::array();
    for (size_t i = 0; i < aResult.Attributes.size(); ++i) {
        const TLumoAttribute* att = aResult.Attributes[i];
        json entry;
        entry["path"] = Utf8(AttributePath(att));
        if (aResult.Method == evalAsSet) {
            json names = json::array();
            for (int v : aResult.Sets[i])
                names.push_back(Utf8(ValueName(att, v)));
            entry["values"] = std::move(names);
        } else {
            json degrees = json::object();
            const floatarray& d = aResult.Degrees[i];
            // Every value is written, zeros included, keyed by its name.
            for (size_t v = 0; v < d.size(); ++v)
                degrees[Utf8(ValueName(att, static_cast<int>(v)))] = d[v];
            entry["values"] = std::move(degrees);
        }
        attributes.push_back(std::move(entry));
    }
    root["attributes"] = std::move(attributes);
    return Dump(root);
}

} // namespace lumo
