/*
 * The program's main frame: it hosts model windows as MDI sub-windows, creates its actions once as
 * named children and finds them again by object name, and keeps their enabled states in step
 * through UpdateActions. That runs on window activation, on each window's StateChanged, after each
 * command and every 250 ms from a timer. Commands for a model go through OnActive to the active
 * TModelWindow inside RunCommand. The frame also holds a shared font size applied to every
 * registered model control, the subtree and option clipboards, the active window's page menus in
 * the menu bar, and files from the command line, opened once on the first activation or show.
 */
#include "ui/frame/MainForm.h"

#include "ui/common/Asker.h"
#include "ui/common/CoreModelFileService.h"
#include "ui/dialogs/DocForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/frame/AboutBox.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/printing/PreviewForm.h"
#include "ui/printing/PrinterDevice.h"

#include "base/Errors.h"
#include "base/Lists.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "ui/frame/ModelWindow.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFontInfo>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolBar>
#include <QUrl>

namespace lumo::ui {

namespace {

const QString OpenModelFilter =
    QStringLiteral("Odločitveni modeli LUMO (*.lmo)|*.lmo|Modeli ORVA (*.xml)|*.xml|"
                   "LUM ASCII Interchange  (*.lif)|*.lif|Vse datoteke (*.*)|*.*");

/// Splits "short|long" into the tooltip and the status line text of an action.
void SetHint(QAction* AAction, const QString& AHint) {
    // "Odpri|Odpri datoteko" gives the tooltip "Odpri" and the status text "Odpri datoteko"; a
    // hint without a bar goes whole into both.
    const int bar = AHint.indexOf(QLatin1Char('|'));
    if (bar < 0) {
        AAction->setToolTip(AHint);
        AAction->setStatusTip(AHint);
    } else {
        AAction->setToolTip(AHint.left(bar));
        AAction->setStatusTip(AHint.mid(bar + 1));
    }
}

} // namespace

TMainForm::TMainForm(QWidget* AParent)
    : QMainWindow(AParent), FMdiArea(new QMdiArea(this)), FAboutBox(new TAboutBox(this)),
      FFindForm(new TFindForm(this)), FDocForm(new TDocForm(this)),
      FSettingsForm(new TSettingsForm(this)),
      FToolBar(new QToolBar(QStringLiteral("Orodjarna"), this)), FStatusLabel(new QLabel(this)),
      FIdleTimer(new QTimer(this)) {
    // The default file service; SetFileService can replace it later, and passing null restores
    // this one.
    FFiles = std::make_unique<TCoreModelFileService>();
    setWindowTitle(QStringLiteral("LUMO"));
    setObjectName(QStringLiteral("MainForm"));
    FMdiArea->setObjectName(QStringLiteral("MdiArea"));
    setCentralWidget(FMdiArea);
    FToolBar->setObjectName(QStringLiteral("ToolBar"));
    addToolBar(FToolBar);
    FStatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusBar()->addWidget(FStatusLabel, 1);

    // FFontSize0 is the starting point size; the enlarge and shrink commands keep FFontSize
    // between half and double of it.
    FFontSize0 = QFontInfo(font()).pointSize();
    FFontSize = FFontSize0;
    // The help: the user guide beside the program, where it is installed, or in the source tree
    // the program was built from; the first that exists.
    const QDir bin(QCoreApplication::applicationDirPath());
    FHelpFiles = {bin.filePath(QStringLiteral("LUMO.html")),
                  bin.filePath(QStringLiteral("../share/doc/lumo/user-guide.html")),
                  bin.filePath(QStringLiteral("../share/doc/LUMO/user-guide.html"))};
#ifdef LUMO_DOCS_DIR
    FHelpFiles << QDir(QStringLiteral(LUMO_DOCS_DIR)).filePath(QStringLiteral("user-guide.html"));
#endif
    // cleanPath resolves the ".." parts, so the paths checked and listed in the help error message
    // are plain directory paths.
    for (QString& name : FHelpFiles)
        name = QDir::cleanPath(name);

    CreateActions();
    CreateMenus();
    connect(FMdiArea, &QMdiArea::subWindowActivated, this, [this] { UpdateActions(); });
    // The enabling rules follow the state of the model windows: check them when idle.
    connect(FIdleTimer, &QTimer::timeout, this, [this] { UpdateActions(); });
    FIdleTimer->start(250);
    resize(1000, 700);
    UpdateActions();
}

// The timer is stopped and the area's signals cut first, so deleting the sub-windows below cannot
// run UpdateActions on a frame that is being destroyed.
TMainForm::~TMainForm() {
    FIdleTimer->stop();
    disconnect(FMdiArea, nullptr, this, nullptr);
    // Model windows go first, while the frame they register their controls with still exists.
    const auto subs = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs)
        delete sub;
    FSubtreeClip.reset();
}

