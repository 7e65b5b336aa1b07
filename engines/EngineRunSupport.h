#pragma once
// Helpers shared by the engine runs (private to engines/): value names and the JSON form of value
// sets, and bringing a model's stored values up to date before a run.

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

#include <nlohmann/json.hpp>

#include <QByteArray>
#include <QString>
#include <string>

namespace lumo::runs {

using json = nlohmann::ordered_json;

inline std::string Utf8(const QString& s) {
    return s.toStdString();
}

inline QString ValueName(const TLumoAttribute* aAtt, int aValue) {
    const TLumoDiscreteScale* scale = aAtt->DiscreteScale();
    if (scale != nullptr && aValue >= 0 && aValue < scale->Count())
        return scale->Names(aValue);
    return QString::number(aValue);
}

inline json SetJson(const TLumoAttribute* aAtt, const intarray& aSet) {
    if (aSet.empty())
        return nullptr;
    if (aSet.size() == 1)
        return Utf8(ValueName(aAtt, aSet.front()));
    json names = json::array();
    for (int v : aSet)
        names.push_back(Utf8(ValueName(aAtt, v)));
    return names;
}

inline QByteArray Dump(const json& j) {
    return QByteArray::fromStdString(j.dump(2)) + '\n';
}

/// The model's stored values must be current: the generator starts from the option's value of
/// the goal.
inline void EnsureEvaluated(TLumoModel& aModel) {
    if (aModel.Evaluate())
        aModel.Evaluation();
}

} // namespace lumo::runs
