/*
 * Tests the model window's tree page and related dialogs through their actions. Covered are
 * adding, deleting, cut, copy and paste, duplicating, moving, collapse and expand, find, undo
 * history, protection, scale and function editing, drag and drop, settings, shortcuts and status
 * hints. Models reach the window through frame.OpenModel: the test file layer's Builder fills the
 * model, and an empty path gives a new one. Questions and dialogs are answered from the asker's
 * queued Answers and Dialogs. Each structural change is checked by comparing the visible tree with
 * the model tree, line by line.
 */
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/TreePage.h"

#include "TestAsker.h"
#include "TestModelFiles.h"
#include "ui/common/NodePictures.h"
#include "ui/dialogs/DocForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/editors/FunctForm.h"
#include "ui/frame/MainForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Builds a discrete scale whose values are named by prefix and index. For example, 3 gives "v0",
// "v1", "v2", and 0 gives a scale with no values.
std::unique_ptr<TLumoScale> MakeScale(int ACount, const QString& APrefix = QStringLiteral("v")) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int i = 0; i < ACount; ++i)
        scale->AddValue(APrefix + QString::number(i));
    return scale;
}

// Appends a new attribute to AParent. An AValues of zero or less leaves it without a scale, which
// the no-scale cases rely on.
TLumoAttribute* AddInput(TLumoAttribute* AParent, const QString& AName, int AValues) {
    auto* att = new TLumoAttribute(AName);
    if (AValues > 0)
        att->SetScale(MakeScale(AValues));
    AParent->AddAttribute(att);
    return att;
}

// Creates an empty function, binds it to AAtt and attaches it to that attribute.
void AddFunction(TLumoAttribute* AAtt) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(AAtt);
    AAtt->SetFunct(std::move(f));
}

/// Avto (function) - Cena, Tehnika (function) - Varnost, Udobje; every scale of 3 values.
void BuildCar(TLumoModel& AModel) {
    // Functions are attached only after all inputs exist. The single option "Prvi" gives the
    // option clipboard test a record to copy.
    TLumoAttribute* avto = AddInput(AModel.Root(), QStringLiteral("Avto"), 3);
    AddInput(avto, QStringLiteral("Cena"), 3);
    TLumoAttribute* tech = AddInput(avto, QStringLiteral("Tehnika"), 3);
    AddInput(tech, QStringLiteral("Varnost"), 3);
    AddInput(tech, QStringLiteral("Udobje"), 3);
    AddFunction(tech);
    AddFunction(avto);
    AModel.AddOption(QStringLiteral("Prvi"));
}

// Same construction order as the file command fixture: asker, directory, frame, then the test file
// layer installed into the frame.
class ModelFormTest : public ::testing::Test {
protected:
    /// A window whose model BuildCar made, read through the load path.
    TModelForm* OpenCar() {
        // Builder must be set before Open, because the model is built while the file is loaded.
        files->Builder = BuildCar;
        return Open(QStringLiteral("avto.lmo"));
    }
    // Creates an empty file only so the open path finds one; the model's content comes from
    // files->Builder.
    TModelForm* Open(const QString& AName) {
        const QString path = dir.filePath(AName);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        return qobject_cast<TModelForm*>(frame.OpenModel(path));
    }
    // An empty path opens a new unnamed model, as the first test below checks.
    TModelForm* OpenNew() { return qobject_cast<TModelForm*>(frame.OpenModel(QString())); }

    static TLumoAttribute* Att(TModelForm* AForm, const QString& AName) {
        return AForm->Model()->AttributeByName(AName);
    }
    static void Select(TModelForm* AForm, const QString& AName) {
        // A failing ASSERT here returns only from Select; the test continues and fails later on
        // the wrong selection.
        QTreeWidgetItem* node = AForm->TreePage()->FindModNode(Att(AForm, AName));
        ASSERT_NE(node, nullptr) << AName.toStdString();
        AForm->TreePage()->ModTreeView()->setCurrentItem(node);
    }
    // Returns false for a disabled action instead of failing. This lets loops trigger undo or redo
    // until the action turns off. It does not refresh enablement, so it relies on the form keeping
    // its actions current.
    static bool Trigger(TModelForm* AForm, const char* AName) {
        QAction* a = AForm->Action(QString::fromUtf8(AName));
        EXPECT_NE(a, nullptr) << AName;
        if (a == nullptr || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    static bool Enabled(TModelForm* AForm, const char* AName) {
        return AForm->Action(QString::fromUtf8(AName))->isEnabled();
    }
    /// The tree as "name" lines indented by one blank per level.
    static QStringList TreeLines(TModelForm* AForm) {
        QStringList lines;
        std::function<void(QTreeWidgetItem*, int)> walk = [&](QTreeWidgetItem* item, int level) {
            for (int i = 0; i < item->childCount(); ++i) {
                lines << QString(level, QLatin1Char(' ')) + item->child(i)->text(0);
                walk(item->child(i), level + 1);
            }
        };
        // The walk starts at the invisible root, so top-level items are at level 0. For the car
        // model this yields CarTree.
        walk(AForm->TreePage()->ModTreeView()->invisibleRootItem(), 0);
        return lines;
    }
    /// The model's tree in the same form.
    static QStringList ModelLines(TModelForm* AForm) {
        QStringList lines;
        std::function<void(TLumoAttribute*, int)> walk = [&](TLumoAttribute* att, int level) {
            for (int i = 0; i < att->InpCount(); ++i) {
                lines << QString(level, QLatin1Char(' ')) + att->Inputs(i)->Name();
                walk(att->Inputs(i), level + 1);
            }
        };
        // Root's inputs are the top-level attributes. Equal line lists show that the view and the
        // model agree.
        walk(AForm->Model()->Root(), 0);
        return lines;
    }

    TAskerScope asker;
    QTemporaryDir dir;
    TMainForm frame;
    TTestModelFiles* files = InstallTestFiles(frame);
};

// The lines TreeLines gives for a model built by BuildCar.
const QStringList CarTree = {QStringLiteral("Avto"), QStringLiteral(" Cena"),
                             QStringLiteral(" Tehnika"), QStringLiteral("  Varnost"),
                             QStringLiteral("  Udobje")};

} // namespace

// A new model shows one basic attribute and no file name. Its status text counts attributes,
// scales, functions and options. The frame's status line mirrors the active window, and the undo
// history is empty.
TEST_F(ModelFormTest, NewModelHasOneAttributeNamedOcena1AndNoFileName) {
    TModelForm* form = OpenNew();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TreeLines(form), QStringList{QStringLiteral("Ocena1")});
    EXPECT_EQ(form->Model()->ModelName(), QStringLiteral("Ocena1"));
    EXPECT_EQ(form->LumoFileName(), QString());
    EXPECT_EQ(form->Caption(), QStringLiteral("Ocena1 [*]"));
    EXPECT_EQ(form->StatusText(),
              QStringLiteral("Atributov: 1 (1 osn., 0 pov., 0 izp.)   |   Zalog vred.: 0   |   "
                             "Funkcij: 0   |   Variant: 0"));
    EXPECT_EQ(frame.StatusText(), form->StatusText());
    EXPECT_EQ(form->ModUndoCount(), 0);
    // Only attribute: delete and cut are off.
    EXPECT_FALSE(Enabled(form, "ModDelItem"));
    EXPECT_FALSE(Enabled(form, "ModCutItem"));
    EXPECT_TRUE(Enabled(form, "ModAddItem"));

