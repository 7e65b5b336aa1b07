#include "ui/editors/SelTrackBar.h"

#include <QPainter>
#include <QStyleOptionSlider>
#include <algorithm>

namespace lumo::ui {

TSelTrackBar::TSelTrackBar(QWidget* AParent) : QSlider(Qt::Horizontal, AParent) {}

void TSelTrackBar::SetSelEnd(int AValue) {
    const int value = std::clamp(AValue, minimum(), maximum());
    if (value == FSelEnd)
        return;
    FSelEnd = value;
    update();
}

void TSelTrackBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The groove is drawn here and not by the style: some styles fill it up to the handle, which
    // would hide the range. The range runs from the minimum to SelEnd, the handle sits over it.
    const int h = std::max(6, groove.height() / 2);
    const QRect bar(groove.left(), groove.center().y() - h / 2, groove.width(), h);
    const QPalette::ColorGroup group = isEnabled() ? QPalette::Active : QPalette::Disabled;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(palette().color(group, QPalette::Mid));
    painter.setBrush(palette().color(group, QPalette::Base));
    painter.drawRoundedRect(QRectF(bar).adjusted(0.5, 0.5, -0.5, -0.5), 2, 2);
    // Positions along the groove: the handle's centre travels over it less half a handle at each
    // end.
    const int span = groove.width() - handle.width();
    auto xOf = [&](int AValue) {
        return groove.left() + handle.width() / 2 +
               QStyle::sliderPositionFromValue(minimum(), maximum(), AValue, span, opt.upsideDown);
    };
    if (FSelEnd > minimum())
        painter.fillRect(
            QRect(QPoint(bar.left() + 1, bar.top() + 1), QPoint(xOf(FSelEnd), bar.bottom() - 1)),
            palette().color(group, QPalette::Highlight));
    if (tickPosition() != NoTicks && tickInterval() > 0) {
        painter.setPen(palette().color(group, QPalette::WindowText));
        const int top = handle.bottom() + 2;
        for (int v = minimum(); v <= maximum(); v += tickInterval())
            painter.drawLine(xOf(v), top, xOf(v), top + 3);
    }
    opt.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
}

} // namespace lumo::ui
