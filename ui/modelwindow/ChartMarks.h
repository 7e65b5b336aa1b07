#pragma once
// What Qt Charts does not draw by itself: a text at each point of a series (the series' own
// point labels share one format) and an arrowhead at the end of a series that stands for an
// arrow. The marks follow the plot area when the chart is resized.

#include <QFont>
#include <QGraphicsObject>
#include <QPair>
#include <QPoint>
#include <QStringList>

class QChart;
class QXYSeries;

namespace lumo::ui {

/// The marks of one chart: a graphics item above the chart's series.
class TChartMarks : public QGraphicsObject {
    Q_OBJECT
public:
    /// Becomes a child item of AChart.
    explicit TChartMarks(QChart* AChart);

    /// The texts drawn at a series' points, one per point; blank texts draw nothing.
    static void SetPointLabels(QXYSeries* ASeries, const QStringList& ALabels);
    static QStringList PointLabels(const QXYSeries* ASeries);
    /// A series of two points drawn as an arrow from the first to the second.
    static void SetArrow(QXYSeries* ASeries, bool AArrow);
    static bool IsArrow(const QXYSeries* ASeries);

    void SetLabelFont(const QFont& AFont);

    QRectF boundingRect() const override;
    void paint(QPainter* APainter, const QStyleOptionGraphicsItem* AOption,
               QWidget* AWidget) override;

private:
    void DrawArrowHead(QPainter* APainter, QXYSeries* ASeries) const;
    void DrawLabels(QPainter* APainter, QXYSeries* ASeries,
                    QList<QPair<QPoint, QString>>& ADone) const;

    QChart* FChart; // the chart this item belongs to; not owned
    QFont FFont;
};

} // namespace lumo::ui
