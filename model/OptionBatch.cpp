#include "model/OptionBatch.h"

#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/OptionTable.h"
#include "xml/XmlGlobals.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>
#include <utility>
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
        // Without quotes a cell is the bytes it stands on; so is the inside of a cell in quotes
        // that holds none and ends at its closing quote.
        if (FLine[FPos] == '"') {
            const size_t close = FLine.find('"', FPos + 1);
            if (close != std::string_view::npos && (close + 1 == n || FLine[close + 1] == ',')) {
                ACell = FLine.substr(FPos + 1, close - FPos - 1);
                FPos = close + 2;
                return !(close + 1 >= n && ACell.empty());
            }
        }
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

/// The rows of a piece of the table, each cut into its cells: the name and the values. A tab
/// table is cut in one pass over its bytes; a comma-separated one line by line.
class TRowCursor {
public:
    TRowCursor(const char* AData, qsizetype AFrom, qsizetype ATo, bool ACsv)
        : FData(AData), FPos(AFrom), FEnd(ATo), FCsv(ACsv) {}
    bool AtEnd() const { return FPos >= FEnd; }
    /// The next row's cells, at most AMax of them in ACells (the rest are passed over); returns
    /// how many it holds.
    int Next(std::string_view* ACells, int AMax, std::string& AScratch) {
        FHeld.clear();
        if (FCsv) {
            // A cell that needed unquoting is built in the scratch buffer and kept for the row.
            FHeld.reserve(static_cast<size_t>(AMax));
            TCellCursor cells(Line(), true);
            int count = 0;
            std::string_view cell;
            while (count < AMax && cells.Next(cell, AScratch)) {
                if (!cell.empty() && cell.data() == AScratch.data()) {
                    FHeld.push_back(AScratch);
                    cell = FHeld.back();
                }
                ACells[count++] = cell;
            }
            return count;
        }
        const char* p = FData + FPos;
        const char* end = FData + FEnd;
        const char* start = p;
        int count = 0;
        // Eight bytes at a time: only bytes below 14 (tab, line feed, carriage return and a few
        // other controls) are looked at one by one.
        constexpr std::uint64_t Ones = 0x0101010101010101ULL;
        constexpr std::uint64_t Highs = 0x8080808080808080ULL;
        const char* lineEnd = nullptr;
        while (lineEnd == nullptr && p + 8 <= end) {
            std::uint64_t word;
            std::memcpy(&word, p, 8);
            std::uint64_t low = (word - Ones * 14) & ~word & Highs;
            while (low != 0) {
                const char* at = p + (__builtin_ctzll(low) >> 3);
                low &= low - 1;
                if (*at == '\t') {
                    if (count < AMax)
                        ACells[count++] = std::string_view(start, static_cast<size_t>(at - start));
                    start = at + 1;
                } else if (*at == '\n' || *at == '\r') {
                    lineEnd = at;
                    break;
                }
            }
            p += 8;
        }
        if (lineEnd != nullptr) {
            p = lineEnd;
        } else {
            for (; p < end; ++p) {
                const auto c = static_cast<unsigned char>(*p);
                if (c > '\r')
                    continue;
                if (c == '\t') {
                    if (count < AMax)
                        ACells[count++] = std::string_view(start, static_cast<size_t>(p - start));
                    start = p + 1;
                } else if (c == '\n' || c == '\r') {
                    break;
                }
            }
        }
        // A cell after the last tab is read when it is not empty.
        if (p > start && count < AMax)
            ACells[count++] = std::string_view(start, static_cast<size_t>(p - start));
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        FPos = p + 1 - FData;
        return count;
    }

