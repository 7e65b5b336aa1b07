/*
 * Evaluates one stored option over the whole attribute tree and renders the result as text or
 * JSON. EvaluateOptionDistribution lists every attribute below the root in pre-order and then
 * fills either Sets or Degrees in that same order, so index i of either vector belongs to
 * Attributes[i]. Both formatters walk those parallel vectors and pick Sets or Degrees by Method,
 * so a result must be formatted with the method it was built with.
 */
#include "engines/DistributionRun.h"

#include "base/Utils.h"
#include "engines/EngineRunSupport.h"
#include "model/LumoModel.h"

#include <functional>

namespace lumo {

using namespace runs;

// Only the four listed methods are tried, so "custom", which EvaluationMethodName does produce,
// still raises ELumoEvaluatorError here.
TEvaluationType EvaluationMethodOf(const QString& aText) {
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
    // Every type without its own case, evalAsSet included, is named "set".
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
    // An option index out of range only leaves the name empty; the evaluator below still receives
    // the same index.
    result.OptionName =
        aOption >= 0 && aOption < aModel.OptCount() ? aModel.Options().Strings(aOption) : QString();
    // Each input is pushed before its own inputs, so a parent always comes before its subtree; the
    // root itself is never listed.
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
        // Only basic attributes with a non-empty distribution are passed through the evaluator's
        // normalisation; aggregated attributes keep the degrees as evaluated.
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
            // Zero degrees are left out, so for degrees 0, 0.5, 0.5 over low, mid, high only mid
            // and high appear, and an attribute with no positive degree prints just its path and a
            // tab.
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
            // Unlike the text form, every value is written, zeros included; since names are the
            // keys, a later value with the same name overwrites the earlier degree.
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
