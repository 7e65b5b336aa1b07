#pragma once
// Short texts that describe a whole model: the statistics line of the model window's status line
// and the tab-separated outline of the attribute tree.

#include <QString>
#include <QStringList>

namespace lumo {

class TLumoModel;
struct TLumoModelStatistics;

/// "Atributov: %d (%d osn., %d pov., %d izp.)   |   Zalog vred.: %d   |   Funkcij: %d   |
/// Variant: %d" with all attributes, non-linked basic, linked and aggregate attributes, scales,
/// functions and options.
QString StatisticsText(const TLumoModelStatistics& AStat);

/// One line per attribute in pre-order: as many blanks as its level (0 for the top-level
/// attributes), its name, a tab, "*" for an aggregate, ">" for a linked and ":" for another
/// attribute, a tab, the scale's text ("<nedefinirana>" without a scale), a tab and the
/// description, which is written as it is.
QStringList TreeOutlineLines(const TLumoModel& AModel);

} // namespace lumo
