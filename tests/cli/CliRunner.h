#pragma once
// Runs build/bin/lumo-cli with arguments and standard input, and collects what it wrote.

#include <QByteArray>
#include <QString>
#include <QStringList>

struct CliResult {
    int ExitCode = -1;
    QString Out;
    QString Err;
};

/// Runs lumo-cli and waits for it (up to a minute).
CliResult RunCli(const QStringList& args, const QByteArray& input = QByteArray());

/// Runs lumo-cli with files limited to a size: writes beyond it fail as on a full disk.
CliResult RunCliWithFileSizeLimit(const QStringList& args, qint64 limit);

/// Runs lumo-cli with its standard output sent to a file (a device node the test made, say).
CliResult RunCliWithOutputTo(const QStringList& args, const QString& path);

/// The example model of the source tree.
inline const QString Example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");

/// A file's bytes, empty when it cannot be read.
QByteArray ReadAll(const QString& path);

/// Writes a file; a failure fails the current test.
void WriteAll(const QString& path, const QByteArray& bytes);
