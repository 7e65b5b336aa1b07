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
