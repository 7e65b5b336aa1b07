/*
 * Builds the evaluation page in a fixed order: commands, then the controls and menus that look
 * those commands up by name. The grid is backed by a TEvaluationTableModel. Values entered through
 * the grid delegate, the value box, its menu or a typed key all go through Form().RunPageCommand
 * to EnterValue. EnterValue writes the option value, marks the model modified, re-evaluates and
 * saves an undo snapshot on the options page. FSelfUpdating, read through Quiet, keeps the page's
 * own refreshes from calling back into UpdateForm. Each analysis builds a report from the current
 * cell and passes it to Form().ShowReport.
 */
#include "ui/modelwindow/EvaluationPage.h"

#include "base/Lists.h"
#include "engines/GeneratorRun.h"
#include "model/LumoModel.h"
#include "model/OptionTable.h"
#include "reports/LumoRpt.h"
#include "ui/common/Asker.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/dialogs/CompOptForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/OptGenForm.h"
#include "ui/modelwindow/EvaluationTableModel.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionCells.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/ValueDelegate.h"
#include "ui/modelwindow/ValueGrid.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

// The button takes its text, tooltip and enabled state from the command action, so it follows
// Commands().UpdateEnabled without further code.
QToolButton* NewButton(QWidget* AParent, const char* AName, QAction* AAction) {
    auto* button = new QToolButton(AParent);
    button->setObjectName(QString::fromUtf8(AName));
    button->setAutoRaise(true);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setDefaultAction(AAction);
    return button;
}

/// The frame's report font as the report builders take it.
TFont ReportFontOf(const QFont& AFont) {
    TFont font;
    font.Name = AFont.family();
    // Qt reports -1 for a font sized in pixels, so the size is copied only when positive and
    // otherwise stays TFont's own default.
    if (AFont.pointSize() > 0)
        font.Size = AFont.pointSize();
    font.Style = (AFont.bold() ? fsBold : 0) | (AFont.italic() ? fsItalic : 0) |
                 (AFont.underline() ? fsUnderline : 0);
    return font;
}

} // namespace

// CreateControls and CreateMenus fetch actions with Action(name), so the commands must exist
// before either runs.
TEvaluationPage::TEvaluationPage(TModelForm& AForm) : TModelPage(AForm) {
    CreateCommands();
    CreateControls();
    CreateMenus();
    Form().Services().RegisterModelControl(FEvalGrid);
}

TEvaluationPage::~TEvaluationPage() {
    Form().Services().UnRegisterModelControl(FEvalGrid);
    // Makes Quiet() true so that current-cell changes during teardown do not reach UpdateForm.
    FSelfUpdating = true;
}

void TEvaluationPage::CreateCommands() {
    // These enablers gate the commands: selective explanation needs at least one option, while
    // plus/minus-1 and the generator need an AnalysisAttribute (an option column on a row whose
    // value is computed).
    const auto hasOptions = [this] { return Form().Model()->OptCount() > 0; };
    const auto analysis = [this] { return AnalysisAttribute() != nullptr; };
    TCommandTable& c = Commands();
    c.Add({
        {"EvalCopyItem",
         "Kopiraj variante",
         "Kopiraj|Kopiraj variante",
         {},
         [this] { EvalCopyBtnClick(); },
         nullptr},
        {"EvalPasteItem",
         "&Prilepi variante",
         "Prilepi|Prilepi variante",
         {},
         [this] { EvalPasteBtnClick(); },
         nullptr},
        {"EvalFindItem", "Poišči...", "Poišči|Poišči atribut po imenu, opisu ali zalogi vrednosti",
         QKeySequence(Qt::CTRL | Qt::Key_F3), [this] { EvalFindItemClick(); }, nullptr},
        {"EvalFindNextItem", "Poišči naslednjega",
         "Poišči naslednjega|Poišči naslednji atribut, ki ustreza iskanju",
         QKeySequence(Qt::Key_F3), [this] { EvalFindNextItemClick(); },
         [this] {
             // Find-next is offered only when there are attributes to visit and the shared find
             // dialog has something to search for.
             return Form().AllList().Count() > 0 && Form().Services().FindForm()->FindEnabled();
         }},
        {"EvalUndoItem",
         "&Razveljavi",
         "Razveljavi",
         {},
         [this] { Form().OptionsPage()->OptUndoBtnClick(); },
         [this] { return Form().OptionsPage()->OptUndo().CanUndo(); }},
        {"EvalRedoItem",
         "Po&novi",
         "Ponovi",
         {},
         [this] { Form().OptionsPage()->OptRedoBtnClick(); },
         [this] { return Form().OptionsPage()->OptUndo().CanRedo(); }},
        {"SelExplItem",
         "&Selektivna razlaga",
         "Selektivna razlaga",
         {},
         [this] { SelExplBtnClick(); },
         hasOptions},
        {"PlusMinusItem",
         "&Analiza plus-minus 1",
         "Analiza +-1",
         {},
         [this] { PlusMinusBtnClick(); },
         analysis},
        {"OptGenItem",
         "&Generator variant...",
         "Generator variant|Kako izboljšati ali poslabšati varianto?",
         {},
         [this] { OptGenBtnClick(); },
         analysis},
        {"CompOptItem",
         "&Primerjava variant...",
         "Primerjava...",
         {},
         [this] { CompareBtnClick(); },
         nullptr},
    });
}

