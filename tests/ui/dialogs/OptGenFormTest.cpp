// The option generator dialog: selection rules, enabling, limits, goal values and a search on
// its worker thread that is stopped half-way.
#include "ui/dialogs/OptGenForm.h"

#include "TestAsker.h"
#include "model/LumoFunction.h"
#include "modelwindow/OptionPagesFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTreeWidget>
#include <condition_variable>
#include <gtest/gtest.h>
#include <mutex>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

/// A function of AAtt's inputs whose value is the greatest input value.
void MaxFunction(TLumoAttribute* AAtt, int AInputs) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(AAtt);
    for (int code = 0; code < (1 << AInputs); ++code) {
        intarray args;
        int v = 0;
        for (int i = 0; i < AInputs; ++i) {
            args.push_back((code >> i) & 1);
            v = std::max(v, args.back());
        }
        f->SetRuleValue(f->RuleIndex(args), {v, v, true});
    }
    AAtt->SetFunct(std::move(f));
}

class OptGenFormTest : public ::testing::Test {
protected:
    OptGenFormTest() { BuildCar(model); }
    TLumoAttribute* Att(const char* AName) const {
        return model.AttributeByName(QString::fromUtf8(AName));
    }
    /// The second Cena (under Stroški), to which the first is linked.
    TLumoAttribute* CenaTarget() const { return Att("Avto")->Inputs(0)->Link(); }
    std::vector<TLumoAttribute*> Ticked() const {
        std::vector<TLumoAttribute*> list;
        for (QTreeWidgetItemIterator it(dlg.TreeView()); *it != nullptr; ++it)
            if ((*it)->flags() & Qt::ItemIsUserCheckable && (*it)->checkState(0) == Qt::Checked)
                list.push_back(model.AttributeByName((*it)->text(0)));
        return list;
    }
    /// Presses "&Generiraj" and waits for the search's end.
    void Generate() {
        dlg.OKBtn()->click();
        dlg.WaitRun();
    }

    TAskerScope asker;
    TLumoModel model;
    TOptGenForm dlg;
};

TEST_F(OptGenFormTest, FirstUseTicksTheBasicAttributesAndKeepsTheSelectionForTheSameModel) {
    TLumoAttribute* avto = Att("Avto");
    TLumoAttribute* cena = avto->Inputs(0);
    dlg.SetUp(&model, avto, 1);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Generirator variant"));
    EXPECT_EQ(dlg.AltCombo()->currentText(), QStringLiteral("B"));
    EXPECT_EQ(dlg.GoalCombo()->count(), 3); // Avto, Tehnika, Stroški
    EXPECT_EQ(dlg.GoalCombo()->currentText(), QStringLiteral("Avto"));
    // Every basic attribute of the subtree is ticked; the goal has no tick box.
    EXPECT_EQ(Ticked(), (std::vector<TLumoAttribute*>{cena, Att("Varnost"), Att("Udobje")}));
    EXPECT_FALSE(dlg.TreeView()->topLevelItem(0)->flags() & Qt::ItemIsUserCheckable);
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.GenEdit()->value(), 500);
    EXPECT_EQ(dlg.ShownEdit()->value(), 10);
    EXPECT_EQ(dlg.MaxStepEdit()->value(), 1);
    EXPECT_TRUE(dlg.ImproveCheck()->isChecked());
    EXPECT_TRUE(dlg.UnidirectionalCheck()->isChecked());

    // Unticked Varnost stays unticked for another goal and the next use with the same model.
    dlg.ToggleAttribute(Att("Varnost"));
    dlg.GoalCombo()->setCurrentIndex(1); // Tehnika
    EXPECT_EQ(Ticked(), (std::vector<TLumoAttribute*>{Att("Udobje")}));
    dlg.SetUp(&model, avto, 0);
    EXPECT_FALSE(dlg.IsTicked(Att("Varnost")));
    // Another model starts over.
    TLumoModel other;
    BuildCar(other);
    dlg.SetUp(&other, other.AttributeByName(QStringLiteral("Tehnika")), 0);
    EXPECT_TRUE(dlg.IsTicked(other.AttributeByName(QStringLiteral("Varnost"))));
}