// Each action is a child of the frame with AName as object name, which is how Action finds it
// later; an empty hint or shortcut leaves that property unset.
QAction* TMainForm::NewAction(const QString& AName, const QString& ACaption, const QString& AHint,
                              const QKeySequence& AShortcut) {
    auto* action = new QAction(ACaption, this);
    action->setObjectName(AName);
    if (!AHint.isEmpty())
        SetHint(action, AHint);
    if (!AShortcut.isEmpty())
        action->setShortcut(AShortcut);
    return action;
}

void TMainForm::CreateActions() {
    QStyle* st = style();
    // Most model commands go through OnActive, so they do nothing when no model window is active.
    QAction* a = NewAction(QStringLiteral("FileNew"), QStringLiteral("&Nova"),
                           QStringLiteral("Nova datoteka|Pripravi in odpri novo datoteko"),
                           QKeySequence(Qt::CTRL | Qt::Key_N));
    a->setIcon(st->standardIcon(QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, [this] { FileNewExecute(); });
    a = NewAction(QStringLiteral("FileOpen"), QStringLiteral("&Odpri"),
                  QStringLiteral("Odpri|Odpri datoteko"), QKeySequence(Qt::CTRL | Qt::Key_O));
    a->setIcon(st->standardIcon(QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, [this] { FileOpenExecute(); });
    a = NewAction(QStringLiteral("FileClose"), QStringLiteral("&Zapri"),
                  QStringLiteral("Zapri|Zapri datoteko"));
    connect(a, &QAction::triggered, this, [this] { FileCloseExecute(); });
    a = NewAction(QStringLiteral("FileSave"), QStringLiteral("&Shrani"),
                  QStringLiteral("Shrani|Shrani datoteko"), QKeySequence(Qt::CTRL | Qt::Key_S));
    a->setIcon(st->standardIcon(QStyle::SP_DialogSaveButton));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->SaveFile(); }); });
    a = NewAction(QStringLiteral("FileSaveAs"), QStringLiteral("Shrani &kot..."),
                  QStringLiteral("Shrani kot...|Shrani datoteko pod drugim imenom"));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->SaveFileAs(); }); });
    a = NewAction(QStringLiteral("FileFncImport"), QStringLiteral("Uvozi funkcijo..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->LoadFunction(); }); });
    a = NewAction(QStringLiteral("FileImport"), QStringLiteral("Uvozi variante..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->LoadOptions(); }); });
    a = NewAction(QStringLiteral("FileTreeExport"), QStringLiteral("Izvozi drevo..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->SaveTree(); }); });
    a = NewAction(QStringLiteral("FileFncExport"), QStringLiteral("Izvozi funkcijo..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->SaveFunction(); }); });
    a = NewAction(QStringLiteral("FileExport"), QStringLiteral("Izvozi variante..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->SaveOptions(); }); });
    a = NewAction(QStringLiteral("FileDoc"), QStringLiteral("&Opis modela..."), {},
                  QKeySequence(Qt::CTRL | Qt::Key_M));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->EditModelDoc(); }); });
    a = NewAction(QStringLiteral("FileReport"), QStringLiteral("Poročilo..."),
                  QStringLiteral("Poročilo|Pripravi poročilo"), QKeySequence(Qt::CTRL | Qt::Key_P));
    a->setIcon(st->standardIcon(QStyle::SP_FileDialogDetailedView));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->Report(); }); });
    a = NewAction(QStringLiteral("FileSettings"), QStringLiteral("Nastavitve..."));
    connect(a, &QAction::triggered, this,
            [this] { OnActive([](TModelWindow* w) { w->Settings(1); }); });
    a = NewAction(QStringLiteral("FileExit"), QStringLiteral("&Konec"),
                  QStringLiteral("Konec|Izhod iz programa"));
    connect(a, &QAction::triggered, this, [this] { FileExitExecute(); });

    a = NewAction(QStringLiteral("WindowCascade"), QStringLiteral("&Zaporedno"));
    connect(a, &QAction::triggered, FMdiArea, &QMdiArea::cascadeSubWindows);
    a = NewAction(QStringLiteral("WindowTileH"), QStringLiteral("&Horizontalno"));
    connect(a, &QAction::triggered, this, [this] { TileWindows(true); });
    a = NewAction(QStringLiteral("WindowTileV"), QStringLiteral("&Vertikalno"));
    connect(a, &QAction::triggered, this, [this] { TileWindows(false); });
    a = NewAction(QStringLiteral("WindowMinimizeAll"), QStringLiteral("&Minimiziraj vse"));
    connect(a, &QAction::triggered, this, [this] {
        const auto subs = FMdiArea->subWindowList();
        for (QMdiSubWindow* sub : subs)
            sub->showMinimized();
    });
    a = NewAction(QStringLiteral("WindowArrangeAll"), QStringLiteral("&Uredi vse"));
    connect(a, &QAction::triggered, this, [this] { ArrangeIcons(); });
    // With FFontSize0 of 9 the size can grow to 18 and shrink to 4 (9 / 2 in integers); at a bound
    // the command changes nothing but still refreshes the enabled states.
    a = NewAction(QStringLiteral("WindowFontEnlarge"), QStringLiteral("&Povečaj"), {},
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8));
    connect(a, &QAction::triggered, this, [this] {
        if (FFontSize < 2 * FFontSize0) {
            ++FFontSize;
            ApplyFontSizeAll();
        }
        UpdateActions();
    });
    a = NewAction(QStringLiteral("WindowFontShrink"), QStringLiteral("&Zmanjšaj"), {},
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7));
    connect(a, &QAction::triggered, this, [this] {
        if (FFontSize > FFontSize0 / 2) {
            --FFontSize;
            ApplyFontSizeAll();
        }
        UpdateActions();
    });
    a = NewAction(QStringLiteral("WindowFontReset"), QStringLiteral("&Standardna velikost"), {},
                  QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9));
    connect(a, &QAction::triggered, this, [this] {
        FFontSize = FFontSize0;
        ApplyFontSizeAll();
        UpdateActions();
    });

    a = NewAction(QStringLiteral("HelpContents"), QStringLiteral("Pomoč..."), {},
                  QKeySequence(Qt::Key_F1));
    connect(a, &QAction::triggered, this, [this] { HelpContentsExecute(); });
    a = NewAction(QStringLiteral("HelpAbout"), QStringLiteral("&O programu..."));
    connect(a, &QAction::triggered, this, [this] { HelpAboutExecute(); });

    // Text editing on the focused text box. Their keys (Ctrl+X, Ctrl+C, Ctrl+V) are left to the
    // text boxes themselves, which take them before any window shortcut; elsewhere the keys
    // belong to the model window's page commands.
    a = NewAction(QStringLiteral("EditCut"), QStringLiteral("&Izreži"));
    // The slot names are invoked by name on the focused editor by EditCommand.
    connect(a, &QAction::triggered, this, [this] { EditCommand("cut"); });
    a = NewAction(QStringLiteral("EditCopy"), QStringLiteral("&Kopiraj"));
    connect(a, &QAction::triggered, this, [this] { EditCommand("copy"); });
    a = NewAction(QStringLiteral("EditPaste"), QStringLiteral("&Prilepi"));
    connect(a, &QAction::triggered, this, [this] { EditCommand("paste"); });
}

