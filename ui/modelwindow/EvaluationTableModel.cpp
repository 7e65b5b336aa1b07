/*
 * Feeds the evaluation grid one row per attribute of the form's full list and one column per
 * option. Each cell's text, entry, colour, font and hint come from the row's attribute and the
 * column's option value. A row that RowAttribute cannot map gives empty data.
 */
#include "ui/modelwindow/EvaluationTableModel.h"

#include "model/LumoModel.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionCells.h"

#include <QFont>

namespace lumo::ui {

TEvaluationTableModel::TEvaluationTableModel(TModelForm& AForm, QObject* AParent)
    : TOptionGridModel(AForm, AParent) {}

const TLumoAttributeList& TEvaluationTableModel::Rows() const {
    return Form().AllList();
}

// Only a basic attribute without a link can be edited; aggregate rows, linked basic rows and
// unmapped rows stay read-only.
bool TEvaluationTableModel::IsEntered(int ARow) const {
    const TLumoAttribute* att = RowAttribute(ARow);
    return att != nullptr && att->IsBasic() && att->Link() == nullptr;
}

QString TEvaluationTableModel::RowHeader(const TLumoAttribute* AAtt) const {
    // One ". " per level: an attribute at level 2 named X shows as ". . X", and a level 0
    // attribute shows only its name.
    return QStringLiteral(". ").repeated(AAtt->Level()) + AAtt->Name();
}

QVariant TEvaluationTableModel::data(const QModelIndex& AIndex, int ARole) const {
    const TLumoAttribute* att = RowAttribute(AIndex.row());
    if (att == nullptr || !AIndex.isValid())
        return {};
    const int opt = AIndex.column();
    switch (ARole) {
    case Qt::DisplayRole:
        return ValueSetText(att, att->OptVal(opt));
    case Qt::EditRole:
        return ValueEntry(att, opt);
    case EntriesRole:
        return ValueEntries(att);
    case Qt::ForegroundRole: {
        // An invalid colour means no colour applies, so an empty variant leaves the view's default
        // foreground.
        const QColor color = ValueColor(Model()->Settings(), att, att->OptVal(opt));
        return color.isValid() ? QVariant(color) : QVariant();
    }
    case Qt::FontRole:
        // Aggregate rows are bold; every other row keeps the view's font.
        if (att->IsAggregate()) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    case Qt::ToolTipRole:
        return AttributeHint(att);
    default:
        return {};
    }
}

Qt::ItemFlags TEvaluationTableModel::flags(const QModelIndex& AIndex) const {
    if (!AIndex.isValid())
        return Qt::NoItemFlags;
    const Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return IsEntered(AIndex.row()) ? flags | Qt::ItemIsEditable : flags;
}

} // namespace lumo::ui
