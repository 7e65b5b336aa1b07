/*
 * Runs the options page of a model window: a name box and a value drop-down above a grid of
 * attribute rows and option columns, with buttons bound to page commands. User edits arrive
 * through signals and the event filter and go through Form().RunPageCommand. Each real change
 * updates the model, tells the grid model only what changed, marks the model modified and records
 * a snapshot with SaveOptUndo. Undo and redo move the history's current entry, restore its
 * snapshot into the model and refill the grid of whichever page is active. Quiet() stops cell
 * moves from updating the form while the page or the grid is changing things itself.
 */
#include "ui/modelwindow/OptionsPage.h"

#include "model/LumoModel.h"
#include "ui/common/Asker.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionCells.h"
#include "ui/modelwindow/OptionsTableModel.h"
#include "ui/modelwindow/ValueDelegate.h"
#include "ui/modelwindow/ValueGrid.h"

#include <QAction>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

QString Quote(const QString& AText) {
    return QStringLiteral("\"") + AText + QStringLiteral("\"");
}

QToolButton* NewButton(QWidget* AParent, const char* AName) {
    auto* button = new QToolButton(AParent);
    button->setObjectName(QString::fromUtf8(AName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return button;
}

} // namespace

// Commands are created first because the buttons and menus look up their actions by name.
TOptionsPage::TOptionsPage(TModelForm& AForm) : TModelPage(AForm) {
    CreateCommands();
    CreateControls();
    CreateMenus();
    Form().Services().RegisterModelControl(FOptGrid);
}

// From here on Quiet() is true, so a change of the current cell during teardown does not update
// the form.
TOptionsPage::~TOptionsPage() {
    Form().Services().UnRegisterModelControl(FOptGrid);
    FSelfUpdating = true;
}

void TOptionsPage::CreateCommands() {
    // Commands that act on an existing option are enabled only while the model has at least one.
    const auto hasOptions = [this] { return Form().Model()->OptCount() > 0; };
    TCommandTable& c = Commands();
    c.Add({
        {"AddOptItem", "&Dodaj varianto", "Dodaj|Dodaj novo varianto",
         QKeySequence(Qt::CTRL | Qt::Key_Insert), [this] { OptAddBtnClick(false); }, nullptr},
        {"OptDelItem", "Z&briši varianto", "Zbriši|Zbriši varianto",
         QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { OptDelBtnClick(); }, hasOptions},
        {"OptCutItem", "&Izreži", "Izreži|Izreži varianto", QKeySequence(Qt::CTRL | Qt::Key_X),
         [this] { OptCutBtnClick(); }, hasOptions},
        {"OptCopyItem", "&Kopiraj", "Kopiraj|Kopiraj varianto", QKeySequence(Qt::CTRL | Qt::Key_C),
         [this] { OptCopyBtnClick(); }, hasOptions},
        {"OptPasteItem", "&Prilepi", "Prilepi|Prilepi varianto", QKeySequence(Qt::CTRL | Qt::Key_V),
         [this] { OptPasteBtnClick(); }, [this] { return Form().Services().HasOptionClip(); }},
        {"OptDupItem",
         "Podvo&ji",
         "Podvoji|Podvoji varianto",
         {},
         [this] { OptDupBtnClick(); },
         hasOptions},
        {"OptLeftItem",
         "Premakni levo",
         "Premakni levo|Premakni varianto levo",
         {},
         [this] { OptLeftBtnClick(); },
         [this] { return CurrentOption() > 0; }},
        {"OptRightItem",
         "Premakni desno",
         "Premakni desno|Premakni varianto desno",
         {},
         [this] { OptRightBtnClick(); },
         [this] {
             // Moving right needs a column to the right: with 3 options, only columns 0 and 1
             // qualify.
             const int c = CurrentOption();
             return c >= 0 && c < Form().Model()->OptCount() - 1;
         }},
        {"OptUndoItem",
         "&Razveljavi",
         "Razveljavi",
         {},
         [this] { OptUndoBtnClick(); },
         [this] { return FOptUndo.CanUndo(); }},
        {"OptRedoItem",
         "Po&novi",
         "Ponovi",
         {},
         [this] { OptRedoBtnClick(); },
         [this] { return FOptUndo.CanRedo(); }},
    });
}

void TOptionsPage::CreateControls() {
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("OptTopPanel"));
    FOptNameEdit = new QLineEdit(top);
    FOptNameEdit->setObjectName(QStringLiteral("OptNameEdit"));
    FOptNameEdit->setToolTip(QStringLiteral("Ime variante"));
    // The page filters this box's events to save its text on focus-in and to restore it on Escape.
    FOptNameEdit->installEventFilter(this);
    Commands().PassKeysFrom(FOptNameEdit);
    FOptValEdit = new QComboBox(top);
    FOptValEdit->setObjectName(QStringLiteral("OptValEdit"));
    FOptValEdit->setToolTip(QStringLiteral("Vrednosti"));
    FOptValEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FOptValEdit->setMinimumContentsLength(12);
    // Digit and "*" keys typed on the drop-down enter values the same way as on the grid (see
    // ValueKey).
    FOptValEdit->installEventFilter(this);
    auto* nameLabel = new QLabel(QStringLiteral("&Ime variante:"), top);
    nameLabel->setBuddy(FOptNameEdit);
    auto* valLabel = new QLabel(QStringLiteral("Vr&ednost:"), top);
    valLabel->setBuddy(FOptValEdit);
    auto* edits = new QHBoxLayout;
    edits->addWidget(nameLabel);
    edits->addWidget(FOptNameEdit, 2);
    edits->addSpacing(8);
    edits->addWidget(valLabel);
    edits->addWidget(FOptValEdit, 1);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(1);
    FOptAddBtn = NewButton(top, "OptAddBtn");
    FOptAddBtn->setText(QStringLiteral("Dodaj"));
    FOptAddBtn->setToolTip(QStringLiteral("Dodaj novo varianto"));
    FOptAddBtn->setStatusTip(QStringLiteral("Dodaj novo varianto"));
    // The button adds after the current option, the menu entry in its place.
    connect(FOptAddBtn, &QToolButton::clicked, this,
            [this] { Form().RunPageCommand([this] { OptAddBtnClick(true); }); });
    buttons->addWidget(FOptAddBtn);
    const struct {
        const char* button;
        const char* action;
    } btns[] = {{"OptDelBtn", "OptDelItem"},     {"OptCutBtn", "OptCutItem"},
                {"OptCopyBtn", "OptCopyItem"},   {"OptPasteBtn", "OptPasteItem"},
                {"OptDupBtn", "OptDupItem"},     {"OptLeftBtn", "OptLeftItem"},
                {"OptRightBtn", "OptRightItem"}, {"OptUndoBtn", "OptUndoItem"},
                {"OptRedoBtn", "OptRedoItem"}};
    for (const auto& b : btns) {
        QToolButton* button = NewButton(top, b.button);
        // The button takes its caption, enabling and handler from the command's action, so the two
        // stay in step.
        button->setDefaultAction(Action(QString::fromUtf8(b.action)));
        buttons->addWidget(button);
        // Only OptUndoBtn and OptRedoBtn end this way; UpdatePage shows them only while the model
        // records undo.
        if (QString::fromUtf8(b.button).endsWith(QLatin1String("doBtn")))
            FUndoButtons << button;
    }
    buttons->addStretch();
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addLayout(edits);
    topLayout->addLayout(buttons);

    FOptGrid = new TValueGrid(this);
    FOptGrid->setObjectName(QStringLiteral("OptGrid"));
    FGridModel = new TOptionsTableModel(Form(), this);
    FOptGrid->setModel(FGridModel);
    FOptGrid->setItemDelegate(new TValueDelegate(FOptGrid));
    // The grid's key presses are filtered so that value keys typed on it enter values.
    FOptGrid->installEventFilter(this);
    // A choice in a cell editor arrives here as a drop-down entry, by way of the grid model's
    // setData.
    FGridModel->OnValueEntered = [this](int ARow, int ACol, int AEntry) {
        Form().RunPageCommand([=, this] { EnterValue(ARow, ACol, AEntry); });
    };
    connect(FOptGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // A move of the current cell refreshes the name box, the value box and the commands, but
        // not while the page, the form or the grid is updating.
        if (!Quiet())
            Form().UpdateForm();
    });
    connect(FOptGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        if (ValueAttribute() != nullptr && !FValEditMenu->isEmpty())
            FValEditMenu->popup(FOptGrid->viewport()->mapToGlobal(APos));
    });
    // A click on an option's name makes its column current and starts editing the name.
    connect(FOptGrid->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int ACol) {
        // Row 0 is used when no cell is current, so the clicked column can still become current.
        SetCurrentCell(std::max(CurrentRow(), 0), ACol);
        FOptNameEdit->setFocus();
        FOptNameEdit->selectAll();
    });
    // activated fires only on a user's choice, so the setCurrentIndex call in UpdateValueBox
    // enters nothing.
    connect(FOptValEdit, qOverload<int>(&QComboBox::activated), this,
            [this](int AEntry) { Form().RunPageCommand([=, this] { OptValEditChange(AEntry); }); });
    // textEdited, unlike textChanged, ignores setText, so UpdatePage and Escape do not come back
    // here as edits.
    connect(FOptNameEdit, &QLineEdit::textEdited, this, [this](const QString& AText) {
        Form().RunPageCommand([=, this] { OptNameEditChange(AText); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(top);
    layout->addWidget(FOptGrid, 1);
}

void TOptionsPage::CreateMenus() {
    FOptMenu = new QMenu(QStringLiteral("&Urejanje"), this);
    FOptMenu->setObjectName(QStringLiteral("OptMenu"));
    FOptMenu->menuAction()->setStatusTip(QStringLiteral("Urejanje variant"));
    const QStringList groups[] = {
        {QStringLiteral("AddOptItem"), QStringLiteral("OptDelItem")},
        {QStringLiteral("OptCutItem"), QStringLiteral("OptCopyItem"),
         QStringLiteral("OptPasteItem"), QStringLiteral("OptDupItem")},
        {QStringLiteral("OptUndoItem"), QStringLiteral("OptRedoItem")},
    };
    // A separator goes only between groups, never before the first one.
    for (const QStringList& names : groups) {
        if (!FOptMenu->isEmpty())
            FOptMenu->addSeparator();
        for (const QString& name : names)
            FOptMenu->addAction(Action(name));
    }
    // Left empty here; UpdateValueBox fills it for the current attribute.
    FValEditMenu = new QMenu(this);
    FValEditMenu->setObjectName(QStringLiteral("ValEditMenu"));
}

bool TOptionsPage::Quiet() const {
    return FSelfUpdating || Form().Updating() || FGridModel->Notifying();
}

void TOptionsPage::ModelReplaced() {
    FSelfUpdating = true;
    FGridModel->Detach();
    // FValueBoxAtt pointed into the old model; clearing it also forces UpdateValueBox to rebuild
    // the entries.
    FValueBoxAtt = nullptr;
    FOptValEdit->clear();
    FValEditMenu->clear();
    FSelfUpdating = false;
}

// --- The grid ---

int TOptionsPage::CurrentOption() const {
    const QModelIndex index = FOptGrid->currentIndex();
    return index.isValid() ? index.column() : -1;
}

int TOptionsPage::CurrentRow() const {
    const QModelIndex index = FOptGrid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TOptionsPage::SetCurrentCell(int ARow, int AOpt) {
    // Checked against the counts the views know, not the model's, so a cell the views cannot show
    // is never made current.
    if (ARow < 0 || ARow >= FGridModel->rowCount() || AOpt < 0 || AOpt >= FGridModel->columnCount())
        return;
    const QModelIndex index = FGridModel->index(ARow, AOpt);
    FOptGrid->setCurrentIndex(index);
    FOptGrid->scrollTo(index);
}

TLumoAttribute* TOptionsPage::ValueAttribute() const {
    if (CurrentOption() < 0)
        return nullptr;
    // RowAttribute gives null for a row that is gone or while the grid is detached.
    return FGridModel->RowAttribute(CurrentRow());
}

void TOptionsPage::FillOptGrid() {
    // The cell is read before RebuildLists and Reset, since these may move or clear the current
    // index.
    const int row = CurrentRow();
    const int opt = CurrentOption();
    Form().RebuildLists();
    {
        // The previous flag is put back rather than cleared, so a caller that had already set it
        // stays quiet.
        const bool updating = FSelfUpdating;
        FSelfUpdating = true;
        TFinally done([&] { FSelfUpdating = updating; });
        // The clamps below map a stale cell into the new grid: row 7 with 5 rows left becomes row
        // 4. With no columns, both clamp to 0 and SetCurrentCell does nothing.
        FGridModel->Reset();
        // The cell that was current stays current where it still exists, else the first one.
        SetCurrentCell(std::clamp(row, 0, std::max(FGridModel->rowCount() - 1, 0)),
                       std::clamp(opt, 0, std::max(FGridModel->columnCount() - 1, 0)));
    }
    // The first time a window shows its options, their columns fit their texts (when there are
    // few enough to measure at once); later the widths are the user's.
    if (!FColumnsFitted && FGridModel->columnCount() > 0) {
        FColumnsFitted = true;
        if (FGridModel->columnCount() <= MaxFittedColumns)
            FOptGrid->FitAllColumns();
    }
    FOptGrid->setFocus();
}

void TOptionsPage::UpdatePage() {
    FSelfUpdating = true;
    TFinally done([this] { FSelfUpdating = false; });
    // Refresh comes first, so the counts the views know match the model before the current option
    // is read.
    FGridModel->Refresh();
    TLumoModel* model = Form().Model();
    const int c = CurrentOption();
    const bool named = c >= 0 && c < model->OptCount();
    const QString name = named ? model->Options().Strings(c) : QString();
    // The text is set only when it differs, so typing in the box keeps its cursor.
    if (FOptNameEdit->text() != name)
        FOptNameEdit->setText(name);
    FOptNameEdit->setEnabled(named);
    UpdateValueBox();
    for (QToolButton* button : FUndoButtons)
        button->setVisible(model->Undoing());
    Commands().UpdateEnabled();
}

void TOptionsPage::UpdateValueBox() {
    TLumoAttribute* a = ValueAttribute();
    FOptValEdit->setEnabled(a != nullptr);
    if (a == nullptr) {
        FOptValEdit->clear();
        FValEditMenu->clear();
        FValueBoxAtt = nullptr;
        return;
    }
    const QStringList entries = ValueEntries(a);
    // The items are rebuilt only when the attribute or its entries differ, so a routine update
    // does not reset the drop-down.
    bool same = a == FValueBoxAtt && FOptValEdit->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = FOptValEdit->itemText(i) == entries[i];
    if (!same) {
        FOptValEdit->clear();
        FOptValEdit->addItems(entries);
        FValueBoxAtt = a;
        // The popup menu lists the same values (rebuilt only when they change: it may be open).
        FValEditMenu->clear();
        FillValueMenu(FValEditMenu, a, [this](int AEntry) {
            Form().RunPageCommand([=, this] { OptValEditChange(AEntry); });
        });
    }
    // An undefined or out-of-scale value selects the last entry, "*".
    FOptValEdit->setCurrentIndex(ValueEntry(a, CurrentOption()));
}

// --- Entering values and names ---

void TOptionsPage::EnterValue(int ARow, int AOpt, int AEntry) {
    TLumoAttribute* a = FGridModel->RowAttribute(ARow);
    if (a == nullptr || AOpt < 0 || AOpt >= Form().Model()->OptCount())
        return;
    // Only a real change is an edit (and a step of the history).
    const QString before = a->OptVal(AOpt);
    // EntryValue turns the "*" entry into -1. Picking the value already there, or "*" on an
    // undefined cell, leaves the text as it was and records nothing.
    a->SetOptValue(AOpt, EntryValue(a, AEntry));
    if (a->OptVal(AOpt) == before)
        return;
    FGridModel->CellChanged(ARow, AOpt);
    Form().Model()->Modify();
    SaveOptUndo();
}

void TOptionsPage::OptValEditChange(int AEntry) {
    // Entering needs a current cell whose row still has an attribute.
    if (ValueAttribute() != nullptr)
        EnterValue(CurrentRow(), CurrentOption(), AEntry);
}

void TOptionsPage::OptNameEditChange(const QString& AText) {
    const int c = CurrentOption();
    if (c < 0 || c >= Form().Model()->OptCount() || Form().Model()->Options().Strings(c) == AText)
        return;
    // Each edited keystroke that changes the name is a separate step of the history.
    Form().Model()->SetOptionName(c, AText);
    FGridModel->OptionChanged(c);
    Form().Model()->Modify();
    SaveOptUndo();
}

bool TOptionsPage::ValueKey(const QString& AText) {
    TLumoAttribute* a = ValueAttribute();
    // Only single-character texts count; any other text, or a key with no current attribute, goes
    // on to normal handling.
    if (a == nullptr || AText.size() != 1)
        return false;
    const int n = a->Scale() != nullptr ? a->Scale()->Count() : 0;
    const char16_t ch = AText[0].unicode();
    int entry = -1;
    // Keys '1' up to the scale's count pick entries from 0 upward: with 3 values, '1' to '3' give
    // entries 0 to 2, and '*' gives 3, the undefined entry.
    if (ch == u'*')
        entry = n;
    else if (ch >= u'1' && ch <= 48 + n)
        entry = ch - 49;
    else
        return false;
    Form().RunPageCommand([=, this] {
        const int row = CurrentRow();
        EnterValue(row, CurrentOption(), entry);
        // After a value is entered, the cursor moves one row down, so a column of values can be
        // typed key after key.
        if (row < FGridModel->rowCount() - 1)
            SetCurrentCell(row + 1, CurrentOption());
    });
    return true;
}

bool TOptionsPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if (AWatched == FOptNameEdit) {
        if (AEvent->type() == QEvent::FocusIn) {
            // The name is saved on each focus-in, and Escape restores it.
            FBkpOptName = FOptNameEdit->text();
        } else if (AEvent->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(AEvent)->key() == Qt::Key_Escape) {
            // Escape puts back the name the box had when it was entered, as an edit.
            const QString name = FBkpOptName;
            FOptNameEdit->setText(name);
            Form().RunPageCommand([=, this] { OptNameEditChange(name); });
            return true;
        }
    } else if ((AWatched == FOptGrid || AWatched == FOptValEdit) &&
               AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // Keys with Ctrl or Alt pass on, so shortcuts such as Ctrl+C still reach the commands.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            ValueKey(key->text()))
            return true;
    }
    return TModelPage::eventFilter(AWatched, AEvent);
}

// --- Commands ---

void TOptionsPage::OptAddBtnClick(bool AFromButton) {
    TLumoModel* model = Form().Model();
    const int k = model->OptCount();
    int i = std::max(CurrentOption(), 0);
    // With 3 options and option 1 current, the button inserts at 2 and the menu entry at 1. With
    // option 2 current, the button gets 3, which equals the count, so the option is appended. With
    // no options, both append at 0.
    if (AFromButton && i < k)
        ++i;
    if (i < k)
        model->InsertOption(i, QStringLiteral("Nova"));
    else
        model->AddOption(QStringLiteral("Nova"));
    // The model changes first; the views then learn of one more column at i.
    FGridModel->OptionInserted(i);
    model->Modify();
    SetCurrentCell(std::max(CurrentRow(), 0), i);
    SaveOptUndo();
}

void TOptionsPage::OptDelBtnClick() {
    TLumoModel* model = Form().Model();
    const int i = CurrentOption();
    const int k = model->OptCount();
    if (i < 0 || i >= k)
        return;
    if (!ConfirmYesNo(
            this,
            QStringLiteral("Želite zbrisati varianto %1?").arg(Quote(model->Options().Strings(i)))))
        return;
    const int row = CurrentRow();
    model->DeleteOption(i);
    FGridModel->OptionRemoved(i);
    model->Modify();
    // The next option becomes current, or the new last one: deleting option 2 of 3 leaves option 1
    // current. Deleting the only option gives -1, which SetCurrentCell ignores.
    SetCurrentCell(row, std::min(i, k - 2));
    SaveOptUndo();
}

void TOptionsPage::OptCopyBtnClick() {
    const int i = CurrentOption();
    if (i < 0 || i >= Form().Model()->OptCount())
        return;
    // The clip holds the option's record over the form's basic list; UpdateForm then refreshes the
    // paste command's enabling.
    Form().Services().SetOptionClip(Form().Model()->OptionRecord(i, Form().BasicList()));
    Form().UpdateForm();
}

void TOptionsPage::OptCutBtnClick() {
    // The copy is made before the question, so the clip is set even when the delete is declined.
    OptCopyBtnClick();
    OptDelBtnClick();
}

void TOptionsPage::OptPasteBtnClick() {
    TFrameServices& frame = Form().Services();
    if (!frame.HasOptionClip())
        return;
    TLumoModel* model = Form().Model();
    const int i = std::max(CurrentOption(), 0);
    // The pasted option takes the place of the current one and pushes it right; with no options it
    // is appended at 0.
    if (i < model->OptCount())
        model->InsertOption(i, QStringLiteral("Prilepi"));
    else
        model->AddOption(QStringLiteral("Prilepi"));
    model->SetOptionRecord(i, Form().BasicList(), frame.OptionClip());
    FGridModel->OptionInserted(i);
    model->Modify();
    SetCurrentCell(std::max(CurrentRow(), 0), i);
    SaveOptUndo();
}

void TOptionsPage::OptDupBtnClick() {
    // The copy goes in before the option copied.
    OptCopyBtnClick();
    OptPasteBtnClick();
}

void TOptionsPage::OptLeftBtnClick() {
    const int i = CurrentOption();
    if (i < 1 || i >= Form().Model()->OptCount())
        return;
    // The option swaps with its left neighbour, so the cells and names of both columns changed.
    // The cursor follows the moved option.
    Form().Model()->MoveOptionUp(i);
    FGridModel->OptionChanged(i - 1);
    FGridModel->OptionChanged(i);
    Form().Model()->Modify();
    SetCurrentCell(CurrentRow(), i - 1);
    SaveOptUndo();
}

void TOptionsPage::OptRightBtnClick() {
    const int i = CurrentOption();
    if (i < 0 || i >= Form().Model()->OptCount() - 1)
        return;
    // Mirrors OptLeftBtnClick, one column to the right.
    Form().Model()->MoveOptionDown(i);
    FGridModel->OptionChanged(i);
    FGridModel->OptionChanged(i + 1);
    Form().Model()->Modify();
    SetCurrentCell(CurrentRow(), i + 1);
    SaveOptUndo();
}

void TOptionsPage::OptUndoBtnClick() {
    // StepBack refuses to go before the first entry, which holds the oldest recorded options.
    if (FOptUndo.StepBack())
        RestoreOptUndo();
}

void TOptionsPage::OptRedoBtnClick() {
    if (FOptUndo.StepForward())
        RestoreOptUndo();
}

// --- Option history ---

void TOptionsPage::SaveOptUndo() {
    // When the model does not record undo, no entry is kept at all.
    if (!Form().Model()->Undoing())
        return;
    // The form is updated on leaving, so the enabling of undo and redo reflects the new entry.
    TFinally done([this] { Form().UpdateForm(); });
    const TOptUndoItem* previous = FOptUndo.Current();
    TOptUndoItem item;
    // The current cells of both grids are stored, so undo can put the cursor back on either page.
    item.FOptRow = CurrentRow();
    item.FOptCol = CurrentOption();
    item.FEvalRow = Form().EvaluationPage()->CurrentRow();
    item.FEvalCol = Form().EvaluationPage()->CurrentOption();
    // The current entry's snapshot, if there is one, is passed along to Take.
    item.FData =
        TOptionSnapshot::Take(*Form().Model(), previous != nullptr ? &previous->FData : nullptr);
    FOptUndo.Append(std::move(item));
}

void TOptionsPage::TruncateOptUndo(int AIndex) {
    FOptUndo.Truncate(AIndex);
}

void TOptionsPage::ResetOptUndo() {
    // The history restarts with a single entry for the present options, and CanUndo is false
    // there.
    TruncateOptUndo(0);
    SaveOptUndo();
}

void TOptionsPage::RestoreOptUndo() {
    const TOptUndoItem* item = FOptUndo.Current();
    if (item == nullptr)
        return;
    TFinally done([this] { Form().UpdateForm(); });
    // Only the active page's grid is refilled and given its stored cell; the other page keeps its
    // state.
    item->FData.Restore(*Form().Model());
    switch (Form().ActivePage()) {
    case TModelForm::pgOptions:
        // FillOptGrid picks a cell of its own, which the stored cell then replaces.
        FillOptGrid();
        SetCurrentCell(item->FOptRow, item->FOptCol);
        break;
    case TModelForm::pgEvaluation:
        Form().EvaluationPage()->FillEvalGrid();
        Form().EvaluationPage()->SetCurrentCell(item->FEvalRow, item->FEvalCol);
        break;
    default:
        break;
    }
}

} // namespace lumo::ui
