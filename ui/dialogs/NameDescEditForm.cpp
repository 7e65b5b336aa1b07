#include "ui/dialogs/NameDescEditForm.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

/// AText on one line: each line break (also a pasted CR LF) becomes one blank, since a value's
/// name and description are single lines in every file form.
QString SingleLine(const QString& AText) {
    static const QRegularExpression breaks(QStringLiteral("\\r\\n|[\\r\\n\\x{2028}\\x{2029}]"));
    QString text = AText;
    return text.replace(breaks, QStringLiteral(" "));
}

} // namespace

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
    return SingleLine(FNameEdit->text());
}
void TNameDescEditForm::SetName(const QString& AName) {
    FNameEdit->setText(AName);
}
QString TNameDescEditForm::Desc() const {
    return SingleLine(FDescEdit->text());
}
void TNameDescEditForm::SetDesc(const QString& ADesc) {
    FDescEdit->setText(ADesc);
}

} // namespace lumo::ui
