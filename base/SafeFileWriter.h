#pragma once
// A file written as its bytes come, and put in place whole or not at all.

#include <QByteArrayView>
#include <QSaveFile>
#include <QString>

namespace lumo {

/// Writes into a temporary file beside the target, which Commit renames over it: until then, and
/// for good when the writer is destroyed without Commit, an existing file stays as it was. Every
/// failure raises EFileError naming the file, with the messages of WriteFileAtomic. A large file
/// goes to the disk while it is written, so that Commit's wait for the disk is short.
class TSafeFileWriter {
public:
    explicit TSafeFileWriter(const QString& AFileName);
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(QByteArrayView ABytes);
    /// Puts the file in place.
    void Commit();

private:
    [[noreturn]] void Fail();
    void StartWriteback();

    QSaveFile FFile;
    qint64 FSent = 0; // bytes handed to the disk to write in the background
};

} // namespace lumo
