// The function editor driven as a user drives it: values entered from the drop-down, by keys and
// from the popup menu, the check boxes, the popup commands, undo, copy and paste. Every result is
// compared with what the core's own operations make of the same entries.
#include "ui/editors/FunctForm.h"

#include "TestAsker.h"
#include "TestModelFiles.h"
#include "model/FunctionText.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "reports/Report.h"
#include "ui/dialogs/AttInfoForm.h"
#include "ui/editors/FncEntForm.h"
#include "ui/editors/FncGrid.h"
#include "ui/editors/FncGridModel.h"
#include "ui/editors/WeiForm.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Values are named prefix + index, so the third value of prefix "y" is "y2". ordNone gives an
// unordered scale, which freezes the editor.
std::unique_ptr<TLumoScale> MakeScale(int ACount, const QString& APrefix,
                                      TLumoOrder AOrder = ordAscending) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int i = 0; i < ACount; ++i)
        scale->AddValue(APrefix + QString::number(i));
    scale->SetOrder(AOrder);
    return scale;
}

// Returns the new child so the tests can reach its scale and function.
TLumoAttribute* AddAtt(TLumoAttribute* AParent, const QString& AName, int AValues,
                       const QString& APrefix, TLumoOrder AOrder = ordAscending) {
    auto* att = new TLumoAttribute(AName);
    att->SetScale(MakeScale(AValues, APrefix, AOrder));
    AParent->AddAttribute(att);
    return att;
}

/// Every rule as its text (arguments, low, high, entered mark).
QStringList Rules(const TLumoFunction* AFunct) {
    QStringList rules;
    for (int r = 0; r < AFunct->Count(); ++r)
        rules << AFunct->RuleString(r);
    return rules;
}

/// A copy of AFunct to replay entries on with the core's operations.
std::unique_ptr<TLumoFunction> CopyOf(const TLumoFunction* AFunct) {
    auto copy = std::make_unique<TLumoFunction>();
    copy->AssignFunction(AFunct);
    return copy;
}

// Sets low, high and the entered mark as one entry. Derived rules follow only when the caller runs
// UpdateFunction(false), which each test does before comparing.
void Enter(TLumoFunction* AFunct, int ARule, int ALow, int AHigh) {
    AFunct->SetRuleValLow(ARule, ALow);
    AFunct->SetRuleValHigh(ARule, AHigh);
    AFunct->SetRuleEntered(ARule, true);
}

/// A model with Y (values y0..y2, ascending) over A and B (3 values each), Y's function empty.
/// A's value a0 is bad and a2 good.
class FunctFormTest : public ::testing::Test {
protected:
    // The modified flag is cleared after building, so the editor starts from an unmodified model.
    FunctFormTest() {
        y = AddAtt(model.Root(), QStringLiteral("Y"), 3, QStringLiteral("y"));
        y->SetDescription(QStringLiteral("Skupna ocena"));
        a = AddAtt(y, QStringLiteral("A"), 3, QStringLiteral("a"));
        a->Scale()->SetBadValue(0);
        a->Scale()->SetGoodValue(2);
        b = AddAtt(y, QStringLiteral("B"), 3, QStringLiteral("b"));
        y->CreateFunct();
        model.SetModified(false);
    }

