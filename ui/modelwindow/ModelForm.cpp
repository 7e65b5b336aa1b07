/*
 * Implements the model window: it owns the model, keeps two attribute lists rebuilt from the model
 * tree, and holds four tab pages in an array indexed by tab position. It also runs the file,
 * report, settings and model-undo commands. Changes end in UpdateForm, which FUpdating guards so
 * nested refreshes, or refreshes during a restore, do nothing. Model undo is a snapshot list, with
 * FModUndoPtr on the current state; option edits are folded into that snapshot before undo or redo
 * moves away. Pages drop model pointers before the model is swapped.
 */
#include "ui/modelwindow/ModelForm.h"

#include "formats/ModelFiles.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoModelStatus.h"
#include "print/PainterCanvas.h"
#include "reports/LumoRpt.h"
#include "ui/common/Asker.h"
#include "ui/common/Finally.h"
#include "ui/common/FrameServices.h"
#include "ui/common/ModelFileService.h"
#include "ui/dialogs/DocForm.h"
#include "ui/dialogs/RptForm.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/modelwindow/ChartPage.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/TreePage.h"
#include "ui/printing/ShowReportSequence.h"
#include "xml/XmlForm.h"

#include <QAction>
#include <QEvent>
#include <QFileInfo>
#include <QTabWidget>
#include <QVBoxLayout>