// Must run after CreateActions: every Action lookup here expects the named action to exist
// already.
void TMainForm::CreateMenus() {
    FFileMenu = menuBar()->addMenu(QStringLiteral("&Datoteka"));
    FFileMenu->setObjectName(QStringLiteral("FileMenu"));
    FFileMenu->addAction(Action(QStringLiteral("FileNew")));
    FFileMenu->addAction(Action(QStringLiteral("FileOpen")));
    FFileMenu->addAction(Action(QStringLiteral("FileClose")));
    FFileMenu->addAction(Action(QStringLiteral("FileSave")));
    FFileMenu->addAction(Action(QStringLiteral("FileSaveAs")));
    FFileMenu->addSeparator();
    QMenu* import = FFileMenu->addMenu(QStringLiteral("Uvozi..."));
    import->setObjectName(QStringLiteral("ImportMenu"));
    import->addAction(Action(QStringLiteral("FileFncImport")));
    import->addAction(Action(QStringLiteral("FileImport")));
    QMenu* exportMenu = FFileMenu->addMenu(QStringLiteral("Izvozi..."));
    exportMenu->setObjectName(QStringLiteral("ExportMenu"));
    exportMenu->addAction(Action(QStringLiteral("FileTreeExport")));
    exportMenu->addAction(Action(QStringLiteral("FileFncExport")));
    exportMenu->addAction(Action(QStringLiteral("FileExport")));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action(QStringLiteral("FileDoc")));
    FFileMenu->addAction(Action(QStringLiteral("FileReport")));
    FFileMenu->addAction(Action(QStringLiteral("FileSettings")));
    FFileMenu->addSeparator();
    FFileMenu->addAction(Action(QStringLiteral("FileExit")));

    FWindowMenu = menuBar()->addMenu(QStringLiteral("&Okno"));
    FWindowMenu->setObjectName(QStringLiteral("WindowMenu"));
    FWindowMenu->addAction(Action(QStringLiteral("WindowCascade")));
    FWindowMenu->addAction(Action(QStringLiteral("WindowTileH")));
    FWindowMenu->addAction(Action(QStringLiteral("WindowTileV")));
    FWindowMenu->addAction(Action(QStringLiteral("WindowMinimizeAll")));
    FWindowMenu->addAction(Action(QStringLiteral("WindowArrangeAll")));
    QMenu* font = FWindowMenu->addMenu(QStringLiteral("Velikost čr&k"));
    font->setObjectName(QStringLiteral("FontMenu"));
    font->addAction(Action(QStringLiteral("WindowFontEnlarge")));
    font->addAction(Action(QStringLiteral("WindowFontShrink")));
    font->addAction(Action(QStringLiteral("WindowFontReset")));
    // Below this separator FillWindowMenu appends one entry per window each time the menu opens.
    FWindowMenu->addSeparator();
    connect(FWindowMenu, &QMenu::aboutToShow, this, [this] { FillWindowMenu(); });

    FHelpMenu = menuBar()->addMenu(QStringLiteral("&Pomoč"));
    FHelpMenu->setObjectName(QStringLiteral("HelpMenu"));
    FHelpMenu->addAction(Action(QStringLiteral("HelpContents")));
    FHelpMenu->addAction(Action(QStringLiteral("HelpAbout")));

    // The toolbar shares the menu actions, so one enabled state covers both places.
    FToolBar->addAction(Action(QStringLiteral("FileNew")));
    FToolBar->addAction(Action(QStringLiteral("FileOpen")));
    FToolBar->addAction(Action(QStringLiteral("FileSave")));
    FToolBar->addAction(Action(QStringLiteral("FileReport")));
    // The frame's own edit actions take part in shortcut handling through the frame.
    addAction(Action(QStringLiteral("EditCut")));
    addAction(Action(QStringLiteral("EditCopy")));
    addAction(Action(QStringLiteral("EditPaste")));
}

