#pragma once
// Write-only exports of a model's structure: the attribute graph in GML, the model as a script
// object ("LUMO.model = {"), and the tree as a tab-separated outline. Files are
// CR LF lines in the 8-bit code page, written whole or not at all; the model is not changed.

#include <QString>
#include <QStringList>

namespace lumo {

class TLumoModel;

QStringList GmlLines(const TLumoModel& AModel);
QStringList JsLines(const TLumoModel& AModel);
/// One line per attribute: level blanks, name, a tab, "*" aggregate, ">" linked or ":", a tab,
/// the scale text ("<nedefinirana>" without scale), a tab, the description; line breaks inside
/// these texts become blanks.
QStringList TreeTabLines(const TLumoModel& AModel);

void SaveToGMLFile(const TLumoModel& AModel, const QString& AFileName);
void SaveToJSFile(const TLumoModel& AModel, const QString& AFileName);
void SaveTreeToTabFile(const TLumoModel& AModel, const QString& AFileName);

/// A text as a double-quoted script string that holds only ASCII characters.
QString JsString(const QString& AText);

} // namespace lumo
