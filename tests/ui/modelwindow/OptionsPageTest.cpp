/*
 * Exercises the option page of a model window on the car model the fixture builds, where options
 * A, B and C hold Varnost 2/0/1, Udobje 2/1/empty and Cena 1/2/2 as value indices. Each test opens
 * a window through the frame, switches it to the option page, puts the cursor on a cell and then
 * drives the page by keys, actions, button clicks or emitted signals. Results are read back from
 * the model's option values, the page's grid model and the page's option history. Queued asker
 * answers stand in for the questions, and the frame's option clip is shared by every window the
 * frame opens.
 */
#include "ui/modelwindow/OptionsPage.h"

#include "OptionPagesFixture.h"
#include "ui/modelwindow/OptionsTableModel.h"
#include "ui/modelwindow/TreePage.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Adds the window under test to the shared fixture, so a test can reach the form's actions after
// CarPage has handed back only the page.
class OptionsPageTest : public OptionPagesTest {
protected:
    /// The car model on the option page with cell (ARow, AOpt) current.
    TOptionsPage* CarPage(int ARow = 0, int AOpt = 0) {
        form = OpenCar();
        EXPECT_NE(form, nullptr);
        form->SetActivePage(TModelForm::pgOptions);
        TOptionsPage* page = form->OptionsPage();
        // The row is a basic attribute in option-grid order (Varnost, Udobje, Cena) and the column
        // an option index; the defaults put the cursor on Varnost of A.
        page->SetCurrentCell(ARow, AOpt);
        return page;
    }
    // Set by CarPage or by the test itself and read by the fixture's helpers through each test
    // body.
    TModelForm* form = nullptr;
};

} // namespace

TEST_F(OptionsPageTest, GridShowsTheBasicAttributesAndTheOptionNames) {
    TOptionsPage* page = CarPage();
    TOptionsTableModel* grid = page->GridModel();
    ASSERT_EQ(grid->rowCount(), 3);
    ASSERT_EQ(grid->columnCount(), 3);
    // The vertical header follows the option-grid order, so row 2 is the second Cena and not the
    // one under Avto.
    EXPECT_EQ(grid->headerData(0, Qt::Vertical).toString(), QStringLiteral("Varnost"));
    EXPECT_EQ(grid->headerData(2, Qt::Vertical).toString(), QStringLiteral("Cena"));
    EXPECT_EQ(grid->headerData(1, Qt::Horizontal).toString(), QStringLiteral("B"));
    // The name of the value; "*" for an undefined one.
    EXPECT_EQ(grid->index(0, 0).data().toString(), QStringLiteral("visoka"));
    // Row 1 is Udobje and column 2 is option C, whose value was built empty, so the grid shows the
    // star.
    EXPECT_EQ(grid->index(1, 2).data().toString(), QStringLiteral("*"));
    EXPECT_TRUE(page->OptGrid()->horizontalHeader()->font().bold());
    EXPECT_TRUE(page->OptGrid()->verticalHeader()->font().bold());
    // Rows as high as "Hj" plus 4 pixels.
    // The first showing fitted the columns to their texts.
    EXPECT_EQ(page->OptGrid()->columnWidth(0), page->OptGrid()->FittedWidth(0));
    const QFontMetrics fm(page->OptGrid()->font());
    const int height = page->OptGrid()->rowHeight(0);
    EXPECT_EQ(height, fm.boundingRect(QStringLiteral("Hj")).height() + 4);
    // The window-wide font size: larger text, rows grown by as much, headers still bold.
    const int size = page->OptGrid()->font().pointSize();
    // Two presses of the frame's enlarge action raise the grid's point size by one each, as the
    // next check expects.
    frame.Action(QStringLiteral("WindowFontEnlarge"))->trigger();
    frame.Action(QStringLiteral("WindowFontEnlarge"))->trigger();
    EXPECT_EQ(page->OptGrid()->font().pointSize(), size + 2);
    EXPECT_TRUE(page->OptGrid()->horizontalHeader()->font().bold());
    EXPECT_EQ(page->OptGrid()->horizontalHeader()->font().pointSize(), size + 2);
    // The row keeps its margin over the text: it grows by exactly the change in the font's line
    // height.
    EXPECT_EQ(page->OptGrid()->rowHeight(0),
              height + QFontMetrics(page->OptGrid()->font()).height() - fm.height());
}

