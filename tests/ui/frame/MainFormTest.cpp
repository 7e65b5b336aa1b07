/*
 * Checks the application's main frame against a fake model window that records what the frame asks
 * of it instead of doing real work. SetUp installs a factory, so every window the frame creates is
 * a TFakeModelWindow kept in created for inspection. The asker scope takes the dialogs, message
 * boxes, file choices and URL openings; tests queue answers on it and read back what was shown.
 * The cases cover captions, shortcuts and hints, which commands are enabled, routing of file
 * commands to the active window, files named on the command line, close queries, the window list,
 * font limits, about/help, and QtNameFilters.
 */
#include "ui/frame/MainForm.h"

#include "TestAsker.h"
#include "ui/frame/AboutBox.h"
#include "ui/frame/ModelWindow.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>

using lumo::ui::TMainForm;
using lumo::ui::TModelWindow;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

/// A model window that only records what the frame asks of it.
class TFakeModelWindow : public TModelWindow {
public:
    // The menu is a child of the window and is returned as its only page menu; while the window is
    // active, the frame shows it between the file and window menus.
    TFakeModelWindow() : FMenu(new QMenu(QStringLiteral("&Urejanje"), this)) {}

    QStringList Calls;
    bool Modified = false;
    QString FailOn; // LoadFromFile of this name raises
    QMenu* FMenu;
    bool ShortcutsActive = false;

    void NewModel() override {
        Calls << QStringLiteral("NewModel");
        // This caption is what the window menu later lists, prefixed with &1, &2.
        SetCaption(QStringLiteral("Ocena1 []"));
        Maximize();
    }
    void LoadFromFile(const QString& FN) override {
        // The call is recorded before the failure check, so a failed load still shows in Calls. On
        // a FailOn suffix match it throws, and the exception's message ends up in the frame's
        // error box.
        Calls << QStringLiteral("LoadFromFile ") + FN;
        if (!FailOn.isEmpty() && FN.endsWith(FailOn))
            throw lumo::Exception(QStringLiteral("Napaka v datoteki"));
        FFileName = FN;
        SetCaption(FN);
    }
    // An unmodified window closes without asking. Otherwise Cancel returns false, keeping the
    // window and stopping any close in progress, Yes saves and closes, and No closes without
    // saving. Each modified window asks once, which is what the box counts rely on.
    bool CheckFileSave() override {
        if (!Modified)
            return true;
        const TAnswer answer = ConfirmYesNoCancel(this, QStringLiteral("Shraniti?"));
        if (answer == ansCancel)
            return false;
        if (answer == ansYes)
            SaveFile();
        return true;
    }
    void SaveFile() override { Calls << QStringLiteral("SaveFile"); }
    void SaveFileAs() override { Calls << QStringLiteral("SaveFileAs"); }
    void SaveOptions() override { Calls << QStringLiteral("SaveOptions"); }
    void LoadOptions() override { Calls << QStringLiteral("LoadOptions"); }
    void SaveFunction() override { Calls << QStringLiteral("SaveFunction"); }
    void LoadFunction() override { Calls << QStringLiteral("LoadFunction"); }
    void SaveTree() override { Calls << QStringLiteral("SaveTree"); }
    // These two answers decide whether FileFncExport and FileFncImport are enabled while this
    // window is active.
    bool CanExportFunct() const override { return false; }
    bool CanImportFunct() const override { return true; }
    // The argument is recorded, so the test can check that FileSettings passes 1.
    void Settings(int AMain) override { Calls << QStringLiteral("Settings %1").arg(AMain); }
    void EditModelDoc() override { Calls << QStringLiteral("EditModelDoc"); }
    QList<QMenu*> PageMenus() const override { return {FMenu}; }
    QString StatusText() const override { return QStringLiteral("Atributov: 1"); }
    void UpdateForm() override {}
    // Recorded so a test can see that the frame turned shortcuts on for the window it activated.
    void SetShortcutsActive(bool AActive) override { ShortcutsActive = AActive; }
};

class MainFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Each window copies failOn when it is created, so a test must set failOn before anything
        // is opened.
        form.SetModelWindowFactory([this] {
            auto* w = new TFakeModelWindow;
            w->FailOn = failOn;
            created << w;
            return w;
        });
    }
    QStringList MenuTitles() const {
        QStringList titles;
        for (QMenu* m : form.MenuBarMenus())
            titles << m->title();
        return titles;
    }
    // Creates an empty file that QFile closes on destruction, so the path exists for the frame;
    // the "missing.lmo" path in one test is never created, to tell the two apart.
    QString TempFile(const QString& name) {
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        return path;
    }

    // Declared before form, like dir, so the frame and its windows are destroyed first, while the
    // asker and the temporary files still exist.
    TAskerScope asker;
    QTemporaryDir dir;
    QString failOn;
    QList<TFakeModelWindow*> created;
    TMainForm form;
};

} // namespace

