#include "cli/StreamOutput.h"

#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QFile>
#include <QSaveFile>

#include <cstdio>

namespace lumo::cli {

TStreamOutput::TStreamOutput(const QString& AFileName) : FFileName(AFileName) {
    if (AFileName.isEmpty() || IsStdStream(AFileName))
        return;
    if (IsSpecialFile(AFileName))
        FFile = std::make_unique<QFile>(AFileName);
    else
        FFile = std::make_unique<QSaveFile>(AFileName);
    // Unbuffered: the parts are large, and a failed write then carries the system's reason.
    if (!FFile->open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(AFileName, FFile->errorString()));
}

void TStreamOutput::Write(const QByteArray& ABytes) {
    if (ABytes.isEmpty())
        return;
    if (FFile) {
        if (!WriteAllBytes(*FFile, ABytes))
            Fail();
    } else if (std::fwrite(ABytes.constData(), 1, static_cast<size_t>(ABytes.size()), stdout) !=
               static_cast<size_t>(ABytes.size())) {
        StdOutFailed();
    }
}

void TStreamOutput::Commit() {
    if (FFile) {
        // The buffered bytes are flushed here, not left to commit: commit ignores a failure of
        // that last flush (a full disk, a size limit) and would put a cut file in place.
        if (!FFile->flush())
            Fail();
        if (auto* save = dynamic_cast<QSaveFile*>(FFile.get())) {
            if (!save->commit())
                Fail();
        } else {
            FFile->close();
        }
    } else {
        FlushStdOut();
    }
}

void TStreamOutput::Fail() {
    throw EFileError(
        QStringLiteral("Cannot write file \"%1\". %2").arg(FFileName, FFile->errorString()));
}

} // namespace lumo::cli