// Searches the frame's direct children only, so actions owned by menus, such as the window list
// entries, are never found; returns null when no action has the name.
QAction* TMainForm::Action(const QString& AName) const {
    const auto actions = findChildren<QAction*>(AName, Qt::FindDirectChildrenOnly);
    return actions.isEmpty() ? nullptr : actions.constFirst();
}

// The menus of the menu bar in their order there, including page menus inserted by ShowPageMenus.
QList<QMenu*> TMainForm::MenuBarMenus() const {
    QList<QMenu*> menus;
    const auto actions = menuBar()->actions();
    for (QAction* a : actions)
        if (a->menu() != nullptr)
            menus << a->menu();
    return menus;
}

QString TMainForm::StatusText() const {
    return FStatusLabel->text();
}

void TMainForm::CopySubtree(TLumoModel& AMod, const TLumoAttribute* AAtt) {
    // The copy is made before the old one goes: a failure keeps the clipboard as it was.
    std::unique_ptr<TLumoAttribute> clone = FFiles->CloneSubtree(AMod, AAtt);
    // Only the clone goes into FSubtreeClip; the system clipboard receives just the attribute's
    // name as text.
    FSubtreeClip = std::move(clone);
    QApplication::clipboard()->setText(AAtt->Name());
}

void TMainForm::SetFileService(std::unique_ptr<TModelFileService> AFiles) {
    FFiles = AFiles ? std::move(AFiles) : std::make_unique<TCoreModelFileService>();
}

