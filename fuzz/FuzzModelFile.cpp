// Fuzz target: the native model file. Reads the input as a model document (or a subtree), checks
// that the model evaluates and its functions update, then writes it as an undo snapshot, reads
// that back and writes it again: both snapshots must agree. The file form must read back too, in
// the form (header) the input had.
#include "base/Encoding.h"
#include "base/Errors.h"
#include "model/LumoMod.h"
#include "model/LumoModelFile.h"
#include "xml/XmlItem.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

[[noreturn]] void Fail(const char* AWhat, const lumo::Exception* AError = nullptr) {
    std::fprintf(stderr, "%s%s%s\n", AWhat, AError != nullptr ? ": " : "",
                 AError != nullptr ? AError->what() : "");
    std::abort();
}

// Functions small enough to bring up to date within a fuzzing run.
constexpr int UpdateLimit = 4096;

void Exercise(lumo::TLumoModel& AModel) {
    AModel.ForEachAttribute([](lumo::TLumoAttribute* att) {
        if (att->Funct() != nullptr && att->Funct()->Count() <= UpdateLimit)
            att->Funct()->UpdateFunction(false);
    });
    AModel.Evaluation();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace lumo;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // As a file is read: the older header means the 8-bit code page.
    const bool eightBit = bytes.startsWith(XmlHeaderPlain.toLatin1());
    const QStringList lines = SplitLines(eightBit ? Decode8Bit(bytes) : DecodeUtf8(bytes));

    TLumoModel model;
    TXmlForm form = xfUtf8;
    try {
        TXmlItem doc;
        form = doc.LoadFromStringList(lines);
        if (doc.Name() == u"SUBTREE") {
            std::unique_ptr<TLumoAttribute> att = LoadFromStringList(model, lines);
            if (!att)
                return 0;
            model.Root()->AddAttribute(std::move(att));
        } else {
            LoadAllFromStringList(model, lines);
        }
    } catch (const Exception&) {
        return 0; // a clear error is a fine answer to bad input
    }

    QStringList first;
    SaveAllToStringList(model, first);
    const std::unique_ptr<TXmlItem> fileDoc =
        TLumoModelFile(model).ModelDocument(TLumoModelFile::smFile);
    QStringList fileLines;
    fileDoc->SaveToStringList(fileLines, form);
    try {
        Exercise(model);
    } catch (const ELumoError&) {
        // Refusals of the model layer (a table too large to derive, say) are answers too.
    }

    TLumoModel second;
    try {
        LoadAllFromStringList(second, first);
    } catch (const Exception& e) {
        Fail("the snapshot does not read back", &e);
    }
    QStringList again;
    SaveAllToStringList(second, again);
    if (again != first)
        Fail("the model changed on the second round trip");

    TLumoModel fromFile;
    try {
        if (LoadAllFromStringList(fromFile, fileLines) != form)
            Fail("the file form reads back in another form");
    } catch (const Exception& e) {
        Fail("the file form does not read back", &e);
    }
    return 0;
}