    // A second new window is named "Ocena1" too; the number does not grow per window.
    TModelForm* second = OpenNew();
    EXPECT_EQ(second->Model()->ModelName(), QStringLiteral("Ocena1"));
}

// A loaded model starts with one undo snapshot, unlike a new one. Cena is basic, and Avto has a
// function with undefined rules. The menu bar's second menu belongs to the active page. The
// evaluation page adds an analysis menu, making five menus.
TEST_F(ModelFormTest, LoadedModelShowsItsTreePicturesAndPageMenu) {
    TModelForm* form = OpenCar();
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(TreeLines(form), CarTree);
    EXPECT_EQ(form->LumoFileName(), dir.filePath(QStringLiteral("avto.lmo")));
    EXPECT_EQ(form->Caption(),
              QStringLiteral("Avto [%1]").arg(dir.filePath(QStringLiteral("avto.lmo"))));
    EXPECT_EQ(form->ModUndoCount(), 1);
    EXPECT_EQ(TTreePage::NodeKind(Att(form, QStringLiteral("Cena"))), int(nkBasic));
    EXPECT_EQ(TTreePage::NodeKind(Att(form, QStringLiteral("Avto"))), int(nkAggregatePart));
    QList<QMenu*> menus = frame.MenuBarMenus();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[1], form->TreePage()->ModMenu());
    EXPECT_EQ(form->TreePage()->ModMenu()->title(), QStringLiteral("&Urejanje"));
    // Each page shows its own menus.
    form->SetActivePage(TModelForm::pgOptions);
    menus = frame.MenuBarMenus();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[1], form->OptionsPage()->OptMenu());
    form->SetActivePage(TModelForm::pgEvaluation);
    menus = frame.MenuBarMenus();
    ASSERT_EQ(menus.size(), 5);
    EXPECT_EQ(menus[1], form->EvaluationPage()->EvalMenu());
    EXPECT_EQ(menus[2]->title(), QStringLiteral("&Analiza"));
    form->SetActivePage(TModelForm::pgModel);
    EXPECT_EQ(frame.MenuBarMenus().size(), 4);
}

// NodeKind reads the attribute on each call, so the kind follows every change without UpdateForm.
// The sequence is: no scale, then scale, then an input without scale, then the input scaled, then
// a function with undefined rules, then every rule set.
TEST_F(ModelFormTest, NodePicturesFollowTheAttribute) {
    TModelForm* form = OpenNew();
    TLumoAttribute* top = Att(form, QStringLiteral("Ocena1"));
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkBasicNoScale));
    top->SetScale(MakeScale(2));
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkBasic));
    TLumoAttribute* in = AddInput(top, QStringLiteral("X"), 0);
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkAggregateNone)); // input without scale
    in->SetScale(MakeScale(2));
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkAggregateEmpty));
    AddFunction(top);
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkAggregatePart));
    // Every rule gets a value, which makes the function full.
    for (int r = 0; r < top->Funct()->Count(); ++r)
        top->Funct()->SetRuleValue(r, {1, 1, true});
    EXPECT_EQ(TTreePage::NodeKind(top), int(nkAggregateFull));
}

TEST_F(ModelFormTest, AddAsksWhenAFunctionIsLostAndAddsNovi) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Tehnika"));
    asker->Answers = {ansNo};
    EXPECT_TRUE(Trigger(form, "ModAddItem"));
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("Pri dodajanju novega atributa bo zbrisana funkcija koristnosti "
                             "\"Tehnika\".\rŽelite vseeno dodati novi atribut?"));
    EXPECT_EQ(TreeLines(form), CarTree);
    EXPECT_NE(Att(form, QStringLiteral("Tehnika"))->Funct(), nullptr);

    asker->Answers = {ansYes};
    Trigger(form, "ModAddItem");
    EXPECT_EQ(Att(form, QStringLiteral("Tehnika"))->Funct(), nullptr);
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(TreeLines(form).value(5), QStringLiteral("  Novi"));
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Novi"));
    EXPECT_EQ(form->TreePage()->AtrNameEdit()->text(), QStringLiteral("Novi"));
    EXPECT_EQ(form->ModUndoCount(), 2);
    EXPECT_TRUE(form->Model()->Modified());
}

// Deleting a basic attribute names the parent's function that will go. The first answer, No, keeps
// the tree. The second, Yes, removes Varnost, frees Tehnika's function and moves the selection to
// the parent.
TEST_F(ModelFormTest, DeleteBasicAsksNamingTheParentFunction) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Varnost"));
    asker->Answers = {ansNo, ansYes};
    Trigger(form, "ModDelItem");
    EXPECT_EQ(asker->Boxes.value(0).Text,
              QStringLiteral("Želite zbrisati osnovni atribut \"Varnost\"?\rPri tem bo zbrisana "
                             "tudi funkcija koristnosti atributa \"Tehnika\"."));
    EXPECT_EQ(TreeLines(form), CarTree);
    Trigger(form, "ModDelItem");
    EXPECT_EQ(TreeLines(form),
              QStringList({QStringLiteral("Avto"), QStringLiteral(" Cena"),
                           QStringLiteral(" Tehnika"), QStringLiteral("  Udobje")}));
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(Att(form, QStringLiteral("Tehnika"))->Funct(), nullptr);
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), Att(form, QStringLiteral("Tehnika")));
}

