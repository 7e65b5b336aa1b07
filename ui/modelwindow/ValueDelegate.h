#pragma once
// Entering a value in a grid cell by a drop-down list of the attribute's values and "*".

#include <QStyledItemDelegate>

namespace lumo::ui {

/// Opens a drop-down list on a cell (the entries from TOptionGridModel::EntriesRole, the current
/// one from EditRole) and hands the chosen entry to the model as EditRole as soon as it is
/// chosen.
class TValueDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* AParent, const QStyleOptionViewItem& AOption,
                          const QModelIndex& AIndex) const override;
    void setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const override;
    void setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                      const QModelIndex& AIndex) const override;
};

} // namespace lumo::ui
