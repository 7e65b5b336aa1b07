#pragma once
// A file written as its bytes come, and put in place whole or not at all.

#include <QByteArrayView>
#include <QFileDevice>
#include <QString>

#include <memory>
#include <thread>

namespace lumo {

/// Writes into a temporary file beside the target, which Commit renames over it: until then, and
/// for good when the writer is destroyed without Commit, an existing file stays as it was. A
/// device, FIFO or socket (IsSpecialFile) is written in place instead, as the bytes come. Every
/// failure raises EFileError naming the file, with the messages of WriteFileAtomic and the
/// system's reason. A large file goes to the disk while it is written, so that Commit's wait for
/// the disk is short, and the file it replaces leaves the system's cache meanwhile, so that the
/// rename does not free its pages after the work.
class TSafeFileWriter {
public:
    explicit TSafeFileWriter(const QString& AFileName);
    ~TSafeFileWriter();
    TSafeFileWriter(const TSafeFileWriter&) = delete;
    TSafeFileWriter& operator=(const TSafeFileWriter&) = delete;

    void Write(QByteArrayView ABytes);
    /// Puts the file in place (closes a device).
    void Commit();
    /// Whether what was written can be dropped: not for a device, which has taken it already.
    bool CanRestart() const { return !FInPlace; }
    /// Drops what was written and starts the file again (only when CanRestart).
    void Restart();

private:
    void Open();
    [[noreturn]] void Fail();
    void StartWriteback();
    void ReleaseTarget();
    void WaitForRelease();

    QString FFileName;
    bool FInPlace = false;
    std::unique_ptr<QFileDevice> FFile; // a QSaveFile, or a QFile for a device or FIFO
    qint64 FWritten = 0;
    qint64 FSent = 0;     // bytes handed to the disk to write in the background
    std::thread FRelease; // drops the cached pages of the file to be replaced
};

} // namespace lumo
