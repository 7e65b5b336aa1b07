#include "TestAsker.h"
#include "model/LumoModel.h"
#include "ui/common/NodePictures.h"
#include "ui/dialogs/DocForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/SettingsForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>

using namespace lumo;
using namespace lumo::ui;

TEST(FindForm, StartsWithNamesSearchedAndNothingToFind) {
    TFindForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Poišči"));
    EXPECT_EQ(form.FindText(), QString());
    EXPECT_TRUE(form.FindAtt());
    EXPECT_FALSE(form.FindDesc());
    EXPECT_FALSE(form.FindScale());
    EXPECT_FALSE(form.CaseSensitive());
    EXPECT_FALSE(form.FindEnabled());
}

TEST(FindForm, FindNeedsTextAndAPlaceToSearch) {
    TFindForm form;
    form.FindEdit()->setText(QStringLiteral("cena"));
    EXPECT_TRUE(form.FindEnabled());
    form.AttChk()->setChecked(false);
    EXPECT_FALSE(form.FindEnabled());
    form.ScaleChk()->setChecked(true);
    EXPECT_TRUE(form.FindEnabled());
    form.FindEdit()->clear();
    EXPECT_FALSE(form.FindEnabled());
}

TEST(FindForm, OnlyConfirmedSettingsAreKept) {
    TFindForm form;
    form.FindEdit()->setText(QStringLiteral("Cena"));
    form.DescChk()->setChecked(true);
    form.CaseChk()->setChecked(true);
    QTest::mouseClick(form.FindBtn(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FindText(), QStringLiteral("Cena"));
    EXPECT_TRUE(form.FindDesc());
    EXPECT_TRUE(form.CaseSensitive());

    // Changed and then cancelled: showing again brings the confirmed settings back.
    form.FindEdit()->setText(QStringLiteral("drugo"));
    form.DescChk()->setChecked(false);
    form.reject();
    form.FindUnSave();
    EXPECT_EQ(form.FindEdit()->text(), QStringLiteral("Cena"));
    EXPECT_TRUE(form.DescChk()->isChecked());
    EXPECT_EQ(form.FindEdit()->selectedText(), QStringLiteral("Cena"));
}

TEST(DocForm, NameAndDescriptionGoInAndOut) {
    TDocForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Opis modela"));
    form.SetName(QStringLiteral("Avto"));
    form.SetDesc(QStringLiteral("Izbira avtomobila\nv dveh vrsticah"));
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("Avto"));
    EXPECT_EQ(form.Desc(), QStringLiteral("Izbira avtomobila\nv dveh vrsticah"));
    form.NameEdit()->setText(QStringLiteral("Vozilo"));
    EXPECT_EQ(form.Name(), QStringLiteral("Vozilo"));
}

TEST(NodePictures, SevenDistinctPictures) {
    QList<QImage> images;
    for (int k = 0; k < NodeKindCount; ++k) {
        const QIcon& icon = NodePicture(k);
        ASSERT_FALSE(icon.isNull()) << k;
        images << icon.pixmap(16, 16).toImage();
    }
    for (int a = 0; a < NodeKindCount; ++a)
        for (int b = a + 1; b < NodeKindCount; ++b)
            EXPECT_NE(images[a], images[b]) << a << " " << b;
}

TEST(SettingsForm, ShowsAndStoresEveryPageOfTheModelSettings) {
    test::TAskerScope asker;
    lumo::TLumoModel model;
    TLumoSettings& s = model.Settings();
    s.SetPageBreak(true);
    s.SetBadColor(0x0000FF);
    s.SetWeightDec(3);
    s.SetOptTranspose(true);
    s.SetFncFormatType(fftSgn);
    s.SetLinking(true);
    TByteSet weights;
    weights.Include(1);
    s.SetSelectedWeights(weights);
    TSettingsForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Nastavitve"));
    form.LoadSettings(&model);
    EXPECT_TRUE(form.Check(QStringLiteral("PageCheck"))->isChecked());
    EXPECT_EQ(form.BadColor(), QColor(255, 0, 0));
    EXPECT_EQ(form.Spin(QStringLiteral("DecEdit"))->value(), 3);
    EXPECT_EQ(form.Combo(QStringLiteral("DimCombo"))->currentIndex(), 1);
    EXPECT_EQ(form.Combo(QStringLiteral("FmtCombo"))->currentText(), QStringLiteral("*; <=; >="));
    EXPECT_TRUE(form.Check(QStringLiteral("LinkCheck"))->isChecked());
    EXPECT_EQ(form.WeightList()->item(1)->checkState(), Qt::Checked);
    EXPECT_EQ(form.WeightList()->item(0)->checkState(), Qt::Unchecked);

    form.Check(QStringLiteral("UndoCheck"))->setChecked(false);
    form.Spin(QStringLiteral("ColEdit"))->setValue(7);
    form.WeightList()->item(0)->setCheckState(Qt::Checked);
    asker->Colors.push_back(QColor(0, 0, 255));
    form.ChooseColor(form.GoodPanel());
    model.SetModified(false);
    form.SaveSettings();
    EXPECT_FALSE(s.Undoing());
    EXPECT_EQ(s.EvalColumns(), 7);
    EXPECT_EQ(s.GoodColor(), 0xFF0000);
    EXPECT_TRUE(s.SelectedWeights().Contains(0));
    EXPECT_TRUE(s.SelectedWeights().Contains(1));
    EXPECT_FALSE(s.SelectedWeights().Contains(2));
    EXPECT_TRUE(s.SelectedWeights().Contains(200)); // later kinds count as chosen
    EXPECT_FALSE(model.Modified());
}

TEST(SettingsForm, DefaultsReachTheModelOnlyOnSave) {
    lumo::TLumoModel model;
    model.Settings().SetWeightDec(4);
    TSettingsForm form;
    form.LoadSettings(&model);
    form.ResetBtnClick();
    EXPECT_EQ(form.Spin(QStringLiteral("DecEdit"))->value(), 0);
    EXPECT_EQ(model.Settings().WeightDec(), 4);
    form.SelectPages(0);
    EXPECT_TRUE(form.Pages()->isTabVisible(0));
    EXPECT_FALSE(form.Pages()->isTabVisible(1));
    EXPECT_FALSE(form.Pages()->isTabVisible(2));
    form.SelectPages(1);
    EXPECT_TRUE(form.Pages()->isTabVisible(2));
}
