#pragma once
// What every lumo-cli command shares: exit statuses, error reporting, and standard input and
// output as files ("-") beside whole-or-nothing output files.

#include <CLI/CLI.hpp>
#include <QByteArray>
#include <QString>

#include <cstdint>

namespace lumo::cli {

/// Exit statuses: the work was done, it failed, or the command line was wrong.
enum TExitStatus { exitOk = 0, exitFailed = 1, exitUsage = 2 };

/// A check for an option that takes a whole number from AMin to AMax: anything else is refused
/// with a message that names the range and the text given.
CLI::Validator WholeNumber(std::int64_t AMin, std::int64_t AMax);

/// Writes "lumo-cli: <message>" and a line end to standard error.
void PrintError(const QString& AMessage);

/// Writes text to standard output as UTF-8; raises EFileError when it cannot be written.
void PrintOut(const QString& AText);

/// Flushes standard output; raises EFileError when anything written to it was lost.
void FlushStdOut();

/// Raises EFileError for a failed write to standard output, with the system's reason.
[[noreturn]] void StdOutFailed();

/// True for the file name that stands for standard input or output.
bool IsStdStream(const QString& AFileName);

/// True when two names name the same file: both "-", or the same path once resolved.
bool SameFile(const QString& AFirst, const QString& ASecond);

/// Reads a whole file, or standard input for "-".
QByteArray ReadInput(const QString& AFileName);

/// Writes bytes to a file whole or not at all, or to standard output for "-" or an empty name.
void WriteOutput(const QString& AFileName, const QByteArray& ABytes);

} // namespace lumo::cli