// Shown with no model open: the MDI area is the central widget and holds no windows, and only the
// three general menus are present.
TEST_F(MainFormTest, ShowsTitledFrameWithEmptyDocumentArea) {
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("LUMO"));
    ASSERT_NE(form.MdiArea(), nullptr);
    EXPECT_EQ(form.centralWidget(), form.MdiArea());
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(MenuTitles(), QStringList({QStringLiteral("&Datoteka"), QStringLiteral("&Okno"),
                                         QStringLiteral("&Pomoč")}));
}

TEST_F(MainFormTest, MenuEntriesHaveTheirCaptionsAndShortcuts) {
    struct Entry {
        const char* action;
        const char* caption;
        QKeySequence shortcut;
    };
    // An empty {} means the action must have no shortcut; the ASSERT inside the loop stops at the
    // first missing action name.
    const Entry entries[] = {
        {"FileNew", "&Nova", QKeySequence(Qt::CTRL | Qt::Key_N)},
        {"FileOpen", "&Odpri", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {"FileClose", "&Zapri", {}},
        {"FileSave", "&Shrani", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {"FileSaveAs", "Shrani &kot...", {}},
        {"FileFncImport", "Uvozi funkcijo...", {}},
        {"FileImport", "Uvozi variante...", {}},
        {"FileTreeExport", "Izvozi drevo...", {}},
        {"FileFncExport", "Izvozi funkcijo...", {}},
        {"FileExport", "Izvozi variante...", {}},
        {"FileDoc", "&Opis modela...", QKeySequence(Qt::CTRL | Qt::Key_M)},
        {"FileReport", "Poročilo...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {"FileSettings", "Nastavitve...", {}},
        {"FileExit", "&Konec", {}},
        {"WindowCascade", "&Zaporedno", {}},
        {"WindowTileH", "&Horizontalno", {}},
        {"WindowTileV", "&Vertikalno", {}},
        {"WindowMinimizeAll", "&Minimiziraj vse", {}},
        {"WindowArrangeAll", "&Uredi vse", {}},
        {"WindowFontEnlarge", "&Povečaj", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F8)},
        {"WindowFontShrink", "&Zmanjšaj", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F7)},
        {"WindowFontReset", "&Standardna velikost",
         QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F9)},
        {"HelpContents", "Pomoč...", QKeySequence(Qt::Key_F1)},
        {"HelpAbout", "&O programu...", {}},
    };
    for (const Entry& e : entries) {
        QAction* a = form.Action(QString::fromUtf8(e.action));
        ASSERT_NE(a, nullptr) << e.action;
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.action;
        EXPECT_EQ(a->shortcut(), e.shortcut) << e.action;
    }
}

TEST_F(MainFormTest, ToolBarAndHintsShowShortAndLongParts) {
    // Exactly four buttons in this order; toolTip holds the short hint and statusTip the longer
    // one.
    const auto actions = form.ToolBar()->actions();
    ASSERT_EQ(actions.size(), 4);
    const QStringList names = {QStringLiteral("FileNew"), QStringLiteral("FileOpen"),
                               QStringLiteral("FileSave"), QStringLiteral("FileReport")};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(actions[i]->objectName(), names[i]);
    EXPECT_EQ(form.Action(QStringLiteral("FileNew"))->toolTip(), QStringLiteral("Nova datoteka"));
    EXPECT_EQ(form.Action(QStringLiteral("FileNew"))->statusTip(),
              QStringLiteral("Pripravi in odpri novo datoteko"));
    EXPECT_EQ(form.Action(QStringLiteral("FileSaveAs"))->statusTip(),
              QStringLiteral("Shrani datoteko pod drugim imenom"));
    EXPECT_EQ(form.Action(QStringLiteral("FileExit"))->statusTip(),
              QStringLiteral("Izhod iz programa"));
    EXPECT_EQ(form.Action(QStringLiteral("FileReport"))->toolTip(), QStringLiteral("Poročilo"));
}

