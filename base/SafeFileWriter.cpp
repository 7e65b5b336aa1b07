#include "base/SafeFileWriter.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <system_error>

#ifdef Q_OS_LINUX
#include <fcntl.h>
#include <unistd.h>
#endif

namespace lumo {

TSafeFileWriter::TSafeFileWriter(const QString& AFileName)
    : FFileName(AFileName), FInPlace(IsSpecialFile(AFileName)) {
    Open();
    ReleaseTarget();
}

TSafeFileWriter::~TSafeFileWriter() {
    WaitForRelease();
}

void TSafeFileWriter::ReleaseTarget() {
#ifdef Q_OS_LINUX
    // Only the cache: the file's bytes stay as they are until the rename, and after a failure.
    const QFileInfo target(FFileName);
    if (FInPlace || !target.isFile() || target.size() < (qint64(8) << 20))
        return;
    auto release = [path = QFile::encodeName(target.absoluteFilePath())] {
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
        ::close(fd);
    };
    try {
        FRelease = std::thread(release);
    } catch (const std::system_error&) {
        // No thread to spare: the pages are freed by the rename, as without this.
    }
#endif
}

void TSafeFileWriter::WaitForRelease() {
    if (FRelease.joinable())
        FRelease.join();
}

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
        WaitForRelease();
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
