#include "model/OptionBatch.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/OptionTable.h"
#include "xml/XmlGlobals.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <vector>

namespace lumo {

namespace {

// Options evaluated at a time on a copy of the model: enough to make one pass over the functions
// pay, few enough for the values to stay in the cache.
constexpr int BatchRows = 2048;
// Bytes of the table per piece of work.
constexpr qsizetype PieceBytes = 256 * 1024;

bool IsAscii(const char* AData, qsizetype ASize) {
    qsizetype i = 0;
    std::uint64_t any = 0;
    for (; i + 8 <= ASize; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, AData + i, 8);
        any |= word;
    }
    for (; i < ASize; ++i)
        any |= static_cast<unsigned char>(AData[i]);
    return (any & 0x8080808080808080ULL) == 0;
}

// --- The bytes of the table

/// The lines of a table's bytes, ended by CR LF, LF or CR as the table reader ends them.
class TLineCursor {
public:
    TLineCursor(const char* AData, qsizetype AFrom, qsizetype ATo)
        : FData(AData), FPos(AFrom), FEnd(ATo) {}
    bool AtEnd() const { return FPos >= FEnd; }
    qsizetype Pos() const { return FPos; }
    /// The next line, without its end.
    std::string_view Next() {
        if (FNextLf < FPos) {
            const void* lf = std::memchr(FData + FPos, '\n', static_cast<size_t>(FEnd - FPos));
            FNextLf = lf != nullptr ? static_cast<const char*>(lf) - FData : FEnd;
        }
        const void* cr = std::memchr(FData + FPos, '\r', static_cast<size_t>(FNextLf - FPos));
        const qsizetype end = cr != nullptr ? static_cast<const char*>(cr) - FData : FNextLf;
        const std::string_view line(FData + FPos, static_cast<size_t>(end - FPos));
        FPos = end + 1;
        if (end < FEnd && FData[end] == '\r' && FPos < FEnd && FData[FPos] == '\n')
            ++FPos;
        return line;
    }

private:
    const char* FData;
    qsizetype FPos;
    qsizetype FEnd;
    qsizetype FNextLf = -1;
};

/// The start of the line after APos (or AEnd).
qsizetype NextLineStart(const char* AData, qsizetype APos, qsizetype AEnd) {
    for (qsizetype i = APos; i < AEnd; ++i) {
        if (AData[i] == '\n')
            return i + 1;
        if (AData[i] == '\r')
            return i + 1 < AEnd && AData[i + 1] == '\n' ? i + 2 : i + 1;
    }
    return AEnd;
}

/// Cuts the cells of a line as the table reader does: at tabs, or at commas outside double
/// quotes (quotes removed, a doubled quote inside them read as one); a trailing empty cell is not
/// read. A cell that needed unquoting is built in AScratch.
class TCellCursor {
public:
    TCellCursor(std::string_view ALine, bool ACsv) : FLine(ALine), FCsv(ACsv) {}
    bool Next(std::string_view& ACell, std::string& AScratch) {
        const size_t n = FLine.size();
        if (FPos >= n)
            return false;
        if (!FCsv) {
            const size_t tab = FLine.find('\t', FPos);
            const size_t end = tab == std::string_view::npos ? n : tab;
            ACell = FLine.substr(FPos, end - FPos);
            FPos = end + 1;
            return true;
        }
        // Without quotes a cell is the bytes it stands on.
        size_t i = FPos;
        while (i < n && FLine[i] != ',' && FLine[i] != '"')
            ++i;
        if (i >= n || FLine[i] == ',') {
            ACell = FLine.substr(FPos, i - FPos);
            FPos = i + 1;
            return !(i >= n && ACell.empty());
        }
        AScratch.assign(FLine.data() + FPos, i - FPos);
        bool quoted = false;
        for (; i < n; ++i) {
            const char c = FLine[i];
            if (c == '"') {
                if (quoted && i + 1 < n && FLine[i + 1] == '"') {
                    AScratch += c;
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == ',' && !quoted) {
                break;
            } else {
                AScratch += c;
            }
        }
        FPos = i + 1;
        ACell = AScratch;
        return !(i >= n && AScratch.empty());
    }

private:
    std::string_view FLine;
    bool FCsv;
    size_t FPos = 0;
};

/// Decodes bytes of the table as the table reader does.
class TTableText {
public:
    explicit TTableText(bool AUtf8) : FUtf8(AUtf8), FDecoder("windows-1250") {}
    QString Decode(std::string_view ABytes) {
        if (FUtf8)
            return DecodeUtf8Piece(ABytes.data(), static_cast<qsizetype>(ABytes.size()));
        return FDecoder.decode(
            QByteArrayView(ABytes.data(), static_cast<qsizetype>(ABytes.size())));
    }
    bool Utf8() const { return FUtf8; }

private:
    bool FUtf8;
    QStringDecoder FDecoder;
};

// --- Names of options, letter case aside

std::uint64_t HashBytes(std::uint64_t AHash, const char* AData, size_t ASize) {
    for (size_t i = 0; i < ASize; ++i)
        AHash = (AHash ^ static_cast<unsigned char>(AData[i])) * 0x100000001B3ULL;
    return AHash;
}

constexpr std::uint64_t HashStart = 0xCBF29CE484222325ULL;

std::uint64_t FoldedHash(const QString& AName) {
    const QByteArray folded = AName.toCaseFolded().toUtf8();
    return HashBytes(HashStart, folded.constData(), static_cast<size_t>(folded.size()));
}

/// The hash of a name from the table compared without regard to letter case, as the import
/// compares option names.
std::uint64_t FoldedHash(std::string_view AName, TTableText& AText) {
    if (!IsAscii(AName.data(), static_cast<qsizetype>(AName.size())))
        return FoldedHash(AText.Decode(AName));
    std::uint64_t hash = HashStart;
    for (const char ch : AName) {
        const char c = ch >= 'A' && ch <= 'Z' ? static_cast<char>(ch - 'A' + 'a') : ch;
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ULL;
    }
    return hash;
}

// --- Output texts

/// A text as nlohmann::json writes a string: in double quotes, with the quote, the backslash and
/// the control characters escaped.
void AppendJsonString(std::string& AOut, std::string_view AUtf8) {
    static const char* const Hex = "0123456789abcdef";
    AOut += '"';
    for (const char ch : AUtf8) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            AOut += "\\\"";
            break;
        case '\\':
            AOut += "\\\\";
            break;
        case '\b':
            AOut += "\\b";
            break;
        case '\f':
            AOut += "\\f";
            break;
        case '\n':
            AOut += "\\n";
            break;
        case '\r':
            AOut += "\\r";
            break;
        case '\t':
            AOut += "\\t";
            break;
        default:
            if (c < 0x20) {
                AOut += "\\u00";
                AOut += Hex[c >> 4];
                AOut += Hex[c & 15];
            } else {
                AOut += ch;
            }
        }
    }
    AOut += '"';
}

