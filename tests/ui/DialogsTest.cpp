/*
 * Checks the find dialog's starting state and when its find button is enabled. It also checks that
 * cancelled edits give way to the last confirmed settings, that the model description form passes
 * name and description both ways, and that NodePicture gives a distinct, non-null icon for every
 * node kind.
 */
#include "ui/FFind.h"
#include "ui/FModDoc.h"
#include "ui/NodePictures.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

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

// Find is enabled only with non-empty text and at least one place to search; turning off
// attributes disables it until scales are turned on.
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
    // Clicking the find button accepts the dialog, and that saves the text and checkboxes as the
    // confirmed settings.
    QTest::mouseClick(form.FindBtn(), Qt::LeftButton);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(form.FindText(), QStringLiteral("Cena"));
    EXPECT_TRUE(form.FindDesc());
    EXPECT_TRUE(form.CaseSensitive());

    // Changed and then cancelled: showing again brings the confirmed settings back.
    form.FindEdit()->setText(QStringLiteral("drugo"));
    form.DescChk()->setChecked(false);
    form.reject();
    // After reject, FindUnSave restores the confirmed text and checkboxes and selects the whole
    // text.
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
    // Each icon is rendered at 16×16, and every pair of images must differ.
    for (int k = 0; k < NodeKindCount; ++k) {
        const QIcon& icon = NodePicture(k);
        ASSERT_FALSE(icon.isNull()) << k;
        images << icon.pixmap(16, 16).toImage();
    }
    for (int a = 0; a < NodeKindCount; ++a)
        for (int b = a + 1; b < NodeKindCount; ++b)
            EXPECT_NE(images[a], images[b]) << a << " " << b;
}
