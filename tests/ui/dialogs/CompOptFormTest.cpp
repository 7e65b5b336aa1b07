// The comparison dialog: the reference entry, the tick rule and the state kept for an unchanged
// option list.
#include "ui/dialogs/CompOptForm.h"

#include "modelwindow/OptionPagesFixture.h"

#include <QAction>
#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Each test gets a model built by BuildCar and an unset dialog; SetUp is left to the tests, so the
// one-option test can delete options first.
class CompOptFormTest : public ::testing::Test {
protected:
    CompOptFormTest() { BuildCar(model); }
    // Sets the check state of entry AEntry as a click on its box would; AOn false clears it.
    void Tick(int AEntry, bool AOn = true) {
        dlg.OptSel()->item(AEntry)->setCheckState(AOn ? Qt::Checked : Qt::Unchecked);
    }
    bool EntryEnabled(int AEntry) const {
        return dlg.OptSel()->item(AEntry)->flags() & Qt::ItemIsEnabled;
    }
    // Finds a QAction among the list's children by object name and triggers it, so the popup menu
    // never has to be shown.
    void Popup(const char* AItem) {
        dlg.OptSel()->findChild<QAction*>(QString::fromUtf8(AItem))->trigger();
    }

    TLumoModel model;
    TCompOptForm dlg;
};

// With reference 0, ticking entry 0 adds nothing, while ticking 2 gives two options and enables
// OK. CollectOptions lists the reference first and then the ticked entries: {0, 2}.
TEST_F(CompOptFormTest, TheReferenceEntryIsDisabledAndTheTickRuleEnablesCompare) {
    dlg.SetUp(&model);
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Primerjaj variante"));
    EXPECT_EQ(dlg.MainOptSel()->currentIndex(), 0);
    EXPECT_FALSE(EntryEnabled(0));
    EXPECT_TRUE(EntryEnabled(1));
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    Tick(0); // the reference entry's tick does not count
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    Tick(2);
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.CollectOptions(), (intarray{0, 2}));
    // Another reference: its entry is disabled, the former one enabled with its tick.
    dlg.MainOptSel()->setCurrentIndex(2);
    // After the reference moves to 2, entry 0's tick counts and gives {2, 0}; unticking it leaves
    // the reference alone.
    EXPECT_TRUE(EntryEnabled(0));
    EXPECT_FALSE(EntryEnabled(2));
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.CollectOptions(), (intarray{2, 0}));
    Tick(0, false);
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
}

// With reference 1, select all ticks every entry, 1 included. The list is the reference and then
// the others in list order, {1, 0, 2}; unselect all leaves {1}.
TEST_F(CompOptFormTest, SelectAllTicksTheReferenceEntryWhichIsNotCompared) {
    dlg.SetUp(&model);
    dlg.MainOptSel()->setCurrentIndex(1);
    Popup("SelAllItem");
    EXPECT_EQ(dlg.OptSel()->item(1)->checkState(), Qt::Checked);
    EXPECT_FALSE(EntryEnabled(1));
    EXPECT_TRUE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.CollectOptions(), (intarray{1, 0, 2}));
    Popup("UnSelAllItem");
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    EXPECT_EQ(dlg.CollectOptions(), (intarray{1}));
}

// Each pass builds its own model and dialog, sets reference 1 and ticks entry 2. Only the same
// model with an unchanged list keeps that state. A rename, an added or deleted option, or another
// model built identically resets to reference 0 with no ticks.
TEST_F(CompOptFormTest, StateIsKeptForAnUnchangedOptionListAndResetOtherwise) {
    enum { same, rename, add, remove, otherModel };
    for (int change : {same, rename, add, remove, otherModel}) {
        TLumoModel m;
        BuildCar(m);
        TCompOptForm form;
        form.SetUp(&m);
        form.MainOptSel()->setCurrentIndex(1);
        form.OptSel()->item(2)->setCheckState(Qt::Checked);
        TLumoModel other;
        BuildCar(other);
        TLumoModel* next = &m;
        if (change == rename)
            m.SetOptionName(2, QStringLiteral("Cx"));
        else if (change == add)
            m.AddOption(QStringLiteral("D"));
        else if (change == remove)
            m.DeleteOption(0);
        else if (change == otherModel)
            next = &other;
        form.SetUp(next);
        if (change == same) {
            EXPECT_EQ(form.CollectOptions(), (intarray{1, 2}));
            EXPECT_TRUE(form.OKBtn()->isEnabled());
        } else {
            EXPECT_EQ(form.MainOptSel()->currentIndex(), 0) << change;
            EXPECT_EQ(form.CollectOptions(), (intarray{0})) << change;
            EXPECT_FALSE(form.OKBtn()->isEnabled()) << change;
            // The list is rebuilt to the new count, for example 4 entries after AddOption and 2
            // after DeleteOption.
            EXPECT_EQ(form.OptSel()->count(), next->OptCount()) << change;
        }
    }
}

// Options are deleted from the highest index, so index 1 is still valid. With one option left the
// reference combo is disabled, and select all cannot enable OK.
TEST_F(CompOptFormTest, OneOptionCanOnlyBeCancelled) {
    model.DeleteOption(2);
    model.DeleteOption(1);
    dlg.SetUp(&model);
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
    EXPECT_FALSE(dlg.MainOptSel()->isEnabled());
    Popup("SelAllItem");
    EXPECT_FALSE(dlg.OKBtn()->isEnabled());
}

} // namespace

namespace {

// Shows the dialog with focus on AButton, as after a click on it, then shows it again.
void ReopenAfterPressing(QDialog& ADialog, QPushButton* AButton) {
    ADialog.show();
    ADialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog));
    AButton->setFocus();
    ASSERT_TRUE(AButton->isDefault()) << "a focused button takes Enter while it has the focus";
    // The hide and the second show are the point of the test: the default button is expected to go
    // back to OK when the dialog reopens.
    ADialog.hide();
    ADialog.show();
    ADialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ADialog));
}

} // namespace

// Cancel held the focus, and with it the default, before the hide. Entry 1 is ticked so OK is
// enabled, and after reopening Return emits accepted once.
TEST_F(CompOptFormTest, ReopenedEnterComparesWhicheverButtonWasPressedLast) {
    dlg.SetUp(&model);
    Tick(1);
    ReopenAfterPressing(dlg, dlg.CancelBtn());
    EXPECT_TRUE(dlg.OKBtn()->isDefault());
    EXPECT_FALSE(dlg.CancelBtn()->isDefault());
    QSignalSpy accepted(&dlg, &QDialog::accepted);
    QTest::keyClick(&dlg, Qt::Key_Return);
    EXPECT_EQ(accepted.count(), 1);
}