    /// Opens the editor on Y's function (or on AAtt's) and shows it.
    void Open(TLumoAttribute* AAtt = nullptr) {
        // processEvents delivers the events queued by show() before tests read visibility or send
        // input.
        form.SetFunctModel(&model);
        form.SetAttribute(AAtt != nullptr ? AAtt : y);
        form.show();
        QApplication::processEvents();
    }
    // This is the editor's working copy, not y->Funct(). The fixture's first test checks that the
    // two differ.
    TLumoFunction* F() const { return form.Funct(); }
    int Rule(int AA, int AB) const { return F()->RuleIndex({AA, AB}); }
    /// Enters value AEntry of the drop-down for rule ARule the way a user does: the rule is
    /// clicked, the list is opened with the keyboard and the entry chosen.
    void ChooseFromList(int ARule, int AEntry) {
        // The combo is first set next to the wanted entry, so that the arrow key, not
        // setCurrentIndex, makes the choice. For AEntry 2 it is set to 1 and Down moves it to 2;
        // for AEntry 0 it is set to 1 and Up moves it to 0.
        form.GoToRule(ARule);
        QComboBox* edit = form.ValueEdit();
        edit->setFocus();
        edit->setCurrentIndex(AEntry == 0 ? 1 : AEntry - 1);
        QTest::keyClick(edit, AEntry == 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    // Digit '1' enters value index 0, so '2' gives {1, 1, true}.
    void Key(int ARule, char AKey) {
        form.GoToRule(ARule);
        QTest::keyClick(form.FncGrid(), AKey);
    }
    QToolButton* Button(const char* AName) const { return form.findChild<QToolButton*>(AName); }
    /// The grid's cell text.
    QString Cell(int ARule, int AColumn) const {
        // Columns are the arguments in order, followed by the output in the last column.
        return form.GridModel()->index(ARule, AColumn).data().toString();
    }

    TAskerScope asker;
    TLumoModel model;
    TLumoAttribute* y;
    TLumoAttribute* a;
    TLumoAttribute* b;
    // Declared last so that it is destroyed before the model it edits.
    TFunctForm form{nullptr};
};

} // namespace

TEST_F(FunctFormTest, OpensOnACopyWithTheGridMenuAndControlsTheFunctionAllows) {
    Open();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Odločitvena pravila Y"));
    ASSERT_NE(F(), nullptr);
    EXPECT_NE(F(), y->Funct());
    EXPECT_EQ(Rules(F()), Rules(y->Funct()));
    QStringList entries;
    for (int i = 0; i < form.ValueEdit()->count(); ++i)
        entries << form.ValueEdit()->itemText(i);
    // The drop-down lists the output values followed by "*".
    EXPECT_EQ(entries, QStringList({"y0", "y1", "y2", "*"}));
    QStringList items;
    for (QAction* item : form.FncEditMenu()->actions())
        items << (item->isSeparator() ? QStringLiteral("-") : item->text());
    EXPECT_EQ(items, QStringList({"&1 &y0", "&2 &y1", "&3 &y2", "&*", "-", "Avtomatika",
                                  "Označi nekonsistentne", "Konsistentnost pravila", "Vnesi..."}));
    EXPECT_TRUE(form.AutItem()->isChecked());
    EXPECT_TRUE(form.IncItem()->isChecked());
    EXPECT_FALSE(form.Freezed());

    // The grid: inputs and the attribute in the head, one row per rule.
    TFncGridModel* grid = form.GridModel();
    // Three values each for A and B give nine rules and three columns. Rule 5 is (a1, b2) because
    // B varies fastest: 1*3 + 2 = 5.
    ASSERT_EQ(grid->rowCount(), 9);
    ASSERT_EQ(grid->columnCount(), 3);
    EXPECT_EQ(grid->headerData(0, Qt::Horizontal).toString(), QStringLiteral("A"));
    EXPECT_EQ(grid->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Y"));
    EXPECT_TRUE(grid->headerData(2, Qt::Horizontal, Qt::FontRole).value<QFont>().bold());
    // Row numbers in the vertical header start at 1.
    EXPECT_EQ(grid->headerData(4, Qt::Vertical).toInt(), 5);
    EXPECT_EQ(Cell(5, 0), QStringLiteral("a1"));
    EXPECT_EQ(Cell(5, 1), QStringLiteral("b2"));
    EXPECT_EQ(Cell(5, 2), QStringLiteral("*"));
    // Argument cells cannot be selected; only the output column can.
    EXPECT_FALSE(grid->flags(grid->index(5, 0)) & Qt::ItemIsSelectable);
    EXPECT_TRUE(grid->flags(grid->index(5, 2)) & Qt::ItemIsSelectable);
    // Bad and good argument values in their colours.
    for (int v = 0; v < 3; ++v) {
        // Rows 0, 3 and 6 carry A's values 0, 1 and 2. Only the bad and good values get a
        // foreground colour.
        const QVariant color = grid->index(v * 3, 0).data(Qt::ForegroundRole);
        if (a->Scale()->IsBad(v))
            EXPECT_EQ(color.value<QBrush>().color(), QColor(255, 0, 0)) << v;
        else if (a->Scale()->IsGood(v))
            EXPECT_EQ(color.value<QBrush>().color(), QColor(0, 128, 0)) << v;
        else
            EXPECT_FALSE(color.isValid()) << v;
    }
    EXPECT_TRUE(a->Scale()->IsBad(0));
    EXPECT_TRUE(a->Scale()->IsGood(2));

    // Two arguments over ascending inputs: everything is offered; the chart and the report wait
    // for their windows.
    for (const char* name : {"FncWeiBtn", "FncChtBtn", "FncRptBtn", "UndoBtn", "RedoBtn"})
        EXPECT_TRUE(Button(name)->isVisible()) << name;
    EXPECT_TRUE(form.FncCstChk()->isVisible());
    EXPECT_TRUE(form.FncWeiChk()->isVisible());
    // Chart and report stay disabled until their hooks are set, as the hook test shows.
    EXPECT_FALSE(Button("FncChtBtn")->isEnabled());
    EXPECT_FALSE(Button("FncRptBtn")->isEnabled());
    EXPECT_TRUE(form.findChild<QPushButton*>("OKBtn")->isVisible());
    EXPECT_EQ(form.FncGrid()->CurrentRule(), 0);
    EXPECT_EQ(form.StatusLabel()->text(), F()->FunctString());
    // The opening state already counts as one undo entry.
    EXPECT_EQ(form.UndoCount(), 1);
}

// With a single argument the chart, the weights button and the weights check box are hidden, and
// no weights form exists. A protected model hides OK.
TEST_F(FunctFormTest, OneArgumentHasNoChartOrWeightsAndAProtectedModelNoOk) {
    TLumoAttribute* z = AddAtt(model.Root(), QStringLiteral("Z"), 2, QStringLiteral("z"));
    AddAtt(z, QStringLiteral("C"), 4, QStringLiteral("c"));
    z->CreateFunct();
    model.Settings().SetModelProtect(true);
    Open(z);
    EXPECT_FALSE(Button("FncChtBtn")->isVisible());
    EXPECT_FALSE(Button("FncWeiBtn")->isVisible());
    EXPECT_FALSE(form.FncWeiChk()->isVisible());
    EXPECT_TRUE(form.FncCstChk()->isVisible());
    EXPECT_EQ(form.WeiForm(), nullptr);
    EXPECT_FALSE(form.findChild<QPushButton*>("OKBtn")->isVisible());
    // The function can still be tried out.
    Key(2, '2');
    // Entries still work on the copy: '2' gives value 1 on rule 2.
    EXPECT_EQ(F()->RuleValue(2), (TRuleValue{1, 1, true}));
}

// One unordered input freezes the editor. It hides the consistency check box and the automatics
// item and turns off inconsistency marking, while the chart stays available for two arguments.
TEST_F(FunctFormTest, AnUnorderedInputFreezesTheEditorAndHidesTheAutomatics) {
    TLumoAttribute* z = AddAtt(model.Root(), QStringLiteral("Z"), 2, QStringLiteral("z"));
    AddAtt(z, QStringLiteral("C"), 2, QStringLiteral("c"), ordNone);
    AddAtt(z, QStringLiteral("D"), 2, QStringLiteral("d"));
    z->CreateFunct();
    Open(z);
    EXPECT_FALSE(form.FncCstChk()->isVisible());
    EXPECT_FALSE(form.AutItem()->isVisible());
    EXPECT_FALSE(form.IncItem()->isChecked());
    EXPECT_TRUE(form.Freezed());
    EXPECT_TRUE(Button("FncChtBtn")->isVisible());
}

TEST_F(FunctFormTest, ValueTextsOfIntervals) {
    const auto scale = MakeScale(4, QStringLiteral("v"));
    auto* s = static_cast<TLumoDiscreteScale*>(scale.get());
    const struct {
        int low, high;
        const char* text;
    } cases[] = {{2, 2, "v2"},   {1, 3, ">=v1"}, {1, 2, "v1:v2"}, {0, 3, "*"},
                 {0, 2, "<=v2"}, {0, 0, "v0"},   {3, 3, "v3"}};
    // With four values: low = high gives the name; high at the last value gives ">=low"; low at 0
    // gives "<=high"; the full range 0..3 gives "*"; anything else gives "low:high".
    for (const auto& c : cases)
        EXPECT_EQ(TFncGridModel::ValueText(s, c.low, c.high), QString::fromUtf8(c.text))
            << c.low << ":" << c.high;
}

TEST_F(FunctFormTest, ValuesEnteredFromTheListByKeysAndFromTheMenu) {
    Open();
    // The copy replays the same three entries with Enter, one for each input path: list, key and
    // menu.
    auto ref = CopyOf(F());
    ChooseFromList(Rule(2, 2), 2);
    Enter(ref.get(), Rule(2, 2), 2, 2);
    Key(Rule(0, 0), '1');
    Enter(ref.get(), Rule(0, 0), 0, 0);
    form.GoToRule(Rule(1, 1));
    form.FncItems()[1]->trigger();
    Enter(ref.get(), Rule(1, 1), 1, 1);
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_EQ(Cell(Rule(1, 1), 2), QStringLiteral("y1"));
    // Entered rules are bold, and derived ones have no font role.
    EXPECT_TRUE(form.GridModel()->index(Rule(1, 1), 2).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(form.GridModel()->index(Rule(0, 1), 2).data(Qt::FontRole).isValid());
    EXPECT_EQ(form.StatusLabel()->text(), F()->FunctString());

    // A key above the value count does nothing.
    const QStringList before = Rules(F());
    // The scale has three values, so '4' has no entry. The rules stay the same and no message box
    // appears.
    Key(Rule(1, 2), '4');
    EXPECT_EQ(Rules(F()), before);
    EXPECT_TRUE(asker->Boxes.isEmpty());
}

TEST_F(FunctFormTest, TheLastEntryEntersTheDerivedIntervalShown) {
    Open();
    // Rule (1,2) lies above (0,0) in both arguments, so it is derived as y1..y2.
    Key(Rule(0, 0), '2'); // (0,0) = y1: every rule above it is at least y1
    const int r = Rule(1, 2);
    form.GoToRule(r);
    EXPECT_EQ(Cell(r, 2), QStringLiteral(">=y1"));
    QComboBox* edit = form.ValueEdit();
    // The drop-down's last entry, "*" elsewhere, shows the derived interval of the current rule.
    EXPECT_EQ(edit->currentIndex(), 3);
    EXPECT_EQ(edit->itemText(3), QStringLiteral(">=y1"));
    // Triggering that entry stores the shown interval {1, 2} as entered, and the entry keeps its
    // text.
    form.FncItems()[3]->trigger(); // "&*": keep the interval shown
    EXPECT_EQ(F()->RuleValue(r), (TRuleValue{1, 2, true}));
    EXPECT_EQ(edit->itemText(3), QStringLiteral(">=y1"));
    EXPECT_TRUE(form.GridModel()->index(r, 2).data(Qt::FontRole).value<QFont>().bold());
}

TEST_F(FunctFormTest, DeleteMakesAnEnteredRuleDerivedAgain) {
    Open();
    QToolButton* del = Button("FncDelBtn");
    Key(Rule(1, 1), '3');
    // The delete button is enabled only on an entered rule.
    EXPECT_TRUE(del->isEnabled());
    auto ref = CopyOf(F());
    QTest::keyClick(form.FncGrid(), Qt::Key_Delete);
    EXPECT_FALSE(F()->RuleEntered(Rule(1, 1)));
    EXPECT_FALSE(del->isEnabled());
    ref->ClearValue(Rule(1, 1));
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    // On a derived rule neither the button nor the key does anything.
    const int undo = form.UndoCount();
    QTest::keyClick(form.FncGrid(), Qt::Key_Delete);
    EXPECT_EQ(form.UndoCount(), undo);
    Key(Rule(1, 1), '1');
    del->click();
    EXPECT_FALSE(F()->RuleEntered(Rule(1, 1)));
}

TEST_F(FunctFormTest, DerivationFollowsTheTwoCheckBoxes) {
    Open();
    // Enough entered rules for weights: (0,0) y0, (2,2) y2, (1,0) y1, (0,2) y1.
    const int entered[][3] = {{0, 0, 0}, {2, 2, 2}, {1, 0, 1}, {0, 2, 1}};
    for (const auto& e : entered)
        Key(Rule(e[0], e[1]), static_cast<char>('1' + e[2]));
    auto ref = CopyOf(F());
    for (const auto& e : entered)
        Enter(ref.get(), Rule(e[0], e[1]), e[2], e[2]);
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));

    // Without "Upoštevaj urejenost" the rules not entered are left undefined.
    ASSERT_TRUE(form.FncCstChk()->isEnabled());
    // With consistency off, each rule not entered is left undefined and shown as "*".
    form.FncCstChk()->click();
    EXPECT_FALSE(F()->UseConsist());
    ref->SetUseConsist(false);
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_EQ(Cell(Rule(1, 1), 2), QStringLiteral("*"));

    // With "Upoštevaj uteži" and without monotonicity the weights predict every derived rule.
    ASSERT_TRUE(form.FncWeiChk()->isEnabled());
    // Turning weights on makes KNState 1. On the copy, AffectsWeights recomputes the weights
    // before derivation, so FunctK can be compared.
    form.FncWeiChk()->click();
    EXPECT_TRUE(F()->UseWeights());
    EXPECT_EQ(F()->KNState(), 1);
    ref->SetUseWeights(true);
    ref->AffectsWeights();
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_DOUBLE_EQ(F()->FunctK(), ref->FunctK());

    // Both: the weights' values stay inside the monotone intervals.
    form.FncCstChk()->click();
    ref->SetUseConsist(true);
    ref->AffectsWeights();
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_TRUE(form.FncCstChk()->isChecked());
    EXPECT_TRUE(form.FncWeiChk()->isChecked());
}

TEST_F(FunctFormTest, AnInconsistentEntryIsAskedAboutAndTakenBackOnNo) {
    Open();
    Key(Rule(0, 0), '3'); // (0,0) = y2
    const QStringList before = Rules(F());
    const int undo = form.UndoCount();
    asker->Answers = {ansNo};
    // (0,0) = y2 with (2,2) = y0 breaks monotonicity, because the rule with higher inputs gets the
    // lower value.
    Key(Rule(2, 2), '1'); // (2,2) = y0 contradicts it
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkWarning);
    EXPECT_EQ(asker->Boxes[0].Buttons, bbYesNo);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Vnesti želite nekonsistentno vrednost \"y0\",\r\nkar bi povzročilo "
                             "izklop funkcije \"Upoštevaj urejenost\".\r\nPrejšnja vrednost je "
                             "\"y2\".\r\nŽelite vseeno potrditi vnos?"));
    // Answering No restores the previous value, keeps consistency on and its check box enabled.
    EXPECT_EQ(Rules(F()), before);
    EXPECT_TRUE(F()->UseConsist());
    EXPECT_TRUE(form.FncCstChk()->isChecked());
    EXPECT_TRUE(form.FncCstChk()->isEnabled());
    // The refused entry leaves no undo step behind.
    EXPECT_EQ(form.UndoCount(), undo);

    // "Konsistentnost pravila" of a consistent rule.
    form.GoToRule(Rule(0, 1));
    // Rule (0,1) is index 1, and the message numbers it from 1.
    form.InconsistItem()->trigger();
    ASSERT_EQ(asker->Boxes.size(), 2);
    EXPECT_EQ(asker->Boxes[1].Kind, bkInformation);
    EXPECT_EQ(asker->Boxes[1].Text, QStringLiteral("Pravilo 2 je konsistentno"));
    // Undo removes the entry of (0,0), and redo brings back the state that the refused entry left
    // alone.
    Button("UndoBtn")->click();
    EXPECT_FALSE(F()->RuleEntered(Rule(0, 0)));
    Button("RedoBtn")->click();
    EXPECT_EQ(Rules(F()), before);

    // Yes: the entry stays, monotone derivation goes off.
    asker->Boxes.clear();
    asker->Answers = {ansYes};
    Key(Rule(2, 2), '1');
    EXPECT_EQ(asker->Boxes.size(), 1);
    // The reference starts from y->Funct(), which the editor never changed, and replays both
    // entries.
    auto ref = CopyOf(y->Funct());
    Enter(ref.get(), Rule(0, 0), 2, 2);
    Enter(ref.get(), Rule(2, 2), 0, 0);
    ref->UpdateFunction(false);
    // Accepting the inconsistent entry turns UseConsist off, so the reference derives without it,
    // and the form disables the check box.
    EXPECT_FALSE(ref->UseConsist());
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_FALSE(form.FncCstChk()->isChecked());
    EXPECT_FALSE(form.FncCstChk()->isEnabled());
    // While "Označi nekonsistentne" is on, exactly the inconsistent rules are underlined.
    auto underlined = [this](int ARule) {
        const QVariant font = form.GridModel()->index(ARule, 2).data(Qt::FontRole);
        return font.isValid() && font.value<QFont>().underline();
    };
    for (int r = 0; r < F()->Count(); ++r)
        EXPECT_EQ(underlined(r), !F()->RuleIsConsistent(r)) << r;
    EXPECT_TRUE(underlined(Rule(0, 0)));
    EXPECT_TRUE(underlined(Rule(2, 2)));
    // Turning marking off removes every underline.
    form.IncItem()->trigger();
    EXPECT_FALSE(form.IncItem()->isChecked());
    for (int r = 0; r < F()->Count(); ++r)
        EXPECT_FALSE(underlined(r)) << r;

    // "Konsistentnost pravila" names the entered rules a rule conflicts with.
    asker->Boxes.clear();
    form.GoToRule(Rule(0, 0));
    form.InconsistItem()->trigger();
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkWarning);
    // Rule (0,0) is rule 1. It conflicts only with rule 9, which is (2,2) counted from 1.
    EXPECT_EQ(asker->Boxes[0].Text, QStringLiteral("Pravilo 1 je nekonsistentno s pravili:\r\n9"));
}

