// The frame and the model page used as a person uses them: real focus, keys, file dialogs and
// window arrangements, with the core's file layer and the example model.
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "ui/frame/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QScrollArea>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QWindow>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// The example model file, in the directory the build passes in as LUMO_EXAMPLES_DIR.
const QString Example = QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo");

class WindowUseTest : public ::testing::Test {
protected:
    // Each test shows the frame at a fixed size and waits until it is the active window, so focus
    // changes and key events behave as they do for a user.
    void SetUp() override {
        frame.resize(1280, 800);
        frame.show();
        QApplication::setActiveWindow(&frame);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    }
    // Both openers call UpdateForm before returning, so each test starts from a refreshed form.
    TModelForm* OpenNew() {
        auto* form = qobject_cast<TModelForm*>(frame.OpenModel(QString()));
        form->UpdateForm();
        return form;
    }
    TModelForm* OpenExample() {
        auto* form = qobject_cast<TModelForm*>(frame.OpenModel(Example));
        form->UpdateForm();
        return form;
    }
    static TTreePage* Tree(TModelForm* AForm) { return AForm->TreePage(); }
    static void Select(TModelForm* AForm, const QString& AName) {
        Tree(AForm)->ModTreeView()->setCurrentItem(
            Tree(AForm)->FindModNode(AForm->Model()->AttributeByName(AName)));
    }
    // Counts every attribute ForEachAttribute visits; a new model counts 1, as three adds below
    // reach 4.
    static int Attributes(TModelForm* AForm) {
        int n = 0;
        AForm->Model()->ForEachAttribute([&](TLumoAttribute*) { ++n; });
        return n;
    }
    /// What opening a menu or clicking elsewhere does to the focused text box.
    static void MoveFocusAway(TModelForm* AForm) {
        Tree(AForm)->ModTreeView()->setFocus();
        // Processing events lets the text box's focus-out handling run before the next command.
        QApplication::processEvents();
    }

    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
};

} // namespace

TEST_F(WindowUseTest, UndoAndRedoReturnEveryStepAfterAdding) {
    TModelForm* form = OpenNew();
    Tree(form)->ModTreeView()->setCurrentItem(Tree(form)->ModTreeView()->topLevelItem(0));
    for (int i = 0; i < 3; ++i) {
        // The first top-level item is made current again before each add, so all three new
        // attributes go under it.
        Tree(form)->ModTreeView()->setCurrentItem(Tree(form)->ModTreeView()->topLevelItem(0));
        form->Action(QStringLiteral("ModAddItem"))->trigger();
        // After adding, the name box has the focus with the new name selected.
        EXPECT_EQ(QApplication::focusWidget(), Tree(form)->AtrNameEdit());
        EXPECT_EQ(Tree(form)->AtrNameEdit()->selectedText(), QStringLiteral("Novi"));
    }
    EXPECT_EQ(Attributes(form), 4);
    QList<int> counts;
    // Focus is moved away before each command, as a menu would do, so a pending name edit is
    // settled first.
    for (const char* command : {"ModUndoItem", "ModUndoItem", "ModRedoItem", "ModRedoItem"}) {
        MoveFocusAway(form);
        form->Action(QString::fromUtf8(command))->trigger();
        counts << Attributes(form);
    }
    // Each undo removes one added attribute and each redo puts one back, from 4 down to 2 and up
    // again.
    EXPECT_EQ(counts, QList<int>({3, 2, 3, 4}));
}

TEST_F(WindowUseTest, ReloadingTheModelOnUndoIsNoEdit) {
    TModelForm* form = OpenExample();
    Select(form, QStringLiteral("VZDR"));
    QLineEdit* name = Tree(form)->AtrNameEdit();
    name->setFocus();
    name->end(false);
    // Typing at the end of VZDR and leaving with Tab renames it to VZDRABC.
    QTest::keyClicks(name, QStringLiteral("ABC"));
    QTest::keyClick(name, Qt::Key_Tab);
    ASSERT_NE(form->Model()->AttributeByName(QStringLiteral("VZDRABC")), nullptr);
    // Undo reloads the model as it was, with VZDR again.
    form->Action(QStringLiteral("ModUndoItem"))->trigger();
    EXPECT_NE(form->Model()->AttributeByName(QStringLiteral("VZDR")), nullptr);
    // Opening "Urejanje" moves the focus; redo stays possible and nothing new can be undone.
    MoveFocusAway(form);
    // The focus leaving the name box after the reload must count as no edit, otherwise redo would
    // turn off.
    form->UpdateForm();
    EXPECT_TRUE(form->Action(QStringLiteral("ModRedoItem"))->isEnabled());
    form->Action(QStringLiteral("ModRedoItem"))->trigger();
    EXPECT_NE(form->Model()->AttributeByName(QStringLiteral("VZDRABC")), nullptr);
}

