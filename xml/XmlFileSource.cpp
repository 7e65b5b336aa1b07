#include "xml/XmlFileSource.h"

#include "base/Encoding.h"
#include "base/Errors.h"
#include "xml/XmlForm.h"

#include <algorithm>
#include <cstring>

namespace lumo {

namespace {

// What a first tag must be, byte for byte, to mark the older 8-bit form.
const QByteArray PlainHeader = XmlHeaderPlain.toLatin1();

} // namespace

TXmlFileSource::TXmlFileSource(const QString& AFileName, bool AHeaderless, qsizetype APieceSize)
    : FFile(AFileName), FPieceSize(std::max<qsizetype>(APieceSize, 1)), FDecoder("windows-1250") {
    if (!FFile.open(QIODevice::ReadOnly))
        throw EFileError(
            QStringLiteral("Cannot open file \"%1\". %2").arg(AFileName, FFile.errorString()));
    while (FBytes.size() < 3 && Fill()) {
    }
    if (FBytes.startsWith("\xEF\xBB\xBF")) {
        FPos = 3;
        return;
    }
    if (AHeaderless) {
        FEightBit = true;
        return;
    }
    // The first tag, from the first "<" to the first ">" after it: only as far as it can still
    // be the older header is it read ahead.
    qsizetype lt = FBytes.indexOf('<');
    while (lt < 0 && Fill())
        lt = FBytes.indexOf('<');
    if (lt < 0)
        return;
    qsizetype gt = FBytes.indexOf('>', lt);
    while (gt < 0 && FBytes.size() - lt <= PlainHeader.size() && Fill())
        gt = FBytes.indexOf('>', lt);
    FEightBit = gt >= 0 && QByteArrayView(FBytes.constData() + lt, gt + 1 - lt) == PlainHeader;
}

bool TXmlFileSource::Fill() {
    if (FEnd)
        return false;
    if (FPos > 0) {
        FBytes.remove(0, FPos);
        FPos = 0;
    }
    const qsizetype old = FBytes.size();
    FBytes.resize(old + FPieceSize);
    const qint64 n = FFile.read(FBytes.data() + old, FPieceSize);
    if (n < 0)
        throw EFileError(QStringLiteral("Cannot read file \"%1\". %2")
                             .arg(FFile.fileName(), FFile.errorString()));
    FBytes.resize(old + n);
    if (n == 0)
        FEnd = true;
    return n > 0;
}

bool TXmlFileSource::AppendLine(std::u16string& ABuffer, bool ASeparate) {
    qsizetype from = FPos; // where the search for the line end goes on
    for (;;) {
        const char* data = FBytes.constData();
        const qsizetype size = FBytes.size();
        // The first LF, then a CR before it: a CR alone also ends a line.
        const auto* lf = static_cast<const char*>(
            std::memchr(data + from, '\n', static_cast<size_t>(size - from)));
        const qsizetype lfAt = lf != nullptr ? lf - data : size;
        const auto* cr = static_cast<const char*>(
            std::memchr(data + from, '\r', static_cast<size_t>(lfAt - from)));
        qsizetype end = cr != nullptr ? cr - data : lfAt;
        if (end < size) {
            // A CR at the end of the buffer may be the first half of a CR LF.
            if (data[end] == '\r' && end + 1 == size && !FEnd) {
                const qsizetype kept = end - FPos;
                Fill();
                from = FPos + kept;
                continue;
            }
            if (ASeparate)
                ABuffer += u' ';
            Append(ABuffer, data + FPos, end - FPos);
            if (data[end] == '\r' && end + 1 < size && data[end + 1] == '\n')
                ++end;
            FPos = end + 1;
            return true;
        }
        if (!FEnd) {
            const qsizetype kept = size - FPos;
            Fill();
            from = FPos + kept;
            continue;
        }
        if (FPos >= size)
            return false;
        if (ASeparate)
            ABuffer += u' ';
        Append(ABuffer, data + FPos, size - FPos);
        FPos = size;
        return true;
    }
}

void TXmlFileSource::Append(std::u16string& ABuffer, const char* AData, qsizetype ASize) {
    // Trimmed as bytes: in UTF-8 and in the code page alike the characters of code 32 or less are
    // exactly the bytes of those values.
    const auto* p = reinterpret_cast<const unsigned char*>(AData);
    qsizetype first = 0;
    qsizetype last = ASize;
    while (first < last && p[first] <= 32)
        ++first;
    while (last > first && p[last - 1] <= 32)
        --last;
    // ASCII, the common case, is widened in place; anything else is decoded.
    const size_t at = ABuffer.size();
    ABuffer.resize(at + static_cast<size_t>(last - first));
    char16_t* out = ABuffer.data() + at;
    unsigned char any = 0;
    for (qsizetype i = first; i < last; ++i) {
        any |= p[i];
        *out++ = p[i];
    }
    if (any < 0x80)
        return;
    ABuffer.resize(at);
    const QString text = FEightBit ? FDecoder.decode(QByteArrayView(AData + first, last - first))
                                   : DecodeUtf8Piece(AData + first, last - first);
    ABuffer.append(reinterpret_cast<const char16_t*>(text.utf16()),
                   static_cast<size_t>(text.size()));
}

} // namespace lumo