void AppendJsonString(std::string& AOut, const QString& AText) {
    const QByteArray utf8 = AText.toUtf8();
    AppendJsonString(AOut, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

/// The value of an attribute in the JSON form: the names of its values, null when undefined.
std::string JsonValues(const TLumoAttribute* AAtt, const QString& AValue) {
    if (AValue.isEmpty())
        return "null";
    std::string out = "[";
    const TLumoDiscreteScale* scale = AAtt->DiscreteScale();
    bool first = true;
    auto add = [&](int v) {
        if (scale == nullptr || v < 0 || v >= scale->Count())
            return;
        if (!first)
            out += ',';
        first = false;
        AppendJsonString(out, scale->Names(v));
    };
    if (scale != nullptr) {
        if (AValue == u"*") {
            for (int v = 0; v < scale->Count(); ++v)
                add(v);
        } else {
            for (const QChar c : AValue)
                add(TLumoAttribute::CharValue(c));
        }
    }
    out += ']';
    return out;
}

/// Writes evaluated options, one row at a time, in the output form: a line of the table or an
/// object of the JSON form (each preceded by ", ").
class TRowWriter {
public:
    TRowWriter(const std::vector<TLumoAttribute*>& AOutputs, const TOptionBatchSettings& ASettings,
               TOptDataType AType, bool ATableUtf8)
        : FOutputs(AOutputs), FSettings(ASettings), FType(AType),
          FOutUtf8(ASettings.Json || ASettings.Encoding != TTextEncoding::EightBit),
          FCopyUtf8(ATableUtf8 && FOutUtf8), FLineEnd(ASettings.LineEnd.toStdString()),
          FTexts(AOutputs.size()), FEncoder("windows-1250") {
        if (ASettings.Json)
            for (const TLumoAttribute* att : AOutputs) {
                std::string key;
                AppendJsonString(key, AttributePath(att));
                FKeys.push_back(key + ':');
            }
    }

    /// A row of an option of the table, named by the bytes of its name cell.
    void Row(std::string& AOut, std::string_view AName, TTableText& AText, int AOption) {
        if (FSettings.Json) {
            AOut += ", {\"name\":";
            if (PlainAscii(AName, true)) {
                AOut += '"';
                AOut += AName;
                AOut += '"';
            } else {
                AppendJsonString(AOut, AText.Decode(AName));
            }
        } else if (PlainAscii(AName, FSettings.Csv) || (FCopyUtf8 && !FSettings.Csv)) {
            if (FSettings.Csv)
                AOut += '"';
            AOut += AName;
            if (FSettings.Csv)
                AOut += '"';
        } else {
            AppendText(AOut, AText.Decode(AName));
        }
        Values(AOut, AOption);
    }

    /// A row of one of the model's own options.
    void Row(std::string& AOut, const QString& AName, int AOption) {
        if (FSettings.Json) {
            AOut += ", {\"name\":";
            AppendJsonString(AOut, AName);
        } else {
            AppendText(AOut, AName);
        }
        Values(AOut, AOption);
    }

private:
    // Printable ASCII that needs no quoting or escaping in the output form.
    static bool PlainAscii(std::string_view AText, bool AQuoted) {
        for (const char c : AText) {
            const auto u = static_cast<unsigned char>(c);
            if (u >= 0x80 || (AQuoted && (u < 0x20 || c == '"' || c == '\\')))
                return false;
        }
        return true;
    }

    // A cell of the table, in the output's encoding.
    void AppendText(std::string& AOut, const QString& AText) {
        const QString cell = FSettings.Csv ? TLumoOptData::CsvCell(AText) : AText;
        QByteArray bytes;
        if (FOutUtf8) {
            bytes = cell.toUtf8();
        } else {
            bytes = FEncoder.encode(cell);
            if (bytes.contains('\x1A'))
                bytes = Encode8Bit(cell);
        }
        AOut.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }

    void Values(std::string& AOut, int AOption) {
        if (FSettings.Json)
            AOut += ",\"values\":{";
        const char sep = FSettings.Csv ? ',' : '\t';
        for (size_t i = 0; i < FOutputs.size(); ++i) {
            const TOptionValues& values = FOutputs[i]->Options();
            if (FSettings.Json) {
                if (i > 0)
                    AOut += ',';
                AOut += FKeys[i];
            } else {
                AOut += sep;
            }
            AOut += Text(i, values, values.Cell(AOption));
        }
        AOut += FSettings.Json ? "}}" : FLineEnd;
    }

    // The output text of a value, made once per attribute and value.
    const std::string& Text(size_t AColumn, const TOptionValues& AValues, std::uint32_t ACell) {
        TTexts& texts = FTexts[AColumn];
        std::string* slot = nullptr;
        if (ACell < texts.Direct.size()) {
            slot = &texts.Direct[ACell];
            if (texts.Known[ACell])
                return *slot;
            texts.Known[ACell] = true;
        } else {
            const auto it = texts.Other.find(ACell);
            if (it != texts.Other.end())
                return it->second;
            slot = &texts.Other[ACell];
        }
        char16_t one = 0;
        const QString value = AValues.View(ACell, one).toString();
        const TLumoAttribute* att = FOutputs[AColumn];
        if (FSettings.Json) {
            *slot = JsonValues(att, value);
        } else {
            std::string text;
            AppendText(text, TLumoOptData::CellText(att, value, FType));
            *slot = text;
        }
        return *slot;
    }

    struct TTexts {
        // Single values (cells below 0x100) by cell, the rest by cell in a map.
        std::vector<std::string> Direct = std::vector<std::string>(0x100);
        std::vector<bool> Known = std::vector<bool>(0x100, false);
        std::unordered_map<std::uint32_t, std::string> Other;
    };

    const std::vector<TLumoAttribute*>& FOutputs;
    const TOptionBatchSettings& FSettings;
    TOptDataType FType;
    bool FOutUtf8;
    bool FCopyUtf8; // names in a UTF-8 table go to a UTF-8 output as they are
    std::string FLineEnd;
    std::vector<std::string> FKeys; // JSON: each attribute's path and a colon
    std::vector<TTexts> FTexts;
    QStringEncoder FEncoder;
};

// --- Cells of the table to values

/// The value each cell text of one column gives, made once per text: a column holds few. A text
/// is compared by its length and first eight bytes before anything else.
class TCellValues {
public:
    /// Looks the text up; false when it is new.
    bool Find(std::string_view AText, std::uint32_t& ACell, bool& AValid) const {
        const std::uint64_t head = Head(AText);
        if (FMap.empty()) {
            for (const TEntry& e : FSmall)
                if (e.Head == head && e.Text.size() == AText.size() &&
                    (AText.size() <= 8 ||
                     std::memcmp(e.Text.data() + 8, AText.data() + 8, AText.size() - 8) == 0)) {
                    ACell = e.Cell;
                    AValid = e.Valid;
                    return true;
                }
            return false;
        }
        const auto it = FMap.find(AText);
        if (it == FMap.end())
            return false;
        ACell = it->second.Cell;
        AValid = it->second.Valid;
        return true;
    }
    void Add(std::string_view AText, std::uint32_t ACell, bool AValid) {
        const TEntry entry{Head(AText), std::string(AText), ACell, AValid};
        if (FMap.empty() && FSmall.size() < 16) {
            FSmall.push_back(entry);
            return;
        }
        for (const TEntry& e : FSmall)
            FMap.emplace(e.Text, e);
        FSmall.clear();
        FMap.emplace(entry.Text, entry);
    }

private:
    static std::uint64_t Head(std::string_view AText) {
        std::uint64_t head = 0;
        const size_t n = std::min<size_t>(AText.size(), 8);
        for (size_t i = 0; i < n; ++i)
            head |= std::uint64_t(static_cast<unsigned char>(AText[i])) << (8 * i);
        return head;
    }
    struct TEntry {
        std::uint64_t Head;
        std::string Text;
        std::uint32_t Cell;
        bool Valid;
    };
    // Looked up by a view of the table's bytes, without making a string of them.
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view AText) const {
            return std::hash<std::string_view>()(AText);
        }
    };
    std::vector<TEntry> FSmall;
    std::unordered_map<std::string, TEntry, THash, std::equal_to<>> FMap;
};