TEST_F(WindowUseTest, CtrlInsertAddsAnAttributeWhateverHasTheFocus) {
    TModelForm* form = OpenNew();
    Tree(form)->ModTreeView()->setCurrentItem(Tree(form)->ModTreeView()->topLevelItem(0));
    Tree(form)->ModTreeView()->setFocus();
    for (int i = 0; i < 3; ++i) {
        Tree(form)->ModTreeView()->setCurrentItem(Tree(form)->ModTreeView()->topLevelItem(0));
        // The key goes to whatever widget holds the focus; after the first add that is the name
        // box, yet each press still adds one attribute.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Insert, Qt::ControlModifier);
    }
    EXPECT_EQ(Attributes(form), 4);
    // A text box keeps the keys a user expects of it.
    QLineEdit* name = Tree(form)->AtrNameEdit();
    name->setFocus();
    name->selectAll();
    // Ctrl+C in the name box copies its text and adds nothing, so the count stays 4.
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), name->text());
    EXPECT_EQ(Attributes(form), 4);
}

TEST_F(WindowUseTest, DestructiveQuestionsDefaultToNo) {
    TModelForm* form = OpenExample();
    Select(form, QStringLiteral("CENA"));
    form->Action(QStringLiteral("ModDelItem"))->trigger();
    ASSERT_EQ(asker->Boxes.size(), 1);
    // A delete question carries Yes and No with No as the default.
    EXPECT_EQ(asker->Boxes[0].Buttons, bbYesNoDefaultNo);
    EXPECT_NE(form->Model()->AttributeByName(QStringLiteral("NAKUP")), nullptr);
}

TEST_F(WindowUseTest, CollapsingMovesTheSelectionToTheVisibleAncestor) {
    TModelForm* form = OpenExample();
    Select(form, QStringLiteral("NAKUP"));
    while (form->Action(QStringLiteral("ModCollapseItem"))->isEnabled())
        form->Action(QStringLiteral("ModCollapseItem"))->trigger();
    TLumoAttribute* shown = Tree(form)->SelectedAttribute();
    ASSERT_NE(shown, nullptr);
    // The selection ends on an attribute directly under the root, and the name box shows that
    // attribute.
    EXPECT_TRUE(shown->Parent()->IsRoot()) << shown->Name().toStdString();
    EXPECT_EQ(Tree(form)->AtrNameEdit()->text(), shown->Name());
}

TEST_F(WindowUseTest, CaptionShowsTheModifiedMark) {
    TModelForm* form = OpenNew();
    form->Model()->Modify();
    form->UpdateForm();
    // The form's caption keeps a literal [*] after the model name.
    EXPECT_EQ(form->Caption(), QStringLiteral("Ocena1 [*]"));
    form->Maximize();
    // Processing events lets the maximized window's title reach the frame's native window.
    QApplication::processEvents();
    // What the title bar shows: Qt's placeholder is escaped, so the mark stays.
    EXPECT_TRUE(frame.windowHandle()->title().contains(QStringLiteral("Ocena1 [*]")))
        << frame.windowHandle()->title().toStdString();
    // Emitting aboutToShow stands for opening the window menu before its entries are read.
    Q_EMIT frame.WindowMenu()->aboutToShow();
    QStringList entries;
    for (QAction* a : frame.WindowMenu()->actions())
        entries << a->text();
    EXPECT_TRUE(entries.contains(QStringLiteral("&1 Ocena1 [*]")))
        << entries.join('|').toStdString();
}

TEST_F(WindowUseTest, FailedOpenLeavesTheOtherWindowsMaximized) {
    TModelForm* form = OpenExample();
    auto* sub = qobject_cast<QMdiSubWindow*>(form->parentWidget());
    ASSERT_TRUE(sub->isMaximized());
    QFile in(Example);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QString cut = dir.filePath(QStringLiteral("cut.lmo"));
    QFile out(cut);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    // The first 2000 bytes of the example make a cut-off file whose open must fail.
    out.write(in.readAll().left(2000));
    out.close();
    // The asker answers the open dialog with the cut file.
    asker->FileChoices.push_back({true, cut, 1});
    frame.Action(QStringLiteral("FileOpen"))->trigger();
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_TRUE(asker->Boxes[0].Text.contains(cut)) << asker->Boxes[0].Text.toStdString();
    // The failed open adds no window, and the one already open stays maximized.
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(sub->isMaximized());
}

