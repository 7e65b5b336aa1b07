#pragma once
// A three-dimensional wire chart painted with QPainter from projected points: series of points
// joined by lines in a box whose floor spans two axes and whose height is the third. The same
// painting serves the screen, images, SVG and the printer.

#include <QColor>
#include <QList>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QVector3D>
#include <QWidget>

namespace lumo::ui {

/// A point of a wire series: its place in axis positions and its colour.
struct TWirePoint {
    QVector3D Pos; ///< x on the bottom axis, y on the vertical axis, z on the depth axis
    QColor Color;
};

/// Points joined by lines; the points are drawn as discs unless they are hidden.
struct TWireSeries {
    QList<TWirePoint> Points;
    QColor LineColor;
    qreal LineWidth = 2;
    bool ShowPoints = true;
};

/// An axis of the chart: its title and a label for each position 0, 1, ...
struct TWireAxis {
    QString Title;
    QStringList Labels;
};

/// The chart. Rotation and elevation are in degrees (0..360); 315 and 330 look at the box from
/// the front left and from above. Zoom is in percent; 60 fits the box to the window.
class TFunctionChart : public QWidget {
    Q_OBJECT
public:
    explicit TFunctionChart(QWidget* AParent = nullptr);

    static constexpr int DefaultRotation = 315;
    static constexpr int DefaultElevation = 330;
    static constexpr int DefaultZoom = 60;

    void ClearSeries();
    void AddSeries(const TWireSeries& ASeries);
    const QList<TWireSeries>& Series() const { return FSeries; }

    /// The axes: vertical (the function's values), bottom and depth.
    void SetAxes(const TWireAxis& AVertical, const TWireAxis& ABottom, const TWireAxis& ADepth);
    const TWireAxis& VerticalAxis() const { return FVertical; }
    const TWireAxis& BottomAxis() const { return FBottom; }
    const TWireAxis& DepthAxis() const { return FDepth; }

    QString Title() const { return FTitle; }
    void SetTitle(const QString& ATitle);
    QString Subtitle() const { return FSubtitle; }
    void SetSubtitle(const QString& ASubtitle);

    int Rotation() const { return FRotation; }
    void SetRotation(int ADegrees);
    int Elevation() const { return FElevation; }
    void SetElevation(int ADegrees);
    int Zoom() const { return FZoom; }
    void SetZoom(int APercent);
    /// The point size of the title, the axis titles and labels; the subtitle is 2 smaller.
    int FontSize() const { return FFontSize; }
    void SetFontSize(int APoints);

    /// How far the axis titles stand off their labels, in half widths of a figure.
    int Indent() const { return FIndent; }
    void SetIndent(int AFigures);

    /// Where a point in axis positions lands when the chart is painted into ARect.
    QPointF Project(const QVector3D& APos, const QRectF& ARect) const;
    /// Paints the whole chart into ARect.
    void Paint(QPainter& APainter, const QRect& ARect) const;

Q_SIGNALS:
    /// A drag with the left button ended: from where it started to where it ended.
    void Dragged(const QPoint& ADelta);
    void DoubleClicked();

protected:
    void paintEvent(QPaintEvent* AEvent) override;
    void mousePressEvent(QMouseEvent* AEvent) override;
    void mouseReleaseEvent(QMouseEvent* AEvent) override;
    void mouseDoubleClickEvent(QMouseEvent* AEvent) override;

private:
    struct TView;
    TView MakeView(const QRectF& ARect) const;

    QList<TWireSeries> FSeries;
    TWireAxis FVertical;
    TWireAxis FBottom;
    TWireAxis FDepth;
    QString FTitle;
    QString FSubtitle;
    int FRotation = DefaultRotation;
    int FElevation = DefaultElevation;
    int FZoom = DefaultZoom;
    int FFontSize = 11;
    int FIndent = 10;
    QPoint FMousePos;
    bool FDragging = false;
};

} // namespace lumo::ui