void TEvaluationPage::CreateControls() {
    auto* top = new QWidget(this);
    top->setObjectName(QStringLiteral("EvalTopPanel"));
    FEvalValEdit = new QComboBox(top);
    FEvalValEdit->setObjectName(QStringLiteral("EvalValEdit"));
    FEvalValEdit->setToolTip(QStringLiteral("Vrednosti"));
    FEvalValEdit->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FEvalValEdit->setMinimumContentsLength(12);
    // The filter turns single value keys typed in the combo box into entries; see eventFilter.
    FEvalValEdit->installEventFilter(this);
    auto* valLabel = new QLabel(QStringLiteral("Vr&ednost:"), top);
    valLabel->setBuddy(FEvalValEdit);
    auto* line = new QHBoxLayout;
    line->addWidget(valLabel);
    line->addWidget(FEvalValEdit);
    line->addSpacing(8);
    line->setSpacing(1);
    // Each button is tied to a command by name. Spacing is inserted before SelExplBtn to separate
    // the editing buttons from the analysis buttons. The names ending in "doBtn" (EvalUndoBtn and
    // EvalRedoBtn) are kept so that UpdatePage can show them only while the model is undoing.
    const struct {
        const char* button;
        const char* action;
    } btns[] = {{"EvalCopyBtn", "EvalCopyItem"}, {"EvalPasteBtn", "EvalPasteItem"},
                {"EvalUndoBtn", "EvalUndoItem"}, {"EvalRedoBtn", "EvalRedoItem"},
                {"SelExplBtn", "SelExplItem"},   {"PlusMinusBtn", "PlusMinusItem"},
                {"OptGenBtn", "OptGenItem"},     {"CompareBtn", "CompOptItem"}};
    for (const auto& b : btns) {
        QToolButton* button = NewButton(top, b.button, Action(QString::fromUtf8(b.action)));
        if (QString::fromUtf8(b.button) == QLatin1String("SelExplBtn"))
            line->addSpacing(8);
        line->addWidget(button);
        if (QString::fromUtf8(b.button).endsWith(QLatin1String("doBtn")))
            FUndoButtons << button;
    }
    line->addStretch();
    auto* topLayout = new QVBoxLayout(top);
    topLayout->setContentsMargins(2, 2, 2, 2);
    topLayout->addLayout(line);

    FEvalGrid = new TValueGrid(this);
    FEvalGrid->setObjectName(QStringLiteral("EvalGrid"));
    FGridModel = new TEvaluationTableModel(Form(), this);
    FEvalGrid->setModel(FGridModel);
    FEvalGrid->setItemDelegate(new TValueDelegate(FEvalGrid));
    FEvalGrid->installEventFilter(this);
    // Delegate edits take the same RunPageCommand path as the combo box and the keys, so every
    // entry reaches EnterValue the same way.
    FGridModel->OnValueEntered = [this](int ARow, int ACol, int AEntry) {
        Form().RunPageCommand([=, this] { EnterValue(ARow, ACol, AEntry); });
    };
    connect(FEvalGrid->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        // Moves made while filling or refreshing the grid are ignored; only the user's moves
        // refresh the form.
        if (!Quiet())
            Form().UpdateForm();
    });
    connect(FEvalGrid, &QWidget::customContextMenuRequested, this, [this](const QPoint& APos) {
        // The value menu pops up only on a cell that accepts a value, and only once UpdateValueBox
        // has filled the menu.
        if (ValueAttribute() != nullptr && !FValEditMenu->isEmpty())
            FValEditMenu->popup(FEvalGrid->viewport()->mapToGlobal(APos));
    });
    connect(FEvalValEdit, qOverload<int>(&QComboBox::activated), this, [this](int AEntry) {
        Form().RunPageCommand([=, this] { EvalValEditChange(AEntry); });
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->addWidget(top);
    layout->addWidget(FEvalGrid, 1);
}

void TEvaluationPage::CreateMenus() {
    FEvalMenu = new QMenu(QStringLiteral("&Urejanje"), this);
    FEvalMenu->setObjectName(QStringLiteral("EvalMenu"));
    FEvalMenu->menuAction()->setStatusTip(QStringLiteral("Urejanje variant"));
    const QStringList groups[] = {
        {QStringLiteral("EvalCopyItem"), QStringLiteral("EvalPasteItem")},
        {QStringLiteral("EvalFindItem"), QStringLiteral("EvalFindNextItem")},
        {QStringLiteral("EvalUndoItem"), QStringLiteral("EvalRedoItem")},
    };
    for (const QStringList& names : groups) {
        if (!FEvalMenu->isEmpty())
            FEvalMenu->addSeparator();
        for (const QString& name : names)
            FEvalMenu->addAction(Action(name));
    }
    FAnalysisMenu = new QMenu(QStringLiteral("&Analiza"), this);
    FAnalysisMenu->setObjectName(QStringLiteral("AnalysisMenu"));
    FAnalysisMenu->menuAction()->setStatusTip(QStringLiteral("Analiza variant"));
    for (const char* name : {"SelExplItem", "PlusMinusItem", "OptGenItem", "CompOptItem"})
        FAnalysisMenu->addAction(Action(QString::fromUtf8(name)));
    FValEditMenu = new QMenu(this);
    FValEditMenu->setObjectName(QStringLiteral("ValEditMenu"));
}

bool TEvaluationPage::Quiet() const {
    // True during the page's own updates, the form's updates and the table model's change
    // notifications.
    return FSelfUpdating || Form().Updating() || FGridModel->Notifying();
}

void TEvaluationPage::ModelReplaced() {
    FSelfUpdating = true;
    // Detaching the grid model and forgetting FValueBoxAtt drops pointers into the old model. The
    // flag keeps the resulting current-cell changes from calling UpdateForm.
    FGridModel->Detach();
    FValueBoxAtt = nullptr;
    FEvalValEdit->clear();
    FValEditMenu->clear();
    FSelfUpdating = false;
}

// --- The grid ---

int TEvaluationPage::CurrentOption() const {
    const QModelIndex index = FEvalGrid->currentIndex();
    // Columns are options, so the column index is the option index; -1 when there is no current
    // cell.
    return index.isValid() ? index.column() : -1;
}

int TEvaluationPage::CurrentRow() const {
    const QModelIndex index = FEvalGrid->currentIndex();
    return index.isValid() ? index.row() : -1;
}

void TEvaluationPage::SetCurrentCell(int ARow, int AOpt) {
    // Out-of-range cells, including every cell of an empty grid, are ignored.
    if (ARow < 0 || ARow >= FGridModel->rowCount() || AOpt < 0 || AOpt >= FGridModel->columnCount())
        return;
    const QModelIndex index = FGridModel->index(ARow, AOpt);
    FEvalGrid->setCurrentIndex(index);
    FEvalGrid->scrollTo(index);
}

TLumoAttribute* TEvaluationPage::ValueAttribute() const {
    if (CurrentOption() < 0 || !FGridModel->IsEntered(CurrentRow()))
        return nullptr;
    return FGridModel->RowAttribute(CurrentRow());
}

TLumoAttribute* TEvaluationPage::AnalysisAttribute() const {
    const int opt = CurrentOption();
    // Unlike ValueAttribute, this also requires the column to be an existing option; EnterValue
    // repeats that check for ValueAttribute's callers.
    if (opt < 0 || opt >= Form().Model()->OptCount() || FGridModel->IsEntered(CurrentRow()))
        return nullptr;
    return FGridModel->RowAttribute(CurrentRow());
}

void TEvaluationPage::FillEvalGrid() {
    TLumoModel* model = Form().Model();
    if (model->Evaluate())
        model->Evaluation();
    // Row and option are read before the lists and the grid are rebuilt, so the same position can
    // be restored afterwards.
    const int row = CurrentRow();
    const int opt = CurrentOption();
    Form().RebuildLists();
    {
        // The previous flag value is restored rather than false, so a caller that already set
        // FSelfUpdating stays quiet.
        const bool updating = FSelfUpdating;
        FSelfUpdating = true;
        TFinally done([&] { FSelfUpdating = updating; });
        FGridModel->Reset();
        // A shrunk grid keeps the nearest cell: with 10 rows left, a former row 12 becomes row 9.
        // An empty grid clamps to 0, which SetCurrentCell then rejects.
        SetCurrentCell(std::clamp(row, 0, std::max(FGridModel->rowCount() - 1, 0)),
                       std::clamp(opt, 0, std::max(FGridModel->columnCount() - 1, 0)));
    }
    // The first time a window shows its options, their columns fit their texts (when there are
    // few enough to measure at once); later the widths are the user's.
    if (!FColumnsFitted && FGridModel->columnCount() > 0) {
        FColumnsFitted = true;
        if (FGridModel->columnCount() <= MaxFittedColumns)
            FEvalGrid->FitAllColumns();
    }
    FEvalGrid->setFocus();
}

void TEvaluationPage::UpdatePage() {
    FSelfUpdating = true;
    // The flag is cleared on every exit, so model changes triggered by the refresh do not recurse
    // into UpdateForm.
    TFinally done([this] { FSelfUpdating = false; });
    FGridModel->Refresh();
    UpdateValueBox();
    for (QToolButton* button : FUndoButtons)
        button->setVisible(Form().Model()->Undoing());
    Commands().UpdateEnabled();
}

void TEvaluationPage::UpdateValueBox() {
    TLumoAttribute* a = ValueAttribute();
    FEvalValEdit->setEnabled(a != nullptr);
    if (a == nullptr) {
        FEvalValEdit->clear();
        FValEditMenu->clear();
        FValueBoxAtt = nullptr;
        return;
    }
    const QStringList entries = ValueEntries(a);
    // The box is refilled only when the attribute or its entry texts differ. Otherwise the open
    // combo box and the value menu are left untouched.
    bool same = a == FValueBoxAtt && FEvalValEdit->count() == entries.size();
    for (int i = 0; same && i < entries.size(); ++i)
        same = FEvalValEdit->itemText(i) == entries[i];
    if (!same) {
        FEvalValEdit->clear();
        FEvalValEdit->addItems(entries);
        FValueBoxAtt = a;
        FValEditMenu->clear();
        FillValueMenu(FValEditMenu, a, [this](int AEntry) {
            Form().RunPageCommand([=, this] { EvalValEditChange(AEntry); });
        });
    }
    FEvalValEdit->setCurrentIndex(ValueEntry(a, CurrentOption()));
}

// --- Entering values ---

void TEvaluationPage::Reevaluate(int AOpt, bool AWasEvaluated) {
    TLumoModel* model = Form().Model();
    if (AWasEvaluated) {
        // The other options were evaluated and did not change: only this one is evaluated again.
        model->EvaluationRange(AOpt, AOpt + 1);
        model->SetEvaluate(false);
        FGridModel->OptionChanged(AOpt);
    } else {
        model->Evaluation();
        FGridModel->ValuesChanged();
    }
}

void TEvaluationPage::EnterValue(int ARow, int AOpt, int AEntry) {
    TLumoModel* model = Form().Model();
    TLumoAttribute* a = FGridModel->RowAttribute(ARow);
    if (a == nullptr || !FGridModel->IsEntered(ARow) || AOpt < 0 || AOpt >= model->OptCount())
        return;
    // Read before SetOptValue so that it describes the model's state before this edit.
    const bool wasEvaluated = !model->Evaluate();
    const QString before = a->OptVal(AOpt);
    a->SetOptValue(AOpt, EntryValue(a, AEntry));
    // Choosing the value the option already has does nothing: no modification, no evaluation and
    // no undo step.
    if (a->OptVal(AOpt) == before)
        return;
    model->Modify();
    Reevaluate(AOpt, wasEvaluated);
    // The undo snapshot is saved last, so it holds the edited and re-evaluated state.
    Form().OptionsPage()->SaveOptUndo();
}

void TEvaluationPage::EvalValEditChange(int AEntry) {
    if (ValueAttribute() != nullptr)
        EnterValue(CurrentRow(), CurrentOption(), AEntry);
}

bool TEvaluationPage::ValueKey(const QString& AText) {
    TLumoAttribute* a = ValueAttribute();
    if (a == nullptr || AText.size() != 1)
        return false;
    // The digits 1 to n pick scale values, and '*' picks entry n, one past the last value. With 3
    // values, '2' gives entry 1 and '4' is rejected.
    const int n = a->Scale() != nullptr ? a->Scale()->Count() : 0;
    const char16_t ch = AText[0].unicode();
    int entry = -1;
    if (ch == u'*')
        entry = n;
    else if (ch >= u'1' && ch <= 48 + n)
        entry = ch - 49;
    else
        return false;
    Form().RunPageCommand([=, this] { EnterValue(CurrentRow(), CurrentOption(), entry); });
    return true;
}

bool TEvaluationPage::eventFilter(QObject* AWatched, QEvent* AEvent) {
    if ((AWatched == FEvalGrid || AWatched == FEvalValEdit) && AEvent->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(AEvent);
        // Keys with Ctrl or Alt pass through so that shortcuts and menu accelerators still work; a
        // consumed key goes no further.
        if ((key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) == 0 &&
            ValueKey(key->text()))
            return true;
    }
    return TModelPage::eventFilter(AWatched, AEvent);
}

// --- Copy, paste, find ---

void TEvaluationPage::EvalCopyBtnClick() {
    TLumoOptData data;
    data.LoadFromModel(Form().Model());
    QGuiApplication::clipboard()->setText(data.SaveToClipboardText());
    Form().UpdateForm();
}

// Options whose names match are overwritten and the rest are appended. The grid is rebuilt because
// the option columns may change, and then an undo snapshot is taken.
void TEvaluationPage::EvalPasteBtnClick() {
    TLumoModel* model = Form().Model();
    TLumoOptData data;
    // A table that cannot be read raises before anything is written into the model.
    data.LoadFromClipboardText(QGuiApplication::clipboard()->text(), model);
    // An empty table changes nothing and leaves no undo step.
    if (data.OptCount() == 0)
        return;
    data.SaveToModel(false, false);
    model->Modify();
    FillEvalGrid();
    Form().OptionsPage()->SaveOptUndo();
}

void TEvaluationPage::EvalFindItemClick() {
    // The search runs only when the find dialog is confirmed; the form is refreshed either way.
    if (Asker().ExecDialog(Form().Services().FindForm()))
        FindNextInEval();
    Form().UpdateForm();
}

void TEvaluationPage::EvalFindNextItemClick() {
    FindNextInEval();
    Form().UpdateForm();
}

void TEvaluationPage::FindNextInEval() {
    const TLumoAttributeList& all = Form().AllList();
    const int n = all.Count();
    // Searches only while this page is the active one.
    if (Form().ActivePage() != TModelForm::pgEvaluation || n == 0)
        return;
    const TFindForm* find = Form().Services().FindForm();
    const int row = CurrentRow();
    // From the attribute after the current one round to the one before it; a grid without a
    // current attribute is searched from its first attribute.
    const int first = row < 0 ? 0 : row + 1;
    // With 5 attributes and row 3 current, rows 4, 0, 1 and 2 are tried and the current row is
    // skipped. With no current row, all 5 are tried starting at row 0.
    const int steps = row < 0 ? n : n - 1;
    for (int k = 0; k < steps; ++k) {
        const int r = (first + k) % n;
        if (find->Matches(all.Objects(r))) {
            // The current option column is kept, or the first one is used when none is current.
            SetCurrentCell(r, std::max(CurrentOption(), 0));
            return;
        }
    }
}

// --- Analyses ---

void TEvaluationPage::SelExplBtnClick() {
    TLumoModel* model = Form().Model();
    if (model->OptCount() == 0)
        return;
    // With no current cell (-1), the explanation is built for option 0.
    const int opt = std::clamp(CurrentOption(), 0, model->OptCount() - 1);
    const TFont font = ReportFontOf(Form().Services().ReportFont());
    const TPen pen;
    Form().ShowReport(CreateSelExplReport(model, opt, &font, &pen, Form().ReportContext()));
}

void TEvaluationPage::PlusMinusBtnClick() {
    TLumoModel* model = Form().Model();
    TLumoAttribute* a = AnalysisAttribute();
    if (a == nullptr)
        return;
    const int opt = CurrentOption();
    // The model is evaluated first when it is flagged as needing it, so Sensitivity works on
    // current values.
    if (model->Evaluate())
        model->Evaluation();
    TStrList val;
    TStrList low;
    TStrList high;
    a->Sensitivity(opt, val, low, high);
    const TFont font = ReportFontOf(Form().Services().ReportFont());
    const TPen pen;
    Form().ShowReport(
        CreatePlusMinusReport(model, opt, val, low, high, &pen, &font, Form().ReportContext()));
}

void TEvaluationPage::OptGenBtnClick() {
    TLumoModel* model = Form().Model();
    TLumoAttribute* a = AnalysisAttribute();
    if (a == nullptr)
        return;
    int opt = CurrentOption();
    // A dialog supplied through SetGeneratorDialog replaces the built-in one. It reports the
    // starting option through opt.
    if (FGeneratorDialog) {
        TGenerateResult result;
        if (!FGeneratorDialog(this, *model, a, opt, result))
            return;
        ShowGeneratorReport(opt, result);
        return;
    }
    TOptGenForm& dialog = OptGenForm();
    dialog.SetUp(model, a, opt);
    // ClearResults runs on every exit, including after the report has been shown, so the reused
    // dialog does not keep a search result.
    TFinally clear([&dialog] { dialog.ClearResults(); });
    if (!Asker().ExecDialog(&dialog) || dialog.Results() == nullptr)
        return;
    // The report uses the option the dialog ends with (AltIndex), which may differ from the
    // current column.
    ShowGeneratorReport(dialog.AltIndex(), *dialog.Results());
}

void TEvaluationPage::ShowGeneratorReport(int AOption, const TGenerateResult& AResult) {
    // A search without solutions shows a message instead of an empty report.
    if (AResult.Solutions.empty()) {
        ShowInformation(this, QStringLiteral("Ni takšne variante"));
        return;
    }
    const TFont font = ReportFontOf(Form().Services().ReportFont());
    const TPen pen;
    Form().ShowReport(CreateGeneratorReport(Form().Model(), AOption, AResult.Generator.get(), &pen,
                                            &font, GeneratorReportRows(AResult),
                                            Form().ReportContext()));
}

TOptGenForm& TEvaluationPage::OptGenForm() {
    // Created on first use and parented to the page, so it and its settings last as long as the
    // window.
    if (FOptGenForm == nullptr)
        FOptGenForm = new TOptGenForm(this);
    return *FOptGenForm;
}

TCompOptForm& TEvaluationPage::CompOptForm() {
    if (FCompOptForm == nullptr)
        FCompOptForm = new TCompOptForm(this);
    return *FCompOptForm;
}

void TEvaluationPage::CompareBtnClick() {
    TLumoModel* model = Form().Model();
    intarray options;
    if (FCompareDialog) {
        if (!FCompareDialog(this, *model, options))
            return;
    } else {
        TCompOptForm& dialog = CompOptForm();
        dialog.SetUp(model);
        if (!Asker().ExecDialog(&dialog))
            return;
        options = dialog.CollectOptions();
    }
    // A comparison without options shows no report.
    if (options.empty())
        return;
    const TFont font = ReportFontOf(Form().Services().ReportFont());
    const TPen pen;
    Form().ShowReport(CreateCompareReport(model, options, &font, &pen, Form().ReportContext()));
}

} // namespace lumo::ui
