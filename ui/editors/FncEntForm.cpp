/*
 * Builds the entry dialog: a group box with two radio buttons, single-valued rules chosen by
 * default, and OK and Cancel buttons that accept or reject. The caller can preset the choice with
 * SetAll and reads it back through All after the dialog closes.
 */
#include "ui/editors/FncEntForm.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace lumo::ui {

TFncEntForm::TFncEntForm(QWidget* AParent)
    : QDialog(AParent),
      FAllBtn(new QRadioButton(QStringLiteral("vsem pravilom (cela tabela)"), this)),
      FSingleBtn(new QRadioButton(
          QStringLiteral("pravilom, ki imajo eno vrednost (niso intervali)"), this)) {
    setObjectName(QStringLiteral("FncEntForm"));
    setWindowTitle(QStringLiteral("Vnesi pravila"));
    FAllBtn->setObjectName(QStringLiteral("AllBtn"));
    FSingleBtn->setObjectName(QStringLiteral("SingleBtn"));
    auto* group =
        new QGroupBox(QStringLiteral("Katerim pravilom želite določiti stalno vrednost?"), this);
    group->setObjectName(QStringLiteral("EntGrp"));
    auto* groupLayout = new QVBoxLayout(group);
    // The buttons are created with the dialog as parent and then moved into the group, so the
    // group's layout places them and, as children of one parent, they exclude each other.
    FAllBtn->setParent(group);
    FSingleBtn->setParent(group);
    groupLayout->addWidget(FAllBtn);
    groupLayout->addWidget(FSingleBtn);
    // Single-valued rules are the default until SetAll says otherwise.
    FSingleBtn->setChecked(true);

    auto* ok = new QPushButton(QStringLiteral("&Vnesi"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Prekliči"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The dialog keeps the size its contents need and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

bool TFncEntForm::All() const {
    return FAllBtn->isChecked();
}

// Checking one button is enough: the radio buttons share a parent, so the other one is unchecked.
void TFncEntForm::SetAll(bool AAll) {
    (AAll ? FAllBtn : FSingleBtn)->setChecked(true);
}

} // namespace lumo::ui
