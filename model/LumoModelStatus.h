#pragma once
// The statistics line that describes a whole model in the model window's status line and in
// lumo-cli info.

#include <QString>

namespace lumo {

struct TLumoModelStatistics;

/// "Atributov: %d (%d osn., %d pov., %d izp.)   |   Zalog vred.: %d   |   Funkcij: %d   |
/// Variant: %d" with all attributes, non-linked basic, linked and aggregate attributes, scales,
/// functions and options.
QString StatisticsText(const TLumoModelStatistics& AStat);

} // namespace lumo