TEST_F(FunctFormTest, WithoutAutomaticsEntriesDeriveNothingAndTheCheckBoxesAreOff) {
    Open();
    Key(Rule(0, 0), '2');
    // With automatics off the editor is frozen and both derivation check boxes are disabled.
    form.AutItem()->trigger();
    EXPECT_FALSE(form.AutItem()->isChecked());
    EXPECT_TRUE(form.Freezed());
    EXPECT_FALSE(form.FncCstChk()->isEnabled());
    EXPECT_FALSE(form.FncWeiChk()->isEnabled());
    QStringList before = Rules(F());
    Key(Rule(2, 2), '3');
    // Only the entered rule's text is expected to change; every other rule keeps its value.
    before[Rule(2, 2)] = F()->RuleString(Rule(2, 2));
    EXPECT_EQ(Rules(F()), before); // only the entered rule changed
    EXPECT_EQ(F()->RuleValue(Rule(2, 2)), (TRuleValue{2, 2, true}));
    // Switched on again, the derivation catches up.
    form.AutItem()->trigger();
    auto ref = CopyOf(y->Funct());
    Enter(ref.get(), Rule(0, 0), 1, 1);
    Enter(ref.get(), Rule(2, 2), 2, 2);
    ref->UpdateFunction(false);
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    EXPECT_TRUE(form.FncCstChk()->isEnabled());
}