// --- The work

/// What one piece of the table gives.
struct TPiece {
    qsizetype From = 0;
    qsizetype To = 0;
    std::string Out;
    std::vector<std::uint64_t> Names; // folded name hashes, unless every option is new
    qsizetype Rows = 0;
    bool Failed = false; // a cell gives no value: the general reader must report it
    bool Done = false;
};

/// One thread's copy of the model and everything it needs to evaluate pieces of the table.
class TWorker {
public:
    TWorker(std::unique_ptr<TLumoModel> AScratch, const std::vector<int>& AColumns,
            const std::vector<bool>& AStored, const std::vector<int>& AOutputs,
            const TOptionBatchSettings& ASettings, bool ATableUtf8)
        : FScratch(std::move(AScratch)), FSettings(ASettings), FText(ATableUtf8),
          FType(FScratch->Settings().OptDataType()) {
        std::vector<TLumoAttribute*> all;
        FScratch->ForEachAttribute([&all](TLumoAttribute* att) { all.push_back(att); });
        for (size_t c = 0; c < AColumns.size(); ++c) {
            TLumoAttribute* att =
                AColumns[c] >= 0 ? all[static_cast<size_t>(AColumns[c])] : nullptr;
            FColumns.push_back(att);
            int target = -1;
            if (att != nullptr && AStored[c]) {
                const auto it = std::find(FTargets.begin(), FTargets.end(), att);
                target = static_cast<int>(it - FTargets.begin());
                if (it == FTargets.end())
                    FTargets.push_back(att);
            }
            FTargetOf.push_back(target);
        }
        // Every value-carrying attribute gets its values from the table or none.
        for (TLumoAttribute* att : all)
            if (att->IsBasic() && att->Link() == nullptr &&
                std::find(FTargets.begin(), FTargets.end(), att) == FTargets.end())
                FTargets.push_back(att);
        FStaged.assign(FTargets.size(), std::vector<std::uint32_t>(BatchRows, 0));
        FCells.resize(AColumns.size());
        for (const int o : AOutputs)
            FOutputs.push_back(all[static_cast<size_t>(o)]);
        FRows = std::make_unique<TRowWriter>(FOutputs, ASettings, FType, ATableUtf8);
        FScratch->LinkAttributes();
    }

