#pragma once
// GIF encoding of report pictures (giflib), for embedding drawings in HTML.

#include "reports/ReportTypes.h"

#include <QByteArray>

namespace lumo {

/// The image as a GIF file in memory. Pixels with alpha below 128 and, when ATransparent is set,
/// the pixels of the colour of the bottom-left pixel become transparent. Images of more than 255
/// colours are reduced to a palette. A null image gives an empty result; EFileError when the
/// encoder fails.
QByteArray EncodeGif(const TRgbaImage& AImage, bool ATransparent = true);

} // namespace lumo