TEST_F(OptGenFormTest, TickingAnAggregateOrALinkedAttributeFollowsTheRules) {
    TLumoAttribute* avto = Att("Avto");
    TLumoAttribute* cena = avto->Inputs(0);
    TLumoAttribute* tech = Att("Tehnika");
    dlg.SetUp(&model, avto, 1);
    // An aggregate: the basic attributes below it lose their ticks.
    dlg.ToggleAttribute(tech);
    EXPECT_EQ(Ticked(), (std::vector<TLumoAttribute*>{cena, tech}));
    // A basic attribute below the ticked aggregate unticks the aggregate.
    dlg.ToggleAttribute(Att("Varnost"));
    EXPECT_EQ(Ticked(), (std::vector<TLumoAttribute*>{cena, Att("Varnost")}));
    // The linked Cena goes with its link target, both ways.
    dlg.ToggleAttribute(cena);
    EXPECT_FALSE(dlg.IsSelected(cena));
    EXPECT_FALSE(dlg.IsSelected(CenaTarget()));
    dlg.ToggleAttribute(cena);
    EXPECT_TRUE(dlg.IsSelected(CenaTarget()));
    // A click on the check picture takes the same path.
    QTreeWidgetItem* udobje = dlg.TreeView()->topLevelItem(0)->child(1)->child(1);
    ASSERT_EQ(udobje->text(0), QStringLiteral("Udobje"));
    udobje->setCheckState(0, Qt::Checked);
    EXPECT_TRUE(dlg.IsSelected(Att("Udobje")));
    // "Izberi vse osnovne atribute" selects every basic attribute again.
    dlg.ToggleAttribute(tech);
    dlg.SelectAllBasic();
    EXPECT_EQ(Ticked(), (std::vector<TLumoAttribute*>{cena, Att("Varnost"), Att("Udobje")}));
}

TEST_F(OptGenFormTest, GenerateIsEnabledByTheGoalsScaleAndTicksInItsSubtree) {
    dlg.SetUp(&model, Att("Tehnika"), 0);
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    dlg.ToggleAttribute(Att("Varnost"));
    dlg.ToggleAttribute(Att("Udobje"));
    EXPECT_FALSE(dlg.OKBtn()->isEnabled()); // Cena stays selected, but outside the subtree
    EXPECT_TRUE(dlg.IsSelected(CenaTarget()));
    dlg.ToggleAttribute(Att("Udobje"));
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    // A goal without a scale.
    Att("Tehnika")->SetScale(nullptr);
    dlg.SetUp(&model, Att("Tehnika"), 0);
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.MainValue()->text(), QString());
}

TEST_F(OptGenFormTest, WithoutAnOptionThereIsNothingToGenerate) {
    TLumoModel empty;
    BuildCar(empty);
    for (int k = empty.OptCount() - 1; k >= 0; --k)
        empty.DeleteOption(k);
    dlg.SetUp(&empty, empty.AttributeByName(QStringLiteral("Avto")), 0);
    EXPECT_EQ(dlg.AltCombo()->count(), 0);
    EXPECT_EQ(dlg.GoalValueText(), QString());
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    dlg.GenerateClick();
    EXPECT_FALSE(dlg.Running());
}