    /// Whether a cell of the last row was built apart from the table's bytes (valid until the
    /// next row).
    bool Held(std::string_view ACell) const {
        for (const std::string& held : FHeld)
            if (ACell.data() == held.data())
                return true;
        return false;
    }

private:
    std::string_view Line() {
        const char* p = FData + FPos;
        const char* end = FData + FEnd;
        const char* start = p;
        while (p < end && *p != '\n' && *p != '\r')
            ++p;
        const std::string_view line(start, static_cast<size_t>(p - start));
        if (p < end && *p == '\r' && p + 1 < end && p[1] == '\n')
            ++p;
        FPos = p + 1 - FData;
        return line;
    }

private:
    const char* FData;
    qsizetype FPos;
    qsizetype FEnd;
    bool FCsv;
    std::vector<std::string> FHeld; // cells of the last row that needed unquoting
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

/// Bytes written one small piece at a time: the pieces are copied without a call each and the
/// room grows without being cleared first.
class TBytes {
public:
    TBytes() = default;
    TBytes(const TBytes&) = delete;
    TBytes& operator=(const TBytes&) = delete;
    TBytes(TBytes&& AOther) noexcept
        : FData(std::exchange(AOther.FData, nullptr)), FSize(std::exchange(AOther.FSize, 0)),
          FCapacity(std::exchange(AOther.FCapacity, 0)) {}
    ~TBytes() { std::free(FData); }
    void Reserve(size_t ASize) {
        if (ASize > FCapacity)
            Grow(ASize - FSize);
    }
    void Put(char AChar) {
        if (FSize == FCapacity)
            Grow(1);
        FData[FSize++] = AChar;
    }
    void Put(std::string_view AText) {
        if (FSize + AText.size() > FCapacity)
            Grow(AText.size());
        char* out = FData + FSize;
        if (AText.size() <= 16)
            for (const char c : AText)
                *out++ = c;
        else
            std::memcpy(out, AText.data(), AText.size());
        FSize += AText.size();
    }
    std::string_view View() const { return {FData, FSize}; }
    void Free() {
        std::free(FData);
        FData = nullptr;
        FSize = FCapacity = 0;
    }

private:
    void Grow(size_t AMore) {
        const size_t capacity = std::max(FSize + AMore, FCapacity * 2 + 256);
        char* data = static_cast<char*>(std::realloc(FData, capacity));
        if (data == nullptr)
            throw std::bad_alloc();
        FData = data;
        FCapacity = capacity;
    }

    char* FData = nullptr;
    size_t FSize = 0;
    size_t FCapacity = 0;
};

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

    /// A row of an option of the table, named by the bytes of its name cell, with the values
    /// ACells of the output attributes.
    void Row(TBytes& AOut, std::string_view AName, TTableText& AText, const std::uint32_t* ACells) {
        Name(AOut, AName, AText);
        Values(AOut, ACells);
    }

    /// The name of a row of the table: what comes before its values.
    void Name(TBytes& AOut, std::string_view AName, TTableText& AText) {
        if (FSettings.Json) {
            AOut.Put(", {\"name\":");
            if (PlainAscii(AName, true)) {
                AOut.Put('"');
                AOut.Put(AName);
                AOut.Put('"');
            } else {
                std::string name;
                AppendJsonString(name, AText.Decode(AName));
                AOut.Put(name);
            }
        } else if (PlainAscii(AName, FSettings.Csv) || (FCopyUtf8 && !FSettings.Csv)) {
            if (FSettings.Csv)
                AOut.Put('"');
            AOut.Put(AName);
            if (FSettings.Csv)
                AOut.Put('"');
        } else {
            std::string name;
            AppendText(name, AText.Decode(AName));
            AOut.Put(name);
        }
    }

    /// A row of one of the model's own options.
    void Row(TBytes& AOut, const QString& AName, const std::uint32_t* ACells) {
        std::string name;
        if (FSettings.Json) {
            name = ", {\"name\":";
            AppendJsonString(name, AName);
        } else {
            AppendText(name, AName);
        }
        AOut.Put(name);
        Values(AOut, ACells);
    }

