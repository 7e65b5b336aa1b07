/*
 * Edits a working copy of an attribute's decision function in a dialog. SetAttribute copies the
 * attribute's function into FFunct, fills the value box and the popup menu with the scale's
 * values, and hands the copy to the grid model. Every change (value entry, deletion, check boxes,
 * menu items, paste, undo) ends in NewWeights, which recomputes the function with the freeze flag,
 * redraws the value column, can push an undo snapshot, and refreshes the controls in UpdateEditor.
 * FUpdating keeps control changes made by the editor itself from acting as user edits. After
 * acceptance the caller takes the copy with TakeFunct; after rejection the copy is destroyed.
 */
#include "ui/editors/FunctForm.h"

#include "model/FunctionText.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "reports/LumoRpt.h"
#include "ui/common/Asker.h"
#include "ui/common/CommandTable.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/dialogs/AttInfoForm.h"
#include "ui/editors/FncEntForm.h"
#include "ui/editors/FncGrid.h"
#include "ui/editors/FncGridModel.h"
#include "ui/editors/WeiForm.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// Encloses a value text in double quotes for the confirmation message.
QString Quote(const QString& AText) {
    return QStringLiteral("\"") + AText + QStringLiteral("\"");
}

/// The report font as the report builders take it.
TFont ReportFontOf(const QFont& AFont) {
    // Fields not set keep TFont's defaults: an empty family, or a font sized in pixels (pointSize
    // is then -1), leaves Name or Size as they are.
    TFont font;
    if (!AFont.family().isEmpty())
        font.Name = AFont.family();
    if (AFont.pointSize() > 0)
        font.Size = AFont.pointSize();
    font.Style = (AFont.bold() ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) |
                 (AFont.underline() ? fsUnderline : 0);
    return font;
}

} // namespace

// --- TUndoItem ---

TUndoItem::TUndoItem(int ARow, const TLumoFunction* AFunct)
    : FRow(ARow), FFunct(std::make_unique<TLumoFunction>()) {
    // Each entry holds its own function object, filled from AFunct, together with the rule that
    // was current.
    FFunct->AssignFunction(AFunct);
}

TUndoItem::~TUndoItem() = default;

// --- TFunctForm ---

TFunctForm::TFunctForm(TFrameServices* AServices, QWidget* AParent)
    : QDialog(AParent), FServices(AServices), FGridModel(new TFncGridModel(this)),
      FFncGrid(new TFncGrid(this)) {
    setObjectName(QStringLiteral("FunctForm"));
    setSizeGripEnabled(true);
    CreateControls();
    CreateMenu();
    // The grid is registered here and unregistered in the destructor.
    if (FServices != nullptr)
        FServices->RegisterModelControl(FFncGrid);
    resize(720, 520);
}

TFunctForm::~TFunctForm() {
    if (FServices != nullptr)
        FServices->UnRegisterModelControl(FFncGrid);
    // The grid must not draw a function that is going.
    FGridModel->SetFunction(nullptr, nullptr);
}

QToolButton* TFunctForm::NewButton(const char* AName, const QString& ACaption,
                                   const QString& AHint) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromUtf8(AName));
    button->setText(ACaption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A hint "A|B" gives tooltip A and status tip B; a hint without a bar gives both the whole
    // text.
    const int bar = AHint.indexOf(u'|');
    button->setToolTip(bar < 0 ? AHint : AHint.left(bar));
    button->setStatusTip(bar < 0 ? AHint : AHint.mid(bar + 1));
    return button;
}

