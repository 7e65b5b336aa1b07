#pragma once
// Option tables: the options of a model as a table detached from the model, read from and written
// to tab-separated text (files and the clipboard) and comma-separated files, and written back into
// the model's options.

#include "base/Lists.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace lumo {

/// One table of options: a row per attribute and a column per option, each cell a value in the
/// form attributes hold it ("", "*" or value codes). Texts follow the model's option table
/// settings (value form, all or basic attributes, orientation, level indentation).
class TLumoOptData : public TObject {
public:
    TLumoOptData();
    ~TLumoOptData() override;
    TLumoOptData(const TLumoOptData&) = delete;
    TLumoOptData& operator=(const TLumoOptData&) = delete;
    QString ClassName() const override { return QStringLiteral("TLumoOptData"); }

    /// The model whose settings and attributes the table uses; none before loading.
    TLumoModel* Model() const { return FModel; } // not owned

    int AttCount() const { return FAttNames.Count(); }
    QString AttName(int i) const { return FAttNames.Strings(i); }
    /// The model attribute matched to row i, none for an unmatched row or i out of range.
    TLumoAttribute* Att(int i) const;
    int OptCount() const { return FOptNames.Count(); }
    QString OptName(int i) const { return FOptNames.Strings(i); }
    /// The stored value of a cell; "" beyond the values read.
    QString Val(int IAtt, int IOpt) const;
    void SetVal(int IAtt, int IOpt, const QString& AVal);

    /// The cell as text: "*" for an empty or any value, else the value's members joined by ";"
    /// in the value form of the settings.
    QString Text(int IAtt, int IOpt) const;
    /// Stores a cell text; raises ELumoError "Napaka pri branju podatkov: [Atribut %d, Varianta
    /// %d] Vrednost "%s"" followed by " (atribut "PATH", varianta "NAME")" for a text that gives
    /// no value of the row's scale (the cell keeps its former value).
    void SetText(int IAtt, int IOpt, const QString& AText);

    /// The grid: attributes in rows and options in columns, or the reverse when transposed; row
    /// -1 and column -1 hold the headers.
    int RowCount() const;
    int ColCount() const;
    QString GridText(int IRow, int ICol) const;

    /// Takes the model's options that are selected for output, with all attributes in pre-order
    /// or only the basic, non-linked ones. AFrom and ATo (exclusive, -1 for the end) limit the
    /// options taken to a range of the model's options.
    void LoadFromModel(TLumoModel* AModel, int AFrom = 0, int ATo = -1);
    /// Reads a table text (tab-separated lines). Nothing is read without a model or from an
    /// empty text. A cell that cannot be stored raises ELumoError naming the line.
    void LoadFromStringList(const QStringList& S, TLumoModel* AModel);
    void LoadFromTabFile(const QString& FN, TLumoModel* AModel);
    /// Comma-separated: cells may be enclosed in double quotes, a doubled quote inside them
    /// standing for one quote.
    void LoadFromCSVFile(const QString& FN, TLumoModel* AModel);
    void LoadFromClipboardText(const QString& AText, TLumoModel* AModel);
    /// Reads the lines of a tab-separated or (ACsv) comma-separated table.
    void LoadFromLines(const QStringList& S, TLumoModel* AModel, bool ACsv);

    /// The table text: one line per grid row, cells separated by tabs.
    void SaveToStringList(QStringList& S) const;
    /// The table text as a file in the 8-bit code page, lines ended by CR LF.
    void SaveToTabFile(const QString& FN) const;
    /// Every cell enclosed in double quotes (inner quotes doubled), separated by commas, lines
    /// ended by CR LF, in the 8-bit code page.
    void SaveToCSVFile(const QString& FN) const;
    /// The table text as the clipboard carries it: every line followed by CR LF.
    QString SaveToClipboardText() const;

    /// Writes each option column into the model: into the option of that name (letter case
    /// aside), or a new one appended when there is none or SaveAll is set; only rows matched to
    /// basic, non-linked attributes are written. Then the model is evaluated (unless
    /// AEvaluate is false: a caller that evaluates the options itself).
    void SaveToModel(bool SaveAll, bool AEvaluate = true);

    /// Names of the rows without a matched attribute, each in double quotes, joined by ";".
    QString UnmatchedAttributes() const;
    /// Names of the option columns that name no option of the model, in the same form.
    QString UnmatchedOptions() const;
    /// Forgets the model, rows, columns and values.
    void Clear();

    // --- Line by line reading (for readers that feed a table in parts) ---

    /// Clears the table and takes the model, ready for ReadLine.
    void BeginRead(TLumoModel* AModel);
    /// Reads line ALine (0 the header line) given as its cells from grid column -1 on. A blank
    /// line after the header (cells that are all blanks) is passed over: it would make a row or
    /// an option without a name.
    void ReadLine(int ALine, const QStringList& ACells);
    /// Options are counted from this number in error messages (a table holding a part of a
    /// larger one).
    void SetOptionBase(int ABase) { FOptionBase = ABase; }

    /// The cells of one line of a table text: cut at tabs (or, with ACsv, at commas outside
    /// double quotes, quotes removed and doubled quotes read as one), a trailing empty cell not
    /// read.
    static QStringList SplitCells(QStringView ALine, bool ACsv);
    /// Cuts the next cell from ALine at APos; false when the rest of the line holds no cell.
    static bool NextCell(QStringView ALine, qsizetype& APos, bool ACsv, QString& ACell);
    /// A cell for a comma-separated file: in double quotes, inner quotes doubled.
    static QString CsvCell(const QString& AText);

    /// The attribute a row header names (without level prefixes): as the model's
    /// InputAttributeByName finds it, or else by a "/"-path of names from a top-level attribute.
    static TLumoAttribute* MatchAttribute(const TLumoModel* AModel, const QString& AName);

    /// The stored value for a cell text of an attribute's row (see SetText); false when the
    /// text gives no value.
    static bool CellValue(const TLumoAttribute* AAtt, const QString& AText, TOptDataType AType,
                          QString& AValue);
    /// The cell text of a stored value (see Text).
    static QString CellText(const TLumoAttribute* AAtt, const QString& AVal, TOptDataType AType);
    /// The compact cell (see TOptionValues) an option's value of AAtt is exported as: the
    /// attribute's own, except that an aggregate's empty result that rests on defined values
    /// only covers the whole scale and is exported as any value ("*").
    static std::uint32_t ExportedCell(const TLumoAttribute* AAtt, int AOpt);

private:
    TOptDataType DataType() const;
    bool Transposed() const;
    bool Levels() const;
    void AddAttRow();
    void AddOptColumn();
    void SetAttName(int IAtt, const QString& AName);
    void StoreGridCell(int IRow, int ICol, const QString& AText);
    QString AttHeader(int IAtt) const;

    TLumoModel* FModel = nullptr; // not owned
    TStrList FAttNames;
    TLumoAttributeList FAttributes; // not owning
    TStrList FOptNames;
    std::vector<TOptionValues> FValues; // per attribute row, per option
    int FOptionBase = 0;
    int FBlankLines = 0; // passed over by ReadLine since BeginRead
};

} // namespace lumo