TEST_F(OptionsPageTest, WithoutOptionsOnlyAddIsEnabled) {
    form = OpenNew();
    form->SetActivePage(TModelForm::pgOptions);
    // A new model has no options, so the grid has no columns and no cell can be current.
    EXPECT_EQ(form->OptionsPage()->GridModel()->columnCount(), 0);
    EXPECT_TRUE(Enabled(form, "AddOptItem"));
    for (const char* name : {"OptDelItem", "OptCutItem", "OptCopyItem", "OptDupItem",
                             "OptPasteItem", "OptLeftItem", "OptRightItem", "OptUndoItem"})
        EXPECT_FALSE(Enabled(form, name)) << name;
    // The name box is off too, as there is no option to rename.
    EXPECT_FALSE(form->OptionsPage()->OptNameEdit()->isEnabled());
    form->OptionsPage()->OptAddBtn()->click();
    // The button adds one option with the default name and makes it current.
    EXPECT_EQ(OptionNames(form), QStringList{QStringLiteral("Nova")});
    EXPECT_EQ(form->OptionsPage()->CurrentOption(), 0);
    EXPECT_TRUE(Enabled(form, "OptDelItem"));
    // As in model undo, the first change of a new model cannot be undone.
    EXPECT_FALSE(Enabled(form, "OptUndoItem"));
}

