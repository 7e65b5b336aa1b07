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
    // The groove and the ticks first, then the highlighted range, then the handle over it.
    opt.subControls = QStyle::SC_SliderGroove | QStyle::SC_SliderTickmarks;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
    const QRect groove =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderGroove, this);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    if (FSelEnd > minimum()) {
        // The handle's centre travels over the groove less half a handle at each end.
        const int span = groove.width() - handle.width();
        const int x0 = groove.left() + handle.width() / 2;
        const int x1 = x0 + QStyle::sliderPositionFromValue(minimum(), maximum(), FSelEnd, span,
                                                            opt.upsideDown);
        const int h = std::max(4, groove.height() / 2);
        const QRect range(QPoint(x0, groove.center().y() - h / 2),
                          QPoint(x1, groove.center().y() + h / 2));
        painter.fillRect(range, palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled,
                                                QPalette::Highlight));
    }
    opt.subControls = QStyle::SC_SliderHandle;
    style()->drawComplexControl(QStyle::CC_Slider, &opt, &painter, this);
}

} // namespace lumo::ui
