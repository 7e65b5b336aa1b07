#pragma once
// What the option charts take from the model: an option's value range on an attribute, the
// colour of a value, a value's place on a radar spoke and the labels of values.

#include <QColor>
#include <QString>

namespace lumo {
class TLumoAttribute;
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

/// The lowest and the highest value index of an option's value on an attribute.
struct TValueRange {
    int Low = 0;
    int High = 0;
    bool operator==(const TValueRange&) const = default;
};

/// Option AOpt's value range on AAtt: 0..0 without a scale; the smallest and the largest index of
/// a value set; the whole scale for an undefined value or any value ("*").
TValueRange OptValueRange(const TLumoAttribute* AAtt, int AOpt);

/// The colour of value |AVal| of AAtt: the model's bad or good colour when the value is bad or
/// good; otherwise blue, or light blue for a negative AVal (the upper part of a range).
QColor ChartValueColor(const TLumoModel& AModel, const TLumoAttribute* AAtt, int AVal);

/// The colour of an option in charts that show it by one colour: its lowest value on the
/// model's first top-level attribute (grey without one).
QColor OptionColor(const TLumoModel& AModel, int AOpt);

/// Where position A (value A - 1) lies on a radar spoke: 0 for the scale's first value, 1 for its
/// last; 0 without a scale or with fewer than two values.
double ValueFraction(const TLumoAttribute* AAtt, int A);

/// The label of position A on a radar spoke: blank at the ends and without a scale of two or more
/// values; otherwise the name of value A - 1, or the number A.
QString ChartValueLabel(const TLumoAttribute* AAtt, int A, bool AFullNames);

/// The label of position A on a value axis: empty for 0, beyond the scale and without a scale;
/// otherwise the name of value A - 1, or the number A.
QString ChartAxisLabel(const TLumoAttribute* AAtt, int A, bool AFullNames);

/// The model's bad and good colours (kept as 0x00BBGGRR in its settings).
QColor BadChartColor(const TLumoModel& AModel);
QColor GoodChartColor(const TLumoModel& AModel);

} // namespace lumo::ui