    void Run(const char* AData, TPiece& APiece, bool AHashNames) {
        TLineCursor lines(AData, APiece.From, APiece.To);
        // The output of a piece is about as long as its lines with the results added.
        APiece.Out.reserve(static_cast<size_t>(APiece.To - APiece.From) * 2);
        std::vector<std::string_view> names;
        names.reserve(BatchRows);
        FNames.reserve(BatchRows);
        std::string scratch;
        while (!lines.AtEnd()) {
            // One batch of rows: their values into the copy, evaluated together, written out.
            names.clear();
            for (auto& staged : FStaged)
                std::fill(staged.begin(), staged.end(), 0);
            int n = 0;
            for (; n < BatchRows && !lines.AtEnd(); ++n) {
                TCellCursor cells(lines.Next(), FSettings.Csv);
                std::string_view cell;
                std::string_view name;
                if (cells.Next(cell, scratch))
                    name = cell;
                names.push_back(name);
                if (AHashNames)
                    APiece.Names.push_back(FoldedHash(name, FText));
                if (name.data() == scratch.data()) {
                    // An unquoted name lives in the scratch buffer: keep it apart.
                    FNames.push_back(std::string(name));
                    names.back() = FNames.back();
                }
                for (size_t c = 0; c < FColumns.size() && cells.Next(cell, scratch); ++c) {
                    if (FColumns[c] == nullptr)
                        continue;
                    std::uint32_t value = 0;
                    if (!Value(c, cell, value)) {
                        APiece.Failed = true;
                        return;
                    }
                    if (FTargetOf[c] >= 0)
                        FStaged[static_cast<size_t>(FTargetOf[c])][static_cast<size_t>(n)] = value;
                }
            }
            for (size_t t = 0; t < FTargets.size(); ++t) {
                TOptionValues& values = FTargets[t]->Options();
                values.Pad(n);
                for (int k = 0; k < n; ++k)
                    values.SetCell(k, FStaged[t][static_cast<size_t>(k)]);
            }
            FScratch->Root()->EvaluateRange(0, n);
            for (int k = 0; k < n; ++k)
                FRows->Row(APiece.Out, names[static_cast<size_t>(k)], FText, k);
            APiece.Rows += n;
            FNames.clear();
        }
    }

private:
    bool Value(size_t AColumn, std::string_view AText, std::uint32_t& ACell) {
        bool valid = false;
        if (FCells[AColumn].Find(AText, ACell, valid))
            return valid;
        QString value;
        valid = TLumoOptData::CellValue(FColumns[AColumn], FText.Decode(AText), FType, value);
        ACell = valid && FTargetOf[AColumn] >= 0
                    ? FTargets[static_cast<size_t>(FTargetOf[AColumn])]->Options().CellOf(value)
                    : 0;
        FCells[AColumn].Add(AText, ACell, valid);
        return valid;
    }