// Deleting an aggregate removes only its inputs. Tehnika stays as a basic attribute without a
// function and remains selected.
TEST_F(ModelFormTest, DeleteAggregateKeepsTheAttributeAndRemovesItsSubtree) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Tehnika"));
    asker->Answers = {ansYes};
    Trigger(form, "ModDelItem");
    EXPECT_EQ(
        asker->Boxes.value(0).Text,
        QStringLiteral("Želite zbrisati vse naslednike izpeljanega atributa \"Tehnika\"?\rPri "
                       "tem bo zbrisana tudi funkcija koristnosti tega atributa."));
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Avto"), QStringLiteral(" Cena"),
                                            QStringLiteral(" Tehnika")}));
    TLumoAttribute* tech = Att(form, QStringLiteral("Tehnika"));
    EXPECT_TRUE(tech->IsBasic());
    EXPECT_EQ(tech->Funct(), nullptr);
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), tech);
}

// Paste stays disabled until something is copied. A cut answered No still puts the subtree on the
// frame's clip and its name on the system clipboard. A cut answered Yes removes it, frees Avto's
// function and selects Avto. Pasting into another window keeps the copy's function and selects the
// pasted attribute.
TEST_F(ModelFormTest, CutCopyPasteThroughTheFrameClipboardAcrossWindows) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Avto"));
    EXPECT_FALSE(Enabled(form, "ModCutItem")); // the first top-level attribute
    Select(form, QStringLiteral("Tehnika"));
    EXPECT_FALSE(Enabled(form, "ModPasteItem"));

    // A declined cut still leaves the subtree on the clipboard.
    asker->Answers = {ansNo};
    Trigger(form, "ModCutItem");
    EXPECT_EQ(asker->Boxes.value(0).Text,
              QStringLiteral("Pri rezanju poddrevesa bo zbrisana funkcija koristnosti atributa "
                             "\"Avto\".\rŽelite vseeno odrezati poddrevo?"));
    EXPECT_EQ(TreeLines(form), CarTree);
    ASSERT_NE(frame.SubtreeClip(), nullptr);
    EXPECT_EQ(frame.SubtreeClip()->Name(), QStringLiteral("Tehnika"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("Tehnika"));

    asker->Answers = {ansYes};
    Trigger(form, "ModCutItem");
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Avto"), QStringLiteral(" Cena")}));
    EXPECT_EQ(Att(form, QStringLiteral("Avto"))->Funct(), nullptr);
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), Att(form, QStringLiteral("Avto")));

    // Paste into a new window: the copy hangs below the selected attribute.
    TModelForm* other = OpenNew();
    Select(other, QStringLiteral("Ocena1"));
    EXPECT_TRUE(Trigger(other, "ModPasteItem"));
    EXPECT_EQ(TreeLines(other),
              QStringList({QStringLiteral("Ocena1"), QStringLiteral(" Tehnika"),
                           QStringLiteral("  Varnost"), QStringLiteral("  Udobje")}));
    EXPECT_EQ(TreeLines(other), ModelLines(other));
    EXPECT_NE(Att(other, QStringLiteral("Tehnika"))->Funct(), nullptr);
    EXPECT_EQ(other->TreePage()->SelectedAttribute(), Att(other, QStringLiteral("Tehnika")));
}

// Copying Cena and pasting it onto Tehnika would delete Tehnika's function, so the window asks; No
// leaves the tree unchanged.
TEST_F(ModelFormTest, PasteOntoAttributeWithFunctionAsks) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Cena"));
    Trigger(form, "ModCopyItem");
    Select(form, QStringLiteral("Tehnika"));
    asker->Answers = {ansNo};
    Trigger(form, "ModPasteItem");
    EXPECT_EQ(asker->Boxes.value(0).Text,
              QStringLiteral("Pri lepljenju poddrevesa bo zbrisana funkcija koristnosti atributa "
                             "\"Tehnika\".\rŽelite vseeno prilepiti poddrevo?"));
    EXPECT_EQ(TreeLines(form), CarTree);
}

// The copy is appended as the second top-level attribute, Root input 1, and becomes the selection.
TEST_F(ModelFormTest, DuplicateAddsATopLevelCopyWithoutQuestions) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Tehnika"));
    Trigger(form, "ModDupItem");
    EXPECT_TRUE(asker->Boxes.isEmpty());
    QStringList expected = CarTree;
    expected << QStringLiteral("Tehnika") << QStringLiteral(" Varnost")
             << QStringLiteral(" Udobje");
    EXPECT_EQ(TreeLines(form), expected);
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), form->Model()->Root()->Inputs(1));
}

// RuleIndex takes one value per input, in input order. After Cena moves below Tehnika, the same
// decision sits at {2, 0} instead of {0, 2}. Up is disabled for the first input and down for the
// last. Moving back restores the order and Tehnika's expanded state.
TEST_F(ModelFormTest, MoveUpAndDownKeepTheFunctionsDecisions) {
    TModelForm* form = OpenCar();
    TLumoAttribute* avto = Att(form, QStringLiteral("Avto"));
    // Rule with Cena = 0, Tehnika = 2 gets value 1.
    TLumoFunction* f = avto->Funct();
    f->SetRuleValue(f->RuleIndex({0, 2}), {1, 1, true});
    Select(form, QStringLiteral("Cena"));
    EXPECT_FALSE(Enabled(form, "ModUpItem"));
    EXPECT_TRUE(Trigger(form, "ModDnItem"));
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Avto"), QStringLiteral(" Tehnika"),
                                            QStringLiteral("  Varnost"), QStringLiteral("  Udobje"),
                                            QStringLiteral(" Cena")}));
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    // The function is fetched again after the move before its rules are read.
    f = Att(form, QStringLiteral("Avto"))->Funct();
    EXPECT_EQ(f->RuleValue(f->RuleIndex({2, 0})), (TRuleValue{1, 1, true}));
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Cena"));
    EXPECT_FALSE(Enabled(form, "ModDnItem"));
    EXPECT_TRUE(Trigger(form, "ModUpItem"));
    EXPECT_EQ(TreeLines(form), CarTree);
    EXPECT_EQ(f->RuleValue(f->RuleIndex({0, 2})), (TRuleValue{1, 1, true}));
    EXPECT_TRUE(form->TreePage()->FindModNode(Att(form, QStringLiteral("Tehnika")))->isExpanded());
}