TEST_F(OptGenFormTest, NodesShowTheirDescriptionOnlyInTheStatusLineAndARightClickSelects) {
    Att("Varnost")->SetDescription(QStringLiteral("Varnost vozila"));
    dlg.SetUp(&model, Att("Avto"), 0);
    QTreeWidgetItem* varnost = dlg.TreeView()->topLevelItem(0)->child(1)->child(0);
    ASSERT_EQ(varnost->text(0), QStringLiteral("Varnost"));
    EXPECT_EQ(varnost->statusTip(0), QStringLiteral("Varnost vozila"));
    EXPECT_EQ(varnost->toolTip(0), QString());
    EXPECT_EQ(dlg.TreeView()->toolTip(), QString());
    EXPECT_FALSE(varnost->flags() & Qt::ItemIsEditable);
    EXPECT_EQ(dlg.TreeView()->selectionBehavior(), QAbstractItemView::SelectRows);

    dlg.resize(400, 500);
    dlg.show();
    const QRect rect = dlg.TreeView()->visualItemRect(varnost);
    QContextMenuEvent event(QContextMenuEvent::Mouse, rect.center(),
                            dlg.TreeView()->viewport()->mapToGlobal(rect.center()));
    QApplication::sendEvent(dlg.TreeView()->viewport(), &event);
    EXPECT_EQ(dlg.TreeView()->currentItem(), varnost);
    auto* popup = dlg.TreeView()->findChild<QMenu*>(QStringLiteral("OptGenPopMenu"));
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isVisible());
    popup->hide();
    // A right click selects without ticking.
    EXPECT_TRUE(dlg.IsTicked(Att("Varnost")));

    // A left click on the label selects; only one on the check picture changes the selection.
    QTreeWidgetItem* udobje = varnost->parent()->child(1);
    QWidget* viewport = dlg.TreeView()->viewport();
    QTest::mouseClick(viewport, Qt::LeftButton, {},
                      dlg.TreeView()->visualItemRect(udobje).center());
    EXPECT_EQ(dlg.TreeView()->currentItem(), udobje);
    EXPECT_TRUE(dlg.IsSelected(Att("Udobje")));
    QStyleOptionViewItem option;
    option.initFrom(dlg.TreeView());
    option.rect = dlg.TreeView()->visualItemRect(udobje);
    option.features = QStyleOptionViewItem::HasCheckIndicator |
                      QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.text = udobje->text(0);
    option.icon = udobje->icon(0);
    option.decorationSize = dlg.TreeView()->iconSize();
    const QRect check = dlg.TreeView()->style()->subElementRect(
        QStyle::SE_ItemViewItemCheckIndicator, &option, dlg.TreeView());
    QTest::mouseClick(viewport, Qt::LeftButton, {}, check.center());
    EXPECT_FALSE(dlg.IsSelected(Att("Udobje")));
    EXPECT_FALSE(dlg.IsTicked(Att("Udobje")));
    QTest::mouseClick(viewport, Qt::LeftButton, {}, check.center());
    EXPECT_TRUE(dlg.IsSelected(Att("Udobje")));
    dlg.hide();
}

TEST_F(OptGenFormTest, AttributesDeletedSinceTheLastUseHaveNoEffect) {
    TLumoAttribute* avto = Att("Avto");
    dlg.SetUp(&model, avto, 1);
    ASSERT_TRUE(dlg.IsSelected(CenaTarget()));
    // Stroški goes with the Cena below it; the linked Cena under Avto becomes a plain basic
    // attribute that the selection still names.
    TLumoAttribute* cena = avto->Inputs(0);
    cena->SetLink(nullptr);
    model.Root()->DeleteChild(Att("Stroški"));
    model.Modify();
    dlg.SetUp(&model, avto, 1);
    EXPECT_EQ(dlg.SelectedAttributes(),
              (std::vector<TLumoAttribute*>{cena, Att("Varnost"), Att("Udobje")}));
    EXPECT_EQ(dlg.GoalCombo()->count(), 2); // Avto, Tehnika
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    dlg.setResult(QDialog::Rejected);
    Generate();
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_TRUE(asker->Boxes.isEmpty());
    dlg.ClearResults();
}

TEST_F(OptGenFormTest, GoalValueTextsAndColours) {
    TLumoAttribute* avto = Att("Avto");
    const QColor plain = dlg.palette().color(QPalette::WindowText);
    struct {
        const char* value;
        const char* text;
        QColor color;
    } cases[] = {
        {"0", "slab", QColor(255, 0, 0)},
        {"2", "odličen", QColor(0, 128, 0)},
        {"1", "dober", plain},
        {"0;2", "slab;odličen", plain},
        {"2;1", "dober;odličen", QColor(0, 128, 0)},
        {"*", "*", plain},
        {"", "*", plain},
    };
    for (const auto& c : cases) {
        avto->SetOptVal(2, QString::fromUtf8(c.value));
        dlg.SetUp(&model, avto, 2);
        EXPECT_EQ(dlg.GoalValueText(), QString::fromUtf8(c.text)) << c.value;
        EXPECT_EQ(dlg.MainValue()->palette().color(QPalette::WindowText), c.color) << c.value;
    }
}

