#pragma once
// What every lumo-cli command shares: exit statuses, error reporting, standard input and output
// as files ("-"), whole-or-nothing output files and the progress bar.

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>
#include <QTemporaryFile>

#include <memory>

namespace lumo::cli {

/// Exit statuses: the work was done, it failed, or the command line was wrong.
enum ExitStatus { ExitOk = 0, ExitFailed = 1, ExitUsage = 2 };

/// Raised by a command for a command line that is well-formed but cannot be used (an unknown
/// output format, say); main maps it to ExitUsage.
class UsageError : public std::exception {
public:
    explicit UsageError(QString message) : FMessage(std::move(message)) {}
    const QString& Message() const { return FMessage; }
    const char* what() const noexcept override { return "usage error"; }

private:
    QString FMessage;
};

/// Writes "lumo-cli: <message>" and a line end to standard error.
void PrintError(const QString& message);

/// Writes text to standard output as UTF-8.
void PrintOut(const QString& text);

/// True for the file name that stands for standard input or output.
bool IsStdStream(const QString& fileName);

/// Reads a whole file, or standard input for "-".
QByteArray ReadInput(const QString& fileName);

/// Writes bytes to a file whole or not at all, or to standard output for "-" or an empty name.
void WriteOutput(const QString& fileName, const QByteArray& bytes);

/// A file name for a reader that needs a real file: the name itself, or for "-" a temporary
/// copy of standard input with the given suffix (".lmo", ".xml", ...), removed with this object.
class InputFile {
public:
    InputFile(const QString& fileName, const QString& suffix);
    const QString& Path() const { return FPath; }

private:
    std::unique_ptr<QTemporaryFile> FTemp;
    QString FPath;
};

/// A progress bar on standard error for work that runs longer than about a second; silent when
/// standard error is not a terminal. Call Step with the amount done (of total; total 0 means
/// unknown) as often as convenient: the bar redraws at most a few times a second.
class ProgressBar {
public:
    ProgressBar(QString label, qint64 total = 0);
    ~ProgressBar();
    ProgressBar(const ProgressBar&) = delete;
    ProgressBar& operator=(const ProgressBar&) = delete;

    void Step(qint64 done);

private:
    QString FLabel;
    qint64 FTotal;
    bool FEnabled;
    bool FShown = false;
    QElapsedTimer FClock;
    qint64 FLastDraw = 0;
};

} // namespace lumo::cli
