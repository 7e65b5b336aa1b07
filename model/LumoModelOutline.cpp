/*
 * Builds the summary texts of a model: StatisticsText fills a fixed pattern with the statistics
 * counts, and TreeOutlineLines visits the attributes through ForEachAttribute and appends one
 * tab-separated line for each.
 */
#include "model/LumoModelOutline.h"

#include "model/LumoModel.h"
#include "model/LumoStr.h"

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

QStringList TreeOutlineLines(const TLumoModel& AModel) {
    QStringList lines;
    AModel.ForEachAttribute([&lines](TLumoAttribute* att) {
        // The aggregate test comes first, so an attribute that is both aggregate and linked is
        // marked '*'; only a non-aggregate attribute with a link gets '>'.
        const QChar mark = att->IsAggregate() ? u'*' : att->Link() != nullptr ? u'>' : u':';
        const TLumoScale* scale = att->Scale();
        lines.append(QString(att->Level() - 1, u' ') + att->Name() + u'\t' + mark + u'\t' +
                     (scale != nullptr ? scale->ScaleString() : LumoStr::UndefinedScale()) + u'\t' +
                     att->Description());
    });
    return lines;
}

} // namespace lumo
