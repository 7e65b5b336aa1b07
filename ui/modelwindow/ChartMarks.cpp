/*
 * Draws over a chart what its series do not draw themselves: arrow heads at the end of series
 * flagged as arrows, and text labels at the points of series that carry them. The builder puts
 * both on the series as dynamic properties through SetArrow and SetPointLabels, and paint reads
 * them back, so the data lives with each series and nothing else has to be kept in sync. Positions
 * come from mapToPosition at paint time, and a change of the plot area triggers a repaint. Arrow
 * heads are drawn before labels, and one list of labels already drawn is shared by all series
 * during a paint.
 */
#include "ui/modelwindow/ChartMarks.h"

#include <QChart>
#include <QPainter>
#include <QPainterPath>
#include <QXYSeries>
#include <cmath>

namespace lumo::ui {

namespace {

// Names of dynamic properties stored on each series object.
const char* const LabelsProperty = "lumoPointLabels";
const char* const ArrowProperty = "lumoArrow";

} // namespace

// The chart is the item's parent, so the item goes with the chart; the label font starts as the
// chart's font until SetLabelFont.
TChartMarks::TChartMarks(QChart* AChart) : QGraphicsObject(AChart), FChart(AChart) {
    setObjectName(QStringLiteral("ChartMarks"));
    // Above the series, below nothing: the chart draws its series at low z values.
    setZValue(1000);
    FFont = AChart->font();
    // Marks sit at mapped pixel positions, so any move or resize of the plot area needs a repaint.
    connect(AChart, &QChart::plotAreaChanged, this, [this] {
        prepareGeometryChange();
        update();
    });
}

void TChartMarks::SetPointLabels(QXYSeries* ASeries, const QStringList& ALabels) {
    ASeries->setProperty(LabelsProperty, ALabels);
}

QStringList TChartMarks::PointLabels(const QXYSeries* ASeries) {
    return ASeries->property(LabelsProperty).toStringList();
}

void TChartMarks::SetArrow(QXYSeries* ASeries, bool AArrow) {
    ASeries->setProperty(ArrowProperty, AArrow);
}

bool TChartMarks::IsArrow(const QXYSeries* ASeries) {
    return ASeries->property(ArrowProperty).toBool();
}

void TChartMarks::SetLabelFont(const QFont& AFont) {
    FFont = AFont;
    update();
}

// Covers the whole chart, so marks and labels near the plot's edge are never clipped.
QRectF TChartMarks::boundingRect() const {
    return QRectF(QPointF(0, 0), FChart->size());
}

void TChartMarks::paint(QPainter* APainter, const QStyleOptionGraphicsItem*, QWidget*) {
    APainter->save();
    APainter->setRenderHint(QPainter::Antialiasing);
    // Arrow heads go first so that labels are painted over them.
    const auto series = FChart->series();
    for (QAbstractSeries* s : series)
        if (auto* xy = qobject_cast<QXYSeries*>(s); xy != nullptr && xy->isVisible() && IsArrow(xy))
            DrawArrowHead(APainter, xy);
    // Labels last, so that no line crosses a text; a text already drawn at the same place (the
    // low and the high end of a range that coincide) is drawn once.
    QList<QPair<QPoint, QString>> done;
    for (QAbstractSeries* s : series)
        if (auto* xy = qobject_cast<QXYSeries*>(s); xy != nullptr && xy->isVisible())
            DrawLabels(APainter, xy, done);
    APainter->restore();
}

// The head points along the last segment, measured in pixels. With a segment 100 px long, head is
// 14, half-width 5.88 and the back notch 10.5 px from the tip; under 1 px there is no usable
// direction, so nothing is drawn.
void TChartMarks::DrawArrowHead(QPainter* APainter, QXYSeries* ASeries) const {
    if (ASeries->count() < 2)
        return;
    const QPointF from = FChart->mapToPosition(ASeries->at(ASeries->count() - 2), ASeries);
    const QPointF to = FChart->mapToPosition(ASeries->at(ASeries->count() - 1), ASeries);
    const QPointF d = to - from;
    const double len = std::hypot(d.x(), d.y());
    if (len < 1.0)
        return;
    const QPointF u = d / len;
    const QPointF n(-u.y(), u.x());
    const double head = std::min(14.0, len * 0.6);
    const double half = head * 0.42;
    const QPointF base = to - u * head;
    QPainterPath path;
    // Tip, one side, the notch on the axis, then the other side, which gives a barbed head.
    path.moveTo(to);
    path.lineTo(base + n * half);
    path.lineTo(to - u * (head * 0.75));
    path.lineTo(base - n * half);
    path.closeSubpath();
    APainter->setPen(Qt::NoPen);
    APainter->setBrush(ASeries->color());
    APainter->drawPath(path);
}

// Labels pair with points by index, stopping at the shorter of the two lists. A label that is
// empty after trimming is skipped, and so is a text already drawn at the same rounded pixel.
void TChartMarks::DrawLabels(QPainter* APainter, QXYSeries* ASeries,
                             QList<QPair<QPoint, QString>>& ADone) const {
    const QStringList labels = PointLabels(ASeries);
    if (labels.isEmpty())
        return;
    const QFontMetricsF fm(FFont);
    const QRectF plot = FChart->plotArea();
    const QPointF centre = plot.center();
    const bool polar = FChart->chartType() == QChart::ChartTypePolar;
    for (int i = 0; i < labels.size() && i < ASeries->count(); ++i) {
        // The names of many options at one cell are cut to a part of the plot's width.
        const QString text =
            fm.elidedText(labels[i].trimmed(), Qt::ElideRight, std::max(80.0, plot.width() / 3));
        if (text.isEmpty())
            continue;
        const QPointF p = FChart->mapToPosition(ASeries->at(i), ASeries);
        const QPair<QPoint, QString> key(p.toPoint(), text);
        if (ADone.contains(key))
            continue;
        ADone << key;
        const double w = fm.horizontalAdvance(text);
        QPointF at;
        // The direction points away from the plot's centre, or straight up when the point is
        // within half a pixel of it. The text lies left of the point when the direction points
        // left, right of it when it points right and centred otherwise, and moves down by the
        // ascent when the direction points down.
        if (polar) {
            // Outwards from the centre, beside the point.
            QPointF d = p - centre;
            const double len = std::hypot(d.x(), d.y());
            d = len > 0.5 ? d / len : QPointF(0, -1);
            at = p + d * 8.0 +
                 QPointF(d.x() < -0.2 ? -w : (d.x() > 0.2 ? 0.0 : -w / 2),
                         d.y() > 0.2 ? fm.ascent() : 0.0);
        } else {
            // Above the point, centred.
            at = QPointF(p.x() - w / 2, p.y() - 10.0 - fm.descent());
        }
        QPainterPath path;
        path.addText(at, FFont, text);
        // A white halo keeps the text readable over lines and grid.
        APainter->setPen(
            QPen(QColor(255, 255, 255, 230), 3.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        APainter->setBrush(Qt::NoBrush);
        APainter->drawPath(path);
        APainter->setPen(Qt::NoPen);
        APainter->setBrush(QColor(40, 40, 40));
        APainter->drawPath(path);
    }
}

} // namespace lumo::ui
