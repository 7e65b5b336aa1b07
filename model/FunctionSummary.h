#pragma once
// Ready-made text of a function's status and weights, as the command-line tool prints them.

#include <QStringList>

namespace lumo {

class TLumoFunction;

/// The summary text (FunctString), the status code (FunctStatus, possibly empty) and then the
/// lines of the status report, one entry each.
QStringList FunctionStatusText(const TLumoFunction& AFunct);

/// Computes the actual weights from all rules (CalcActualWeights(true)), then one line per input:
/// its name, a tab, its local weight, a tab and its normalised local weight, both with two
/// decimals and "." as decimal point.
QStringList FunctionWeightsText(TLumoFunction& AFunct);

} // namespace lumo