    /// The values of a row, ACells the output attributes' values: what comes after its name.
    void Values(TBytes& AOut, const std::uint32_t* ACells) {
        if (FSettings.Json)
            AOut.Put(",\"values\":{");
        const char sep = FSettings.Csv ? ',' : '\t';
        for (size_t i = 0; i < FOutputs.size(); ++i) {
            if (FSettings.Json) {
                if (i > 0)
                    AOut.Put(',');
                AOut.Put(FKeys[i]);
            } else {
                AOut.Put(sep);
            }
            AOut.Put(Text(i, ACells[i]));
        }
        AOut.Put(FSettings.Json ? std::string_view("}}") : std::string_view(FLineEnd));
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

    // The output text of a value, made once per attribute and value.
    const std::string& Text(size_t AColumn, std::uint32_t ACell) {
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
        const TLumoAttribute* att = FOutputs[AColumn];
        const QString value = att->Options().View(ACell, one).toString();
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
/// is found by its length and first eight bytes in a small table, and then compared whole.
class TCellValues {
public:
    /// Looks the text up; false when it is new. AEnd is the end of the bytes the text lies in:
    /// eight bytes from its start are read at once when they lie before it.
    bool Find(std::string_view AText, const char* AEnd, std::uint32_t& ACell, bool& AValid) const {
        const std::uint64_t head = Head(AText, AEnd);
        const TSlot& slot = FSlots[Place(head, AText.size())];
        if (slot.Used && slot.Head == head && slot.Text.size() == AText.size() &&
            (AText.size() <= 8 ||
             std::memcmp(slot.Text.data() + 8, AText.data() + 8, AText.size() - 8) == 0)) {
            ACell = slot.Cell;
            AValid = slot.Valid;
            return true;
        }
        const auto it = FMore.find(AText);
        if (it == FMore.end())
            return false;
        ACell = it->second.Cell;
        AValid = it->second.Valid;
        return true;
    }
    void Add(std::string_view AText, const char* AEnd, std::uint32_t ACell, bool AValid) {
        const std::uint64_t head = Head(AText, AEnd);
        TSlot& slot = FSlots[Place(head, AText.size())];
        const TSlot entry{head, std::string(AText), ACell, AValid, true};
        if (!slot.Used)
            slot = entry;
        else
            FMore.emplace(entry.Text, entry);
    }

private:
    static std::uint64_t Head(std::string_view AText, const char* AEnd) {
        const size_t n = AText.size();
        std::uint64_t head = 0;
        if (AText.data() + 8 <= AEnd) {
            std::memcpy(&head, AText.data(), 8);
            if (n < 8)
                head &= (std::uint64_t(1) << (8 * n)) - 1;
            return head;
        }
        for (size_t i = 0; i < std::min<size_t>(n, 8); ++i)
            head |= std::uint64_t(static_cast<unsigned char>(AText[i])) << (8 * i);
        return head;
    }
    static size_t Place(std::uint64_t AHead, size_t ASize) {
        return static_cast<size_t>(((AHead + ASize) * 0x9E3779B97F4A7C15ULL) >> 58);
    }
    struct TSlot {
        std::uint64_t Head = 0;
        std::string Text;
        std::uint32_t Cell = 0;
        bool Valid = false;
        bool Used = false;
    };
    // Looked up by a view of the table's bytes, without making a string of them.
    struct THash {
        using is_transparent = void;
        size_t operator()(std::string_view AText) const {
            return std::hash<std::string_view>()(AText);
        }
    };
    std::array<TSlot, 64> FSlots;
    std::unordered_map<std::string, TSlot, THash, std::equal_to<>> FMore;
};

// --- The work

/// What one piece of the table gives.
struct TPiece {
    qsizetype From = 0;
    qsizetype To = 0;
    TBytes Out;
    std::vector<std::uint64_t> Names; // folded name hashes, unless every option is new
    qsizetype Rows = 0;
    bool Failed = false; // a cell gives no value: the general reader must report it
    bool Done = false;
};

/// An aggregate attribute evaluated by index: its value for single values of its inputs, looked
/// up by the inputs' value indices and found the first time by the attribute's own evaluation.
struct TIndexedFunction {
    TLumoAttribute* Att = nullptr;
    int Slot = 0;                       // its place among the attributes
    std::vector<int> InputSlots;        // its inputs' places
    std::vector<int> Radix;             // the number of values of each input
    std::vector<std::uint32_t> Results; // by rule, Unknown until found
    static constexpr std::uint32_t Unknown = 0xFFFFFFFFu;
};

/// One thread's copy of the model and everything it needs to evaluate pieces of the table.
class TWorker {
public:
    TWorker(std::unique_ptr<TLumoModel> AScratch, const std::vector<int>& AColumns,
            const std::vector<bool>& AStored, const std::vector<int>& AOutputs,
            const TOptionBatchSettings& ASettings, bool ATableUtf8)
        : FScratch(std::move(AScratch)), FSettings(ASettings), FText(ATableUtf8),
          FType(FScratch->Settings().OptDataType()) {
        FScratch->LinkAttributes();
        FScratch->ForEachAttribute([this](TLumoAttribute* att) { FAll.push_back(att); });
        auto slotOf = [this](const TLumoAttribute* AAtt) {
            return static_cast<int>(std::find(FAll.begin(), FAll.end(), AAtt) - FAll.begin());
        };
        for (size_t c = 0; c < AColumns.size(); ++c) {
            FColumns.push_back(AColumns[c] >= 0 ? FAll[static_cast<size_t>(AColumns[c])] : nullptr);
            FSlotOf.push_back(AColumns[c] >= 0 && AStored[c] ? AColumns[c] : -1);
        }
        for (TLumoAttribute* att : FAll)
            if (att->IsBasic() && att->Link() == nullptr)
                FBasics.push_back(slotOf(att));
        FCells.resize(AColumns.size());
        for (const int o : AOutputs) {
            FOutputs.push_back(FAll[static_cast<size_t>(o)]);
            FOutputSlots.push_back(o);
        }
        FRows = std::make_unique<TRowWriter>(FOutputs, ASettings, FType, ATableUtf8);

        // Evaluation by index needs a tree without links and functions of a size worth a table;
        // otherwise every option goes the general way.
        bool indexed = true;
        for (TLumoAttribute* att : FAll)
            indexed = indexed && att->Link() == nullptr;
        for (auto it = FAll.rbegin(); indexed && it != FAll.rend(); ++it) {
            TLumoAttribute* att = *it;
            if (att->IsBasic())
                continue;
            TIndexedFunction f;
            f.Att = att;
            f.Slot = slotOf(att);
            qsizetype rules = 1;
            for (int i = 0; i < att->InpCount(); ++i) {
                const TLumoScale* scale = att->Inputs(i)->Scale();
                const int radix = scale != nullptr ? scale->Count() : 0;
                f.InputSlots.push_back(slotOf(att->Inputs(i)));
                f.Radix.push_back(radix);
                rules *= std::max(radix, 1);
            }
            indexed = rules <= MaxIndexedRules;
            f.Results.assign(static_cast<size_t>(rules), TIndexedFunction::Unknown);
            FFunctions.push_back(std::move(f));
        }
        if (!indexed)
            FFunctions.clear();
        FIndexed = indexed;
        // When the basic values are few, a row's values after its name are made once per
        // combination.
        qsizetype combinations = 1;
        for (const int b : FBasics) {
            const TLumoScale* scale = FAll[static_cast<size_t>(b)]->Scale();
            const int radix = scale != nullptr ? scale->Count() : 0;
            FBasicRadix.push_back(static_cast<std::uint32_t>(std::max(radix, 1)));
            combinations *= std::max(radix, 1);
            indexed = indexed && radix > 0;
        }
        FCombined = indexed && combinations <= MaxCombinations;
        if (FCombined)
            FRowTexts.resize(static_cast<size_t>(combinations));
    }

    void Run(const char* AData, qsizetype ASize, TPiece& APiece, bool AHashNames) {
        FEnd = AData + ASize;
        const size_t slots = FAll.size();
        // The output of a piece is about as long as its lines with the results added.
        APiece.Out.Reserve(static_cast<size_t>(APiece.To - APiece.From) * 2);
        std::vector<std::string_view> names(BatchRows);
        std::vector<std::uint32_t> cells(static_cast<size_t>(BatchRows) * slots);
        std::vector<std::uint32_t> out(FOutputSlots.size());
        std::vector<std::uint32_t> keys(BatchRows);
        std::vector<int> general;
        FNames.reserve(BatchRows);
        std::string scratch;
        TRowCursor rows(AData, APiece.From, APiece.To, FSettings.Csv);
        const int wanted = static_cast<int>(FColumns.size()) + 1;
        std::vector<std::string_view> rowCells(static_cast<size_t>(wanted));
        while (!rows.AtEnd()) {
            // A batch of rows: read, evaluated by index or all together the general way, written.
            general.clear();
            int n = 0;
            for (; n < BatchRows && !rows.AtEnd(); ++n) {
                std::uint32_t* row = cells.data() + static_cast<size_t>(n) * slots;
                std::fill(row, row + slots, 0);
                const int count = rows.Next(rowCells.data(), wanted, scratch);
                std::string_view name = count > 0 ? rowCells[0] : std::string_view();
                if (rows.Held(name)) {
                    // A name that needed unquoting is kept for the whole batch.
                    FNames.push_back(std::string(name));
                    name = FNames.back();
                }
                names[static_cast<size_t>(n)] = name;
                if (AHashNames)
                    APiece.Names.push_back(FoldedHash(name, FText));
                for (int c = 1; c < count; ++c) {
                    const size_t column = static_cast<size_t>(c - 1);
                    if (FColumns[column] == nullptr)
                        continue;
                    std::uint32_t value = 0;
                    if (!Value(column, rowCells[static_cast<size_t>(c)], value)) {
                        APiece.Failed = true;
                        return;
                    }
                    // A later column of the same attribute wins, as in the import.
                    if (FSlotOf[column] >= 0)
                        row[FSlotOf[column]] = value;
                }
                if (FCombined) {
                    // Known combinations need no evaluation at all.
                    std::uint32_t& key = keys[static_cast<size_t>(n)];
                    if (!Combination(row, key) || (FRowTexts[key].Size == 0 && !Evaluate(row)))
                        general.push_back(n);
                } else if (!FIndexed || !Evaluate(row)) {
                    general.push_back(n);
                }
            }
            if (!general.empty())
                EvaluateGenerally(general, cells.data(), slots);
            size_t nextGeneral = 0;
            for (int k = 0; k < n; ++k) {
                const std::uint32_t* row = cells.data() + static_cast<size_t>(k) * slots;
                FRows->Name(APiece.Out, names[static_cast<size_t>(k)], FText);
                const bool isGeneral = nextGeneral < general.size() && general[nextGeneral] == k;
                if (isGeneral)
                    ++nextGeneral;
                if (FCombined && !isGeneral) {
                    // Rows of the same basic values have the same values after their name.
                    TSpan& span = FRowTexts[keys[static_cast<size_t>(k)]];
                    if (span.Size == 0) {
                        FillOutputs(row, out);
                        TBytes text;
                        FRows->Values(text, out.data());
                        span.From = FRowArena.size();
                        span.Size = text.View().size();
                        FRowArena += text.View();
                    }
                    APiece.Out.Put(std::string_view(FRowArena).substr(span.From, span.Size));
                    continue;
                }
                FillOutputs(row, out);
                FRows->Values(APiece.Out, out.data());
            }
            APiece.Rows += n;
            FNames.clear();
        }
    }

private:
    static constexpr qsizetype MaxIndexedRules = qsizetype(1) << 22;
    // Combinations of basic values whose row texts are kept, one slot each.
    static constexpr qsizetype MaxCombinations = qsizetype(1) << 16;

    struct TSpan {
        size_t From = 0;
        size_t Size = 0;
    };

    void FillOutputs(const std::uint32_t* ARow, std::vector<std::uint32_t>& AOut) const {
        for (size_t o = 0; o < FOutputSlots.size(); ++o)
            AOut[o] = ARow[FOutputSlots[o]];
    }

    // The combination of a row's basic values as one number; false when one of them is not a
    // single value.
    bool Combination(const std::uint32_t* ARow, std::uint32_t& AKey) const {
        AKey = 0;
        for (size_t b = 0; b < FBasics.size(); ++b) {
            const std::uint32_t v = ARow[FBasics[b]] - 48;
            if (v >= FBasicRadix[b])
                return false;
            AKey = AKey * FBasicRadix[b] + v;
        }
        return true;
    }

    bool Value(size_t AColumn, std::string_view AText, std::uint32_t& ACell) {
        bool valid = false;
        if (FCells[AColumn].Find(AText, FEnd, ACell, valid))
            return valid;
        QString value;
        valid = TLumoOptData::CellValue(FColumns[AColumn], FText.Decode(AText), FType, value);
        ACell = valid && FSlotOf[AColumn] >= 0
                    ? FAll[static_cast<size_t>(FSlotOf[AColumn])]->Options().CellOf(value)
                    : 0;
        FCells[AColumn].Add(AText, FEnd, ACell, valid);
        return valid;
    }

    // The aggregates of one row from the single values below them; false when a value is not a
    // single one (a set, any value, undefined), which only the general evaluation takes.
    bool Evaluate(std::uint32_t* ARow) {
        for (TIndexedFunction& f : FFunctions) {
            size_t rule = 0;
            for (size_t i = 0; i < f.InputSlots.size(); ++i) {
                const std::uint32_t v = ARow[f.InputSlots[i]] - 48;
                if (v >= static_cast<std::uint32_t>(f.Radix[i]))
                    return false;
                rule = rule * static_cast<size_t>(f.Radix[i]) + v;
            }
            std::uint32_t& result = f.Results[rule];
            if (result == TIndexedFunction::Unknown)
                result = Find(f, ARow);
            ARow[f.Slot] = result;
        }
        return true;
    }

    // The attribute's own evaluation of one combination of its inputs' values, in a place no
    // option of a batch takes.
    std::uint32_t Find(const TIndexedFunction& AFunction, const std::uint32_t* ARow) {
        constexpr int Spare = BatchRows;
        for (size_t i = 0; i < AFunction.InputSlots.size(); ++i) {
            TOptionValues& values = FAll[static_cast<size_t>(AFunction.InputSlots[i])]->Options();
            values.Pad(Spare + 1);
            values.SetCell(Spare, ARow[AFunction.InputSlots[i]]);
        }
        AFunction.Att->Options().Pad(Spare + 1);
        AFunction.Att->EvalOpt(Spare);
        return AFunction.Att->Options().Cell(Spare);
    }

    // Rows with other than single values, evaluated on the copy of the model as the model
    // evaluates its options.
    void EvaluateGenerally(const std::vector<int>& ARows, std::uint32_t* ACells, size_t ASlots) {
        const int g = static_cast<int>(ARows.size());
        for (const int b : FBasics) {
            TOptionValues& values = FAll[static_cast<size_t>(b)]->Options();
            values.Pad(g);
            for (int j = 0; j < g; ++j)
                values.SetCell(j,
                               ACells[static_cast<size_t>(ARows[static_cast<size_t>(j)]) * ASlots +
                                      static_cast<size_t>(b)]);
        }
        FScratch->Root()->EvaluateRange(0, g);
        for (size_t a = 0; a < ASlots; ++a) {
            const TOptionValues& values = FAll[a]->Options();
            for (int j = 0; j < g; ++j)
                ACells[static_cast<size_t>(ARows[static_cast<size_t>(j)]) * ASlots + a] =
                    values.Cell(j);
        }
    }

    std::unique_ptr<TLumoModel> FScratch;
    const TOptionBatchSettings& FSettings;
    TTableText FText;
    TOptDataType FType;
    std::vector<TLumoAttribute*> FAll;     // the copy's attributes in pre-order: their places
    std::vector<TLumoAttribute*> FColumns; // per table column, the attribute it names
    std::vector<int> FSlotOf;              // per column, the place it writes, or -1
    std::vector<int> FBasics;              // the places of the value-carrying attributes
    std::vector<TCellValues> FCells;       // per column
    std::vector<TLumoAttribute*> FOutputs;
    std::vector<int> FOutputSlots;
    std::unique_ptr<TRowWriter> FRows;
    std::vector<TIndexedFunction> FFunctions; // inputs before the attributes they feed
    bool FIndexed = false;
    const char* FEnd = nullptr;             // the end of the table's bytes
    std::vector<std::uint32_t> FBasicRadix; // per value-carrying attribute, its scale's size
    bool FCombined = false;
    std::vector<TSpan> FRowTexts; // per combination of basic values, its values' text
    std::string FRowArena;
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
    TBytes front;
    {
        TRowWriter rows(ownOutputs, ASettings, AModel.Settings().OptDataType(), utf8);
        std::vector<std::uint32_t> cells(ownOutputs.size());
        for (int k = 0; k < own; ++k) {
            if (!AModel.Selected(k))
                continue;
            for (size_t o = 0; o < ownOutputs.size(); ++o)
                cells[o] = ownOutputs[o]->Options().Cell(k);
            rows.Row(front, AModel.Options().Strings(k), cells.data());
        }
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
            AWorker.Run(data, size, pieces[i], hashNames);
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
    auto giveRows = [&](const TBytes& ARows) {
        std::string_view rowsText = ARows.View();
        if (first && !rowsText.empty()) {
            rowsText.remove_prefix(2);
            first = false;
        }
        give(rowsText);
    };
    giveRows(front);
    for (TPiece& piece : pieces) {
        giveRows(piece.Out);
        piece.Out.Free();
    }
    if (ASettings.Json)
        give("]}\n");
    if (ASettings.Progress)
        ASettings.Progress(rows, rows);
    return true;
}

} // namespace lumo