TEST_F(FunctFormTest, EnterDialogMarksAllOrOnlySingleValuedRules) {
    // Each pass reopens the editor, so the two answers are checked from the same starting entries.
    for (const bool all : {false, true}) {
        Open();
        Key(Rule(1, 1), '2');
        Key(Rule(0, 0), '1');
        auto ref = CopyOf(F());
        asker->Dialogs.push_back([all](QDialog* ADialog) {
            auto* dlg = qobject_cast<TFncEntForm*>(ADialog);
            EXPECT_NE(dlg, nullptr);
            // SetAll(true) marks every rule entered, and SetAll(false) marks only the rules whose
            // low and high are equal. The reference replays this with SetRulesEntered.
            EXPECT_FALSE(dlg->All()); // the single-valued rules are preselected
            EXPECT_EQ(dlg->windowTitle(), QStringLiteral("Vnesi pravila"));
            dlg->SetAll(all);
            return true;
        });
        ASSERT_TRUE(form.EntItem()->isEnabled());
        form.EntItem()->trigger();
        EXPECT_EQ(asker->DialogNames.last(), QStringLiteral("FncEntForm"));
        ref->SetRulesEntered(all);
        ref->UpdateFunction(false);
        EXPECT_EQ(Rules(F()), Rules(ref.get())) << all;
        EXPECT_EQ(F()->EntCount() == F()->Count(), all);
        // Once every rule is entered there is nothing left to enter, so the item is disabled.
        EXPECT_EQ(form.EntItem()->isEnabled(), !all);
    }
    // Cancelled: nothing changes.
    Open();
    const QStringList before = Rules(F());
    form.EntItem()->trigger();
    EXPECT_EQ(Rules(F()), before);
}

