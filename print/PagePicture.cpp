/*
 * Replays a recorded page on a painter at a scale that does not depend on the device's resolution.
 */
#include "print/PagePicture.h"

#include <QPaintDevice>
#include <QPainter>
#include <QPicture>

namespace lumo {

void PlayPage(QPainter* APainter, const QPicture& APage, qreal AScale, QPointF AAt) {
    const int deviceDpi = APainter->device()->logicalDpiX();
    const int pictureDpi = APage.logicalDpiX();
    // For a 96 dpi device and a 72 dpi picture, implicit is 1.333, so scale 1 is drawn at 0.75.
    const qreal implicit =
        deviceDpi > 0 && pictureDpi > 0 ? static_cast<qreal>(deviceDpi) / pictureDpi : 1.0;
    APainter->save();
    APainter->translate(AAt);
    APainter->scale(AScale / implicit, AScale / implicit);
    APainter->drawPicture(0, 0, APage);
    APainter->restore();
}

} // namespace lumo
