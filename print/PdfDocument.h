#pragma once
// Recorded report pages as a PDF document: every page keeps its own size and orientation, and
// its texts stay texts (a PDF reader can search and copy them).

#include <QByteArray>
#include <QString>
#include <vector>

class QPicture;

namespace lumo {

/// A recorded page and the resolution it was recorded at; its size is its bounding rectangle.
struct TPdfPage {
    const QPicture* Picture; // Not owned.
    int Dpi;
};

/// The pages as a PDF document titled ATitle.
QByteArray PdfDocument(const std::vector<TPdfPage>& APages, const QString& ATitle);

/// Saves PdfDocument to a file, whole or not at all (EFileError when it cannot be written).
void SavePdf(const QString& AFileName, const std::vector<TPdfPage>& APages, const QString& ATitle);

} // namespace lumo
