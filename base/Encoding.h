#pragma once
// The system's 8-bit code page (Windows-1250, Central European) and whole-file text reading and
// writing. Every file is written whole or not at all: a temporary file beside the target is
// renamed over it only when complete.

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringList>

namespace lumo {

/// Text encodings of the files the system reads and writes.
enum class TTextEncoding {
    Utf8,     ///< UTF-8 without byte-order mark (a mark is skipped when reading)
    Utf8Bom,  ///< UTF-8 with byte-order mark
    EightBit, ///< the 8-bit code page (Windows-1250)
    Auto,     ///< reading only: a byte-order mark or valid UTF-8 means UTF-8, else 8-bit
};

/// Encodes to the 8-bit code page; characters it cannot hold become "?".
QByteArray Encode8Bit(const QString& text);
/// Decodes bytes of the 8-bit code page.
QString Decode8Bit(const QByteArray& bytes);
/// Decodes UTF-8, skipping a leading byte-order mark; invalid sequences become U+FFFD.
QString DecodeUtf8(const QByteArray& bytes);
/// Decodes a piece of UTF-8 text (a line, a cell): a byte-order mark at its start is the
/// character U+FEFF, as anywhere else in the piece.
QString DecodeUtf8Piece(const char* data, qsizetype size);
/// True when the bytes are valid UTF-8.
bool IsValidUtf8(const QByteArray& bytes);
QByteArray EncodeText(const QString& text, TTextEncoding encoding);
QString DecodeText(const QByteArray& bytes, TTextEncoding encoding);

/// Splits text into lines at CR LF, LF or CR; a final line end gives no empty last line.
QStringList SplitLines(const QString& text);

/// Reads a whole file; raises EFileError naming the file when it cannot be read.
QByteArray ReadFileBytes(const QString& fileName);
/// Reads a text file as lines (see SplitLines).
QStringList ReadTextFileLines(const QString& fileName,
                              TTextEncoding encoding = TTextEncoding::Auto);
/// Writes all bytes to a device, again and again after short writes; false on failure, with the
/// system's reason in the device's error string.
bool WriteAllBytes(QIODevice& device, const QByteArray& bytes);
/// True for an existing file that is neither a regular file nor a folder: a device, a FIFO, a
/// socket. Such files are written in place, never replaced.
bool IsSpecialFile(const QString& fileName);
/// Writes bytes to a file whole or not at all; raises EFileError naming the file on failure, in
/// which case an existing file is left as it was. A device or FIFO (IsSpecialFile) is written
/// directly instead.
void WriteFileAtomic(const QString& fileName, const QByteArray& bytes);
/// Writes lines, each followed by lineEnd, whole or not at all.
void WriteTextFileLines(const QString& fileName, const QStringList& lines,
                        TTextEncoding encoding = TTextEncoding::Utf8,
                        const QString& lineEnd = QStringLiteral("\r\n"));

} // namespace lumo
