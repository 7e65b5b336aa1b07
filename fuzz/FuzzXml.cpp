// Fuzz target: the XML layer. Reads the input as a document; what was read is written, read again
// and written again, and both writings must agree.
#include "base/Encoding.h"
#include "base/Errors.h"
#include "xml/XmlItem.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QStringList lines = lumo::SplitLines(lumo::DecodeUtf8(bytes));
    lumo::TXmlItem first;
    lumo::TXmlForm form = lumo::xfUtf8;
    try {
        form = first.LoadFromStringList(lines);
    } catch (const lumo::Exception&) {
        return 0; // a clear error is a fine answer to bad input
    }
    QStringList written;
    first.SaveToStringList(written, form);
    lumo::TXmlItem second;
    try {
        second.LoadFromStringList(written);
    } catch (const lumo::Exception& e) {
        std::fprintf(stderr, "written document does not read back: %s\n", e.what());
        std::abort();
    }
    QStringList rewritten;
    second.SaveToStringList(rewritten, form);
    if (rewritten != written) {
        std::fprintf(stderr, "document changed on the second round trip\n");
        for (qsizetype i = 0; i < std::max(written.size(), rewritten.size()); ++i)
            if (written.value(i) != rewritten.value(i))
                std::fprintf(stderr, "line %d:\n  %s\n  %s\n", int(i + 1),
                             qPrintable(written.value(i)), qPrintable(rewritten.value(i)));
        std::abort();
    }
    return 0;
}
