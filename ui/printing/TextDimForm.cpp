#include "ui/printing/TextDimForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumo::ui {

TTextDimForm::TTextDimForm(QWidget* AParent)
    : QDialog(AParent), FEditWidth(new QSpinBox(this)), FEditHeight(new QSpinBox(this)) {
    setObjectName(QStringLiteral("TextDimForm"));
    setWindowTitle(QStringLiteral("Text Dimensions"));
    FEditWidth->setObjectName(QStringLiteral("EditWidth"));
    FEditWidth->setRange(1, 10000);
    FEditWidth->setValue(FWidth);
    FEditWidth->setToolTip(QStringLiteral("Število znakov v vrstici"));
    FEditHeight->setObjectName(QStringLiteral("EditHeight"));
    FEditHeight->setRange(0, 100000);
    FEditHeight->setValue(FHeight);
    FEditHeight->setToolTip(QStringLiteral("Število vrstic na stran; 0: vse na eni strani"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("&Width:"), FEditWidth);
    form->addRow(QStringLiteral("&Height:"), FEditHeight);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    buttons->button(QDialogButtonBox::Ok)->setDefault(true);
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &TTextDimForm::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &TTextDimForm::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

void TTextDimForm::accept() {
    FWidth = FEditWidth->value();
    FHeight = FEditHeight->value();
    QDialog::accept();
}

void TTextDimForm::reject() {
    FEditWidth->setValue(FWidth);
    FEditHeight->setValue(FHeight);
    QDialog::reject();
}

} // namespace lumo::ui
