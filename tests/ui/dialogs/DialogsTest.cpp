/*
 * Drives the smaller dialogs one at a time through their accessors and direct widget calls: the
 * find dialog's enabling and its kept settings, which dialogs close on Esc and Enter, the model
 * description, the node pictures, the settings pages, the name and description editor, the text
 * dimensions and the attribute information. Each test builds its own dialogs, so no state passes
 * between tests. Tests whose dialogs may ask the user open a TAskerScope first; the settings test
 * queues a colour in it for ChooseColor to take.
 */
#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "ui/common/NodePictures.h"
#include "ui/dialogs/AttInfoForm.h"
#include "ui/dialogs/CompOptForm.h"
#include "ui/dialogs/DocForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/NameDescEditForm.h"
#include "ui/dialogs/OptGenForm.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/printing/TextDimForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <functional>

using namespace lumo;
using namespace lumo::ui;

// A fresh form searches names only and has empty text, so Find starts disabled.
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

// FindEnabled needs non-empty text and at least one ticked place: text with names is on, names off
// is off, scales on is on again, and clearing the text turns it off.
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

// A click on Find accepts the dialog and stores the text and boxes, and the getters report what
// was stored.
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
    // After a reject, FindUnSave puts the stored settings back into the controls and selects the
    // whole text, so the reopened dialog starts from the last confirmed search.
    form.FindUnSave();
    EXPECT_EQ(form.FindEdit()->text(), QStringLiteral("Cena"));
    EXPECT_TRUE(form.DescChk()->isChecked());
    EXPECT_EQ(form.FindEdit()->selectedText(), QStringLiteral("Cena"));
}

// FindBtnClick confirms "cena" without a mouse click. FindEnabled follows the controls, so it is
// false while the edit is empty and true again once Cancel has restored them.
TEST(FindForm, CancelledChangesLeaveFindNextAsConfirmed) {
    TFindForm form;
    form.FindEdit()->setText(QStringLiteral("cena"));
    form.FindBtnClick();
    // Emptied and then cancelled: "Poišči naslednjega" still searches for "cena".
    form.FindEdit()->clear();
    form.AttChk()->setChecked(false);
    EXPECT_FALSE(form.FindEnabled());
    form.CancelBtn()->click();
    EXPECT_EQ(form.result(), QDialog::Rejected);
    EXPECT_TRUE(form.FindEnabled());
    EXPECT_EQ(form.FindText(), QStringLiteral("cena"));
    EXPECT_TRUE(form.AttChk()->isChecked());
}

namespace {

/// Shows ADialog, types AKey into AInto and tells whether the dialog closed and how.
QDialog::DialogCode KeyResult(QDialog& ADialog, QWidget* AInto, Qt::Key AKey) {
    // The result is set to -1 first, so a value left by an earlier close cannot pass for this
    // key's outcome.
    ADialog.setResult(-1);
    ADialog.show();
    QTest::keyClick(AInto, AKey);
    // A dialog that is still visible did not close, and -1 is returned whatever result() holds.
    const int result = ADialog.isVisible() ? -1 : ADialog.result();
    ADialog.hide();
    return static_cast<QDialog::DialogCode>(result);
}

// -1 lies outside QDialog::Rejected (0) and QDialog::Accepted (1); the cast lets it be compared
// with them in the cases.
constexpr auto stays = static_cast<QDialog::DialogCode>(-1);

} // namespace