TEST_F(OptGenFormTest, ResultsAndTheLimitsOfShownAndGeneratedSolutions) {
    // G = the greatest of five aggregates, each the greatest of five two-valued inputs, all at
    // 0: raising any one of the 25 inputs improves G, so the search finds 25 solutions.
    TLumoModel big;
    TLumoAttribute* g = AddNamed(big.Root(), QStringLiteral("G"), {"ne", "da"});
    for (int i = 0; i < 5; ++i) {
        TLumoAttribute* h = AddNamed(g, QStringLiteral("H%1").arg(i), {"ne", "da"});
        for (int j = 0; j < 5; ++j)
            AddNamed(h, QStringLiteral("X%1%2").arg(i).arg(j), {"ne", "da"});
        MaxFunction(h, 5);
    }
    MaxFunction(g, 5);
    big.AddOption(QStringLiteral("O"));
    TLumoAttributeList basic(false);
    big.Root()->CollectBasic(basic);
    for (int i = 0; i < basic.Count(); ++i)
        basic.Objects(i)->SetOptVal(0, QStringLiteral("0"));
    big.Modify();
    big.Evaluation();

    dlg.SetUp(&big, g, 0);
    dlg.GenEdit()->setValue(9999);
    asker->Dialogs.clear();
    Generate();
    ASSERT_EQ(dlg.result(), QDialog::Accepted);
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.Results()->Solutions.size(), 10u); // the first 10 of 25
    EXPECT_FALSE(dlg.Results()->Terminated);
    dlg.ClearResults();
    EXPECT_EQ(dlg.Results(), nullptr);

    dlg.setResult(QDialog::Rejected);
    dlg.ShownEdit()->setValue(0);
    Generate();
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.Results()->Solutions.size(), 1u);
    dlg.ClearResults();

    // At most one complete assignment is examined: the search ends at the second.
    dlg.GenEdit()->setValue(1);
    Generate();
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_TRUE(dlg.Results()->Terminated);
    EXPECT_EQ(dlg.Results()->EmitCount, 2);
    dlg.ClearResults();
}

TEST_F(OptGenFormTest, NoSolutionKeepsTheDialogOpen) {
    // A's Tehnika is already at its best: nothing improves it.
    dlg.SetUp(&model, Att("Tehnika"), 0);
    dlg.setResult(QDialog::Rejected);
    Generate();
    EXPECT_EQ(asker->Texts(), QStringList({"Ni takšne variante"}));
    EXPECT_EQ(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    // Degrading works from the same dialog.
    dlg.DegradeCheck()->setChecked(true);
    Generate();
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.Goal(), Att("Tehnika"));
    EXPECT_EQ(dlg.AltIndex(), 0);
}

TEST_F(OptGenFormTest, ASearchStoppedHalfWayLeavesTheDialogUsable) {
    dlg.SetUp(&model, Att("Avto"), 1);
    // The search waits at its first complete assignment until the test has pressed "Prekini".
    std::mutex mutex;
    std::condition_variable cv;
    bool reached = false;
    bool released = false;
    dlg.SetRunHook([&](std::int64_t) {
        std::unique_lock lock(mutex);
        reached = true;
        cv.wait(lock, [&] { return released; });
    });
    dlg.setResult(QDialog::Rejected);
    dlg.OKBtn()->click();
    ASSERT_TRUE(dlg.Running());
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::lock_guard lock(mutex);
        if (reached)
            break;
    }
    // The window's thread goes on: the dialog shows the run and can be stopped.
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    EXPECT_FALSE(dlg.TreeView()->isEnabled());
    EXPECT_TRUE(dlg.StopBtn()->isEnabled());
    dlg.StopBtn()->click();
    {
        std::lock_guard lock(mutex);
        released = true;
    }
    cv.notify_all();
    dlg.WaitRun();
    EXPECT_FALSE(dlg.Running());
    EXPECT_EQ(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.result(), QDialog::Rejected);
    EXPECT_EQ(dlg.ProgressLabel()->text(), QStringLiteral("Iskanje je bilo prekinjeno."));
    EXPECT_TRUE(asker->Boxes.isEmpty());
    // The same dialog runs a whole search next.
    dlg.SetRunHook(nullptr);
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    EXPECT_TRUE(dlg.TreeView()->isEnabled());
    Generate();
    ASSERT_NE(dlg.Results(), nullptr);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

} // namespace