// Collapse closes the innermost expanded level first, Tehnika and then Avto; expand reopens them
// in reverse. TreeLevels goes (2, -1), (1, 1), (-1, 0) and back. Expand is off when the tree is
// fully open, and collapse is off when it is fully closed.
TEST_F(ModelFormTest, CollapseAndExpandGoOneLevelAtATime) {
    TModelForm* form = OpenCar();
    EXPECT_EQ(form->TreePage()->TreeLevels(), std::make_pair(2, -1));
    EXPECT_FALSE(Enabled(form, "ModExpandItem"));
    Trigger(form, "ModCollapseItem");
    EXPECT_FALSE(form->TreePage()->FindModNode(Att(form, QStringLiteral("Tehnika")))->isExpanded());
    EXPECT_TRUE(form->TreePage()->FindModNode(Att(form, QStringLiteral("Avto")))->isExpanded());
    EXPECT_EQ(form->TreePage()->TreeLevels(), std::make_pair(1, 1));
    Trigger(form, "ModCollapseItem");
    EXPECT_FALSE(form->TreePage()->FindModNode(Att(form, QStringLiteral("Avto")))->isExpanded());
    EXPECT_EQ(form->TreePage()->TreeLevels(), std::make_pair(-1, 0));
    EXPECT_FALSE(Enabled(form, "ModCollapseItem"));
    Trigger(form, "ModExpandItem");
    EXPECT_EQ(form->TreePage()->TreeLevels(), std::make_pair(1, 1));
    Trigger(form, "ModExpandItem");
    EXPECT_EQ(form->TreePage()->TreeLevels(), std::make_pair(2, -1));
}

// Find next stays disabled until a search has run. The dialog lambda searches for "NO" in names
// and descriptions. The match ignores case here, and the search starts after the selected Avto.
// Find next walks on and wraps around.
TEST_F(ModelFormTest, FindAndFindNextWalkTheTreeCyclically) {
    TModelForm* form = OpenCar();
    Att(form, QStringLiteral("Udobje"))->SetDescription(QStringLiteral("udobnost vožnje"));
    Select(form, QStringLiteral("Avto"));
    EXPECT_FALSE(Enabled(form, "ModFindNextItem"));
    asker->Dialogs.push_back([](QDialog* d) {
        auto* find = qobject_cast<TFindForm*>(d);
        find->FindEdit()->setText(QStringLiteral("NO"));
        find->DescChk()->setChecked(true);
        find->FindBtnClick();
        return true;
    });
    Trigger(form, "ModFindItem");
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("FindForm")});
    // "Tehnika" has "n" but not "no"; "Varnost" has it in its name.
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Varnost"));
    EXPECT_TRUE(Enabled(form, "ModFindNextItem"));
    Trigger(form, "ModFindNextItem");
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(),
              QStringLiteral("Udobje")); // by description
    Trigger(form, "ModFindNextItem");
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(),
              QStringLiteral("Varnost")); // round again

    // Case-sensitive search for a text only the selected attribute has: selection stays.
    frame.FindForm()->FindEdit()->setText(QStringLiteral("Varnost"));
    frame.FindForm()->CaseChk()->setChecked(true);
    frame.FindForm()->FindBtnClick();
    Trigger(form, "ModFindNextItem");
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Varnost"));
}

// With attribute names off and scale values on, "UDOBNO" matches only Udobje's value name "zelo
// udobno".
TEST_F(ModelFormTest, FindSearchesScaleValueNames) {
    TModelForm* form = OpenCar();
    auto* scale = Att(form, QStringLiteral("Udobje"))->DiscreteScale();
    scale->SetNames(1, QStringLiteral("zelo udobno"));
    Select(form, QStringLiteral("Avto"));
    TFindForm* find = frame.FindForm();
    find->FindEdit()->setText(QStringLiteral("UDOBNO"));
    find->AttChk()->setChecked(false);
    find->ScaleChk()->setChecked(true);
    find->FindBtnClick();
    // Refreshes the window after the direct FindBtnClick, before find next is triggered.
    form->UpdateForm();
    Trigger(form, "ModFindNextItem");
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Udobje"));
}

// The focus-in starts an edit session. Each setText renames the attribute and its node at once,
// yet the history stays at one snapshot until focus leaves. The focus-out then adds exactly one
// step, whatever the number of letters.
TEST_F(ModelFormTest, TypingANameLetterByLetterMakesOneUndoStep) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Cena"));
    QLineEdit* edit = form->TreePage()->AtrNameEdit();
    QFocusEvent in(QEvent::FocusIn);
    QApplication::sendEvent(edit, &in);
    edit->clear();
    for (const QString& letter : {QStringLiteral("C"), QStringLiteral("o"), QStringLiteral("s")})
        edit->setText(edit->text() + letter);
    EXPECT_EQ(Att(form, QStringLiteral("Cos")), form->TreePage()->SelectedAttribute());
    EXPECT_EQ(form->TreePage()->SelectedNode()->text(0), QStringLiteral("Cos"));
    EXPECT_EQ(form->ModUndoCount(), 1);
    QFocusEvent out(QEvent::FocusOut);
    QApplication::sendEvent(edit, &out);
    EXPECT_EQ(form->ModUndoCount(), 2);
    Trigger(form, "ModUndoItem");
    EXPECT_EQ(TreeLines(form), CarTree);
    Trigger(form, "ModRedoItem");
    EXPECT_NE(Att(form, QStringLiteral("Cos")), nullptr);

    // A visit that changes nothing adds no step.
    Select(form, QStringLiteral("Cos"));
    QApplication::sendEvent(form->TreePage()->AtrDescEdit(), &in);
    QApplication::sendEvent(form->TreePage()->AtrDescEdit(), &out);
    EXPECT_EQ(form->ModUndoCount(), 2);
}