TEST_F(WindowUseTest, TiledWindowsKeepTheTreeReadableAndScroll) {
    QList<TModelForm*> forms;
    for (int i = 0; i < 5; ++i)
        forms << OpenExample();
    // Five windows are tiled vertically, then horizontally, and every tree must stay at least 100
    // pixels wide.
    for (const char* command : {"WindowTileV", "WindowTileH"}) {
        frame.Action(QString::fromUtf8(command))->trigger();
        QApplication::processEvents();
        for (TModelForm* form : forms) {
            EXPECT_GE(Tree(form)->ModTreeView()->width(), 100) << command;
            // Below the minimum sizes the page scrolls instead of overlapping its controls.
            auto* scroll = form->findChild<QScrollArea*>(QStringLiteral("ModScrollArea"));
            ASSERT_NE(scroll, nullptr);
            EXPECT_GE(scroll->widget()->width(), scroll->widget()->minimumSizeHint().width());
            EXPECT_GE(scroll->widget()->height(), scroll->widget()->minimumSizeHint().height());
        }
    }
}

TEST_F(WindowUseTest, HelpSaysSoWhenTheGuideIsMissing) {
    frame.SetHelpFiles({dir.filePath(QStringLiteral("none.html"))});
    frame.Action(QStringLiteral("HelpContents"))->trigger();
    // No URL is handed out for a missing guide; one error box naming the file is shown instead.
    EXPECT_TRUE(asker->Urls.isEmpty());
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkError);
    EXPECT_TRUE(asker->Boxes[0].Text.contains(QStringLiteral("none.html")));
}

TEST(SaveDialog, FilterEntryGivesTheExtensionAndTheEntry) {
    // Entries alternate description and pattern, separated by bars, and are numbered from 1.
    const QString filter = QStringLiteral(
        "Odločitveni model LUMO (*.lmo)|*.lmo|Model ORVA (*.xml)|*.xml|LUM ASCII Interchange "
        "(*.lif)|*.lif|LUMO verzija 1 (*.lmo)|*.lmo|JavaScript  (samo model brez variant) "
        "(*.js)|*.js|Vse datoteke (*.*)|*.*");
    const struct {
        const char* name;
        int entry;
        const char* result;
    } cases[] = {
        {"x", 1, "x.lmo"}, {"x", 2, "x.xml"},     {"x", 3, "x.lif"},         {"x", 5, "x.js"},
        {"x", 6, "x.lmo"}, {"x.dat", 2, "x.dat"}, {"a.b/x", 3, "a.b/x.lif"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            WithFilterExtension(QString::fromUtf8(c.name), filter, c.entry, QStringLiteral("lmo")),
            QString::fromUtf8(c.result))
            << c.name << " " << c.entry;
    const QStringList filters = QtNameFilters(filter);
    // Qt hands back the entry with its blanks simplified.
    EXPECT_EQ(FilterIndexOf(filters, filters[4].simplified()), 5);
    // A text that matches no entry gives entry 1.
    EXPECT_EQ(FilterIndexOf(filters, QStringLiteral("nothing")), 1);
}

TEST_F(WindowUseTest, SaveAsWritesTheFormatOfTheChosenEntry) {
    TModelForm* form = OpenExample();
    // The program's own dialog asker, its file dialog answered as a person would.
    std::unique_ptr<TAsker> scripted = SetAsker(nullptr);
    const struct {
        int entry;
        const char* name;
        const char* file;
        const char* begins;
    } cases[] = {
        {5, "x7", "x7.js", "LUMO.model = {"}, {2, "x2", "x2.xml", ""}, {3, "x3", "x3.lif", ""}};
    for (const auto& c : cases) {
        // The zero-delay timer fires once SaveFileAs's modal dialog is running; it picks the entry
        // (nameFilters counts from 0) and a name without extension, then accepts.
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->selectNameFilter(dialog->nameFilters()[c.entry - 1]);
            dialog->selectFile(dir.filePath(QString::fromUtf8(c.name)));
            QMetaObject::invokeMethod(dialog, "accept");
        });
        form->SaveFileAs();
        QFile written(dir.filePath(QString::fromUtf8(c.file)));
        ASSERT_TRUE(written.open(QIODevice::ReadOnly)) << c.file;
        const QByteArray text = written.readAll();
        EXPECT_TRUE(text.startsWith(c.begins)) << c.file << ": " << text.left(40).toStdString();
        // None of the written files may start with this XML header.
        EXPECT_FALSE(text.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LUMO"))
            << c.file;
        // No .lmo file appears beside the name, so the chosen entry's extension was used.
        EXPECT_FALSE(QFile::exists(dir.filePath(QString::fromUtf8(c.name) + ".lmo")));
    }
    SetAsker(std::move(scripted));
}
