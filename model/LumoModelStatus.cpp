/*
 * Builds the status line text: StatisticsText fills the count pattern, and ModelStatusText puts
 * the protection notice before it when the model's settings forbid editing.
 */
#include "model/LumoModelStatus.h"

#include "model/LumoModel.h"

namespace lumo {

QString StatisticsText(const TLumoModelStatistics& AStat) {
    return QStringLiteral("Atributov: %1 (%2 osn., %3 pov., %4 izp.)   |   Zalog vred.: %5   |   "
                          "Funkcij: %6   |   Variant: %7")
        .arg(AStat.Attributes)
        .arg(AStat.BasicAttributes)
        .arg(AStat.LinkedAttributes)
        .arg(AStat.AggregateAttributes)
        .arg(AStat.Scales)
        .arg(AStat.Functions)
        .arg(AStat.Options);
}

QString ModelStatusText(const TLumoModel& AModel) {
    const QString stat = StatisticsText(AModel.Statistics());
    // Only the ModelProtect setting decides the prefix; the counts are the same either way.
    return AModel.Settings().ModelProtect() ? QStringLiteral("[Urejanje preprečeno] ") + stat
                                            : stat;
}

} // namespace lumo