    std::unique_ptr<TLumoModel> FScratch;
    const TOptionBatchSettings& FSettings;
    TTableText FText;
    TOptDataType FType;
    std::vector<TLumoAttribute*> FColumns;           // per table column, the attribute it names
    std::vector<int> FTargetOf;                      // per column, the target it writes, or -1
    std::vector<TLumoAttribute*> FTargets;           // the value-carrying attributes
    std::vector<std::vector<std::uint32_t>> FStaged; // per target, the batch's values
    std::vector<TCellValues> FCells;                 // per column
    std::vector<TLumoAttribute*> FOutputs;
    std::unique_ptr<TRowWriter> FRows;
    std::vector<std::string> FNames; // names that needed unquoting, for one batch
};

/// Finds repeated names among the hashes: sorted in groups by their top bits.
bool AnyRepeated(std::vector<std::uint64_t>& AHashes) {
    constexpr int Bits = 16;
    std::vector<std::uint32_t> starts((1u << Bits) + 1, 0);
    for (const std::uint64_t h : AHashes)
        ++starts[(h >> (64 - Bits)) + 1];
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<std::uint64_t> sorted(AHashes.size());
    std::vector<std::uint32_t> next(starts.begin(), starts.end() - 1);
    for (const std::uint64_t h : AHashes)
        sorted[next[h >> (64 - Bits)]++] = h;
    for (size_t b = 0; b + 1 < starts.size(); ++b) {
        const auto first = sorted.begin() + starts[b];
        const auto last = sorted.begin() + starts[b + 1];
        if (last - first < 2)
            continue;
        std::sort(first, last);
        if (std::adjacent_find(first, last) != last)
            return true;
    }
    return false;
}

} // namespace

