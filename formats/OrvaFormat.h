#pragma once
// The sibling tool's XML model format (.xml): no header line, 8-bit text, everything named by
// text. It carries scales with order and categories, the tree, single-valued rules and
// single-valued option values.

#include <QString>

namespace lumo {

class TLumoModel;

/// Reads the file into AModel (cleared first) and marks it modified. Raises EXmlError or
/// ELumoError on bad input; the model is then incomplete and to be discarded.
void LoadFromOrvaFile(TLumoModel& AModel, const QString& AFileName);

/// Writes the model whole or not at all and clears its modified mark. A stored option value of
/// several members is written as "*", since the format holds one value per option.
void SaveToOrvaFile(TLumoModel& AModel, const QString& AFileName);

} // namespace lumo