// Each pass reselects Cena so the new attribute goes below it. The history is capped at MaxModUndo
// snapshots, and one snapshot is the current state. That leaves 19 undos: 25 inputs minus 19 gives
// 6 left below Cena. Undo keeps the model marked modified, and redo returns all 19 steps.
TEST_F(ModelFormTest, UndoKeepsTwentySnapshots) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Cena"));
    for (int i = 0; i < 25; ++i) {
        Select(form, QStringLiteral("Cena"));
        ASSERT_TRUE(Trigger(form, "ModAddItem"));
        form->TreePage()->SelectedAttribute()->SetName(QStringLiteral("N%1").arg(i));
    }
    EXPECT_EQ(form->ModUndoCount(), TModelForm::MaxModUndo);
    int undone = 0;
    while (Trigger(form, "ModUndoItem"))
        ++undone;
    EXPECT_EQ(undone, 19);
    EXPECT_EQ(Att(form, QStringLiteral("Cena"))->InpCount(), 6);
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_TRUE(form->Model()->Modified());
    int redone = 0;
    while (Trigger(form, "ModRedoItem"))
        ++redone;
    EXPECT_EQ(redone, 19);
    EXPECT_EQ(Att(form, QStringLiteral("Cena"))->InpCount(), 25);
}

// In a new model the first change makes the first snapshot, so undo is off until a second change.
// Undo then returns to a single "Novi" below "Ocena1".
TEST_F(ModelFormTest, FirstChangeOfANewModelCannotBeUndone) {
    TModelForm* form = OpenNew();
    Trigger(form, "ModAddItem");
    EXPECT_EQ(form->ModUndoCount(), 1);
    EXPECT_FALSE(Enabled(form, "ModUndoItem"));
    Select(form, QStringLiteral("Ocena1"));
    Trigger(form, "ModAddItem");
    EXPECT_TRUE(Trigger(form, "ModUndoItem"));
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Ocena1"), QStringLiteral(" Novi")}));
}

// With undoing off, a change makes no snapshot and both actions stay disabled. show() is needed
// because isVisible is false for any widget whose window is hidden. The buttons are hidden, but
// the undo entry stays in the menu.
TEST_F(ModelFormTest, UndoSettingOffHidesButtonsAndDisablesEntries) {
    files->Builder = [](TLumoModel& m) {
        BuildCar(m);
        m.Settings().SetUndoing(false);
    };
    TModelForm* form = Open(QStringLiteral("ohne.lmo"));
    form->show();
    Select(form, QStringLiteral("Cena"));
    Trigger(form, "ModAddItem");
    EXPECT_EQ(form->ModUndoCount(), 0);
    EXPECT_FALSE(Enabled(form, "ModUndoItem"));
    EXPECT_FALSE(Enabled(form, "ModRedoItem"));
    EXPECT_FALSE(form->TreePage()->ModUndoBtn()->isVisible());
    EXPECT_FALSE(form->TreePage()->ModRedoBtn()->isVisible());
    EXPECT_TRUE(form->TreePage()->ModMenu()->actions().contains(
        form->Action(QStringLiteral("ModUndoItem"))));
}

// A protected model disables every structural command and the name edit; copy still works. The
// status text gains a protection prefix before the attribute count.
TEST_F(ModelFormTest, ProtectedModelRefusesStructuralCommands) {
    files->Builder = [](TLumoModel& m) {
        BuildCar(m);
        m.Settings().SetModelProtect(true);
    };
    TModelForm* form = Open(QStringLiteral("zaklenjen.lmo"));
    Select(form, QStringLiteral("Tehnika"));
    for (const char* name : {"ModAddItem", "ModDelItem", "ModCutItem", "ModDupItem", "ModUpItem",
                             "ModDelScaleItem", "ModRevScaleItem", "ModDelFncItem"})
        EXPECT_FALSE(Enabled(form, name)) << name;
    EXPECT_TRUE(Enabled(form, "ModCopyItem"));
    EXPECT_FALSE(form->TreePage()->AtrNameEdit()->isEnabled());
    EXPECT_TRUE(
        form->StatusText().startsWith(QStringLiteral("[Urejanje preprečeno] Atributov: 5")));
}

// X has four values. In each option value, every listed index i becomes 3 - i and the list is kept
// ascending: "013" becomes "320", stored as "023", and "0" becomes "3". Without a function above X
// no question is asked. Once Top has a function, the window warns first, and No leaves the values
// as they were.
TEST_F(ModelFormTest, ReverseScaleRewritesOptionValuesAndAsksForFunctions) {
    files->Builder = [](TLumoModel& m) {
        TLumoAttribute* top = AddInput(m.Root(), QStringLiteral("Top"), 2);
        TLumoAttribute* x = AddInput(top, QStringLiteral("X"), 4);
        AddInput(top, QStringLiteral("Y"), 2);
        x->SetOptVal(0, QStringLiteral("013"));
        x->SetOptVal(1, QStringLiteral("0"));
    };
    TModelForm* form = Open(QStringLiteral("obrni.lmo"));
    Select(form, QStringLiteral("X"));
    Trigger(form, "ModRevScaleItem");
    EXPECT_TRUE(asker->Boxes.isEmpty());
    TLumoAttribute* x = Att(form, QStringLiteral("X"));
    EXPECT_EQ(x->OptVal(0), QStringLiteral("023"));
    EXPECT_EQ(x->OptVal(1), QStringLiteral("3"));
    EXPECT_EQ(x->Scale()->Order(), ordDescending);

    AddFunction(Att(form, QStringLiteral("Top")));
    form->UpdateForm();
    asker->Answers = {ansNo};
    Trigger(form, "ModRevScaleItem");
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkWarning);
    EXPECT_EQ(asker->Boxes[0].Text, QStringLiteral("Operacija \"obrni\" bo spremenila tudi "
                                                   "funkcijo \"Top\". Želite nadaljevati?"));
    EXPECT_EQ(x->OptVal(0), QStringLiteral("023"));
}

