#include "base/Encoding.h"

#include "base/Errors.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <utility>

namespace lumo {

namespace {
const QByteArray kUtf8Bom("\xEF\xBB\xBF", 3);

// The code page Windows-1250, bytes 0x80 to 0xFF: the character of each (the bytes it leaves
// undefined stand for the control characters of their own number, as the system's converter
// reads them). Below 0x80 it is ASCII. A table instead of a converter: text is converted a name
// at a time, and a converter made per call costs more than the conversion.
constexpr char16_t kHighCharacters[128] = {
    0x20AC, 0x0081, 0x201A, 0x0083, 0x201E, 0x2026, 0x2020, 0x2021, 0x0088, 0x2030, 0x0160, 0x2039,
    0x015A, 0x0164, 0x017D, 0x0179, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x0098, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A, 0x00A0, 0x02C7, 0x02D8, 0x0141,
    0x00A4, 0x0104, 0x00A6, 0x00A7, 0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7, 0x00B8, 0x0105, 0x015F, 0x00BB,
    0x013D, 0x02DD, 0x013E, 0x017C, 0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3,
    0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB,
    0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// The same pairs by character, for writing.
struct TCodePoint {
    char16_t Character;
    unsigned char Byte;
};
constexpr TCodePoint kHighBytes[128] = {
    {0x0081, 0x81}, {0x0083, 0x83}, {0x0088, 0x88}, {0x0090, 0x90}, {0x0098, 0x98}, {0x00A0, 0xA0},
    {0x00A4, 0xA4}, {0x00A6, 0xA6}, {0x00A7, 0xA7}, {0x00A8, 0xA8}, {0x00A9, 0xA9}, {0x00AB, 0xAB},
    {0x00AC, 0xAC}, {0x00AD, 0xAD}, {0x00AE, 0xAE}, {0x00B0, 0xB0}, {0x00B1, 0xB1}, {0x00B4, 0xB4},
    {0x00B5, 0xB5}, {0x00B6, 0xB6}, {0x00B7, 0xB7}, {0x00B8, 0xB8}, {0x00BB, 0xBB}, {0x00C1, 0xC1},
    {0x00C2, 0xC2}, {0x00C4, 0xC4}, {0x00C7, 0xC7}, {0x00C9, 0xC9}, {0x00CB, 0xCB}, {0x00CD, 0xCD},
    {0x00CE, 0xCE}, {0x00D3, 0xD3}, {0x00D4, 0xD4}, {0x00D6, 0xD6}, {0x00D7, 0xD7}, {0x00DA, 0xDA},
    {0x00DC, 0xDC}, {0x00DD, 0xDD}, {0x00DF, 0xDF}, {0x00E1, 0xE1}, {0x00E2, 0xE2}, {0x00E4, 0xE4},
    {0x00E7, 0xE7}, {0x00E9, 0xE9}, {0x00EB, 0xEB}, {0x00ED, 0xED}, {0x00EE, 0xEE}, {0x00F3, 0xF3},
    {0x00F4, 0xF4}, {0x00F6, 0xF6}, {0x00F7, 0xF7}, {0x00FA, 0xFA}, {0x00FC, 0xFC}, {0x00FD, 0xFD},
    {0x0102, 0xC3}, {0x0103, 0xE3}, {0x0104, 0xA5}, {0x0105, 0xB9}, {0x0106, 0xC6}, {0x0107, 0xE6},
    {0x010C, 0xC8}, {0x010D, 0xE8}, {0x010E, 0xCF}, {0x010F, 0xEF}, {0x0110, 0xD0}, {0x0111, 0xF0},
    {0x0118, 0xCA}, {0x0119, 0xEA}, {0x011A, 0xCC}, {0x011B, 0xEC}, {0x0139, 0xC5}, {0x013A, 0xE5},
    {0x013D, 0xBC}, {0x013E, 0xBE}, {0x0141, 0xA3}, {0x0142, 0xB3}, {0x0143, 0xD1}, {0x0144, 0xF1},
    {0x0147, 0xD2}, {0x0148, 0xF2}, {0x0150, 0xD5}, {0x0151, 0xF5}, {0x0154, 0xC0}, {0x0155, 0xE0},
    {0x0158, 0xD8}, {0x0159, 0xF8}, {0x015A, 0x8C}, {0x015B, 0x9C}, {0x015E, 0xAA}, {0x015F, 0xBA},
    {0x0160, 0x8A}, {0x0161, 0x9A}, {0x0162, 0xDE}, {0x0163, 0xFE}, {0x0164, 0x8D}, {0x0165, 0x9D},
    {0x016E, 0xD9}, {0x016F, 0xF9}, {0x0170, 0xDB}, {0x0171, 0xFB}, {0x0179, 0x8F}, {0x017A, 0x9F},
    {0x017B, 0xAF}, {0x017C, 0xBF}, {0x017D, 0x8E}, {0x017E, 0x9E}, {0x02C7, 0xA1}, {0x02D8, 0xA2},
    {0x02D9, 0xFF}, {0x02DB, 0xB2}, {0x02DD, 0xBD}, {0x2013, 0x96}, {0x2014, 0x97}, {0x2018, 0x91},
    {0x2019, 0x92}, {0x201A, 0x82}, {0x201C, 0x93}, {0x201D, 0x94}, {0x201E, 0x84}, {0x2020, 0x86},
    {0x2021, 0x87}, {0x2022, 0x95}, {0x2026, 0x85}, {0x2030, 0x89}, {0x2039, 0x8B}, {0x203A, 0x9B},
    {0x20AC, 0x80}, {0x2122, 0x99},
};

// The characters that are written as nothing, as the system's converter leaves them out: the
// invisible ones that only format or select a variant.
constexpr std::pair<char32_t, char32_t> kLeftOut[] = {
    {0x034F, 0x034F}, {0x061C, 0x061C},   {0x115F, 0x1160},   {0x17B4, 0x17B5},
    {0x180B, 0x180F}, {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x206F},
    {0x3164, 0x3164}, {0xFE00, 0xFE0F},   {0xFEFF, 0xFEFF},   {0xFFA0, 0xFFA0},
    {0xFFF0, 0xFFF8}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0000, 0xE0FFF},
};

bool LeftOut(char32_t ACharacter) {
    return std::any_of(std::begin(kLeftOut), std::end(kLeftOut), [ACharacter](const auto& ARange) {
        return ACharacter >= ARange.first && ACharacter <= ARange.second;
    });
}
} // namespace

QByteArray Encode8Bit(const QString& text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    const auto* in = reinterpret_cast<const char16_t*>(text.utf16());
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = in[i];
        if (c < 0x80) {
            *out++ = static_cast<char>(c);
            continue;
        }
        const auto* found = std::lower_bound(
            std::begin(kHighBytes), std::end(kHighBytes), c,
            [](const TCodePoint& APoint, char16_t AChar) { return APoint.Character < AChar; });
        if (found != std::end(kHighBytes) && found->Character == c) {
            *out++ = static_cast<char>(found->Byte);
            continue;
        }
        // What the code page cannot hold is written as "?" (a character beyond the Basic
        // Multilingual Plane once, for both its halves), or left out.
        char32_t character = c;
        if (QChar::isHighSurrogate(c) && i + 1 < size && QChar::isLowSurrogate(in[i + 1]))
            character = QChar::surrogateToUcs4(c, in[++i]);
        if (!LeftOut(character))
            *out++ = '?';
    }
    bytes.truncate(out - bytes.data());
    return bytes;
}

QString Decode8Bit(const QByteArray& bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    char16_t* out = reinterpret_cast<char16_t*>(text.data());
    for (const char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = u < 0x80 ? char16_t(u) : kHighCharacters[u - 0x80];
    }
    return text;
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
