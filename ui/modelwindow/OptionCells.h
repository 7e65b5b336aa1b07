#pragma once
// How an option value looks in the option and evaluation grids: its text, its colour, the hint of
// an attribute row and the entries offered for entering a value.

#include <QColor>
#include <QString>
#include <QStringList>
#include <functional>

class QMenu;

namespace lumo {
class TLumoAttribute;
class TLumoSettings;
} // namespace lumo

namespace lumo::ui {

/// The colour a value is drawn in: the bad colour when the value its text starts with is bad on
/// the attribute's scale, the good colour when it is good; an invalid colour (the normal one)
/// otherwise.
QColor ValueColor(const TLumoSettings& ASettings, const TLumoAttribute* AAtt, const QString& AVal);

/// The option grid's text: the name of the value the text starts with, "*" when there is none.
QString SingleValueText(const TLumoAttribute* AAtt, int AOpt);
/// The evaluation grid's text: the names of all values of the set joined by ";", "*" for an
/// empty or "*" value.
QString ValueSetText(const TLumoAttribute* AAtt, const QString& AVal);

/// The value names of the attribute's scale joined by "," in "[" and "]".
QString ScaleValuesHint(const TLumoAttribute* AAtt);
/// The hint of an attribute row: its scale's values, a blank and its description, or its path
/// below the model's root when it has none.
QString AttributeHint(const TLumoAttribute* AAtt);

/// The entries of a value drop-down: the value names in order, then "*" (undefined).
QStringList ValueEntries(const TLumoAttribute* AAtt);
/// The value of drop-down entry AEntry: its index, -1 for the last entry "*".
int EntryValue(const TLumoAttribute* AAtt, int AEntry);
/// The entry that shows option AOpt's value: the value its text starts with, else "*".
int ValueEntry(const TLumoAttribute* AAtt, int AOpt);

/// Fills AMenu with one entry per value ("&1 &name", ...) and a last "&*"; choosing one calls
/// AChoose with its entry index.
void FillValueMenu(QMenu* AMenu, const TLumoAttribute* AAtt,
                   const std::function<void(int)>& AChoose);

} // namespace lumo::ui