// Created on first use and kept, owned by the frame, for all later calls.
TPreviewForm* TMainForm::PreviewForm() {
    if (FPreviewForm == nullptr)
        FPreviewForm = new TPreviewForm(std::make_unique<TQtPrinterDevice>(), this);
    return FPreviewForm;
}

void TMainForm::SetOptionClip(const QStringList& AClip) {
    FOptionClip = AClip;
    // The flag is set even for an empty list, so an empty clip can be told apart from no clip at
    // all.
    FHasOptionClip = true;
}

TModelWindow* TMainForm::ActiveModelWindow() const {
    QMdiSubWindow* sub = FMdiArea->currentSubWindow();
    // Null when no sub-window is current or its widget is not a TModelWindow.
    return sub != nullptr ? qobject_cast<TModelWindow*>(sub->widget()) : nullptr;
}

QList<TModelWindow*> TMainForm::ModelWindows() const {
    QList<TModelWindow*> result;
    const auto subs = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs)
        if (auto* w = qobject_cast<TModelWindow*>(sub->widget()))
            result << w;
    return result;
}

TModelWindow* TMainForm::OpenModel(const QString& AFileName) {
    // The model is read before its window joins the document area: a failure leaves the frame
    // and the other windows exactly as they were.
    std::unique_ptr<TModelWindow> window(FFactory ? FFactory() : new TModelForm(*this));
    // Only a name of an existing file is loaded; an empty or missing name makes a new model
    // instead.
    const bool load = !AFileName.isEmpty() && QFileInfo(AFileName).isFile();
    try {
        if (load)
            window->LoadFromFile(AFileName);
        else
            window->NewModel();
    } catch (const Exception& e) {
        // A failure of a new model passes on unchanged; a failed load is rethrown with the file
        // name in native separators and the original message on the next line.
        if (!load)
            throw;
        throw Exception(QStringLiteral("Datoteke \"%1\" ni mogoče prebrati.\r%2")
                            .arg(QDir::toNativeSeparators(AFileName), e.Message()));
    }
    TModelWindow* result = window.get();
    // release hands the window to the sub-window; WA_DeleteOnClose makes closing the sub-window
    // delete both.
    QMdiSubWindow* sub = FMdiArea->addSubWindow(window.release());
    sub->setAttribute(Qt::WA_DeleteOnClose);
    connect(result, &TModelWindow::StateChanged, this, [this] { UpdateActions(); });
    connect(sub, &QObject::destroyed, this, [this] {
        FStatusLabel->clear();
        // The update is deferred to the next event loop pass, after the destruction has finished.
        QTimer::singleShot(0, this, [this] { UpdateActions(); });
    });
    sub->show();
    FMdiArea->setActiveSubWindow(sub);
    // Called only once the sub-window is shown and active.
    result->ApplyPendingMaximize();
    UpdateActions();
    return result;
}

