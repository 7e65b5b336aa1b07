#include "xml/XmlFileSink.h"

#include "base/Encoding.h"

namespace lumo {

namespace {
constexpr size_t FlushSize = 1 << 20;
} // namespace

TXmlFileSink::TXmlFileSink(const QString& AFileName, bool AUtf8)
    : FFile(AFileName), FUtf8(AUtf8), FEncoder("windows-1250") {
    FBuffer.reserve(FlushSize + 4096);
}

void TXmlFileSink::Line(QStringView ALine) {
    // ASCII, the common case, is narrowed in place; anything else is encoded.
    const char16_t* chars = ALine.utf16();
    const size_t n = static_cast<size_t>(ALine.size());
    const size_t at = FBuffer.size();
    FBuffer.resize(at + n);
    char* out = FBuffer.data() + at;
    char16_t any = 0;
    for (size_t i = 0; i < n; ++i) {
        any |= chars[i];
        out[i] = static_cast<char>(chars[i]);
    }
    if (any >= 0x80) {
        FBuffer.resize(at);
        QByteArray bytes;
        if (FUtf8) {
            bytes = ALine.toUtf8();
        } else {
            // The converter marks what the code page cannot hold with the substitute character;
            // Encode8Bit knows how the system writes those.
            bytes = FEncoder.encode(ALine);
            if (bytes.contains('\x1A'))
                bytes = Encode8Bit(ALine.toString());
        }
        FBuffer.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    FBuffer += "\r\n";
    if (FBuffer.size() >= FlushSize)
        Flush();
}

void TXmlFileSink::Flush() {
    FFile.Write(QByteArrayView(FBuffer.data(), static_cast<qsizetype>(FBuffer.size())));
    FBuffer.clear();
}

void TXmlFileSink::Commit() {
    Flush();
    FFile.Commit();
}

} // namespace lumo
