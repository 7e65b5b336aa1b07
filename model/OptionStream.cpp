#include "model/OptionStream.h"

#include "base/LineEnd.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <cstring>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// Table writer

TOptionTableWriter::TOptionTableWriter(bool ACsv, TTextEncoding AEncoding, QString ALineEnd)
    : FCsv(ACsv), FEncoding(AEncoding), FLineEnd(std::move(ALineEnd)) {}

QString TOptionTableWriter::Cell(const QString& AText) const {
    return FCsv ? TLumoOptData::CsvCell(AText) : AText;
}

QByteArray TOptionTableWriter::Encoded(const QString& AText) const {
    QByteArray bytes =
        EncodeText(AText, FEncoding == TTextEncoding::Utf8Bom ? TTextEncoding::Utf8 : FEncoding);
    // Encoders reserve room for the longest encoding; the pieces are kept, so only their bytes.
    bytes.squeeze();
    return bytes;
}

void TOptionTableWriter::AddOptions(TLumoModel& AModel, int AFrom, int ATo, bool AFront) {
    TLumoOptData part;
    part.LoadFromModel(&AModel, AFrom, ATo);
    const QChar sep = FCsv ? u',' : u'\t';
    if (!FStarted) {
        FStarted = true;
        FTransposed = AModel.Settings().OptTranspose();
        if (FTransposed) {
            for (int c = -1; c < part.ColCount(); ++c)
                FHeaders << part.GridText(-1, c);
            FBack.resize(1);
            FFront.resize(1);
        } else {
            for (int r = -1; r < part.RowCount(); ++r)
                FHeaders << part.GridText(r, -1);
            FBack.resize(static_cast<size_t>(FHeaders.size()));
            FFront.resize(static_cast<size_t>(FHeaders.size()));
        }
    }
    // Each part stays a piece of its own: no buffer of the whole output is ever grown (and copied).
    std::vector<std::vector<QByteArray>>& into = AFront ? FFront : FBack;
    if (FTransposed) {
        QString text;
        for (int r = 0; r < part.RowCount(); ++r) {
            text += Cell(part.GridText(r, -1));
            for (int c = 0; c < part.ColCount(); ++c)
                text += sep + Cell(part.GridText(r, c));
            text += FLineEnd;
        }
        into[0].push_back(Encoded(text));
        if (AFront)
            FFrontGiven = true;
        // Lines of options can go out as soon as the model's own options have gone before them.
        if (FSink && FFrontGiven)
            Flush(FSink);
        return;
    }
    for (int r = -1; r < part.RowCount() && r + 1 < static_cast<int>(into.size()); ++r) {
        QString text;
        for (int c = 0; c < part.ColCount(); ++c)
            text += sep + Cell(part.GridText(r, c));
        into[static_cast<size_t>(r + 1)].push_back(Encoded(text));
    }
}

void TOptionTableWriter::Drain(std::vector<QByteArray>& APieces,
                               const std::function<void(const QByteArray&)>& ASink) {
    // Pieces are let go as soon as they are written.
    for (QByteArray& piece : APieces) {
        ASink(piece);
        piece = QByteArray();
    }
    APieces.clear();
}

void TOptionTableWriter::Flush(const TByteSink& ASink) {
    if (!FHeaderWritten) {
        FHeaderWritten = true;
        if (FEncoding == TTextEncoding::Utf8Bom)
            ASink(QByteArray("\xEF\xBB\xBF"));
        QString header;
        for (int c = 0; c < FHeaders.size(); ++c)
            header += (c > 0 ? QString(FCsv ? u',' : u'\t') : QString()) + Cell(FHeaders[c]);
        ASink(Encoded(header + FLineEnd));
    }
    Drain(FFront[0], ASink);
    Drain(FBack[0], ASink);
}

void TOptionTableWriter::Finish(const TByteSink& ASink) {
    if (!FStarted)
        return;
    if (FTransposed) {
        Flush(ASink);
        return;
    }
    if (FEncoding == TTextEncoding::Utf8Bom)
        ASink(QByteArray("\xEF\xBB\xBF"));
    for (size_t r = 0; r < FBack.size(); ++r) {
        ASink(Encoded(Cell(FHeaders[static_cast<int>(r)])));
        Drain(FFront[r], ASink);
        Drain(FBack[r], ASink);
        ASink(Encoded(FLineEnd));
    }
}

