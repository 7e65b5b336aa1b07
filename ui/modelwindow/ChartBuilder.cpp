/*
 * Turns the model's selected options into Qt Charts series and axes for three kinds of chart,
 * reading the model without changing it. Each Fill method first empties the chart with ClearChart,
 * takes the selected option indices from SelectedOptions, and adds its series and axes to the
 * chart; only then does it attach the series to the axes, which Qt requires. A value index v is
 * plotted at position v + 1, where NewValueAxis puts the label made for a = v + 1. Labels for Qt's
 * category axes pass through DistinctLabels, and point labels and arrow flags are stored on the
 * series for TChartMarks to draw.
 */
#include "ui/modelwindow/ChartBuilder.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/modelwindow/ChartMarks.h"
#include "ui/modelwindow/ChartValues.h"

#include <QAreaSeries>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChart>
#include <QHash>
#include <QHorizontalStackedBarSeries>
#include <QLineSeries>
#include <QPolarChart>
#include <QScatterSeries>
#include <QValueAxis>
#include <array>

namespace lumo::ui {

namespace {

// Appended once per earlier repeat of a label, so that repeated labels differ but look the same.
constexpr QChar ZeroWidthSpace(0x200B);

const QColor AxisLineColor(140, 140, 140);
const QColor GridColor(222, 222, 222);
const QColor LabelColor(50, 50, 50);

void StyleAxis(QAbstractAxis* AAxis) {
    QFont labels = AAxis->labelsFont();
    labels.setPointSizeF(9);
    AAxis->setLabelsFont(labels);
    AAxis->setLabelsColor(LabelColor);
    QFont title = AAxis->titleFont();
    title.setPointSizeF(10);
    title.setBold(true);
    AAxis->setTitleFont(title);
    AAxis->setTitleBrush(LabelColor);
    AAxis->setLinePen(QPen(AxisLineColor, 1));
    AAxis->setGridLinePen(QPen(GridColor, 1));
    AAxis->setMinorGridLineVisible(false);
}

// Zero when the attribute has no scale, which sends NewValueAxis to its plain number axis.
int ScaleCount(const TLumoAttribute* AAtt) {
    return AAtt->Scale() != nullptr ? AAtt->Scale()->Count() : 0;
}

/// A value axis of AAtt from 0 to its value count + AExtra, the value at position a labelled
/// at a; without a scale a plain number axis up to ADataMax + 1.
QAbstractAxis* NewValueAxis(const TLumoAttribute* AAtt, int AExtra, double ADataMax,
                            bool AFullNames) {
    QAbstractAxis* result;
    const int count = ScaleCount(AAtt);
    // With a scale of 3 values and AExtra 1, the range is 0 to 4 and the labels sit at 1, 2 and 3;
    // position 4 stays empty, so marks at the last value do not touch the edge.
    if (AAtt->Scale() != nullptr && count > 0) {
        auto* axis = new QCategoryAxis;
        axis->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
        axis->setRange(0, count + AExtra);
        axis->setStartValue(0);
        QStringList labels;
        for (int a = 1; a <= count; ++a)
            labels << ChartAxisLabel(AAtt, a, AFullNames);
        // The category axis needs distinct labels, and two values of a scale may yield the same
        // text.
        labels = TChartBuilder::DistinctLabels(labels);
        for (int a = 1; a <= count; ++a)
            axis->append(labels[a - 1], a);
        result = axis;
    } else {
        auto* axis = new QValueAxis;
        // The range stays at least 1 long: ADataMax 3 gives 0 to 4, while ADataMax 0 or lower
        // gives 0 to 1.
        axis->setRange(0, std::max(1.0, ADataMax + 1));
        axis->setLabelFormat(QStringLiteral("%d"));
        axis->setTickType(QValueAxis::TicksDynamic);
        axis->setTickInterval(1);
        // Without a scale a position names no value: the axis has no labels.
        axis->setLabelsVisible(false);
        result = axis;
    }
    result->setTitleText(AAtt->Name());
    StyleAxis(result);
    return result;
}

} // namespace

TChartBuilder::TChartBuilder(const TLumoModel& AModel, const std::vector<TLumoAttribute*>& AAtts,
                             bool AFullNames, bool AOptNames)
    : FModel(AModel), FAtts(AAtts), FFullNames(AFullNames), FOptNames(AOptNames) {}

// The indices come in ascending order; the list is empty when no option is selected, and the Fill
// methods then draw no marks.
std::vector<int> TChartBuilder::SelectedOptions() const {
    std::vector<int> result;
    for (int k = 0; k < FModel.OptCount(); ++k)
        if (FModel.Selected(k))
            result.push_back(k);
    return result;
}

// The output keeps the input's order and length; for example "a", "b", "a", "a" becomes "a", "b",
// "a" plus one zero-width space, and "a" plus two.
QStringList TChartBuilder::DistinctLabels(const QStringList& ALabels) {
    QStringList result;
    QHash<QString, int> seen;
    for (const QString& label : ALabels) {
        const int n = seen[label]++;
        result << (n == 0 ? label : label + QString(n, ZeroWidthSpace));
    }
    return result;
}

// Every zero-width space is removed, including any that was already in the label before
// DistinctLabels.
QString TChartBuilder::VisibleText(const QString& ALabel) {
    QString text = ALabel;
    text.remove(ZeroWidthSpace);
    return text;
}

// removeAllSeries deletes the series as well, but removeAxis only detaches an axis, so each axis
// is deleted here. The title is cleared because FillRadar may have set one.
void TChartBuilder::ClearChart(QChart* AChart) {
    AChart->removeAllSeries();
    const auto axes = AChart->axes();
    for (QAbstractAxis* axis : axes) {
        AChart->removeAxis(axis);
        delete axis;
    }
    AChart->setTitle(QString());
}

// Sets only the chart's look; it leaves series and axes alone, so ClearChart does not undo it.
void TChartBuilder::StyleChart(QChart* AChart) {
    AChart->setAnimationOptions(QChart::NoAnimation);
    AChart->legend()->hide();
    AChart->setBackgroundRoundness(0);
    AChart->setBackgroundBrush(Qt::white);
    AChart->setBackgroundPen(Qt::NoPen);
    AChart->setDropShadowEnabled(false);
    AChart->setMargins(QMargins(6, 6, 14, 6));
    QFont title = AChart->titleFont();
    title.setPointSizeF(11);
    title.setBold(true);
    AChart->setTitleFont(title);
    AChart->setTitleBrush(QColor(30, 30, 30));
}

// Only the first chosen attribute is used. With Low 1 and High 3, the first segment is 2 long and
// the second 2, so the stacked bar ends at 4, the position of value 3.
void TChartBuilder::FillBars(QChart* AChart) const {
    ClearChart(AChart);
    if (FAtts.empty())
        return;
    const TLumoAttribute* att = FAtts.front();
    struct TSegment {
        double Length;
        QColor Color;
    };
    std::vector<std::array<TSegment, 2>> bars;
    QStringList categories;
    const std::vector<int> options = SelectedOptions();
    double longest = 0;
    // The last option first: it is the bottom bar, so the list reads top down.
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        const TValueRange r = OptValueRange(att, *it);
        bars.push_back({TSegment{r.Low + 1.0, ChartValueColor(FModel, att, r.Low)},
                        TSegment{double(r.High - r.Low), ChartValueColor(FModel, att, -r.High)}});
        // longest becomes the highest bar end, which sizes the number axis when the attribute has
        // no scale.
        longest = std::max(longest, r.High + 1.0);
        categories << (FOptNames ? FModel.Options().Strings(*it) : QString::number(*it));
    }
    // One bar set per segment and colour: a bar's first segment lies in exactly one set of the
    // first group and its second in one of the second group, so the stacking order holds.
    auto* series = new QHorizontalStackedBarSeries;
    // Colours are gathered in the order they first appear, and each set has one entry per bar,
    // zero where the bar's segment has another colour. Low colours red, blue, red give a red set
    // [l0, 0, l2] and a blue set [0, l1, 0]. All sets of segment 0 are appended before those of
    // segment 1, so every bar's low part comes first in the stack.
    for (int seg = 0; seg < 2; ++seg) {
        QList<QColor> colours;
        for (const auto& bar : bars)
            if (!colours.contains(bar[seg].Color))
                colours << bar[seg].Color;
        for (const QColor& colour : colours) {
            auto* set = new QBarSet(QString());
            set->setObjectName(seg == 0 ? QStringLiteral("Low") : QStringLiteral("High"));
            set->setColor(colour);
            set->setBorderColor(colour);
            set->setPen(Qt::NoPen);
            for (const auto& bar : bars)
                set->append(bar[seg].Color == colour ? bar[seg].Length : 0.0);
            series->append(set);
        }
    }
    series->setBarWidth(0.6);
    AChart->addSeries(series);
    auto* optionAxis = new QBarCategoryAxis;
    optionAxis->append(DistinctLabels(categories));
    StyleAxis(optionAxis);
    optionAxis->setGridLineVisible(false);
    // Without option names the bars are not labelled.
    optionAxis->setLabelsVisible(FOptNames);
    AChart->addAxis(optionAxis, Qt::AlignLeft);
    series->attachAxis(optionAxis);
    // AExtra 0: the value axis ends at the scale's last value, where the longest possible bar
    // ends.
    QAbstractAxis* valueAxis = NewValueAxis(att, 0, longest, FFullNames);
    AChart->addAxis(valueAxis, Qt::AlignBottom);
    series->attachAxis(valueAxis);
}

