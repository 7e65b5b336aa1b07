#pragma once
// The statistics line that describes a whole model in the model window's status line and in
// lumo-cli info.

#include <QString>

namespace lumo {

class TLumoModel;
struct TLumoModelStatistics;

/// "Atributov: %d (%d osn., %d pov., %d izp.)   |   Zalog vred.: %d   |   Funkcij: %d   |
/// Variant: %d" with all attributes, non-linked basic, linked and aggregate attributes, scales,
/// functions and options.
QString StatisticsText(const TLumoModelStatistics& AStat);

/// The model window's status line: StatisticsText of the model, after "[Urejanje preprečeno] "
/// when the model is protected from editing.
QString ModelStatusText(const TLumoModel& AModel);

} // namespace lumo