void TMainForm::OpenLoadFiles() {
    // Emptied first: only the first activation opens anything, also when an open fails.
    const QStringList files = std::exchange(FLoadFiles, QStringList());
    // An exception from one open leaves the loop, so later files in the list are not opened; names
    // that are not existing files are skipped.
    RunCommand(this, [&] {
        for (const QString& name : files)
            if (QFileInfo(name).isFile())
                OpenModel(name);
    });
}

void TMainForm::OnActive(const std::function<void(TModelWindow*)>& AMethod) {
    TModelWindow* window = ActiveModelWindow();
    if (window == nullptr)
        return;
    // The command runs inside RunCommand with the window as parent, and the enabled states are
    // refreshed after it.
    RunCommand(window, [&] { AMethod(window); });
    UpdateActions();
}

void TMainForm::EditCommand(const char* ASlot) {
    QWidget* focus = QApplication::focusWidget();
    // An editable combo box edits through its line edit; a non-editable one yields null, which
    // matches none of the editor types below, so nothing happens.
    if (auto* combo = qobject_cast<QComboBox*>(focus))
        focus = combo->lineEdit();
    if (qobject_cast<QLineEdit*>(focus) != nullptr || qobject_cast<QTextEdit*>(focus) != nullptr ||
        qobject_cast<QPlainTextEdit*>(focus) != nullptr)
        QMetaObject::invokeMethod(focus, ASlot);
}

void TMainForm::FileNewExecute() {
    RunCommand(this, [this] { OpenModel(QString()); });
}

void TMainForm::FileOpenExecute() {
    const TFileChoice choice = Asker().OpenFileDialog(
        this, {QStringLiteral("Odpri datoteko"), OpenModelFilter, QStringLiteral("lmo"), {}});
    // A cancelled dialog opens nothing.
    if (choice.Accepted)
        RunCommand(this, [&] { OpenModel(choice.FileName); });
}

void TMainForm::FileCloseExecute() {
    // close runs the window's own close query, which may refuse.
    if (QMdiSubWindow* sub = FMdiArea->currentSubWindow())
        sub->close();
    UpdateActions();
}

void TMainForm::FileExitExecute() {
    close();
}

QString TMainForm::HelpFile() const {
    // The candidates are tried in the order of FHelpFiles; the result is empty when none exists.
    for (const QString& name : FHelpFiles)
        if (QFileInfo::exists(name))
            return name;
    return {};
}

void TMainForm::HelpContentsExecute() {
    const QString help = HelpFile();
    if (help.isEmpty()) {
        // The error lists every path that was searched, one per line.
        ShowError(this, QStringLiteral("Priročnika ni mogoče najti. Iskan je bil v:\r%1")
                            .arg(FHelpFiles.join(QLatin1Char('\r'))));
        return;
    }
    Asker().OpenUrl(QUrl::fromLocalFile(help));
}

void TMainForm::HelpAboutExecute() {
    Asker().ExecDialog(FAboutBox);
}

void TMainForm::closeEvent(QCloseEvent* AEvent) {
    // Every model window's close query runs first; the first refusal keeps the frame open.
    const auto subs = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs) {
        // Windows closed before a refusal stay closed; only the rest remain open.
        if (!sub->close()) {
            AEvent->ignore();
            UpdateActions();
            return;
        }
    }
    AEvent->accept();
}

void TMainForm::changeEvent(QEvent* AEvent) {
    QMainWindow::changeEvent(AEvent);
    if (AEvent->type() == QEvent::ActivationChange && isActiveWindow() && !FLoadFiles.isEmpty())
        QTimer::singleShot(0, this, [this] { OpenLoadFiles(); });
}

void TMainForm::showEvent(QShowEvent* AEvent) {
    QMainWindow::showEvent(AEvent);
    // Without a window manager (a virtual display, some remote sessions) the frame may never
    // become active: the files named on the command line are opened once it shows as well.
    if (!FLoadFiles.isEmpty())
        QTimer::singleShot(0, this, [this] { OpenLoadFiles(); });
}

