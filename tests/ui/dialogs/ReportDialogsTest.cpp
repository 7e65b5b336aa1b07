/*
 * Tests the report-part picker and the settings dialog by driving them under a TAskerScope. The
 * scope answers modal dialogs in the order they are queued, and a false answer acts as a cancel.
 * The picker's ticked list is read back as a TByteSet, and a set is written back into ticks. Its
 * font and settings buttons write into the frame and into the model given by SetModel. The
 * settings dialog is also opened from a model window with every page shown. One pass sets every
 * control and checks each stored setting; a second pass presses reset and then cancels, so the
 * model keeps its values.
 */
#include "ui/dialogs/RptForm.h"

#include "TestAsker.h"
#include "model/LumoModel.h"
#include "ui/dialogs/SettingsForm.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ModelForm.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Collects the texts of the checked items in list order, so the expected report names can be
// compared as one list.
QStringList Ticked(const TRptForm& AForm) {
    QStringList ticked;
    for (int i = 0; i < AForm.RptList()->count(); ++i)
        if (AForm.RptList()->item(i)->checkState() == Qt::Checked)
            ticked << AForm.RptList()->item(i)->text();
    return ticked;
}

// A count of 256 is the whole range of a byte set. The picker reports this, and not just the nine
// listed indices, when every part is ticked.
bool IsFull(const TByteSet& ASet) {
    return ASet.Count() == 256;
}

} // namespace

// Tick states map to indices, with one exception: when every item is ticked, GetSelected returns
// the full set rather than {0..8}.
TEST(RptForm, PartsGoInAndOut) {
    TAskerScope asker;
    TMainForm frame;
    TRptForm form(frame);
    ASSERT_EQ(form.RptList()->count(), 9);
    EXPECT_EQ(form.RptList()->item(0)->text(), QStringLiteral("Opis modela"));
    EXPECT_EQ(form.RptList()->item(8)->text(), QStringLiteral("Grafikon"));
    EXPECT_TRUE(IsFull(form.GetSelected())) << "every part ticked at first: the full set";

    // With one part unticked the result is no longer full, so it is built from the indices of the
    // ticked items, here every index except 2.
    form.RptList()->item(2)->setCheckState(Qt::Unchecked);
    TByteSet others;
    for (int i : {0, 1, 3, 4, 5, 6, 7, 8})
        others.Include(i);
    EXPECT_EQ(form.GetSelected(), others) << "exactly the others";

    // SetSelected ticks only the members that have an item. Reading back gives {1, 5}, so the
    // member 40, which has no row, is dropped.
    form.SetSelected(TByteSet{1, 5, 40});
    EXPECT_EQ(Ticked(form), (QStringList{QStringLiteral("Drevo kriterijev"),
                                         QStringLiteral("Tabele odločitvenih pravil")}));
    EXPECT_EQ(form.GetSelected(), (TByteSet{1, 5}));

    // Action 0 ticks every part and action 1 unticks every part. Untick-all runs first so that
    // select-all visibly restores the full set.
    const QList<QAction*> popup = form.PopupMenu()->actions();
    ASSERT_EQ(popup.size(), 2);
    EXPECT_EQ(popup[1]->text(), QStringLiteral("Izključi vsa poročila"));
    popup[1]->trigger();
    EXPECT_TRUE(form.GetSelected().Empty());
    EXPECT_EQ(popup[0]->text(), QStringLiteral("Izberi vsa poročila"));
    popup[0]->trigger();
    EXPECT_TRUE(IsFull(form.GetSelected()));
}

