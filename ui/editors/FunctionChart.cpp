/*
 * Draws a three-dimensional wire chart: a box made of back walls and a floor with grid lines,
 * labels and titles on three axes, and series of line segments and points inside the box. Each
 * setter stores its value and repaints. Paint builds a TView for the area left below the title and
 * subtitle, then draws the backdrop faces, the grid, the labels and the series from back to front.
 * Dragging and double-clicking only emit Dragged and DoubleClicked, so whoever owns the widget
 * decides how rotation and elevation change.
 */
#include "ui/editors/FunctionChart.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <numbers>

namespace lumo::ui {

namespace {

/// The box's height against its width and depth (both 1).
constexpr double BoxHeight = 0.75;

// The face fills are light so the grid lines and series stay visible over them.
const QColor FloorColor(234, 238, 244);
const QColor WallColor(245, 247, 250);
const QColor EdgeColor(150, 158, 170);
const QColor GridColor(208, 214, 223);
const QColor TextColor(40, 40, 40);

double Radians(double ADegrees) {
    return ADegrees * std::numbers::pi / 180.0;
}

/// Text placed beside a point: AAlign says which side of the text touches it.
void DrawAnchored(QPainter& APainter, const QPointF& AAt, Qt::Alignment AAlign,
                  const QString& AText) {
    // A 4000-unit square is placed so that the side named by AAlign passes through the point, and
    // drawText aligns the text to that side. For example, AlignRight|AlignVCenter at (100, 50)
    // gives a rect with left -3900 and top -1950, so its right edge is x = 100 and its middle is y
    // = 50.
    constexpr double Big = 4000;
    double left = AAt.x();
    if (AAlign & Qt::AlignRight)
        left -= Big;
    else if (AAlign & Qt::AlignHCenter)
        left -= Big / 2;
    double top = AAt.y();
    if (AAlign & Qt::AlignBottom)
        top -= Big;
    else if (AAlign & Qt::AlignVCenter)
        top -= Big / 2;
    APainter.drawText(QRectF(left, top, Big, Big), static_cast<int>(AAlign), AText);
}

/// The side of a text that faces a point from which the text lies in direction ADir.
Qt::Alignment AlignmentFor(const QPointF& ADir) {
    // Components between -0.35 and 0.35 count as centred. Device y grows downwards, so for
    // direction (-0.8, 0.6) the text lies left and below, and its right and top sides face the
    // point.
    Qt::Alignment align;
    align |=
        ADir.x() < -0.35 ? Qt::AlignRight : (ADir.x() > 0.35 ? Qt::AlignLeft : Qt::AlignHCenter);
    align |=
        ADir.y() > 0.35 ? Qt::AlignTop : (ADir.y() < -0.35 ? Qt::AlignBottom : Qt::AlignVCenter);
    return align;
}

QPointF Unit(const QPointF& AVector) {
    const double len = std::hypot(AVector.x(), AVector.y());
    // A vector of almost zero length falls back to straight down, so labels still get a direction.
    return len > 1e-9 ? AVector / len : QPointF(0, 1);
}

} // namespace

/// The projection of one painting: axis positions to the box and the box to the device.
struct TFunctionChart::TView {
    // Scale is device units per box unit. The counts are positions per axis and are never below 1.
    QPointF Centre;
    double Scale = 1;
    double CosA = 1, SinA = 0, CosT = 1, SinT = 0;
    int NX = 1, NY = 1, NZ = 1;