namespace lumo::ui {

namespace {

/// FN with its extension replaced by AExt (".lmo"); the path stays as given.
QString ChangeFileExt(const QString& FN, const QString& AExt) {
    // The last separator of either kind bounds the name, so a dot in a directory is not an
    // extension: "a.b/model" becomes "a.b/model.lmo", "d/x.xml" becomes "d/x.lmo", and a name with
    // no dot gets ".lmo" appended.
    const int slash = std::max(FN.lastIndexOf(QLatin1Char('/')), FN.lastIndexOf(QLatin1Char('\\')));
    const int dot = FN.lastIndexOf(QLatin1Char('.'));
    return (dot > slash ? FN.left(dot) : FN) + AExt;
}

// Wraps a name in double quotes for the save and overwrite questions.
QString Quote(const QString& AText) {
    return QStringLiteral("\"") + AText + QStringLiteral("\"");
}

} // namespace

TModelForm::TModelForm(TFrameServices& AServices, QWidget* AParent)
    : TModelWindow(AParent), FServices(AServices), FModel(std::make_unique<TLumoModel>()),
      FPages(new QTabWidget(this)) {
    setObjectName(QStringLiteral("ModelForm"));
    // Closing does not delete the window.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Pages are added in TPage order because AddPage stores each at its tab index and ActivePage
    // casts the tab index back to TPage.
    FTreePage = new TTreePage(*this);
    AddPage(FTreePage, QStringLiteral("&Model"), nullptr);
    FOptionsPage = new TOptionsPage(*this);
    AddPage(FOptionsPage, QStringLiteral("&Variante"), "OptPage");
    FEvaluationPage = new TEvaluationPage(*this);
    AddPage(FEvaluationPage, QStringLiteral("V&rednotenje"), "EvalPage");
    FChartPage = new TChartPage(*this);
    AddPage(FChartPage, QStringLiteral("&Grafikoni"), "ChartPage");
    FPages->setCurrentIndex(pgModel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Hints go up to the frame's status line: one line for the whole program.
    layout->addWidget(FPages, 1);
    // Each tab switch fills the new page, moves shortcut ownership to it and refreshes the window.
    connect(FPages, &QTabWidget::currentChanged, this, [this] { PageChanged(); });
    // Shortcuts start inactive until SetShortcutsActive(true) is called.
    SetShortcutsActive(false);
    resize(800, 560);
}

TModelForm::~TModelForm() {
    // The controls outlive this object's members while QWidget deletes them: nothing they
    // emit may reach the window any more.
    const auto children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
    // With FUpdating set, UpdateForm and RunPageCommand return at once during teardown.
    FUpdating = true;
    // The pages refer to the model: they go before it.
    for (TModelPage*& page : FPageList) {
        // The slot is nulled so loops that skip null pages ignore the deleted page.
        delete page;
        page = nullptr;
    }
    // The lists are emptied before the model member is destroyed.
    FBasicList.Clear();
    FAllList.Clear();
}

// The page goes at the index the new tab will get, which must stay below 4, the size of FPageList.
// A null AName leaves the object name unset.
void TModelForm::AddPage(TModelPage* APage, const QString& ATitle, const char* AName) {
    if (AName != nullptr)
        APage->setObjectName(QString::fromUtf8(AName));
    FPageList[static_cast<size_t>(FPages->count())] = APage;
    FPages->addTab(APage, ATitle);
}

// Fills the newly shown page through RunCommand, then reapplies the remembered shortcut state so
// the keys follow the page. It then refreshes and tells the frame services.
void TModelForm::PageChanged() {
    if (TModelPage* page = FPageList[static_cast<size_t>(FPages->currentIndex())])
        RunCommand(this, [page] { page->FillPage(); });
    SetShortcutsActive(FShortcutsActive);
    UpdateForm();
    FServices.HandlePageChange();
}

// Pages are searched in tab order and the first match wins, so a name several pages share resolves
// to the earliest page's action.
QAction* TModelForm::Action(const QString& AName) const {
    for (TModelPage* page : FPageList)
        if (page != nullptr)
            if (QAction* action = page->Action(AName))
                return action;
    return nullptr;
}

QList<QMenu*> TModelForm::PageMenus() const {
    // Only the shown page's menus; an empty slot gives an empty list.
    const TModelPage* page = FPageList[static_cast<size_t>(FPages->currentIndex())];
    return page != nullptr ? page->Menus() : QList<QMenu*>();
}

void TModelForm::SetShortcutsActive(bool AActive) {
    FShortcutsActive = AActive;
    // Only the shown page's commands own their keys (pages share some of them).
    for (size_t i = 0; i < FPageList.size(); ++i)
        if (FPageList[i] != nullptr)
            FPageList[i]->SetShortcutsActive(AActive &&
                                             static_cast<int>(i) == FPages->currentIndex());
}

TModelForm::TPage TModelForm::ActivePage() const {
    // Valid only because pages were added in TPage order.
    return static_cast<TPage>(FPages->currentIndex());
}

void TModelForm::SetActivePage(TPage APage) {
    FPages->setCurrentIndex(APage);
}

bool TModelForm::IsProtected() const {
    return FModel->Settings().ModelProtect();
}

void TModelForm::RunPageCommand(const std::function<void()>& AHandler) {
    // Ignored while refreshing or restoring, so a control signal fired by a refresh cannot start a
    // command.
    if (FUpdating)
        return;
    RunCommand(this, AHandler);
    // An error leaves the window in the state reached: show that state.
    if (!FUpdating)
        UpdateForm();
}

void TModelForm::Changed() {
    // The attribute lists must not keep attributes a structural change has freed.
    RebuildLists();
    // Lists are rebuilt first so every page reads live attributes during the refreshes that
    // follow.
    FModel->Modify();
    SaveModUndo();
    // Needed also when undo recording is off, because SaveModUndo then returns before its own
    // refresh.
    UpdateForm();
}

void TModelForm::RebuildLists() {
    // Both lists are emptied before refilling, so no attribute appears twice.
    FAllList.Clear();
    FBasicList.Clear();
    // The filter accepts every attribute, so FAllList holds the whole tree in CollectInputs order;
    // FBasicList gets the non-linked basic ones, which are the option columns.
    FModel->Root()->CollectInputs(FAllList, [](const TLumoAttribute*) { return true; });
    FModel->Root()->CollectNonLinkedBasic(FBasicList);
}

void TModelForm::ReplaceModel(std::unique_ptr<TLumoModel> AModel) {
    // Pages are told while the old model still exists; every slot must be filled here because the
    // loop does not check for null.
    for (TModelPage* page : FPageList)
        page->ModelReplaced();
    // The lists are emptied before the move assignment destroys the old model they point into.
    FAllList.Clear();
    FBasicList.Clear();
    FModel = std::move(AModel);
    RebuildLists();
    FTreePage->FillTree();
}

void TModelForm::UpdateForm() {
    // A call made during a refresh returns at once.
    if (FUpdating)
        return;
    FUpdating = true;
    // TFinally clears the flag even if a page's UpdatePage throws.
    TFinally done([this] { FUpdating = false; });

    // Example: a modified model "Car" with file "c.lmo" gives "Car [*c.lmo]"; an unmodified,
    // unsaved model gives "Car []".
    SetCaption(QStringLiteral("%1 [%2%3]")
                   .arg(FModel->ModelName(), FModel->Modified() ? QStringLiteral("*") : QString(),
                        FFileName));
    // Kept for StatusText, which the frame reads.
    FStatusText = ModelStatusText(*FModel);
    for (TModelPage* page : FPageList)
        page->UpdatePage();
    // Emitted after all pages are updated, so listeners read a consistent state.
    Q_EMIT StateChanged();
}

void TModelForm::showEvent(QShowEvent* AEvent) {
    TModelWindow::showEvent(AEvent);
    UpdateForm();
}

void TModelForm::changeEvent(QEvent* AEvent) {
    TModelWindow::changeEvent(AEvent);
    // Only gaining activation refreshes, so changes made while another window was active show up.
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow())
        UpdateForm();
}

// --- Reports ---

void TModelForm::ShowReport(std::unique_ptr<TReport> AReport) {
    // A null report is dropped; a viewer that has been set takes precedence over the report
    // window.
    if (AReport == nullptr)
        return;
    if (FReportViewer)
        FReportViewer(std::move(AReport));
    else
        ShowReportSequence(FServices, FModel.get(), std::move(AReport));
}

TReportContext TModelForm::ReportContext() const {
    TReportContext context;
    // The title is the file name without its directory, and empty for a model never saved.
    context.Title = QFileInfo(FFileName).fileName();
    // The chart section shows what the chart page shows, drawn on the report's own device.
    context.Chart = FChartPage->ReportChart([](TCanvas* ACanvas) -> QPainter* {
        // Only a TPainterCanvas gives a painter; any other canvas gets null.
        auto* canvas = dynamic_cast<TPainterCanvas*>(ACanvas);
        return canvas != nullptr ? canvas->Painter() : nullptr;
    });
    return context;
}

// --- Model undo ---

void TModelForm::SaveModUndo() {
    // Nothing is recorded while the model's undo setting is off.
    if (!FModel->Undoing())
        return;
    // The option history never reaches across a recorded change of the model.
    FOptionsPage->ResetOptUndo();
    // Drops the redo states after the current one: with the pointer at 3 in a list of 6, entries 4
    // and 5 go.
    TruncateModUndo(FModUndoPtr + 1);
    // Keeps at most MaxModUndo (20) entries: a full list of 20 loses its oldest before the new one
    // is appended.
    while (ModUndoCount() >= MaxModUndo)
        FModUndoList.erase(FModUndoList.begin());
    // After the truncation the last entry is the current state, so the new snapshot shares
    // unchanged parts with it.
    FModUndoList.push_back(ModelSnapshot(FModUndoList.empty() ? nullptr : &FModUndoList.back()));
    FModUndoPtr = ModUndoCount() - 1;
    UpdateForm();
}

TModelSnapshot TModelForm::ModelSnapshot(const TModelSnapshot* APrevious) {
    const bool modified = FModel->Modified();
    // Whatever TakeSnapshot does to the modified flag, TFinally puts it back, also when the
    // snapshot throws.
    TFinally keep([this, modified] { FModel->SetModified(modified); });
    return FServices.Files().TakeSnapshot(*FModel, APrevious);
}

void TModelForm::KeepOptionEdits() {
    // Only when the options page reports edits and the pointer is a valid index. The current entry
    // is retaken with itself as the previous snapshot.
    if (FOptionsPage->OptionsEdited() && FModUndoPtr >= 0 && FModUndoPtr < ModUndoCount())
        FModUndoList[static_cast<size_t>(FModUndoPtr)] =
            ModelSnapshot(&FModUndoList[static_cast<size_t>(FModUndoPtr)]);
}

void TModelForm::TruncateModUndo(int AIndex) {
    // Clamped to 0 through count. 0 empties the list and leaves the pointer at -1; a value above
    // count keeps every entry and points at the last.
    AIndex = std::clamp(AIndex, 0, ModUndoCount());
    FModUndoList.resize(static_cast<size_t>(AIndex));
    FModUndoPtr = AIndex - 1;
}

void TModelForm::ResetModUndo() {
    // Clears the history, then, if undo is on, records the current model as the only state, with
    // the pointer at 0.
    TruncateModUndo(0);
    SaveModUndo();
}

void TModelForm::RestoreModUndo() {
    // Blocks refreshes and page commands while the model is swapped. TFinally clears the flag and
    // refreshes once, also when the restore throws. The pointer must be a valid index.
    FUpdating = true;
    TFinally done([this] {
        FUpdating = false;
        UpdateForm();
    });
    // The snapshot is read before anything is given up: a failure keeps the current model.
    std::unique_ptr<TLumoModel> model =
        FServices.Files().RestoreSnapshot(FModUndoList[static_cast<size_t>(FModUndoPtr)]);
    ReplaceModel(std::move(model));
    // An undone or redone state differs from the file: the close question must come.
    FModel->SetModified(true);
    // The option history referred to the replaced model's state, so it starts over.
    FOptionsPage->ResetOptUndo();
}

void TModelForm::ModUndoBtnClick() {
    // Open edits are committed first, which may record a step and move the pointer before the
    // range check.
    for (TModelPage* page : FPageList)
        page->CommitEdit();
    // Undo needs a state before the current one, so a pointer of 0 cannot go back.
    if (FModUndoPtr > 0 && FModUndoPtr < ModUndoCount()) {
        KeepOptionEdits();
        --FModUndoPtr;
        RestoreModUndo();
    }
}

void TModelForm::ModRedoBtnClick() {
    for (TModelPage* page : FPageList)
        page->CommitEdit();
    // The pointer must be below the last index; from -1 it can step to 0 when entries exist.
    if (FModUndoPtr >= -1 && FModUndoPtr < ModUndoCount() - 1) {
        KeepOptionEdits();
        ++FModUndoPtr;
        RestoreModUndo();
    }
}

// --- File life cycle ---

void TModelForm::NewModel() {
    // Adds one top attribute to the window's current model. Maximize and the refresh run even if
    // building fails.
    TFinally done([this] {
        Maximize();
        UpdateForm();
    });
    auto att = std::make_unique<TLumoAttribute>(QStringLiteral("Ocena") + QStringLiteral("1"));
    FModel->Root()->InsertAttribute(0, att.release());
    RebuildLists();
    FTreePage->FillTree();
    // With no file name, the first Save opens the dialog.
    FFileName.clear();
}

void TModelForm::LoadFromFile(const QString& FN) {
    // Whatever the reader does, TFinally maximizes, resets undo so the loaded state is the only
    // step, and refreshes.
    TFinally done([this] {
        Maximize();
        ResetModUndo();
        UpdateForm();
    });
    // Only the native reader reports a form; XML and LIF loads keep UTF-8, so their later Save
    // writes native UTF-8.
    FFileForm = xfUtf8;
    switch (ModelReaderFor(FN)) {
    case mrXml:
        FServices.Files().LoadFromOrvaFile(*FModel, FN);
        break;
    case mrLif: {
        QString warn;
        FServices.Files().LoadFromLifFile(*FModel, FN, warn);
        if (!warn.isEmpty())
            ShowWarning(this, warn);
        break;
    }
    case mrNative:
        FFileForm = FServices.Files().LoadFromFile(*FModel, FN);
        break;
    }
    RebuildLists();
    FTreePage->FillTree();
    // Save goes to a .lmo beside the source: "d/m.xml" becomes "d/m.lmo".
    FFileName = ChangeFileExt(FN, QStringLiteral(".lmo"));
    if (FModel->LoadedFormatWarning())
        ShowWarning(this, PartlyReadWarning(FN));
}

bool TModelForm::CheckFileSave() {
    // The result says whether the window may close: true when unmodified, on No, or after a
    // completed save; Cancel and any other answer give false.
    if (!FModel->Modified())
        return true;
    const QString question = FFileName.isEmpty()
                                 ? QStringLiteral("Želite shraniti model %1 na datoteko?")
                                       .arg(Quote(FModel->ModelName()))
                                 : QStringLiteral("Želite shraniti model %1 na datoteko %2?")
                                       .arg(Quote(FModel->ModelName()), Quote(FFileName));
    switch (ConfirmYesNoCancel(this, question)) {
    case ansYes:
        SaveFile();
        // A save given up in its dialog or at the overwrite question keeps the window open,
        // so that the changes are not lost.
        return !FModel->Modified();
    case ansNo:
        return true;
    default:
        return false;
    }
}

void TModelForm::SaveFile() {
    if (!FFileName.isEmpty()) {
        // The form the file was read or last saved in: a file never turns into the other form
        // behind the user's back.
        FServices.Files().SaveToFile(*FModel, FFileName, FFileForm);
        UpdateForm();
    } else {
        // With no file yet, the dialog proposes the model name plus ".lmo".
        SaveToFile(FModel->ModelName() + QStringLiteral(".lmo"));
    }
}

void TModelForm::SaveFileAs() {
    // Always opens the dialog, proposing the current file or the model name plus ".lmo".
    SaveToFile(!FFileName.isEmpty() ? FFileName : FModel->ModelName() + QStringLiteral(".lmo"));
}

bool TModelForm::ConfirmOverwrite(const QString& AFileName) {
    // A missing file needs no question; otherwise only Yes allows writing.
    if (!QFileInfo::exists(AFileName))
        return true;
    return ConfirmOverwriteFile(this,
                                QStringLiteral("Datoteka %1 že obstaja. Ali jo želite prepisati?")
                                    .arg(Quote(AFileName))) == ansYes;
}

void TModelForm::SaveToFile(const QString& FN) {
    const TFileChoice choice = Asker().SaveFileDialog(
        this, {QStringLiteral("Shrani datoteko"),
               QStringLiteral("Odločitveni model LUMO (*.lmo)|*.lmo|Model ORVA (*.xml)|*.xml|LUM "
                              "ASCII Interchange (*.lif)|*.lif|LUMO verzija 1 (*.lmo)|*.lmo|"
                              "JavaScript  (samo model brez variant) (*.js)|*.js|Vse datoteke "
                              "(*.*)|*.*"),
               QStringLiteral("lmo"), FN});
    if (!choice.Accepted)
        return;
    if (!ConfirmOverwrite(choice.FileName))
        return;
    // Filter entries count from 1: 2 is ORVA XML, 3 LIF, 5 JavaScript; 1, 4 and 6 write native, 4
    // in 8-bit form and the others in UTF-8.
    switch (choice.FilterIndex) {
    case 2:
        FServices.Files().SaveToOrvaFile(*FModel, choice.FileName);
        break;
    case 3:
        FServices.Files().SaveToLIFFile(*FModel, choice.FileName);
        break;
    case 5:
        FServices.Files().SaveToJSFile(*FModel, choice.FileName);
        break;
    default:
        FServices.Files().SaveToFile(*FModel, choice.FileName,
                                     choice.FilterIndex == 4 ? xf8Bit : xfUtf8);
        break;
    }
    // Later saves go to the native file of that name, in the form chosen now (the current one
    // unless "LUMO verzija 1" was).
    FFileForm = choice.FilterIndex == 4 ? xf8Bit : xfUtf8;
    // Example: exporting "x/m.js" sets the file name to "x/m.lmo" and the form to UTF-8.
    FFileName = ChangeFileExt(choice.FileName, QStringLiteral(".lmo"));
    UpdateForm();
}

void TModelForm::SaveOptions() {
    const TFileChoice choice =
        Asker().SaveFileDialog(this, {QStringLiteral("Izvozi variante"),
                                      QStringLiteral("Tab-delimited|*.*|Comma-separated (CSV)|*.*"),
                                      QStringLiteral("dat"),
                                      {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    // Filter 2 selects CSV, any other entry tab-delimited; the model's file name is left as it is.
    FServices.Files().SaveOptions(*FModel, choice.FileName, choice.FilterIndex == 2);
    UpdateForm();
}

void TModelForm::LoadOptions() {
    const TFileChoice choice =
        Asker().OpenFileDialog(this, {QStringLiteral("Uvozi variante"),
                                      QStringLiteral("Tab-delimited|*.*|Comma separated (CSV)|*.*"),
                                      {},
                                      {}});
    if (!choice.Accepted)
        return;
    FServices.Files().LoadOptions(*FModel, choice.FileName, choice.FilterIndex == 2);
    // The lists are rebuilt before the grid is refilled, so the grid reads current attributes.
    RebuildLists();
    RefillOptionPage();
    // The imported options can be undone like any other option change.
    FOptionsPage->SaveOptUndo();
    UpdateForm();
}

void TModelForm::RefillOptionPage() {
    // Only the options and evaluation pages are refilled, and only when shown; the other pages
    // fill when they become active.
    if (ActivePage() == pgOptions || ActivePage() == pgEvaluation)
        FPageList[static_cast<size_t>(ActivePage())]->FillPage();
}

void TModelForm::SaveFunction() {
    TLumoAttribute* a = FTreePage->SelectedAttribute();
    // A selected attribute with a function is required. The refresh set up below runs on every
    // later exit, a cancelled dialog included.
    if (a == nullptr || a->Funct() == nullptr)
        return;
    TFinally done([this] { UpdateForm(); });
    const TFileChoice choice = Asker().SaveFileDialog(this, {QStringLiteral("Izvozi funkcijo"),
                                                             QStringLiteral("Tab-delimited|*.*"),
                                                             QStringLiteral("dat"),
                                                             {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    FServices.Files().SaveFunction(*FModel, *a->Funct(), choice.FileName);
}

void TModelForm::LoadFunction() {
    TLumoAttribute* a = FTreePage->SelectedAttribute();
    if (a == nullptr)
        return;
    const TFileChoice choice = Asker().OpenFileDialog(this, {QStringLiteral("Uvozi funkcijo"),
                                                             QStringLiteral("Tab-delimited|*.*"),
                                                             QStringLiteral("dat"),
                                                             {}});
    if (!choice.Accepted)
        return;
    // The function is created before reading, so it exists even if the file yields no rules.
    if (a->Funct() == nullptr)
        a->CreateFunct();
    int changed = 0;
    int loaded = 0;
    // The counts are reported also when reading stopped part way; the error follows.
    TFinally done([&] {
        // The model is marked modified and an undo step recorded whether or not any rule changed.
        FModel->Modify();
        SaveModUndo();
        UpdateForm();
        ShowInformation(this, QStringLiteral("Uvozi funkcijo: uvoženih pravil: %1; od tega "
                                             "sprememb: %2")
                                  .arg(loaded)
                                  .arg(changed));
    });
    FServices.Files().LoadFunction(*FModel, *a->Funct(), choice.FileName, changed, loaded);
}

void TModelForm::SaveTree() {
    TFinally done([this] { UpdateForm(); });
    const TFileChoice choice =
        Asker().SaveFileDialog(this, {QStringLiteral("Izvozi drevo"),
                                      QStringLiteral("GML|*.gml|Tab-Delimited|*.tab"),
                                      QStringLiteral("gml"),
                                      {}});
    if (!choice.Accepted || !ConfirmOverwrite(choice.FileName))
        return;
    // Filter 2 writes tab-delimited; any other entry writes GML.
    if (choice.FilterIndex == 2)
        FServices.Files().SaveTreeToTabFile(*FModel, choice.FileName);
    else
        FServices.Files().SaveToGMLFile(*FModel, choice.FileName);
}

bool TModelForm::CanExportFunct() const {
    const TLumoAttribute* a = FTreePage->SelectedAttribute();
    // Only on the tree page, with a selected attribute that has a function.
    return ActivePage() == pgModel && a != nullptr && a->Funct() != nullptr;
}

bool TModelForm::CanImportFunct() const {
    const TLumoAttribute* a = FTreePage->SelectedAttribute();
    // Basic attributes and other pages refuse at once; an existing function always allows import.
    if (ActivePage() != pgModel || a == nullptr || a->IsBasic())
        return false;
    if (a->Funct() != nullptr)
        return true;
    const int n = a->FunctionSize();
    // Without a function, import needs one to be creatable with a size from 0 to 1000: a size of
    // 1500 refuses it.
    return a->CanCreateFunction() && n >= 0 && n <= 1000;
}

void TModelForm::Settings(int AMain) {
    // The linking and undo settings are read before the dialog so its changes can be acted on; a
    // cancelled dialog changes nothing here.
    const bool linking = FModel->Linking();
    const bool undoing = FModel->Undoing();
    TSettingsForm* settings = FServices.SettingsForm();
    settings->LoadSettings(FModel.get());
    settings->SelectPages(AMain);
    if (!Asker().ExecDialog(settings))
        return;
    settings->SaveSettings();
    // Turning undo on starts the history from the current model; turning it off drops both the
    // model and the option histories.
    if (FModel->Undoing() != undoing) {
        if (FModel->Undoing()) {
            ResetModUndo();
        } else {
            TruncateModUndo(0);
            FOptionsPage->TruncateOptUndo(0);
        }
    }
    if (FModel->Linking() != linking) {
        // A linking change re-evaluates the model and rebuilds the lists, whose basic list holds
        // only non-linked attributes.
        FModel->Evaluation();
        RebuildLists();
    }
    // Linking changes the rows, the colours change the cells.
    RefillOptionPage();
    UpdateForm();
}

void TModelForm::EditModelDoc() {
    TDocForm* doc = FServices.DocForm();
    doc->SetName(FModel->Name());
    doc->SetDesc(FModel->Description());
    // Only an accepted dialog changes the name and description; Changed then records an undo step.
    if (!Asker().ExecDialog(doc))
        return;
    FModel->SetName(doc->Name());
    FModel->SetDescription(doc->Desc());
    Changed();
}

void TModelForm::Report() {
    TLumoSettings& settings = FModel->Settings();
    TRptForm form(FServices, this);
    form.SetSelected(settings.SelectedReports());
    form.SetModel(FModel.get());
    // The shared report font takes the model's settings before the dialog, so the dialog starts
    // from them.
    QFont font = FServices.ReportFont();
    font.setFamily(settings.FontName());
    font.setPointSize(settings.FontSize());
    FServices.SetReportFont(font);
    if (!Asker().ExecDialog(&form))
        return;
    const TByteSet parts = form.GetSelected();
    bool modified = false;
    // The settings are marked modified only when the chosen parts or the font differ.
    if (!(parts == settings.SelectedReports())) {
        settings.SetSelectedReports(parts);
        modified = true;
    }
    if (form.FontChanged()) {
        const QFont chosen = FServices.ReportFont();
        settings.SetFontSize(chosen.pointSize());
        settings.SetFontName(chosen.family());
        modified = true;
    }
    if (modified) {
        FModel->Modify();
        UpdateForm();
    }
    // With no parts chosen nothing is shown, though changed settings are kept.
    if (parts.Empty())
        return;
    // The context is built once; the builder combines it with the parts and the report's font and
    // pen.
    const TReportContext context = ReportContext();
    TLumoModel* model = FModel.get();
    ShowReportSequence(FServices, model, [&](const TFont* AFont, const TPen* APen) {
        return CreateModelReport(model, parts, AFont, APen, context);
    });
}

} // namespace lumo::ui
