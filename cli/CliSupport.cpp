#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QFile>

#include <cstdio>
#include <unistd.h>

namespace lumo::cli {

void PrintError(const QString& message) {
    std::fprintf(stderr, "lumo-cli: %s\n", message.toUtf8().constData());
}

void PrintOut(const QString& text) {
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout);
}

bool IsStdStream(const QString& fileName) {
    return fileName == QLatin1String("-");
}

QByteArray ReadInput(const QString& fileName) {
    if (!IsStdStream(fileName))
        return ReadFileBytes(fileName);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot read standard input"));
    return in.readAll();
}

void WriteOutput(const QString& fileName, const QByteArray& bytes) {
    if (!fileName.isEmpty() && !IsStdStream(fileName)) {
        WriteFileAtomic(fileName, bytes);
        return;
    }
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
            static_cast<size_t>(bytes.size()) ||
        std::fflush(stdout) != 0)
        throw EFileError(QStringLiteral("Cannot write to standard output"));
}

InputFile::InputFile(const QString& fileName, const QString& suffix) : FPath(fileName) {
    if (!IsStdStream(fileName))
        return;
    const QByteArray bytes = ReadInput(fileName);
    FTemp = std::make_unique<QTemporaryFile>(QStringLiteral("lumo-stdin-XXXXXX") + suffix);
    if (!FTemp->open() || FTemp->write(bytes) != bytes.size() || !FTemp->flush())
        throw EFileError(QStringLiteral("Cannot keep standard input in a temporary file"));
    FPath = FTemp->fileName();
}

ProgressBar::ProgressBar(QString label, qint64 total)
    : FLabel(std::move(label)), FTotal(total), FEnabled(isatty(STDERR_FILENO) != 0) {
    FClock.start();
}

ProgressBar::~ProgressBar() {
    if (FShown)
        std::fputs("\n", stderr);
}

void ProgressBar::Step(qint64 done) {
    if (!FEnabled)
        return;
    const qint64 now = FClock.elapsed();
    // Short work stays quiet; longer work redraws about five times a second.
    if (now < 1000 || now - FLastDraw < 200)
        return;
    FLastDraw = now;
    FShown = true;
    QString line;
    if (FTotal > 0) {
        const qint64 width = 30;
        const qint64 filled = qBound<qint64>(0, done * width / FTotal, width);
        line = QStringLiteral("\r%1 [%2%3] %4%")
                   .arg(FLabel, QString(int(filled), QLatin1Char('#')),
                        QString(int(width - filled), QLatin1Char(' ')))
                   .arg(done * 100 / FTotal);
    } else {
        line = QStringLiteral("\r%1 %2").arg(FLabel).arg(done);
    }
    std::fputs(line.toUtf8().constData(), stderr);
    std::fflush(stderr);
}

} // namespace lumo::cli