TEST_F(MainFormTest, WithoutModelWindowOnlyGeneralCommandsAreEnabled) {
    // With no model window, every command that needs a model is disabled, while new, open, exit,
    // about and font reset stay enabled.
    form.UpdateActions();
    for (const char* name :
         {"FileClose", "FileSave", "FileSaveAs", "FileFncImport", "FileImport", "FileTreeExport",
          "FileFncExport", "FileExport", "FileDoc", "FileReport", "FileSettings"})
        EXPECT_FALSE(form.Action(QString::fromUtf8(name))->isEnabled()) << name;
    for (const char* name : {"FileNew", "FileOpen", "FileExit", "HelpAbout", "WindowFontReset"})
        EXPECT_TRUE(form.Action(QString::fromUtf8(name))->isEnabled()) << name;
}

TEST_F(MainFormTest, ActiveModelWindowEnablesFileCommandsShowsPageMenuAndStatus) {
    // FileNew asks the factory for one window, calls NewModel on it, activates it and turns its
    // shortcuts on.
    form.Action(QStringLiteral("FileNew"))->trigger();
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0]->Calls, QStringList{QStringLiteral("NewModel")});
    EXPECT_EQ(form.ActiveModelWindow(), created[0]);
    EXPECT_TRUE(created[0]->ShortcutsActive);
    for (const char* name : {"FileClose", "FileSave", "FileSaveAs", "FileImport", "FileTreeExport",
                             "FileExport", "FileDoc", "FileSettings"})
        EXPECT_TRUE(form.Action(QString::fromUtf8(name))->isEnabled()) << name;
    EXPECT_TRUE(form.Action(QStringLiteral("FileFncImport"))->isEnabled());  // CanImportFunct
    EXPECT_FALSE(form.Action(QStringLiteral("FileFncExport"))->isEnabled()); // CanExportFunct
    // Disabled even with a model open; the trailing comment names the reason.
    EXPECT_FALSE(form.Action(QStringLiteral("FileReport"))->isEnabled());    // no reports yet
    EXPECT_EQ(MenuTitles(), QStringList({QStringLiteral("&Datoteka"), QStringLiteral("&Urejanje"),
                                         QStringLiteral("&Okno"), QStringLiteral("&Pomoč")}));
    EXPECT_EQ(form.StatusText(), QStringLiteral("Atributov: 1"));

    // Each file command reaches the active window.
    for (const char* name : {"FileSave", "FileSaveAs", "FileFncImport", "FileImport",
                             "FileTreeExport", "FileExport", "FileDoc", "FileSettings"})
        form.Action(QString::fromUtf8(name))->trigger();
    EXPECT_EQ(created[0]->Calls,
              QStringList({"NewModel", "SaveFile", "SaveFileAs", "LoadFunction", "LoadOptions",
                           "SaveTree", "SaveOptions", "EditModelDoc", "Settings 1"}));

    form.Action(QStringLiteral("FileClose"))->trigger();
    // Pending deferred deletions are run, so the closed window is gone before the window list and
    // status are read.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    form.UpdateActions();
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
    EXPECT_EQ(form.StatusText(), QString());
    // Back to three menus: the page menu leaves with the window.
    EXPECT_EQ(MenuTitles().size(), 3);
}

TEST_F(MainFormTest, CommandLineFilesOpenOnceAndMissingOnesAreSkipped) {
    const QString a = TempFile(QStringLiteral("a.lmo"));
    const QString c = TempFile(QStringLiteral("c.lif"));
    // The missing file is skipped without a message box. Each existing file gets its own window,
    // in list order, and the list is then emptied, so the second call opens nothing.
    form.SetLoadFiles({a, dir.filePath(QStringLiteral("missing.lmo")), c});
    form.OpenLoadFiles();
    ASSERT_EQ(created.size(), 2);
    EXPECT_EQ(created[0]->Calls, QStringList{QStringLiteral("LoadFromFile ") + a});
    EXPECT_EQ(created[1]->Calls, QStringList{QStringLiteral("LoadFromFile ") + c});
    EXPECT_TRUE(asker->Boxes.isEmpty());
    EXPECT_TRUE(form.LoadFiles().isEmpty());
    form.OpenLoadFiles();
    EXPECT_EQ(created.size(), 2);
}

TEST_F(MainFormTest, FirstActivationOpensTheCommandLineFiles) {
    const QString a = TempFile(QStringLiteral("a.lmo"));
    form.SetLoadFiles({a});
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    // Opening happens after activation; QTRY_COMPARE keeps processing events until the window
    // appears or the wait times out.
    QTRY_COMPARE(created.size(), 1);
    EXPECT_EQ(created[0]->LumoFileName(), a);
}