TEST_F(FunctFormTest, UndoKeepsTwentyStatesAndRedoReturns) {
    Open();
    // 25 changes: the nine rules entered monotonically, cleared again, seven entered again.
    std::vector<QStringList> states{Rules(F())};
    // The value index is min(2, (A + B + 1) / 2), which never falls as A or B rises, so no entry
    // asks about consistency. For example, rule 4 (1,1) gives 3/2 = 1, entered as '2'.
    auto value = [](int ARule) {
        return static_cast<char>('1' + std::min(2, (ARule / 3 + ARule % 3 + 1) / 2));
    };
    for (int r = 0; r < 9; ++r) {
        Key(r, value(r));
        states.push_back(Rules(F()));
    }
    for (int r = 0; r < 9; ++r) {
        form.GoToRule(r);
        Button("FncDelBtn")->click();
        states.push_back(Rules(F()));
    }
    for (int r = 0; r < 7; ++r) {
        Key(r, value(r));
        states.push_back(Rules(F()));
    }
    // The initial state plus 25 changes make 26 states.
    ASSERT_EQ(states.size(), 26u);
    EXPECT_TRUE(asker->Boxes.isEmpty());
    EXPECT_EQ(form.UndoCount(), TFunctForm::MaxUndo);
    // The pointer is on the newest of the MaxUndo kept states.
    EXPECT_EQ(form.UndoPtr(), TFunctForm::MaxUndo - 1);
    QToolButton* undo = Button("UndoBtn");
    QToolButton* redo = Button("RedoBtn");
    EXPECT_FALSE(redo->isEnabled());
    // MaxUndo - 1 undos step from states[25] back to the oldest kept state.
    for (int k = 1; k < TFunctForm::MaxUndo; ++k) {
        ASSERT_TRUE(undo->isEnabled()) << k;
        undo->click();
        EXPECT_EQ(Rules(F()), states[25 - k]) << k;
    }
    // The oldest states went: nothing more to undo.
    EXPECT_FALSE(undo->isEnabled());
    // Called directly while the button is disabled, the handler leaves the oldest kept state,
    // states[6], in place.
    form.UndoBtnClick();
    EXPECT_EQ(Rules(F()), states[6]);
    for (int k = 1; k < TFunctForm::MaxUndo; ++k) {
        ASSERT_TRUE(redo->isEnabled()) << k;
        redo->click();
        EXPECT_EQ(Rules(F()), states[6 + k]) << k;
    }
    EXPECT_FALSE(redo->isEnabled());
    // A change after an undo drops the states ahead.
    undo->click();
    undo->click();
    Key(8, '3');
    EXPECT_FALSE(redo->isEnabled());
    EXPECT_EQ(form.UndoPtr(), form.UndoCount() - 1);
}

