/*
 * Serves the option grid's cells. Rows hands the base model the form's BasicList, and data turns
 * each cell into that row's attribute and the column's option, answering the display, edit,
 * entry-list, colour and tooltip roles.
 */
#include "ui/modelwindow/OptionsTableModel.h"

#include "model/LumoModel.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionCells.h"

namespace lumo::ui {

TOptionsTableModel::TOptionsTableModel(TModelForm& AForm, QObject* AParent)
    : TOptionGridModel(AForm, AParent) {}

const TLumoAttributeList& TOptionsTableModel::Rows() const {
    return Form().BasicList();
}

bool TOptionsTableModel::IsEntered(int ARow) const {
    return RowAttribute(ARow) != nullptr;
}

QVariant TOptionsTableModel::data(const QModelIndex& AIndex, int ARole) const {
    const TLumoAttribute* att = RowAttribute(AIndex.row());
    // A row without an attribute answers every role with an empty QVariant, so such a row shows
    // nothing.
    if (att == nullptr || !AIndex.isValid())
        return {};
    const int opt = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        return SingleValueText(att, opt);
    case Qt::EditRole:
        return ValueEntry(att, opt);
    case EntriesRole:
        return ValueEntries(att);
    case Qt::ForegroundRole: {
        // An invalid colour from ValueColor means no foreground entry, and the view then uses its
        // default text colour.
        const QColor color = ValueColor(Model()->Settings(), att, att->OptVal(opt));
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::ToolTipRole:
        return AttributeHint(att);
    default:
        return {};
    }
}

Qt::ItemFlags TOptionsTableModel::flags(const QModelIndex& AIndex) const {
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

} // namespace lumo::ui
