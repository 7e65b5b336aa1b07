#pragma once
// Value texts of the exchange formats and the compact rule string alphabet. The decision-rule
// text of a function itself is written and read by TLumoFunction (FunctionText.cpp); option
// tables use the same value texts (OptionTable.h).

#include "model/LumoModel.h"

#include <QString>

namespace lumo {

class TLumoScale;

/// The text of value AVal of AScale: its index from 0 (odtZero) or from 1 (odtOne) in decimal,
/// or its name (odtText; the index from 0 when the scale has no names).
QString ValueToText(const TLumoScale* AScale, int AVal, TOptDataType AType);

/// Reads a value text: odtZero and odtOne first as a decimal index (from 0 or 1) within the
/// scale, then as a value name; odtText first as a name, then as an index from 0. Names compare
/// exactly, the first equal name winning. -1 when the text gives no value of the scale.
int TextToValue(const TLumoScale* AScale, const QString& AText, TOptDataType AType);

/// The value interval of a rule as one column: fftCol writes "low" or "low:high", fftSgn uses
/// "*", "<=high" and ">=low" where they fit.
QString IntervalToText(const TLumoScale* AScale, int ALow, int AHigh, TOptDataType AType,
                       TFncFormatType AFormat);

/// Reads an interval column: "*", ">=v", "<=v", "low:high" or a single value. False when a bound
/// is not a value of the scale or high is below low.
bool TextToInterval(const TLumoScale* AScale, const QString& AText, TOptDataType AType, int& ALow,
                    int& AHigh);

/// "Uvozi funkcijo: uvoženih pravil: %d; od tega sprememb: %d": a function read from a file.
QString FunctionImportMessage(int ALoaded, int AChanged);
/// "Prilepi funkcijo: uvoženih pravil: %d; od tega sprememb: %d": a function pasted.
QString FunctionPasteMessage(int ALoaded, int AChanged);

/// The character of value index AVal in rule strings: "1".."9", "A".."Z", "a".."z" for the first
/// 61 values, then consecutive letters from U+0100 for larger scales (up to 256 values).
QChar RuleStringChar(int AVal);
/// The value index of a rule string character, -1 for a character outside the alphabet.
int RuleStringValue(QChar AChar);

} // namespace lumo