// ---------------------------------------------------------------------------------------------
// Reading in parts

QStringList DecodeTableLines(QByteArray& ABytes) {
    static const QByteArray bom("\xEF\xBB\xBF");
    qsizetype start = 0;
    bool utf8 = true;
    if (ABytes.startsWith(bom))
        start = bom.size();
    else
        utf8 = IsValidUtf8(ABytes);
    QStringList lines;
    const qsizetype n = ABytes.size();
    const char* data = ABytes.constData();
    auto add = [&](qsizetype from, qsizetype to) {
        const QByteArray piece = QByteArray::fromRawData(data + from, to - from);
        lines << (utf8 ? DecodeUtf8Piece(piece.constData(), piece.size()) : Decode8Bit(piece));
    };
    qsizetype from = start;
    for (qsizetype i = start; i < n; ++i) {
        const char c = data[i];
        if (c != '\n' && c != '\r')
            continue;
        add(from, i);
        if (c == '\r' && i + 1 < n && data[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    if (from < n)
        add(from, n);
    ABytes.clear();
    ABytes.squeeze();
    return lines;
}

namespace {

QString LineError(int ALine, const QString& AMessage) {
    return QStringLiteral("Error reading options around line %1: %2").arg(ALine + 1).arg(AMessage);
}

// The lines of a table as decoded texts.
class TTextLines {
public:
    explicit TTextLines(const QStringList& ALines) : FLines(ALines) {}
    int Count() const { return static_cast<int>(FLines.size()); }
    bool Empty() const { return FLines.isEmpty(); }
    bool NextCell(int ALine, qsizetype& APos, bool ACsv, QString& ACell) const {
        return TLumoOptData::NextCell(FLines[ALine], APos, ACsv, ACell);
    }

private:
    const QStringList& FLines;
};

// The lines of a table as the bytes of its file, decoded a cell at a time: the table lives in
// memory once, as the file holds it. Cells are cut at ASCII characters (tab, comma, double
// quote), which neither UTF-8 nor the 8-bit code page uses inside other characters, so the cells
// are those of the decoded lines.
class TByteLines {
public:
    explicit TByteLines(const QByteArray& ABytes) : FBytes(ABytes), FData(ABytes.constData()) {
        if (ABytes.startsWith("\xEF\xBB\xBF")) {
            FFrom = 3;
            FUtf8 = 1;
        }
    }
    bool Empty() const { return !Has(0); }
    int Count() const {
        while (Index()) {
        }
        return static_cast<int>(FStarts.size());
    }
    bool NextCell(int ALine, qsizetype& APos, bool ACsv, QString& ACell) const {
        Has(ALine);
        const char* p = FData + FStarts[static_cast<size_t>(ALine)];
        const qsizetype n = FEnds[static_cast<size_t>(ALine)] - FStarts[static_cast<size_t>(ALine)];
        if (APos >= n)
            return false;
        if (!ACsv) {
            const void* tab = std::memchr(p + APos, '\t', static_cast<size_t>(n - APos));
            const qsizetype end = tab != nullptr ? static_cast<const char*>(tab) - p : n;
            ACell = Decode(p + APos, end - APos);
            APos = end + 1;
            return true;
        }
        QByteArray raw;
        bool quoted = false;
        qsizetype i = APos;
        for (; i < n; ++i) {
            const char c = p[i];
            if (c == '"') {
                if (quoted && i + 1 < n && p[i + 1] == '"') {
                    raw += c;
                    ++i;
                } else {
                    quoted = !quoted;
                }
            } else if (c == ',' && !quoted) {
                break;
            } else {
                raw += c;
            }
        }
        APos = i + 1;
        ACell = Decode(raw.constData(), raw.size());
        return !(i >= n && raw.isEmpty());
    }

private:
    // Lines are found as they are asked for: a reader of the header does not scan the table.
    bool Has(int ALine) const {
        while (static_cast<int>(FStarts.size()) <= ALine)
            if (!Index())
                return false;
        return true;
    }
    bool Index() const {
        const qsizetype n = FBytes.size();
        if (FFrom >= n)
            return false;
        qsizetype i = FindLineEnd(FData + FFrom, FData + n) - FData;
        FStarts.push_back(FFrom);
        FEnds.push_back(i);
        if (i < n && FData[i] == '\r' && i + 1 < n && FData[i + 1] == '\n')
            ++i;
        FFrom = i + 1;
        return true;
    }
    // The whole table decides whether it is UTF-8; ASCII reads the same either way, so the
    // question is only asked at the first other character.
    QString Decode(const char* AData, qsizetype ASize) const {
        bool ascii = true;
        for (qsizetype i = 0; i < ASize && ascii; ++i)
            ascii = static_cast<unsigned char>(AData[i]) < 0x80;
        if (ascii)
            return QString::fromLatin1(AData, ASize);
        if (FUtf8 < 0)
            FUtf8 = IsValidUtf8(FBytes) ? 1 : 0;
        if (FUtf8 != 0)
            return DecodeUtf8Piece(AData, ASize);
        return Decode8Bit(QByteArray::fromRawData(AData, ASize));
    }

    const QByteArray& FBytes;
    const char* FData;
    mutable qsizetype FFrom = 0;
    mutable int FUtf8 = -1;
    mutable std::vector<qsizetype> FStarts;
    mutable std::vector<qsizetype> FEnds;
};

template <class TLines> QStringList SplitLineCells(const TLines& ALines, int ALine, bool ACsv) {
    QStringList cells;
    qsizetype pos = 0;
    QString cell;
    while (ALines.NextCell(ALine, pos, ACsv, cell))
        cells << cell;
    return cells;
}

// A line whose cells are all blanks: the table reader passes it over.
template <class TLines> bool IsBlankLine(const TLines& ALines, int ALine, bool ACsv) {
    qsizetype pos = 0;
    QString cell;
    while (ALines.NextCell(ALine, pos, ACsv, cell))
        if (!cell.trimmed().isEmpty())
            return false;
    return true;
}

template <class TLines> QString FirstCell(const TLines& ALines, int ALine, bool ACsv) {
    qsizetype pos = 0;
    QString cell;
    return ALines.NextCell(ALine, pos, ACsv, cell) ? cell : QString();
}

// True when two options that the import would append share a name, letter case aside: such a
// table must be read whole, for the later column overwrites the option the earlier one made.
// ATouchesOwn tells whether a column names one of the model's own options.
template <class TLines>
bool NewNamesRepeat(const TLumoModel& AModel, const TLines& ALines, bool ATransposed, bool ACsv,
                    bool& ATouchesOwn) {
    ATouchesOwn = false;
    QHash<QString, bool> own;
    for (int k = 0; k < AModel.OptCount(); ++k)
        own.insert(AModel.Options().Strings(k).toCaseFolded(), true);
    std::vector<size_t> hashes;
    auto note = [&](const QString& AName) {
        const QString key = AName.toCaseFolded();
        if (own.contains(key))
            ATouchesOwn = true;
        else
            hashes.push_back(qHash(key));
    };
    // Blank lines make no option: their names (empty) count for nothing.
    if (ATransposed) {
        for (int i = 1; i < ALines.Count(); ++i)
            if (!IsBlankLine(ALines, i, ACsv))
                note(FirstCell(ALines, i, ACsv));
    } else {
        // The header's cells one by one: a header of a million names is not kept.
        qsizetype named = 0;
        {
            qsizetype pos = 0;
            QString cell;
            for (bool head = true; ALines.NextCell(0, pos, ACsv, cell); head = false)
                if (!head) {
                    note(cell);
                    ++named;
                }
        }
        // Columns beyond the header's have no name.
        qsizetype columns = named;
        QString cell;
        for (int i = 1; i < ALines.Count(); ++i) {
            qsizetype pos = 0;
            qsizetype cells = 0;
            bool blank = true;
            while (ALines.NextCell(i, pos, ACsv, cell)) {
                ++cells;
                blank = blank && cell.trimmed().isEmpty();
            }
            if (!blank)
                columns = std::max(columns, cells - 1);
        }
        for (qsizetype c = named; c < columns; ++c)
            note(QString());
    }
    std::sort(hashes.begin(), hashes.end());
    return std::adjacent_find(hashes.begin(), hashes.end()) != hashes.end();
}

// Writes a part into the model, hands its new options on and drops them again.
void PassPart(TLumoModel& AModel, TLumoOptData& APart, bool ASaveAll, int AOwn,
              TOptionOutput& AOut) {
    APart.SaveToModel(ASaveAll, false);
    // Only the part's own options need evaluating; the model's options are evaluated once, at
    // the end, with the values the whole table gave them.
    AModel.EvaluationRange(AOwn, AModel.OptCount());
    AOut.AddOptions(AModel, AOwn, AModel.OptCount(), false);
    for (int k = AModel.OptCount() - 1; k >= AOwn; --k)
        AModel.DeleteOption(k);
}

// The attribute names of a table: its header line's after the first cell, or the row headers of
// the lines that are not blank.
template <class TLines>
QStringList AttributeNamesOf(const TLumoModel& AModel, const TLines& ALines, bool ACsv) {
    QStringList names;
    if (ALines.Empty())
        return names;
    if (AModel.Settings().OptTranspose()) {
        names = SplitLineCells(ALines, 0, ACsv);
        if (!names.isEmpty())
            names.removeFirst();
    } else {
        for (int i = 1; i < ALines.Count(); ++i)
            if (!IsBlankLine(ALines, i, ACsv))
                names << FirstCell(ALines, i, ACsv);
    }
    return names;
}

template <class TLines>
void StreamTable(TLumoModel& AModel, const TLines& ALines, const TOptionStreamSettings& ASettings,
                 TOptionOutput& AOut, const std::function<QStringList()>& AWholeLines) {
    const bool csv = ASettings.Csv;
    const bool transposed = AModel.Settings().OptTranspose();
    const int chunk = std::max(ASettings.Chunk, 1);
    const int lines = ALines.Count();
    if (lines == 0) {
        EvaluateModelOptions(AModel, AOut, chunk);
        return;
    }
    bool touchesOwn = false;
    if (!ASettings.SaveAll && NewNamesRepeat(AModel, ALines, transposed, csv, touchesOwn)) {
        TLumoOptData whole;
        whole.LoadFromLines(AWholeLines(), &AModel, csv);
        whole.SaveToModel(false, false);
        EvaluateModelOptions(AModel, AOut, chunk);
        return;
    }

    const int own = AModel.OptCount();
    // The model's own options keep their values unless a column names one of them: then they
    // are known only at the end.
    const bool ownFirst = !touchesOwn;
    if (ownFirst) {
        AModel.EvaluationRange(0, own);
        AOut.AddOptions(AModel, 0, own, true);
    }
    auto read = [](TLumoOptData& APart, int ALine, int AFileLine, const QStringList& ACells) {
        try {
            APart.ReadLine(ALine, ACells);
        } catch (const ELumoError& e) {
            throw ELumoError(LineError(AFileLine, e.Message()));
        }
    };

    if (transposed) {
        const QStringList header = SplitLineCells(ALines, 0, csv);
        for (int first = 1; first < lines; first += chunk) {
            const int last = std::min(first + chunk, lines);
            TLumoOptData part;
            part.BeginRead(&AModel);
            part.SetOptionBase(first - 1);
            part.ReadLine(0, header);
            for (int i = first; i < last; ++i)
                read(part, i - first + 1, i, SplitLineCells(ALines, i, csv));
            PassPart(AModel, part, ASettings.SaveAll, own, AOut);
            if (ASettings.Progress)
                ASettings.Progress(last - 1, lines - 1);
        }
    } else {
        // Each line keeps its place: a part takes the next cells of every line.
        std::vector<qsizetype> pos(static_cast<size_t>(lines), 0);
        QStringList heads;
        std::vector<bool> hasHead(static_cast<size_t>(lines), false);
        QString cell;
        for (int i = 0; i < lines; ++i) {
            hasHead[static_cast<size_t>(i)] =
                ALines.NextCell(i, pos[static_cast<size_t>(i)], csv, cell);
            heads << (hasHead[static_cast<size_t>(i)] ? cell : QString());
        }
        qsizetype total = 0;
        {
            qsizetype at = 0;
            while (ALines.NextCell(0, at, csv, cell))
                ++total;
            total = std::max<qsizetype>(total - 1, 1);
        }
        for (int base = 0;; base += chunk) {
            TLumoOptData part;
            part.BeginRead(&AModel);
            part.SetOptionBase(base);
            bool any = false;
            for (int i = 0; i < lines; ++i) {
                QStringList cells;
                if (hasHead[static_cast<size_t>(i)]) {
                    cells << heads[i];
                    for (int k = 0; k < chunk; ++k) {
                        if (!ALines.NextCell(i, pos[static_cast<size_t>(i)], csv, cell))
                            break;
                        cells << cell;
                        any = true;
                    }
                }
                read(part, i, i, cells);
            }
            if (!any)
                break;
            PassPart(AModel, part, ASettings.SaveAll, own, AOut);
            if (ASettings.Progress)
                ASettings.Progress(base + part.OptCount(), total);
        }
    }
    if (!ownFirst) {
        AModel.EvaluationRange(0, own);
        AOut.AddOptions(AModel, 0, own, true);
    }
}

} // namespace

QStringList UnmatchedTableAttributes(const TLumoModel& AModel, const QStringList& ALines,
                                     bool ACsv) {
    return TableAttributeNotes(AModel, AttributeNamesOf(AModel, TTextLines(ALines), ACsv))
        .Unmatched;
}

QStringList UnmatchedTableAttributes(const TLumoModel& AModel, const QByteArray& ATable,
                                     bool ACsv) {
    return TableAttributeNotes(AModel, ATable, ACsv).Unmatched;
}

TTableAttributeNotes TableAttributeNotes(const TLumoModel& AModel, const QByteArray& ATable,
                                         bool ACsv) {
    return TableAttributeNotes(AModel, AttributeNamesOf(AModel, TByteLines(ATable), ACsv));
}

TTableAttributeNotes TableAttributeNotes(const TLumoModel& AModel, const QStringList& ANames) {
    TTableAttributeNotes notes;
    const QString prefix = QStringLiteral(". ");
    QSet<const TLumoAttribute*> seen;
    for (QString name : ANames) {
        if (AModel.Settings().OptLevels())
            while (name.startsWith(prefix))
                name.remove(0, prefix.size());
        const TLumoAttribute* att = TLumoOptData::MatchAttribute(&AModel, name);
        if (att == nullptr)
            notes.Unmatched << name;
        else if (att->IsBasic() && att->Link() == nullptr && seen.contains(att))
            notes.Repeated << name;
        seen.insert(att);
    }
    return notes;
}

void EvaluateModelOptions(TLumoModel& AModel, TOptionOutput& AOut, int AChunk) {
    AModel.Evaluation();
    const int chunk = std::max(AChunk, 1);
    const int count = AModel.OptCount();
    AOut.AddOptions(AModel, 0, 0, true); // nothing goes before the options
    for (int from = 0; from < count; from += chunk)
        AOut.AddOptions(AModel, from, std::min(from + chunk, count), false);
}

void EvaluateOptionStream(TLumoModel& AModel, const QStringList& ALines,
                          const TOptionStreamSettings& ASettings, TOptionOutput& AOut) {
    StreamTable(AModel, TTextLines(ALines), ASettings, AOut, [&ALines] { return ALines; });
}

void ReadTableRow(TLumoModel& AModel, const QByteArray& ATable,
                  const TOptionStreamSettings& ASettings, int ALine) {
    // As StreamTable reads a line of a table whose options are in rows: its header, then the
    // lines of the part that holds it up to it (blank lines among them count for the options'
    // numbers in messages as they do there).
    const TByteLines lines(ATable);
    const int chunk = std::max(ASettings.Chunk, 1);
    const int first = 1 + (ALine - 1) / chunk * chunk;
    TLumoOptData part;
    part.BeginRead(&AModel);
    part.SetOptionBase(first - 1);
    part.ReadLine(0, SplitLineCells(lines, 0, ASettings.Csv));
    for (int i = first; i <= ALine; ++i) {
        try {
            part.ReadLine(i - first + 1, SplitLineCells(lines, i, ASettings.Csv));
        } catch (const ELumoError& e) {
            throw ELumoError(LineError(i, e.Message()));
        }
    }
}

void EvaluateOptionStream(TLumoModel& AModel, const QByteArray& ATable,
                          const TOptionStreamSettings& ASettings, TOptionOutput& AOut) {
    StreamTable(AModel, TByteLines(ATable), ASettings, AOut, [&ATable] {
        QByteArray copy = ATable;
        return DecodeTableLines(copy);
    });
}

} // namespace lumo