TEST_F(MainFormTest, ShowingWithoutActivationAlsoOpensTheCommandLineFilesOnce) {
    const QString a = TempFile(QStringLiteral("a.lmo"));
    form.SetLoadFiles({a});
    form.show();
    QTRY_COMPARE(created.size(), 1);
    QApplication::setActiveWindow(&form);
    // Lets any work still pending after activation run, to show that the files are not opened a
    // second time.
    QTest::qWait(50);
    EXPECT_EQ(created.size(), 1);
}

TEST_F(MainFormTest, FailedOpenDestroysItsWindowShowsErrorAndStopsTheLoop) {
    failOn = QStringLiteral("bad.lmo");
    const QString good = TempFile(QStringLiteral("good.lmo"));
    const QString bad = TempFile(QStringLiteral("bad.lmo"));
    const QString later = TempFile(QStringLiteral("later.lmo"));
    form.SetLoadFiles({good, bad, later});
    // good.lmo opens, and bad.lmo gets a window that is then destroyed. later.lmo is never tried,
    // since only two windows were created, and one subwindow remains.
    form.OpenLoadFiles();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(created.size(), 2);
    EXPECT_EQ(form.MdiArea()->subWindowList().size(), 1);
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkError);
    // The box names the file beside the reader's message.
    EXPECT_EQ(asker->Boxes[0].Text, QStringLiteral("Datoteke \"%1\" ni mogoče prebrati.\r"
                                                   "Napaka v datoteki")
                                        .arg(bad));
    EXPECT_TRUE(form.LoadFiles().isEmpty());
}

TEST_F(MainFormTest, FileOpenShowsTheOpenDialogAndOpensTheChosenFile) {
    const QString a = TempFile(QStringLiteral("model.lmo"));
    // The queued choice makes the open dialog return a; when the second trigger finds no choice
    // queued, it opens nothing.
    asker->FileChoices.push_back({true, a, 1});
    form.Action(QStringLiteral("FileOpen"))->trigger();
    ASSERT_EQ(asker->FileDialogs.size(), 1);
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Odpri datoteko"));
    EXPECT_EQ(asker->FileDialogs[0].DefaultExt, QStringLiteral("lmo"));
    // The dialog's filter string is split into Qt name filters, so they can be compared entry by
    // entry.
    EXPECT_EQ(QtNameFilters(asker->FileDialogs[0].Filter),
              QStringList({QStringLiteral("Odločitveni modeli LUMO (*.lmo)"),
                           QStringLiteral("Modeli ORVA (*.xml)"),
                           QStringLiteral("LUM ASCII Interchange  (*.lif)"),
                           QStringLiteral("Vse datoteke (*.*)")}));
    ASSERT_EQ(created.size(), 1);
    EXPECT_EQ(created[0]->Calls, QStringList{QStringLiteral("LoadFromFile ") + a});

    form.Action(QStringLiteral("FileOpen"))->trigger(); // cancelled
    EXPECT_EQ(created.size(), 1);
}

TEST_F(MainFormTest, CloseQueryCancelKeepsWindowAndStopsFrameClose) {
    form.show();
    form.Action(QStringLiteral("FileNew"))->trigger();
    form.Action(QStringLiteral("FileNew"))->trigger();
    ASSERT_EQ(created.size(), 2);
    created[0]->Modified = true;
    created[1]->Modified = true;

    asker->Answers = {ansCancel};
    // Subwindows are listed in creation order by default, so this activates created[0], and
    // FileClose asks it first.
    form.MdiArea()->setActiveSubWindow(form.MdiArea()->subWindowList()[0]);
    form.Action(QStringLiteral("FileClose"))->trigger();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.MdiArea()->subWindowList().size(), 2);

    // Frame close: the first window saves on Yes, the second refuses: the frame stays.
    asker->Answers = {ansYes, ansCancel};
    // Yes saves and closes the first window. Cancel on the second makes close() return false and
    // the frame stays. That is three boxes in all, counting the earlier Cancel.
    EXPECT_FALSE(form.close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(form.MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(created[0]->Calls.contains(QStringLiteral("SaveFile")));
    EXPECT_EQ(asker->Boxes.size(), 3);

    // No: closes without saving.
    asker->Answers = {ansNo};
    // No lets the last window close unsaved, so close() succeeds.
    EXPECT_TRUE(form.close());
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.MdiArea()->subWindowList().isEmpty());
}

