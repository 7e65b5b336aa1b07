#include "model/OptionStream.h"

#include <QHash>
#include <algorithm>

namespace lumo {

// ---------------------------------------------------------------------------------------------
// Table writer

TOptionTableWriter::TOptionTableWriter(bool ACsv, TTextEncoding AEncoding, QString ALineEnd)
    : FCsv(ACsv), FEncoding(AEncoding), FLineEnd(std::move(ALineEnd)) {}

QString TOptionTableWriter::Cell(const QString& AText) const {
    return FCsv ? TLumoOptData::CsvCell(AText) : AText;
}

void TOptionTableWriter::Append(QByteArray& AInto, const QString& AText) const {
    AInto +=
        EncodeText(AText, FEncoding == TTextEncoding::Utf8Bom ? TTextEncoding::Utf8 : FEncoding);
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
    std::vector<QByteArray>& into = AFront ? FFront : FBack;
    if (FTransposed) {
        QString text;
        for (int r = 0; r < part.RowCount(); ++r) {
            text += Cell(part.GridText(r, -1));
            for (int c = 0; c < part.ColCount(); ++c)
                text += sep + Cell(part.GridText(r, c));
            text += FLineEnd;
        }
        Append(into[0], text);
        return;
    }
    for (int r = -1; r < part.RowCount() && r + 1 < static_cast<int>(into.size()); ++r) {
        QString text;
        for (int c = 0; c < part.ColCount(); ++c)
            text += sep + Cell(part.GridText(r, c));
        Append(into[static_cast<size_t>(r + 1)], text);
    }
}

void TOptionTableWriter::Finish(const std::function<void(const QByteArray&)>& ASink) {
    if (!FStarted)
        return;
    if (FEncoding == TTextEncoding::Utf8Bom)
        ASink(QByteArray("\xEF\xBB\xBF"));
    if (FTransposed) {
        QString header;
        for (int c = 0; c < FHeaders.size(); ++c)
            header += (c > 0 ? QString(FCsv ? u',' : u'\t') : QString()) + Cell(FHeaders[c]);
        QByteArray bytes;
        Append(bytes, header + FLineEnd);
        ASink(bytes);
        ASink(FFront[0]);
        ASink(FBack[0]);
        return;
    }
    for (size_t r = 0; r < FBack.size(); ++r) {
        QByteArray line;
        Append(line, Cell(FHeaders[static_cast<int>(r)]));
        line += FFront[r];
        ASink(line);
        // Rows are let go as soon as they are written.
        ASink(FBack[r]);
        FBack[r].clear();
        FBack[r].squeeze();
        QByteArray end;
        Append(end, FLineEnd);
        ASink(end);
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
        lines << (utf8 ? QString::fromUtf8(piece) : Decode8Bit(piece));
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

// True when two options that the import would append share a name, letter case aside: such a
// table must be read whole, for the later column overwrites the option the earlier one made.
bool NewNamesRepeat(const TLumoModel& AModel, const QStringList& ALines, bool ATransposed,
                    bool ACsv) {
    QHash<QString, bool> own;
    for (int k = 0; k < AModel.OptCount(); ++k)
        own.insert(AModel.Options().Strings(k).toCaseFolded(), true);
    std::vector<size_t> hashes;
    auto note = [&](const QString& AName) {
        const QString key = AName.toCaseFolded();
        if (!own.contains(key))
            hashes.push_back(qHash(key));
    };
    QString cell;
    if (ATransposed) {
        for (int i = 1; i < ALines.size(); ++i) {
            qsizetype pos = 0;
            note(TLumoOptData::NextCell(ALines[i], pos, ACsv, cell) ? cell : QString());
        }
    } else {
        const QStringList header = TLumoOptData::SplitCells(ALines[0], ACsv);
        for (int c = 1; c < header.size(); ++c)
            note(header[c]);
        // Columns beyond the header's have no name.
        qsizetype columns = header.size() - 1;
        for (int i = 1; i < ALines.size(); ++i) {
            qsizetype pos = 0;
            qsizetype cells = 0;
            while (TLumoOptData::NextCell(ALines[i], pos, ACsv, cell))
                ++cells;
            columns = std::max(columns, cells - 1);
        }
        for (qsizetype c = std::max<qsizetype>(header.size() - 1, 0); c < columns; ++c)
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

} // namespace

QStringList UnmatchedTableAttributes(const TLumoModel& AModel, const QStringList& ALines,
                                     bool ACsv) {
    QStringList names;
    if (ALines.isEmpty())
        return names;
    if (AModel.Settings().OptTranspose()) {
        names = TLumoOptData::SplitCells(ALines[0], ACsv);
        if (!names.isEmpty())
            names.removeFirst();
    } else {
        QString cell;
        for (int i = 1; i < ALines.size(); ++i) {
            qsizetype pos = 0;
            names << (TLumoOptData::NextCell(ALines[i], pos, ACsv, cell) ? cell : QString());
        }
    }
    const QString prefix = QStringLiteral(". ");
    QStringList unmatched;
    for (QString name : names) {
        if (AModel.Settings().OptLevels())
            while (name.startsWith(prefix))
                name.remove(0, prefix.size());
        if (AModel.InputAttributeByName(name) == nullptr)
            unmatched << name;
    }
    return unmatched;
}

void EvaluateModelOptions(TLumoModel& AModel, TOptionOutput& AOut, int AChunk) {
    AModel.Evaluation();
    const int chunk = std::max(AChunk, 1);
    const int count = AModel.OptCount();
    AOut.AddOptions(AModel, 0, std::min(chunk, count), false);
    for (int from = chunk; from < count; from += chunk)
        AOut.AddOptions(AModel, from, std::min(from + chunk, count), false);
}

void EvaluateOptionStream(TLumoModel& AModel, const QStringList& ALines,
                          const TOptionStreamSettings& ASettings, TOptionOutput& AOut) {
    const bool csv = ASettings.Csv;
    const bool transposed = AModel.Settings().OptTranspose();
    const int chunk = std::max(ASettings.Chunk, 1);
    if (ALines.isEmpty()) {
        EvaluateModelOptions(AModel, AOut, chunk);
        return;
    }
    if (!ASettings.SaveAll && NewNamesRepeat(AModel, ALines, transposed, csv)) {
        TLumoOptData whole;
        whole.LoadFromLines(ALines, &AModel, csv);
        whole.SaveToModel(false);
        EvaluateModelOptions(AModel, AOut, chunk);
        return;
    }

    const int own = AModel.OptCount();
    const int lines = static_cast<int>(ALines.size());
    auto read = [](TLumoOptData& APart, int ALine, int AFileLine, const QStringList& ACells) {
        try {
            APart.ReadLine(ALine, ACells);
        } catch (const ELumoError& e) {
            throw ELumoError(LineError(AFileLine, e.Message()));
        }
    };

    if (transposed) {
        const QStringList header = TLumoOptData::SplitCells(ALines[0], csv);
        for (int first = 1; first < lines; first += chunk) {
            const int last = std::min(first + chunk, lines);
            TLumoOptData part;
            part.BeginRead(&AModel);
            part.SetOptionBase(first - 1);
            part.ReadLine(0, header);
            for (int i = first; i < last; ++i)
                read(part, i - first + 1, i, TLumoOptData::SplitCells(ALines[i], csv));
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
                TLumoOptData::NextCell(ALines[i], pos[static_cast<size_t>(i)], csv, cell);
            heads << (hasHead[static_cast<size_t>(i)] ? cell : QString());
        }
        const qsizetype total =
            std::max<qsizetype>(TLumoOptData::SplitCells(ALines[0], csv).size() - 1, 0);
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
                        if (!TLumoOptData::NextCell(ALines[i], pos[static_cast<size_t>(i)], csv,
                                                    cell))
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
                ASettings.Progress(base + part.OptCount(), std::max<qsizetype>(total, 1));
        }
    }
    AModel.EvaluationRange(0, own);
    AOut.AddOptions(AModel, 0, own, true);
}

} // namespace lumo