void TMainForm::RegisterModelControl(QWidget* AItem) {
    // Null and already registered controls are ignored.
    if (AItem != nullptr && !FModelControls.contains(AItem)) {
        FModelControls << AItem;
        // A control made after the size was changed starts at the size in force.
        ApplyFontSize(AItem);
    }
}

void TMainForm::UnRegisterModelControl(QWidget* AControl) {
    FModelControls.removeAll(AControl);
    // Also drops entries whose widgets are gone, since their guarded pointers read as null.
    FModelControls.removeAll(nullptr);
}

void TMainForm::ApplyFontSizeAll() {
    for (const QPointer<QWidget>& control : std::as_const(FModelControls))
        if (control)
            ApplyFontSize(control);
}

void TMainForm::ApplyFontSize(QWidget* AControl) {
    QFont f = AControl->font();
    // A control already at the size in force is left untouched.
    if (f.pointSize() == FFontSize)
        return;
    const int before = QFontMetrics(f).height();
    f.setPointSize(FFontSize);
    AControl->setFont(f);
    // Grids keep their rows as high as the text needs.
    if (auto* grid = qobject_cast<QTableView*>(AControl)) {
        QHeaderView* rows = grid->verticalHeader();
        // The row height moves by the change in text height: rows of 24 with text growing from 16
        // to 19 pixels become 27, never below the header's minimum section size.
        rows->setDefaultSectionSize(
            std::max(rows->minimumSectionSize(),
                     rows->defaultSectionSize() + QFontMetrics(f).height() - before));
    }
    AControl->update();
}

void TMainForm::HandlePageChange() {
    // Clearing the remembered child makes RelayoutActiveChild redo its work even when the active
    // window stays the same.
    FPreviousMDIChild = nullptr;
    RelayoutActiveChild();
    UpdateActions();
}

void TMainForm::RelayoutActiveChild() {
    QMdiSubWindow* active = FMdiArea->currentSubWindow();
    // Work is done only when the active sub-window differs from the one last seen.
    if (active == FPreviousMDIChild)
        return;
    FPreviousMDIChild = active;
    const auto subs = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : subs)
        if (auto* w = qobject_cast<TModelWindow*>(sub->widget()))
            w->SetShortcutsActive(sub == active);
    if (active != nullptr && active->isMaximized())
        active->widget()->updateGeometry();
}

void TMainForm::ShowPageMenus() {
    TModelWindow* window = ActiveModelWindow();
    const QList<QMenu*> wanted = window != nullptr ? window->PageMenus() : QList<QMenu*>();
    QList<QMenu*> shown;
    for (const QPointer<QMenu>& m : std::as_const(FShownPageMenus))
        shown << m.data();
    // Nothing changes when the wanted menus are those already shown, in the same order.
    if (shown == wanted)
        return;
    // Menus of a window already destroyed have left the menu bar with it.
    for (const QPointer<QMenu>& m : std::as_const(FShownPageMenus))
        if (m)
            menuBar()->removeAction(m->menuAction());
    FShownPageMenus.clear();
    for (QMenu* menu : wanted) {
        // Each page menu goes just before the Window menu, in the window's order, so they sit
        // between the File and Window menus.
        menuBar()->insertMenu(FWindowMenu->menuAction(), menu);
        FShownPageMenus << menu;
    }
}

void TMainForm::FillWindowMenu() {
    // The window list is rebuilt each time the menu opens; entries from the previous opening are
    // deleted first.
    for (QAction* a : std::as_const(FWindowListActions))
        delete a;
    FWindowListActions.clear();
    const auto subs = FMdiArea->subWindowList();
    QMdiSubWindow* current = FMdiArea->currentSubWindow();
    for (int i = 0; i < subs.size(); ++i) {
        QMdiSubWindow* sub = subs[i];
        const auto* window = qobject_cast<TModelWindow*>(sub->widget());
        const QString caption = window != nullptr ? window->Caption() : sub->windowTitle();
        // Numbered from 1, with the number as accelerator: the second window's entry reads "&2"
        // and its caption, checked when it is current.
        auto* a = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(caption), FWindowMenu);
        a->setCheckable(true);
        a->setChecked(sub == current);
        connect(a, &QAction::triggered, this, [this, sub] { FMdiArea->setActiveSubWindow(sub); });
        FWindowMenu->addAction(a);
        FWindowListActions << a;
    }
}

