// The weights dialog as the function editor opens it: sliders, the two normalisations, rounding,
// apply, OK and cancel, checked against the function's own weight operations.
#include "ui/editors/WeiForm.h"

#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/editors/FunctForm.h"
#include "ui/editors/SelTrackBar.h"

#include <gtest/gtest.h>

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <cmath>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Builds an attribute whose discrete scale has AValues values, each named from the lower-cased
// attribute name plus its index (for "A" and 3: a0, a1, a2), and hands it to AParent with
// AddAttribute; the returned pointer lets the fixture reach it again.
TLumoAttribute* AddAtt(TLumoAttribute* AParent, const QString& AName, int AValues) {
    auto* att = new TLumoAttribute(AName);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int i = 0; i < AValues; ++i)
        scale->AddValue(AName.toLower() + QString::number(i));
    att->SetScale(std::move(scale));
    AParent->AddAttribute(att);
    return att;
}

// Reads RuleString for every rule from 0 to Count() - 1, so two functions can be compared rule by
// rule as plain string lists; a function with no rules gives an empty list.
QStringList Rules(const TLumoFunction* AFunct) {
    QStringList rules;
    for (int r = 0; r < AFunct->Count(); ++r)
        rules << AFunct->RuleString(r);
    return rules;
}

/// Y (4 values) over A, B (3 values) and C (2 values); the rules where B is 1 entered as
/// min(3, A + C), so that A and C matter and B does not.
class WeiFormTest : public ::testing::Test {
protected:
    // Only the six rules with B at its middle value 1 are entered, and UpdateFunction then derives
    // the rest; the model is given to the editor here, but no attribute is chosen until Open.
    WeiFormTest() {
        y = AddAtt(model.Root(), QStringLiteral("Y"), 4);
        AddAtt(y, QStringLiteral("A"), 3);
        AddAtt(y, QStringLiteral("B"), 3);
        AddAtt(y, QStringLiteral("C"), 2);
        TLumoFunction* f = y->CreateFunct();
        for (int a = 0; a < 3; ++a)
            for (int c = 0; c < 2; ++c) {
                // For example a = 2, c = 1 gives min(3, 3) = 3, and a = 1, c = 0 gives 1; B never
                // enters the value.
                const int v = std::min(3, a + c);
                f->SetRuleValue(f->RuleIndex({a, 1, c}), {v, v, true});
            }
        f->UpdateFunction(false);
        editor.SetFunctModel(&model);
    }
    // Must run before Weights, because the "%" button it clicks belongs to the editor showing y's
    // function.
    void Open() {
        editor.SetAttribute(y);
        editor.show();
    }
    /// Opens the weights dialog from the editor's "%" button; ADrive works in it while it is
    /// shown and says whether it closed with OK.
    void Weights(const std::function<bool(TWeiForm&)>& ADrive) {
        // The handler is queued before the click because the dialog is run during click(); showing
        // the form lets ADrive work on visible widgets, and the returned flag is the outcome
        // reported for the dialog.
        asker->Dialogs.push_back([ADrive](QDialog* ADialog) {
            auto* form = qobject_cast<TWeiForm*>(ADialog);
            EXPECT_NE(form, nullptr);
            form->show();
            const bool ok = ADrive(*form);
            form->hide();
            return ok;
        });
        editor.findChild<QToolButton*>("FncWeiBtn")->click();
    }
    // Sets row i's slider to the i-th value in order, so AValues must not be longer than Frames().
    static void SetSliders(TWeiForm& AForm, std::initializer_list<int> AValues) {
        int i = 0;
        for (int v : AValues)
            AForm.Frames()[static_cast<size_t>(i++)].AttTrack->setValue(v);
    }
    static std::vector<int> Sliders(const TWeiForm& AForm) {
        std::vector<int> values;
        for (const TAttWeiFrame& row : AForm.Frames())
            values.push_back(row.AttTrack->value());
        return values;
    }
    // The pointer to member lets one helper read any label column of every row, for example
    // &TAttWeiFrame::ReqWei for the required weights.
    static QStringList Labels(const TWeiForm& AForm, QLabel* TAttWeiFrame::*ALabel) {
        QStringList texts;
        for (const TAttWeiFrame& row : AForm.Frames())
            texts << (row.*ALabel)->text();
        return texts;
    }
    static QPushButton* Btn(TWeiForm& AForm, const char* AName) {
        return AForm.findChild<QPushButton*>(AName);
    }

