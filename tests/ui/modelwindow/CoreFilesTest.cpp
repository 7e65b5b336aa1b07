// The model window with the core's file layer: files written by the commands are read back.
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoModelFile.h"
#include "model/LumoScale.h"
#include "ui/frame/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>
#include <QTreeWidget>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Each test gets its own main form, a temporary directory for the files it writes, and an asker
// scope whose queued file choices answer the file dialogs and which records the message boxes
// shown.
class CoreFilesTest : public ::testing::Test {
protected:
    /// A model window with Ocena1 - A, B (two values each) and a function on Ocena1.
    TModelForm* BuildWindow() {
        // FileNew opens a model window and makes it the active one; the cast yields null if the
        // active window is not a model form.
        frame.Action(QStringLiteral("FileNew"))->trigger();
        auto* form = qobject_cast<TModelForm*>(frame.ActiveModelWindow());
        // Both additions start from the top-level item, so the two new attributes become its
        // inputs; the undo test later finds a copy of that item with two inputs.
        form->TreePage()->ModTreeView()->setCurrentItem(
            form->TreePage()->ModTreeView()->topLevelItem(0));
        form->Action(QStringLiteral("ModAddItem"))->trigger();
        form->TreePage()->AtrNameEdit()->setText(QStringLiteral("Cena"));
        form->TreePage()->ModTreeView()->setCurrentItem(
            form->TreePage()->ModTreeView()->topLevelItem(0));
        form->Action(QStringLiteral("ModAddItem"))->trigger();
        form->TreePage()->AtrNameEdit()->setText(QStringLiteral("Kakovost"));
        TLumoModel* m = form->Model();
        // Every attribute visited, the top-level one included, gets its own two-value discrete
        // scale, so Tree prints a scale string on each of its three lines.
        m->ForEachAttribute([](TLumoAttribute* a) {
            auto scale = std::make_unique<TLumoDiscreteScale>();
            scale->AddValue(QStringLiteral("nizka"));
            scale->AddValue(QStringLiteral("visoka"));
            a->SetScale(std::move(scale));
        });
        auto f = std::make_unique<TLumoFunction>();
        // The function is tied to its attribute before the attribute takes ownership of it through
        // the unique pointer.
        f->SetAttribute(m->First());
        m->First()->SetFunct(std::move(f));
        // Rule 3 gets a value that the tests later read back from saved, exported and reopened
        // copies.
        m->First()->Funct()->SetRuleValue(3, {1, 1, true});
        // These changes are made on the model directly rather than through the window's commands,
        // so the model is marked modified and the form refreshed by hand.
        m->Modify();
        form->UpdateForm();
        return form;
    }
    // One line per attribute in visiting order: Level spaces of indent, the name, a space, then
    // the scale string or nothing when there is no scale; equal lists mean the same shape, names
    // and scales.
    static QStringList Tree(TModelForm* AForm) {
        QStringList lines;
        AForm->Model()->ForEachAttribute([&](TLumoAttribute* a) {
            lines << QString(a->Level(), QLatin1Char(' ')) + a->Name() + QStringLiteral(" ") +
                         (a->Scale() != nullptr ? a->Scale()->ScaleString() : QString());
        });
        return lines;
    }
    // The first line without its line end, or an empty string when the file cannot be opened; the
    // tests use it to tell which XML declaration a save wrote.
    static QString FirstLine(const QString& APath) {
        QFile f(APath);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readLine()).trimmed() : QString();
    }
    // The queued choice answers the open dialog with the path and filter 1; the window read
    // becomes the active one and is returned, or null if the active window is not a model form.
    TModelForm* Open(const QString& APath) {
        asker->FileChoices.push_back({true, APath, 1});
        frame.Action(QStringLiteral("FileOpen"))->trigger();
        return qobject_cast<TModelForm*>(frame.ActiveModelWindow());
    }
    // The frame's actions are refreshed first, as the active window may have just been switched or
    // built.
    void SaveAs(const QString& APath, int AFilter) {
        asker->FileChoices.push_back({true, APath, AFilter});
        frame.UpdateActions();
        frame.Action(QStringLiteral("FileSaveAs"))->trigger();
    }

    // Members are built in declaration order, so the asker scope exists before the main form and
    // is destroyed after it.
    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
};

} // namespace