// Answers is reset to Yes for each case, so the warning case is agreed while the error case is
// refused anyway. Case 0 builds the 5 x 8 x 5 inputs explicitly; the others add c.inputs inputs of
// c.values values.
TEST_F(ModelFormTest, TableSizeIsConfirmedAbove200AndRefusedAbove1000) {
    struct Case {
        int inputs;
        int values;
        int boxes;
        TBoxKind kind;
        bool agreed;
    };
    // 5 x 8 x 5 = 200 passes silently; 3^5 = 243 asks; 5^5 = 3125 is refused.
    const Case cases[] = {
        {0, 0, 0, bkConfirmation, true}, {5, 3, 1, bkWarning, true}, {5, 5, 1, bkError, false}};
    for (const Case& c : cases) {
        TModelForm* form = OpenNew();
        TLumoAttribute* top = Att(form, QStringLiteral("Ocena1"));
        top->SetScale(MakeScale(2));
        if (c.inputs == 0) {
            AddInput(top, QStringLiteral("A"), 5);
            AddInput(top, QStringLiteral("B"), 8);
            AddInput(top, QStringLiteral("C"), 5);
        }
        for (int i = 0; i < c.inputs; ++i)
            AddInput(top, QStringLiteral("I%1").arg(i), c.values);
        asker->Boxes.clear();
        asker->Answers = {ansYes};
        EXPECT_EQ(form->TreePage()->ConfirmTableSize(top), c.agreed) << c.inputs << "x" << c.values;
        ASSERT_EQ(asker->Boxes.size(), c.boxes);
        if (c.boxes > 0) {
            EXPECT_EQ(asker->Boxes[0].Kind, c.kind);
        }
    }
    // Boxes was cleared per case, so this is the error box from the last case.
    EXPECT_EQ(asker->Boxes[0].Text,
              QStringLiteral("S tem ukazom bi naredili tabelo, ki bi obsegala 3125 pravil, kar je "
                             "preveč. Preoblikujte drevo, tako da bo imel atribut \"Ocena1\" manj "
                             "naslednikov, oziroma bodo imeli Le-ti manjše zaloge vrednosti."));
}

// The window creates a function and opens the editor on a copy. Cancel discards even the newly
// created function. OK stores the edited copy: rule 0 holds the entered value, the function edit
// shows its string, and one undo step is added. accept is captured by reference, so the same
// lambda serves both runs.
TEST_F(ModelFormTest, EditFunctionCreatesAFunctionAndTakesTheEditorsCopyOnOk) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Tehnika"));
    Att(form, QStringLiteral("Tehnika"))->FreeFunctions();
    form->UpdateForm();
    // The editor enters the second value for the first rule, then closes.
    bool accept = false;
    const auto editor = [&](QDialog* ADialog) {
        auto* editor = qobject_cast<TFunctForm*>(ADialog);
        EXPECT_NE(editor, nullptr);
        editor->ValueEditChange(1);
        EXPECT_NE(Att(form, QStringLiteral("Tehnika"))->Funct(), editor->Funct());
        QTest::mouseClick(editor->findChild<QPushButton*>(accept ? "OKBtn" : "CancelBtn"),
                          Qt::LeftButton);
        return editor->result() == QDialog::Accepted;
    };
    asker->Dialogs.push_back(editor);
    ASSERT_TRUE(Trigger(form, "ModFncItem"));
    EXPECT_EQ(asker->DialogNames.last(), QStringLiteral("FunctForm"));
    EXPECT_EQ(Att(form, QStringLiteral("Tehnika"))->Funct(),
              nullptr); // cancelled: created one goes
    const int undo = form->ModUndoCount();
    accept = true;
    asker->Dialogs.push_back(editor);
    Trigger(form, "ModFncItem");
    const TLumoFunction* f = Att(form, QStringLiteral("Tehnika"))->Funct();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->RuleValue(0), (TRuleValue{1, 1, true}));
    EXPECT_EQ(form->TreePage()->AtrFncEdit()->text(), f->FunctString());
    EXPECT_TRUE(form->Model()->Modified());
    EXPECT_EQ(form->ModUndoCount(), undo + 1);
}

// Deleting Avto's function shows the placeholder in the function edit. The function group is
// hidden for the basic Varnost. Deleting Varnost's scale also clears its option values and frees
// Tehnika's function, with no question.
TEST_F(ModelFormTest, DeleteFunctionAndScaleFreeWhatDependsOnThem) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Avto"));
    EXPECT_TRUE(form->TreePage()->FncGroup()->isVisibleTo(form));
    Trigger(form, "ModDelFncItem");
    EXPECT_EQ(Att(form, QStringLiteral("Avto"))->Funct(), nullptr);
    EXPECT_EQ(form->TreePage()->AtrFncEdit()->text(), QStringLiteral("<nedefinirana>"));
    Select(form, QStringLiteral("Varnost"));
    EXPECT_FALSE(form->TreePage()->FncGroup()->isVisibleTo(form));
    Att(form, QStringLiteral("Varnost"))->SetOptVal(0, QStringLiteral("1"));
    Trigger(form, "ModDelScaleItem");
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->Scale(), nullptr);
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(0), QString());
    EXPECT_EQ(Att(form, QStringLiteral("Tehnika"))->Funct(), nullptr);
    EXPECT_TRUE(asker->Boxes.isEmpty());
}

// While Udobje's parent has a function, only compatible scales are offered and no "no scale" entry
// appears. Once the functions are freed, entry 0 is the "no scale" entry. Choosing Cena's
// two-value scale gives Udobje its own copy, and entry 0 removes the scale.
TEST_F(ModelFormTest, ScaleChooserOffersCompatibleScalesAndNoScale) {
    TModelForm* form = OpenCar();
    Att(form, QStringLiteral("Cena"))->SetScale(MakeScale(2, QStringLiteral("c")));
    Select(form, QStringLiteral("Udobje"));
    // Udobje's parent has a function: only scales compatible with its own are offered.
    QComboBox* box = form->TreePage()->AtrScaleEdit();
    for (int i = 0; i < box->count(); ++i)
        EXPECT_NE(box->itemText(i), QStringLiteral("<nedefinirana>"));
    Att(form, QStringLiteral("Tehnika"))->FreeFunctions();
    Att(form, QStringLiteral("Avto"))->FreeFunctions();
    form->UpdateForm();
    ASSERT_GT(box->count(), 2);
    EXPECT_EQ(box->itemText(0), QStringLiteral("<nedefinirana>"));
    int other = -1;
    for (int i = 1; i < box->count(); ++i)
        if (box->itemText(i).contains(QStringLiteral("c0")))
            other = i;
    ASSERT_GE(other, 0);
    form->TreePage()->AtrScaleEditChange(other);
    EXPECT_EQ(Att(form, QStringLiteral("Udobje"))->Scale()->Count(), 2);
    EXPECT_NE(Att(form, QStringLiteral("Udobje"))->Scale(),
              Att(form, QStringLiteral("Cena"))->Scale());
    form->TreePage()->AtrScaleEditChange(0);
    EXPECT_EQ(Att(form, QStringLiteral("Udobje"))->Scale(), nullptr);
}