TEST_F(OptionsPageTest, AddButtonInsertsAfterTheCurrentOptionTheMenuEntryInItsPlace) {
    TOptionsPage* page = CarPage(0, 1);
    // With B at index 1 current, the button inserts at index 2.
    page->OptAddBtn()->click();
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "Nova", "C"}));
    EXPECT_EQ(page->CurrentOption(), 2);
    // Varnost of the new option is empty, and the others keep their built values 2, 0 and 1.
    EXPECT_EQ(Values(Basic(form, 0), 4), QStringList({"2", "0", "", "1"}));

    page->SetCurrentCell(0, 1);
    // The menu entry inserts at the current index 1 instead, pushing B to index 2.
    ASSERT_TRUE(Trigger(form, "AddOptItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "Nova", "B", "Nova", "C"}));
    EXPECT_EQ(page->CurrentOption(), 1);
    EXPECT_EQ(page->GridModel()->columnCount(), 5);
    // The button on the last option appends.
    page->SetCurrentCell(0, 4);
    page->OptAddBtn()->click();
    EXPECT_EQ(OptionNames(form).last(), QStringLiteral("Nova"));
    EXPECT_EQ(page->CurrentOption(), 5);
}

TEST_F(OptionsPageTest, DigitsEnterValuesAndMoveDownStarClearsOthersDoNothing) {
    TOptionsPage* page = CarPage(0, 0);
    QSignalSpy changed(page->GridModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(page->GridModel(), &QAbstractItemModel::modelReset);
    // Digit key n enters the n-th value, stored as index n-1, so '1' on Varnost of A stores "0"
    // and moves the cursor one row down.
    QTest::keyClick(page->OptGrid(), '1');
    EXPECT_EQ(Basic(form, 0)->OptVal(0), QStringLiteral("0"));
    EXPECT_EQ(page->CurrentRow(), 1);
    // Only the cell entered is refreshed.
    ASSERT_EQ(changed.count(), 1);
    // Both ends of the changed range are the one cell (0, 0).
    EXPECT_EQ(changed[0][0].toModelIndex(), page->GridModel()->index(0, 0));
    EXPECT_EQ(changed[0][1].toModelIndex(), page->GridModel()->index(0, 0));
    // No reset, so the grid is not rebuilt for a single value.
    EXPECT_EQ(reset.count(), 0);

    // Three values: "4" is no value and does nothing.
    QTest::keyClick(page->OptGrid(), '4');
    // Udobje of A keeps its built "2" and the cursor stays on row 1.
    EXPECT_EQ(Basic(form, 1)->OptVal(0), QStringLiteral("2"));
    EXPECT_EQ(page->CurrentRow(), 1);
    // The star clears the value and moves down just as a digit does.
    QTest::keyClick(page->OptGrid(), '*');
    EXPECT_EQ(Basic(form, 1)->OptVal(0), QString());
    EXPECT_EQ(page->CurrentRow(), 2);
    // On the last row the cursor stays.
    QTest::keyClick(page->OptGrid(), '3');
    // '3' is the last of three values, index "2", entered on the Cena row.
    EXPECT_EQ(Basic(form, 2)->OptVal(0), QStringLiteral("2"));
    EXPECT_EQ(page->CurrentRow(), 2);
    // The keys work in the value box too.
    QTest::keyClick(page->OptValEdit(), '2');
    // '2' in the value box stores index "1" in the current cell, the same cell since the cursor
    // stayed.
    EXPECT_EQ(Basic(form, 2)->OptVal(0), QStringLiteral("1"));
    // The value it already has is no edit.
    const int steps = page->OptUndo().Count();
    QTest::keyClick(page->OptValEdit(), '2');
    EXPECT_EQ(page->OptUndo().Count(), steps);
    // The edits leave the model modified, and Evaluate still returns true.
    EXPECT_TRUE(form->Model()->Modified());
    EXPECT_TRUE(form->Model()->Evaluate());
}

TEST_F(OptionsPageTest, ValueBoxAndPopupMenuListTheValuesAndEnterThem) {
    // Cell (2, 1) is Cena of B, built as index 2, "nizka".
    TOptionsPage* page = CarPage(2, 1);
    QComboBox* box = page->OptValEdit();
    ASSERT_TRUE(box->isEnabled());
    // Three values plus the star that stands for an undefined one.
    ASSERT_EQ(box->count(), 4);
    EXPECT_EQ(box->itemText(0), QStringLiteral("visoka"));
    EXPECT_EQ(box->itemText(3), QStringLiteral("*"));
    EXPECT_EQ(box->currentIndex(), 2);
    // Emitting activated stands for a user's pick; item 0 stores index "0" and the box follows it.
    Q_EMIT box->activated(0);
    EXPECT_EQ(Basic(form, 2)->OptVal(1), QStringLiteral("0"));
    EXPECT_EQ(box->currentIndex(), 0);

    QStringList captions;
    for (QAction* item : page->ValEditMenu()->actions())
        captions << item->text();
    // Menu captions number the values from 1 and mark both the number and the name as
    // accelerators, with the star last.
    EXPECT_EQ(captions, QStringList({"&1 &visoka", "&2 &srednja", "&3 &nizka", "&*"}));
    page->ValEditMenu()->actions()[1]->trigger();
    EXPECT_EQ(Basic(form, 2)->OptVal(1), QStringLiteral("1"));
    // Entry 3 is the star, which clears the value and puts the star back in the grid.
    page->ValEditMenu()->actions()[3]->trigger();
    EXPECT_EQ(Basic(form, 2)->OptVal(1), QString());
    EXPECT_EQ(page->GridModel()->index(2, 1).data().toString(), QStringLiteral("*"));
}

TEST_F(OptionsPageTest, CellDropDownEntersTheChosenValueOnly) {
    TOptionsPage* page = CarPage(1, 0);
    const QModelIndex cell = page->GridModel()->index(1, 0);
    page->OptGrid()->edit(cell);
    // The grid's cell editor is found by its object name among the grid's children.
    auto* editor = page->OptGrid()->findChild<QComboBox*>(QStringLiteral("CellValueEdit"));
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->count(), 4);
    // It opens on Udobje of A, whose built index is 2.
    EXPECT_EQ(editor->currentIndex(), 2);
    Q_EMIT editor->activated(0);
    EXPECT_EQ(Basic(form, 1)->OptVal(0), QStringLiteral("0"));
    const int steps = page->OptUndo().Count();

    // An editor left without a choice enters nothing.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // The first editor's deferred deletion has just run, so findChild below can only find the new
    // one.
    page->OptGrid()->edit(cell);
    editor = page->OptGrid()->findChild<QComboBox*>(QStringLiteral("CellValueEdit"));
    ASSERT_NE(editor, nullptr);
    // setCurrentIndex does not emit activated, so Return commits no choice: the value stays index
    // 0 and no history state is added.
    editor->setCurrentIndex(2);
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_EQ(Basic(form, 1)->OptVal(0), QStringLiteral("0"));
    EXPECT_EQ(page->OptUndo().Count(), steps);
}

TEST_F(OptionsPageTest, NameBoxRenamesAtEveryKeystrokeAndEscapeRestores) {
    TOptionsPage* page = CarPage(0, 1);
    QLineEdit* edit = page->OptNameEdit();
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    const int steps = page->OptUndo().Count();
    QFocusEvent in(QEvent::FocusIn);
    // The focus-in is sent by hand, as the frame is never shown in this test.
    QApplication::sendEvent(edit, &in);
    edit->setCursorPosition(1);
    // Each keystroke renames the option, so "x" and "y" add two history states.
    QTest::keyClicks(edit, QStringLiteral("xy"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "Bxy", "C"}));
    EXPECT_EQ(page->GridModel()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bxy"));
    EXPECT_EQ(page->OptUndo().Count(), steps + 2);
    // Escape puts back "B", and that restore is itself a third state rather than an undo.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("B"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(page->OptUndo().Count(), steps + 3);
    // A click on an option's header makes its column current for the name box.
    Q_EMIT page->OptGrid()->horizontalHeader()->sectionClicked(2);
    EXPECT_EQ(page->CurrentOption(), 2);
    EXPECT_EQ(edit->text(), QStringLiteral("C"));
}

TEST_F(OptionsPageTest, DeleteAndCutAskFirstAndCutCopiesEvenWhenDeclined) {
    TOptionsPage* page = CarPage(0, 1);
    // Answers are taken in order, one per question; No leaves B in place.
    asker->Answers.push_back(ansNo);
    ASSERT_TRUE(Trigger(form, "OptDelItem"));
    EXPECT_EQ(asker->Texts().last(), QStringLiteral("Želite zbrisati varianto \"B\"?"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    asker->Answers.push_back(ansYes);
    ASSERT_TRUE(Trigger(form, "OptDelItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "C"}));
    // The Cena row after deleting B keeps A's "1" and C's "2".
    EXPECT_EQ(Values(Basic(form, 2), 2), QStringList({"1", "2"}));
    // C moves into B's index 1 and stays current.
    EXPECT_EQ(page->CurrentOption(), 1);

    asker->Answers.push_back(ansNo);
    ASSERT_TRUE(Trigger(form, "OptCutItem"));
    // The clip holds the name and then each basic attribute's value in grid order, with C's empty
    // Udobje as an empty string.
    EXPECT_EQ(frame.OptionClip(), QStringList({"C", "1", "", "2"}));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "C"}));
    asker->Answers.push_back(ansYes);
    ASSERT_TRUE(Trigger(form, "OptCutItem"));
    // Cutting option 1 of two leaves the current index at 0, the only option left.
    EXPECT_EQ(OptionNames(form), QStringList{"A"});
    EXPECT_EQ(page->CurrentOption(), 0);
    asker->Answers.push_back(ansYes);
    ASSERT_TRUE(Trigger(form, "OptDelItem"));
    EXPECT_EQ(form->Model()->OptCount(), 0);
    // With no options left, delete turns off again.
    EXPECT_FALSE(Enabled(form, "OptDelItem"));
}

TEST_F(OptionsPageTest, CopyPasteAndDuplicateGoThroughTheFrameClipboard) {
    TOptionsPage* page = CarPage(0, 1);
    // The frame's clip is empty at the start, so paste is off.
    EXPECT_FALSE(Enabled(form, "OptPasteItem"));
    ASSERT_TRUE(Trigger(form, "OptCopyItem"));
    EXPECT_EQ(frame.OptionClip(), QStringList({"B", "0", "1", "2"}));
    // The pasted option takes the current one's place.
    page->SetCurrentCell(0, 0);
    // Paste at index 0 inserts there, so A shifts to index 1.
    ASSERT_TRUE(Trigger(form, "OptPasteItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"B", "A", "B", "C"}));
    // Varnost now reads B's "0" in front of the built 2, 0, 1.
    EXPECT_EQ(Values(Basic(form, 0), 4), QStringList({"0", "2", "0", "1"}));
    EXPECT_EQ(page->CurrentOption(), 0);
    // A duplicate goes in before the option copied.
    page->SetCurrentCell(1, 3);
    // Cell (1, 3) is Udobje of C; the copy goes in at index 3 and becomes current, and both Cs
    // have Udobje empty.
    ASSERT_TRUE(Trigger(form, "OptDupItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"B", "A", "B", "C", "C"}));
    EXPECT_EQ(Values(Basic(form, 1), 5), QStringList({"1", "2", "1", "", ""}));
    EXPECT_EQ(page->CurrentOption(), 3);

    // Into another window with the same basic attributes, by position.
    TModelForm* other = OpenCar();
    other->SetActivePage(TModelForm::pgOptions);
    other->OptionsPage()->SetCurrentCell(0, 2);
    // The clip now holds C, as the duplicate went through it; pasted at index 2 it stands in front
    // of that window's C.
    ASSERT_TRUE(Trigger(other, "OptPasteItem"));
    EXPECT_EQ(OptionNames(other), QStringList({"A", "B", "C", "C"}));
}

TEST_F(OptionsPageTest, MoveLeftAndRightCarryTheValuesAndTheCursor) {
    TOptionsPage* page = CarPage(1, 0);
    // Option 0 cannot move further left.
    EXPECT_FALSE(Enabled(form, "OptLeftItem"));
    EXPECT_TRUE(Enabled(form, "OptRightItem"));
    // A swaps with B, and the Udobje row carries each option's values with it.
    ASSERT_TRUE(Trigger(form, "OptRightItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"B", "A", "C"}));
    EXPECT_EQ(Values(Basic(form, 1), 3), QStringList({"1", "2", ""}));
    EXPECT_EQ(page->CurrentOption(), 1);
    // The cursor follows the moved option to column 1 and keeps its row.
    EXPECT_EQ(page->CurrentRow(), 1);
    page->SetCurrentCell(0, 2);
    // Column 2 is the last, so right is off.
    EXPECT_FALSE(Enabled(form, "OptRightItem"));
    // C at index 2 moves left past A; the cursor follows it to index 1 and A's header shifts to
    // column 2.
    ASSERT_TRUE(Trigger(form, "OptLeftItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"B", "C", "A"}));
    EXPECT_EQ(page->CurrentOption(), 1);
    EXPECT_EQ(page->GridModel()->headerData(2, Qt::Horizontal).toString(), QStringLiteral("A"));
}

TEST_F(OptionsPageTest, OptionHistoryKeepsTwentyStatesAndStopsAtTheOldest) {
    TOptionsPage* page = CarPage(0, 0);
    // Loading started the history with the options as read.
    EXPECT_EQ(page->OptUndo().Count(), 1);
    EXPECT_FALSE(Enabled(form, "OptUndoItem"));
    // Twenty-five renames of option A add one state each, 26 states in all, of which only
    // MaxOptUndo are kept.
    for (int i = 1; i <= 25; ++i)
        page->OptNameEditChange(QStringLiteral("N%1").arg(i));
    EXPECT_EQ(page->OptUndo().Count(), TOptionUndo::MaxOptUndo);
    int undone = 0;
    while (Trigger(form, "OptUndoItem"))
        ++undone;
    // Twenty kept states allow 19 undos; the six oldest, the loaded names and N1 to N5, were
    // dropped, so the oldest left is N6.
    EXPECT_EQ(undone, 19);
    EXPECT_EQ(OptionNames(form).first(), QStringLiteral("N6"));
    EXPECT_FALSE(Enabled(form, "OptUndoItem"));
    int redone = 0;
    while (Trigger(form, "OptRedoItem"))
        ++redone;
    // Redo walks the same 19 steps back to N25.
    EXPECT_EQ(redone, 19);
    EXPECT_EQ(OptionNames(form).first(), QStringLiteral("N25"));
    // A new change after undoing drops the states that could have been redone.
    Trigger(form, "OptUndoItem");
    Trigger(form, "OptUndoItem");
    page->OptNameEditChange(QStringLiteral("new"));
    EXPECT_FALSE(Enabled(form, "OptRedoItem"));
    // Two undone states are dropped and the new one is added: 20 - 2 + 1 = 19.
    EXPECT_EQ(page->OptUndo().Count(), TOptionUndo::MaxOptUndo - 1);
}

TEST_F(OptionsPageTest, UndoPutsBackValuesAndTheCellTheyWereEnteredIn) {
    TOptionsPage* page = CarPage(1, 2);
    // '1' enters index "0" on Udobje of C and moves the cursor to row 2.
    QTest::keyClick(page->OptGrid(), '1');
    page->SetCurrentCell(0, 0);
    // The menu entry inserts at the current index 0, in front of A.
    ASSERT_TRUE(Trigger(form, "AddOptItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"Nova", "A", "B", "C"}));
    ASSERT_TRUE(Trigger(form, "OptUndoItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Basic(form, 1)->OptVal(2), QStringLiteral("0"));
    // The cell stored with the state: where the value was entered (the cursor then moved on).
    EXPECT_EQ(page->CurrentOption(), 2);
    EXPECT_EQ(page->CurrentRow(), 1);
    ASSERT_TRUE(Trigger(form, "OptUndoItem"));
    // The second undo reaches the state before the entry, where Udobje of C was empty.
    EXPECT_EQ(Basic(form, 1)->OptVal(2), QString());
    EXPECT_EQ(page->GridModel()->index(1, 2).data().toString(), QStringLiteral("*"));
    ASSERT_TRUE(Trigger(form, "OptRedoItem"));
    ASSERT_TRUE(Trigger(form, "OptRedoItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"Nova", "A", "B", "C"}));
    // Two redos restore both steps, and the grid is back to four columns.
    EXPECT_EQ(page->GridModel()->columnCount(), 4);
}

TEST_F(OptionsPageTest, EveryModelSnapshotStartsTheOptionHistoryAnew) {
    TOptionsPage* page = CarPage(0, 0);
    // A rename gives the history a second state, so undo turns on.
    page->OptNameEditChange(QStringLiteral("A1"));
    EXPECT_TRUE(Enabled(form, "OptUndoItem"));
    form->SetActivePage(TModelForm::pgModel);
    // Adding an attribute under Stroški takes a model snapshot.
    form->TreePage()->ModTreeView()->setCurrentItem(
        form->TreePage()->FindModNode(Att(form, QStringLiteral("Stroški"))));
    ASSERT_TRUE(Trigger(form, "ModAddItem"));
    // The snapshot restarts the option history with the current options as its only state.
    EXPECT_EQ(page->OptUndo().Count(), 1);
    EXPECT_FALSE(Enabled(form, "OptUndoItem"));

    // Option edits after a model snapshot survive a model undo and redo.
    form->SetActivePage(TModelForm::pgOptions);
    page->SetCurrentCell(0, 1);
    page->OptNameEditChange(QStringLiteral("X"));
    form->SetActivePage(TModelForm::pgModel);
    // Model undo goes back before the added attribute and brings back A, B, C, without the A1
    // rename made before the snapshot.
    ASSERT_TRUE(Trigger(form, "ModUndoItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Att(form, QStringLiteral("Novi")), nullptr);
    ASSERT_TRUE(Trigger(form, "ModRedoItem"));
    // Model redo restores Novi together with the option edits made after the snapshot, A1 and X.
    EXPECT_EQ(OptionNames(form), QStringList({"A1", "X", "C"}));
    EXPECT_NE(Att(form, QStringLiteral("Novi")), nullptr);
}

TEST_F(OptionsPageTest, WithoutTheUndoSettingNoHistoryIsKept) {
    // The builder turns undoing off after building, so the loaded model keeps no option history.
    files->Builder = [](TLumoModel& AModel) {
        BuildCar(AModel);
        AModel.Settings().SetUndoing(false);
    };
    const QString path = dir.filePath(QStringLiteral("brez.lmo"));
    // An empty file is enough, as the fixture's builder makes the model when the file is read.
    QFile(path).open(QIODevice::WriteOnly);
    form = qobject_cast<TModelForm*>(frame.OpenModel(path));
    form->SetActivePage(TModelForm::pgOptions);
    TOptionsPage* page = form->OptionsPage();
    page->SetCurrentCell(0, 0);
    QTest::keyClick(page->OptGrid(), '2');
    // Even a value entered with '2' records no state.
    EXPECT_EQ(page->OptUndo().Count(), 0);
    EXPECT_FALSE(Enabled(form, "OptUndoItem"));
    EXPECT_FALSE(Enabled(form, "OptRedoItem"));
    // The undo tool button is hidden within the form as well.
    EXPECT_FALSE(form->findChild<QToolButton*>(QStringLiteral("OptUndoBtn"))->isVisibleTo(form));
}

TEST_F(OptionsPageTest, ImportedOptionsAreShownAndCanBeUndone) {
    TOptionsPage* page = CarPage(0, 0);
    // The asker answers the file dialog with this path and filter entry 1.
    asker->FileChoices.push_back({true, dir.filePath(QStringLiteral("variante.tab")), 1});
    form->LoadOptions();
    // The import adds one option as a fourth column.
    EXPECT_EQ(page->GridModel()->columnCount(), 4);
    EXPECT_EQ(page->GridModel()->headerData(3, Qt::Horizontal).toString(),
              QStringLiteral("Uvožena"));
    // The whole import is one history step and is undone at once.
    ASSERT_TRUE(Trigger(form, "OptUndoItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(page->GridModel()->columnCount(), 3);
}

TEST_F(OptionsPageTest, BadAndGoodValuesTakeTheSettingsColoursRowsTheirHints) {
    TOptionsPage* page = CarPage();
    TOptionsTableModel* grid = page->GridModel();
    // Varnost: A "visoka" (good), B "nizka" (bad), C "srednja".
    EXPECT_EQ(grid->index(0, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    // B's Varnost is the first value, shown in the bad colour, here red.
    EXPECT_EQ(grid->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    // A middle value has no foreground of its own, leaving the view's default.
    EXPECT_FALSE(grid->index(0, 2).data(Qt::ForegroundRole).isValid());
    form->Model()->Settings().SetBadColor(0xff0000); // blue, as 0x00BBGGRR
    EXPECT_EQ(grid->index(0, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 0, 255));

    Att(form, QStringLiteral("Varnost"))->SetDescription(QStringLiteral("varnost vozila"));
    // The row hint lists the scale's values in order in brackets before the description.
    EXPECT_EQ(grid->headerData(0, Qt::Vertical, Qt::ToolTipRole).toString(),
              QStringLiteral("[nizka,srednja,visoka] varnost vozila"));
    // Without a description, the path below the model's root.
    EXPECT_EQ(grid->index(2, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("[visoka,srednja,nizka] Stroški\\Cena"));
    EXPECT_EQ(page->OptValEdit()->toolTip(), QStringLiteral("Vrednosti"));
}

TEST_F(OptionsPageTest, DoubleClickOnAHeaderFitsTheColumn) {
    TOptionsPage* page = CarPage(0, 1);
    page->OptNameEditChange(QStringLiteral("Zelo dolgo ime variante"));
    TValueGrid* grid = page->OptGrid();
    // The column is narrowed to 10 pixels first, so the fit is a real change.
    grid->setColumnWidth(1, 10);
    Q_EMIT grid->horizontalHeader()->sectionDoubleClicked(1);
    EXPECT_EQ(grid->columnWidth(1), grid->FittedWidth(1));
    QFont bold = grid->font();
    bold.setBold(true);
    // A fitted width is the bold header text's advance plus 10 pixels, the long name being the
    // widest text in this column.
    EXPECT_EQ(grid->columnWidth(1),
              QFontMetrics(bold).horizontalAdvance(QStringLiteral("Zelo dolgo ime variante")) + 10);
    grid->setColumnWidth(0, 10);
    grid->setColumnWidth(2, 10);
    // FitAllColumns refits every column, and column 1 stays widest because of its long name.
    grid->FitAllColumns();
    EXPECT_EQ(grid->columnWidth(0), grid->FittedWidth(0));
    EXPECT_EQ(grid->columnWidth(2), grid->FittedWidth(2));
    EXPECT_GT(grid->columnWidth(1), grid->columnWidth(0));
}

TEST_F(OptionsPageTest, CommandKeysReachThePageFromTheNameBox) {
    // The frame is shown and made active so shortcuts reach widgets as they would for a user.
    frame.resize(1280, 800);
    frame.show();
    QApplication::setActiveWindow(&frame);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&frame));
    TOptionsPage* page = CarPage(0, 1);
    QLineEdit* name = page->OptNameEdit();
    name->setFocus();
    // Ctrl+Insert with the focus in the name box still reaches the page and inserts at the current
    // index 1.
    QTest::keyClick(name, Qt::Key_Insert, Qt::ControlModifier);
    EXPECT_EQ(OptionNames(form), QStringList({"A", "Nova", "B", "C"}));
    // The keys a text box is expected to keep stay with it.
    name->setFocus();
    name->selectAll();
    // Ctrl+C stays with the text box: the selected "Nova" goes to the system clipboard and the
    // frame's option clip stays empty.
    QTest::keyClick(name, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Nova"));
    EXPECT_FALSE(frame.HasOptionClip());
}
