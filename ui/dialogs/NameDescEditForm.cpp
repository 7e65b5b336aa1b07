#include "ui/dialogs/NameDescEditForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

TNameDescEditForm::TNameDescEditForm(QWidget* AParent)
    : QDialog(AParent), FNameEdit(new QLineEdit(this)), FDescEdit(new QLineEdit(this)) {
    setObjectName(QStringLiteral("NameDescEditForm"));
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescEdit->setObjectName(QStringLiteral("DescEdit"));
    // Wide enough for a sentence of description; the dialog itself does not resize.
    FDescEdit->setMinimumWidth(FDescEdit->fontMetrics().averageCharWidth() * 50);
    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("&Vrednost"), FNameEdit);
    fields->addRow(QStringLiteral("&Opis"), FDescEdit);

    auto* buttons = new QDialogButtonBox(this);
    FOKBtn = buttons->addButton(QStringLiteral("&V redu"), QDialogButtonBox::AcceptRole);
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FOKBtn->setDefault(true);
    FCancelBtn = buttons->addButton(QStringLiteral("&Prekliči"), QDialogButtonBox::RejectRole);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

QString TNameDescEditForm::Name() const {
    return FNameEdit->text();
}
void TNameDescEditForm::SetName(const QString& AName) {
    FNameEdit->setText(AName);
}
QString TNameDescEditForm::Desc() const {
    return FDescEdit->text();
}
void TNameDescEditForm::SetDesc(const QString& ADesc) {
    FDescEdit->setText(ADesc);
}

} // namespace lumo::ui
