#pragma once
// Output that is written as it comes, for lumo-cli commands that stream.

#include <QSaveFile>
#include <QString>

#include <memory>

namespace lumo::cli {

/// Output written as it comes: to standard output, or to a file that replaces the old one only
/// when Commit is called.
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
    std::unique_ptr<QSaveFile> FFile;
};

} // namespace lumo::cli