    // Declared before editor, so it is built first and destroyed last, outliving every dialog the
    // editor opens.
    TAskerScope asker;
    TLumoModel model;
    TLumoAttribute* y;
    TFunctForm editor{nullptr};
};

} // namespace

TEST_F(WeiFormTest, OpensWithTheActualWeightsAsHighlightedRanges) {
    Open();
    ASSERT_NE(editor.WeiForm(), nullptr);
    Weights([&](TWeiForm& AForm) {
        EXPECT_EQ(AForm.windowTitle(), QStringLiteral("Uteži: Y"));
        EXPECT_EQ(AForm.Frames().size(), 3u);
        EXPECT_EQ(AForm.Frames()[1].AttName->text(), QStringLiteral("B"));
        // The actual weights are the function's own, computed from all rules.
        TLumoFunction check;
        // The reference weights are computed on a separate function object, so the check does not
        // depend on or change the editor's function.
        check.AssignFunction(editor.Funct());
        check.CalcActualWeights(true);
        EXPECT_EQ(AForm.Act(), check.ActualWeights);
        for (size_t i = 0; i < 3; ++i) {
            // Rounded to the nearest integer because the slider's highlighted range and the label
            // hold whole numbers, e.g. 57.6 shows as 58.
            const int actual = static_cast<int>(std::lround(check.ActualWeights[i]));
            EXPECT_EQ(AForm.Frames()[i].AttTrack->SelEnd(), actual) << i;
            EXPECT_EQ(AForm.Frames()[i].ActWei->text(), QString::number(actual)) << i;
        }
        // The required weights start equal (a third each).
        EXPECT_EQ(Sliders(AForm), std::vector<int>({33, 33, 33}));
        EXPECT_EQ(Labels(AForm, &TAttWeiFrame::ReqWei), QStringList({"33", "33", "33"}));
        // The slider shows 33, but Req keeps the exact third, 33.333…, so three equal weights
        // still sum to 100.
        EXPECT_DOUBLE_EQ(AForm.Req()[0], 100.0 / 3);
        EXPECT_EQ(AForm.Rounding(), 0);
        // Returning false closes the dialog as not accepted, so the function keeps its weights.
        return false;
    });
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("WeiForm")});
}

TEST_F(WeiFormTest, NormalisationsScaleTheSliders) {
    const struct {
        std::vector<int> sliders;
        bool sum;
        std::vector<int> expected;
    } cases[] = {
        {{20, 20, 40}, true, {25, 25, 50}},
        {{20, 20, 40}, false, {50, 50, 100}},
        {{0, 0, 0}, true, {0, 0, 0}},
        {{0, 0, 0}, false, {0, 0, 0}},
        // Real values stay until a slider moves: 10/30/30 sums to 14.29/42.86/42.86.
        {{10, 30, 30}, true, {14, 43, 43}},
    };
    Open();
    // Each case opens a fresh dialog and cancels it. Sum scaling: 20/20/40 sums to 80, times
    // 100/80 gives 25/25/50. Max scaling: the largest, 40, becomes 100, giving 50/50/100. All
    // zeros stay zero.
    for (const auto& c : cases)
        Weights([&](TWeiForm& AForm) {
            SetSliders(AForm, {c.sliders[0], c.sliders[1], c.sliders[2]});
            EXPECT_EQ(AForm.Req(), floatarray(c.sliders.begin(), c.sliders.end()));
            Btn(AForm, c.sum ? "SumBtn" : "MaxBtn")->click();
            EXPECT_EQ(Sliders(AForm), c.expected) << c.sum;
            QStringList labels;
            for (int v : c.expected)
                labels << QString::number(v);
            EXPECT_EQ(Labels(AForm, &TAttWeiFrame::ReqWei), labels);
            double sum = 0;
            for (double w : AForm.Req())
                sum += w;
            // The all-zero case is skipped, since zero weights cannot be scaled to a sum of 100.
            if (c.sum && c.expected[0] > 0) {
                EXPECT_NEAR(sum, 100.0, 1e-9);
            }
            return false;
        });
    // Cancelled every time: the function kept its weights.
    EXPECT_FALSE(editor.Funct()->UseWeights());
    EXPECT_DOUBLE_EQ(editor.Funct()->RequiredWeights[0], 100.0 / 3);
}

