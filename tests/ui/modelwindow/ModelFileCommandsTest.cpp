// The frame's file commands driven on real model windows; the file layer is the test one, which
// records the writer chosen and writes a marker file.
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include "TestAsker.h"
#include "TestModelFiles.h"
#include "ui/frame/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Fixture that gives each test a fresh asker scope, temporary directory, main frame and test file
// layer. Members are built in declaration order, so frame exists before InstallTestFiles(frame)
// runs in the initializer of files.
class ModelFileCommandsTest : public ::testing::Test {
protected:
    // Triggers FileNew directly, without refreshing or checking enablement. qobject_cast yields
    // null if the active model window is not a TModelForm.
    TModelForm* NewWindow() {
        frame.Action(QStringLiteral("FileNew"))->trigger();
        return qobject_cast<TModelForm*>(frame.ActiveModelWindow());
    }
    // Writes "old" into a file in the temporary directory, so later checks can tell whether a save
    // replaced it. EXPECT_TRUE is used rather than ASSERT_TRUE because gtest's ASSERT macros only
    // compile in functions returning void.
    QString Existing(const QString& AName) {
        const QString path = dir.filePath(AName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old");
        return path;
    }
    // Returns an empty string when the file cannot be opened, so a missing file compares equal to
    // an empty expectation.
    static QString Content(const QString& APath) {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // UpdateActions runs first so enablement reflects the current window. The ASSERT_TRUE returns
    // only from this helper, so a disabled action fails the test but the test body keeps running.
    void Trigger(const char* AName) {
        frame.UpdateActions();
        QAction* a = frame.Action(QString::fromUtf8(AName));
        ASSERT_TRUE(a->isEnabled()) << AName;
        a->trigger();
    }
    // Flushes DeferredDelete events first, so subwindows scheduled with deleteLater are destroyed
    // and left out of the count.
    int Windows() {
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return static_cast<int>(frame.MdiArea()->subWindowList().size());
    }

    // The asker answers dialogs and boxes from its queues and records what was shown. files is the
    // test file layer that the frame's file commands go through.
    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
    TTestModelFiles* files = InstallTestFiles(frame);
};

} // namespace

// One window is saved six times in a row. The filter index alone picks the writer: ".lmo" with
// filter 1 and filter 4 gives different native markers, and ".dat" with filter 6 still writes
// native.
TEST_F(ModelFileCommandsTest, SaveAsChoosesTheWriterByTheFilterEntry) {
    struct Case {
        int filter;
        const char* file;
        QString content;
    };
    const Case cases[] = {
        {1, "a.lmo", QStringLiteral("native <?xml version=\"1.0\" encoding=\"UTF-8\"?>")},
        {2, "b.xml", QStringLiteral("orva")},
        {3, "c.lif", QStringLiteral("lif")},
        {4, "d.lmo", QStringLiteral("native <?xml version=\"1.0\"?>")},
        {5, "e.js", QStringLiteral("js")},
        {6, "f.dat", QStringLiteral("native <?xml version=\"1.0\" encoding=\"UTF-8\"?>")},
    };
    TModelForm* form = NewWindow();
    for (const Case& c : cases) {
        const QString path = dir.filePath(QString::fromUtf8(c.file));
        // The entry is accepted, with the path and the filter index the dialog reports back. The
        // cases use indices 1 to 6, matching the six filter entries checked below.
        asker->FileChoices.push_back({true, path, c.filter});
        Trigger("FileSaveAs");
        EXPECT_EQ(Content(path), c.content) << c.filter;
        // The window's native name is the chosen path with its last extension replaced by ".lmo".
        // For example ".../b.xml" becomes ".../b.lmo", and ".../a.lmo" stays as it is.
        EXPECT_EQ(form->LumoFileName(), path.left(path.lastIndexOf(QLatin1Char('.'))) + ".lmo");
    }
    // Only the first dialog is inspected. It suggests the new model's name "Ocena1" with ".lmo"
    // and offers six filters. No message box appears because every target path is new.
    ASSERT_FALSE(asker->FileDialogs.isEmpty());
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Shrani datoteko"));
    EXPECT_EQ(asker->FileDialogs[0].FileName, QStringLiteral("Ocena1.lmo"));
    EXPECT_EQ(QtNameFilters(asker->FileDialogs[0].Filter).size(), 6);
    EXPECT_TRUE(asker->Boxes.isEmpty());
}

// The first FileSave on an unnamed model goes through the save dialog. The second uses the stored
// name, so the dialog count stays 1 while the file layer records two calls.
TEST_F(ModelFileCommandsTest, SaveWithoutFileNameAsksForOneThenSavesWithoutDialog) {
    TModelForm* form = NewWindow();
    const QString path = dir.filePath(QStringLiteral("model.lmo"));
    asker->FileChoices.push_back({true, path, 1});
    Trigger("FileSave");
    EXPECT_EQ(form->LumoFileName(), path);
    EXPECT_FALSE(form->Model()->Modified());
    // After a save the caption shows the model name followed by the full path in brackets.
    EXPECT_EQ(form->Caption(), QStringLiteral("Ocena1 [%1]").arg(path));
    Trigger("FileSave");
    EXPECT_EQ(asker->FileDialogs.size(), 1);
    EXPECT_EQ(files->Calls.size(), 2);
}

// Saving onto an existing file asks before overwriting. No leaves the "old" content and the window
// still unnamed. A second Save As answered Yes replaces the file.
TEST_F(ModelFileCommandsTest, OverwriteQuestionAnsweredNoWritesNothing) {
    TModelForm* form = NewWindow();
    const QString path = Existing(QStringLiteral("obstaja.lmo"));
    asker->FileChoices.push_back({true, path, 1});
    // Answers is replaced, not appended to, so only this answer is available for the question.
    asker->Answers = {ansNo};
    Trigger("FileSaveAs");
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Datoteka \"%1\" že obstaja. Ali jo želite prepisati?").arg(path));
    // Overwriting destroys the old file: Enter answers No.
    EXPECT_EQ(asker->Boxes[0].Buttons, bbYesNoCancelDefaultNo);
    EXPECT_EQ(Content(path), QStringLiteral("old"));
    // A declined overwrite does not rename the window either.
    EXPECT_EQ(form->LumoFileName(), QString());
    asker->FileChoices.push_back({true, path, 1});
    asker->Answers = {ansYes};
    Trigger("FileSaveAs");
    EXPECT_NE(Content(path), QStringLiteral("old"));
}

