#include "base/SafeFileWriter.h"

#include "base/Errors.h"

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
}

void TSafeFileWriter::Commit() {
    // The buffered bytes are flushed here, not left to commit: commit ignores a failure of that
    // last flush (a full disk, a size limit) and would put a cut file in place.
    if (!FFile.flush() || !FFile.commit())
        Fail();
}

} // namespace lumo
