#pragma once
// Output that is written as it comes, for lumo-cli commands that stream.

#include <QFileDevice>
#include <QString>

#include <memory>

namespace lumo::cli {

/// Output written as it comes: to standard output, or to a file that replaces the old one only
/// when Commit is called. A device or FIFO is written in place as the output comes.
class TStreamOutput {
public:
    /// Standard output for "-" or an empty name, otherwise the named file.
    explicit TStreamOutput(const QString& AFileName);
    bool ToFile() const { return FFile != nullptr; }
    /// Writes bytes; raises EFileError when they cannot be written.
    void Write(const QByteArray& ABytes);
    /// Finishes the output: the file replaces the old one, standard output is flushed.
    void Commit();

private:
    [[noreturn]] void Fail();
    QString FFileName;
    std::unique_ptr<QFileDevice> FFile; // a QSaveFile, or a QFile for a device or FIFO
};

} // namespace lumo::cli