TEST_F(CoreFilesTest, NativeFileWrittenBySaveAsReadsBack) {
    TModelForm* form = BuildWindow();
    const QStringList tree = Tree(form);
    // The top-level attribute and its two inputs.
    ASSERT_EQ(tree.size(), 3);
    const QString path = dir.filePath(QStringLiteral("model.lmo"));
    // Filter 1 is the current native form, which starts with the UTF-8 declaration.
    SaveAs(path, 1);
    EXPECT_TRUE(asker->Boxes.isEmpty()) << asker->Texts().join(QLatin1Char('\n')).toStdString();
    // A successful save clears the modified flag.
    EXPECT_FALSE(form->Model()->Modified());
    EXPECT_EQ(FirstLine(path), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    TModelForm* again = Open(path);
    // Opening the file gives a second window rather than returning the one that saved it.
    ASSERT_NE(again, form);
    EXPECT_EQ(Tree(again), tree);
    EXPECT_EQ(again->Model()->First()->Funct()->RuleValue(3), (TRuleValue{1, 1, true}));
    // The reopened window starts with exactly one undo step.
    EXPECT_EQ(again->ModUndoCount(), 1);
}

TEST_F(CoreFilesTest, VersionOneEntryWritesThePlainDeclarationAndSaveKeepsIt) {
    TModelForm* form = BuildWindow();
    const QString path = dir.filePath(QStringLiteral("v1.lmo"));
    // Filter 4 writes the older form, whose declaration names no encoding.
    SaveAs(path, 4);
    EXPECT_EQ(FirstLine(path), QStringLiteral("<?xml version=\"1.0\"?>"));
    // The model is marked modified before FileSave; the file then keeps the declaration of the
    // form chosen at Save as.
    form->Model()->Modify();
    frame.Action(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(FirstLine(path), QStringLiteral("<?xml version=\"1.0\"?>"));
    EXPECT_EQ(Tree(Open(path)), Tree(form));
}

TEST_F(CoreFilesTest, EachWindowSavesInTheFormOfItsOwnFile) {
    // Window A is saved in the older 8-bit form, window B in the current one with a name the
    // 8-bit code page cannot hold.
    TModelForm* a = BuildWindow();
    const QString pathA = dir.filePath(QStringLiteral("a.lmo"));
    SaveAs(pathA, 4);
    TModelForm* b = BuildWindow();
    b->TreePage()->ModTreeView()->setCurrentItem(b->TreePage()->ModTreeView()->topLevelItem(0));
    b->TreePage()->AtrNameEdit()->setText(QStringLiteral("Ωmega"));
    const QString pathB = dir.filePath(QStringLiteral("b.lmo"));
    SaveAs(pathB, 1);
    // A's "Save as" in the older form again, then an edit made through a command in each.
    frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(a->parentWidget()));
    SaveAs(pathA, 4);
    for (TModelForm* form : {a, b}) {
        frame.MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(form->parentWidget()));
        form->TreePage()->ModTreeView()->setCurrentItem(
            form->TreePage()->ModTreeView()->topLevelItem(0));
        // The duplicate goes through the window's command, so each save follows an edit made the
        // way a user makes it.
        form->Action(QStringLiteral("ModDupItem"))->trigger();
        frame.Action(QStringLiteral("FileSave"))->trigger();
    }
    // Each file keeps its own form, although the two windows were saved one right after the other.
    EXPECT_EQ(FirstLine(pathA), QStringLiteral("<?xml version=\"1.0\"?>"));
    EXPECT_EQ(FirstLine(pathB), QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
    EXPECT_EQ(Open(pathB)->Model()->First()->Name(), QStringLiteral("Ωmega"));
}

TEST_F(CoreFilesTest, LifAndXmlFilesReadBackAndGetTheNativeName) {
    TModelForm* form = BuildWindow();
    const QStringList tree = Tree(form);
    // Filter 3 writes the .lif form and filter 2 the .xml form; each file is opened again right
    // after.
    for (const auto& [name, filter] : {std::pair{"m.lif", 3}, std::pair{"m.xml", 2}}) {
        const QString path = dir.filePath(QString::fromUtf8(name));
        SaveAs(path, filter);
        ASSERT_TRUE(QFile::exists(path)) << name;
        TModelForm* read = Open(path);
        // A model read from a foreign form is given the .lmo name beside it, so m.lif and m.xml
        // both map to m.lmo.
        EXPECT_EQ(read->LumoFileName(), dir.filePath(QStringLiteral("m.lmo"))) << name;
        EXPECT_EQ(Tree(read).size(), tree.size()) << name;
        EXPECT_EQ(read->Model()->First()->Name(), QStringLiteral("Ocena1")) << name;
    }
    // "Shrani" on the model read from the .xml writes the native file without a dialog.
    const int dialogs = static_cast<int>(asker->FileDialogs.size());
    // The window read last, from m.xml, is active; it already has a file name, so saving opens no
    // file dialog.
    frame.Action(QStringLiteral("FileSave"))->trigger();
    EXPECT_EQ(asker->FileDialogs.size(), dialogs);
    EXPECT_EQ(FirstLine(dir.filePath(QStringLiteral("m.lmo"))),
              QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"));
}

TEST_F(CoreFilesTest, ExportsWriteTheirFormats) {
    BuildWindow();
    const QString js = dir.filePath(QStringLiteral("m.js"));
    // Filter 5 is the JavaScript export.
    SaveAs(js, 5);
    EXPECT_TRUE(FirstLine(js).startsWith(QStringLiteral("LUMO.model = {")));
    const QString gml = dir.filePath(QStringLiteral("t.gml"));
    const QString tab = dir.filePath(QStringLiteral("t.tab"));
    // The two choices are taken in order: the first tree export writes GML with filter 1, the
    // second a table with filter 2.
    asker->FileChoices = {{true, gml, 1}, {true, tab, 2}};
    frame.Action(QStringLiteral("FileTreeExport"))->trigger();
    frame.Action(QStringLiteral("FileTreeExport"))->trigger();
    EXPECT_TRUE(QFile::exists(gml));
    EXPECT_TRUE(FirstLine(tab).contains(QStringLiteral("Ocena1")));
}

TEST_F(CoreFilesTest, FunctionExportedAndImportedThroughItsText) {
    TModelForm* form = BuildWindow();
    form->TreePage()->ModTreeView()->setCurrentItem(
        form->TreePage()->ModTreeView()->topLevelItem(0));
    // Actions are refreshed after the top-level item, which holds the function, is made current.
    frame.UpdateActions();
    const QString path = dir.filePath(QStringLiteral("f.dat"));
    asker->FileChoices = {{true, path, 1}};
    frame.Action(QStringLiteral("FileFncExport"))->trigger();
    ASSERT_TRUE(QFile::exists(path));
    TLumoFunction* f = form->Model()->First()->Funct();
    // Rule 3 is changed after the export, so the import has exactly one rule to change back; the
    // message box therefore ends with a change count of 1.
    f->SetRuleValue(3, {0, 0, true});
    asker->FileChoices = {{true, path, 1}};
    frame.Action(QStringLiteral("FileFncImport"))->trigger();
    // The function is looked up again after the import instead of reusing the earlier pointer.
    f = form->Model()->First()->Funct();
    EXPECT_EQ(f->RuleValue(3), (TRuleValue{1, 1, true}));
    ASSERT_FALSE(asker->Boxes.isEmpty());
    EXPECT_TRUE(
        asker->Boxes.last().Text.startsWith(QStringLiteral("Uvozi funkcijo: uvoženih pravil: ")));
    EXPECT_TRUE(asker->Boxes.last().Text.endsWith(QStringLiteral("od tega sprememb: 1")))
        << asker->Boxes.last().Text.toStdString();
}

TEST_F(CoreFilesTest, UndoRedoAndPasteWithTheNativeTextForm) {
    TModelForm* form = BuildWindow();
    const int steps = form->ModUndoCount();
    // At least the two ModAddItem commands of BuildWindow are on the undo list.
    ASSERT_GE(steps, 2);
    form->TreePage()->ModTreeView()->setCurrentItem(
        form->TreePage()->ModTreeView()->topLevelItem(0));
    form->Action(QStringLiteral("ModCopyItem"))->trigger();
    // Copy fills the subtree clipboard held by the main form.
    ASSERT_NE(frame.SubtreeClip(), nullptr);
    // Duplicating the top-level item gives the root a second input: 1 becomes 2, undo goes back to
    // 1 and redo to 2.
    form->Action(QStringLiteral("ModDupItem"))->trigger();
    EXPECT_EQ(form->Model()->Root()->InpCount(), 2);
    form->Action(QStringLiteral("ModUndoItem"))->trigger();
    EXPECT_EQ(form->Model()->Root()->InpCount(), 1);
    form->Action(QStringLiteral("ModRedoItem"))->trigger();
    ASSERT_EQ(form->Model()->Root()->InpCount(), 2);
    // The redone copy at index 1 carries the two inputs and the function of the original.
    EXPECT_EQ(form->Model()->Root()->Inputs(1)->InpCount(), 2);
    EXPECT_NE(form->Model()->Root()->Inputs(1)->Funct(), nullptr);
}

// The undo history keeps a model's options apart from its lines; undoing a change of the tree
// gives back the model, options and all, as its whole native text form holds it.
TEST_F(CoreFilesTest, UndoOfATreeChangeBringsBackTheOptionsExactly) {
    const QString example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");
    TModelForm* form = Open(example);
    ASSERT_NE(form, nullptr);
    ASSERT_GT(form->Model()->OptCount(), 2);
    const int tops = form->Model()->Root()->InpCount();
    QStringList before;
    // The whole native text form before the edit is what the undone model must match line for
    // line, options included.
    SaveAllToStringList(*form->Model(), before);
    QTreeWidget* tree = form->TreePage()->ModTreeView();
    tree->setCurrentItem(tree->topLevelItem(0));
    form->Action(QStringLiteral("ModDupItem"))->trigger();
    ASSERT_EQ(form->Model()->Root()->InpCount(), tops + 1);
    form->Action(QStringLiteral("ModUndoItem"))->trigger();
    ASSERT_EQ(form->Model()->Root()->InpCount(), tops);
    QStringList after;
    SaveAllToStringList(*form->Model(), after);
    EXPECT_EQ(after, before);
    // Redo must keep the option names that the undo restored.
    const QStringList names = form->Model()->Options().Texts();
    form->Action(QStringLiteral("ModRedoItem"))->trigger();
    EXPECT_EQ(form->Model()->Root()->InpCount(), tops + 1);
    EXPECT_EQ(form->Model()->Options().Texts(), names);
}

TEST_F(CoreFilesTest, TheExampleModelOpens) {
    const QString example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");
    // Without the example file the test is skipped rather than failed.
    if (!QFile::exists(example))
        GTEST_SKIP() << "no example model";
    TModelForm* form = Open(example);
    ASSERT_NE(form, nullptr);
    EXPECT_TRUE(asker->Boxes.isEmpty()) << asker->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(form->TreePage()->ModTreeView()->topLevelItemCount(), 0);
    EXPECT_GT(form->Model()->Statistics().Attributes, 3);
}

TEST_F(CoreFilesTest, BrokenFileIsReportedAndItsWindowGoes) {
    const QString path = dir.filePath(QStringLiteral("slab.lmo"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Well-formed XML with a root element the reader does not know.
    f.write("<?xml version=\"1.0\"?>\n<DRUGO>\n</DRUGO>\n");
    f.close();
    Open(path);
    // The failed window is removed by a deferred delete; sending those posted events now lets the
    // sub-window list be checked at once.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame.MdiArea()->subWindowList().isEmpty());
    // Exactly one error box reports the failure.
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkError);
    EXPECT_TRUE(asker->Boxes[0].Text.contains(QStringLiteral("Nepoznan format datoteke")))
        << asker->Boxes[0].Text.toStdString();
}

TEST_F(CoreFilesTest, OptionsExportedAndImportedByFilterEntry) {
    TModelForm* form = BuildWindow();
    TLumoModel* m = form->Model();
    m->AddOption(QStringLiteral("Prva"));
    TLumoAttributeList basic(false);
    m->Root()->CollectNonLinkedBasic(basic);
    // Option 0 is set on the first two non-linked basic attributes: the first to "1", the second
    // to "0".
    basic.Objects(0)->SetOptVal(0, QStringLiteral("1"));
    basic.Objects(1)->SetOptVal(0, QStringLiteral("0"));
    // Both export filters go through the same round: export, set the first value to "0", import,
    // and expect "1" back.
    for (int filter : {1, 2}) {
        const QString path = dir.filePath(QStringLiteral("opt%1.txt").arg(filter));
        asker->FileChoices = {{true, path, filter}};
        frame.Action(QStringLiteral("FileExport"))->trigger();
        ASSERT_TRUE(QFile::exists(path)) << filter;
        basic.Objects(0)->SetOptVal(0, QStringLiteral("0"));
        asker->FileChoices = {{true, path, filter}};
        frame.Action(QStringLiteral("FileImport"))->trigger();
        EXPECT_TRUE(asker->Boxes.isEmpty()) << asker->Texts().join(QLatin1Char('\n')).toStdString();
        // The import matches the existing option instead of appending a second one.
        EXPECT_EQ(m->OptCount(), 1) << filter;
        EXPECT_EQ(basic.Objects(0)->OptVal(0), QStringLiteral("1")) << filter;
    }
}