TEST(RptForm, FontAndReportSettings) {
    TAskerScope asker;
    TMainForm frame;
    TLumoModel model;
    TRptForm form(frame);
    form.SetModel(&model);
    EXPECT_FALSE(form.FontChanged());

    // A false answer cancels the font dialog, and FontChanged stays false.
    asker->Dialogs.push_back([](QDialog*) { return false; });
    form.FontBtnClick();
    EXPECT_FALSE(form.FontChanged()) << "cancelled";

    // The dialog opens on the frame's report font, which here has the default QFont size.
    // Accepting a new font sets FontChanged and stores the family and size in frame.ReportFont().
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* dialog = static_cast<QFontDialog*>(ADialog);
        EXPECT_EQ(dialog->currentFont().pointSize(), QFont().pointSize()) << "the report font";
        QFont font(QStringLiteral("DejaVu Serif"));
        font.setPointSize(13);
        dialog->setCurrentFont(font);
        return true;
    });
    form.FontBtnClick();
    EXPECT_TRUE(form.FontChanged());
    EXPECT_EQ(frame.ReportFont().family(), QStringLiteral("DejaVu Serif"));
    EXPECT_EQ(frame.ReportFont().pointSize(), 13);

    // "Nastavitve...": only the report page, stored on OK.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        // The cast relies on the settings button opening a TSettingsForm. Here pages 1 and 2 are
        // hidden, unlike the run from the model window below.
        auto* settings = static_cast<TSettingsForm*>(ADialog);
        EXPECT_TRUE(settings->Pages()->isTabVisible(0));
        EXPECT_FALSE(settings->Pages()->isTabVisible(1));
        EXPECT_FALSE(settings->Pages()->isTabVisible(2));
        settings->Check(QStringLiteral("PageCheck"))->setChecked(true);
        return true;
    });
    form.SetBtnClick();
    // PageCheck is stored as the model's PageBreak setting, on the model that SetModel supplied.
    EXPECT_TRUE(model.Settings().PageBreak());
    // DialogNames records the object name of each dialog shown, in order.
    EXPECT_EQ(asker->DialogNames.last(), QStringLiteral("SettingsForm"));
}