TEST_F(FunctFormTest, UndoAndRedoRecomputeTheWeightsOfTheStateTheyReturnTo) {
    Open();
    // Every rule entered, so that no derived rule is left to mark the weights on its own.
    Key(Rule(0, 0), '1');
    Key(Rule(2, 2), '3');
    Key(Rule(1, 0), '2');
    asker->Dialogs.push_back([](QDialog* ADialog) {
        qobject_cast<TFncEntForm*>(ADialog)->SetAll(true);
        return true;
    });
    form.EntItem()->trigger();
    // Every rule is entered, so the weights depend on the entries alone.
    ASSERT_EQ(F()->EntCount(), F()->Count());
    form.FncWeiChk()->click();
    ASSERT_TRUE(F()->UseWeights());
    const double k1 = F()->FunctK();
    const double n1 = F()->FunctN();
    const QStringList rules1 = Rules(F());
    Key(Rule(0, 1), '1'); // from the interval y0:y2 down to y0
    const double k2 = F()->FunctK();
    const double n2 = F()->FunctN();
    const QStringList rules2 = Rules(F());
    EXPECT_TRUE(asker->Boxes.isEmpty());
    // The entry must change the weights, or the undo and redo checks on K and N would prove
    // nothing.
    ASSERT_NE(k1, k2);
    Button("UndoBtn")->click();
    // Undo and redo restore the rules and also recompute K and N for the state they return to.
    EXPECT_EQ(Rules(F()), rules1);
    EXPECT_DOUBLE_EQ(F()->FunctK(), k1);
    EXPECT_DOUBLE_EQ(F()->FunctN(), n1);
    Button("RedoBtn")->click();
    EXPECT_EQ(Rules(F()), rules2);
    EXPECT_DOUBLE_EQ(F()->FunctK(), k2);
    EXPECT_DOUBLE_EQ(F()->FunctN(), n2);
}

// With undoing off the buttons are hidden and no state is recorded, even after an entry.
TEST_F(FunctFormTest, UndoButtonsFollowTheModelsUndoSetting) {
    model.Settings().SetUndoing(false);
    Open();
    Key(Rule(0, 0), '2');
    EXPECT_FALSE(Button("UndoBtn")->isVisible());
    EXPECT_FALSE(Button("RedoBtn")->isVisible());
    EXPECT_EQ(form.UndoCount(), 0);
}

TEST_F(FunctFormTest, CopyAndPasteGoThroughTheSystemClipboard) {
    Open();
    Key(Rule(1, 1), '2');
    Button("FncCopyBtn")->click();
    // Copying puts on the clipboard the text that SaveToClipboardText makes with the model's
    // settings.
    EXPECT_EQ(QApplication::clipboard()->text(), F()->SaveToClipboardText(model.Settings()));

    // Another function's rules pasted: the message counts what was read and what changed.
    auto source = CopyOf(F());
    Enter(source.get(), Rule(0, 0), 0, 0);
    Enter(source.get(), Rule(2, 2), 2, 2);
    Enter(source.get(), Rule(1, 1), 1, 2);
    source->UpdateFunction(false);
    const QString text = source->SaveToClipboardText(model.Settings());
    QApplication::clipboard()->setText(text);
    // A replay on a second copy gives the loaded and changed counts that the paste message must
    // show.
    auto ref = CopyOf(F());
    int loaded = 0;
    int changed = 0;
    ref->LoadFromClipboardText(text, model.Settings(), loaded, changed);
    ref->UpdateFunction(false);
    ASSERT_GT(changed, 0);
    Button("FncPasteBtn")->click();
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkInformation);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Prilepi funkcijo: uvoženih pravil: %1; od tega sprememb: %2")
                  .arg(loaded)
                  .arg(changed));
    EXPECT_EQ(Rules(F()), Rules(ref.get()));
    // The paste is one undo step.
    Button("UndoBtn")->click();
    // One undo returns to the state before the paste: rule (1,1) is back at y1, and (0,0) is not
    // entered.
    EXPECT_EQ(F()->RuleValue(Rule(1, 1)), (TRuleValue{1, 1, true}));
    EXPECT_FALSE(F()->RuleEntered(Rule(0, 0)));
}

