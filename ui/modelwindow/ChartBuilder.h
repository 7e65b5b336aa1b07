#pragma once
// Fills the option charts from the model: horizontal stacked bars for one attribute, points and
// arrows for two, and a radar of one option over three or more. Only the selected options take
// part. The builder reads the model and changes nothing in it.

#include <QString>
#include <QStringList>
#include <vector>

class QChart;
class QPolarChart;

namespace lumo {
class TLumoAttribute;
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

/// The charts of the chart page for a list of chosen attributes.
class TChartBuilder {
public:
    /// AAtts: the chosen attributes in the order they were chosen (not owned).
    TChartBuilder(const TLumoModel& AModel, const std::vector<TLumoAttribute*>& AAtts,
                  bool AFullNames, bool AOptNames);

    /// One bar per selected option, the last option at the bottom: a first segment up to the
    /// option's lowest value, coloured by that value, and a second one up to its highest value.
    void FillBars(QChart* AChart) const;
    /// Each selected option at the cell of its lowest values on the first (x) and the second (y)
    /// attribute: a point when its highest values are the same cell, otherwise an arrow to that
    /// cell; the first mark drawn at a cell is labelled with the names of all options there.
    void FillArrows(QChart* AChart) const;
    /// Option AOpt over all chosen attributes (-1: an empty chart): the lowest and the highest
    /// value on each spoke, from the centre (first value) to the rim (last value).
    void FillRadar(QPolarChart* AChart, int AOpt) const;

    /// Removes every series and axis and the title.
    static void ClearChart(QChart* AChart);
    /// The look shared by the page's charts.
    static void StyleChart(QChart* AChart);
    /// Texts made distinct for Qt's category axes (which refuse repeated labels) by invisible
    /// zero-width spaces; VisibleText takes them off again.
    static QStringList DistinctLabels(const QStringList& ALabels);
    static QString VisibleText(const QString& ALabel);

private:
    std::vector<int> SelectedOptions() const;

    const TLumoModel& FModel;
    const std::vector<TLumoAttribute*>& FAtts;
    bool FFullNames;
    bool FOptNames;
};

} // namespace lumo::ui
