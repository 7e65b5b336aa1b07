#include "base/SafeFileWriter.h"

#include "base/Errors.h"

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace lumo {

TSafeFileWriter::TSafeFileWriter(const QString& AFileName) : FFile(AFileName) {
    if (!FFile.open(QIODevice::WriteOnly))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, FFile.errorString()));
}

void TSafeFileWriter::Fail() {
    throw EFileError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FFile.fileName(), FFile.errorString()));
}

void TSafeFileWriter::Write(QByteArrayView ABytes) {
    if (FFile.write(ABytes.data(), ABytes.size()) != ABytes.size())
        Fail();
    StartWriteback();
}

void TSafeFileWriter::StartWriteback() {
#ifdef Q_OS_LINUX
    // Every few megabytes the bytes written so far are sent on to the disk, without waiting.
    const qint64 written = FFile.pos();
    if (written - FSent < (qint64(8) << 20) || !FFile.flush())
        return;
    sync_file_range(FFile.handle(), FSent, written - FSent, SYNC_FILE_RANGE_WRITE);
    FSent = written;
#endif
}

void TSafeFileWriter::Commit() {
    // The buffered bytes are flushed here, not left to commit: commit ignores a failure of that
    // last flush (a full disk, a size limit) and would put a cut file in place.
    if (!FFile.flush() || !FFile.commit())
        Fail();
}

} // namespace lumo
