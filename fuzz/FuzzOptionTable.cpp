// Fuzz target: option tables. The first byte chooses tab or comma-separated cells, the value
// form, orientation, levels and whether every column is a new option; the rest is the table.
// The table is imported whole and, separately, in parts of two options: both must fail, or give
// the same evaluated table. What the import put into the model is exported, imported into a
// fresh model and exported again: both exports must agree.
#include "FuzzModels.h"

#include "base/Errors.h"
#include "model/OptionStream.h"
#include "model/OptionTable.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using namespace lumo;

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

std::unique_ptr<TLumoModel> Model(uint8_t flags) {
    auto m = fuzz::OptionModel();
    TLumoSettings& s = m->Settings();
    s.SetOptDataType(static_cast<TOptDataType>((flags >> 1) % 3));
    s.SetOptTranspose((flags & 0x08) != 0);
    s.SetOptLevels((flags & 0x10) != 0);
    s.SetOptDataAll((flags & 0x20) == 0);
    return m;
}

QByteArray Written(TLumoOptData& AOut, bool ACsv) {
    QStringList lines;
    if (ACsv) {
        for (int r = -1; r < AOut.RowCount(); ++r) {
            QStringList cells;
            for (int c = -1; c < AOut.ColCount(); ++c)
                cells << TLumoOptData::CsvCell(AOut.GridText(r, c));
            lines << cells.join(u',');
        }
    } else {
        AOut.SaveToStringList(lines);
    }
    return lines.join(u'\n').toUtf8();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0)
        return 0;
    const uint8_t flags = data[0];
    const bool csv = (flags & 0x01) != 0;
    const bool saveAll = (flags & 0x40) != 0;
    const QByteArray table(reinterpret_cast<const char*>(data + 1),
                           static_cast<qsizetype>(size - 1));
    QByteArray bytes = table;
    const QStringList lines = DecodeTableLines(bytes);

    // Whole and in parts.
    auto whole = Model(flags);
    auto parts = Model(flags);
    QByteArray wholeOut, partsOut;
    bool wholeFailed = false, partsFailed = false;
    try {
        TLumoOptData in;
        in.LoadFromLines(lines, whole.get(), csv);
        in.SaveToModel(saveAll);
        TOptionTableWriter w(csv, TTextEncoding::Utf8, QStringLiteral("\n"));
        EvaluateModelOptions(*whole, w);
        w.Finish([&](const QByteArray& b) { wholeOut += b; });
    } catch (const Exception&) {
        wholeFailed = true;
    }
    try {
        TOptionTableWriter w(csv, TTextEncoding::Utf8, QStringLiteral("\n"));
        TOptionStreamSettings s;
        s.Csv = csv;
        s.SaveAll = saveAll;
        s.Chunk = 2;
        EvaluateOptionStream(*parts, lines, s, w);
        w.Finish([&](const QByteArray& b) { partsOut += b; });
    } catch (const Exception&) {
        partsFailed = true;
    }
    if (wholeFailed != partsFailed)
        Fail("the import in parts and the whole import disagree on failing");
    if (wholeFailed)
        return 0;
    if (wholeOut != partsOut)
        Fail("the import in parts gives another table");
    // The same parts read from the bytes of the table.
    auto fromBytes = Model(flags);
    QByteArray bytesOut;
    try {
        TOptionTableWriter w(csv, TTextEncoding::Utf8, QStringLiteral("\n"));
        TOptionStreamSettings s;
        s.Csv = csv;
        s.SaveAll = saveAll;
        s.Chunk = 3;
        EvaluateOptionStream(*fromBytes, table, s, w);
        w.Finish([&](const QByteArray& b) { bytesOut += b; });
    } catch (const Exception&) {
        Fail("the parts read from bytes fail where the lines do not");
    }
    if (bytesOut != partsOut)
        Fail("the parts read from bytes give another table");

    // Export, import into a fresh model, export again.
    TLumoOptData first;
    first.LoadFromModel(whole.get());
    const QByteArray firstText = Written(first, csv);
    auto fresh = Model(flags);
    TLumoOptData in;
    QByteArray copy = firstText;
    try {
        in.LoadFromLines(DecodeTableLines(copy), fresh.get(), csv);
    } catch (const Exception& e) {
        std::fprintf(stderr, "export does not read back: %s\n", e.what());
        std::abort();
    }
    in.SaveToModel(true);
    TLumoOptData second;
    second.LoadFromModel(fresh.get());
    if (Written(second, csv) != firstText)
        Fail("the exported table changed on the round trip");
    return 0;
}