void TMainForm::TileWindows(bool AHorizontal) {
    QList<QMdiSubWindow*> subs;
    const auto all = FMdiArea->subWindowList();
    for (QMdiSubWindow* sub : all)
        if (!sub->isMinimized())
            subs << sub;
    if (subs.isEmpty())
        return;
    const QRect area = FMdiArea->viewport()->rect();
    const int n = static_cast<int>(subs.size());
    // With three windows in a 700-pixel-high area, tiling horizontally gives tops 0, 233 and 466
    // and heights 233, 233 and 234, so the tiles fill the area exactly.
    for (int i = 0; i < n; ++i) {
        // showNormal comes first so that the new geometry applies to a maximized window too.
        subs[i]->showNormal();
        // Horizontal: one above the other, each the full width; vertical: side by side.
        if (AHorizontal)
            subs[i]->setGeometry(0, area.height() * i / n, area.width(),
                                 area.height() * (i + 1) / n - area.height() * i / n);
        else
            subs[i]->setGeometry(area.width() * i / n, 0,
                                 area.width() * (i + 1) / n - area.width() * i / n, area.height());
    }
}

void TMainForm::ArrangeIcons() {
    const QRect area = FMdiArea->viewport()->rect();
    int x = 0;
    int y = area.bottom();
    const auto subs = FMdiArea->subWindowList();
    // Minimized windows are laid in rows from the bottom left; one that would cross the right edge
    // starts a new row above, unless it is the first of its row.
    for (QMdiSubWindow* sub : subs) {
        if (!sub->isMinimized())
            continue;
        const QSize size = sub->size();
        if (x > 0 && x + size.width() > area.width()) {
            x = 0;
            y -= size.height();
        }
        // area.bottom() is the last pixel row, so adding 1 puts the window's lower edge on the
        // area's bottom.
        sub->move(x, y - size.height() + 1);
        x += size.width();
    }
}

void TMainForm::UpdateActions() {
    // The active child's shortcuts and the page menus are brought up to date before the enabled
    // states.
    RelayoutActiveChild();
    ShowPageMenus();
    TModelWindow* window = ActiveModelWindow();
    const bool child = FMdiArea->currentSubWindow() != nullptr;
    const bool any = !FMdiArea->subWindowList().isEmpty();
    for (const char* name : {"FileClose", "FileSave", "FileSaveAs", "FileImport", "FileTreeExport",
                             "FileExport", "FileDoc"})
        Action(QLatin1String(name))->setEnabled(child);
    Action(QStringLiteral("FileSettings"))
        ->setEnabled(child && window != nullptr && window->CanSettings());
    Action(QStringLiteral("FileFncImport"))
        ->setEnabled(window != nullptr && window->CanImportFunct());
    Action(QStringLiteral("FileFncExport"))
        ->setEnabled(window != nullptr && window->CanExportFunct());
    Action(QStringLiteral("FileReport"))
        ->setEnabled(child && window != nullptr && window->CanReport());
    for (const char* name :
         {"WindowCascade", "WindowTileH", "WindowTileV", "WindowMinimizeAll", "WindowArrangeAll"})
        Action(QLatin1String(name))->setEnabled(any);
    Action(QStringLiteral("WindowFontEnlarge"))->setEnabled(FFontSize < 2 * FFontSize0);
    Action(QStringLiteral("WindowFontShrink"))->setEnabled(FFontSize > FFontSize0 / 2);
    const QString status = window != nullptr ? window->StatusText() : QString();
    // The label is written only when its text differs from the active window's status.
    if (FStatusLabel->text() != status)
        FStatusLabel->setText(status);
}

} // namespace lumo::ui
