#pragma once
// Playing a recorded report page on any device at a chosen scale.

#include <QPointF>

class QPainter;
class QPicture;

namespace lumo {

/// Draws APage with its top-left corner at AAt (in the painter's coordinates), one recorded
/// pixel becoming AScale pixels of the painter. (Qt itself scales a picture by the ratio of
/// the device's logical resolution to the picture's; that ratio is taken out here, so that the
/// result does not depend on the screen the program runs on.)
void PlayPage(QPainter* APainter, const QPicture& APage, qreal AScale, QPointF AAt = {});

} // namespace lumo