TEST_F(MainFormTest, WindowMenuListsTheModelWindows) {
    form.Action(QStringLiteral("FileNew"))->trigger();
    form.Action(QStringLiteral("FileNew"))->trigger();
    // The signal is emitted by hand, so the menu rebuilds its list without being opened; the
    // checkable entries are the windows, numbered by position.
    Q_EMIT form.WindowMenu()->aboutToShow();
    QStringList listed;
    for (QAction* a : form.WindowMenu()->actions())
        if (a->isCheckable())
            listed << a->text();
    EXPECT_EQ(listed,
              QStringList({QStringLiteral("&1 Ocena1 []"), QStringLiteral("&2 Ocena1 []")}));
    for (const char* name :
         {"WindowCascade", "WindowTileH", "WindowTileV", "WindowMinimizeAll", "WindowArrangeAll"})
        form.Action(QString::fromUtf8(name))->trigger();
    // The arranging commands only move windows; none is closed.
    EXPECT_EQ(form.MdiArea()->subWindowList().size(), 2);
}

TEST_F(MainFormTest, FontSizeStaysBetweenHalfAndDoubleTheStandardSize) {
    QFont f = QApplication::font();
    f.setPointSize(8);
    QApplication::setFont(f);
    // A separate frame is built after the application font is changed, because the fixture's form
    // took its standard size earlier.
    TMainForm frame;
    ASSERT_EQ(frame.FontSize0(), 8);
    QLabel control;
    frame.RegisterModelControl(&control);
    // Registering the same control twice keeps a single entry.
    frame.RegisterModelControl(&control);
    EXPECT_EQ(frame.ModelControls().size(), 1);

    QAction* shrink = frame.Action(QStringLiteral("WindowFontShrink"));
    QAction* enlarge = frame.Action(QStringLiteral("WindowFontEnlarge"));
    // Ten shrinks overshoot on purpose: the size stops at 4, half of 8, and the action is disabled
    // there.
    for (int i = 0; i < 10; ++i)
        shrink->trigger();
    EXPECT_EQ(frame.FontSize(), 4);
    EXPECT_FALSE(shrink->isEnabled());
    EXPECT_EQ(control.font().pointSize(), 4);
    for (int i = 0; i < 20; ++i)
        enlarge->trigger();
    EXPECT_EQ(frame.FontSize(), 16);
    EXPECT_FALSE(enlarge->isEnabled());
    EXPECT_TRUE(shrink->isEnabled());
    EXPECT_EQ(control.font().pointSize(), 16);
    frame.Action(QStringLiteral("WindowFontReset"))->trigger();
    EXPECT_EQ(frame.FontSize(), 8);
    EXPECT_EQ(control.font().pointSize(), 8);
    frame.UnRegisterModelControl(&control);
    EXPECT_TRUE(frame.ModelControls().isEmpty());
}

TEST_F(MainFormTest, AboutBoxShowsNameAndVersionAndHelpOpensTheGuide) {
    // The queued handler receives the about box, checks its version text, and accepts it.
    asker->Dialogs.push_back([](QDialog* d) {
        auto* about = qobject_cast<TAboutBox*>(d);
        EXPECT_NE(about, nullptr);
        if (about != nullptr) {
            EXPECT_EQ(about->VersionText(), QStringLiteral("Verzija 5.05"));
        }
        return true;
    });
    form.Action(QStringLiteral("HelpAbout"))->trigger();
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("AboutBox")});
    // Help contents goes out as a URL, whose local file must be the frame's help file.
    form.Action(QStringLiteral("HelpContents"))->trigger();
    ASSERT_EQ(asker->Urls.size(), 1);
    EXPECT_EQ(asker->Urls[0].toLocalFile(), form.HelpFile());
}

TEST(AskerFilters, PatternsAreAddedOnlyWhenTheTextLacksThem) {
    // Each "text|pattern" pair becomes "text (pattern)". "(CSV)" in the text is not the pattern,
    // so the pattern is still appended.
    EXPECT_EQ(QtNameFilters(QStringLiteral("Tab-delimited|*.*|Comma-separated (CSV)|*.*")),
              QStringList({QStringLiteral("Tab-delimited (*.*)"),
                           QStringLiteral("Comma-separated (CSV) (*.*)")}));
    EXPECT_EQ(
        QtNameFilters(QStringLiteral("GML|*.gml|Tab-Delimited|*.tab")),
        QStringList({QStringLiteral("GML (*.gml)"), QStringLiteral("Tab-Delimited (*.tab)")}));
}
