#pragma once
// The bytes of a whole file in memory, mapped from the file where it allows it.

#include <QByteArray>
#include <QFile>
#include <QString>

namespace lumo {

/// A file's bytes as one array: a regular file is mapped into memory (no copy is made and the
/// pages are shared with the system's file cache), anything else is read. The array is valid as
/// long as the object lives.
class TFileBytes {
public:
    /// Raises EFileError "Cannot open file "%s". %s" when the file cannot be read.
    explicit TFileBytes(const QString& AFileName);
    ~TFileBytes();
    TFileBytes(const TFileBytes&) = delete;
    TFileBytes& operator=(const TFileBytes&) = delete;

    const QByteArray& Bytes() const { return FBytes; }

private:
    QFile FFile;
    uchar* FMap = nullptr;
    QByteArray FBytes;
};

/// True when the text holds nothing but blanks and line breaks (after a UTF-8 byte-order mark):
/// what QByteArray::trimmed() would leave empty, without making a copy of the text.
bool IsBlankText(const QByteArray& ABytes);

} // namespace lumo
