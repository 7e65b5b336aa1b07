/*
 * Builds a dialog whose list holds nine checkable report parts, all ticked at first, with row i
 * standing for part i. SetSelected and GetSelected translate between the ticks and a TByteSet, and
 * GetSelected widens a fully ticked list to 0 .. 255. A right click pops a menu that ticks or
 * clears every entry. "Pisava..." edits the frame's report font through FServices and records that
 * in FFontChanged, which showEvent resets for each showing. "Nastavitve..." opens the frame's
 * settings dialog on the model given by SetModel, limited to its report page, and saves only on
 * OK.
 */
#include "ui/dialogs/RptForm.h"

#include "ui/common/Asker.h"
#include "ui/common/FrameServices.h"
#include "ui/dialogs/SettingsForm.h"

#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace lumo::ui {

TRptForm::TRptForm(TFrameServices& AServices, QWidget* AParent)
    : QDialog(AParent), FServices(AServices), FRptList(new QListWidget(this)),
      FPopup(new QMenu(this)) {
    setObjectName(QStringLiteral("RptForm"));
    setWindowTitle(QStringLiteral("Poročilo"));
    FRptList->setObjectName(QStringLiteral("RptList"));
    // The order of these captions fixes each part's number: row i is element i of the sets that
    // SetSelected and GetSelected use, so inserting a caption in the middle renumbers every later
    // part.
    for (const char* part :
         {"Opis modela", "Drevo kriterijev", "Zaloge vrednosti", "Opis zalog vrednosti",
          "Povzetek funkcij", "Tabele odločitvenih pravil", "Uteži", "Rezultati vrednotenja",
          "Grafikon"}) {
        auto* item = new QListWidgetItem(QString::fromUtf8(part), FRptList);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Checked);
    }
    FRptList->setToolTip(QStringLiteral("Deli poročila (desni klik: izberi ali izključi vse)"));
    // With a custom policy the list only emits customContextMenuRequested, and the connection
    // below shows FPopup for it.
    FRptList->setContextMenuPolicy(Qt::CustomContextMenu);
    FPopup->setObjectName(QStringLiteral("RptPopup"));
    QAction* all = FPopup->addAction(QStringLiteral("Izberi vsa poročila"));
    all->setObjectName(QStringLiteral("SelectAllItem"));
    connect(all, &QAction::triggered, this, [this] { SelectAll(true); });
    QAction* none = FPopup->addAction(QStringLiteral("Izključi vsa poročila"));
    none->setObjectName(QStringLiteral("UnselectAllItem"));
    connect(none, &QAction::triggered, this, [this] { SelectAll(false); });
    // The request's position is in viewport coordinates, so it is mapped to global coordinates
    // before placing the popup.
    connect(FRptList, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& APos) { FPopup->popup(FRptList->viewport()->mapToGlobal(APos)); });

    auto* font = new QPushButton(QStringLiteral("Pisava..."), this);
    font->setObjectName(QStringLiteral("FontBtn"));
    font->setToolTip(QStringLiteral("Pisava poročila"));
    connect(font, &QPushButton::clicked, this, [this] { FontBtnClick(); });
    auto* settings = new QPushButton(QStringLiteral("Nastavitve..."), this);
    settings->setObjectName(QStringLiteral("SetBtn"));
    settings->setToolTip(QStringLiteral("Nastavitve poročil modela"));
    connect(settings, &QPushButton::clicked, this, [this] { SetBtnClick(); });
    auto* ok = new QPushButton(QStringLiteral("&Poročilo"), this);
    ok->setObjectName(QStringLiteral("OKBtn"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* cancel = new QPushButton(QStringLiteral("Prekini"), this);
    cancel->setObjectName(QStringLiteral("CancelBtn"));
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addSpacing(12);
    buttons->addWidget(font);
    buttons->addWidget(settings);
    buttons->addStretch();
    auto* label = new QLabel(QStringLiteral("&Deli poročila:"), this);
    label->setBuddy(FRptList);
    auto* list = new QVBoxLayout;
    list->addWidget(label);
    list->addWidget(FRptList);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(list, 1);
    layout->addLayout(buttons);
}

// Elements of ASelected past the last row, such as 9 .. 255 of a full set, have no entry and are
// ignored.
void TRptForm::SetSelected(const TByteSet& ASelected) {
    for (int i = 0; i < FRptList->count(); ++i)
        FRptList->item(i)->setCheckState(ASelected.Contains(i) ? Qt::Checked : Qt::Unchecked);
}

TByteSet TRptForm::GetSelected() const {
    TByteSet selected;
    bool all = true;
    for (int i = 0; i < FRptList->count(); ++i) {
        if (FRptList->item(i)->checkState() == Qt::Checked)
            selected.Include(i);
        else
            all = false;
    }
    // Example: with all nine rows ticked the result holds 0 .. 255, not just 0 .. 8; with row 3
    // unticked it is {0, 1, 2, 4, ..., 8}.
    if (all)
        for (int i = 0; i < 256; ++i)
            selected.Include(i);
    return selected;
}

void TRptForm::SelectAll(bool AOn) {
    for (int i = 0; i < FRptList->count(); ++i)
        FRptList->item(i)->setCheckState(AOn ? Qt::Checked : Qt::Unchecked);
}

void TRptForm::FontBtnClick() {
    QFontDialog dialog(FServices.ReportFont(), this);
    dialog.setObjectName(QStringLiteral("FontDialog"));
    dialog.setWindowTitle(QStringLiteral("Pisava poročila"));
    // When ExecDialog returns false, both the frame's font and FFontChanged stay as they were.
    if (!Asker().ExecDialog(&dialog))
        return;
    // The font goes to the frame at once, before this dialog is accepted or rejected, so
    // FontChanged reports it even when the report is then cancelled.
    FServices.SetReportFont(dialog.currentFont());
    FFontChanged = true;
}

void TRptForm::SetBtnClick() {
    // Without a model from SetModel there are no settings to edit, and the button does nothing.
    if (FModel == nullptr)
        return;
    TSettingsForm* settings = FServices.SettingsForm();
    // LoadSettings binds the settings dialog to FModel, which is where SaveSettings writes.
    settings->LoadSettings(FModel);
    // Any value other than 1 hides the import/export and advanced tabs, leaving only the report
    // page.
    settings->SelectPages(0);
    // The model's settings change only when the settings dialog is accepted.
    if (Asker().ExecDialog(settings))
        settings->SaveSettings();
}

void TRptForm::showEvent(QShowEvent* AEvent) {
    // Cleared before the base handler runs, so FontChanged covers only the current showing.
    FFontChanged = false;
    QDialog::showEvent(AEvent);
}

} // namespace lumo::ui