TEST(Dialogs, EscClosesOnlyTheNameAndTextDimensionDialogsAndEnterPressesTheDefault) {
    test::TAskerScope asker;
    TCompOptForm compare;
    TOptGenForm generate;
    TFindForm find;
    find.FindEdit()->setText(QStringLiteral("x"));
    find.FindBtnClick(); // showing brings back the confirmed text
    TDocForm doc;
    TAttInfoForm info(nullptr);
    TNameDescEditForm nameDesc;
    TTextDimForm textDim;
    // Into receives the key; Esc and Enter hold the expected outcome of each key, where stays
    // means the dialog remains open.
    const struct {
        const char* Name;
        QDialog* Dialog;
        QWidget* Into;
        QDialog::DialogCode Esc;
        QDialog::DialogCode Enter;
    } cases[] = {
        // Without a model there is nothing to compare or generate: Enter does nothing.
        {"CompOptForm", &compare, compare.CancelBtn(), stays, stays},
        {"OptGenForm", &generate, generate.CancelBtn(), stays, stays},
        {"FindForm", &find, find.FindEdit(), stays, QDialog::Accepted},
        {"DocForm", &doc, doc.NameEdit(), stays, QDialog::Accepted},
        {"AttInfoForm", &info, info.Edit(), stays, QDialog::Accepted},
        {"NameDescEditForm", &nameDesc, nameDesc.DescEdit(), QDialog::Rejected, QDialog::Accepted},
        {"TextDimForm", &textDim, textDim.EditHeight(), QDialog::Rejected, QDialog::Accepted},
    };
    for (const auto& c : cases) {
        // Esc is tried first, and KeyResult shows the dialog again before the Enter key.
        EXPECT_EQ(KeyResult(*c.Dialog, c.Into, Qt::Key_Escape), c.Esc) << c.Name;
        // Enter reaches the default button only from controls that do not use it themselves.
        if (c.Into != compare.CancelBtn() && c.Into != generate.CancelBtn()) {
            EXPECT_EQ(KeyResult(*c.Dialog, c.Into, Qt::Key_Return), c.Enter) << c.Name;
        }
    }
    // The cancel buttons close them without OK, and so does the close box.
    for (QPushButton* cancel : {compare.CancelBtn(), generate.CancelBtn(), find.CancelBtn()}) {
        // cancel->window() is the dialog that owns the button, so one loop serves all three, and
        // the object name tells which one failed.
        auto* dialog = qobject_cast<QDialog*>(cancel->window());
        dialog->show();
        cancel->click();
        EXPECT_FALSE(dialog->isVisible()) << dialog->objectName().toStdString();
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
    }
    doc.show();
    // close() on a shown dialog takes the close box's path and leaves it rejected.
    doc.close();
    EXPECT_EQ(doc.result(), QDialog::Rejected);
}

// The description keeps its line break from SetDesc to Desc, and Name returns what is typed into
// the name edit.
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

// Each kind below NodeKindCount needs a non-null icon; the icons are compared pairwise as 16x16
// images, so any two kinds drawn alike fail.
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

// Settings are written into the model, checked after LoadSettings, changed in the form and checked
// after SaveSettings. Colours are stored with red in the low byte: 0x0000FF shows as QColor(255,
// 0, 0), and a chosen blue QColor(0, 0, 255) is stored as 0xFF0000.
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
    // Transposed options show as index 1 of DimCombo, and fftSgn as the text "*; <=; >=".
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
    // Modified is cleared just before saving, so the last check shows that saving settings leaves
    // the model unmodified.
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

// Reset puts the defaults into the controls only: decimals show 0 while the model keeps 4 until
// SaveSettings. SelectPages(0) shows the first tab alone, and SelectPages(1) shows the third.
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

