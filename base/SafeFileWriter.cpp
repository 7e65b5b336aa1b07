#include "base/SafeFileWriter.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QFile>
#include <QSaveFile>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#endif

namespace lumo {

TSafeFileWriter::TSafeFileWriter(const QString& AFileName)
    : FFileName(AFileName), FInPlace(IsSpecialFile(AFileName)) {
    Open();
}

TSafeFileWriter::~TSafeFileWriter() = default;

void TSafeFileWriter::Open() {
    if (FInPlace)
        FFile = std::make_unique<QFile>(FFileName);
    else
        FFile = std::make_unique<QSaveFile>(FFileName);
    FWritten = 0;
    FSent = 0;
    // Unbuffered: a write that stops short is retried for the rest, so that a failure carries
    // the system's reason (a buffered flush that stops short reports an unknown error).
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(FFileName, FFile->errorString()));
}

void TSafeFileWriter::Fail() {
    throw EFileError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, FFile->errorString()));
}

void TSafeFileWriter::Write(QByteArrayView ABytes) {
    if (ABytes.isEmpty())
        return;
    if (!WriteAllBytes(*FFile, QByteArray::fromRawData(ABytes.data(), ABytes.size())))
        Fail();
    FWritten += ABytes.size();
    StartWriteback();
}

void TSafeFileWriter::StartWriteback() {
#ifdef Q_OS_LINUX
    // Every few megabytes the bytes written so far are sent on to the disk, without waiting.
    if (FInPlace || FWritten - FSent < (qint64(8) << 20))
        return;
    sync_file_range(FFile->handle(), FSent, FWritten - FSent, SYNC_FILE_RANGE_WRITE);
    FSent = FWritten;
#endif
}

void TSafeFileWriter::Commit() {
    // Nothing is buffered (the file is unbuffered); a failed flush is still told here, not left
    // to commit, which ignores it and would put a cut file in place.
    if (!FFile->flush())
        Fail();
    if (auto* save = dynamic_cast<QSaveFile*>(FFile.get())) {
        if (!save->commit())
            Fail();
    } else {
        FFile->close();
    }
}

void TSafeFileWriter::Restart() {
    if (FInPlace)
        return;
    FFile.reset(); // the temporary file is removed
    Open();
}

} // namespace lumo
