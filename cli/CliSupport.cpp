/*
 * Helpers shared by lumo-cli commands: range checks for whole-number options, error messages on
 * standard error, and byte input and output where "-" stands for the standard streams. Every
 * failed write to standard output ends in StdOutFailed, which raises EFileError with the system's
 * reason. Named output files go through WriteFileAtomic.
 */
#include "cli/CliSupport.h"

#include "base/Encoding.h"
#include "base/Errors.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace lumo::cli {

CLI::Validator WholeNumber(std::int64_t AMin, std::int64_t AMax) {
    const std::string range = std::to_string(AMin) + " to " + std::to_string(AMax);
    return CLI::Validator(
        [AMin, AMax, range](std::string& AText) -> std::string {
            bool ok = false;
            const qlonglong value = QString::fromStdString(AText).trimmed().toLongLong(&ok);
            if (ok && value >= AMin && value <= AMax)
                return std::string();
            return "expects a whole number from " + range + ", not \"" + AText + "\"";
        },
        "");
}

void PrintError(const QString& AMessage) {
    std::fprintf(stderr, "lumo-cli: %s\n", AMessage.toUtf8().constData());
}

void PrintOut(const QString& AText) {
    const QByteArray bytes = AText.toUtf8();
    if (std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stdout) !=
        static_cast<size_t>(bytes.size()))
        StdOutFailed();
}

void FlushStdOut() {
    // ferror also catches failures of earlier buffered writes that fwrite did not report.
    if (std::fflush(stdout) != 0 || std::ferror(stdout) != 0)
        StdOutFailed();
}

void StdOutFailed() {
    // errno is saved first, since building the message could change it.
    const int error = errno;
    throw EFileError(QStringLiteral("Cannot write to standard output. %1")
                         .arg(QString::fromLocal8Bit(std::strerror(error))));
}

bool IsStdStream(const QString& AFileName) {
    return AFileName == QLatin1String("-");
}

bool SameFile(const QString& AFirst, const QString& ASecond) {
    // "-" matches only "-" and is never compared as a path.
    if (IsStdStream(AFirst) || IsStdStream(ASecond))
        return IsStdStream(AFirst) && IsStdStream(ASecond);
    const QFileInfo first(AFirst);
    const QFileInfo second(ASecond);
    // Canonical paths need existing files. Otherwise absolute paths are compared, so "./a" and "a"
    // still match.
    if (first.exists() && second.exists())
        return first.canonicalFilePath() == second.canonicalFilePath();
    return first.absoluteFilePath() == second.absoluteFilePath();
}

QByteArray ReadInput(const QString& AFileName) {
    if (!IsStdStream(AFileName))
        return ReadFileBytes(AFileName);
    QFile in;
    if (!in.open(stdin, QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Cannot read standard input"));
    return in.readAll();
}

void WriteOutput(const QString& AFileName, const QByteArray& ABytes) {
    // A real file name is written whole via WriteFileAtomic. An empty name or "-" goes to standard
    // output and is flushed so that lost bytes raise here.
    if (!AFileName.isEmpty() && !IsStdStream(AFileName)) {
        WriteFileAtomic(AFileName, ABytes);
        return;
    }
    if (std::fwrite(ABytes.constData(), 1, static_cast<size_t>(ABytes.size()), stdout) !=
        static_cast<size_t>(ABytes.size()))
        StdOutFailed();
    FlushStdOut();
}

} // namespace lumo::cli
