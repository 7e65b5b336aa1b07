#include "print/PdfDocument.h"

#include "base/Encoding.h"
#include "print/PagePicture.h"

#include <QBuffer>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>

namespace lumo {

namespace {

/// The page layout of a recorded page: its size in millimetres (an A4 page recorded in pixels
/// is still called A4), no margins: the margins are part of the drawing.
QPageLayout LayoutOf(const TPdfPage& APage) {
    const QRect r = APage.Picture->boundingRect();
    const double dpi = APage.Dpi > 0 ? APage.Dpi : 300;
    const double w = r.width() * 25.4 / dpi;
    const double h = r.height() * 25.4 / dpi;
    const bool landscape = w > h;
    const QPageSize size(landscape ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Millimeter, QString(),
                         QPageSize::FuzzyMatch);
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

} // namespace

QByteArray PdfDocument(const std::vector<TPdfPage>& APages, const QString& ATitle) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setTitle(ATitle);
        writer.setCreator(QStringLiteral("LUMO"));
        const int dpi = APages.empty() || APages.front().Dpi <= 0 ? 300 : APages.front().Dpi;
        writer.setResolution(dpi);
        if (!APages.empty())
            writer.setPageLayout(LayoutOf(APages.front()));
        QPainter painter(&writer);
        for (size_t i = 0; i < APages.size(); ++i) {
            const TPdfPage& page = APages[i];
            if (i > 0) {
                // A new layout takes effect with the next page.
                writer.setPageLayout(LayoutOf(page));
                writer.newPage();
            }
            PlayPage(&painter, *page.Picture,
                     page.Dpi > 0 ? static_cast<qreal>(dpi) / page.Dpi : 1.0);
        }
        painter.end();
    }
    return bytes;
}

void SavePdf(const QString& AFileName, const std::vector<TPdfPage>& APages, const QString& ATitle) {
    WriteFileAtomic(AFileName, PdfDocument(APages, ATitle));
}

} // namespace lumo