// A drop is refused on the dragged node and its descendants, and accepted on empty space (null).
// Dropping there moves Tehnika to the top level, after asking about Avto's function, and keeps it
// selected.
TEST_F(ModelFormTest, DragOntoEmptySpaceMakesATopLevelAttribute) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Tehnika"));
    EXPECT_FALSE(form->TreePage()->DragOverAccept(form->TreePage()->SelectedNode()));
    EXPECT_FALSE(form->TreePage()->DragOverAccept(
        form->TreePage()->FindModNode(Att(form, QStringLiteral("Varnost")))));
    EXPECT_TRUE(form->TreePage()->DragOverAccept(nullptr));
    asker->Answers = {ansYes};
    form->TreePage()->DragDrop(nullptr);
    EXPECT_EQ(asker->Boxes.value(0).Text,
              QStringLiteral("Pri premikanju poddrevesa bo zbrisana funkcija koristnosti atributa "
                             "\"Avto\".\rŽelite vseeno premakniti poddrevo?"));
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Avto"), QStringLiteral(" Cena"),
                                            QStringLiteral("Tehnika"), QStringLiteral(" Varnost"),
                                            QStringLiteral(" Udobje")}));
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), Att(form, QStringLiteral("Tehnika")));
}

// The question names both the target's function and the old parent's. Yes appends Cena as
// Tehnika's last input and frees both functions.
TEST_F(ModelFormTest, DragOntoAnotherAttributeAsksForBothFunctions) {
    TModelForm* form = OpenCar();
    AddFunction(Att(form, QStringLiteral("Tehnika")));
    Select(form, QStringLiteral("Cena"));
    QTreeWidgetItem* target = form->TreePage()->FindModNode(Att(form, QStringLiteral("Tehnika")));
    asker->Answers = {ansNo};
    form->TreePage()->DragDrop(target);
    EXPECT_EQ(asker->Boxes.value(0).Text,
              QStringLiteral("Pri premikanju poddrevesa bosta zbrisani funkciji koristnosti "
                             "\"Tehnika\" in \"Avto\".\rŽelite vseeno premakniti poddrevo?"));
    EXPECT_EQ(TreeLines(form), CarTree);
    asker->Answers = {ansYes};
    form->TreePage()->DragDrop(target);
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Avto"), QStringLiteral(" Tehnika"),
                                            QStringLiteral("  Varnost"), QStringLiteral("  Udobje"),
                                            QStringLiteral("  Cena")}));
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(Att(form, QStringLiteral("Avto"))->Funct(), nullptr);
    EXPECT_EQ(Att(form, QStringLiteral("Tehnika"))->Funct(), nullptr);
}

// Vmesni's only input is unnamed. Dropping it onto Vmesni lets the input replace its parent,
// taking over the parent's name and description. Att("Vmesni") now returns the former child
// object, which is selected.
TEST_F(ModelFormTest, DraggingTheOnlyInputOntoItsParentJoinsThem) {
    files->Builder = [](TLumoModel& m) {
        TLumoAttribute* top = AddInput(m.Root(), QStringLiteral("Top"), 3);
        TLumoAttribute* mid = AddInput(top, QStringLiteral("Vmesni"), 0);
        mid->SetDescription(QStringLiteral("opis vmesnega"));
        TLumoAttribute* only = AddInput(mid, QString(), 0);
        AddInput(only, QStringLiteral("List"), 2);
    };
    TModelForm* form = Open(QStringLiteral("zdruzi.lmo"));
    TLumoAttribute* only = Att(form, QStringLiteral("Vmesni"))->Inputs(0);
    form->TreePage()->ModTreeView()->setCurrentItem(form->TreePage()->FindModNode(only));
    QTreeWidgetItem* parentNode =
        form->TreePage()->FindModNode(Att(form, QStringLiteral("Vmesni")));
    ASSERT_TRUE(form->TreePage()->DragOverAccept(parentNode));
    form->TreePage()->DragDrop(parentNode);
    EXPECT_EQ(TreeLines(form), QStringList({QStringLiteral("Top"), QStringLiteral(" Vmesni"),
                                            QStringLiteral("  List")}));
    EXPECT_EQ(TreeLines(form), ModelLines(form));
    EXPECT_EQ(Att(form, QStringLiteral("Vmesni")), only);
    EXPECT_EQ(only->Description(), QStringLiteral("opis vmesnega"));
    EXPECT_EQ(form->TreePage()->SelectedAttribute(), only);
}

// Varnost's parent Tehnika has another input, so dropping Varnost on it is refused.
TEST_F(ModelFormTest, DropOnTheOwnParentWithOtherInputsIsRefused) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Varnost"));
    EXPECT_FALSE(form->TreePage()->DragOverAccept(
        form->TreePage()->FindModNode(Att(form, QStringLiteral("Tehnika")))));
}

// The document dialog sets the model's name and description as one undo step, from 1 to 2.
TEST_F(ModelFormTest, ModelDescriptionIsEditedInTheDocDialog) {
    TModelForm* form = OpenCar();
    asker->Dialogs.push_back([](QDialog* d) {
        auto* doc = qobject_cast<TDocForm*>(d);
        doc->SetName(QStringLiteral("Izbira avtomobila"));
        doc->SetDesc(QStringLiteral("Primer"));
        return true;
    });
    frame.Action(QStringLiteral("FileDoc"))->trigger();
    EXPECT_EQ(form->Model()->Name(), QStringLiteral("Izbira avtomobila"));
    EXPECT_EQ(form->Model()->Description(), QStringLiteral("Primer"));
    EXPECT_EQ(form->ModUndoCount(), 2);
}