// One file is opened per extension, always with filter index 1, so the reader comes from the
// extension alone. ".XML" matches the orva reader regardless of case, and ".dat" falls to native.
// Each open adds a window, four in all.
TEST_F(ModelFileCommandsTest, OpenChoosesTheReaderByTheExtension) {
    for (const char* name : {"m.lmo", "m.XML", "m.lif", "m.dat"}) {
        const QString path = Existing(QString::fromUtf8(name));
        asker->FileChoices.push_back({true, path, 1});
        Trigger("FileOpen");
    }
    EXPECT_EQ(
        files->Calls,
        QStringList({"load native " + dir.filePath("m.lmo"), "load orva " + dir.filePath("m.XML"),
                     "load lif " + dir.filePath("m.lif"), "load native " + dir.filePath("m.dat")}));
    EXPECT_EQ(Windows(), 4);
}

// Opening a ".lif" file shows the reader's warning in a warning box. The window then takes the
// same base name with ".lmo" and the model is unmodified. FileSave therefore writes native there
// without asking.
TEST_F(ModelFileCommandsTest, LifModelGetsTheNativeNameAndSaveWritesThereWithoutDialog) {
    const QString lif = Existing(QStringLiteral("stari.lif"));
    files->LifWarning = QStringLiteral("Opozorilo iz datoteke");
    asker->FileChoices.push_back({true, lif, 3});
    Trigger("FileOpen");
    auto* form = qobject_cast<TModelForm*>(frame.ActiveModelWindow());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(asker->Texts(), QStringList{QStringLiteral("Opozorilo iz datoteke")});
    EXPECT_EQ(asker->Boxes[0].Kind, bkWarning);
    const QString native = dir.filePath(QStringLiteral("stari.lmo"));
    EXPECT_EQ(form->LumoFileName(), native);
    EXPECT_FALSE(form->Model()->Modified());
    Trigger("FileSave");
    // Only the open dialog was shown.
    EXPECT_EQ(asker->FileDialogs.size(), 1); // only the open dialog
    EXPECT_EQ(Content(native), QStringLiteral("native <?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

// Builder fills the model the test layer loads. SetLoadedFormatWarning(true) marks it as partly
// read, and OpenModel, called without a dialog, reports that with the path.
TEST_F(ModelFileCommandsTest, PartlyReadModelShowsTheFormatWarning) {
    files->Builder = [](TLumoModel& m) {
        m.Root()->AddAttribute(new TLumoAttribute(QStringLiteral("A")));
        m.SetLoadedFormatWarning(true);
    };
    const QString path = Existing(QStringLiteral("novejsi.lmo"));
    frame.OpenModel(path);
    EXPECT_EQ(
        asker->Texts(),
        QStringList{QStringLiteral("Datoteka %1 vsebuje elemente, ki jih ta programska oprema "
                                   "ne podpira. Model je bil prebran le delno.")
                        .arg(path)});
}

// FailLoad makes the test layer refuse "slab.lmo". The window created for the failed load is
// destroyed, so only the one from NewWindow remains. The error text has two lines joined by "\r",
// each naming the path.
TEST_F(ModelFileCommandsTest, UnreadableFileDestroysItsWindowAndShowsTheError) {
    files->FailLoad = QStringLiteral("slab.lmo");
    NewWindow();
    const QString path = Existing(QStringLiteral("slab.lmo"));
    asker->FileChoices.push_back({true, path, 1});
    Trigger("FileOpen");
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(asker->Texts(), QStringList{QStringLiteral("Datoteke \"%1\" ni mogoče prebrati.\r"
                                                         "Nepoznan format datoteke \"%1\"")
                                              .arg(path)});
    EXPECT_EQ(asker->Boxes[0].Kind, bkError);
}

// A new model starts modified, so closing it asks to save. The answers are tried in turn: Cancel,
// then Yes with no file choice queued, then Yes with a path, then No on a reloaded model.
TEST_F(ModelFileCommandsTest, CloseAsksToSaveAModifiedModel) {
    TModelForm* form = NewWindow();
    ASSERT_TRUE(form->Model()->Modified());
    // Cancel keeps the window.
    asker->Answers = {ansCancel};
    Trigger("FileClose");
    EXPECT_EQ(Windows(), 1);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Želite shraniti model \"Ocena1\" na datoteko?"));
    // Yes with the save dialog cancelled: nothing saved, the window stays.
    asker->Answers = {ansYes};
    Trigger("FileClose");
    EXPECT_EQ(Windows(), 1);
    // Yes and a file chosen: saved and closed.
    const QString path = dir.filePath(QStringLiteral("zapri.lmo"));
    asker->Answers = {ansYes};
    asker->FileChoices.push_back({true, path, 1});
    Trigger("FileClose");
    EXPECT_EQ(Windows(), 0);
    EXPECT_TRUE(QFile::exists(path));
    // With no window left, the frame's status text is empty.
    EXPECT_EQ(frame.StatusText(), QString());

    // No closes without saving; the question names the file.
    files->Builder = [](TLumoModel& m) { m.Root()->AddAttribute(new TLumoAttribute("B")); };
    TModelWindow* w = frame.OpenModel(path);
    ASSERT_NE(w, nullptr);
    auto* loaded = qobject_cast<TModelForm*>(w);
    loaded->Model()->Modify();
    // Boxes is cleared so Boxes[0] is the question from this close.
    asker->Boxes.clear();
    asker->Answers = {ansNo};
    Trigger("FileClose");
    EXPECT_EQ(Windows(), 0);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Želite shraniti model \"B\" na datoteko \"%1\"?").arg(path));
}

