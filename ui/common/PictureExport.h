#pragma once
// Charts leave the program as pictures: the clipboard gets a vector form (SVG) beside a bitmap
// (PNG) so that a word processor takes the sharp one and an image editor the other; a saved
// chart is a PNG, BMP or SVG file.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>

class QMimeData;
class QPainter;
class QRect;

namespace lumo::ui {

/// Paints a picture into a rectangle of a device (a widget, an image, an SVG generator).
using TPicturePainter = std::function<void(QPainter& APainter, const QRect& ARect)>;

/// The picture painted at ASize (logical pixels) on a white background. ADpr > 1 gives a sharper
/// image of the same logical size.
QImage PictureImage(const TPicturePainter& APaint, const QSize& ASize, qreal ADpr = 1.0);

/// The picture as an SVG document of ASize, titled ATitle.
QByteArray PictureSvg(const TPicturePainter& APaint, const QSize& ASize, const QString& ATitle);

/// Clipboard data holding the picture as SVG ("image/svg+xml") and as an image (PNG).
QMimeData* PictureMimeData(const TPicturePainter& APaint, const QSize& ASize,
                           const QString& ATitle);

/// Puts PictureMimeData on the system clipboard.
void CopyPicture(const TPicturePainter& APaint, const QSize& ASize, const QString& ATitle);

/// The filter of the save dialog for pictures: PNG, BMP and SVG, in that order.
QString PictureFilter();

/// Writes the picture in the form of filter entry AFilterIndex of PictureFilter (1 PNG, 2 BMP,
/// 3 SVG). The file is replaced only when the new one is complete; raises EFileError otherwise.
void SavePicture(const QString& AFileName, int AFilterIndex, const TPicturePainter& APaint,
                 const QSize& ASize, const QString& ATitle);

} // namespace lumo::ui