TEST_F(FunctFormTest, ReportAndChartGoToTheirHooks) {
    Open();
    // The report hook takes ownership of the report, and the chart hook receives the working copy
    // with the model.
    std::unique_ptr<TReport> shown;
    form.SetReportHook([&](std::unique_ptr<TReport> AReport) { shown = std::move(AReport); });
    TLumoFunction* charted = nullptr;
    form.SetChartHook([&](TLumoFunction& AFunct, TLumoModel& AModel) {
        charted = &AFunct;
        EXPECT_EQ(&AModel, &model);
    });
    // Setting both hooks is what enables the two buttons.
    ASSERT_TRUE(Button("FncRptBtn")->isEnabled());
    ASSERT_TRUE(Button("FncChtBtn")->isEnabled());
    Button("FncRptBtn")->click();
    EXPECT_NE(shown, nullptr);
    Button("FncChtBtn")->click();
    EXPECT_EQ(charted, F());
}

TEST_F(FunctFormTest, RightClickOnAColumnHeadShowsTheAttribute) {
    Open();
    QStringList texts;
    // One scripted answer for each header click, collecting the dialog text.
    for (int i = 0; i < 2; ++i)
        asker->Dialogs.push_back([&](QDialog* ADialog) {
            auto* info = qobject_cast<TAttInfoForm*>(ADialog);
            EXPECT_NE(info, nullptr);
            texts << info->Edit()->toPlainText();
            return true;
        });
    QHeaderView* header = form.FncGrid()->horizontalHeader();
    for (int column : {0, 2}) {
        // The point lies a few pixels inside the section, so the header maps it to that column.
        const QPoint pos(header->sectionViewportPosition(column) + 4, header->height() / 2);
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos, header->mapToGlobal(pos));
        QApplication::sendEvent(header->viewport(), &event);
    }
    ASSERT_EQ(texts.size(), 2);
    // The text has the name, the description line (empty for A), a blank line, then each value.
    // Y's description fills the second line.
    EXPECT_EQ(texts[0], QStringLiteral("A\n\na0\na1\na2"));
    EXPECT_EQ(texts[1], QStringLiteral("Y\nSkupna ocena\n\ny0\ny1\ny2"));
    EXPECT_EQ(asker->DialogNames, QStringList({"AttInfoForm", "AttInfoForm"}));
}

TEST_F(FunctFormTest, AttributeInformationColoursBadAndGoodValues) {
    // A value's description follows its name after ": " in quotes. Bad a0 and good a2 appear in
    // the HTML as red and green.
    a->DiscreteScale()->SetDescriptions(1, QStringLiteral("srednje"));
    TAttInfoForm info(nullptr);
    info.SetAttribute(a);
    EXPECT_EQ(info.windowTitle(), QStringLiteral("Podatki o atributu"));
    EXPECT_EQ(info.Edit()->toPlainText(), QStringLiteral("A\n\na0\na1: \"srednje\"\na2"));
    const QString html = info.Edit()->toHtml();
    EXPECT_TRUE(html.contains(QStringLiteral("#ff0000"))) << html.toStdString();
    EXPECT_TRUE(html.contains(QStringLiteral("#008000"))) << html.toStdString();
    // Without a scale only the name and the description.
    TLumoAttribute plain(QStringLiteral("P"), QStringLiteral("opis"));
    info.SetAttribute(&plain);
    // An attribute with no scale shows only its name, its description and a trailing newline.
    EXPECT_EQ(info.Edit()->toPlainText(), QStringLiteral("P\nopis\n"));
}

TEST_F(FunctFormTest, TheRuleGridOnlyLetsTheValueColumnBeCurrent) {
    Open();
    TFncGrid* grid = form.FncGrid();
    // A current index in an argument column is moved to the value column of the same row.
    grid->setCurrentIndex(form.GridModel()->index(4, 0));
    EXPECT_EQ(grid->currentIndex().row(), 4);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(grid->currentIndex().column(), 2);
    QTest::keyClick(grid, Qt::Key_Down);
    EXPECT_EQ(grid->CurrentRule(), 5);
    QTest::keyClick(grid, Qt::Key_End);
    EXPECT_EQ(grid->CurrentRule(), 8);
    // The drop-down follows the current rule.
    Key(Rule(0, 0), '2');
    // An entered y1 selects drop-down index 1. Derived rule (0,1) shows its interval text instead.
    form.GoToRule(Rule(0, 0));
    EXPECT_EQ(form.ValueEdit()->currentIndex(), 1);
    form.GoToRule(Rule(0, 1));
    EXPECT_EQ(form.ValueEdit()->currentText(), QStringLiteral(">=y1"));
}

TEST_F(FunctFormTest, RightClickOnARuleMakesItCurrentForThePopupMenu) {
    Open();
    TFncGrid* grid = form.FncGrid();
    const QRect cell = grid->visualRect(form.GridModel()->index(3, 0));
    QContextMenuEvent event(QContextMenuEvent::Mouse, cell.center(),
                            grid->viewport()->mapToGlobal(cell.center()));
    QApplication::sendEvent(grid->viewport(), &event);
    // A right-click makes the clicked rule current, so the menu entry enters y2 on rule 3.
    EXPECT_EQ(grid->CurrentRule(), 3);
    EXPECT_TRUE(form.FncEditMenu()->isVisible());
    form.FncItems()[2]->trigger();
    form.FncEditMenu()->hide();
    EXPECT_EQ(F()->RuleValue(3), (TRuleValue{2, 2, true}));
}