// Export writes options as tab-separated with filter 1 and as comma-separated with filter 2; the
// file's content is the marker. Import with filter 2 goes through the options csv reader.
// Afterwards the model holds one option and the window's status line reports it.
TEST_F(ModelFileCommandsTest, ExportAndImportOptionsByFilterEntry) {
    TModelForm* form = NewWindow();
    const QString tab = dir.filePath(QStringLiteral("v.tab"));
    const QString csv = dir.filePath(QStringLiteral("v.csv"));
    asker->FileChoices = {{true, tab, 1}, {true, csv, 2}};
    Trigger("FileExport");
    Trigger("FileExport");
    EXPECT_EQ(Content(tab), QStringLiteral("options tab"));
    EXPECT_EQ(Content(csv), QStringLiteral("options csv"));
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Izvozi variante"));
    EXPECT_EQ(asker->FileDialogs[0].DefaultExt, QStringLiteral("dat"));

    asker->FileChoices = {{true, csv, 2}};
    Trigger("FileImport");
    EXPECT_EQ(files->Calls.last(), QStringLiteral("load options csv ") + csv);
    EXPECT_EQ(form->Model()->OptCount(), 1);
    EXPECT_TRUE(form->StatusText().endsWith(QStringLiteral("Variant: 1")));
    EXPECT_EQ(asker->FileDialogs.last().Title, QStringLiteral("Uvozi variante"));
}