TEST_F(WeiFormTest, OkWritesTheWeightsAndRoundingAndSwitchesWeightsOn) {
    Open();
    ASSERT_FALSE(editor.FncWeiChk()->isChecked());
    // Recorded so that the whole dialog, OK included, can be checked to add exactly one undo step.
    const int undo = editor.UndoCount();
    Weights([&](TWeiForm& AForm) {
        SetSliders(AForm, {60, 0, 40});
        // Clicked through a mouse event so that the radio button's own toggling and the dialog's
        // reaction to it both run.
        QTest::mouseClick(AForm.findChild<QRadioButton*>("RoundDownBtn"), Qt::LeftButton);
        EXPECT_EQ(AForm.Rounding(), -1);
        QTest::mouseClick(Btn(AForm, "OKBtn"), Qt::LeftButton);
        return AForm.result() == QDialog::Accepted;
    });
    TLumoFunction* f = editor.Funct();
    EXPECT_TRUE(f->UseWeights());
    EXPECT_EQ(f->RequiredWeights, floatarray({60, 0, 40}));
    EXPECT_EQ(f->Rounding(), -1);
    EXPECT_TRUE(editor.FncWeiChk()->isChecked());
    EXPECT_EQ(editor.UndoCount(), undo + 1);
    // The derived rules are what the function's own update makes of those weights.
    TLumoFunction ref;
    ref.AssignFunction(y->Funct());
    ref.RequiredWeights = {60, 0, 40};
    ref.SetRounding(-1);
    ref.SetUseWeights(true);
    ref.AffectsWeights();
    ref.UpdateFunction(false);
    EXPECT_EQ(Rules(f), Rules(&ref));
}

TEST_F(WeiFormTest, ApplyStaysOpenAndCancelKeepsWhatWasApplied) {
    // Set on the function before the dialog opens, so the dialog has to read the rounding from it.
    y->Funct()->SetRounding(1);
    Open();
    Weights([&](TWeiForm& AForm) {
        EXPECT_TRUE(AForm.findChild<QRadioButton*>("RoundUpBtn")->isChecked());
        EXPECT_EQ(AForm.Rounding(), 1);
        SetSliders(AForm, {50, 10, 40});
        // Apply writes to the editor's function while the dialog stays open and refreshes the
        // actual weights.
        Btn(AForm, "ApplyBtn")->click();
        EXPECT_TRUE(editor.Funct()->UseWeights());
        EXPECT_EQ(editor.Funct()->RequiredWeights, floatarray({50, 10, 40}));
        // The actual weights are computed again and shown.
        for (size_t i = 0; i < 3; ++i)
            EXPECT_EQ(AForm.Frames()[i].AttTrack->SelEnd(),
                      static_cast<int>(std::lround(editor.Funct()->ActualWeights[i])));
        EXPECT_EQ(Sliders(AForm), std::vector<int>({50, 10, 40}));
        // Changed after Apply and then cancelled, so 0/0/100 must not reach the function, while
        // the applied 50/10/40 stays.
        SetSliders(AForm, {0, 0, 100});
        QTest::mouseClick(Btn(AForm, "CancelBtn"), Qt::LeftButton);
        return AForm.result() == QDialog::Accepted;
    });
    EXPECT_EQ(editor.Funct()->RequiredWeights, floatarray({50, 10, 40}));
    EXPECT_TRUE(editor.FncWeiChk()->isChecked());
    // Undone like any change of the editor.
    editor.UndoBtnClick();
    EXPECT_FALSE(editor.Funct()->UseWeights());
}