// The model comes from the Avto.lmo example under LUMO_EXAMPLES_DIR. OpenModel returns its window,
// which the test casts to TModelForm.
TEST(SettingsForm, RoundTripThroughTheModelWindowAndDefaultsThenCancel) {
    TAskerScope asker;
    TMainForm frame;
    auto* window =
        static_cast<TModelForm*>(frame.OpenModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo")));
    ASSERT_NE(window, nullptr);
    // This is a reference into the model's own settings, so every later expectation sees what the
    // dialog wrote on OK.
    const TLumoSettings& settings = window->Model()->Settings();
    // Queued answer for the colour dialog that a click on BadPanel opens; it must come back as
    // BadColor.
    asker->Colors.push_back(QColor(10, 20, 30));
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* s = static_cast<TSettingsForm*>(ADialog);
        for (int page = 0; page < 3; ++page)
            EXPECT_TRUE(s->Pages()->isTabVisible(page)) << page;
        s->Check(QStringLiteral("PageCheck"))->setChecked(true);
        QTest::mouseClick(s->BadPanel(), Qt::LeftButton); // the colour dialog answers
        s->Check(QStringLiteral("BUCheck"))->setChecked(true);
        s->FncList()->item(1)->setCheckState(Qt::Unchecked);
        s->Spin(QStringLiteral("DecEdit"))->setValue(4);
        s->WeightList()->item(3)->setCheckState(Qt::Unchecked);
        s->Spin(QStringLiteral("ColEdit"))->setValue(9);
        s->Spin(QStringLiteral("TrimEdit"))->setValue(12);
        s->Check(QStringLiteral("HtmlCheck"))->setChecked(true);
        s->Check(QStringLiteral("BrowseCheck"))->setChecked(true);
        // Combo indices are stored as the options checked below. For example, OdtCombo's index 2
        // becomes OptDataType 2 and FmtCombo's index 2 becomes FncFormatType 2.
        s->Combo(QStringLiteral("OdtCombo"))->setCurrentIndex(2);
        s->Combo(QStringLiteral("AttCombo"))->setCurrentIndex(1);
        s->Combo(QStringLiteral("DimCombo"))->setCurrentIndex(1);
        s->Combo(QStringLiteral("LevCombo"))->setCurrentIndex(1);
        s->Combo(QStringLiteral("FncOdtCombo"))->setCurrentIndex(1);
        s->Combo(QStringLiteral("RulCombo"))->setCurrentIndex(1);
        s->Combo(QStringLiteral("FmtCombo"))->setCurrentIndex(2);
        s->Check(QStringLiteral("FncStatusCheck"))->setChecked(true);
        s->Check(QStringLiteral("ModelProtectCheck"))->setChecked(true);
        return true;
    });
    // Opened from the frame's action, the dialog shows all three pages, as the scripted lambda
    // checks.
    frame.Action(QStringLiteral("FileSettings"))->trigger();
    // The colour dialog was answered from Colors, but only the settings dialog appears in
    // DialogNames.
    ASSERT_EQ(asker->DialogNames, QStringList{QStringLiteral("SettingsForm")});
    EXPECT_TRUE(settings.PageBreak());
    EXPECT_EQ(SettingsColor(settings.BadColor()), QColor(10, 20, 30));
    // BUCheck's tick is stored as the fsUnderline bit. The mask keeps any other style bits from
    // affecting the comparison.
    EXPECT_EQ(settings.BadFontStyle() & fsUnderline, fsUnderline);
    EXPECT_FALSE(settings.FncShowNum());
    EXPECT_EQ(settings.WeightDec(), 4);
    // Unticking WeightList item 3 removes only 3 from SelectedWeights; 2 stays selected.
    EXPECT_FALSE(settings.SelectedWeights().Contains(3));
    EXPECT_TRUE(settings.SelectedWeights().Contains(2));
    EXPECT_EQ(settings.EvalColumns(), 9);
    EXPECT_EQ(settings.EvalTrim(), 12);
    EXPECT_TRUE(settings.RptHtml());
    EXPECT_TRUE(settings.DefBrowser());
    EXPECT_EQ(settings.OptDataType(), 2);
    EXPECT_FALSE(settings.OptDataAll());
    EXPECT_TRUE(settings.OptTranspose());
    EXPECT_FALSE(settings.OptLevels());
    EXPECT_EQ(settings.FncDataType(), 1);
    EXPECT_FALSE(settings.FncDataAll());
    EXPECT_EQ(settings.FncFormatType(), 2);
    EXPECT_TRUE(settings.FncStatus());
    EXPECT_TRUE(settings.ModelProtect());

    // "Privzeto", then cancel: the model keeps its settings.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* s = static_cast<TSettingsForm*>(ADialog);
        // The reopened dialog starts from the model's current settings, so DecEdit shows the 4
        // stored by the first pass.
        EXPECT_EQ(s->Spin(QStringLiteral("DecEdit"))->value(), 4) << "the model's settings";
        // ResetBtn fills the controls with defaults: PageCheck is cleared, DecEdit goes to 0, and
        // FmtCombo takes the FncFormatType of a default-constructed TLumoSettings.
        s->findChild<QPushButton*>(QStringLiteral("ResetBtn"))->click();
        EXPECT_FALSE(s->Check(QStringLiteral("PageCheck"))->isChecked());
        EXPECT_EQ(s->Spin(QStringLiteral("DecEdit"))->value(), 0);
        EXPECT_EQ(s->Combo(QStringLiteral("FmtCombo"))->currentIndex(),
                  static_cast<int>(TLumoSettings().FncFormatType()));
        // Returning false cancels the dialog, so the reset values never reach the model, and the
        // values from the first pass remain.
        return false;
    });
    frame.Action(QStringLiteral("FileSettings"))->trigger();
    EXPECT_TRUE(settings.PageBreak());
    EXPECT_EQ(settings.WeightDec(), 4);
    EXPECT_EQ(settings.FncFormatType(), 2);
    EXPECT_TRUE(settings.ModelProtect());
}
