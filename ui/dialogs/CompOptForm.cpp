/*
 * Lets the user pick a reference option in a combo box and tick the options to compare it with in
 * a checkable list. Both controls hold the model's option names in the same order, so a row number
 * is an option index in each. SetUp fills them only when the model or its option names changed.
 * ReferenceChange disables and bolds the reference's row, and TickRule enables the compare button
 * only when some other, enabled row is ticked. The FUpdate flag stops these reactions while the
 * code changes the controls itself.
 */
#include "ui/dialogs/CompOptForm.h"

#include "ui/dialogs/EscapeFilter.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

TCompOptForm::TCompOptForm(QWidget* AParent)
    : QDialog(AParent), FMainOptSel(new QComboBox(this)), FOptSel(new QListWidget(this)),
      FOKBtn(new QPushButton(QStringLiteral("&Primerjaj"), this)),
      FCancelBtn(new QPushButton(QStringLiteral("Prekini"), this)) {
    setObjectName(QStringLiteral("CompOptForm"));
    setWindowTitle(QStringLiteral("Primerjaj variante"));
    new TEscapeFilter(this);
    FMainOptSel->setObjectName(QStringLiteral("MainOptSel"));
    FOptSel->setObjectName(QStringLiteral("OptSel"));
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    FMainOptSel->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FMainOptSel->setMinimumContentsLength(20);
    FMainOptSel->setToolTip(QStringLiteral("Varianta, s katero se primerjajo druge"));
    FOptSel->setToolTip(QStringLiteral("Označite variante za primerjavo"));

    auto* mainLabel = new QLabel(QStringLiteral("Primerjaj &varianto"), this);
    mainLabel->setBuddy(FMainOptSel);
    auto* withLabel = new QLabel(QStringLiteral("&z"), this);
    withLabel->setBuddy(FOptSel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOKBtn);
    buttons->addWidget(FCancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(mainLabel);
    layout->addWidget(FMainOptSel);
    layout->addWidget(withLabel);
    layout->addWidget(FOptSel, 1);
    layout->addLayout(buttons);
    FOKBtn->setDefault(true);

    // The menu has the list as its Qt parent and is deleted with it.
    auto* popup = new QMenu(FOptSel);
    popup->setObjectName(QStringLiteral("CompPopMenu"));
    QAction* all = popup->addAction(QStringLiteral("Izberi vse variante"));
    all->setObjectName(QStringLiteral("SelAllItem"));
    QAction* none = popup->addAction(QStringLiteral("Izključi vse variante"));
    none->setObjectName(QStringLiteral("UnSelAllItem"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(true); });
    connect(none, &QAction::triggered, this, [this] { SelectAll(false); });
    FOptSel->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(FOptSel, &QWidget::customContextMenuRequested, this,
            [this, popup](QPoint APos) { popup->popup(FOptSel->viewport()->mapToGlobal(APos)); });

    connect(FMainOptSel, &QComboBox::currentIndexChanged, this, [this] { ReferenceChange(); });
    connect(FOptSel, &QListWidget::itemChanged, this, [this] { TickRule(); });
    connect(FOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // Both controls stay disabled until SetUp provides at least two options.
    FOKBtn->setEnabled(false);
    FMainOptSel->setEnabled(false);
}

bool TCompOptForm::SameOptions(const TLumoModel* AModel) const {
    // The lists are kept only if the model is the same and every name matches at each position. A
    // renamed option refills them, and the ticks are lost.
    if (FModelRef.Get() != AModel || FOptSel->count() != AModel->OptCount() ||
        FMainOptSel->count() != AModel->OptCount())
        return false;
    for (int i = 0; i < AModel->OptCount(); ++i)
        if (FOptSel->item(i)->text() != AModel->Options().Strings(i) ||
            FMainOptSel->itemText(i) != AModel->Options().Strings(i))
            return false;
    return true;
}

void TCompOptForm::SetUp(TLumoModel* AModel) {
    // A null model leaves the dialog as it is. An unchanged model keeps the user's earlier ticks.
    if (AModel == nullptr || SameOptions(AModel))
        return;
    // Filling the combo and setting check states emit signals, and the flag keeps ReferenceChange
    // and TickRule away from the half-filled lists.
    FUpdate = true;
    FMainOptSel->clear();
    FOptSel->clear();
    FModel = AModel;
    FModelRef.Set(AModel);
    for (int i = 0; i < AModel->OptCount(); ++i) {
        const QString& name = AModel->Options().Strings(i);
        FMainOptSel->addItem(name);
        auto* item = new QListWidgetItem(name, FOptSel);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    // With a single option the button and combo stay disabled and the index stays at -1, so no row
    // is marked as the reference.
    const bool several = AModel->OptCount() > 1;
    FOKBtn->setEnabled(several);
    FMainOptSel->setEnabled(several);
    FMainOptSel->setCurrentIndex(-1);
    FUpdate = false;
    if (several) {
        FMainOptSel->setCurrentIndex(0);
        ReferenceChange();
    }
}

void TCompOptForm::ReferenceChange() {
    if (FUpdate)
        return;
    FUpdate = true;
    const int reference = FMainOptSel->currentIndex();
    for (int i = 0; i < FOptSel->count(); ++i) {
        QListWidgetItem* item = FOptSel->item(i);
        QFont font = FOptSel->font();
        // Only the reference row is bold; every other row gets the list's plain font.
        font.setBold(i == reference);
        item->setFont(font);
        Qt::ItemFlags flags = Qt::ItemIsUserCheckable | Qt::ItemIsSelectable;
        // The reference row loses ItemIsEnabled, so TickRule and CollectOptions ignore it even
        // when it is ticked.
        if (i != reference)
            flags |= Qt::ItemIsEnabled;
        item->setFlags(flags);
    }
    // The flag is cleared before TickRule, which would otherwise return at once.
    FUpdate = false;
    TickRule();
}

void TCompOptForm::TickRule() {
    if (FUpdate)
        return;
    bool any = false;
    for (int i = 0; i < FOptSel->count(); ++i) {
        const QListWidgetItem* item = FOptSel->item(i);
        any = any || ((item->flags() & Qt::ItemIsEnabled) && item->checkState() == Qt::Checked);
    }
    // Without a reference option (fewer than two options) there is nothing to compare.
    FOKBtn->setEnabled(any && FMainOptSel->isEnabled() && FMainOptSel->currentIndex() >= 0);
}

void TCompOptForm::SelectAll(bool ATicked) {
    // The flag stops TickRule from running once per row; it runs once at the end instead. The
    // disabled reference row is ticked too, but the enabled-flag test skips it.
    FUpdate = true;
    for (int i = 0; i < FOptSel->count(); ++i)
        FOptSel->item(i)->setCheckState(ATicked ? Qt::Checked : Qt::Unchecked);
    FUpdate = false;
    TickRule();
}

// The result is the reference first, then the ticked enabled rows in list order. For example,
// reference 2 with rows 0, 2 and 4 ticked gives 2, 0, 4. With no reference the result is empty.
intarray TCompOptForm::CollectOptions() const {
    intarray options;
    const int reference = FMainOptSel->currentIndex();
    if (reference < 0)
        return options;
    options.push_back(reference);
    for (int i = 0; i < FOptSel->count(); ++i) {
        const QListWidgetItem* item = FOptSel->item(i);
        if (i != reference && (item->flags() & Qt::ItemIsEnabled) &&
            item->checkState() == Qt::Checked)
            options.push_back(i);
    }
    return options;
}

void TCompOptForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    FOKBtn->setDefault(true);
    // If the focus landed on a button, it is moved to the compare button, so Enter compares.
    if (qobject_cast<QPushButton*>(focusWidget()) != nullptr)
        FOKBtn->setFocus();
}

} // namespace lumo::ui
