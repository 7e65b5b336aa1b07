/*
 * Builds plain text lines from a function's own summary, status and report calls and from its
 * weights. The weights path recomputes the weights on the function before it reads ActualWeights
 * and NormActualWeights.
 */
#include "model/FunctionSummary.h"

#include "base/Lists.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"

namespace lumo {

QStringList FunctionStatusText(const TLumoFunction& AFunct) {
    QStringList lines = {AFunct.FunctString(), AFunct.FunctStatus()};
    TStrList report;
    AFunct.FunctionStatusReport(report);
    lines += report.Texts();
    return lines;
}

QStringList FunctionWeightsText(TLumoFunction& AFunct) {
    AFunct.CalcActualWeights(true);
    QStringList lines;
    const TLumoAttribute* att = AFunct.Attribute();
    for (int a = 0; a < AFunct.ArgCount(); ++a) {
        // A missing attribute, or an input beyond the attribute's input count, gives an empty
        // name. A weight beyond an array's length prints as 0.00, so each argument still gets
        // exactly one line.
        const QString name =
            att != nullptr && a < att->InpCount() ? att->Inputs(a)->Name() : QString();
        const double local = a < static_cast<int>(AFunct.ActualWeights.size())
                                 ? AFunct.ActualWeights[static_cast<size_t>(a)]
                                 : 0.0;
        const double norm = a < static_cast<int>(AFunct.NormActualWeights.size())
                                ? AFunct.NormActualWeights[static_cast<size_t>(a)]
                                : 0.0;
        lines << name + u'\t' + FloatToTextDec(local, 2) + u'\t' + FloatToTextDec(norm, 2);
    }
    return lines;
}

} // namespace lumo
