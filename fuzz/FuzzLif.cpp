// Fuzz target: the legacy interchange format. Reads the input as the lines of a .lif file; what
// was read is written, read again and written again, and both writings must agree.
#include "base/Encoding.h"
#include "base/Errors.h"
#include "formats/LifFormat.h"
#include "model/LumoMod.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

const QString FileName = QStringLiteral("fuzz.lif");

// Rule tables up to this size go through the round trip; a larger one (a tree read with many
// inputs under one function) is legal but too slow to write and read back within a fuzzing run.
constexpr int RoundTripLimit = 1 << 16;

bool Large(const lumo::TLumoModel& AModel) {
    bool large = false;
    AModel.ForEachAttribute([&](lumo::TLumoAttribute* att) {
        large = large || (att->Funct() != nullptr && att->Funct()->Count() > RoundTripLimit);
    });
    return large;
}

[[noreturn]] void Fail(const char* AWhat, const lumo::Exception* AError = nullptr) {
    std::fprintf(stderr, "%s%s%s\n", AWhat, AError != nullptr ? ": " : "",
                 AError != nullptr ? AError->what() : "");
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // As the file is read: 8-bit text unless the bytes are valid UTF-8.
    const QStringList lines = SplitLines(DecodeText(bytes, TTextEncoding::Auto));
    QString warn;
    TLumoModel first;
    try {
        LoadFromLifStrings(first, lines, warn, FileName);
    } catch (const Exception&) {
        return 0; // a clear error is a fine answer to bad input
    }
    if (Large(first))
        return 0;
    const QStringList written = SaveToLifStrings(first);
    TLumoModel second;
    try {
        LoadFromLifStrings(second, written, warn, FileName);
    } catch (const Exception& e) {
        Fail("the written file does not read back", &e);
    }
    if (SaveToLifStrings(second) != written)
        Fail("the model changed on the second round trip");
    return 0;
}
