#pragma once
// What the option grid and the evaluation grid share: an item model over the window's model with
// a row per attribute and a column per option. Cells are read from the model when a view asks
// for them; nothing is copied or built per cell.

#include "model/LumoAttribute.h"

#include <QAbstractTableModel>
#include <functional>

namespace lumo {
class TLumoModel;
} // namespace lumo

namespace lumo::ui {

class TModelForm;

/// Rows are the attributes of a list of the window (see Rows), columns the model's options. The
/// horizontal header holds the option names, the vertical header the attribute names; both are
/// bold. The row and column counts are those last told to the views: after a change of the model
/// the page calls Reset, Refresh or one of the narrower notifications.
class TOptionGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum TRole {
        /// The entries of the cell's value drop-down (QStringList).
        EntriesRole = Qt::UserRole + 1,
    };

    TOptionGridModel(TModelForm& AForm, QObject* AParent);

    int rowCount(const QModelIndex& AParent = QModelIndex()) const override;
    int columnCount(const QModelIndex& AParent = QModelIndex()) const override;
    QVariant headerData(int ASection, Qt::Orientation AOrientation,
                        int ARole = Qt::DisplayRole) const override;
    /// An entry of the value drop-down given as EditRole goes to OnValueEntered.
    bool setData(const QModelIndex& AIndex, const QVariant& AValue,
                 int ARole = Qt::EditRole) override;

    /// The attributes shown, one per row.
    virtual const TLumoAttributeList& Rows() const = 0;
    /// The attribute of row ARow, none outside the rows.
    TLumoAttribute* RowAttribute(int ARow) const;
    /// Whether the value of a row can be entered (the row's attribute is basic and not linked).
    virtual bool IsEntered(int ARow) const = 0;

    /// Called with (row, column, drop-down entry) when a value is entered in a cell's editor.
    std::function<void(int, int, int)> OnValueEntered;

    // --- Telling the views ---
    /// Everything anew (rows, columns, texts).
    void Reset();
    /// Anew only when the number of rows or columns differs from what the views know.
    bool Refresh();
    /// No rows and columns: the window's model is about to be replaced.
    void Detach();
    /// One cell, one option's column (with its name) or the whole of the values changed.
    void CellChanged(int ARow, int ACol);
    void OptionChanged(int ACol);
    void ValuesChanged();
    /// An option was inserted at ACol or removed from it.
    void OptionInserted(int ACol);
    void OptionRemoved(int ACol);
    /// True while the views are being told of a change (the views may move their current cell
    /// then: that is no edit, and the counts must not be compared before the change is told).
    bool Notifying() const { return FNotifying; }

protected:
    TLumoModel* Model() const;
    /// The text of a row header.
    virtual QString RowHeader(const TLumoAttribute* AAtt) const;
    TModelForm& Form() const { return FForm; }

private:
    int LiveRows() const;
    int LiveCols() const;

    TModelForm& FForm;
    int FRows = 0;
    int FCols = 0;
    bool FDetached = true;
    bool FNotifying = false;
};

} // namespace lumo::ui