TEST_F(FunctFormTest, DoubleClickOnAColumnHeadFitsTheColumn) {
    Open();
    TFncGrid* grid = form.FncGrid();
    const int fitted = grid->columnWidth(2);
    const QFontMetrics bold([&] {
        QFont f = grid->font();
        f.setBold(true);
        return f;
    }());
    // The fitted width leaves at least 8 pixels beyond the bold "y2", since header texts are bold.
    EXPECT_GE(fitted, bold.horizontalAdvance(QStringLiteral("y2")) + 8);
    QHeaderView* header = grid->horizontalHeader();
    const int narrow = header->minimumSectionSize();
    const int first = grid->columnWidth(0);
    grid->setColumnWidth(2, narrow);
    grid->setColumnWidth(0, narrow);
    // A double click in the middle of column 2 fits only that column, and column 0 stays narrow.
    QTest::mouseDClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(2) + narrow / 2, header->height() / 2));
    EXPECT_EQ(grid->columnWidth(2), fitted);
    EXPECT_EQ(grid->columnWidth(0), narrow);
    // On the edge of a column: that column.
    grid->setColumnWidth(2, narrow);
    // The point is one pixel inside the section's right edge and still fits column 2.
    QTest::mouseDClick(
        header->viewport(), Qt::LeftButton, {},
        QPoint(header->sectionViewportPosition(2) + narrow - 1, header->height() / 2));
    EXPECT_EQ(grid->columnWidth(2), fitted);
    // An index of -1 fits every column, so column 0 returns to its width at opening.
    grid->FitColumn(-1);
    EXPECT_EQ(grid->columnWidth(0), first);
}

// --- Through the model window ---

namespace {

/// Avto over Cena and Tehnika; Tehnika's function has one entered rule.
void BuildModel(TLumoModel& AModel) {
    TLumoAttribute* top = AddAtt(AModel.Root(), QStringLiteral("Avto"), 3, QStringLiteral("v"));
    AddAtt(top, QStringLiteral("Cena"), 3, QStringLiteral("c"));
    AddAtt(top, QStringLiteral("Tehnika"), 3, QStringLiteral("t"));
    // Rule 4 is (c1, t1). It is entered as v1, and UpdateFunction(false) derives the other rules
    // from it.
    top->CreateFunct()->SetRuleValue(4, {1, 1, true});
    top->Funct()->UpdateFunction(false);
}

} // namespace

TEST(FunctFormWindowTest, CancelLeavesTheModelUntouchedAndOkTakesTheCopy) {
    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
    TTestModelFiles* files = InstallTestFiles(frame);
    files->Builder = BuildModel;
    const QString path = dir.filePath(QStringLiteral("avto.lmo"));
    // The file is created empty so OpenModel has a path to open. The model's attributes come from
    // BuildModel, installed as the builder.
    QFile(path).open(QIODevice::WriteOnly);
    auto* form = qobject_cast<TModelForm*>(frame.OpenModel(path));
    ASSERT_NE(form, nullptr);
    TLumoAttribute* avto = form->Model()->AttributeByName(QStringLiteral("Avto"));
    // Making Avto current is what lets ModFncItem edit Avto's function.
    form->TreePage()->ModTreeView()->setCurrentItem(form->TreePage()->FindModNode(avto));
    const QStringList before = Rules(avto->Funct());
    const TLumoFunction* original = avto->Funct();
    const int undo = form->ModUndoCount();

    // Entries, a paste and the weights, then "&Prekliči".
    QStringList edited;
    bool ok = false;
    // The lambda is used for both runs. ok picks the button, and the return value reports whether
    // the editor was accepted.
    const auto edit = [&](QDialog* ADialog) {
        auto* editor = qobject_cast<TFunctForm*>(ADialog);
        EXPECT_NE(editor, nullptr);
        // The grid follows the window-wide font size while the editor lives.
        EXPECT_TRUE(frame.ModelControls().contains(editor->FncGrid()));
        editor->GoToRule(0);
        QTest::keyClick(editor->FncGrid(), '1');
        editor->GoToRule(8);
        QTest::keyClick(editor->FncGrid(), '3');
        editor->FncWeiChk()->click();
        edited = Rules(editor->Funct());
        QTest::mouseClick(editor->findChild<QPushButton*>(ok ? "OKBtn" : "CancelBtn"),
                          Qt::LeftButton);
        return editor->result() == QDialog::Accepted;
    };
    asker->Dialogs.push_back(edit);
    ASSERT_TRUE(form->Action(QStringLiteral("ModFncItem"))->isEnabled());
    form->Action(QStringLiteral("ModFncItem"))->trigger();
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("FunctForm")});
    // Cancel leaves the same function object with its old rules, the model unmodified and no model
    // undo step.
    EXPECT_EQ(avto->Funct(), original);
    EXPECT_EQ(Rules(avto->Funct()), before);
    EXPECT_NE(edited, before);
    EXPECT_FALSE(form->Model()->Modified());
    EXPECT_EQ(form->ModUndoCount(), undo);

    ok = true;
    asker->Dialogs.push_back(edit);
    form->Action(QStringLiteral("ModFncItem"))->trigger();
    // OK copies the edited rules into the model, marks it modified, adds one model undo step and
    // updates the tree page's function text.
    EXPECT_EQ(Rules(avto->Funct()), edited);
    EXPECT_TRUE(form->Model()->Modified());
    EXPECT_EQ(form->ModUndoCount(), undo + 1);
    EXPECT_EQ(form->TreePage()->AtrFncEdit()->text(), avto->Funct()->FunctString());
    // Once the editor closes, no grid is left among the frame's model controls.
    for (const QPointer<QWidget>& control : frame.ModelControls())
        EXPECT_EQ(qobject_cast<TFncGrid*>(control), nullptr);
}
