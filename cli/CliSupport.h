#pragma once
// What every lumo-cli command shares: exit statuses and error reporting.

#include <QString>

namespace lumo::cli {

/// Exit statuses: the work was done, it failed, or the command line was wrong.
enum ExitStatus { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

/// Writes "lumo-cli: <message>" and a line end to standard error.
void PrintError(const QString& message);

/// Writes text to standard output as UTF-8.
void PrintOut(const QString& text);

} // namespace lumo::cli
