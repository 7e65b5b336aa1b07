#pragma once
// The evaluation grid's item model: every attribute in tree order in rows, the options in
// columns, each cell the option's evaluated value.

#include "ui/modelwindow/OptionGridModel.h"

namespace lumo::ui {

/// The cells of "V&rednotenje": all values of a set joined by ";" ("*" for an undefined or any
/// value), in the bad or good colour of the model's settings, bold on aggregate attributes.
/// Row headers carry ". " once per level. Only values of basic, non-linked attributes can be
/// entered.
class TEvaluationTableModel : public TOptionGridModel {
    Q_OBJECT
public:
    TEvaluationTableModel(TModelForm& AForm, QObject* AParent);

    const TLumoAttributeList& Rows() const override;
    bool IsEntered(int ARow) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;

protected:
    QString RowHeader(const TLumoAttribute* AAtt) const override;
};

} // namespace lumo::ui
