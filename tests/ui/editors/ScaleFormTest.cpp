// The scale editor driven as a person would: its commands on the value list, what they do to the
// option values and both functions, cancel, OK and the default scale; and the model window's
// scale command around it.
#include "ui/editors/ScaleForm.h"

#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "model/LumoScaleEdit.h"
#include "ui/dialogs/NameDescEditForm.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Builds a scale holding one value per name, in the order given; an empty list gives a scale with
// no values.
std::unique_ptr<TLumoDiscreteScale> MakeScale(const QStringList& ANames) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const QString& name : ANames)
        scale->AddValue(name);
    return scale;
}

// Creates an attribute and hangs it under AParent; with an empty value list it gets no scale at
// all, which the new-scale test relies on to make the editor start from nothing.
TLumoAttribute* AddAtt(TLumoAttribute* AParent, const QString& AName, const QStringList& AValues) {
    auto* att = new TLumoAttribute(AName);
    if (!AValues.isEmpty())
        att->SetScale(MakeScale(AValues));
    AParent->AddAttribute(att);
    return att;
}

// Sets the rule for the given argument values to the interval ALow..AHigh and marks it entered;
// for example, Enter(f, {1, 0}, 1, 2) makes that rule read "10:1-2+" in Rules.
void Enter(TLumoFunction* f, const intarray& AArgs, int ALow, int AHigh) {
    f->SetRuleValue(f->RuleIndex(AArgs), TRuleValue{ALow, AHigh, true});
}

/// Every rule of f as "args:low-high", with "+" when entered.
QStringList Rules(const TLumoFunction* f) {
    // Arguments are written digit after digit with no separator, so "10" means first argument 1
    // and second argument 0; this only reads unambiguously while every argument has fewer than ten
    // values.
    QStringList rules;
    for (int r = 0; r < f->Count(); ++r) {
        QString args;
        for (int v : f->ArgValues(r))
            args += QString::number(v);
        const TRuleValue v = f->RuleValue(r);
        rules << QStringLiteral("%1:%2-%3%4")
                     .arg(args)
                     .arg(v.Low)
                     .arg(v.High)
                     .arg(v.Entered ? "+" : "");
    }
    return rules;
}

/// The names in the value list, as shown.
QStringList ListNames(const TScaleForm& AForm) {
    QStringList names;
    // Reads column 0 of the list's model, so the names are what the view shows and not what the
    // scale copy holds.
    const QAbstractItemModel* m = AForm.ValueList()->model();
    for (int r = 0; r < m->rowCount(); ++r)
        names << m->index(r, 0).data().toString();
    return names;
}

/// The picture of each row, as the category actions show them: "B", "V" or "G".
QString ListCategories(TScaleForm& AForm) {
    // Categories are told apart by comparing each row's icon cache key with the icons of the bad
    // and good actions; any row matching neither counts as V.
    const qint64 bad = AForm.Action(QStringLiteral("SclPopBadItem"))->icon().cacheKey();
    const qint64 good = AForm.Action(QStringLiteral("SclPopGoodItem"))->icon().cacheKey();
    QString text;
    const QAbstractItemModel* m = AForm.ValueList()->model();
    for (int r = 0; r < m->rowCount(); ++r) {
        const qint64 key = m->index(r, 0).data(Qt::DecorationRole).value<QIcon>().cacheKey();
        text += key == bad ? u'B' : key == good ? u'G' : u'V';
    }
    return text;
}

