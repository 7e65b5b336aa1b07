/*
 * Classifies an attribute into one of the node kinds and draws a picture for each kind. Basic
 * attributes are squares: white without a scale, green with one, and light green with two chain
 * links when linked. Aggregates are circles: white, blue, half blue, or pink with a red cross.
 * NodePicture builds every icon on its first call, at four sizes each, and returns references into
 * that static table.
 */
#include "ui/common/NodePictures.h"

#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <array>
#include <cmath>

namespace lumo::ui {

// A link is checked before the scale, so a linked basic attribute is nkLinked whether or not it
// has a scale.
int NodeKindOf(const TLumoAttribute* AAtt) {
    if (AAtt->IsBasic()) {
        if (AAtt->Link() != nullptr)
            return nkLinked;
        return AAtt->Scale() != nullptr ? nkBasic : nkBasicNoScale;
    }
    if (const TLumoFunction* f = AAtt->Funct())
        return std::fabs(f->Determined() - 1.0) <= 1e-12 ? nkAggregateFull : nkAggregatePart;
    return AAtt->CanCreateFunction() ? nkAggregateEmpty : nkAggregateNone;
}

namespace {

QPixmap DrawPicture(int AKind, int ASize) {
    QPixmap pix(ASize, ASize);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = ASize;
    const QRectF box(s * 0.15, s * 0.15, s * 0.7, s * 0.7);
    const QColor leaf(40, 140, 60);
    const QColor node(40, 90, 190);
    // The outline grows with the icon: 1 pixel at sizes 16 and 24, 2 at 32, and 3 at 48.
    p.setPen(QPen(QColor(50, 50, 50), std::max(1.0, s / 16)));
    switch (AKind) {
    case nkBasicNoScale:
        p.setBrush(Qt::white);
        p.drawRect(box);
        break;
    case nkBasic:
        p.setBrush(leaf);
        p.drawRect(box);
        break;
    case nkLinked: {
        p.setBrush(leaf.lighter(150));
        p.drawRect(box);
        // Two chain links across the square.
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::black, std::max(1.0, s / 10)));
        p.drawEllipse(QRectF(s * 0.22, s * 0.38, s * 0.34, s * 0.24));
        p.drawEllipse(QRectF(s * 0.44, s * 0.38, s * 0.34, s * 0.24));
        break;
    }
    case nkAggregateEmpty:
        p.setBrush(Qt::white);
        p.drawEllipse(box);
        break;
    case nkAggregateFull:
        p.setBrush(node);
        p.drawEllipse(box);
        break;
    case nkAggregatePart: {
        p.setBrush(Qt::white);
        p.drawEllipse(box);
        // The lower half filled: part of the rules is known.
        QPainterPath half;
        half.moveTo(box.center());
        // Qt angles run counter-clockwise from three o'clock, so starting at 180 degrees and
        // sweeping 180 passes through the bottom. Because the path begins at the centre, closing
        // it makes a half disc.
        half.arcTo(box, 180, 180);
        half.closeSubpath();
        p.setBrush(node);
        p.drawPath(half);
        break;
    }
    case nkAggregateNone:
    // Any out-of-range kind falls to the crossed circle as well.
    default:
        p.setBrush(QColor(240, 200, 200));
        p.drawEllipse(box);
        p.setPen(QPen(QColor(190, 30, 30), std::max(1.0, s / 8)));
        p.drawLine(QPointF(s * 0.3, s * 0.3), QPointF(s * 0.7, s * 0.7));
        p.drawLine(QPointF(s * 0.7, s * 0.3), QPointF(s * 0.3, s * 0.7));
        break;
    }
    return pix;
}

} // namespace

const QIcon& NodePicture(int AKind) {
    // A function-local static is built once, on the first call, and the C++ rules make that
    // initialisation happen only once even with several threads.
    static const std::array<QIcon, NodeKindCount> pictures = [] {
        std::array<QIcon, NodeKindCount> icons;
        for (int k = 0; k < NodeKindCount; ++k)
            for (int size : {16, 24, 32, 48})
                icons[k].addPixmap(DrawPicture(k, size));
        return icons;
    }();
    // Out-of-range kinds are clamped: -1 gives kind 0 and 9 gives kind 6.
    return pictures[std::clamp(AKind, 0, NodeKindCount - 1)];
}

} // namespace lumo::ui