// Needs at least two chosen attributes; only the first two are used, as x and y.
void TChartBuilder::FillArrows(QChart* AChart) const {
    ClearChart(AChart);
    if (FAtts.size() < 2)
        return;
    const TLumoAttribute* ax = FAtts[0];
    const TLumoAttribute* ay = FAtts[1];
    const std::vector<int> options = SelectedOptions();
    using TCell = QPair<int, int>;
    QHash<TCell, QString> names;
    // Options at the same lowest cell share one text, joined with "; " in ascending index order,
    // for example "Name2; Name5".
    if (FOptNames)
        for (int k : options) {
            const TCell cell(OptValueRange(ax, k).Low, OptValueRange(ay, k).Low);
            QString& text = names[cell];
            if (!text.isEmpty())
                text += QStringLiteral("; ");
            text += FModel.Options().Strings(k);
        }
    // Marks that look the same are drawn once: one point series per colour, one arrow per
    // colour and pair of cells (many options share few cells).
    std::vector<QXYSeries*> marks;
    QHash<QRgb, QScatterSeries*> points;
    QHash<QString, QLineSeries*> arrows;
    double maxX = 0;
    double maxY = 0;
    // Options go from last to first. take removes a cell's text, so the first option handled at
    // that cell carries it, and later ones get an empty label.
    for (auto it = options.rbegin(); it != options.rend(); ++it) {
        const int k = *it;
        const QColor colour = OptionColor(FModel, k);
        const TValueRange rx = OptValueRange(ax, k);
        const TValueRange ry = OptValueRange(ay, k);
        // Each end is moved one position up, onto the axis label of its value.
        const QPointF from(rx.Low + 1, ry.Low + 1);
        const QPointF to(rx.High + 1, ry.High + 1);
        maxX = std::max({maxX, from.x(), to.x()});
        maxY = std::max({maxY, from.y(), to.y()});
        // Only the first mark drawn at a cell carries the names of the options there.
        const QString label = names.take(TCell(rx.Low, ry.Low));
        if (from == to) {
            // The reference inserts a null entry for a new colour, which the next line then fills.
            // A second option of the same colour at the same cell adds no new point.
            QScatterSeries*& point = points[colour.rgb()];
            if (point == nullptr) {
                point = new QScatterSeries;
                point->setObjectName(QStringLiteral("Point"));
                point->setMarkerShape(QScatterSeries::MarkerShapeCircle);
                point->setMarkerSize(15);
                point->setColor(colour);
                point->setBorderColor(colour.darker(140));
                marks.push_back(point);
            } else if (point->points().contains(from)) {
                continue;
            }
            point->append(from);
            // Labels are kept parallel to the points, one label per appended point.
            TChartMarks::SetPointLabels(point, TChartMarks::PointLabels(point) << label);
        } else {
            // The key joins colour and both ends, so options with the same colour and the same
            // move share one arrow series.
            QLineSeries*& arrow = arrows[QStringLiteral("%1 %2 %3 %4 %5")
                                             .arg(colour.rgb())
                                             .arg(from.x())
                                             .arg(from.y())
                                             .arg(to.x())
                                             .arg(to.y())];
            if (arrow != nullptr)
                continue;
            arrow = new QLineSeries;
            arrow->setObjectName(QStringLiteral("Arrow"));
            arrow->setPen(QPen(colour, 2.5, Qt::SolidLine, Qt::RoundCap));
            arrow->append(from);
            arrow->append(to);
            arrow->setPointsVisible(true);
            arrow->setMarkerSize(3.5);
            // Only the start dot stays visible; TChartMarks draws the head at the end, and only
            // the start gets a label.
            arrow->setPointConfiguration(1, QXYSeries::PointConfiguration::Visibility, false);
            TChartMarks::SetArrow(arrow, true);
            TChartMarks::SetPointLabels(arrow, {label, QString()});
            marks.push_back(arrow);
        }
    }
    for (QXYSeries* s : marks)
        AChart->addSeries(s);
    // AExtra 1 leaves one empty position past the last value on each axis.
    QAbstractAxis* x = NewValueAxis(ax, 1, maxX, FFullNames);
    QAbstractAxis* y = NewValueAxis(ay, 1, maxY, FFullNames);
    AChart->addAxis(x, Qt::AlignBottom);
    AChart->addAxis(y, Qt::AlignLeft);
    for (QXYSeries* s : marks) {
        s->attachAxis(x);
        s->attachAxis(y);
    }
}