/// P (3 values) over A (a, b, c) and B (2 values); A has a function over X and Y (2 values
/// each). Consistency is off in both functions, so entered rules stay as entered.
class ScaleFormTest : public ::testing::Test {
protected:
    ScaleFormTest() {
        // The fixture's attribute tree under the model root: P over A and B, and A over X and Y,
        // each with the values given here.
        P = AddAtt(model.Root(), QStringLiteral("P"), {"p0", "p1", "p2"});
        A = AddAtt(P, QStringLiteral("A"), {"a", "b", "c"});
        B = AddAtt(P, QStringLiteral("B"), {"b0", "b1"});
        AddAtt(A, QStringLiteral("X"), {"x0", "x1"});
        AddAtt(A, QStringLiteral("Y"), {"y0", "y1"});
        // Gives A's second value a description, so the first test can find it in column 1 of the
        // list.
        A->DiscreteScale()->SetDescriptions(1, QStringLiteral("srednja"));
        TLumoFunction* own = A->CreateFunct();
        own->SetUseConsist(false);
        Enter(own, {0, 0}, 0, 0);
        Enter(own, {0, 1}, 1, 1);
        Enter(own, {1, 0}, 1, 2);
        Enter(own, {1, 1}, 2, 2);
        // After the update, the rules that were not entered show the whole range of the output
        // scale; for P that is 0-2, as in ParentRules.
        own->UpdateFunction(false);
        TLumoFunction* parent = P->CreateFunct();
        parent->SetUseConsist(false);
        Enter(parent, {0, 0}, 0, 0);
        Enter(parent, {1, 0}, 1, 1);
        Enter(parent, {2, 1}, 2, 2);
        parent->UpdateFunction(false);
        // Option k of A gets Options[k], so A carries six options, including one with no value and
        // one with "*".
        for (int k = 0; k < Options.size(); ++k)
            A->SetOptVal(k, Options[k]);
    }

