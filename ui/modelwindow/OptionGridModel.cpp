/*
 * Keeps the item model's bookkeeping between the window's model and its views. FRows and FCols
 * hold the counts last announced to the views, while LiveRows and LiveCols read the model as it is
 * now; the two differ between a model change and the notification that follows it. Reset, Detach
 * and the column insert and remove calls change the announced counts inside Qt's begin/end
 * brackets with FNotifying set. Refresh resets only when the counts have drifted.
 */
#include "ui/modelwindow/OptionGridModel.h"

#include "model/LumoModel.h"
#include "ui/common/Finally.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionCells.h"

namespace lumo::ui {

TOptionGridModel::TOptionGridModel(TModelForm& AForm, QObject* AParent)
    : QAbstractTableModel(AParent), FForm(AForm) {}

TLumoModel* TOptionGridModel::Model() const {
    return FForm.Model();
}

int TOptionGridModel::rowCount(const QModelIndex& AParent) const {
    return AParent.isValid() ? 0 : FRows;
}

int TOptionGridModel::columnCount(const QModelIndex& AParent) const {
    return AParent.isValid() ? 0 : FCols;
}

int TOptionGridModel::LiveRows() const {
    return Rows().Count();
}

int TOptionGridModel::LiveCols() const {
    return Model() != nullptr ? Model()->OptCount() : 0;
}

TLumoAttribute* TOptionGridModel::RowAttribute(int ARow) const {
    // The views may still ask for a row that a change has just removed.
    if (FDetached || ARow < 0 || ARow >= FRows || ARow >= LiveRows())
        return nullptr;
    return Rows().Objects(ARow);
}

QString TOptionGridModel::RowHeader(const TLumoAttribute* AAtt) const {
    return AAtt->Name();
}

QVariant TOptionGridModel::headerData(int ASection, Qt::Orientation AOrientation, int ARole) const {
    if (AOrientation == Qt::Horizontal) {
        // Columns are checked against the live count, so the header of an option that was just
        // removed yields nothing.
        if (FDetached || ASection < 0 || ASection >= LiveCols())
            return {};
        if (ARole == Qt::DisplayRole || ARole == Qt::ToolTipRole)
            return Model()->Options().Strings(ASection);
        return {};
    }
    const TLumoAttribute* att = RowAttribute(ASection);
    if (att == nullptr)
        return {};
    switch (ARole) {
    case Qt::DisplayRole:
        return RowHeader(att);
    case Qt::ToolTipRole:
        return AttributeHint(att);
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignLeft | Qt::AlignVCenter);
    default:
        return {};
    }
}

bool TOptionGridModel::setData(const QModelIndex& AIndex, const QVariant& AValue, int ARole) {
    // The value is the drop-down entry index, passed on unchanged; the cell itself is changed only
    // by whoever handles OnValueEntered.
    if (ARole != Qt::EditRole || !AIndex.isValid() || !OnValueEntered ||
        RowAttribute(AIndex.row()) == nullptr)
        return false;
    OnValueEntered(AIndex.row(), AIndex.column(), AValue.toInt());
    return true;
}

void TOptionGridModel::Reset() {
    FNotifying = true;
    // TFinally clears the flag on every exit from this scope.
    TFinally done([this] { FNotifying = false; });
    beginResetModel();
    FRows = LiveRows();
    FCols = LiveCols();
    FDetached = false;
    endResetModel();
}

bool TOptionGridModel::Refresh() {
    if (FNotifying)
        return false;
    if (!FDetached && FRows == LiveRows() && FCols == LiveCols())
        return false;
    Reset();
    return true;
}

void TOptionGridModel::Detach() {
    FNotifying = true;
    TFinally done([this] { FNotifying = false; });
    beginResetModel();
    FRows = 0;
    // Zero counts stop the views from asking for cells of a model that is about to go. FDetached
    // makes the next Refresh reset even if the live counts are also zero.
    FCols = 0;
    FDetached = true;
    endResetModel();
}

void TOptionGridModel::CellChanged(int ARow, int ACol) {
    // Cells outside FRows by FCols are dropped, because the views know no others.
    if (ARow >= 0 && ARow < FRows && ACol >= 0 && ACol < FCols)
        Q_EMIT dataChanged(index(ARow, ACol), index(ARow, ACol));
}

void TOptionGridModel::OptionChanged(int ACol) {
    if (ACol < 0 || ACol >= FCols)
        return;
    if (FRows > 0)
        Q_EMIT dataChanged(index(0, ACol), index(FRows - 1, ACol));
    Q_EMIT headerDataChanged(Qt::Horizontal, ACol, ACol);
}

void TOptionGridModel::ValuesChanged() {
    if (FRows > 0 && FCols > 0)
        Q_EMIT dataChanged(index(0, 0), index(FRows - 1, FCols - 1));
    if (FCols > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, FCols - 1);
}

void TOptionGridModel::OptionInserted(int ACol) {
    // ACol may equal FCols, which is an append. Any other out-of-range column, or a detached grid,
    // falls back to comparing the counts.
    if (FDetached || ACol < 0 || ACol > FCols) {
        Refresh();
        return;
    }
    FNotifying = true;
    TFinally done([this] { FNotifying = false; });
    beginInsertColumns(QModelIndex(), ACol, ACol);
    // The counter moves inside the brackets, so the views see the old count before the change and
    // the new count after it.
    ++FCols;
    endInsertColumns();
}

void TOptionGridModel::OptionRemoved(int ACol) {
    if (FDetached || ACol < 0 || ACol >= FCols) {
        Refresh();
        return;
    }
    FNotifying = true;
    TFinally done([this] { FNotifying = false; });
    beginRemoveColumns(QModelIndex(), ACol, ACol);
    --FCols;
    endRemoveColumns();
}

} // namespace lumo::ui
