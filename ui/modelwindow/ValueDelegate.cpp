#include "ui/modelwindow/ValueDelegate.h"

#include "ui/modelwindow/OptionGridModel.h"

#include <QComboBox>
#include <QTimer>

namespace lumo::ui {

namespace {

constexpr const char* ChosenProperty = "lumoChosen";

} // namespace

QWidget* TValueDelegate::createEditor(QWidget* AParent, const QStyleOptionViewItem&,
                                      const QModelIndex& AIndex) const {
    auto* combo = new QComboBox(AParent);
    combo->setObjectName(QStringLiteral("CellValueEdit"));
    combo->addItems(AIndex.data(TOptionGridModel::EntriesRole).toStringList());
    // The choice is the edit: it goes to the model at once and the editor closes.
    connect(combo, qOverload<int>(&QComboBox::activated), this, [this, combo](int AEntry) {
        combo->setProperty(ChosenProperty, AEntry);
        auto* self = const_cast<TValueDelegate*>(this);
        Q_EMIT self->commitData(combo);
        Q_EMIT self->closeEditor(combo);
    });
    QTimer::singleShot(0, combo, [combo] { combo->showPopup(); });
    return combo;
}

void TValueDelegate::setEditorData(QWidget* AEditor, const QModelIndex& AIndex) const {
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        combo->setCurrentIndex(AIndex.data(Qt::EditRole).toInt());
}

void TValueDelegate::setModelData(QWidget* AEditor, QAbstractItemModel* AModel,
                                  const QModelIndex& AIndex) const {
    // An editor closed without a choice (Escape, a click elsewhere) enters nothing.
    if (auto* combo = qobject_cast<QComboBox*>(AEditor))
        if (const QVariant chosen = combo->property(ChosenProperty); chosen.isValid())
            AModel->setData(AIndex, chosen.toInt(), Qt::EditRole);
}

} // namespace lumo::ui