    /// The editor opened on AAtt as the model window opens it.
    void Open(TLumoAttribute* AAtt) {
        // The default scale is set before the attribute, so the default check can be compared
        // against the attribute's scale when the form opens.
        form.SetDefaultScale(model.DefaultScale());
        form.SetAttribute(AAtt);
    }
    void Select(int ARow) { form.SetSelIndex(ARow); }
    // Returns false when the action is missing or disabled, so a test can assert that a command
    // really ran; a missing action also fails the test through the EXPECT.
    bool Run(const char* AName) {
        QAction* a = form.Action(QString::fromUtf8(AName));
        EXPECT_NE(a, nullptr) << AName;
        if (a == nullptr || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    bool Enabled(const char* AName) { return form.Action(QString::fromUtf8(AName))->isEnabled(); }
    // Checks that A's real scale and the real functions of A and P still hold the fixture's
    // values; the editor must work only on its copies until OK.
    void ExpectModelUnchanged() {
        EXPECT_EQ(A->Scale()->Count(), 3);
        EXPECT_EQ(A->DiscreteScale()->Names(1), QStringLiteral("b"));
        EXPECT_EQ(Rules(A->Funct()), OwnRules);
        EXPECT_EQ(Rules(P->Funct()), ParentRules);
    }

    TAskerScope asker;
    TLumoModel model;
    TLumoAttribute* P;
    TLumoAttribute* A;
    TLumoAttribute* B;
    const QStringList Options{"0", "1", "2", "02", "", "*"};
    // A's function over X and Y, with all four rules entered; its outputs are A's value indices.
    const QStringList OwnRules{"00:0-0+", "01:1-1+", "10:1-2+", "11:2-2+"};
    // P's function over A (3 values) and B (2 values), six rules in all; only three are entered,
    // and the rest show the full range 0-2.
    const QStringList ParentRules{"00:0-0+", "01:0-2", "10:1-1+", "11:0-2", "20:0-2", "21:2-2+"};
    TScaleForm form;
};

} // namespace

TEST_F(ScaleFormTest, OpensOnCopiesWithTheFirstValueSelected) {
    // Making A's scale the model default is what should leave the default check ticked when A is
    // opened.
    model.SetDefaultScale(A->DiscreteScale());
    Open(A);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Zaloga vrednosti A"));
    EXPECT_EQ(ListNames(form), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(form.ValueList()->model()->index(1, 1).data().toString(), QStringLiteral("srednja"));
    EXPECT_EQ(form.ValueList()->model()->headerData(0, Qt::Horizontal).toString(),
              QStringLiteral("Vrednost"));
    EXPECT_EQ(form.ValueList()->model()->headerData(1, Qt::Horizontal).toString(),
              QStringLiteral("Opis"));
    EXPECT_EQ(form.SelIndex(), 0);
    EXPECT_EQ(form.OrderEdit()->currentText(), QStringLiteral("naraščajoča"));
    EXPECT_TRUE(form.IntervalCheck()->isChecked());
    EXPECT_TRUE(form.StdScale()->isChecked()) << "A's scale is the default";
    EXPECT_EQ(ListCategories(form), "BVG");
    ASSERT_NE(form.Scale(), nullptr);
    // The form holds its own copies of the scale and of both functions; Rules then shows that the
    // copies carry the same rules.
    EXPECT_NE(form.Scale(), A->Scale());
    EXPECT_NE(form.Funct(), A->Funct());
    EXPECT_NE(form.ParentFunct(), P->Funct());
    EXPECT_EQ(Rules(form.Funct()), OwnRules);
    EXPECT_EQ(Rules(form.ParentFunct()), ParentRules);
    EXPECT_TRUE(form.OKBtn()->isEnabled());

    // Reopening the same form on B must reset the default check and the function, since B's scale
    // is not the default and B has no function.
    Open(B);
    EXPECT_FALSE(form.StdScale()->isChecked());
    EXPECT_EQ(form.Funct(), nullptr) << "B has no function of its own";
}

TEST_F(ScaleFormTest, EveryValueCommandMovesTheOptionValuesAndBothFunctions) {
    struct Case {
        const char* command;
        int row;
        QStringList names;
        int selected;
        QStringList options;
        QStringList own;
        QStringList parent;
    } cases[] = {
        {"SclPopAddItem",
         0,
         {"a", "nova vrednost", "b", "c"},
         1,
         {"0", "2", "3", "03", "", "*"},
         {"00:0-0+", "01:2-2+", "10:2-3+", "11:3-3+"},
         {"00:0-0+", "01:0-2", "10:0-2", "11:0-2", "20:1-1+", "21:0-2", "30:0-2", "31:2-2+"}},
        {"SclPopAddItem",
         -1, // nothing selected: the new value comes first
         {"nova vrednost", "a", "b", "c"},
         0,
         {"1", "2", "3", "13", "", "*"},
         {"00:1-1+", "01:2-2+", "10:2-3+", "11:3-3+"},
         {"00:0-2", "01:0-2", "10:0-0+", "11:0-2", "20:1-1+", "21:0-2", "30:0-2", "31:2-2+"}},
        {"SclPopDelItem",
         1,
         {"a", "c"},
         1,
         {"0", "", "1", "01", "", "*"},
         {"00:0-0+", "01:0-1", "10:0-1", "11:1-1+"},
         {"00:0-0+", "01:0-2", "10:0-2", "11:2-2+"}},
        {"SclPopDnItem",
         0,
         {"b", "a", "c"},
         1,
         {"1", "0", "2", "12", "", "*"},
         {"00:1-1+", "01:0-0+", "10:0-2", "11:2-2+"},
         {"00:1-1+", "01:0-2", "10:0-0+", "11:0-2", "20:0-2", "21:2-2+"}},
        {"SclPopUpItem",
         2,
         {"a", "c", "b"},
         1,
         {"0", "2", "1", "01", "", "*"},
         {"00:0-0+", "01:2-2+", "10:1-2+", "11:1-1+"},
         {"00:0-0+", "01:0-2", "10:0-2", "11:2-2+", "20:1-1+", "21:0-2"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.command) + " on row " + std::to_string(c.row));
        for (int k = 0; k < Options.size(); ++k)
            A->SetOptVal(k, Options[k]);
        Open(A);
        Select(c.row);
        ASSERT_TRUE(Run(c.command));
        EXPECT_EQ(ListNames(form), c.names);
        EXPECT_EQ(form.SelIndex(), c.selected);
        EXPECT_EQ(A->Options().Texts(), c.options);
        EXPECT_EQ(Rules(form.Funct()), c.own);
        EXPECT_EQ(Rules(form.ParentFunct()), c.parent);
        ExpectModelUnchanged();
        // Cancelling must put the option values back; the next line checks this before the next
        // case rewrites them anyway.
        form.CancelEdit();
        EXPECT_EQ(A->Options().Texts(), Options);
    }
}

TEST_F(ScaleFormTest, MovingAValueKeepsTheCategoriesInPlace) {
    Open(A);
    Select(0);
    Run("SclPopDnItem");
    EXPECT_EQ(ListNames(form), (QStringList{"b", "a", "c"}));
    // The categories belong to positions and not to values, so after the swap the first row is
    // still bad and the last is still good.
    EXPECT_EQ(ListCategories(form), "BVG");
}

TEST_F(ScaleFormTest, CancelPutsTheOptionValuesBackAndKeepsTheModel) {
    Open(A);
    Select(0);
    Run("SclPopAddItem");
    // Row 3 holds c after the add, so moving it up works on a four-value scale; the delete then
    // removes the new value at row 1.
    Select(3);
    Run("SclPopUpItem");
    Select(1);
    Run("SclPopDelItem");
    ASSERT_NE(A->Options().Texts(), Options);
    // A real click on Cancel rejects the dialog and drops the copy, so Scale() becomes null, and
    // A's option values are restored.
    QTest::mouseClick(form.CancelBtn(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_EQ(form.Scale(), nullptr);
    EXPECT_EQ(A->Options().Texts(), Options);
    ExpectModelUnchanged();
}

TEST_F(ScaleFormTest, EnablingFollowsTheSelectionAndTheScale) {
    Open(A);
    Select(0);
    EXPECT_TRUE(Enabled("SclPopDelItem"));
    EXPECT_FALSE(Enabled("SclPopUpItem"));
    EXPECT_TRUE(Enabled("SclPopDnItem"));
    Select(2);
    EXPECT_TRUE(Enabled("SclPopUpItem"));
    EXPECT_FALSE(Enabled("SclPopDnItem"));
    for (const char* c : {"SclPopBadItem", "SclPopNeutrItem", "SclPopGoodItem"})
        EXPECT_TRUE(Enabled(c)) << c;

    // Choosing no order disables all three category commands, since bad and good only have meaning
    // on an ordered scale.
    form.OrderEdit()->setCurrentIndex(ordNone);
    for (const char* c : {"SclPopBadItem", "SclPopNeutrItem", "SclPopGoodItem"})
        EXPECT_FALSE(Enabled(c)) << c << " on an unordered scale";

    // With no selection, only the commands that need no row stay enabled: adding a value and the
    // interval toggle.
    Select(-1);
    for (const char* c :
         {"SclPopDelItem", "SclPopEditItem", "SclPopEdItem", "SclPopUpItem", "SclPopDnItem"})
        EXPECT_FALSE(Enabled(c)) << c << " without a selection";
    EXPECT_TRUE(Enabled("SclPopAddItem"));
    EXPECT_TRUE(Enabled("SclIntervalItem"));

    // Three values may lose one, two may not.
    Select(0);
    // After one delete, two values remain, and delete is then disabled both as an action and as
    // the tool button SclDelBtn, while OK stays enabled.
    ASSERT_TRUE(Run("SclPopDelItem"));
    EXPECT_FALSE(Enabled("SclPopDelItem"));
    EXPECT_FALSE(form.findChild<QToolButton*>(QStringLiteral("SclDelBtn"))->isEnabled());
    EXPECT_TRUE(form.OKBtn()->isEnabled());
}

TEST_F(ScaleFormTest, ANewScaleStartsWithOneValueBeingNamedAndCannotBeAcceptedAlone) {
    // C has no scale at all, so the editor must make one with a single placeholder value; with one
    // value, OK is disabled.
    TLumoAttribute* c = AddAtt(model.Root(), QStringLiteral("C"), {});
    Open(c);
    EXPECT_EQ(ListNames(form), QStringList{"nova vrednost"});
    EXPECT_FALSE(form.OKBtn()->isEnabled());
    EXPECT_FALSE(form.StdScale()->isChecked());
    // Naming starts only once the form is shown, so NameEditing is checked after show().
    form.show();
    EXPECT_TRUE(form.NameEditing()) << "the only value is named first";
    auto* editor = qobject_cast<QLineEdit*>(
        form.ValueList()->indexWidget(form.ValueList()->model()->index(0, 0)));
    ASSERT_NE(editor, nullptr);
    editor->setText(QStringLiteral("nizka"));
    // OK while a name is being edited only commits the name: the form stays open and visible,
    // still editing, with the new name in the list.
    form.OKBtnClick();
    EXPECT_TRUE(form.isVisible()) << "OK during the naming only ends it";
    EXPECT_TRUE(form.Editing());
    EXPECT_FALSE(form.NameEditing());
    EXPECT_EQ(ListNames(form), QStringList{"nizka"});

    // A second value is what makes OK enabled for a new scale.
    Run("SclPopAddItem");
    EXPECT_TRUE(form.OKBtn()->isEnabled());
    EXPECT_EQ(ListNames(form), (QStringList{"nizka", "nova vrednost"}));
}

TEST_F(ScaleFormTest, EnterWhileNamingEndsTheNamingAndKeepsTheDialogOpen) {
    Open(A);
    form.show();
    // Making the form the active window lets the key clicks below reach the inline editor.
    QApplication::setActiveWindow(&form);
    Select(1);
    ASSERT_TRUE(Run("SclPopEdItem"));
    ASSERT_TRUE(form.NameEditing());
    auto* editor = qobject_cast<QLineEdit*>(
        form.ValueList()->indexWidget(form.ValueList()->model()->index(1, 0)));
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("srednja"));
    QTest::keyClick(editor, Qt::Key_Return);
    // Pending events are processed so that the end of naming caused by Return has run before the
    // checks.
    QApplication::processEvents();
    EXPECT_FALSE(form.NameEditing());
    EXPECT_TRUE(form.isVisible());
    // Return ends the naming but must not accept the dialog; the new name is in the copy only, and
    // a later OK click accepts.
    EXPECT_NE(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.Scale()->Names(1), QStringLiteral("srednja"));
    EXPECT_EQ(A->DiscreteScale()->Names(1), QStringLiteral("b")) << "only the copy";

    // Now OK closes it.
    QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
}

TEST_F(ScaleFormTest, TheNameAndDescriptionDialogEditsTheSelectedValue) {
    Open(A);
    Select(1);
    QString caption;
    // The queued callback stands in for the user of the name and description dialog: it checks
    // that the dialog starts from the selected value, types a new name and description, and
    // returns true, after which the test expects the changes in the list.
    asker->Dialogs.push_back([&](QDialog* d) {
        auto* dlg = qobject_cast<TNameDescEditForm*>(d);
        caption = dlg->windowTitle();
        EXPECT_EQ(dlg->Name(), QStringLiteral("b"));
        EXPECT_EQ(dlg->Desc(), QStringLiteral("srednja"));
        dlg->NameEdit()->setText(QStringLiteral("povprečna"));
        dlg->DescEdit()->setText(QStringLiteral("ne prevelika"));
        return true;
    });
    ASSERT_TRUE(Run("SclPopEditItem"));
    // The caption counts values from one, so row 1 appears as 2.
    EXPECT_EQ(caption, QStringLiteral("Urejanje 2. vrednosti atributa A"));
    EXPECT_EQ(ListNames(form), (QStringList{"a", "povprečna", "c"}));
    EXPECT_EQ(form.Scale()->Descriptions(1), QStringLiteral("ne prevelika"));

    // This callback returns false, and the name it typed must not reach the copy.
    asker->Dialogs.push_back([](QDialog* d) {
        qobject_cast<TNameDescEditForm*>(d)->NameEdit()->setText(QStringLiteral("drugo"));
        return false;
    });
    ASSERT_TRUE(Run("SclPopEditItem"));
    EXPECT_EQ(form.Scale()->Names(1), QStringLiteral("povprečna")) << "cancelled";
}

TEST_F(ScaleFormTest, BadNeutralAndGoodMoveTheThresholds) {
    // P gets five values, so the default categories leave three neutral values in the middle to
    // move the thresholds through.
    P->DiscreteScale()->AddValue(QStringLiteral("p3"));
    P->DiscreteScale()->AddValue(QStringLiteral("p4"));
    Open(P);
    ASSERT_EQ(ListCategories(form), "BVVVG");
    Select(2);
    // Marking row 2 bad makes every row up to it bad; marking row 3 good makes every row from it
    // good. Marking row 2 neutral then moves only the bad threshold back by one, giving BBVGG.
    Run("SclPopBadItem");
    EXPECT_EQ(ListCategories(form), "BBBVG");
    Select(3);
    Run("SclPopGoodItem");
    EXPECT_EQ(ListCategories(form), "BBBGG");
    Select(2);
    Run("SclPopNeutrItem");
    EXPECT_EQ(ListCategories(form), "BBVGG");

    // Another order starts over from that order's defaults.
    form.OrderEdit()->setCurrentIndex(ordDescending);
    EXPECT_EQ(form.Scale()->Order(), ordDescending);
    EXPECT_EQ(ListCategories(form), "GVVVB");
    EXPECT_TRUE(form.Funct()->RecalcWeights()) << "the weights are due again";
    EXPECT_EQ(P->Scale()->Order(), ordAscending) << "only the copy";
}

TEST_F(ScaleFormTest, TheIntervalCheckAndThePopupEntryAlwaysAgree) {
    Open(A);
    QAction* item = form.Action(QStringLiteral("SclIntervalItem"));
    ASSERT_TRUE(item->isCheckable());
    EXPECT_TRUE(item->isChecked());
    // The check box and the checkable popup action are kept in step in both directions, and each
    // change reaches only the copied scale.
    form.IntervalCheck()->setChecked(false);
    EXPECT_FALSE(form.Scale()->IsInterval());
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(form.Scale()->IsInterval());
    EXPECT_TRUE(form.IntervalCheck()->isChecked());
    item->trigger();
    EXPECT_FALSE(form.Scale()->IsInterval());
    EXPECT_FALSE(form.IntervalCheck()->isChecked());
    EXPECT_TRUE(A->Scale()->IsInterval()) << "only the copy";
}

TEST_F(ScaleFormTest, ThePopupMenuHoldsTheCommandsInGroups) {
    QStringList entries;
    // Separators are written as "|", so the expected list shows the groups of commands in menu
    // order.
    for (QAction* a : form.SclPopupMenu()->actions())
        entries << (a->isSeparator() ? QStringLiteral("|") : a->objectName());
    EXPECT_EQ(entries,
              (QStringList{"SclPopAddItem", "SclPopDelItem", "|", "SclPopEditItem", "SclPopEdItem",
                           "|", "SclPopBadItem", "SclPopNeutrItem", "SclPopGoodItem", "|",
                           "SclPopUpItem", "SclPopDnItem", "|", "SclIntervalItem"}));
    EXPECT_EQ(form.Action(QStringLiteral("SclPopAddItem"))->text(),
              QStringLiteral("&Dodaj vrednost"));
    EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("SclAddBtn"))->text(),
              QStringLiteral("Dodaj"));
    EXPECT_EQ(form.findChild<QToolButton*>(QStringLiteral("SclAddBtn"))->toolTip(),
              QStringLiteral("Dodaj novo vrednost"));
}

TEST_F(ScaleFormTest, OkWithTheDefaultTickedMakesTheScaleTheDefault) {
    Open(B);
    // OK with the default ticked makes the accepted scale the form's default scale as well as its
    // edited scale.
    form.StdScale()->setChecked(true);
    QTest::mouseClick(form.OKBtn(), Qt::LeftButton);
    ASSERT_EQ(form.result(), QDialog::Accepted);
    TLumoDiscreteScale* edited = form.Scale();
    EXPECT_EQ(form.DefaultScale(), edited);
    // Apply hands the edited scale to B and to the model as its default; the form gives it up, so
    // Scale() is null afterwards.
    form.Apply(model);
    EXPECT_EQ(B->Scale(), edited);
    EXPECT_EQ(model.DefaultScale(), edited);
    EXPECT_EQ(form.Scale(), nullptr);
}

// --- The model window's scale command ---

namespace {

class ScaleCommandTest : public ::testing::Test {
protected:
    // Opens the example model through the main frame as a user would, and returns its model
    // window, or null if it was not one.
    TModelForm* OpenExample() {
        auto* form = qobject_cast<TModelForm*>(
            frame.OpenModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo")));
        EXPECT_NE(form, nullptr);
        return form;
    }
    // Selecting an attribute's node in the tree is what the model window's commands act on.
    static void Select(TModelForm* AForm, const QString& AName) {
        AForm->TreePage()->ModTreeView()->setCurrentItem(
            AForm->TreePage()->FindModNode(AForm->Model()->AttributeByName(AName)));
    }
    /// Every option's value on every attribute, evaluated, by the names of the values.
    static QStringList Evaluated(TLumoModel* AModel) {
        // Values are listed by name, so moving a value changes its index but not its entry; for
        // example, an option holding indices 0 and 2 of a scale a, b, c appears as "a;c", options
        // are joined by commas, and the line is prefixed with the attribute name and "=".
        AModel->Evaluation();
        QStringList values;
        AModel->ForEachAttribute([&](TLumoAttribute* a) {
            const TLumoDiscreteScale* scale = a->DiscreteScale();
            // Attributes without a discrete scale are skipped.
            if (scale == nullptr)
                return;
            QStringList options;
            for (int k = 0; k < AModel->OptCount(); ++k) {
                QStringList names;
                for (int v : a->OptValueArray(k))
                    names << scale->Names(v);
                options << names.join(u';');
            }
            values << a->Name() + QLatin1Char('=') + options.join(u',');
        });
        return values;
    }

    TAskerScope asker;
    TMainForm frame;
};

} // namespace

TEST_F(ScaleCommandTest, MovingAValueLeavesEveryEvaluationAsItWas) {
    TModelForm* form = OpenExample();
    ASSERT_NE(form, nullptr);
    TLumoModel* m = form->Model();
    // Derived rules are derived anew after a move (the order of the values changed): with every
    // rule entered, what the functions say is what the user said.
    for (const char* name : {"CENA", "AVTO"})
        m->AttributeByName(QString::fromUtf8(name))->Funct()->SetRulesEntered(true);
    const QStringList before = Evaluated(m);
    const QStringList prices = m->AttributeByName(QStringLiteral("CENA"))->Options().Texts();
    const int undo = form->ModUndoCount();
    Select(form, QStringLiteral("CENA"));
    ASSERT_TRUE(form->Action(QStringLiteral("ModScaleItem"))->isEnabled());
    // The callback moves the first value of CENA down and presses OK, and it reports acceptance
    // only if the dialog really accepted.
    asker->Dialogs.push_back([](QDialog* d) {
        auto* scaleForm = qobject_cast<TScaleForm*>(d);
        EXPECT_NE(scaleForm, nullptr);
        scaleForm->SetSelIndex(0);
        scaleForm->Action(QStringLiteral("SclPopDnItem"))->trigger();
        scaleForm->OKBtnClick();
        return scaleForm->result() == QDialog::Accepted;
    });
    form->Action(QStringLiteral("ModScaleItem"))->trigger();
    // No message box may appear during the command; if one does, its texts are printed with the
    // failure.
    EXPECT_TRUE(asker->Boxes.isEmpty()) << asker->Texts().join(u'\n').toStdString();
    const TLumoAttribute* cena = m->AttributeByName(QStringLiteral("CENA"));
    EXPECT_EQ(cena->DiscreteScale()->Names(0), QStringLiteral("srednja"));
    EXPECT_EQ(cena->DiscreteScale()->Names(1), QStringLiteral("visoka"));
    // The option texts change because the indices moved, yet the evaluation by names must stay the
    // same, and the command must mark the model modified and add exactly one undo step.
    EXPECT_NE(cena->Options().Texts(), prices);
    // Every option and rule still names the same prices: the model decides as before.
    EXPECT_EQ(Evaluated(m), before);
    EXPECT_TRUE(m->Modified());
    EXPECT_EQ(form->ModUndoCount(), undo + 1);
}

TEST_F(ScaleCommandTest, CancelLeavesTheModelAsItWas) {
    TModelForm* form = OpenExample();
    ASSERT_NE(form, nullptr);
    TLumoModel* m = form->Model();
    m->Evaluation();
    TLumoAttribute* cena = m->AttributeByName(QStringLiteral("CENA"));
    const QStringList prices = cena->Options().Texts();
    const TLumoScale* scale = cena->Scale();
    const TLumoFunction* own = cena->Funct();
    const TLumoFunction* parent = cena->Parent()->Funct();
    const int undo = form->ModUndoCount();
    Select(form, QStringLiteral("CENA"));
    // The callback adds, deletes and moves values and then cancels by returning false. The model
    // must keep the same scale and function objects, the same option texts, and no new undo step.
    asker->Dialogs.push_back([](QDialog* d) {
        auto* scaleForm = qobject_cast<TScaleForm*>(d);
        scaleForm->SetSelIndex(0);
        scaleForm->Action(QStringLiteral("SclPopAddItem"))->trigger();
        scaleForm->Action(QStringLiteral("SclPopDelItem"))->trigger();
        scaleForm->SetSelIndex(2);
        scaleForm->Action(QStringLiteral("SclPopUpItem"))->trigger();
        return false;
    });
    form->Action(QStringLiteral("ModScaleItem"))->trigger();
    EXPECT_EQ(cena->Options().Texts(), prices);
    EXPECT_EQ(cena->Scale(), scale);
    EXPECT_EQ(cena->Funct(), own);
    EXPECT_EQ(cena->Parent()->Funct(), parent);
    EXPECT_EQ(form->ModUndoCount(), undo);
}

TEST_F(ScaleCommandTest, TheAcceptedDefaultScaleGoesToNewAttributes) {
    TModelForm* form = OpenExample();
    ASSERT_NE(form, nullptr);
    Select(form, QStringLiteral("CENA"));
    asker->Dialogs.push_back([](QDialog* d) {
        auto* scaleForm = qobject_cast<TScaleForm*>(d);
        // Accepting CENA's scale with the default ticked makes it the model's default scale.
        scaleForm->StdScale()->setChecked(true);
        scaleForm->OKBtnClick();
        return scaleForm->result() == QDialog::Accepted;
    });
    form->Action(QStringLiteral("ModScaleItem"))->trigger();
    TLumoAttribute* cena = form->Model()->AttributeByName(QStringLiteral("CENA"));
    EXPECT_EQ(form->Model()->DefaultScale(), cena->Scale());

    Select(form, QStringLiteral("NAKUP"));
    // An attribute added under NAKUP gets a scale equal to the default but as a distinct object,
    // so editing one later does not change the other.
    form->Action(QStringLiteral("ModAddItem"))->trigger();
    const TLumoAttribute* added = form->TreePage()->SelectedAttribute();
    ASSERT_NE(added, nullptr);
    ASSERT_NE(added->Scale(), nullptr);
    EXPECT_TRUE(added->Scale()->Equal(cena->Scale()));
    EXPECT_NE(added->Scale(), cena->Scale()) << "a copy";
}

TEST_F(ScaleCommandTest, AProtectedModelCannotEditScales) {
    TModelForm* form = OpenExample();
    ASSERT_NE(form, nullptr);
    Select(form, QStringLiteral("CENA"));
    EXPECT_TRUE(form->Action(QStringLiteral("ModScaleItem"))->isEnabled());
    // Once the model is protected and the form is updated, the scale command is disabled even with
    // an attribute selected.
    form->Model()->Settings().SetModelProtect(true);
    form->UpdateForm();
    EXPECT_FALSE(form->Action(QStringLiteral("ModScaleItem"))->isEnabled());
}
