#pragma once
// The texts of evaluated options in the output forms of a batch evaluation: a line of a table
// (tab-separated or comma-separated, in its encoding) or an object of the JSON form, with each
// value's text made once per attribute.

#include "model/LumoAttribute.h"
#include "model/LumoScale.h"
#include "model/OptionBatch.h"
#include "model/OptionBatchText.h"
#include "model/OptionTable.h"

#include <QStringEncoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace lumo::batch {

/// The value of an attribute in the JSON form: the names of its values, null when undefined.
inline std::string JsonValues(const TLumoAttribute* AAtt, const QString& AValue) {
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
class TOptionBatchRows {
public:
    /// ACopyNames: the table is valid UTF-8, so its names go to a UTF-8 output as they are.
    TOptionBatchRows(const std::vector<TLumoAttribute*>& AOutputs,
                     const TOptionBatchSettings& ASettings, TOptDataType AType, bool ACopyNames)
        : FOutputs(AOutputs), FSettings(ASettings), FType(AType),
          FOutUtf8(ASettings.Json || ASettings.Encoding != TTextEncoding::EightBit),
          FCopyUtf8(ACopyNames && FOutUtf8), FLineEnd(ASettings.LineEnd.toStdString()),
          FTexts(AOutputs.size()), FEncoder("windows-1250") {
        if (ASettings.Json)
            for (const TLumoAttribute* att : AOutputs) {
                std::string key;
                AppendJsonString(key, AttributePath(att));
                FKeys.push_back(key + ':');
            }
    }

    /// Counts option names that an 8-bit output cannot hold into AInto (none: not counted).
    void CountLossyNames(TLossyNames* AInto) { FLossy = FOutUtf8 ? nullptr : AInto; }

    /// A row of an option of the table, named by the bytes of its name cell, with the values
    /// ACells of the output attributes.
    void Row(TBytes& AOut, std::string_view AName, TTableText& AText, const std::uint32_t* ACells) {
        Name(AOut, AName, AText);
        Values(AOut, ACells);
    }

    /// The name of a row of the table: what comes before its values.
    void Name(TBytes& AOut, std::string_view AName, TTableText& AText) {
        if (!FSettings.Json) {
            NameCell(AOut, AName, AText);
            return;
        }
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
    }

    /// A row of one of the model's own options.
    void Row(TBytes& AOut, const QString& AName, const std::uint32_t* ACells) {
        std::string name;
        if (FSettings.Json) {
            name = ", {\"name\":";
            AppendJsonString(name, AName);
        } else {
            AppendName(name, AName);
        }
        AOut.Put(name);
        Values(AOut, ACells);
    }

    /// The end of a table line.
    void LineEnd(TBytes& AOut) { AOut.Put(FLineEnd); }

    /// One value of output attribute AColumn as a cell of a table line, its separator first.
    void Cell(TBytes& AOut, size_t AColumn, std::uint32_t ACell) {
        // The common case, a known short text, small enough to be inlined in the caller's loop.
        const TTexts& texts = FTexts[AColumn];
        if (ACell < texts.Cells.size()) {
            const TSpan span = texts.Cells[ACell];
            if (span.Size <= 16) {
                AOut.PutShort(texts.Arena.data() + span.From, span.Size);
                return;
            }
        }
        OtherCell(AOut, AColumn, ACell);
    }

    /// The values AGet(j) of output attribute AColumn for j from AFrom to ATo, as Cell writes
    /// them: known short texts copied in a loop of their own, in blocks with room made once.
    template <typename TGet>
    void Cells(TBytes& AOut, size_t AColumn, qsizetype AFrom, qsizetype ATo, const TGet& AGet) {
        constexpr qsizetype Block = 1024;
        for (qsizetype from = AFrom; from < ATo;) {
            const qsizetype to = std::min(ATo, from + Block);
            char* const start = AOut.Room(static_cast<size_t>(to - from) * 16);
            char* out = start;
            const TTexts& texts = FTexts[AColumn];
            const char* arena = texts.Arena.data();
            const TSpan* spans = texts.Cells.data();
            const size_t known = texts.Cells.size();
            qsizetype j = from;
            for (; j < to; ++j) {
                const std::uint32_t cell = AGet(j);
                if (cell >= known || spans[cell].Size > 16)
                    break;
                std::memcpy(out, arena + spans[cell].From, 16);
                out += spans[cell].Size;
            }
            AOut.Grown(static_cast<size_t>(out - start));
            if (j < to)
                OtherCell(AOut, AColumn, AGet(j++));
            from = j;
        }
    }

private:
    [[gnu::noinline]] void OtherCell(TBytes& AOut, size_t AColumn, std::uint32_t ACell) {
        TTexts& texts = FTexts[AColumn];
        if (ACell < texts.Cells.size()) {
            const TSpan span = texts.Cells[ACell];
            if (span.Size != TSpan::Unknown) {
                AOut.Put(std::string_view(texts.Arena).substr(span.From, span.Size));
                return;
            }
        }
        std::string cell(1, FSettings.Csv ? ',' : '\t');
        cell += Text(AColumn, ACell);
        if (ACell < texts.Cells.size()) {
            // Kept with room after it, so that it can be copied as one block.
            texts.Cells[ACell] = {static_cast<std::uint32_t>(texts.Arena.size()),
                                  static_cast<std::uint32_t>(cell.size())};
            texts.Arena += cell;
            texts.Arena.append(16, '\0');
        }
        AOut.Put(cell);
    }

public:
    /// A name as a cell of a table line: from the table's bytes, or a text of the model.
    void NameCell(TBytes& AOut, std::string_view AName, TTableText& AText) {
        if (PlainAscii(AName, FSettings.Csv) || (FCopyUtf8 && !FSettings.Csv)) {
            if (FSettings.Csv)
                AOut.Put('"');
            AOut.Put(AName);
            if (FSettings.Csv)
                AOut.Put('"');
            return;
        }
        std::string name;
        AppendName(name, AText.Decode(AName));
        AOut.Put(name);
    }
    /// An option's name from the model as a cell of a table line.
    void OptionNameCell(TBytes& AOut, const QString& AName) {
        std::string name;
        AppendName(name, AName);
        AOut.Put(name);
    }
    /// A text of the model (an attribute's header) as a cell of a table line.
    void NameCell(TBytes& AOut, const QString& AName) {
        std::string name;
        AppendText(name, AName);
        AOut.Put(name);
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

    // An option's name as a cell of the table, counted when the output's code page cannot
    // hold it.
    void AppendName(std::string& AOut, const QString& AName) {
        AppendText(AOut, AName);
        if (FLossy != nullptr && !AName.isEmpty() && Decode8Bit(Encode8Bit(AName)) != AName)
            FLossy->Add(AName);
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

    struct TSpan {
        static constexpr std::uint32_t Unknown = 0xFFFFFFFFu;
        std::uint32_t From = 0;
        std::uint32_t Size = Unknown;
    };
    struct TTexts {
        // Single values (cells below 0x100) by cell, the rest by cell in a map.
        std::vector<std::string> Direct = std::vector<std::string>(0x100);
        std::vector<bool> Known = std::vector<bool>(0x100, false);
        std::unordered_map<std::uint32_t, std::string> Other;
        // Single values as cells of a table line, their separator first, in Arena.
        std::vector<TSpan> Cells = std::vector<TSpan>(0x100);
        std::string Arena;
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
    TLossyNames* FLossy = nullptr; // not owned
};

} // namespace lumo::batch
