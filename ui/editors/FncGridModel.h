#pragma once
// The rule table of the function editor as an item model: one row per decision rule, one column
// per argument and a last column with the rule's value. Every cell is computed from the function
// when it is drawn, so a table of any size costs nothing until it is seen.

#include <QAbstractTableModel>
#include <QFont>
#include <vector>

namespace lumo {
class TLumoAttribute;
class TLumoDiscreteScale;
class TLumoFunction;
} // namespace lumo

namespace lumo::ui {

/// The rules of one function: rows are rules in table order, columns the arguments and then the
/// value. The vertical header numbers the rules from 1, the horizontal header names the inputs
/// and the attribute. Only the value column is selectable.
class TFncGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit TFncGridModel(QObject* AParent = nullptr);

    /// Shows AFunct (not owned) of AAttribute (not owned); none shows an empty table.
    void SetFunction(const TLumoAttribute* AAttribute, const TLumoFunction* AFunct);
    const TLumoFunction* Function() const { return FFunct; }
    /// The column of the rules' values (the number of arguments).
    int ValueColumn() const { return FArgCount; }

    /// The rules' values changed: the value column is drawn again and the marks of
    /// inconsistent rules are recomputed when next needed.
    void RefreshValueColumn();
    /// Whether rules that are not consistent with the entered rules are underlined.
    void SetMarkInconsistent(bool AMark);
    bool MarkInconsistent() const { return FMarkInconsistent; }
    /// The font the view draws in; entered rules and the value header use its bold form.
    void SetBaseFont(const QFont& AFont);

    /// The text of the interval [ALow, AHigh] of AScale: the value's name for a single value,
    /// "*" for the whole scale, "<=" or ">=" and a name for an interval that reaches one end,
    /// otherwise the two names joined by ":".
    static QString ValueText(const TLumoDiscreteScale* AScale, int ALow, int AHigh);
    /// The widest text that column AColumn can show (header included), in pixels; the value
    /// column is measured in ABold.
    int WidestText(int AColumn, const QFontMetrics& AFont, const QFontMetrics& ABold) const;

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

private:
    const TLumoDiscreteScale* ArgScale(int AArg) const;
    bool RuleConsistent(int ARule) const;

    const TLumoAttribute* FAttribute = nullptr;        // not owned
    const TLumoFunction* FFunct = nullptr;             // not owned
    const TLumoDiscreteScale* FScale = nullptr;        // the attribute's scale; not owned
    std::vector<const TLumoDiscreteScale*> FArgScales; // not owned
    int FArgCount = 0;
    bool FMarkInconsistent = false;
    // Consistency of every rule, computed in one pass when a mark is first drawn after a change.
    mutable std::vector<bool> FConsistent;
    mutable bool FConsistentValid = false;
    QFont FBold;
    QFont FUnderlined;
    QFont FBoldUnderlined;
};

} // namespace lumo::ui