// With m = 3 and spokes A, B, C, the labels are B at 1, C at 2 and A at 3; 3 is the full circle,
// the same angle as A's data at 0.
void TChartBuilder::FillRadar(QPolarChart* AChart, int AOpt) const {
    ClearChart(AChart);
    const int m = static_cast<int>(FAtts.size());
    if (m == 0)
        return;
    // The spokes: attribute i at angle position i; the first one at m, which is the same angle
    // as 0 (a category axis puts each label at the end of its range).
    auto* angular = new QCategoryAxis;
    angular->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    angular->setRange(0, m);
    angular->setStartValue(0);
    QStringList spokes;
    for (const TLumoAttribute* att : FAtts)
        spokes << att->Name();
    spokes = DistinctLabels(spokes);
    for (int i = 1; i < m; ++i)
        angular->append(spokes[i], i);
    angular->append(spokes[0], m);
    StyleAxis(angular);
    angular->setGridLinePen(QPen(QColor(200, 200, 200), 1));
    AChart->addAxis(angular, QPolarChart::PolarOrientationAngular);
    auto* radial = new QValueAxis;
    // A little beyond the last value, so that the marks at the rim are whole; the rings are a
    // guide only (the spokes' scales differ).
    radial->setRange(0, 1.08);
    radial->setTickCount(5);
    radial->setLabelsVisible(false);
    StyleAxis(radial);
    radial->setLineVisible(false);
    AChart->addAxis(radial, QPolarChart::PolarOrientationRadial);
    // A negative AOpt leaves the chart with its spokes and rings only.
    if (AOpt < 0)
        return;
    if (FOptNames)
        AChart->setTitle(FModel.Options().Strings(AOpt));
    const QColor colour = OptionColor(FModel, AOpt);
    auto* low = new QLineSeries;
    low->setObjectName(QStringLiteral("Low"));
    auto* high = new QLineSeries;
    high->setObjectName(QStringLiteral("High"));
    QStringList lowLabels;
    QStringList highLabels;
    for (int i = 0; i < m; ++i) {
        const TLumoAttribute* att = FAtts[static_cast<size_t>(i)];
        const TValueRange r = OptValueRange(att, AOpt);
        // The radius is ValueFraction of the value's position, so all spokes share the radial
        // range 0 to 1.08 whatever their scale sizes.
        low->append(i, ValueFraction(att, r.Low + 1));
        lowLabels << ChartValueLabel(att, r.Low + 1, FFullNames);
        high->append(i, ValueFraction(att, r.High + 1));
        highLabels << ChartValueLabel(att, r.High + 1, FFullNames);
    }
    // Closing the outline: the first spoke again, at the full circle.
    low->append(m, low->at(0).y());
    high->append(m, high->at(0).y());
    TChartMarks::SetPointLabels(low, lowLabels);
    TChartMarks::SetPointLabels(high, highLabels);
    // The band between the lowest and the highest values, lightly filled.
    auto* upper = new QLineSeries;
    upper->append(high->points());
    auto* lower = new QLineSeries;
    lower->append(low->points());
    auto* band = new QAreaSeries(upper, lower);
    upper->setParent(band);
    lower->setParent(band);
    band->setObjectName(QStringLiteral("Range"));
    QColor fill = colour;
    fill.setAlpha(45);
    band->setBrush(fill);
    band->setPen(Qt::NoPen);
    AChart->addSeries(band);
    low->setPen(QPen(colour, 2.5));
    low->setPointsVisible(true);
    low->setMarkerSize(4.5);
    low->setColor(colour);
    high->setPen(QPen(colour, 2.0, Qt::DashLine));
    high->setColor(colour);
    high->setPointsVisible(true);
    high->setMarkerSize(4.5);
    low->setName(FModel.Options().Strings(AOpt));
    high->setName(FModel.Options().Strings(AOpt));
    AChart->addSeries(low);
    AChart->addSeries(high);
    // Every series is attached to both axes only after the axes and the series are all in the
    // chart.
    for (QAbstractSeries* s :
         {static_cast<QAbstractSeries*>(band), static_cast<QAbstractSeries*>(low),
          static_cast<QAbstractSeries*>(high)}) {
        s->attachAxis(angular);
        s->attachAxis(radial);
    }
}

} // namespace lumo::ui
