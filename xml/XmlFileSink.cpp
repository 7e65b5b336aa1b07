#include "xml/XmlFileSink.h"

#include "base/Encoding.h"

namespace lumo {

namespace {
constexpr qsizetype FlushSize = 1 << 20;
} // namespace

TXmlFileSink::TXmlFileSink(const QString& AFileName, bool AUtf8)
    : FFile(AFileName), FUtf8(AUtf8), FEncoder("windows-1250") {
    FBuffer.reserve(FlushSize + 4096);
}

void TXmlFileSink::Line(const QString& ALine) {
    const QChar* chars = ALine.constData();
    const qsizetype n = ALine.size();
    bool ascii = true;
    for (qsizetype i = 0; i < n && ascii; ++i)
        ascii = chars[i].unicode() < 0x80;
    if (ascii) {
        const qsizetype at = FBuffer.size();
        FBuffer.resize(at + n);
        char* out = FBuffer.data() + at;
        for (qsizetype i = 0; i < n; ++i)
            out[i] = static_cast<char>(chars[i].unicode());
    } else if (FUtf8) {
        FBuffer.append(ALine.toUtf8());
    } else {
        // The converter marks what the code page cannot hold with the substitute character;
        // Encode8Bit knows how the system writes those.
        const QByteArray bytes = FEncoder.encode(ALine);
        FBuffer.append(bytes.contains('\x1A') ? Encode8Bit(ALine) : bytes);
    }
    FBuffer.append("\r\n", 2);
    if (FBuffer.size() >= FlushSize)
        Flush();
}

void TXmlFileSink::Flush() {
    FFile.Write(FBuffer);
    FBuffer.resize(0);
}

void TXmlFileSink::Commit() {
    Flush();
    FFile.Commit();
}

} // namespace lumo
