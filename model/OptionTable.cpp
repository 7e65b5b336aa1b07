/*
 * Holds a grid of option values that sits between a model and a text table, with attributes as
 * rows and options as columns unless the model's settings transpose them. It is filled either from
 * the model's options (LoadFromModel) or from table lines (BeginRead, then ReadLine for each line
 * in order, as LoadFromLines does). Cells are kept as compact value strings and turned to and from
 * text by CellText and CellValue, following the model's data type. GridText and StoreGridCell map
 * grid positions to attributes and options, with -1 standing for the header row or column.
 * SaveToModel writes the values back into the model's options, and the Save* methods write them
 * out as tab or CSV text.
 */
#include "model/OptionTable.h"

#include "base/Encoding.h"
#include "model/LumoScale.h"

#include <QHash>

#include <algorithm>

namespace lumo {

namespace {

constexpr char16_t kTab = u'\t';
// Put once before a header for each level below the top, and stripped again when a header is read.
const QString kLevelPrefix = QStringLiteral(". ");
// The cell text of an undefined value; "*" and an empty cell stand for any value.
const QString kUndefined = QStringLiteral("?");

QString ReadError(int IAtt, int IOpt, const QString& AText) {
    return QStringLiteral("Napaka pri branju podatkov: [Atribut %1, Varianta %2] Vrednost \"%3\"")
        .arg(IAtt)
        .arg(IOpt)
        .arg(AText);
}

QString LineError(int ALine, const QString& AMessage) {
    return QStringLiteral("Error reading options around line %1: %2").arg(ALine + 1).arg(AMessage);
}

// True when an aggregate's result for an option rests on known values only: every input below it
// is defined and every aggregate on the way has a function. The evaluation then gives "" only
// when every value of the scale is possible (any value), not for a value it cannot know.
bool ResultDefined(const TLumoAttribute* AAtt, int AOpt) {
    // A linked basic attribute stands for its link: a link to an aggregate is followed down, and
    // any other attribute is defined when its option value is not empty.
    if (AAtt->IsBasic()) {
        const TLumoAttribute* source = AAtt->Link() != nullptr ? AAtt->Link() : AAtt;
        if (source != AAtt && source->IsAggregate())
            return ResultDefined(source, AOpt);
        return !source->OptVal(AOpt).isEmpty();
    }
    // An aggregate without a function has no known result, whatever its inputs are.
    if (AAtt->Funct() == nullptr)
        return false;
    for (int i = 0; i < AAtt->InpCount(); ++i)
        if (!ResultDefined(AAtt->Inputs(i), AOpt))
            return false;
    return true;
}

// The attribute at a "/"-path of names below AParent, the first in tree order.
TLumoAttribute* AttributeAtPath(const TLumoAttribute* AParent, const QStringList& ANames,
                                int AFrom) {
    // Searches depth first, matching ANames[AFrom] exactly at each level. A branch whose name
    // matches but which does not hold the rest of the path lets later siblings be tried, so "A/B"
    // still finds B under a second input named A.
    for (int i = 0; i < AParent->InpCount(); ++i) {
        TLumoAttribute* input = AParent->Inputs(i);
        if (input->Name() != ANames[AFrom])
            continue;
        if (AFrom == ANames.size() - 1)
            return input;
        if (TLumoAttribute* found = AttributeAtPath(input, ANames, AFrom + 1))
            return found;
    }
    return nullptr;
}

// {x, y} gives "x";"y" with each name in quotes, and an empty list gives an empty string.
QString QuotedList(const QStringList& ANames) {
    QStringList quoted;
    for (const QString& n : ANames)
        quoted << u'"' + n + u'"';
    return quoted.join(u';');
}

} // namespace

TLumoOptData::TLumoOptData()
    : FAttNames(false, false, dupAccept), FOptNames(false, false, dupAccept) {}

TLumoOptData::~TLumoOptData() = default;

TOptDataType TLumoOptData::DataType() const {
    // Without a model, cells are read and written in the odtOne form.
    return FModel != nullptr ? FModel->Settings().OptDataType() : odtOne;
}

bool TLumoOptData::Transposed() const {
    return FModel != nullptr && FModel->Settings().OptTranspose();
}

bool TLumoOptData::Levels() const {
    // Level prefixes are on when there is no model.
    return FModel == nullptr || FModel->Settings().OptLevels();
}

TLumoAttribute* TLumoOptData::Att(int i) const {
    // An index out of range, like a row that matched no attribute, gives nullptr.
    return i >= 0 && i < FAttributes.Count() ? FAttributes.Objects(i) : nullptr;
}

QString TLumoOptData::Val(int IAtt, int IOpt) const {
    // A row index out of range reads as an empty value, which is the undefined value.
    if (IAtt < 0 || IAtt >= static_cast<int>(FValues.size()))
        return QString();
    return FValues[static_cast<size_t>(IAtt)].Get(IOpt);
}

void TLumoOptData::SetVal(int IAtt, int IOpt, const QString& AVal) {
    // Raises the offending index: the attribute index when that one is out of range, otherwise the
    // option index.
    if (IAtt < 0 || IAtt >= static_cast<int>(FValues.size()) || IOpt < 0)
        ListIndexError(IAtt < 0 || IAtt >= static_cast<int>(FValues.size()) ? IAtt : IOpt);
    FValues[static_cast<size_t>(IAtt)].Set(IOpt, AVal);
}

// ---------------------------------------------------------------------------------------------
// Cell texts

QString TLumoOptData::CellText(const TLumoAttribute* AAtt, const QString& AVal,
                               TOptDataType AType) {
    // An empty value is undefined ("?"), "*" is any value, and any other value is a set of value
    // codes written one piece per code, joined by ";".
    if (AVal.isEmpty())
        return kUndefined;
    if (AVal == u"*")
        return QStringLiteral("*");
    const TLumoDiscreteScale* scale = AAtt != nullptr ? AAtt->DiscreteScale() : nullptr;
    QString text;
    for (qsizetype i = 0; i < AVal.size(); ++i) {
        if (i > 0)
            text += u';';
        const QChar code = AVal[i];
        switch (AType) {
        case odtZero:
            text += code;
            break;
        case odtOne:
            // Each code is written one code point higher, so the odtOne form counts scale values
            // from 1.
            text += QChar(static_cast<char16_t>(code.unicode() + 1));
            break;
        case odtText: {
            const int v = TLumoAttribute::CharValue(code);
            // A code outside the scale, or a row with no discrete scale, is written as the raw
            // code.
            if (scale != nullptr && v >= 0 && v < scale->Count())
                text += scale->Names(v);
            else
                text += code;
            break;
        }
        }
    }
    return text;
}

std::uint32_t TLumoOptData::ExportedCell(const TLumoAttribute* AAtt, int AOpt) {
    // Gives the option's compact cell. A zero cell on an aggregate whose inputs are all defined
    // becomes '*', so an export shows "any value" and not "undefined".
    const std::uint32_t cell = AAtt->Options().Cell(AOpt);
    // A result that covers the whole scale is any value, not an unknown one.
    if (cell == 0 && AAtt->IsAggregate() && ResultDefined(AAtt, AOpt))
        return u'*';
    return cell;
}

bool TLumoOptData::CellValue(const TLumoAttribute* AAtt, const QString& AText, TOptDataType AType,
                             QString& AValue) {
    // An empty cell and "*" both read as any value, and "?" reads as the undefined (empty) value.
    // Only a piece that names no value of the scale makes the result false.
    if (AText.isEmpty() || AText == u"*") {
        AValue = QStringLiteral("*");
        return true;
    }
    if (AText == kUndefined) {
        AValue.clear();
        return true;
    }
    const QStringList pieces = AText.split(u';');
    const TLumoDiscreteScale* scale = AAtt != nullptr ? AAtt->DiscreteScale() : nullptr;
    if (scale == nullptr) {
        // Without a discrete scale the pieces are kept as they are, only with the ";" removed.
        AValue = pieces.join(QString());
        return true;
    }
    QString value;
    value.reserve(pieces.size());
    for (const QString& piece : pieces) {
        int v = -1;
        if (AType == odtText) {
            for (int i = 0; i < scale->Count() && v < 0; ++i)
                if (scale->Names(i) == piece)
                    v = i;
        } else if (piece.size() == 1 && piece[0] >= u'0' && piece[0] <= u'9') {
            // With odtOne, "3" gives value 2 and "0" gives -1, which fails below. With odtZero,
            // "3" gives 3.
            v = piece[0].unicode() - u'0' - (AType == odtOne ? 1 : 0);
        }
        // A value past the scale's end fails too, so the caller can report the cell.
        if (v < 0 || v >= scale->Count())
            return false;
        value += TLumoAttribute::ValueChar(v);
    }
    // A set is kept as the model keeps it: each value once, in the scale's order ("3;1;1" is
    // "1;3").
    std::sort(value.begin(), value.end());
    value.erase(std::unique(value.begin(), value.end()), value.end());
    AValue = value;
    return true;
}

QString TLumoOptData::Text(int IAtt, int IOpt) const {
    return CellText(Att(IAtt), Val(IAtt, IOpt), DataType());
}

void TLumoOptData::SetText(int IAtt, int IOpt, const QString& AText) {
    QString value;
    // A cell that does not read raises an error naming the attribute by its path and the option by
    // its name. FOptionBase is added to the option index shown in the message.
    if (!CellValue(Att(IAtt), AText, DataType(), value)) {
        // The positions are counted from 0 within the table: the names say which cell it is.
        const QString where =
            QStringLiteral(" (atribut \"%1\", varianta \"%2\")")
                .arg(Att(IAtt) != nullptr ? AttributePath(Att(IAtt)) : AttName(IAtt),
                     OptName(IOpt));
        throw ELumoError(ReadError(IAtt, IOpt + FOptionBase, AText) + where);
    }
    SetVal(IAtt, IOpt, value);
}

// ---------------------------------------------------------------------------------------------
// Grid

int TLumoOptData::RowCount() const {
    return Transposed() ? OptCount() : AttCount();
}

int TLumoOptData::ColCount() const {
    return Transposed() ? AttCount() : OptCount();
}

TLumoAttribute* TLumoOptData::MatchAttribute(const TLumoModel* AModel, const QString& AName) {
    // An input attribute of that exact name is found first; a name with "/" that finds none is
    // then tried as a path from the root.
    if (AModel == nullptr)
        return nullptr;
    if (TLumoAttribute* att = AModel->InputAttributeByName(AName))
        return att;
    if (!AName.contains(u'/'))
        return nullptr;
    return AttributeAtPath(AModel->Root(), AName.split(u'/'), 0);
}

QString TLumoOptData::AttHeader(int IAtt) const {
    QString name = AttName(IAtt);
    // A row that its name would not find again (the name repeats in the tree) is named by its
    // path, so that the table reads back into the same attributes.
    if (const TLumoAttribute* att = Att(IAtt);
        att != nullptr && MatchAttribute(FModel, name) != att)
        name = AttributePath(att);
    if (Levels()) {
        const TLumoAttribute* att = Att(IAtt);
        const int level = att != nullptr ? att->Level() : 1;
        // A level 1 attribute has no prefix, and a level 3 one has two.
        name = RepeatText(level - 1, kLevelPrefix) + name;
    }
    return name;
}

QString TLumoOptData::GridText(int IRow, int ICol) const {
    // Row and column -1 hold the headers. Their crossing is empty, and a header past the grid's
    // end is empty.
    if (IRow < 0 && ICol < 0)
        return QString();
    const bool transposed = Transposed();
    const int att = transposed ? ICol : IRow;
    const int opt = transposed ? IRow : ICol;
    if (opt < 0)
        return att < AttCount() ? AttHeader(att) : QString();
    if (att < 0)
        return opt < OptCount() ? OptName(opt) : QString();
    return Text(att, opt);
}

// ---------------------------------------------------------------------------------------------
// Loading

void TLumoOptData::Clear() {
    FModel = nullptr;
    FAttNames.Clear();
    FAttributes.Clear();
    FOptNames.Clear();
    FValues.clear();
    FOptionBase = 0;
    FBlankLines = 0;
}

void TLumoOptData::LoadFromModel(TLumoModel* AModel, int AFrom, int ATo) {
    // Reloading always starts from an empty grid, and a null model leaves it empty.
    Clear();
    FModel = AModel;
    if (AModel == nullptr)
        return;
    const bool all = AModel->Settings().OptDataAll();
    AModel->ForEachAttribute([&](TLumoAttribute* att) {
        // With OptDataAll every attribute is a row; otherwise only basic attributes without a link
        // are.
        if (all || (att->IsBasic() && att->Link() == nullptr)) {
            FAttNames.Add(att->Name());
            FAttributes.Add(att);
        }
    });
    FValues.resize(static_cast<size_t>(AttCount()));
    // Reads options [AFrom, ATo), clamped to the model's options. A negative ATo means through the
    // last option. Options that are not selected are skipped, so columns need not line up with
    // model indices.
    const int to = ATo < 0 ? AModel->OptCount() : std::min(ATo, AModel->OptCount());
    for (int k = std::max(AFrom, 0); k < to; ++k) {
        if (!AModel->Selected(k))
            continue;
        const int col = OptCount();
        FOptNames.Add(AModel->Options().Strings(k));
        for (int i = 0; i < AttCount(); ++i) {
            // The compact cell carries over as it is: no text is built for it.
            const TOptionValues& from = FAttributes.Objects(i)->Options();
            TOptionValues& into = FValues[static_cast<size_t>(i)];
            const std::uint32_t cell = ExportedCell(FAttributes.Objects(i), k);
            // A cell that fits 16 bits is copied compact. Any other cell takes the option's value
            // string instead.
            if (cell < 0x10000) {
                into.SetCell(col, cell);
            } else {
                into.Set(col, from.Get(k));
            }
        }
    }
}

void TLumoOptData::AddAttRow() {
    FAttNames.Add(QString());
    FAttributes.Add(nullptr);
    FValues.emplace_back();
}

void TLumoOptData::AddOptColumn() {
    FOptNames.Add(QString());
}

void TLumoOptData::SetAttName(int IAtt, const QString& AName) {
    QString name = AName;
    // Every leading ". " is removed before matching, so a header's level prefixes never reach the
    // name or the match.
    if (Levels())
        while (name.startsWith(kLevelPrefix))
            name.remove(0, kLevelPrefix.size());
    FAttNames.SetStrings(IAtt, name);
    FAttributes.SetObjects(IAtt, MatchAttribute(FModel, name));
}

void TLumoOptData::StoreGridCell(int IRow, int ICol, const QString& AText) {
    // Maps a grid position to an attribute and an option as the transpose setting shapes it. A
    // header cell sets a name, and any other cell is parsed by SetText, which may throw.
    const bool transposed = Transposed();
    const int att = transposed ? ICol : IRow;
    const int opt = transposed ? IRow : ICol;
    if (att < 0 && opt < 0)
        return;
    if (opt < 0)
        SetAttName(att, AText);
    else if (att < 0)
        FOptNames.SetStrings(opt, AText);
    else
        SetText(att, opt, AText);
}

void TLumoOptData::BeginRead(TLumoModel* AModel) {
    Clear();
    FModel = AModel;
}

void TLumoOptData::ReadLine(int ALine, const QStringList& ACells) {
    if (ALine > 0 && std::all_of(ACells.begin(), ACells.end(),
                                 [](const QString& ACell) { return ACell.trimmed().isEmpty(); })) {
        ++FBlankLines;
        return;
    }
    const int line = ALine - FBlankLines;
    const bool transposed = Transposed();
    // Each line after the header adds one option (transposed) or one attribute row.
    if (line > 0) {
        if (transposed)
            AddOptColumn();
        else
            AddAttRow();
    }
    const int row = line - 1;
    for (int c = 0; c < ACells.size(); ++c) {
        const int col = c - 1;
        // Cells are stored in order and c grows by one each time, so one added row or column is
        // always enough to fit the next cell.
        if (col >= ColCount()) {
            if (transposed)
                AddAttRow();
            else
                AddOptColumn();
        }
        StoreGridCell(row, col, ACells[c]);
    }
    // Cells missing at the end of a line are empty cells: any value, as an empty cell within it.
    if (line > 0)
        for (int col = std::max<int>(ACells.size() - 1, 0); col < ColCount(); ++col)
            StoreGridCell(row, col, QString());
}

bool TLumoOptData::NextCell(QStringView ALine, qsizetype& APos, bool ACsv, QString& ACell) {
    const qsizetype n = ALine.size();
    if (APos >= n)
        return false;
    if (!ACsv) {
        // In the tab form a cell runs to the next tab. A tab that ends the line leaves APos at the
        // end, so no empty cell is read after it.
        qsizetype tab = ALine.indexOf(kTab, APos);
        if (tab < 0)
            tab = n;
        ACell = ALine.mid(APos, tab - APos).toString();
        APos = tab + 1;
        return true;
    }
    ACell.clear();
    bool quoted = false;
    qsizetype i = APos;
    for (; i < n; ++i) {
        const QChar c = ALine[i];
        // A doubled quote inside quotes is one literal quote. Any other quote switches quoting on
        // or off wherever it stands, and commas inside quotes belong to the cell.
        if (c == u'"') {
            if (quoted && i + 1 < n && ALine[i + 1] == u'"') {
                ACell += c;
                ++i;
            } else {
                quoted = !quoted;
            }
        } else if (c == u',' && !quoted) {
            break;
        } else {
            ACell += c;
        }
    }
    APos = i + 1;
    // As in the tab form of the line: an empty cell that ends the line is not read.
    return !(i >= n && ACell.isEmpty());
}

QStringList TLumoOptData::SplitCells(QStringView ALine, bool ACsv) {
    QStringList cells;
    qsizetype pos = 0;
    QString cell;
    while (NextCell(ALine, pos, ACsv, cell))
        cells << cell;
    return cells;
}

QString TLumoOptData::CsvCell(const QString& AText) {
    QString cell = AText;
    // Quotes are doubled and every cell is quoted, even an empty one, which NextCell reads back as
    // the same text.
    cell.replace(u'"', QStringLiteral("\"\""));
    return u'"' + cell + u'"';
}

void TLumoOptData::LoadFromLines(const QStringList& S, TLumoModel* AModel, bool ACsv) {
    BeginRead(AModel);
    // The grid is reset even when there is nothing to read.
    if (AModel == nullptr || S.isEmpty())
        return;
    for (int i = 0; i < S.size(); ++i) {
        try {
            ReadLine(i, SplitCells(S[i], ACsv));
        } catch (const ELumoError& e) {
            throw ELumoError(LineError(i, e.Message()));
        }
    }
}

void TLumoOptData::LoadFromStringList(const QStringList& S, TLumoModel* AModel) {
    LoadFromLines(S, AModel, false);
}

void TLumoOptData::LoadFromTabFile(const QString& FN, TLumoModel* AModel) {
    LoadFromLines(ReadTextFileLines(FN), AModel, false);
}

void TLumoOptData::LoadFromCSVFile(const QString& FN, TLumoModel* AModel) {
    LoadFromLines(ReadTextFileLines(FN), AModel, true);
}

void TLumoOptData::LoadFromClipboardText(const QString& AText, TLumoModel* AModel) {
    LoadFromLines(SplitLines(AText), AModel, false);
}

// ---------------------------------------------------------------------------------------------
// Saving

void TLumoOptData::SaveToStringList(QStringList& S) const {
    S.clear();
    const int rows = RowCount();
    const int cols = ColCount();
    S.reserve(rows + 1);
    // Row -1 is the header line and column -1 the header column; cells after the first are led by
    // a tab.
    for (int r = -1; r < rows; ++r) {
        QString line;
        for (int c = -1; c < cols; ++c) {
            if (c >= 0)
                line += kTab;
            line += GridText(r, c);
        }
        S << line;
    }
}

void TLumoOptData::SaveToTabFile(const QString& FN) const {
    QStringList lines;
    SaveToStringList(lines);
    WriteTextFileLines(FN, lines, TTextEncoding::EightBit);
}

void TLumoOptData::SaveToCSVFile(const QString& FN) const {
    QStringList lines;
    const int rows = RowCount();
    const int cols = ColCount();
    // The same grid as SaveToStringList, with every cell quoted and commas between them.
    for (int r = -1; r < rows; ++r) {
        QString line;
        for (int c = -1; c < cols; ++c) {
            if (c >= 0)
                line += u',';
            line += CsvCell(GridText(r, c));
        }
        lines << line;
    }
    WriteTextFileLines(FN, lines, TTextEncoding::EightBit);
}

QString TLumoOptData::SaveToClipboardText() const {
    QStringList lines;
    SaveToStringList(lines);
    QString text;
    // Every line ends with CR LF, the last one included.
    for (const QString& line : lines)
        text += line + QStringLiteral("\r\n");
    return text;
}

void TLumoOptData::SaveToModel(bool SaveAll, bool AEvaluate) {
    // Without a model, nothing is written.
    if (FModel == nullptr)
        return;
    // Option names letter case aside, the first option of a name winning; kept up to date as
    // options are appended so that a large table is written in one pass.
    QHash<QString, int> byName;
    if (!SaveAll)
        for (int k = FModel->OptCount() - 1; k >= 0; --k)
            byName.insert(FModel->Options().Strings(k).toCaseFolded(), k);
    std::vector<TLumoAttribute*> targets(static_cast<size_t>(AttCount()), nullptr);
    for (int i = 0; i < AttCount(); ++i) {
        TLumoAttribute* att = Att(i);
        // Only matched basic attributes without a link take values; any other row is read but not
        // written.
        if (att != nullptr && att->IsBasic() && att->Link() == nullptr)
            targets[static_cast<size_t>(i)] = att;
    }
    for (int j = 0; j < OptCount(); ++j) {
        int k = -1;
        const QString key = SaveAll ? QString() : OptName(j).toCaseFolded();
        if (!SaveAll)
            k = byName.value(key, -1);
        // A name the model lacks is appended as a new option, and it is registered so that a later
        // column of the same name writes into it again. With SaveAll every column appends a new
        // option.
        if (k < 0) {
            k = FModel->OptCount();
            FModel->AddOption(OptName(j));
            if (!SaveAll)
                byName.insert(key, k);
        }
        for (int i = 0; i < AttCount(); ++i)
            if (TLumoAttribute* att = targets[static_cast<size_t>(i)])
                att->SetOptVal(k, Val(i, j));
    }
    // Evaluation runs once, after every column is written.
    if (AEvaluate)
        FModel->Evaluation();
}

QString TLumoOptData::UnmatchedAttributes() const {
    QStringList names;
    // Rows whose header matched no attribute, with names as the table gave them after prefixes
    // were stripped.
    for (int i = 0; i < AttCount(); ++i)
        if (Att(i) == nullptr)
            names << AttName(i);
    return QuotedList(names);
}

QString TLumoOptData::UnmatchedOptions() const {
    if (FModel == nullptr)
        return QString();
    QHash<QString, bool> known;
    for (int k = 0; k < FModel->OptCount(); ++k)
        known.insert(FModel->Options().Strings(k).toCaseFolded(), true);
    QStringList names;
    // Column names that no model option has, letter case aside.
    for (int j = 0; j < OptCount(); ++j)
        if (!known.contains(OptName(j).toCaseFolded()))
            names << OptName(j);
    return QuotedList(names);
}

} // namespace lumo