TEST(NameDescEditForm, TheCallersTextsComeBackOnlyOnOk) {
    TNameDescEditForm form;
    form.setWindowTitle(QStringLiteral("Urejanje 2. vrednosti atributa Cena"));
    form.SetName(QStringLiteral("srednja"));
    form.SetDesc(QStringLiteral("med 10 in 20"));
    EXPECT_EQ(form.NameEdit()->text(), QStringLiteral("srednja"));
    EXPECT_EQ(form.DescEdit()->text(), QStringLiteral("med 10 in 20"));
    EXPECT_EQ(form.OKBtn()->text(), QStringLiteral("&V redu"));
    EXPECT_EQ(form.CancelBtn()->text(), QStringLiteral("&Prekliči"));
    EXPECT_TRUE(form.OKBtn()->isDefault());
    // Labels and their mnemonics lead to the edits.
    QStringList labels;
    // Each label with a buddy gives "text>buddy name", and sorting makes the order of findChildren
    // irrelevant.
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->buddy() != nullptr)
            labels << label->text() + QLatin1Char('>') + label->buddy()->objectName();
    labels.sort();
    EXPECT_EQ(labels, QStringList({"&Opis>DescEdit", "&Vrednost>NameEdit"}));
    // A fixed dialog: its size does not change with the texts.
    form.show();
    const QSize size = form.size();
    // Equal minimum and maximum sizes fix the dialog, so a description of 200 characters set after
    // show must not resize it.
    EXPECT_EQ(form.minimumSize(), form.maximumSize());
    form.SetDesc(QString(200, QLatin1Char('x')));
    QApplication::processEvents();
    EXPECT_EQ(form.size(), size);
    form.hide();
    // Both are single lines: pasted line breaks become blanks.
    form.NameEdit()->setText(QStringLiteral("\nsrednja\r\n"));
    form.DescEdit()->setText(QStringLiteral("prva\r\ndruga\ntretja") + QChar(0x2029));
    // A CR LF pair becomes one blank: "\nsrednja\r\n" comes back as " srednja ", and the paragraph
    // separator U+2029 also becomes a blank.
    EXPECT_EQ(form.Name(), QStringLiteral(" srednja "));
    EXPECT_EQ(form.Desc(), QStringLiteral("prva druga tretja "));
}

TEST(TextDimForm, CharactersWithinTheCommandLinesLimits) {
    TTextDimForm form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Text Dimensions"));
    QStringList labels;
    for (QLabel* label : form.findChildren<QLabel*>())
        labels << label->text();
    labels.sort();
    // Two labels carry mnemonics and two read "characters", and all four share the parent of the
    // width edit.
    EXPECT_EQ(labels, QStringList({"&Height", "&Width", "characters", "characters"}));
    EXPECT_EQ(form.EditWidth()->parentWidget()->findChildren<QLabel*>().size(), 4);
    for (QLabel* label : form.findChildren<QLabel*>())
        if (label->text().startsWith(QLatin1Char('&'))) {
            EXPECT_NE(label->buddy(), nullptr) << label->text().toStdString();
        }
    struct {
        QSpinBox* Edit;
        int Min;
        int Max;
        int Start;
    } cases[] = {{form.EditWidth(), 1, 100000, 80}, {form.EditHeight(), 0, 1000000, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.Edit->minimum(), c.Min) << c.Edit->objectName().toStdString();
        EXPECT_EQ(c.Edit->maximum(), c.Max) << c.Edit->objectName().toStdString();
        EXPECT_EQ(c.Edit->value(), c.Start) << c.Edit->objectName().toStdString();
    }
    // A width of 0 or a negative height cannot be entered.
    form.EditWidth()->setValue(0);
    form.EditHeight()->setValue(-5);
    form.accept();
    EXPECT_EQ(form.TextWidth(), 1);
    EXPECT_EQ(form.TextHeight(), 0);
}

TEST(AttInfoForm, WithoutAScaleOnlyTheNameInBoldAndTheDescription) {
    TLumoAttribute att(QStringLiteral("Cena"), QStringLiteral("Cena avtomobila"));
    TAttInfoForm form(nullptr);
    form.SetAttribute(&att);
    EXPECT_EQ(form.Attribute(), &att);
    // No scale: the name and the description only.
    EXPECT_EQ(form.Edit()->toPlainText(), QStringLiteral("Cena\nCena avtomobila\n"));
    QTextCursor cursor(form.Edit()->document());
    // charFormat reports the character before the cursor, so the cursor moves one character in to
    // read the name's first letter.
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Bold);
    // NextBlock goes to the start of the description; one more character is needed to read its
    // first letter.
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.movePosition(QTextCursor::NextCharacter);
    EXPECT_EQ(cursor.charFormat().fontWeight(), QFont::Normal);
    EXPECT_TRUE(form.Edit()->isReadOnly());
    EXPECT_EQ(form.Edit()->lineWrapMode(), QTextEdit::NoWrap);
    EXPECT_TRUE(form.isSizeGripEnabled());
    // Without a description only the name.
    TLumoAttribute bare(QStringLiteral("X"));
    form.SetAttribute(&bare);
    EXPECT_EQ(form.Edit()->toPlainText(), QStringLiteral("X\n"));
}
