/*
 * A resizable dialog with a one-line name field above a multi-line description field, plus OK and
 * cancel buttons. Callers fill the fields through SetName and SetDesc and read them back through
 * Name and Desc. The getters return whatever the fields hold, whether or not the dialog was
 * accepted.
 */
#include "ui/dialogs/DocForm.h"

#include "ui/dialogs/EscapeFilter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

TDocForm::TDocForm(QWidget* AParent)
    : QDialog(AParent), FNameEdit(new QLineEdit(this)), FDescEdit(new QPlainTextEdit(this)) {
    setObjectName(QStringLiteral("DocForm"));
    setWindowTitle(QStringLiteral("Opis modela"));
    // The filter is parented to the dialog and swallows Esc, so the dialog closes only through the
    // cancel button or the close box.
    new TEscapeFilter(this);
    setSizeGripEnabled(true);
    FNameEdit->setObjectName(QStringLiteral("NameEdit"));
    FDescEdit->setObjectName(QStringLiteral("DescEdit"));
    FDescEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* nameLabel = new QLabel(QStringLiteral("&Ime modela"), this);
    nameLabel->setBuddy(FNameEdit);
    auto* descLabel = new QLabel(QStringLiteral("&Opis modela"), this);
    descLabel->setBuddy(FDescEdit);
    auto* ok = new QPushButton(QStringLiteral("&V redu"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    // Enter in the name line accepts, while Enter in the description edit starts a new line.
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
    layout->addWidget(nameLabel);
    layout->addWidget(FNameEdit);
    layout->addWidget(descLabel);
    // Stretch factor 1 gives the description all extra height when the window is resized, and the
    // name line keeps its height.
    layout->addWidget(FDescEdit, 1);
    layout->addLayout(buttons);
    resize(480, 360);
}

QString TDocForm::Name() const {
    return FNameEdit->text();
}
void TDocForm::SetName(const QString& AName) {
    FNameEdit->setText(AName);
}
QString TDocForm::Desc() const {
    return FDescEdit->toPlainText();
}
void TDocForm::SetDesc(const QString& ADesc) {
    FDescEdit->setPlainText(ADesc);
}

} // namespace lumo::ui
