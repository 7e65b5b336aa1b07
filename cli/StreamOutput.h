#pragma once
// Output that is written as it comes, for lumo-cli commands that stream.

#include "base/SafeFileWriter.h"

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
    /// Whether the file written so far can be dropped: a new file can, a device or FIFO cannot.
    bool CanRestart() const { return FFile != nullptr && FFile->CanRestart(); }
    /// Drops what was written to the file and starts it again (see CanRestart).
    void Restart();

private:
    std::unique_ptr<TSafeFileWriter> FFile;
};

} // namespace lumo::cli
