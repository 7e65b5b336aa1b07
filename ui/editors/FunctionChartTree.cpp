/*
 * Paints the chart tree's nodes and turns mouse presses into clicks on a named part of a node. A
 * private delegate draws each row's selection background and then, at fixed x offsets, the check
 * picture, the node picture and the text. HitTest measures a press against the same offset
 * constants, so each press maps back to the part drawn under it. The pictures are drawn on demand
 * by Picture from picture numbers kept in two data roles of each node. mousePressEvent makes the
 * pressed node current before it emits NodeClicked with the part that was hit.
 */
#include "ui/editors/FunctionChartTree.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

namespace lumo::ui {

namespace {

constexpr int Pic = 16; // picture size
constexpr int Gap = 3;  // space before and between the pictures
constexpr int CheckLeft = Gap;
constexpr int PictureLeft = CheckLeft + Pic + Gap;
// Offsets from a row's left edge: with Pic 16 and Gap 3, the check picture covers x 3 to 18, the
// node picture covers 22 to 37, and the text starts at 42.
constexpr int TextLeft = PictureLeft + Pic + Gap + 1;

// Each colour is used by a badge and by a check picture: ValueColor for the value axis, FirstColor
// for the first axis badge and for ctpCheckAxis, and FixedColor for the fixed badge and
// ctpCheckFixed.
const QColor ValueColor(130, 60, 150);
const QColor FirstColor(40, 90, 190);
const QColor SecondColor(20, 140, 130);
const QColor FixedColor(120, 120, 120);

/// An arrow along the picture: up (0), down (180), right (90) or left (270).
void Arrow(QPainter& p, double s, int ADegrees) {
    // The path is built pointing up around the origin, so moving the origin to the centre and
    // rotating by ADegrees gives all four directions from one shape; save and restore keep the
    // transform out of later drawing such as the digit.
    p.save();
    p.translate(s / 2, s / 2);
    p.rotate(ADegrees);
    QPainterPath path;
    // The tip is 0.34 s above the centre, the barbs reach 0.22 s to each side, and the shaft is
    // 0.16 s wide and ends 0.34 s below, so at s = 16 the arrow is about 11 pixels long.
    path.moveTo(0, -s * 0.34);
    path.lineTo(s * 0.22, -s * 0.06);
    path.lineTo(s * 0.08, -s * 0.06);
    path.lineTo(s * 0.08, s * 0.34);
    path.lineTo(-s * 0.08, s * 0.34);
    path.lineTo(-s * 0.08, -s * 0.06);
    path.lineTo(-s * 0.22, -s * 0.06);
    path.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPath(path);
    p.restore();
}

void Badge(QPainter& p, double s, const QColor& AColor) {
    // The outline is one pixel wide up to s = 16 and then grows as s / 16; the rounded square
    // keeps a margin of 6 percent of s on each side.
    p.setPen(QPen(AColor.darker(130), std::max(1.0, s / 16)));
    p.setBrush(AColor);
    p.drawRoundedRect(QRectF(s * 0.06, s * 0.06, s * 0.88, s * 0.88), s * 0.18, s * 0.18);
}

void Digit(QPainter& p, double s, const QString& ADigit) {
    QFont f = QApplication::font();
    f.setBold(true);
    // The pixel size is at least 4, so very small pictures still get a usable font; the digit goes
    // in the lower right quarter of the badge.
    f.setPixelSize(std::max(4, int(s * 0.42)));
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(s * 0.52, s * 0.5, s * 0.42, s * 0.46), Qt::AlignCenter, ADigit);
}

void CheckBox(QPainter& p, double s, bool AChecked, const QColor& AColor) {
    // A checked box is filled with a light tint of AColor and gets a tick in a darker tint; an
    // unchecked box stays white and has no tick.
    const QRectF box(s * 0.12, s * 0.12, s * 0.76, s * 0.76);
    p.setPen(QPen(QColor(90, 90, 90), std::max(1.0, s / 14)));
    p.setBrush(AChecked ? AColor.lighter(185) : QColor(Qt::white));
    p.drawRect(box);
    if (AChecked) {
        QPainterPath tick;
        tick.moveTo(s * 0.26, s * 0.52);
        tick.lineTo(s * 0.43, s * 0.7);
        tick.lineTo(s * 0.76, s * 0.3);
        p.setPen(QPen(AColor.darker(120), s / 8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    }
}

/// Paints the pictures and the text at fixed places, so that clicks can be told apart.
class TChartTreeDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* APainter, const QStyleOptionViewItem& AOption,
               const QModelIndex& AIndex) const override {
        // The style gets a copy with the text, icon and decoration cleared, so it paints only the
        // row's background and selection; the parts are then drawn here at the offsets HitTest
        // expects.
        QStyleOptionViewItem opt = AOption;
        initStyleOption(&opt, AIndex);
        const QWidget* widget = opt.widget;
        QStyle* style = widget != nullptr ? widget->style() : QApplication::style();
        // The selection background over the whole row, then the parts.
        const QString text = opt.text;
        opt.text.clear();
        opt.icon = QIcon();
        opt.features &= ~QStyleOptionViewItem::HasDecoration;
        style->drawControl(QStyle::CE_ItemViewItem, &opt, APainter, widget);
        const QRect r = AOption.rect;
        // This centres the picture vertically, for example at 4 pixels from the top in a 24 pixel
        // row.
        const int y = r.top() + (r.height() - Pic) / 2;
        const int check = AIndex.data(TFunctionChartTree::CheckPictureRole).toInt();
        // toInt of a missing role returns 0, which is ctpValueAxis, so the isValid test keeps
        // nodes without a check picture blank; ctpNone also leaves the column empty.
        if (AIndex.data(TFunctionChartTree::CheckPictureRole).isValid() && check >= 0)
            APainter->drawPixmap(r.left() + CheckLeft, y, TFunctionChartTree::Picture(check));
        const QVariant picture = AIndex.data(TFunctionChartTree::PictureRole);
        if (picture.isValid() && picture.toInt() >= 0)
            APainter->drawPixmap(r.left() + PictureLeft, y,
                                 TFunctionChartTree::Picture(picture.toInt()));
        // The text colour follows the selection, because the style no longer draws the text it was
        // given.
        const bool selected = opt.state & QStyle::State_Selected;
        APainter->setPen(opt.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        APainter->setFont(opt.font);
        APainter->drawText(r.adjusted(TextLeft, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
    }

    QSize sizeHint(const QStyleOptionViewItem& AOption, const QModelIndex& AIndex) const override {
        const QFontMetrics fm(AOption.font);
        // The width covers both picture columns plus 6 pixels after the text; the height is at
        // least Pic + 4 = 20, so a picture never touches the row's edges.
        return QSize(TextLeft + fm.horizontalAdvance(AIndex.data().toString()) + 6,
                     std::max(Pic + 4, fm.height() + 4));
    }
};

} // namespace

TFunctionChartTree::TFunctionChartTree(QWidget* AParent) : QTreeWidget(AParent) {
    setObjectName(QStringLiteral("ChartTreeView"));
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The tree never collapses: every value of a fixed argument stays in view.
    setItemsExpandable(false);
    setExpandsOnDoubleClick(false);
    setRootIsDecorated(false);
    setIndentation(18);
    // The delegate replaces the default painting, so the drawn parts line up with HitTest's
    // columns.
    setItemDelegate(new TChartTreeDelegate(this));
}

// APos is measured from the row's left edge. x in 3..18 gives cthCheck, but only when the node has
// a check picture to show; x in 22..37 gives cthPicture whatever the node carries; x from 42 gives
// cthLabel. The gaps and a null node give cthOther.
TChartTreeHit TFunctionChartTree::HitTest(const QTreeWidgetItem* ANode, const QPoint& APos) const {
    if (ANode == nullptr)
        return cthOther;
    const QRect r = visualItemRect(ANode);
    const int x = APos.x() - r.left();
    if (x >= CheckLeft && x < CheckLeft + Pic)
        return ANode->data(0, CheckPictureRole).isValid() &&
                       ANode->data(0, CheckPictureRole).toInt() >= 0
                   ? cthCheck
                   : cthOther;
    if (x >= PictureLeft && x < PictureLeft + Pic)
        return cthPicture;
    if (x >= TextLeft)
        return cthLabel;
    return cthOther;
}

void TFunctionChartTree::mousePressEvent(QMouseEvent* AEvent) {
    // The node is made current before the base handling and before the signal, so a slot that
    // reads currentItem sees the pressed node; a press on empty space only reaches the base class.
    QTreeWidgetItem* node = itemAt(AEvent->position().toPoint());
    if (node != nullptr)
        setCurrentItem(node);
    QTreeWidget::mousePressEvent(AEvent);
    // Only the left button emits NodeClicked; other buttons still get the base handling.
    if (node != nullptr && AEvent->button() == Qt::LeftButton)
        Q_EMIT NodeClicked(node, HitTest(node, AEvent->position().toPoint()));
}

// The base class's double-click handling never runs, and the press path emits NodeClicked again.
void TFunctionChartTree::mouseDoubleClickEvent(QMouseEvent* AEvent) {
    // A second click of a double click counts as a click of its own.
    mousePressEvent(AEvent);
}

QPixmap TFunctionChartTree::Picture(int APicture, int ASize) {
    // Without a QApplication the ratio is 1.
    const qreal dpr = qApp != nullptr ? qApp->devicePixelRatio() : 1.0;
    const int size = static_cast<int>(ASize * dpr);
    // The pixmap holds ASize times the device pixel ratio pixels and is then tagged with that
    // ratio, so it shows at ASize logical pixels; at ASize 16 and ratio 2 it holds 32 by 32
    // pixels.
    QPixmap pix(size, size);
    pix.fill(Qt::transparent);
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    const double s = size;
    // The badge is drawn before the arrow and the arrow before the digit, so each layer lies on
    // the one before. Numbers outside the enum, ctpNone among them, fall to the default case and
    // give a fully transparent picture.
    switch (APicture) {
    case ctpValueAxis:
    case ctpValueAxisRev:
        Badge(p, s, ValueColor);
        Arrow(p, s, APicture == ctpValueAxis ? 0 : 180);
        break;
    case ctpFirstAxis:
    case ctpFirstAxisRev:
        Badge(p, s, FirstColor);
        Arrow(p, s, APicture == ctpFirstAxis ? 90 : 270);
        Digit(p, s, QStringLiteral("1"));
        break;
    case ctpSecondAxis:
    case ctpSecondAxisRev:
        Badge(p, s, SecondColor);
        Arrow(p, s, APicture == ctpSecondAxis ? 90 : 270);
        Digit(p, s, QStringLiteral("2"));
        break;
    case ctpFixed: {
        Badge(p, s, FixedColor);
        // A pin: the argument stays at one value.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        // The pin's head is a disc and its needle a thin bar below it, both white on the grey
        // badge.
        p.drawEllipse(QPointF(s * 0.5, s * 0.38), s * 0.17, s * 0.17);
        p.drawRect(QRectF(s * 0.45, s * 0.45, s * 0.1, s * 0.34));
        break;
    }
    case ctpValue:
    case ctpChosenValue:
        p.setPen(QPen(QColor(70, 70, 70), std::max(1.0, s / 12)));
        // Only the chosen value gets a filled disc; the other values of a fixed argument stay
        // white.
        p.setBrush(APicture == ctpChosenValue ? QColor(230, 140, 20) : QColor(Qt::white));
        p.drawEllipse(QPointF(s / 2, s / 2), s * 0.28, s * 0.28);
        break;
    case ctpCheckValueAxis:
        CheckBox(p, s, true, ValueColor);
        break;
    case ctpCheckAxis:
        CheckBox(p, s, true, FirstColor);
        break;
    case ctpCheckFixed:
        CheckBox(p, s, false, FixedColor);
        break;
    default:
        break;
    }
    // The painter is ended before the ratio is set and the pixmap is returned.
    p.end();
    pix.setDevicePixelRatio(dpr);
    return pix;
}

} // namespace lumo::ui
