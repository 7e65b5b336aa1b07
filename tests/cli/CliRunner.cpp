/*
 * Starts the lumo-cli found in the build's bin directory and collects its exit code and both
 * output streams as UTF-8 text. Run does the work for the three public helpers: it may append
 * standard output to a file instead of capturing it, and it may run a setup callback in the child
 * before the program replaces it. It then writes the given input, closes standard input so the
 * program sees its end, and waits up to a minute.
 */
#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include <csignal>
#include <functional>
#include <sys/resource.h>

namespace {

CliResult Run(const QStringList& args, const QByteArray& input,
              const std::function<void()>& childSetup, const QString& outputFile = QString()) {
    QProcess process;
    if (!outputFile.isEmpty())
        process.setStandardOutputFile(outputFile, QIODevice::Append);
    if (childSetup)
        process.setChildProcessModifier(childSetup);
    process.start(QStringLiteral(LUMO_BIN_DIR "/lumo-cli"), args);
    CliResult result;
    if (!process.waitForStarted()) {
        result.Err = process.errorString();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    // A crash or kill gives -1, so it never passes for a normal exit code.
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

} // namespace

CliResult RunCli(const QStringList& args, const QByteArray& input) {
    return Run(args, input, {});
}

CliResult RunCliWithFileSizeLimit(const QStringList& args, qint64 limit) {
    return Run(args, QByteArray(), [limit] {
        // Writes beyond the limit fail with EFBIG instead of killing the process.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit size{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
        setrlimit(RLIMIT_FSIZE, &size);
    });
}

CliResult RunCliWithOutputTo(const QStringList& args, const QString& path) {
    return Run(args, QByteArray(), {}, path);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteAll(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        ADD_FAILURE() << "cannot write " << path.toStdString();
}
