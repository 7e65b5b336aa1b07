/*
 * Renders a chart, given as a painting callback, into the forms it can leave the program in. These
 * are a white-backed raster image, an SVG document in memory, clipboard data holding both, and a
 * file in the format picked by the save dialog's filter index. Each form calls the painter afresh
 * with a rectangle of the requested size at the origin. The SVG and the bitmap on the clipboard
 * therefore match only when the painter draws the same thing each time.
 */
#include "ui/common/PictureExport.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>
#include <QPainter>
#include <QSvgGenerator>

namespace lumo::ui {

namespace {

// Zero or negative sides become 1, e.g. 0x50 gives 1x50, so no empty image or SVG is made.
QSize ValidSize(const QSize& ASize) {
    return ASize.expandedTo(QSize(1, 1));
}

QByteArray EncodeImage(const QImage& AImage, const char* AFormat) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // A failed encoding gives an empty array, which SavePicture treats as a write failure.
    if (!AImage.save(&buffer, AFormat))
        return {};
    return bytes;
}

} // namespace

QImage PictureImage(const TPicturePainter& APaint, const QSize& ASize, qreal ADpr) {
    const QSize size = ValidSize(ASize);
    ADpr = std::max<qreal>(ADpr, 1.0);
    // The pixel size is the logical size times the ratio: 200x100 at 2.0 gives a 400x200 image.
    // setDevicePixelRatio lets the painter keep working in the logical 200x100 rectangle.
    QImage image((QSizeF(size) * ADpr).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ADpr);
    // A new QImage's pixels are not initialised, so the background is filled before painting.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    APaint(painter, QRect(QPoint(0, 0), size));
    painter.end();
    return image;
}

QByteArray PictureSvg(const TPicturePainter& APaint, const QSize& ASize, const QString& ATitle) {
    const QSize size = ValidSize(ASize);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(size);
    // A view box equal to the size makes one SVG unit one logical pixel.
    svg.setViewBox(QRect(QPoint(0, 0), size));
    svg.setTitle(ATitle);
    svg.setDescription(QStringLiteral("LUMO"));
    QPainter painter(&svg);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(QRect(QPoint(0, 0), size), Qt::white);
    APaint(painter, QRect(QPoint(0, 0), size));
    // Painting is ended before the bytes are returned, so the generator has written the whole
    // document.
    painter.end();
    return bytes;
}

QMimeData* PictureMimeData(const TPicturePainter& APaint, const QSize& ASize,
                           const QString& ATitle) {
    // The caller owns the returned data; CopyPicture hands it to the clipboard, which takes
    // ownership.
    auto* data = new QMimeData;
    data->setData(QStringLiteral("image/svg+xml"), PictureSvg(APaint, ASize, ATitle));
    // Twice the pixels: a pasted bitmap stays sharp when it is printed.
    const QImage image = PictureImage(APaint, ASize, 2.0);
    // The image goes in both as the platform's native image form and as explicit PNG bytes.
    data->setImageData(image);
    data->setData(QStringLiteral("image/png"), EncodeImage(image, "PNG"));
    return data;
}

void CopyPicture(const TPicturePainter& APaint, const QSize& ASize, const QString& ATitle) {
    QApplication::clipboard()->setMimeData(PictureMimeData(APaint, ASize, ATitle));
}

QString PictureFilter() {
    // The entries are separated by "|" and numbered from 1, which matches the cases of
    // SavePicture.
    return QStringLiteral("Slika PNG (*.png)|*.png|Bitmap (*.bmp)|*.bmp|Slika SVG (*.svg)|*.svg");
}

void SavePicture(const QString& AFileName, int AFilterIndex, const TPicturePainter& APaint,
                 const QSize& ASize, const QString& ATitle) {
    QByteArray bytes;
    // Index 1, and any index other than 2 or 3, writes PNG.
    switch (AFilterIndex) {
    case 3:
        bytes = PictureSvg(APaint, ASize, ATitle);
        break;
    case 2:
        bytes =
            EncodeImage(PictureImage(APaint, ASize).convertToFormat(QImage::Format_RGB32), "BMP");
        break;
    default:
        bytes = EncodeImage(PictureImage(APaint, ASize), "PNG");
        break;
    }
    // An empty result raises the error before the file is touched.
    if (bytes.isEmpty())
        throw EFileError(QStringLiteral("Cannot write file \"%1\".").arg(AFileName));
    WriteFileAtomic(AFileName, bytes);
}

} // namespace lumo::ui