// Turning undo off in settings clears the history to zero and hides the undo button. Turning it
// back on starts with one snapshot. A dialog lambda returning false cancels, so the ticked
// protection is not applied.
TEST_F(ModelFormTest, SettingsDialogSwitchesUndoOffAndOn) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Cena"));
    Trigger(form, "ModAddItem");
    ASSERT_EQ(form->ModUndoCount(), 2);
    auto untick = [](const char* name, bool on) {
        return [name, on](QDialog* d) {
            auto* s = qobject_cast<TSettingsForm*>(d);
            EXPECT_TRUE(s->Pages()->isTabVisible(2));
            s->Check(QString::fromUtf8(name))->setChecked(on);
            return true;
        };
    };
    asker->Dialogs.push_back(untick("UndoCheck", false));
    frame.Action(QStringLiteral("FileSettings"))->trigger();
    EXPECT_FALSE(form->Model()->Undoing());
    EXPECT_EQ(form->ModUndoCount(), 0);
    EXPECT_FALSE(form->TreePage()->ModUndoBtn()->isVisibleTo(form));
    asker->Dialogs.push_back(untick("UndoCheck", true));
    frame.Action(QStringLiteral("FileSettings"))->trigger();
    EXPECT_EQ(form->ModUndoCount(), 1);
    // Cancelled: nothing changes.
    asker->Dialogs.push_back([](QDialog* d) {
        qobject_cast<TSettingsForm*>(d)
            ->Check(QStringLiteral("ModelProtectCheck"))
            ->setChecked(true);
        return false;
    });
    frame.Action(QStringLiteral("FileSettings"))->trigger();
    EXPECT_FALSE(form->Model()->Settings().ModelProtect());
}

// An option record is the option name followed by each basic attribute's value, in
// CollectNonLinkedBasic order (Cena, Varnost, Udobje). Pasting into a model with two basic
// attributes, P and Q, fills them by position with the first two values.
TEST_F(ModelFormTest, OptionClipboardMatchesValuesByPosition) {
    TModelForm* form = OpenCar();
    TLumoAttributeList basic(false);
    form->Model()->Root()->CollectNonLinkedBasic(basic);
    ASSERT_EQ(basic.Count(), 3);
    basic.Objects(0)->SetOptVal(0, QStringLiteral("0"));
    basic.Objects(1)->SetOptVal(0, QStringLiteral("12"));
    basic.Objects(2)->SetOptVal(0, QStringLiteral("*"));
    frame.SetOptionClip(form->Model()->OptionRecord(0, basic));
    EXPECT_EQ(frame.OptionClip(), QStringList({"Prvi", "0", "12", "*"}));

    TModelForm* other = OpenNew();
    TLumoAttribute* top = other->Model()->First();
    AddInput(top, QStringLiteral("P"), 3);
    AddInput(top, QStringLiteral("Q"), 3);
    other->Model()->AddOption(QStringLiteral("x"));
    TLumoAttributeList otherBasic(false);
    other->Model()->Root()->CollectNonLinkedBasic(otherBasic);
    other->Model()->SetOptionRecord(0, otherBasic, frame.OptionClip());
    EXPECT_EQ(other->Model()->Options().Strings(0), QStringLiteral("Prvi"));
    EXPECT_EQ(otherBasic.Objects(0)->OptVal(0), QStringLiteral("0"));
    EXPECT_EQ(otherBasic.Objects(1)->OptVal(0), QStringLiteral("12"));
}

// Shortcuts follow the active window. After a second window opens and actions are refreshed, the
// first window's add action has no shortcut, while the second window's actions carry them.
TEST_F(ModelFormTest, PageShortcutsBelongToTheActiveWindowOnly) {
    TModelForm* first = OpenNew();
    EXPECT_EQ(first->Action(QStringLiteral("ModAddItem"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Insert));
    TModelForm* second = OpenNew();
    frame.UpdateActions();
    EXPECT_TRUE(first->Action(QStringLiteral("ModAddItem"))->shortcut().isEmpty());
    EXPECT_EQ(second->Action(QStringLiteral("ModDupItem"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_2));
    EXPECT_EQ(second->Action(QStringLiteral("ModUpItem"))->shortcut(),
              QKeySequence(Qt::CTRL | Qt::Key_Up));
}

// The form has no status bar of its own, so a status tip from its tool button reaches the frame's
// status bar. A description set directly on the attribute is not shown on the node. Editing the
// description field updates both the node's tip and the attribute.
TEST_F(ModelFormTest, LongHintsOfTheModelPageGoToTheOneStatusLine) {
    TModelForm* form = OpenCar();
    EXPECT_EQ(form->findChild<QStatusBar*>(), nullptr); // no second, mostly empty band
    QStatusTipEvent tip(QStringLiteral("Dodaj nov atribut"));
    QApplication::sendEvent(form->findChild<QToolButton*>(QStringLiteral("ModAddBtn")), &tip);
    EXPECT_EQ(frame.statusBar()->currentMessage(), QStringLiteral("Dodaj nov atribut"));
    EXPECT_EQ(form->Action(QStringLiteral("ModAddItem"))->statusTip(),
              QStringLiteral("Dodaj nov atribut"));
    // The tooltip says what the command does, not its label again.
    EXPECT_EQ(form->Action(QStringLiteral("ModAddItem"))->toolTip(),
              QStringLiteral("Dodaj nov atribut"));
    Att(form, QStringLiteral("Cena"))->SetDescription(QStringLiteral("nakupna cena"));
    Select(form, QStringLiteral("Cena"));
    EXPECT_EQ(form->TreePage()->SelectedNode()->statusTip(0),
              QString()); // set behind the window's back
    form->TreePage()->AtrDescEdit()->setText(QStringLiteral("cena v evrih"));
    EXPECT_EQ(form->TreePage()->SelectedNode()->statusTip(0), QStringLiteral("cena v evrih"));
    EXPECT_EQ(Att(form, QStringLiteral("Cena"))->Description(), QStringLiteral("cena v evrih"));
}

// Typed letters go in at the cursor. After two letters at position 2, the cursor is at 4 and the
// attribute takes the new name at once.
TEST_F(ModelFormTest, TypingInTheMiddleOfANameKeepsTheCursor) {
    TModelForm* form = OpenCar();
    Select(form, QStringLiteral("Cena"));
    QLineEdit* edit = form->TreePage()->AtrNameEdit();
    edit->setCursorPosition(2);
    QTest::keyClick(edit, Qt::Key_X);
    QTest::keyClick(edit, Qt::Key_Y);
    EXPECT_EQ(edit->text(), QStringLiteral("Cexyna"));
    EXPECT_EQ(edit->cursorPosition(), 4);
    EXPECT_EQ(form->TreePage()->SelectedAttribute()->Name(), QStringLiteral("Cexyna"));
}
