#include "CliRunner.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

CliResult RunCli(const QStringList& args, const QByteArray& input) {
    QProcess process;
    process.start(QStringLiteral(LUMO_BIN_DIR "/lumo-cli"), args);
    CliResult result;
    if (!process.waitForStarted()) {
        result.Err = process.errorString();
        return result;
    }
    process.write(input);
    process.closeWriteChannel();
    process.waitForFinished(60000);
    result.ExitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    result.Out = QString::fromUtf8(process.readAllStandardOutput());
    result.Err = QString::fromUtf8(process.readAllStandardError());
    return result;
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