// Gives the top attribute a two-value scale and one two-value input, then selects it. Function
// export stays disabled until a function exists.
TEST_F(ModelFileCommandsTest, ImportFunctionReportsTheCountsAndExportWritesIt) {
    TModelForm* form = NewWindow();
    TLumoAttribute* top = form->Model()->First();
    auto scale = std::make_unique<TLumoDiscreteScale>();
    scale->AddValue(QStringLiteral("a"));
    scale->AddValue(QStringLiteral("b"));
    top->SetScale(std::move(scale));
    auto* in = new TLumoAttribute(QStringLiteral("X"));
    auto s2 = std::make_unique<TLumoDiscreteScale>();
    s2->AddValue(QStringLiteral("x"));
    s2->AddValue(QStringLiteral("y"));
    in->SetScale(std::move(s2));
    top->AddAttribute(in);
    // Top-level item 0 is the node of top, the model's first attribute.
    form->TreePage()->ModTreeView()->setCurrentItem(
        form->TreePage()->ModTreeView()->topLevelItem(0));
    frame.UpdateActions();
    EXPECT_FALSE(frame.Action(QStringLiteral("FileFncExport"))->isEnabled());
    // These set the rule counts the test layer reports for the import; the message shows both.
    files->FunctionLoaded = 2;
    files->FunctionChanged = 1;
    const QString path = dir.filePath(QStringLiteral("f.dat"));
    asker->FileChoices = {{true, path, 1}};
    Trigger("FileFncImport");
    ASSERT_NE(top->Funct(), nullptr);
    EXPECT_EQ(asker->Texts(), QStringList{QStringLiteral(
                                  "Uvozi funkcijo: uvoženih pravil: 2; od tega sprememb: 1")});
    EXPECT_EQ(asker->Boxes[0].Kind, bkInformation);
    // The import adds one undo step to a new window's history, which starts at zero.
    EXPECT_EQ(form->ModUndoCount(), 1);

    asker->FileChoices = {{true, path, 1}};
    Trigger("FileFncExport");
    EXPECT_EQ(Content(path), QStringLiteral("function"));
    EXPECT_EQ(asker->FileDialogs.last().Title, QStringLiteral("Izvozi funkcijo"));
}

// Tree export writes GML with filter 1 and tab-separated with filter 2. The dialog's default
// extension is "gml".
TEST_F(ModelFileCommandsTest, ExportTreeAsGmlOrTab) {
    NewWindow();
    const QString gml = dir.filePath(QStringLiteral("t.gml"));
    const QString tab = dir.filePath(QStringLiteral("t.tab"));
    asker->FileChoices = {{true, gml, 1}, {true, tab, 2}};
    Trigger("FileTreeExport");
    Trigger("FileTreeExport");
    EXPECT_EQ(Content(gml), QStringLiteral("gml"));
    EXPECT_EQ(Content(tab), QStringLiteral("tab"));
    EXPECT_EQ(asker->FileDialogs[0].Title, QStringLiteral("Izvozi drevo"));
    EXPECT_EQ(asker->FileDialogs[0].DefaultExt, QStringLiteral("gml"));
}
