#include "base/Encoding.h"

#include "base/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <cstdint>
#include <cstring>

namespace lumo {

namespace {
constexpr char kCodePage[] = "windows-1250";
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);
} // namespace

QByteArray Encode8Bit(const QString& text) {
    QStringEncoder encoder(kCodePage);
    QByteArray bytes = encoder.encode(text);
    // The converter writes the substitute control character for what the code page cannot
    // hold; the system's files show "?" there instead.
    if (bytes.contains('\x1A')) {
        if (!text.contains(QChar(0x1A)))
            bytes.replace('\x1A', '?');
        else {
            bytes.clear();
            for (const uint cp : text.toUcs4()) {
                const QByteArray one =
                    encoder.encode(QString::fromUcs4(reinterpret_cast<const char32_t*>(&cp), 1));
                bytes += (one == "\x1A" && cp != 0x1A) ? QByteArray("?") : one;
            }
        }
    }
    return bytes;
}

QString Decode8Bit(const QByteArray& bytes) {
    QStringDecoder decoder(kCodePage);
    return decoder.decode(bytes);
}

QString DecodeUtf8(const QByteArray& bytes) {
    if (bytes.startsWith(kUtf8Bom))
        return DecodeUtf8Piece(bytes.constData() + 3, bytes.size() - 3);
    return DecodeUtf8Piece(bytes.constData(), bytes.size());
}

QString DecodeUtf8Piece(const char* data, qsizetype size) {
    // QString::fromUtf8 drops a leading mark; only the one at the start of a file is one.
    QString marks;
    while (size >= 3 && std::memcmp(data, kUtf8Bom.constData(), 3) == 0) {
        marks += QChar(0xFEFF);
        data += 3;
        size -= 3;
    }
    return marks.isEmpty() ? QString::fromUtf8(data, size) : marks + QString::fromUtf8(data, size);
}

bool IsValidUtf8(const QByteArray& bytes) {
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        // Runs of ASCII, the bulk of most texts, eight bytes at a time.
        while (i + 8 <= n) {
            std::uint64_t word;
            std::memcpy(&word, p + i, 8);
            if ((word & 0x8080808080808080ULL) != 0)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const unsigned char c = p[i];
        int extra = 0;
        uint cp = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static const uint kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QByteArray EncodeText(const QString& text, TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::EightBit:
        return Encode8Bit(text);
    case TTextEncoding::Utf8Bom:
        return kUtf8Bom + text.toUtf8();
    case TTextEncoding::Utf8:
    case TTextEncoding::Auto:
        break;
    }
    return text.toUtf8();
}

QString DecodeText(const QByteArray& bytes, TTextEncoding encoding) {
    switch (encoding) {
    case TTextEncoding::EightBit:
        return Decode8Bit(bytes);
    case TTextEncoding::Utf8:
    case TTextEncoding::Utf8Bom:
        return DecodeUtf8(bytes);
    case TTextEncoding::Auto:
        break;
    }
    if (bytes.startsWith(kUtf8Bom) || IsValidUtf8(bytes))
        return DecodeUtf8(bytes);
    return Decode8Bit(bytes);
}

QStringList SplitLines(const QString& text) {
    QStringList lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines << text.mid(start, i - start);
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines << text.mid(start);
    return lines;
}

QByteArray ReadFileBytes(const QString& fileName) {
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(fileName, file.errorString()));
    return file.readAll();
}

QStringList ReadTextFileLines(const QString& fileName, TTextEncoding encoding) {
    return SplitLines(DecodeText(ReadFileBytes(fileName), encoding));
}

bool WriteAllBytes(QIODevice& device, const QByteArray& bytes) {
    // A write that stops short is given the rest again: the failing write is then the one that
    // carries the system's reason (a full disk, a size limit) in the device's error string.
    const char* data = bytes.constData();
    qint64 left = bytes.size();
    while (left > 0) {
        const qint64 written = device.write(data, left);
        if (written <= 0)
            return false;
        data += written;
        left -= written;
    }
    return true;
}

bool IsSpecialFile(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() && !info.isFile() && !info.isDir();
}

void WriteFileAtomic(const QString& fileName, const QByteArray& bytes) {
    if (IsSpecialFile(fileName)) {
        // A device or FIFO is written in place: a temporary file renamed over it would put a
        // regular file where the node was.
        QFile file(fileName);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            throw EFileError(
                QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
        if (!WriteAllBytes(file, bytes))
            throw EFileError(
                QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
        return;
    }
    QSaveFile file(fileName);
    // Unbuffered: a write that stops short is retried for the rest, so that a failure carries
    // the system's reason (a buffered flush that stops short reports an unknown error).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        throw EFileError(
            QStringLiteral("Cannot create file \"%1\". %2").arg(fileName, file.errorString()));
    // The buffered bytes are flushed here, not left to commit: commit ignores a failure of that
    // last flush (a full disk, a size limit) and would put a cut file in place.
    if (!WriteAllBytes(file, bytes) || !file.flush() || !file.commit())
        throw EFileError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(fileName, file.errorString()));
}

void WriteTextFileLines(const QString& fileName, const QStringList& lines, TTextEncoding encoding,
                        const QString& lineEnd) {
    QString text;
    for (const QString& line : lines)
        text += line + lineEnd;
    WriteFileAtomic(fileName, EncodeText(text, encoding));
}

} // namespace lumo