    /// A point of the box given by fractions 0..1 of width, height and depth, centred.
    static QVector3D Box(double AU, double AV, double AW) {
        // Width and depth span -0.5..0.5 and height spans -0.375..0.375, so the box is centred on
        // the origin that rotation turns around.
        return QVector3D(float(AU - 0.5), float((AV - 0.5) * BoxHeight), float(AW - 0.5));
    }
    static double Fraction(double APos, int ACount) {
        // Maps position 0..ACount-1 onto 0..1. For example, position 2 of 5 gives 0.5, and a lone
        // position sits in the middle.
        return ACount > 1 ? APos / (ACount - 1) : 0.5;
    }
    QVector3D FromPositions(const QVector3D& APos) const {
        return Box(Fraction(APos.x(), NX), Fraction(APos.y(), NY), Fraction(APos.z(), NZ));
    }
    /// Device point of a box point; ADepth grows away from the viewer.
    QPointF Screen(const QVector3D& ABox, double* ADepth = nullptr) const {
        // Turns the box about its vertical axis by the yaw, then tilts the result by the pitch.
        // Device y grows downwards, so the height is subtracted from the centre.
        const double x1 = ABox.x() * CosA + ABox.z() * SinA;
        const double d1 = -ABox.x() * SinA + ABox.z() * CosA;
        const double up = ABox.y() * CosT + d1 * SinT;
        if (ADepth != nullptr)
            *ADepth = -ABox.y() * SinT + d1 * CosT;
        return QPointF(Centre.x() + Scale * x1, Centre.y() - Scale * up);
    }
    double Depth(const QVector3D& ABox) const {
        double d = 0;
        Screen(ABox, &d);
        return d;
    }
};

TFunctionChart::TFunctionChart(QWidget* AParent) : QWidget(AParent) {
    setObjectName(QStringLiteral("FncChart"));
    setMinimumSize(320, 240);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    setCursor(Qt::OpenHandCursor);
    setAutoFillBackground(false);
    setToolTip(QStringLiteral("Povlecite za vrtenje in nagib; dvojni klik vrne privzeti pogled"));
}

void TFunctionChart::ClearSeries() {
    FSeries.clear();
    update();
}

void TFunctionChart::AddSeries(const TWireSeries& ASeries) {
    FSeries << ASeries;
    update();
}

void TFunctionChart::SetAxes(const TWireAxis& AVertical, const TWireAxis& ABottom,
                             const TWireAxis& ADepth) {
    FVertical = AVertical;
    FBottom = ABottom;
    FDepth = ADepth;
    update();
}

void TFunctionChart::SetTitle(const QString& ATitle) {
    FTitle = ATitle;
    update();
}

void TFunctionChart::SetSubtitle(const QString& ASubtitle) {
    FSubtitle = ASubtitle;
    update();
}

void TFunctionChart::SetRotation(int ADegrees) {
    FRotation = ADegrees;
    update();
}

void TFunctionChart::SetElevation(int ADegrees) {
    FElevation = ADegrees;
    update();
}

void TFunctionChart::SetZoom(int APercent) {
    FZoom = std::max(APercent, 0);
    update();
}

void TFunctionChart::SetIndent(int AFigures) {
    FIndent = std::max(AFigures, 0);
    update();
}

void TFunctionChart::SetFontSize(int APoints) {
    FFontSize = std::max(APoints, 1);
    update();
}

TFunctionChart::TView TFunctionChart::MakeView(const QRectF& ARect) const {
    TView view;
    // The counts come from the label lists and are raised to 1, so an axis without labels puts
    // every point in its middle.
    view.NX = std::max<int>(static_cast<int>(FBottom.Labels.size()), 1);
    view.NY = std::max<int>(static_cast<int>(FVertical.Labels.size()), 1);
    view.NZ = std::max<int>(static_cast<int>(FDepth.Labels.size()), 1);
    // Because of 360 minus the setting, the cosines stay the same and the sines change sign, so
    // the view turns against the set angles.
    const double yaw = Radians(360 - FRotation);
    const double pitch = Radians(360 - FElevation);
    view.CosA = std::cos(yaw);
    view.SinA = std::sin(yaw);
    view.CosT = std::cos(pitch);
    view.SinT = std::sin(pitch);
    view.Centre = ARect.center();
    // At the default zoom the box from the default view takes about two thirds of the area,
    // leaving room for the labels.
    const double fit = std::min(ARect.width() / 1.42, ARect.height() / 1.36) * 0.68;
    // The scale is proportional to the zoom. For example, a 710x680 area gives a fit of 340, and
    // twice DefaultZoom gives 680. Zoom 0 collapses the box to the centre point.
    view.Scale = fit * FZoom / DefaultZoom;
    return view;
}

QPointF TFunctionChart::Project(const QVector3D& APos, const QRectF& ARect) const {
    // The view is rebuilt from ARect on each call. The result matches the drawn points only when
    // ARect is the plot area that Paint uses below the title and subtitle.
    const TView view = MakeView(ARect);
    return view.Screen(view.FromPositions(APos));
}

void TFunctionChart::Paint(QPainter& APainter, const QRect& ARect) const {
    // Paired with restore at the end, so the caller's painter keeps its pen, brush, font and clip.
    APainter.save();
    APainter.setRenderHint(QPainter::Antialiasing);
    APainter.setRenderHint(QPainter::TextAntialiasing);
    APainter.setClipRect(ARect);
    APainter.fillRect(ARect, Qt::white);

    // Title and subtitle at the top.
    QFont titleFont = font();
    titleFont.setPointSizeF(FFontSize);
    titleFont.setBold(true);
    QFont subFont = font();
    // The subtitle is two points smaller than the title, but never below 1 point.
    subFont.setPointSizeF(std::max(FFontSize - 2, 1));
    QFont labelFont = font();
    labelFont.setPointSizeF(FFontSize);
    // Each title line that is drawn moves the plot area down by its height plus 2.
    double top = ARect.top() + 8;
    APainter.setPen(TextColor);
    if (!FTitle.isEmpty()) {
        APainter.setFont(titleFont);
        const QFontMetricsF fm(titleFont, APainter.device());
        APainter.drawText(QRectF(ARect.left(), top, ARect.width(), fm.height()), Qt::AlignCenter,
                          FTitle);
        top += fm.height() + 2;
    }
    if (!FSubtitle.isEmpty()) {
        APainter.setFont(subFont);
        const QFontMetricsF fm(subFont, APainter.device());
        APainter.setPen(QColor(90, 90, 90));
        APainter.drawText(QRectF(ARect.left(), top, ARect.width(), fm.height()), Qt::AlignCenter,
                          FSubtitle);
        top += fm.height() + 2;
    }
    const QRectF plot(ARect.left(), top, ARect.width(), ARect.bottom() - top);
    const TView view = MakeView(plot);

    // The three faces of the box that lie behind: for each pair of opposite faces the farther.
    const bool uBack = view.Depth(TView::Box(0, 0.5, 0.5)) > view.Depth(TView::Box(1, 0.5, 0.5));
    const bool vBack = view.Depth(TView::Box(0.5, 0, 0.5)) > view.Depth(TView::Box(0.5, 1, 0.5));
    const bool wBack = view.Depth(TView::Box(0.5, 0.5, 0)) > view.Depth(TView::Box(0.5, 0.5, 1));
    const double ub = uBack ? 0 : 1; // the back wall across the bottom axis
    const double vb = vBack ? 0 : 1; // the floor (or, seen from below, the ceiling)
    const double wb = wBack ? 0 : 1; // the back wall across the depth axis
    auto P = [&view](double u, double v, double w) { return view.Screen(TView::Box(u, v, w)); };
    auto face = [&](const QList<QPointF>& APoints, const QColor& AColor) {
        APainter.setPen(QPen(EdgeColor, 1));
        APainter.setBrush(AColor);
        APainter.drawPolygon(QPolygonF(APoints));
    };
    // The faces are filled first so the grid and the series lie over them. The front faces are
    // never filled, which keeps the inside of the box visible.
    face({P(ub, 0, 0), P(ub, 1, 0), P(ub, 1, 1), P(ub, 0, 1)}, WallColor);
    face({P(0, 0, wb), P(1, 0, wb), P(1, 1, wb), P(0, 1, wb)}, WallColor);
    face({P(0, vb, 0), P(1, vb, 0), P(1, vb, 1), P(0, vb, 1)}, FloorColor);
    // Grid lines at every position.
    APainter.setPen(QPen(GridColor, 1));
    // Uses the same rule as TView::Fraction, so grid lines meet the points of the series.
    auto fraction = [](int i, int n) { return n > 1 ? double(i) / (n - 1) : 0.5; };
    // Each bottom-axis position gets a line across the floor and a line up the back wall across
    // the depth axis. The two loops below do the same for the other axes.
    for (int i = 0; i < view.NX; ++i) {
        const double u = fraction(i, view.NX);
        APainter.drawLine(P(u, vb, 0), P(u, vb, 1));
        APainter.drawLine(P(u, 0, wb), P(u, 1, wb));
    }
    for (int i = 0; i < view.NZ; ++i) {
        const double w = fraction(i, view.NZ);
        APainter.drawLine(P(0, vb, w), P(1, vb, w));
        APainter.drawLine(P(ub, 0, w), P(ub, 1, w));
    }
    for (int i = 0; i < view.NY; ++i) {
        const double v = fraction(i, view.NY);
        APainter.drawLine(P(ub, v, 0), P(ub, v, 1));
        APainter.drawLine(P(0, v, wb), P(1, v, wb));
    }

    // Axis labels and titles, outwards from the box.
    APainter.setFont(labelFont);
    APainter.setPen(TextColor);
    const QFontMetricsF lfm(labelFont, APainter.device());
    // The front edge is on the side opposite the back face.
    const double uf = 1 - ub; // front
    const double wf = 1 - wb;
    const QPointF floorCentre = P(0.5, vb, 0.5);
    // A title stands off its axis beyond the labels and the indentation.
    const double figure = lfm.horizontalAdvance(QChar(0x2007));
    auto DrawTitle = [&](const QPointF& AAt, const QPointF& ADir, double AWidest,
                         const QString& ATitle) {
        if (ATitle.isEmpty())
            return;
        // Estimates how far the labels reach along the direction: the widest label for the
        // horizontal part and one line height for the vertical part. For example, with direction
        // (1, 0) and a widest label of 40, the title stands 50 plus the indent from its anchor.
        const double labels = std::abs(ADir.x()) * AWidest + std::abs(ADir.y()) * lfm.height();
        QFont f = labelFont;
        f.setBold(true);
        APainter.setFont(f);
        DrawAnchored(APainter, AAt + ADir * (10 + labels + FIndent * figure / 2),
                     AlignmentFor(ADir), ATitle);
        APainter.setFont(labelFont);
    };
    // Bottom axis: the front edge across the depth axis.
    {
        // The labels and the title go outwards, away from the floor centre through the middle of
        // the front edge, and start 6 units clear of it.
        const QPointF dir = Unit(P(0.5, vb, wf) - floorCentre);
        const Qt::Alignment align = AlignmentFor(dir);
        double widest = 0;
        for (int i = 0; i < FBottom.Labels.size(); ++i) {
            // One line lower, clear of the vertical axis' labels at the corner they share.
            DrawAnchored(APainter,
                         P(fraction(i, view.NX), vb, wf) + dir * 6 + QPointF(0, lfm.height()),
                         align, FBottom.Labels[i]);
            widest = std::max(widest, lfm.horizontalAdvance(FBottom.Labels[i]));
        }
        DrawTitle(P(0.5, vb, wf) + QPointF(0, lfm.height()), dir, widest, FBottom.Title);
    }
    // Depth axis: the front edge across the bottom axis.
    {
        // Same as for the bottom axis, on the other front edge of the floor.
        const QPointF dir = Unit(P(uf, vb, 0.5) - floorCentre);
        const Qt::Alignment align = AlignmentFor(dir);
        double widest = 0;
        for (int i = 0; i < FDepth.Labels.size(); ++i) {
            DrawAnchored(APainter, P(uf, vb, fraction(i, view.NZ)) + dir * 6, align,
                         FDepth.Labels[i]);
            widest = std::max(widest, lfm.horizontalAdvance(FDepth.Labels[i]));
        }
        DrawTitle(P(uf, vb, 0.5), dir, widest, FDepth.Title);
    }
    // Vertical axis: the outer vertical edge of the back walls that lies more to the left.
    {
        // These are the bottom ends of the two outer vertical edges of the back walls. On a tie in
        // x, the first one is used.
        const QPointF a = P(ub, 0, wf);
        const QPointF b = P(uf, 0, wb);
        const bool first = a.x() <= b.x();
        const double u = first ? ub : uf;
        const double w = first ? wf : wb;
        for (int i = 0; i < FVertical.Labels.size(); ++i) {
            const double v = fraction(i, view.NY);
            const QPointF at = P(u, v, w);
            // The direction is purely horizontal, away from the box's vertical centre line at that
            // height, so each label sits beside the edge at its own level.
            const QPointF dir = Unit(QPointF(at.x() - P(0.5, v, 0.5).x(), 0));
            DrawAnchored(APainter, at + dir * (6 + figure), AlignmentFor(dir), FVertical.Labels[i]);
        }
    }

    // The series, farther parts first.
    struct TPart {
        double Depth;
        // A line joins A and B; a point uses only A.
        int Kind; // 0 line, 1 point
        QPointF A, B;
        QColor Color;
        qreal Width;
    };
    std::vector<TPart> parts;
    for (const TWireSeries& s : FSeries) {
        // A series with fewer than two points adds no segments.
        for (int i = 0; i + 1 < s.Points.size(); ++i) {
            const QVector3D a = view.FromPositions(s.Points[i].Pos);
            const QVector3D b = view.FromPositions(s.Points[i + 1].Pos);
            // A segment is sorted by the depth of its midpoint.
            parts.push_back({view.Depth((a + b) / 2), 0, view.Screen(a), view.Screen(b),
                             s.LineColor, s.LineWidth});
        }
        if (s.ShowPoints)
            for (const TWirePoint& p : s.Points) {
                const QVector3D a = view.FromPositions(p.Pos);
                // A point covers the lines that end in it.
                parts.push_back({view.Depth(a) - 1e-3, 1, view.Screen(a), {}, p.Color, 0});
            }
    }
    // Farther parts are drawn first, so nearer ones paint over them. The stable sort keeps series
    // order among equal depths.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const TPart& x, const TPart& y) { return x.Depth > y.Depth; });
    // The dot size grows with the box, clamped to 3.5..7. For example, Scale 300 gives 5.
    const double radius = std::clamp(view.Scale / 60.0, 3.5, 7.0);
    for (const TPart& part : parts) {
        if (part.Kind == 0) {
            APainter.setPen(QPen(part.Color, part.Width, Qt::SolidLine, Qt::RoundCap));
            APainter.drawLine(part.A, part.B);
        } else {
            // The outline is a darker shade of the fill, so dots stand out over lines of the same
            // colour.
            APainter.setPen(QPen(part.Color.darker(160), 1));
            APainter.setBrush(part.Color);
            APainter.drawEllipse(part.A, radius, radius);
        }
    }
    APainter.restore();
}

void TFunctionChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    Paint(painter, rect());
}

void TFunctionChart::mousePressEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton) {
        // Only the press position is kept. The chart does not change while dragging, and the total
        // offset is reported on release.
        FMousePos = AEvent->position().toPoint();
        FDragging = true;
        setCursor(Qt::ClosedHandCursor);
    }
    QWidget::mousePressEvent(AEvent);
}

void TFunctionChart::mouseReleaseEvent(QMouseEvent* AEvent) {
    if (AEvent->button() == Qt::LeftButton && FDragging) {
        FDragging = false;
        setCursor(Qt::OpenHandCursor);
        const QPoint delta = AEvent->position().toPoint() - FMousePos;
        // A click without movement emits nothing.
        if (!delta.isNull())
            Q_EMIT Dragged(delta);
    }
    QWidget::mouseReleaseEvent(AEvent);
}

void TFunctionChart::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // Clearing the drag means the release that ends the double click emits no Dragged.
    FDragging = false;
    Q_EMIT DoubleClicked();
    QWidget::mouseDoubleClickEvent(AEvent);
}

} // namespace lumo::ui
