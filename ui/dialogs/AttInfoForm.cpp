/*
 * Builds a read-only, non-wrapping text view of one attribute. It shows the name in bold and the
 * description if there is one. After an empty line come the values of the attribute's discrete
 * scale, one per line, each coloured by whether the scale marks it bad or good and followed by its
 * description in quotes. The font registration with the frame's services is made in the
 * constructor and undone in the destructor, both only when services were given.
 */
#include "ui/dialogs/AttInfoForm.h"

#include "model/LumoAttribute.h"
#include "model/LumoScale.h"
#include "ui/common/FrameServices.h"
#include "ui/dialogs/EscapeFilter.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

namespace lumo::ui {

TAttInfoForm::TAttInfoForm(TFrameServices* AServices, QWidget* AParent)
    : QDialog(AParent), FServices(AServices), FEdit(new QTextEdit(this)),
      FOKBtn(new QPushButton(QStringLiteral("Zapri"), this)) {
    setObjectName(QStringLiteral("AttInfoForm"));
    setWindowTitle(QStringLiteral("Podatki o atributu"));
    // The filter gets the dialog as its Qt parent, so it lives exactly as long as the dialog.
    new TEscapeFilter(this);
    setSizeGripEnabled(true);
    FEdit->setObjectName(QStringLiteral("Edit"));
    FEdit->setReadOnly(true);
    FEdit->setLineWrapMode(QTextEdit::NoWrap);
    FEdit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FEdit->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FOKBtn->setDefault(true);
    connect(FOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FOKBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(FEdit, 1);
    layout->addLayout(buttons);
    resize(360, 280);
    // Only the text box is registered, so only the shown text follows the window-wide font size.
    if (FServices != nullptr)
        FServices->RegisterModelControl(FEdit);
}

TAttInfoForm::~TAttInfoForm() {
    if (FServices != nullptr)
        FServices->UnRegisterModelControl(FEdit);
}

void TAttInfoForm::SetAttribute(TLumoAttribute* AAttribute) {
    FAttribute = AAttribute;
    // The view is cleared first, so a null attribute leaves it empty and Attribute() then returns
    // null.
    FEdit->clear();
    if (AAttribute == nullptr)
        return;
    QTextCursor cursor(FEdit->document());
    auto format = [](bool ABold, const QColor& AColor) {
        QTextCharFormat f;
        f.setFontWeight(ABold ? QFont::Bold : QFont::Normal);
        f.setForeground(AColor);
        return f;
    };
    const QTextCharFormat plain = format(false, Qt::black);
    cursor.insertText(AAttribute->Name(), format(true, Qt::black));
    cursor.insertBlock();
    if (!AAttribute->Description().isEmpty()) {
        cursor.insertText(AAttribute->Description(), plain);
        cursor.insertBlock();
    }
    if (const TLumoDiscreteScale* scale = AAttribute->DiscreteScale()) {
        // This extra block leaves one empty line between the name or description and the values.
        cursor.insertBlock();
        for (int v = 0; v < scale->Count(); ++v) {
            // The colours are fixed here; the model's own colours are for the reports.
            const QColor color = scale->IsBad(v)    ? QColor(255, 0, 0)
                                 : scale->IsGood(v) ? QColor(0, 128, 0)
                                                    : QColor(Qt::black);
            cursor.insertText(scale->Names(v), format(true, color));
            if (!scale->Descriptions(v).isEmpty())
                cursor.insertText(
                    QStringLiteral(": \"") + scale->Descriptions(v) + QStringLiteral("\""), plain);
            // No block follows the last value, so a three-value scale ends without a trailing
            // empty line.
            if (v < scale->Count() - 1)
                cursor.insertBlock();
        }
    }
    // The view is moved back to the top once the text has been inserted at the end.
    FEdit->moveCursor(QTextCursor::Start);
}

} // namespace lumo::ui