void TFunctForm::CreateControls() {
    FValueEdit = new QComboBox(this);
    FValueEdit->setObjectName(QStringLiteral("ValueEdit"));
    FValueEdit->setToolTip(QStringLiteral("Vrednost pravila"));
    FValueEdit->setStatusTip(QStringLiteral("Vrednost pravila"));
    // The box grows with its longest value name but is never narrower than 12 characters.
    FValueEdit->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    FValueEdit->setMinimumContentsLength(12);
    auto* valueLabel = new QLabel(QStringLiteral("V&rednost"), this);
    valueLabel->setBuddy(FValueEdit);
    FFncDelBtn =
        NewButton("FncDelBtn", QStringLiteral("Zbriši"), QStringLiteral("Zbriši|Zbriši vrednost"));
    FFncRptBtn = NewButton("FncRptBtn", QStringLiteral("Pravila"),
                           QStringLiteral("Pravila|Prikaži tabelo odločitvenih pravil"));
    FFncChtBtn = NewButton("FncChtBtn", QStringLiteral("Grafikon"),
                           QStringLiteral("Grafikon|Prikaži 3D grafikon funkcije"));
    FFncWeiBtn =
        NewButton("FncWeiBtn", QStringLiteral("%"), QStringLiteral("Uteži|Določi uteži atributov"));
    FFncCstChk = new QCheckBox(QStringLiteral("Upoštevaj urejenost"), this);
    FFncCstChk->setObjectName(QStringLiteral("FncCstChk"));
    FFncCstChk->setStatusTip(
        QStringLiteral("Neposredno vnesena pravila določajo vrednosti ostalih pravil"));
    FFncWeiChk = new QCheckBox(QStringLiteral("Upoštevaj uteži"), this);
    FFncWeiChk->setObjectName(QStringLiteral("FncWeiChk"));
    FFncWeiChk->setStatusTip(
        QStringLiteral("Vrednosti nevnesenih pravil napovedujejo zahtevane uteži"));

    auto* top = new QHBoxLayout;
    top->addWidget(valueLabel);
    top->addWidget(FValueEdit);
    top->addWidget(FFncDelBtn);
    top->addSpacing(8);
    top->addWidget(FFncRptBtn);
    top->addWidget(FFncChtBtn);
    top->addWidget(FFncWeiBtn);
    top->addSpacing(8);
    top->addWidget(FFncCstChk);
    top->addWidget(FFncWeiChk);
    top->addStretch();

    FFncGrid->setObjectName(QStringLiteral("FncGrid"));
    // Fits the row heights to the font and shows the empty model until SetAttribute gives it a
    // function.
    FFncGrid->SetGridModel(FGridModel);

    FStatusBar = new QStatusBar(this);
    FStatusBar->setObjectName(QStringLiteral("StatusBar"));
    FStatusBar->setSizeGripEnabled(false);
    FStatusLabel = new QLabel(FStatusBar);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    // The label takes the bar's width. UpdateEditor writes the function's summary into it, and
    // status tips cover it only while they are shown.
    FStatusBar->addWidget(FStatusLabel, 1);

    FUndoBtn = NewButton("UndoBtn", QStringLiteral("Razveljavi"),
                         QStringLiteral("Razveljavi|Razveljavi zadnjo spremembo funkcije"));
    FRedoBtn = NewButton("RedoBtn", QStringLiteral("Ponovi"),
                         QStringLiteral("Ponovi|Ponovi razveljavljeno spremembo funkcije"));
    FFncCopyBtn = NewButton("FncCopyBtn", QStringLiteral("Kopiraj"),
                            QStringLiteral("Kopiraj|Kopiraj funkcijo"));
    FFncPasteBtn = NewButton("FncPasteBtn", QStringLiteral("Prilepi"),
                             QStringLiteral("Prilepi|Prilepi funkcijo"));
    FOKBtn = new QPushButton(QStringLiteral("&V redu"), this);
    FOKBtn->setObjectName(QStringLiteral("OKBtn"));
    FCancelBtn = new QPushButton(QStringLiteral("&Prekliči"), this);
    FCancelBtn->setObjectName(QStringLiteral("CancelBtn"));
    // Enter in the grid must not close the editor: no default button.
    FOKBtn->setAutoDefault(false);
    FCancelBtn->setAutoDefault(false);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(FUndoBtn);
    bottom->addWidget(FRedoBtn);
    bottom->addSpacing(8);
    bottom->addWidget(FFncCopyBtn);
    bottom->addWidget(FFncPasteBtn);
    bottom->addStretch();
    bottom->addWidget(FOKBtn);
    bottom->addWidget(FCancelBtn);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(FFncGrid, 1);
    layout->addWidget(FStatusBar);
    layout->addLayout(bottom);

    // Shortcuts of the buttons, live while the editor is open.
    auto shortcut = [this](QToolButton* AButton, const QKeySequence& AKey) {
        // Each shortcut is an action on the dialog, so it works while the focus is in the grid. It
        // clicks only a visible, enabled button, so the key does nothing where the button is
        // hidden or disabled. The key text is appended to the tooltip, so NewButton must already
        // have set it.
        auto* action = new QAction(this);
        action->setShortcut(AKey);
        connect(action, &QAction::triggered, AButton, [AButton] {
            if (AButton->isVisible() && AButton->isEnabled())
                AButton->click();
        });
        addAction(action);
        AButton->setToolTip(AButton->toolTip() + QStringLiteral(" (") +
                            AKey.toString(QKeySequence::NativeText) + QStringLiteral(")"));
    };
    shortcut(FUndoBtn, QKeySequence(Qt::CTRL | Qt::Key_Z));
    shortcut(FRedoBtn, QKeySequence(Qt::CTRL | Qt::Key_Y));
    shortcut(FFncCopyBtn, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_C));
    shortcut(FFncPasteBtn, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V));
    shortcut(FFncWeiBtn, QKeySequence(Qt::CTRL | Qt::Key_W));
    shortcut(FFncRptBtn, QKeySequence(Qt::CTRL | Qt::Key_P));

    // run turns a member handler into a slot that runs it through RunCommand with this dialog.
    auto run = [this](void (TFunctForm::*AHandler)()) {
        return [this, AHandler] { RunCommand(this, [&] { (this->*AHandler)(); }); };
    };
    connect(FFncDelBtn, &QToolButton::clicked, this, run(&TFunctForm::DeleteValue));
    connect(FFncRptBtn, &QToolButton::clicked, this, run(&TFunctForm::FncRptBtnClick));
    connect(FFncChtBtn, &QToolButton::clicked, this, run(&TFunctForm::FncChtBtnClick));
    connect(FFncWeiBtn, &QToolButton::clicked, this, run(&TFunctForm::FncWeiBtnClick));
    connect(FUndoBtn, &QToolButton::clicked, this, run(&TFunctForm::UndoBtnClick));
    connect(FRedoBtn, &QToolButton::clicked, this, run(&TFunctForm::RedoBtnClick));
    connect(FFncCopyBtn, &QToolButton::clicked, this, run(&TFunctForm::FncCopyBtnClick));
    connect(FFncPasteBtn, &QToolButton::clicked, this, run(&TFunctForm::FncPasteBtnClick));
    connect(FFncCstChk, &QCheckBox::clicked, this, run(&TFunctForm::CheckBoxClick));
    connect(FFncWeiChk, &QCheckBox::clicked, this, run(&TFunctForm::CheckBoxClick));
    connect(FOKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(FCancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // activated is emitted only for the user's choice, not for setCurrentIndex, so UpdateEditor's
    // updates to the box never enter a value.
    connect(FValueEdit, qOverload<int>(&QComboBox::activated), this,
            [this](int AEntry) { RunCommand(this, [&] { ValueEditChange(AEntry); }); });

    connect(FFncGrid, &TFncGrid::RuleSelected, this, [this](int ARule) { RuleSelected(ARule); });
    // The box is set first so that it shows the key's value. The grid sends keys for entries
    // 0..count-1 only, never for the interval entry.
    connect(FFncGrid, &TFncGrid::ValueKey, this, [this](int AEntry) {
        RunCommand(this, [&] {
            FValueEdit->setCurrentIndex(AEntry);
            ValueEditChange(AEntry);
        });
    });
    // The Delete key obeys the button, which UpdateEditor enables only for an entered rule.
    connect(FFncGrid, &TFncGrid::DeleteKey, this, [this] {
        if (FFncDelBtn->isEnabled())
            RunCommand(this, [&] { DeleteValue(); });
    });
    connect(FFncGrid, &TFncGrid::PopupRequested, this,
            [this](const QPoint& APos) { FFncEditMenu->popup(APos); });
    connect(FFncGrid, &TFncGrid::HeaderRightClicked, this,
            [this](int AColumn) { RunCommand(this, [&] { ShowAttInfo(AColumn); }); });
}

void TFunctForm::CreateMenu() {
    FFncEditMenu = new QMenu(this);
    FFncEditMenu->setObjectName(QStringLiteral("FncEditMenu"));
    // The separator marks the end of the value items: SetAttribute inserts them before it, so they
    // come first in the menu.
    FFncItemsEnd = FFncEditMenu->addSeparator();
    auto add = [this](const char* AName, const QString& ACaption, void (TFunctForm::*AHandler)()) {
        QAction* action = FFncEditMenu->addAction(ACaption);
        action->setObjectName(QString::fromUtf8(AName));
        connect(action, &QAction::triggered, this,
                [this, AHandler] { RunCommand(this, [&] { (this->*AHandler)(); }); });
        return action;
    };
    FAutItem = add("AutItem", QStringLiteral("Avtomatika"), &TFunctForm::AutItemClick);
    FAutItem->setCheckable(true);
    FAutItem->setStatusTip(QStringLiteral("Samodejno izpeljuj vrednosti nevnesenih pravil"));
    FIncItem = add("IncItem", QStringLiteral("Označi nekonsistentne"), &TFunctForm::IncItemClick);
    FIncItem->setCheckable(true);
    FIncItem->setStatusTip(QStringLiteral("Podčrtaj pravila, ki niso konsistentna"));
    FInconsistItem = add("InconsistItem", QStringLiteral("Konsistentnost pravila"),
                         &TFunctForm::InconsistItemClick);
    FInconsistItem->setStatusTip(QStringLiteral("S katerimi pravili je pravilo nekonsistentno"));
    FEntItem = add("EntItem", QStringLiteral("Vnesi..."), &TFunctForm::EntItemClick);
    FEntItem->setStatusTip(QStringLiteral("Izpeljane vrednosti pravil postanejo vnesene"));
}

bool TFunctForm::Undoing() const {
    return FModel != nullptr && FModel->Settings().Undoing();
}

bool TFunctForm::IsProtected() const {
    return FModel != nullptr && FModel->Settings().ModelProtect();
}

QString TFunctForm::RuleValueText(int ALow, int AHigh) const {
    return TFncGridModel::ValueText(FScale, ALow, AHigh);
}

void TFunctForm::SetReportHook(TReportHook AHook) {
    FReportHook = std::move(AHook);
    ShowButtons();
}

void TFunctForm::SetChartHook(TChartHook AHook) {
    FChartHook = std::move(AHook);
    ShowButtons();
}

// The flags come from SetAttribute. The report and chart buttons are enabled only when their hook
// is set, and the automatic item appears only where weights or consistency apply.
void TFunctForm::ShowButtons() {
    FFncWeiBtn->setVisible(FShowWeights);
    FFncWeiChk->setVisible(FShowWeights);
    FFncCstChk->setVisible(FShowConsist);
    FFncChtBtn->setVisible(FShowChart);
    FFncChtBtn->setEnabled(static_cast<bool>(FChartHook));
    FFncRptBtn->setEnabled(static_cast<bool>(FReportHook));
    FAutItem->setVisible(FShowWeights || FShowConsist);
}

// --- Preparing ---

void TFunctForm::SetAttribute(TLumoAttribute* AAttribute) {
    // The function starts frozen; only the automatic case below clears it.
    FFreezed = true;
    setWindowTitle(QStringLiteral("Odločitvena pravila ") +
                   (AAttribute != nullptr ? AAttribute->Name() : QString()));
    // The grid and the weight form are detached before FFunct is replaced a few lines down, so
    // neither of them refers to the function being destroyed.
    FGridModel->SetFunction(nullptr, nullptr);
    FWeiForm.reset();
    FAttribute = AAttribute;
    // The attribute's own function is only read from. Without one, the copy is a new function of
    // the attribute.
    FBkpFunct = AAttribute != nullptr ? AAttribute->Funct() : nullptr;
    FFunct = std::make_unique<TLumoFunction>();
    if (FBkpFunct != nullptr)
        FFunct->AssignFunction(FBkpFunct);
    else
        FFunct->SetAttribute(AAttribute);
    FScale = AAttribute != nullptr ? AAttribute->DiscreteScale() : nullptr;
    const int count = FScale != nullptr ? FScale->Count() : 0;
    {
        // While FUpdating holds, RecalcFunction, RefreshValueColumn and UpdateEditor do nothing.
        // TFinally clears the flag however the block ends.
        FUpdating = true;
        TFinally done([this] { FUpdating = false; });
        FValueEdit->clear();
        for (int v = 0; v < count; ++v)
            FValueEdit->addItem(FScale->Names(v));
        // The last entry stands for an interval; UpdateEditor rewrites its text.
        FValueEdit->addItem(QStringLiteral("*"));
        qDeleteAll(FFncItems);
        FFncItems.clear();
        // There are count + 1 items, the last being the interval. The items have numeric
        // accelerators, and v == count makes FncItemClick enter the interval.
        for (int v = 0; v <= count; ++v) {
            const QString caption = v < count
                                        ? QStringLiteral("&%1 &%2").arg(v + 1).arg(FScale->Names(v))
                                        : QStringLiteral("&*");
            auto* item = new QAction(caption, FFncEditMenu);
            item->setObjectName(QStringLiteral("FncItem%1").arg(v));
            connect(item, &QAction::triggered, this,
                    [this, v] { RunCommand(this, [&] { FncItemClick(v); }); });
            FFncEditMenu->insertAction(FFncItemsEnd, item);
            FFncItems << item;
        }
        // Until a rule is shown, the remembered interval is the whole scale (0..count-1), so "*"
        // enters every value.
        FLastLow = 0;
        FLastHigh = count - 1;
        FLastEntered = false;

        FGridModel->SetFunction(FAttribute, FFunct.get());
        FFncGrid->SetValueCount(count);
        FFncGrid->FitToFont();
        FFncGrid->GoToRule(0);
        FFncGrid->setFocus();

        const bool canWeights = AAttribute != nullptr && AAttribute->CanUseWeights();
        // Weights and the chart need at least two arguments.
        FShowWeights = canWeights && FFunct->ArgCount() > 1;
        FShowConsist = canWeights;
        FShowChart = FFunct->ArgCount() > 1;
        // Where weights or consistency apply, marking is on, automatic is checked and the function
        // is unfrozen.
        const bool automatic = FShowWeights || FShowConsist;
        FIncItem->setChecked(automatic);
        FGridModel->SetMarkInconsistent(automatic);
        FAutItem->setChecked(automatic);
        if (automatic)
            FFreezed = false;
        ShowButtons();
    }
    // FUpdating is off again, so NewWeights computes the function for the first time. ResetUndo
    // then leaves a single undo entry with the pointer at 0.
    FNewRow = -1;
    NewWeights(true);
    if (FShowWeights) {
        // A change in the weight form recomputes the function and saves an undo entry.
        FWeiForm = std::make_unique<TWeiForm>([this] { NewWeights(true); }, this);
        FWeiForm->SetAttFnc(AAttribute, FFunct.get());
    }
    ResetUndo();
}

// The grid is detached before the function is handed over; afterwards FFunct is null, and
// NewWeights and the handlers return early.
std::unique_ptr<TLumoFunction> TFunctForm::TakeFunct() {
    FGridModel->SetFunction(nullptr, nullptr);
    return std::move(FFunct);
}

void TFunctForm::showEvent(QShowEvent* AEvent) {
    QDialog::showEvent(AEvent);
    // Each showing starts at the first rule.
    FNewRow = -1;
    GoToRule(0);
    FFncGrid->setFocus();
}

// The weight form and the undo list go whatever the result. After a rejection the working copy
// goes too, so TakeFunct then returns null.
void TFunctForm::done(int AResult) {
    FWeiForm.reset();
    FUndoList.clear();
    FUndoPtr = -1;
    if (AResult != QDialog::Accepted) {
        FGridModel->SetFunction(nullptr, nullptr);
        FFunct.reset();
    }
    QDialog::done(AResult);
}

bool TFunctForm::event(QEvent* AEvent) {
    // Long hints go to the status line; the function's summary returns when they end.
    if (AEvent->type() == QEvent::StatusTip) {
        // An empty tip ends the message, and the function's summary in the label shows again.
        const QString tip = static_cast<QStatusTipEvent*>(AEvent)->tip();
        if (tip.isEmpty())
            FStatusBar->clearMessage();
        else
            FStatusBar->showMessage(tip);
        return true;
    }
    return QDialog::event(AEvent);
}

// --- The common steps ---

int TFunctForm::CurrentRule() const {
    const int rule = FFncGrid->CurrentRule();
    // With no current rule in the grid, the editor works on rule 0.
    return rule >= 0 ? rule : 0;
}

void TFunctForm::GoToRule(int ARule) {
    FFncGrid->GoToRule(ARule);
}

void TFunctForm::RuleSelected(int ARule) {
    // The grid's rule is kept in FNewRow so that UpdateEditor shows it even before the grid's
    // current index settles.
    FNewRow = ARule;
    UpdateEditor();
}

void TFunctForm::NewWeights(bool AUndo) {
    if (!FFunct)
        return;
    // The order matters: the function is told that weights are affected, then recomputed, then
    // redrawn. SaveUndo calls UpdateEditor itself, so with AUndo the editor is updated twice.
    FFunct->AffectsWeights();
    RecalcFunction();
    RefreshValueColumn();
    if (AUndo)
        SaveUndo();
    UpdateEditor();
}

void TFunctForm::RecalcFunction() {
    if (!FUpdating && FFunct)
        FFunct->UpdateFunction(FFreezed);
}

void TFunctForm::RefreshValueColumn() {
    if (!FUpdating)
        FGridModel->RefreshValueColumn();
}

void TFunctForm::UpdateEditor() {
    if (FUpdating || !FFunct || FFunct->Count() == 0)
        return;
    // A pending rule from RuleSelected wins if it is in range. Otherwise the grid's current rule
    // is used.
    const int rule = FNewRow >= 0 && FNewRow < FFunct->Count() ? FNewRow : CurrentRule();
    const TRuleValue value = FFunct->RuleValue(rule);
    bool refused = false;
    {
        FUpdating = true;
        TFinally done([this] { FUpdating = false; });
        // A protected model's function can be viewed and tried out, not stored.
        FOKBtn->setVisible(!IsProtected());
        FFncDelBtn->setEnabled(value.Entered);
        // For a single value the box selects that value and the last entry reads "*" again. For an
        // interval the last entry shows it: with three values, [1,2] reads ">=" and name 1.
        const int last = FValueEdit->count() - 1;
        if (value.Low == value.High) {
            FValueEdit->setItemText(last, QStringLiteral("*"));
            FValueEdit->setCurrentIndex(value.Low);
        } else {
            FValueEdit->setItemText(last, RuleValueText(value.Low, value.High));
            FValueEdit->setCurrentIndex(last);
        }
        FStatusLabel->setText(FFunct->FunctString());
        if (FShowWeights) {
            FFncWeiChk->setChecked(FFunct->UseWeights());
            // The weights box can be used only when KNState is not negative and the function is
            // not frozen.
            FFncWeiChk->setEnabled(FFunct->KNState() >= 0 && !FFreezed);
        }
        if (FShowConsist) {
            // The entry is refused only if it changed both the check and the enabled state of the
            // box, right after a value was entered, and the user then declines.
            const bool wasTicked = FFncCstChk->isChecked();
            const bool wasEnabled = FFncCstChk->isEnabled();
            FFncCstChk->setChecked(FFunct->UseConsist());
            FFncCstChk->setEnabled(FFunct->CstState() >= 0 && !FFreezed);
            // The entry made the function inconsistent and switched "Upoštevaj urejenost" off.
            if (FJustEntered && wasTicked != FFncCstChk->isChecked() &&
                wasEnabled != FFncCstChk->isEnabled())
                refused = !ConfirmYesNo(
                    this,
                    QStringLiteral("Vnesti želite nekonsistentno vrednost %1,\r\nkar bi povzročilo "
                                   "izklop funkcije \"Upoštevaj urejenost\".\r\nPrejšnja vrednost "
                                   "je %2.\r\nŽelite vseeno potrditi vnos?")
                        .arg(Quote(RuleValueText(value.Low, value.High)),
                             Quote(RuleValueText(FPrevLow, FPrevHigh))),
                    bkWarning);
        }
        // Cleared so that one entry asks the question at most once.
        FJustEntered = false;
        // "Vnesi..." is offered only while some rule is not entered.
        FEntItem->setEnabled(FFunct->EntCount() < FFunct->Count());
        FUndoBtn->setVisible(Undoing());
        FRedoBtn->setVisible(Undoing());
        // Undo needs an entry before the pointer; redo needs one after it.
        FUndoBtn->setEnabled(!FUndoList.empty() && FUndoPtr > 0);
        FRedoBtn->setEnabled(!FUndoList.empty() && FUndoPtr < UndoCount() - 1);
        // The shown interval is what the "*" entry enters next.
        FLastLow = value.Low;
        FLastHigh = value.High;
        FLastEntered = value.Entered;
        FNewRow = -1;
    }
    // This runs after FUpdating is cleared, because NewWeights in RevertEntry would do nothing
    // while it is set.
    if (refused)
        RevertEntry(rule);
}

void TFunctForm::RevertEntry(int ARule) {
    // The refused entry leaves no trace: its undo entry goes, and the state before it (the
    // entry now current) is what the editor shows again.
    if (Undoing() && FUndoPtr > 0 && FUndoPtr == UndoCount() - 1)
        TruncateUndo(FUndoPtr);
    // The rule gets back its previous value, consistency is switched on again, and no new undo
    // entry is taken.
    FFunct->SetRuleValue(ARule, {FPrevLow, FPrevHigh, FPrevEntered});
    FFunct->SetUseConsist(true);
    FFncCstChk->setChecked(true);
    NewWeights(false);
}

// --- Entering values ---

void TFunctForm::ValueEditChange(int AEntry) {
    if (FUpdating || !FFunct || FFunct->Count() == 0)
        return;
    const int count = FScale != nullptr ? FScale->Count() : 0;
    // Entries 0..count-1 are values; entry count is the interval entry.
    if (AEntry < 0 || AEntry > count)
        return;
    const int rule = CurrentRule();
    // The previous value is kept for the confirmation text and for RevertEntry.
    const TRuleValue prev = FFunct->RuleValue(rule);
    FPrevLow = prev.Low;
    FPrevHigh = prev.High;
    FPrevEntered = prev.Entered;
    // The interval entry enters the interval last shown, so a derived interval becomes entered as
    // it is.
    if (AEntry < count) {
        FFunct->SetRuleVal(rule, AEntry);
    } else {
        // The last entry enters the interval that was shown, so a derived interval stays.
        FFunct->SetRuleValLow(rule, FLastLow);
        FFunct->SetRuleValHigh(rule, FLastHigh);
    }
    // Marks the rule entered and flags the entry for the consistency check in UpdateEditor.
    FFunct->SetRuleEntered(rule, true);
    FJustEntered = true;
    NewWeights(true);
}

void TFunctForm::FncItemClick(int AVal) {
    // The box is set first so that it shows the value the menu entered.
    FValueEdit->setCurrentIndex(AVal);
    ValueEditChange(AVal);
}

void TFunctForm::DeleteValue() {
    if (!FFunct || FFunct->Count() == 0)
        return;
    // Clears the current rule's value; the recomputation then derives it again where it can.
    FFunct->ClearValue(CurrentRule());
    NewWeights(true);
}

void TFunctForm::CheckBoxClick() {
    if (FUpdating || !FFunct)
        return;
    // Only the boxes shown speak for the function.
    if (FShowWeights)
        FFunct->SetUseWeights(FFncWeiChk->isChecked());
    // The consistency box is read only where it is shown.
    if (FShowConsist)
        FFunct->SetUseConsist(FFncCstChk->isChecked());
    NewWeights(true);
}

// --- The popup menu ---

void TFunctForm::AutItemClick() {
    // The menu has already toggled the check mark.
    FFreezed = !FAutItem->isChecked();
    // Unchecked means frozen. The function is recomputed and the change can be undone.
    NewWeights(true);
}

void TFunctForm::IncItemClick() {
    // Marking changes only how rules are drawn: no recomputation and no undo entry.
    FGridModel->SetMarkInconsistent(FIncItem->isChecked());
}

void TFunctForm::InconsistItemClick() {
    if (!FFunct || FFunct->Count() == 0)
        return;
    const int rule = CurrentRule();
    // Rule numbers are 0-based and shown from 1, joined by semicolons.
    const intarray with = FFunct->RuleInconsistentWith(rule);
    if (with.empty()) {
        ShowInformation(this, QStringLiteral("Pravilo %1 je konsistentno").arg(rule + 1));
        return;
    }
    QStringList numbers;
    for (int r : with)
        numbers << QString::number(r + 1);
    ShowWarning(this, QStringLiteral("Pravilo %1 je nekonsistentno s pravili:\r\n%2")
                          .arg(rule + 1)
                          .arg(numbers.join(u';')));
}

void TFunctForm::EntItemClick() {
    if (!FFunct)
        return;
    TFncEntForm form(this);
    // A cancelled dialog changes nothing. Otherwise either every rule or only the single-valued
    // ones become entered, as the dialog chose.
    if (!Asker().ExecDialog(&form))
        return;
    FFunct->SetRulesEntered(form.All());
    NewWeights(true);
}

// --- Buttons ---

void TFunctForm::FncRptBtnClick() {
    if (!FFunct || !FReportHook)
        return;
    // Uses the services' report font, or the application font without services.
    const TFont font =
        ReportFontOf(FServices != nullptr ? FServices->ReportFont() : QApplication::font());
    FReportHook(CreateFunctionReport(FModel, FFunct.get(), FAttribute, nullptr, &font));
}

void TFunctForm::FncChtBtnClick() {
    // The chart needs a function, a model, a hook and at least two arguments.
    if (FFunct && FModel != nullptr && FChartHook && FShowChart)
        FChartHook(*FFunct, *FModel);
}

void TFunctForm::FncWeiBtnClick() {
    // The weight form exists only where weights are shown.
    if (FWeiForm)
        Asker().ExecDialog(FWeiForm.get());
}

void TFunctForm::FncCopyBtnClick() {
    // The text is written with the model's settings; pasting reads it back with the same settings.
    if (FFunct && FModel != nullptr)
        QApplication::clipboard()->setText(FFunct->SaveToClipboardText(FModel->Settings()));
}

void TFunctForm::FncPasteBtnClick() {
    if (!FFunct || FModel == nullptr)
        return;
    int loaded = 0;
    int changed = 0;
    {
        // What was read stays, also when the import fails part way.
        TFinally recompute([this] { NewWeights(true); });
        FFunct->LoadFromClipboardText(QApplication::clipboard()->text(), FModel->Settings(), loaded,
                                      changed);
    }
    // Reports how many rules were read and how many changed.
    ShowInformation(this, FunctionPasteMessage(loaded, changed));
}

void TFunctForm::ShowAttInfo(int AColumn) {
    // Columns 0..InpCount-1 are the inputs, and InpCount is the attribute itself.
    if (FAttribute == nullptr || AColumn < 0 || AColumn > FAttribute->InpCount())
        return;
    TAttInfoForm form(FServices, this);
    form.SetAttribute(AColumn < FAttribute->InpCount() ? FAttribute->Inputs(AColumn) : FAttribute);
    Asker().ExecDialog(&form);
}

// --- Function undo ---

void TFunctForm::SaveUndo() {
    // Redo entries past the pointer are dropped first. With the list full at MaxUndo entries the
    // oldest goes, and the new snapshot records the current rule.
    if (!Undoing() || !FFunct)
        return;
    TruncateUndo(FUndoPtr + 1);
    while (UndoCount() >= MaxUndo)
        FUndoList.erase(FUndoList.begin());
    FUndoList.push_back(std::make_unique<TUndoItem>(CurrentRule(), FFunct.get()));
    FUndoPtr = UndoCount() - 1;
    UpdateEditor();
}

void TFunctForm::TruncateUndo(int AIndex) {
    // A negative index counts as 0. The pointer ends just before the cut, so TruncateUndo(0)
    // leaves an empty list and -1.
    const int k = std::max(AIndex, 0);
    if (k < UndoCount())
        FUndoList.erase(FUndoList.begin() + k, FUndoList.end());
    FUndoPtr = k - 1;
}

void TFunctForm::ResetUndo() {
    // This leaves one entry with the pointer at 0, so undo is disabled until the first change.
    TruncateUndo(0);
    SaveUndo();
}

void TFunctForm::UndoBtnClick() {
    // Entry 0 is the starting state and cannot be undone past.
    if (FUndoPtr > 0 && FUndoPtr < UndoCount()) {
        --FUndoPtr;
        RestoreUndo();
    }
}

void TFunctForm::RedoBtnClick() {
    // A pointer of -1 after an emptied list redoes to entry 0 if one exists.
    if (FUndoPtr >= -1 && FUndoPtr < UndoCount() - 1) {
        ++FUndoPtr;
        RestoreUndo();
    }
}

void TFunctForm::RestoreUndo() {
    // Undo and redo alike: the entry's function with the weights recomputed, so that the editor
    // is in the state it was in when the entry was taken.
    const TUndoItem& item = *FUndoList[static_cast<size_t>(FUndoPtr)];
    FFunct->AssignFunction(item.FFunct.get());
    GoToRule(item.FRow);
    NewWeights(false);
}

} // namespace lumo::ui
