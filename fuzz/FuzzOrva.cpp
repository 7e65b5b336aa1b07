// Fuzz target: the sibling tool's XML model format. The reader takes a file, so the input is
// written to a temporary folder first; what was read is written, read again and written again,
// and both files must agree.
#include "base/Encoding.h"
#include "base/Errors.h"
#include "formats/OrvaFormat.h"
#include "model/LumoMod.h"

#include <QTemporaryDir>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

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

const QTemporaryDir& Folder() {
    static const QTemporaryDir dir;
    if (!dir.isValid())
        Fail("no temporary folder");
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumo;
    const QString input = Folder().filePath(QStringLiteral("input.xml"));
    const QString once = Folder().filePath(QStringLiteral("once.xml"));
    const QString twice = Folder().filePath(QStringLiteral("twice.xml"));
    WriteFileAtomic(input,
                    QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    TLumoModel first;
    try {
        LoadFromOrvaFile(first, input);
    } catch (const Exception&) {
        return 0; // a clear error is a fine answer to bad input
    }
    if (Large(first))
        return 0;
    TLumoModel second;
    try {
        SaveToOrvaFile(first, once);
        LoadFromOrvaFile(second, once);
        SaveToOrvaFile(second, twice);
    } catch (const Exception& e) {
        Fail("the written file does not read back", &e);
    }
    if (ReadFileBytes(once) != ReadFileBytes(twice))
        Fail("the model changed on the second round trip");
    return 0;
}
