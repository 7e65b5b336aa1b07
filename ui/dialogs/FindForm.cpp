/*
 * Keeps two copies of the search settings: the controls, and the confirmed fields that Matches and
 * the getters read. FindBtnClick copies the controls into the fields through FindSave and accepts.
 * Each showing and each reject copy the fields back into the controls through FindUnSave, so edits
 * abandoned by cancelling never reach a search. UpdateEnabled recomputes whether "&Poišči" is
 * enabled on every change of the text or of a place box.
 */
#include "ui/dialogs/FindForm.h"

#include "model/LumoAttribute.h"
#include "model/LumoScale.h"
#include "ui/dialogs/EscapeFilter.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

TFindForm::TFindForm(QWidget* AParent)
    : QDialog(AParent), FFindEdit(new QLineEdit(this)),
      FAttChk(new QCheckBox(QStringLiteral("&Ime atributa"), this)),
      FDescChk(new QCheckBox(QStringLiteral("&Opis atributa"), this)),
      FScaleChk(new QCheckBox(QStringLiteral("&Zaloga vrednosti"), this)),
      FCaseChk(new QCheckBox(QStringLiteral("&Upoštevaj male/velike črke"), this)),
      FFindBtn(new QPushButton(QStringLiteral("&Poišči"), this)),
      FCancelBtn(new QPushButton(QStringLiteral("Prekini"), this)) {
    setObjectName(QStringLiteral("FindForm"));
    setWindowTitle(QStringLiteral("Poišči"));
    new TEscapeFilter(this);
    FFindEdit->setObjectName(QStringLiteral("FindEdit"));
    FAttChk->setObjectName(QStringLiteral("AttChk"));
    FDescChk->setObjectName(QStringLiteral("DescChk"));
    FScaleChk->setObjectName(QStringLiteral("ScaleChk"));
    FCaseChk->setObjectName(QStringLiteral("CaseChk"));
    FFindBtn->setObjectName(QStringLiteral("FindBtn"));
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Matches FFindAtt's initial true; the FindSave call below then makes this initial control
    // state the confirmed one.
    FAttChk->setChecked(true);

    auto* label = new QLabel(QStringLiteral("&Besedilo"), this);
    label->setBuddy(FFindEdit);
    auto* where = new QGroupBox(QStringLiteral("Kje?"), this);
    where->setObjectName(QStringLiteral("WhereGrp"));
    auto* whereLayout = new QVBoxLayout(where);
    whereLayout->addWidget(FAttChk);
    whereLayout->addWidget(FDescChk);
    whereLayout->addWidget(FScaleChk);
    auto* how = new QGroupBox(QStringLiteral("Kako?"), this);
    how->setObjectName(QStringLiteral("HowGrp"));
    auto* howLayout = new QVBoxLayout(how);
    howLayout->addWidget(FCaseChk);
    howLayout->addStretch();
    auto* groups = new QHBoxLayout;
    groups->addWidget(where);
    groups->addWidget(how);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(FFindBtn);
    buttons->addWidget(FCancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(FFindEdit);
    layout->addLayout(groups);
    layout->addLayout(buttons);

    FFindBtn->setDefault(true);
    // Routed through FindBtnClick rather than straight to accept, so that the settings are saved
    // before the dialog closes.
    connect(FFindBtn, &QPushButton::clicked, this, [this] { FindBtnClick(); });
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(FFindEdit, &QLineEdit::textChanged, this, [this] { UpdateEnabled(); });
    // The case box is not connected because it never decides whether a search is possible.
    for (QCheckBox* box : {FAttChk, FDescChk, FScaleChk})
        connect(box, &QCheckBox::toggled, this, [this] { UpdateEnabled(); });
    FindSave();
    UpdateEnabled();
}

bool TFindForm::FindEnabled() const {
    return FFindBtn->isEnabled();
}

void TFindForm::FindSave() {
    FFindText = FFindEdit->text();
    FFindAtt = FAttChk->isChecked();
    FFindDesc = FDescChk->isChecked();
    FFindScale = FScaleChk->isChecked();
    FCaseSensitive = FCaseChk->isChecked();
}

void TFindForm::FindUnSave() {
    FFindEdit->setText(FFindText);
    FAttChk->setChecked(FFindAtt);
    FDescChk->setChecked(FFindDesc);
    FScaleChk->setChecked(FFindScale);
    FCaseChk->setChecked(FCaseSensitive);
    // Focus and a full selection let the user type over the previous search text at once.
    FFindEdit->setFocus();
    FFindEdit->selectAll();
    // Runs even when no setter changed anything and so no signal fired, keeping the button in step
    // with the restored settings.
    UpdateEnabled();
}

void TFindForm::FindBtnClick() {
    FindSave();
    UpdateEnabled();
    accept();
}

void TFindForm::reject() {
    FindUnSave();
    QDialog::reject();
}

void TFindForm::UpdateEnabled() {
    // For example, text "cena" with all three places unticked disables the button, and empty text
    // disables it whatever is ticked.
    FFindBtn->setEnabled(!FFindEdit->text().isEmpty() &&
                         (FAttChk->isChecked() || FDescChk->isChecked() || FScaleChk->isChecked()));
}

void TFindForm::showEvent(QShowEvent* AEvent) {
    FindUnSave();
    QDialog::showEvent(AEvent);
}

bool TFindForm::Matches(const TLumoAttribute* AAtt) const {
    if (AAtt == nullptr)
        return false;
    // Both texts upper-cased by the locale's rules unless letter case counts.
    const QString text = FCaseSensitive ? FFindText : FFindText.toUpper();
    auto occurs = [&](const QString& s) {
        return (FCaseSensitive ? s : s.toUpper()).contains(text, Qt::CaseSensitive);
    };
    // The places are tried in order: name, then description, then scale values. The first hit
    // returns true.
    if (FFindAtt && occurs(AAtt->Name()))
        return true;
    if (FFindDesc && occurs(AAtt->Description()))
        return true;
    // Only attributes with a discrete scale have value names to search; the others skip this step.
    if (FFindScale)
        if (const TLumoDiscreteScale* scale = AAtt->DiscreteScale())
            for (int i = 0; i < scale->Count(); ++i)
                if (occurs(scale->Names(i)))
                    return true;
    return false;
}

} // namespace lumo::ui
