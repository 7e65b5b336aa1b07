/*
 * Turns an attribute's scale and an option's stored value into what the option charts draw: a
 * value range, a colour, a place on a radar spoke and a label. Positions given as A count from 1,
 * so position A is scale value A - 1. Colours come from the model's bad and good settings, with
 * fixed fallbacks. All functions except OptionColor take a possibly null attribute and return a
 * neutral result when there is no scale.
 */
#include "ui/modelwindow/ChartValues.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/dialogs/SettingsForm.h"

#include <cstdlib>

namespace lumo::ui {

namespace {

// Yields an empty string instead of indexing outside a discrete scale or using a non-discrete one.
QString ValueName(const TLumoAttribute* AAtt, int AIdx) {
    const TLumoDiscreteScale* scale = AAtt->DiscreteScale();
    return scale != nullptr && AIdx >= 0 && AIdx < scale->Count() ? scale->Names(AIdx) : QString();
}

} // namespace

TValueRange OptValueRange(const TLumoAttribute* AAtt, int AOpt) {
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    if (scale == nullptr)
        return {};
    const int count = scale->Count();
    const QString value = AAtt->OptVal(AOpt);
    if (value.isEmpty() || value == QLatin1String("*"))
        return {0, count - 1};
    // Starts inverted (Low = count, High = 0) so the first character's value sets both ends.
    TValueRange range{count, 0};
    for (const QChar c : value) {
        const int v = TLumoAttribute::CharValue(c);
        range.Low = std::min(range.Low, v);
        range.High = std::max(range.High, v);
    }
    return range;
}

QColor BadChartColor(const TLumoModel& AModel) {
    return SettingsColor(AModel.Settings().BadColor());
}

QColor GoodChartColor(const TLumoModel& AModel) {
    return SettingsColor(AModel.Settings().GoodColor());
}

QColor ChartValueColor(const TLumoModel& AModel, const TLumoAttribute* AAtt, int AVal) {
    if (const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr) {
        // The sign only selects the fallback colour; bad and good are tested on the magnitude.
        const int v = std::abs(AVal);
        if (scale->IsBad(v))
            return BadChartColor(AModel);
        if (scale->IsGood(v))
            return GoodChartColor(AModel);
    }
    return AVal < 0 ? QColor(0, 255, 255) : QColor(0, 0, 255);
}

QColor OptionColor(const TLumoModel& AModel, int AOpt) {
    const TLumoAttribute* first = AModel.First();
    if (first == nullptr)
        return QColor(128, 128, 128);
    // The range's low end decides the colour, so an option spanning several values takes its
    // lowest one.
    return ChartValueColor(AModel, first, OptValueRange(first, AOpt).Low);
}

double ValueFraction(const TLumoAttribute* AAtt, int A) {
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    if (scale == nullptr || scale->Count() < 2)
        return 0.0;
    // Position 1 maps to 0 and position Count maps to 1; with 5 values, A = 3 gives 2 / 4 = 0.5.
    return static_cast<double>(A - 1) / (scale->Count() - 1);
}

QString ChartValueLabel(const TLumoAttribute* AAtt, int A, bool AFullNames) {
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    // With 5 values, only positions 2 to 4 get labels, and positions 1 and 5 stay blank.
    if (scale == nullptr || scale->Count() <= 1 || A <= 1 || A >= scale->Count())
        return QStringLiteral(" ");
    return AFullNames ? ValueName(AAtt, A - 1) : QString::number(A);
}

QString ChartAxisLabel(const TLumoAttribute* AAtt, int A, bool AFullNames) {
    const TLumoScale* scale = AAtt != nullptr ? AAtt->Scale() : nullptr;
    // Unlike the spoke labels, every position from 1 to Count is labelled, including both ends.
    if (scale == nullptr || A <= 0 || A > scale->Count())
        return {};
    return AFullNames ? ValueName(AAtt, A - 1) : QString::number(A);
}

} // namespace lumo::ui