bool EvaluateOptionBatch(TLumoModel& AModel, const QByteArray& ATable,
                         const TOptionBatchSettings& ASettings, const TByteSink& ASink) {
    // Options in columns are read by the general reader: each option's values lie on every line.
    if (!AModel.Settings().OptTranspose())
        return false;
    const char* data = ATable.constData();
    const qsizetype size = ATable.size();
    qsizetype start = 0;
    bool utf8 = true;
    if (ATable.startsWith("\xEF\xBB\xBF"))
        start = 3;
    else
        utf8 = IsAscii(data, size) || IsValidUtf8(ATable);
    TLineCursor lines(data, start, size);
    if (lines.AtEnd())
        return false;
    TTableText text(utf8);

    // The header line names the attributes exactly as the import names them.
    const std::string_view headerLine = lines.Next();
    const qsizetype body = lines.Pos();
    QStringList header;
    {
        TCellCursor cells(headerLine, ASettings.Csv);
        std::string_view cell;
        std::string scratch;
        while (cells.Next(cell, scratch))
            header << text.Decode(cell);
    }
    TLumoOptData head;
    head.BeginRead(&AModel);
    head.ReadLine(0, header);
    std::vector<const TLumoAttribute*> all;
    AModel.ForEachAttribute([&all](TLumoAttribute* att) { all.push_back(att); });
    auto indexOf = [&all](const TLumoAttribute* AAtt) {
        const auto it = std::find(all.begin(), all.end(), AAtt);
        return it != all.end() ? static_cast<int>(it - all.begin()) : -1;
    };
    std::vector<int> columns;
    std::vector<bool> stored;
    for (int c = 0; c < head.AttCount(); ++c) {
        const TLumoAttribute* att = head.Att(c);
        columns.push_back(att != nullptr ? indexOf(att) : -1);
        stored.push_back(att != nullptr && att->IsBasic() && att->Link() == nullptr);
    }

    // The options of the model come first, with their own values.
    const int own = AModel.OptCount();
    AModel.EvaluationRange(0, own);
    TLumoOptData shape;
    shape.LoadFromModel(&AModel, 0, 0);
    std::vector<int> outputs;
    std::vector<TLumoAttribute*> ownOutputs;
    for (int i = 0; i < shape.AttCount(); ++i) {
        outputs.push_back(indexOf(shape.Att(i)));
        ownOutputs.push_back(shape.Att(i));
    }
    std::string front;
    {
        TRowWriter rows(ownOutputs, ASettings, AModel.Settings().OptDataType(), utf8);
        for (int k = 0; k < own; ++k)
            if (AModel.Selected(k))
                rows.Row(front, AModel.Options().Strings(k), k);
    }

    // The table in pieces of whole lines, taken in turn by the threads.
    std::vector<TPiece> pieces;
    for (qsizetype from = body; from < size;) {
        const qsizetype to = NextLineStart(data, std::min(from + PieceBytes, size) - 1, size);
        pieces.push_back({});
        pieces.back().From = from;
        pieces.back().To = std::max(to, std::min(from + 1, size));
        from = pieces.back().To;
    }
    const bool hashNames = !ASettings.SaveAll;
    int threads = ASettings.Threads > 0 ? ASettings.Threads
                                        : static_cast<int>(std::thread::hardware_concurrency());
    threads = std::clamp(threads, 1, std::max(1, static_cast<int>(pieces.size())));
    // Copies of the model are made and freed here: model objects live on one thread.
    std::vector<std::unique_ptr<TWorker>> workers;
    for (int t = 0; t < threads; ++t)
        workers.push_back(std::make_unique<TWorker>(CopyWithoutOptions(AModel), columns, stored,
                                                    outputs, ASettings, utf8));
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable doneOne;
    auto work = [&](TWorker& AWorker) {
        for (size_t i = next++; i < pieces.size(); i = next++) {
            AWorker.Run(data, pieces[i], hashNames);
            const std::lock_guard<std::mutex> lock(mutex);
            pieces[i].Done = true;
            doneOne.notify_all();
        }
    };
    std::vector<std::thread> running;
    for (int t = 1; t < threads; ++t)
        running.emplace_back(work, std::ref(*workers[static_cast<size_t>(t)]));
    // Progress in options, the total foreseen from the bytes read so far.
    std::thread progress;
    if (ASettings.Progress) {
        progress = std::thread([&] {
            std::unique_lock<std::mutex> lock(mutex);
            qsizetype rows = 0;
            for (size_t shown = 0; shown < pieces.size(); ++shown) {
                doneOne.wait(lock, [&] { return pieces[shown].Done; });
                rows += pieces[shown].Rows;
                const qsizetype read = pieces[shown].To - body;
                ASettings.Progress(rows, read > 0 ? rows * (size - body) / read : rows);
            }
        });
    }
    work(*workers[0]);
    for (std::thread& t : running)
        t.join();
    if (progress.joinable())
        progress.join();
    workers.clear();

    // Nothing is written unless the whole table could be taken this way.
    std::vector<std::uint64_t> names;
    qsizetype rows = 0;
    for (const TPiece& piece : pieces) {
        if (piece.Failed)
            return false;
        rows += piece.Rows;
    }
    if (hashNames) {
        names.reserve(static_cast<size_t>(rows + own));
        for (int k = 0; k < own; ++k)
            names.push_back(FoldedHash(AModel.Options().Strings(k)));
        for (TPiece& piece : pieces) {
            names.insert(names.end(), piece.Names.begin(), piece.Names.end());
            piece.Names = {};
        }
        if (AnyRepeated(names))
            return false;
    }

    std::string headText;
    if (ASettings.Json) {
        const QString name = AModel.Name().isEmpty() ? AModel.ModelName() : AModel.Name();
        headText = "{\"model\": ";
        AppendJsonString(headText, name);
        headText += ", \"attributes\": [";
        for (size_t i = 0; i < ownOutputs.size(); ++i) {
            if (i > 0)
                headText += ',';
            AppendJsonString(headText, AttributePath(ownOutputs[i]));
        }
        headText += "], \"options\": [";
    } else {
        const QChar sep = ASettings.Csv ? u',' : u'\t';
        QString line;
        for (int c = -1; c < shape.ColCount(); ++c) {
            if (c >= 0)
                line += sep;
            const QString cell = shape.GridText(-1, c);
            line += ASettings.Csv ? TLumoOptData::CsvCell(cell) : cell;
        }
        line += ASettings.LineEnd;
        if (ASettings.Encoding == TTextEncoding::Utf8Bom)
            headText = "\xEF\xBB\xBF";
        const QByteArray bytes =
            EncodeText(line, ASettings.Encoding == TTextEncoding::Utf8Bom ? TTextEncoding::Utf8
                                                                          : ASettings.Encoding);
        headText.append(bytes.constData(), static_cast<size_t>(bytes.size()));
    }
    auto give = [&ASink](std::string_view ABytes) {
        if (!ABytes.empty())
            ASink(QByteArray::fromRawData(ABytes.data(), static_cast<qsizetype>(ABytes.size())));
    };
    give(headText);
    // JSON options follow one another with ", ": the first one overall has none before it.
    bool first = ASettings.Json;
    auto giveRows = [&](const std::string& ARows) {
        std::string_view rowsText = ARows;
        if (first && !rowsText.empty()) {
            rowsText.remove_prefix(2);
            first = false;
        }
        give(rowsText);
    };
    giveRows(front);
    for (TPiece& piece : pieces) {
        giveRows(piece.Out);
        piece.Out = {};
    }
    if (ASettings.Json)
        give("]}\n");
    if (ASettings.Progress)
        ASettings.Progress(rows, rows);
    return true;
}

} // namespace lumo
