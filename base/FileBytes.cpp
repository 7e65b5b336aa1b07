/*
 * Loads a whole file's bytes for reading. TFileBytes opens the file and maps a non-empty regular
 * file, wrapping the mapping in a QByteArray without copying; anything else is read into memory.
 * IsBlankText checks bytes for whitespace only.
 */
#include "base/FileBytes.h"

#include "base/Errors.h"

#include <QFileInfo>

#ifdef Q_OS_LINUX
#include <sys/mman.h>
#endif

namespace lumo {

TFileBytes::TFileBytes(const QString& AFileName) : FFile(AFileName) {
    if (!FFile.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, FFile.errorString()));
    const qint64 size = FFile.size();
    // An empty or non-regular file (a pipe, a device) is not mapped, and a failed map returns
    // null; both fall back to readAll.
    if (QFileInfo(FFile).isFile() && size > 0)
        FMap = FFile.map(0, size);
    if (FMap == nullptr) {
        FBytes = FFile.readAll();
        return;
    }
#ifdef Q_OS_LINUX
    // The file is read through once, from start to end.
    madvise(FMap, static_cast<size_t>(size), MADV_SEQUENTIAL);
    madvise(FMap, static_cast<size_t>(size), MADV_WILLNEED);
#endif
    FBytes = QByteArray::fromRawData(reinterpret_cast<const char*>(FMap), size);
}

TFileBytes::~TFileBytes() {
    // FBytes points into the mapping, so it is dropped before the pages are unmapped.
    FBytes = QByteArray();
    if (FMap != nullptr)
        FFile.unmap(FMap);
}

bool IsBlankText(const QByteArray& ABytes) {
    const qsizetype from = ABytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    for (qsizetype i = from; i < ABytes.size(); ++i) {
        const char c = ABytes[i];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r' && c != '\v' && c != '\f')
            return false;
    }
    return true;
}

} // namespace lumo
