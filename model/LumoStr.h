#pragma once
// The model layer's user texts (Slovenian) and message formats. Formats use Qt's %1, %2...
// placeholders in the order of the original arguments.

#include <QString>

namespace lumo::LumoStr {

/// Name of the invisible root attribute of every model.
QString RootName();
/// First entry of the scale chooser: no scale.
QString UndefinedScale();
/// The name a new scale value gets.
QString NewScaleValue();
/// Unknown value name in a file: attribute name (or "NULL"), value name.
QString UnknownAttributeValue();
/// Name of a new attribute.
QString NewAttributeName();
/// The question before a large function table is made: number of rules, attribute name.
QString LargeTableQuestion();
/// The refusal of a function table that is too large: number of rules, attribute name.
QString TooLargeTable();
/// A function whose table would not fit in memory: attribute name, number of rules.
QString FunctionTooLarge();

/// Pieces of TLumoFunction::FunctString.
QString FunctRules();
QString FunctRuleCounts();
QString FunctDetermined();
QString FunctDeterminedValue();

/// Lines of the function status report.
QString StatusNotDetermined();
QString StatusDescending();
QString StatusUnmappedValues();
QString StatusInconsistent();
QString StatusNoInfluence();
QString StatusEqualValues();

} // namespace lumo::LumoStr
