#pragma once
// How lumo-cli names attributes and options on its command line.

#include <QString>

namespace lumo {
class TLumoAttribute;
class TLumoModel;
} // namespace lumo

namespace lumo::cli {

/// The attribute named by text: a name (the first attribute of that exact name in tree
/// pre-order) or a "/"-path of names from a top-level attribute ("Cena/Nakup"). Raises
/// ELumoError naming the text when there is none.
TLumoAttribute* FindAttribute(const TLumoModel& AModel, const QString& AText);

/// The option named by text: a name (the first option of that exact name) or "@N", its 1-based
/// position. Raises ELumoError naming the text when there is none.
int FindOption(const TLumoModel& AModel, const QString& AText);

} // namespace lumo::cli
