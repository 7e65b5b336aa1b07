#pragma once
// The option grid's item model: the non-linked basic attributes in rows, the options in columns,
// each cell the name of the option's value.

#include "ui/modelwindow/OptionGridModel.h"

namespace lumo::ui {

/// The cells of "&Variante": the name of the value the option's value starts with ("*" when
/// there is none), in the bad or good colour of the model's settings; every cell can be entered.
class TOptionsTableModel : public TOptionGridModel {
    Q_OBJECT
public:
    TOptionsTableModel(TModelForm& AForm, QObject* AParent);

    const TLumoAttributeList& Rows() const override;
    bool IsEntered(int ARow) const override;
    QVariant data(const QModelIndex& AIndex, int ARole = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& AIndex) const override;
};

} // namespace lumo::ui
