/*
 * A dialog with two spin boxes for the width and height of text pages. The confirmed values live
 * in FWidth and FHeight. accept copies the edits into them, and reject puts them back into the
 * edits. A cancelled change therefore never reaches TextWidth or TextHeight, and the dialog
 * reopens with the last confirmed values.
 */
#include "ui/printing/TextDimForm.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace lumo::ui {

TTextDimForm::TTextDimForm(QWidget* AParent)
    : QDialog(AParent), FEditWidth(new QSpinBox(this)), FEditHeight(new QSpinBox(this)) {
    setObjectName(QStringLiteral("TextDimForm"));
    setWindowTitle(QStringLiteral("Text Dimensions"));
    FEditWidth->setObjectName(QStringLiteral("EditWidth"));
    // The limits of lumo-cli's --width and --height: a width below one character is no page.
    FEditWidth->setRange(1, 100000);
    // The edits start from the members' initial values, 80 and 0, which are set before the
    // constructor body runs.
    FEditWidth->setValue(FWidth);
    FEditWidth->setToolTip(QStringLiteral("Število znakov v vrstici"));
    FEditHeight->setObjectName(QStringLiteral("EditHeight"));
    // Unlike the width, the height may be 0, which stands for a single page.
    FEditHeight->setRange(0, 1000000);
    FEditHeight->setValue(FHeight);
    FEditHeight->setToolTip(QStringLiteral("Število vrstic na stran; 0: vse na eni strani"));
    auto* form = new QGridLayout;
    int row = 0;
    // Each edit gets one grid row: a label whose mnemonic focuses the edit through setBuddy, the
    // edit itself, and a unit label.
    for (QSpinBox* edit : {FEditWidth, FEditHeight}) {
        auto* label =
            new QLabel(edit == FEditWidth ? QStringLiteral("&Width") : QStringLiteral("&Height"));
        label->setBuddy(edit);
        form->addWidget(label, row, 0);
        form->addWidget(edit, row, 1);
        form->addWidget(new QLabel(QStringLiteral("characters")), row, 2);
        ++row;
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The buttons get object names like the edits, so findChild can reach them.
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("OKBtn"));
    // Default button: Enter in either edit confirms the values.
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
    // Without this reset, a cancelled value would stay in the edit and be confirmed by the next
    // OK.
    FEditWidth->setValue(FWidth);
    FEditHeight->setValue(FHeight);
    QDialog::reject();
}

} // namespace lumo::ui
