/*
 * Tests the chart page of a model window on the example car model: how many ticked attributes pick
 * the chart kind, what bars, points, arrows and radar spokes show, the menu and popup commands,
 * clipboard copy, how deletion and undo affect the choice, bitmaps and report charts, and the free
 * functions for value ranges, fractions, labels and colours. The fixture opens the model in a
 * shown main frame and switches to the charts page. Its helpers tick tree nodes and option items
 * and trigger named actions. The namespace helpers read series, bars, axes and pixel counts back
 * out of the chart views, so each test compares plain lists.
 */
#include "ui/modelwindow/ChartPage.h"

#include "TestAsker.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "reports/LumoRpt.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/ChartBuilder.h"
#include "ui/modelwindow/ChartMarks.h"
#include "ui/modelwindow/ChartValues.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/TreePage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBarCategoryAxis>
#include <QBarSet>
#include <QCategoryAxis>
#include <QChartView>
#include <QClipboard>
#include <QHorizontalStackedBarSeries>
#include <QLabel>
#include <QLineSeries>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <QPolarChart>
#include <QScatterSeries>
#include <QTest>
#include <QTreeWidget>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

class ChartPageTest : public ::testing::Test {
protected:
    // The frame is sized and shown so the chart views get a laid-out size, which the bitmap and
    // fitted-width checks compare against; a page never shown draws at a default size instead, as
    // the last test checks.
    void SetUp() override {
        form = qobject_cast<TModelForm*>(
            frame.OpenModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo")));
        ASSERT_NE(form, nullptr);
        frame.resize(1200, 800);
        frame.show();
        form->SetActivePage(TModelForm::pgCharts);
        page = form->ChartPage();
    }

    // Looks the name up in the live model on every call, so after a deletion it gives nullptr,
    // which the deletion test asserts.
    TLumoAttribute* Att(const QString& AName) const {
        return form->Model()->AttributeByName(AName);
    }
    /// Ticks the attribute's check box in the chart tree, as a click on it does.
    void Check(const QString& AName, bool AOn = true) {
        QTreeWidgetItem* node = page->FindChartNode(Att(AName));
        // An ASSERT in a void helper returns only from the helper, so the calling test goes on
        // after this failure is recorded.
        ASSERT_NE(node, nullptr) << AName.toStdString();
        node->setCheckState(0, AOn ? Qt::Checked : Qt::Unchecked);
    }
    // The tests read the model's Selected flag afterwards, since unticking an item here also
    // clears that option's selection in the model.
    void CheckOption(int AIdx, bool AOn) {
        page->ChartListBox()->item(AIdx)->setCheckState(AOn ? Qt::Checked : Qt::Unchecked);
    }
    // Gives false for a missing or disabled action without triggering it, so
    // ASSERT_TRUE(Trigger(...)) fails the test when a command is unexpectedly disabled.
    bool Trigger(const char* AName) {
        QAction* a = form->Action(QString::fromUtf8(AName));
        EXPECT_NE(a, nullptr) << AName;
        if (a == nullptr || !a->isEnabled())
            return false;
        a->trigger();
        return true;
    }
    // The colours come from the model rather than being fixed here; for a fresh model they are red
    // and green, as the ChartValues test shows.
    QColor Bad() const { return BadChartColor(*form->Model()); }
    QColor Good() const { return GoodChartColor(*form->Model()); }

    TAskerScope asker;
    TMainForm frame;
    TModelForm* form = nullptr;
    TChartPage* page = nullptr;
};

// Keeps the chart's series order and skips any series that is not a T.
template <class T> QList<T*> SeriesOf(QChartView* AView) {
    QList<T*> result;
    const auto all = AView->chart()->series();
    for (QAbstractSeries* s : all)
        if (auto* t = qobject_cast<T*>(s))
            result << t;
    return result;
}

/// A bar as its segments in stacking order: (length, colour), zero lengths left out.
using TBar = QList<QPair<double, QColor>>;

/// The bars of a horizontal stacked bar chart from the bottom up.
QList<TBar> Bars(QChartView* AView) {
    // Reads only the first stacked series; bar i is the i-th value of each bar set in set order.
    // For example, two sets holding 1 and 2 at index 0 give the bar {(1, colour of set one), (2,
    // colour of set two)}.
    QList<TBar> bars;
    const auto series = SeriesOf<QHorizontalStackedBarSeries>(AView);
    if (series.isEmpty())
        return bars;
    const auto sets = series[0]->barSets();
    // Every set is read up to the first set's count; no sets means no bars.
    const int n = sets.isEmpty() ? 0 : sets[0]->count();
    for (int i = 0; i < n; ++i) {
        TBar bar;
        for (QBarSet* set : sets)
            if (set->at(i) != 0.0)
                bar << qMakePair(set->at(i), set->color());
        bars << bar;
    }
    return bars;
}

// Labels are passed through VisibleText so that tests can compare them with plain names.
QStringList Visible(const QStringList& ALabels) {
    QStringList result;
    for (const QString& label : ALabels)
        result << TChartBuilder::VisibleText(label);
    return result;
}

/// A category axis as "label@position" entries.
QStringList AxisLabels(QAbstractAxis* AAxis) {
    QStringList result;
    // Any other axis type gives an empty list; endValue is where the category ends, so the first
    // of three values reads "majhna@1".
    if (auto* axis = qobject_cast<QCategoryAxis*>(AAxis))
        for (const QString& label : axis->categoriesLabels())
            result << QStringLiteral("%1@%2")
                          .arg(TChartBuilder::VisibleText(label))
                          .arg(axis->endValue(label));
    return result;
}

// Gives the first axis with exactly this alignment, or nullptr when there is none.
QAbstractAxis* Axis(QChartView* AView, Qt::Alignment AAlign) {
    const auto axes = AView->chart()->axes(Qt::Horizontal | Qt::Vertical);
    for (QAbstractAxis* axis : axes)
        if (axis->alignment() == AAlign)
            return axis;
    return nullptr;
}

// Used only on radar views, whose charts are polar; it gives the first axis of that orientation,
// or nullptr.
QAbstractAxis* PolarAxis(QChartView* AView, QPolarChart::PolarOrientation AOrientation) {
    const auto axes = static_cast<QPolarChart*>(AView->chart())->axes(AOrientation);
    return axes.isEmpty() ? nullptr : axes[0];
}

// Gives nullptr both when no series has the name and when the named series is not a T.
template <class T> T* Named(QChartView* AView, const QString& AName) {
    const auto all = AView->chart()->series();
    for (QAbstractSeries* s : all)
        if (s->objectName() == AName)
            return qobject_cast<T*>(s);
    return nullptr;
}

/// The first m points of a radar series (the last point closes the outline).
QList<QPointF> Spokes(const QXYSeries* ASeries, int AM) {
    // A radar with three spokes has four points: low->at(3) repeats the first spoke's point to
    // close the outline, so only the first AM points are compared.
    return ASeries->points().mid(0, AM);
}

/// Pixels of the image in exactly this colour.
int CountColor(const QImage& AImage, const QColor& AColor) {
    // Exact matches only, so antialiased edge pixels do not count; that is why the tests ask only
    // for more than 50 or 100 pixels.
    int n = 0;
    // Converting to RGB32 makes every scan line an array of 32-bit QRgb; the mask below drops
    // alpha and compares only red, green and blue.
    const QImage image = AImage.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (AColor.rgb() & 0xFFFFFF))
                ++n;
    }
    return n;
}

} // namespace

// --- Which chart ---

TEST_F(ChartPageTest, OneAttributeGivesBarsTwoArrowsThreeARadarAndFourRadarsOnRequest) {
    // Before anything is ticked: no chart, a prompt as the title, and both copying and four radars
    // disabled.
    EXPECT_EQ(page->ShownChart(), TChartPage::ckNone);
    EXPECT_EQ(page->ChartTitLabel()->text(),
              QStringLiteral("GRAFIKON: Izberite kriterije in variante"));
    EXPECT_FALSE(form->Action(QStringLiteral("ChartCopyItem"))->isEnabled());
    EXPECT_FALSE(form->Action(QStringLiteral("Chart4Item"))->isEnabled());

    // One ticked attribute gives bars, two give arrows, three give a radar; four radars are
    // enabled only while a radar is shown.
    Check(QStringLiteral("CENA"));
    EXPECT_EQ(page->ShownChart(), TChartPage::ckBars);
    EXPECT_TRUE(page->ChartTitLabel()->text().isEmpty());
    EXPECT_TRUE(form->Action(QStringLiteral("ChartCopyItem"))->isEnabled());
    Check(QStringLiteral("TEHN"));
    EXPECT_EQ(page->ShownChart(), TChartPage::ckArrows);
    EXPECT_FALSE(form->Action(QStringLiteral("Chart4Item"))->isEnabled());
    Check(QStringLiteral("DRUŽINA"));
    EXPECT_EQ(page->ShownChart(), TChartPage::ckRadar);
    EXPECT_TRUE(form->Action(QStringLiteral("Chart4Item"))->isEnabled());
    ASSERT_TRUE(Trigger("Chart4Item"));
    EXPECT_EQ(page->ShownChart(), TChartPage::ckFourRadars);
    EXPECT_TRUE(form->Action(QStringLiteral("Chart4Item"))->isChecked());

    // Taking out the second leaves the others in the order they were chosen.
    Check(QStringLiteral("TEHN"), false);
    EXPECT_EQ(page->ShownChart(), TChartPage::ckArrows);
    const std::vector<TLumoAttribute*> expected{Att(QStringLiteral("CENA")),
                                                Att(QStringLiteral("DRUŽINA"))};
    EXPECT_EQ(page->ChartList(), expected);
    Check(QStringLiteral("CENA"), false);
    Check(QStringLiteral("DRUŽINA"), false);
    EXPECT_EQ(page->ShownChart(), TChartPage::ckNone);
}

// --- Bars ---

TEST_F(ChartPageTest, BarsStackTheLowestValueAndTheRestOfTheRangeInTheirColours) {
    Check(QStringLiteral("VARN"));
    const QColor blue(0, 0, 255);
    // Options from the bottom up: Rabljeni (any value), Terenec (srednja), Luksuzni, Športni,
    // Družinski (velika), Mestni (srednja). A bar runs to its option's highest value; its first
    // part is coloured by the lowest value, the rest by the highest.
    const QList<TBar> expected = {
        {{1, Bad()}, {2, Good()}},
        {{2, blue}},
        {{3, Good()}},
        {{3, Good()}},
        {{3, Good()}},
        {{2, blue}},
    };
    // Rabljeni's lowest value is 1, so its first segment is 1 long and bad-coloured; the other 2
    // up to its highest value, 3, are good-coloured. An option with one exact value gets a single
    // segment.
    EXPECT_EQ(Bars(page->Chart1()), expected);
    auto* options = qobject_cast<QBarCategoryAxis*>(Axis(page->Chart1(), Qt::AlignLeft));
    ASSERT_NE(options, nullptr);
    EXPECT_EQ(Visible(options->categories()),
              QStringList({"Rabljeni", "Terenec", "Luksuzni", "Športni", "Družinski", "Mestni"}));
    QAbstractAxis* values = Axis(page->Chart1(), Qt::AlignBottom);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->titleText(), QStringLiteral("VARN"));
    EXPECT_EQ(AxisLabels(values), QStringList({"majhna@1", "srednja@2", "velika@3"}));
    // The value axis of bars ends at the scale's count, 3 here, while the arrow chart's axes below
    // end one past it (4 for CENA's three values, 5 for TEHN's four).
    EXPECT_EQ(qobject_cast<QCategoryAxis*>(values)->max(), 3);

    // Numbers instead of names; no option names. Unselected options leave the chart.
    ASSERT_TRUE(Trigger("ChartFullNamesItem"));
    ASSERT_TRUE(Trigger("ChartOptNamesItem"));
    CheckOption(0, false);
    EXPECT_EQ(AxisLabels(Axis(page->Chart1(), Qt::AlignBottom)),
              QStringList({"1@1", "2@2", "3@3"}));
    options = qobject_cast<QBarCategoryAxis*>(Axis(page->Chart1(), Qt::AlignLeft));
    EXPECT_FALSE(options->labelsVisible());
    EXPECT_EQ(Bars(page->Chart1()).size(), 5);
    EXPECT_FALSE(form->Model()->Selected(0));
}

// --- Points and arrows ---

TEST_F(ChartPageTest, PointsWhereLowAndHighMeetArrowsOtherwiseAndOneLabelPerCell) {
    Check(QStringLiteral("CENA"));
    Check(QStringLiteral("TEHN"));
    QStringList marks;
    // Every series on the arrow chart must be an XY series; each is written as arrow or points
    // with its labels and colour, "bad" standing for the model's bad colour.
    const auto series = page->Chart2()->chart()->series();
    for (QAbstractSeries* s : series) {
        const auto* xy = qobject_cast<QXYSeries*>(s);
        ASSERT_NE(xy, nullptr);
        const QString colour = xy->color() == Bad() ? QStringLiteral("bad") : xy->color().name();
        const QStringList labels = TChartMarks::PointLabels(xy);
        const auto at = [xy](int i) {
            return QStringLiteral("%1,%2").arg(xy->at(i).x()).arg(xy->at(i).y());
        };
        // An arrow carries one label, the one on its first point.
        if (TChartMarks::IsArrow(xy))
            marks << QStringLiteral("Arrow %1->%2 [%3] %4")
                         .arg(at(0), at(1), labels.value(0), colour);
        else
            for (int i = 0; i < xy->count(); ++i)
                marks << QStringLiteral("Point %1 [%2] %3").arg(at(i), labels.value(i), colour);
    }
    // Drawn from the last option to the first, points of one colour in one series; Rabljeni
    // (any of the three lowest values on TEHN) shares its lowest cell with Mestni and carries
    // both names.
    EXPECT_EQ(marks, QStringList({
                         "Arrow 3,1->3,3 [Mestni; Rabljeni] bad",
                         "Point 1,3 [Terenec] bad",
                         "Point 1,4 [Luksuzni] bad",
                         "Point 1,2 [Športni] bad",
                         "Point 3,1 [] bad",
                         "Point 2,4 [Družinski] #0000ff",
                     }));
    // The arrow is the first series. "Point 3,1 []" has no label because the arrow starting in
    // that cell already carries its names, so each cell is labelled once.
    EXPECT_TRUE(TChartMarks::IsArrow(qobject_cast<QXYSeries*>(series[0])));
    QAbstractAxis* x = Axis(page->Chart2(), Qt::AlignBottom);
    QAbstractAxis* y = Axis(page->Chart2(), Qt::AlignLeft);
    EXPECT_EQ(x->titleText(), QStringLiteral("CENA"));
    EXPECT_EQ(y->titleText(), QStringLiteral("TEHN"));
    EXPECT_EQ(AxisLabels(x), QStringList({"visoka@1", "srednja@2", "nizka@3"}));
    EXPECT_EQ(qobject_cast<QCategoryAxis*>(x)->max(), 4);
    EXPECT_EQ(AxisLabels(y), QStringList({"slabe@1", "sprejemljive@2", "dobre@3", "odlične@4"}));
    EXPECT_EQ(qobject_cast<QCategoryAxis*>(y)->max(), 5);

    // With option names off, every label of every series is empty.
    ASSERT_TRUE(Trigger("ChartOptNamesItem"));
    const auto unnamed = page->Chart2()->chart()->series();
    for (QAbstractSeries* s : unnamed)
        EXPECT_TRUE(
            TChartMarks::PointLabels(qobject_cast<QXYSeries*>(s)).join(QString()).isEmpty());
}

// --- Radar ---

TEST_F(ChartPageTest, RadarShowsTheHighlightedOptionsRangeOnEachSpoke) {
    // Three ticked attributes give a radar; the angular axis then lists TEHN, DRUŽINA, CENA, which
    // is not the order in which they were ticked.
    for (const char* name : {"CENA", "TEHN", "DRUŽINA"})
        Check(QString::fromUtf8(name));
    // No highlight: the first selected option, Mestni.
    EXPECT_EQ(page->FirstChartOption(), 0);
    EXPECT_EQ(page->Chart3()->chart()->title(), QStringLiteral("Mestni"));
    auto* angular = PolarAxis(page->Chart3(), QPolarChart::PolarOrientationAngular);
    EXPECT_EQ(AxisLabels(angular), QStringList({"TEHN@1", "DRUŽINA@2", "CENA@3"}));

    // Rabljeni: nizka on CENA (the rim), slabe to dobre on TEHN, neprimeren to primeren on
    // DRUŽINA. Only values between the ends are labelled.
    page->ChartListBox()->setCurrentRow(5);
    // A spoke's radius is (value − 1)/(count − 1): dobre is 3 of TEHN's 4 values, so 2/3; primeren
    // is 2 of 3 on DRUŽINA, so 0.5; nizka is CENA's third and last value, so 1.0, on the rim.
    EXPECT_EQ(page->FirstChartOption(), 5);
    auto* low = Named<QLineSeries>(page->Chart3(), QStringLiteral("Low"));
    auto* high = Named<QLineSeries>(page->Chart3(), QStringLiteral("High"));
    ASSERT_NE(low, nullptr);
    ASSERT_NE(high, nullptr);
    EXPECT_EQ(Spokes(low, 3), QList<QPointF>({{0, 1.0}, {1, 0.0}, {2, 0.0}}));
    EXPECT_EQ(Spokes(high, 3), QList<QPointF>({{0, 1.0}, {1, 2.0 / 3}, {2, 0.5}}));
    EXPECT_EQ(low->at(3), QPointF(3, 1.0));
    // Points at radius 0 or 1 get " " instead of a name, so only dobre and primeren are labelled.
    EXPECT_EQ(TChartMarks::PointLabels(low).mid(0, 3), QStringList({" ", " ", " "}));
    EXPECT_EQ(TChartMarks::PointLabels(high).mid(0, 3), QStringList({" ", "dobre", "primeren"}));
    EXPECT_EQ(low->color(), Bad());
    EXPECT_EQ(high->color(), Bad());

    // With full names off, the labels are the value numbers: 3 on TEHN and 2 on DRUŽINA.
    ASSERT_TRUE(Trigger("ChartFullNamesItem"));
    high = Named<QLineSeries>(page->Chart3(), QStringLiteral("High"));
    EXPECT_EQ(TChartMarks::PointLabels(high).mid(0, 3), QStringList({" ", "3", "2"}));
    ASSERT_TRUE(Trigger("ChartOptNamesItem"));
    // Without option names the radar also loses its title.
    EXPECT_TRUE(page->Chart3()->chart()->title().isEmpty());

    // A highlighted option that is not selected gives way to the next selected one.
    page->ChartListBox()->setCurrentRow(1);
    // Unticking the highlighted row makes the next selected option, 2, take its place.
    CheckOption(1, false);
    EXPECT_EQ(page->FirstChartOption(), 2);
    // None selected: an empty radar.
    ASSERT_TRUE(Trigger("ChartClrAllItem"));
    // With no option selected the index is −1 and the radar has no Low series.
    EXPECT_EQ(page->FirstChartOption(), -1);
    EXPECT_EQ(Named<QLineSeries>(page->Chart3(), QStringLiteral("Low")), nullptr);
}

TEST_F(ChartPageTest, FourRadarsTakeOptionsFromTheHighlightOnAndFillUpBackwards) {
    for (const char* name : {"CENA", "TEHN", "DRUŽINA"})
        Check(QString::fromUtf8(name));
    ASSERT_TRUE(Trigger("Chart4Item"));
    // Options 0 to 4 stay selected. From the highlight at 3 only options 3 and 4 follow, so the
    // remaining two slots are filled backwards with 2 and 1, giving {1, 2, 3, 4}.
    CheckOption(5, false); // five selected options remain
    page->ChartListBox()->setCurrentRow(3);
    // Options 2 to 5 (1-based).
    EXPECT_EQ(page->FourChartOptions(), (std::array<int, 4>{1, 2, 3, 4}));
    QStringList titles;
    for (int i = 0; i < 4; ++i)
        titles << page->Chart4(i)->chart()->title();
    EXPECT_EQ(titles, QStringList({"Družinski", "Športni", "Luksuzni", "Terenec"}));

    page->ChartListBox()->setCurrentRow(0);
    // From row 0 there are four selected options ahead, so no backward filling is needed.
    EXPECT_EQ(page->FourChartOptions(), (std::array<int, 4>{0, 1, 2, 3}));
    // Fewer than four selected: the rest stay empty.
    for (int k : {0, 2, 4})
        CheckOption(k, false);
    // Only options 1 and 3 stay selected; unticking the highlighted 0 moves the start to 1. The
    // two free slots are −1 and draw an empty radar without title.
    EXPECT_EQ(page->FourChartOptions(), (std::array<int, 4>{1, 3, -1, -1}));
    EXPECT_EQ(Named<QLineSeries>(page->Chart4(2), QStringLiteral("Low")), nullptr);
    EXPECT_TRUE(page->Chart4(3)->chart()->title().isEmpty());
}

// --- Commands ---

TEST_F(ChartPageTest, MenuAndPopupCarryTheCommandsAndTheirCheckMarks) {
    const QList<QMenu*> menus = frame.MenuBarMenus();
    // The chart menu is in the frame's menu bar; the shortcuts are read alongside the texts.
    ASSERT_TRUE(menus.contains(page->ChartMenu()));
    EXPECT_EQ(page->ChartMenu()->title(), QStringLiteral("&Grafikon"));
    QStringList entries;
    for (QAction* a : page->ChartMenu()->actions())
        if (!a->isSeparator())
            entries << a->text() + QLatin1Char('\t') + a->shortcut().toString();
    EXPECT_EQ(entries,
              QStringList({"&Prikaži vse variante\tCtrl+A", "&Ne prikaži nobene variante\tCtrl+N",
                           "&Imenuj vrednosti\tCtrl+I", "Imenuj &variante\tCtrl+V",
                           "Š&tiri variante\tCtrl+4", "&Kopiraj grafikon\tCtrl+C"}));
    QStringList popup;
    for (QAction* a : page->ChartPopupMenu()->actions())
        if (!a->isSeparator()) {
            popup << a->text();
            // The popup repeats the six commands without shortcuts; its actions are named after
            // the menu actions with the suffix "Pop".
            EXPECT_TRUE(a->shortcut().isEmpty()) << a->text().toStdString();
        }
    EXPECT_EQ(popup.size(), 6);
    auto* fullPop =
        page->ChartPopupMenu()->findChild<QAction*>(QStringLiteral("ChartFullNamesItemPop"));
    ASSERT_NE(fullPop, nullptr);
    EXPECT_TRUE(fullPop->isChecked());
    // The popup entry runs the command; both show the new state.
    fullPop->trigger();
    EXPECT_FALSE(page->FullNames());
    EXPECT_FALSE(form->Action(QStringLiteral("ChartFullNamesItem"))->isChecked());
    EXPECT_FALSE(fullPop->isChecked());
    auto* fourPop = page->ChartPopupMenu()->findChild<QAction*>(QStringLiteral("Chart4ItemPop"));
    // Nothing is ticked in this test, so the popup's four-radar entry is disabled like the menu's.
    EXPECT_FALSE(fourPop->isEnabled());
}

TEST_F(ChartPageTest, ShowingAndHidingAllOptionsLeavesTheModelUnmodified) {
    // The flag is read first, so the check holds whatever state the opened model starts in.
    const bool modified = form->Model()->Modified();
    ASSERT_TRUE(Trigger("ChartClrAllItem"));
    for (int k = 0; k < form->Model()->OptCount(); ++k) {
        EXPECT_FALSE(form->Model()->Selected(k));
        EXPECT_EQ(page->ChartListBox()->item(k)->checkState(), Qt::Unchecked);
    }
    ASSERT_TRUE(Trigger("ChartSelAllItem"));
    for (int k = 0; k < form->Model()->OptCount(); ++k)
        EXPECT_TRUE(form->Model()->Selected(k));
    EXPECT_EQ(form->Model()->Modified(), modified);
}

TEST_F(ChartPageTest, CtrlNOnThePageHidesTheOptionsInsteadOfOpeningANewModel) {
    // Ctrl+N sent to the tree leaves the number of MDI windows unchanged and clears the selection;
    // Ctrl+A sent to the option list selects again, so the keys work with focus in either widget.
    const int windows = frame.MdiArea()->subWindowList().size();
    page->ChartTreeView()->setFocus();
    QTest::keyClick(page->ChartTreeView(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_EQ(frame.MdiArea()->subWindowList().size(), windows);
    EXPECT_FALSE(form->Model()->Selected(0));
    QTest::keyClick(page->ChartListBox(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_TRUE(form->Model()->Selected(0));
}

TEST_F(ChartPageTest, CopyPutsTheChartOnTheClipboardAsSvgAndImage) {
    Check(QStringLiteral("VARN"));
    // Clearing first means neither old clipboard data nor an old image can pass the checks.
    QApplication::clipboard()->clear();
    ASSERT_TRUE(Trigger("ChartCopyItem"));
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->hasImage());
    const QByteArray svg = data->data(QStringLiteral("image/svg+xml"));
    EXPECT_TRUE(svg.contains("<svg")) << svg.left(200).toStdString();
    // The SVG holds the value axis title, and the image has good-coloured pixels from the bars.
    EXPECT_TRUE(svg.contains("VARN"));
    const QImage image = qvariant_cast<QImage>(data->imageData());
    EXPECT_GT(CountColor(image, Good()), 100);
}

// --- The model changes under the page ---

TEST_F(ChartPageTest, DeletedAttributesLeaveTheChartAndUndoEmptiesTheChoice) {
    Check(QStringLiteral("NAKUP"));
    Check(QStringLiteral("VZDR"));
    // Two ticked attributes give arrows; deleting one of them on the model page must shrink the
    // chart's choice.
    ASSERT_EQ(page->ShownChart(), TChartPage::ckArrows);
    form->SetActivePage(TModelForm::pgModel);
    form->TreePage()->ModTreeView()->setCurrentItem(
        form->TreePage()->FindModNode(Att(QStringLiteral("VZDR"))));
    // The deletion asks for confirmation; yes is given here, and the asked texts are printed if
    // the attribute survives.
    asker->Answers = {ansYes};
    ASSERT_TRUE(Trigger("ModDelItem"));
    ASSERT_EQ(Att(QStringLiteral("VZDR")), nullptr)
        << asker->Texts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(page->ChartList().size(), 1U);
    form->SetActivePage(TModelForm::pgCharts);
    // One attribute left, so the page falls back to bars.
    EXPECT_EQ(page->ShownChart(), TChartPage::ckBars);

    ASSERT_TRUE(Trigger("ModUndoItem"));
    // Undo does not restore VZDR to the choice: it empties the choice completely.
    EXPECT_TRUE(page->ChartList().empty());
    // Posted events are processed before the chart tree is searched for the restored attribute's
    // node.
    QApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_NE(page->FindChartNode(Att(QStringLiteral("VZDR"))), nullptr);
    EXPECT_EQ(page->ShownChart(), TChartPage::ckNone);
}

// --- Pictures ---

TEST_F(ChartPageTest, EachChartKindDrawsTheModelsBadAndGoodColours) {
    // Družinski evaluates to the best overall value: its marks take the good colour.
    Att(QStringLiteral("AVTO"))->SetOptVal(1, QStringLiteral("3"));
    // Option 1, Družinski, now has AVTO's best value, so its marks are drawn in the good colour;
    // the bitmap has the bar view's size.
    Check(QStringLiteral("VARN"));
    QImage bars = page->GetChartBitmap();
    EXPECT_EQ(bars.size(), page->Chart1()->size());
    EXPECT_GT(CountColor(bars, Bad()), 100);
    EXPECT_GT(CountColor(bars, Good()), 100);

    Check(QStringLiteral("CENA"));
    QImage arrows = page->GetChartBitmap();
    EXPECT_GT(CountColor(arrows, Bad()), 50);
    EXPECT_GT(CountColor(arrows, Good()), 50);

    Check(QStringLiteral("DRUŽINA"));
    // On the radar only the highlighted option is drawn: row 0 (Mestni) shows bad colour, row 1
    // (Družinski) good.
    page->ChartListBox()->setCurrentRow(0);
    EXPECT_GT(CountColor(page->GetChartBitmap(), Bad()), 50);
    page->ChartListBox()->setCurrentRow(1);
    EXPECT_GT(CountColor(page->GetChartBitmap(), Good()), 50);

    ASSERT_TRUE(Trigger("Chart4Item"));
    page->ChartListBox()->setCurrentRow(0);
    QImage four = page->GetChartBitmap();
    // With four radars the bitmap covers the whole four-chart panel.
    EXPECT_EQ(four.size(), page->Chart4Panel()->size());
    EXPECT_GT(CountColor(four, Bad()), 50);
    EXPECT_GT(CountColor(four, Good()), 50);
}

TEST_F(ChartPageTest, ReportChartGivesAPictureAndDrawsFittedWhileThePageLives) {
    // With nothing ticked there is no report chart, and the painter callback is never needed.
    EXPECT_FALSE(page->ReportChart([](TCanvas*) { return nullptr; }).has_value());
    Check(QStringLiteral("VARN"));
    QImage target(1000, 300, QImage::Format_RGB32);
    target.fill(Qt::white);
    QPainter painter(&target);
    std::optional<TReportChart> chart = page->ReportChart([&](TCanvas*) { return &painter; });
    ASSERT_TRUE(chart.has_value());
    const std::optional<TRgbaImage> picture = chart->Bitmap();
    ASSERT_TRUE(picture.has_value());
    EXPECT_EQ(picture->Width(), page->Chart1()->width());
    EXPECT_EQ(picture->Height(), page->Chart1()->height());
    // Drawn into a wide rectangle the chart keeps its proportions: the right part stays blank.
    chart->Draw(nullptr, TRect{0, 0, 999, 299}, nullptr);
    painter.end();
    EXPECT_GT(CountColor(target, Good()), 50);
    // Drawn into a 1000×300 rectangle, the chart keeps its proportions. If Chart1 were 900×400, it
    // would fill 300·900/400 = 675 columns, and columns from 677 on must hold no good pixel; two
    // columns of slack are allowed.
    const int fittedWidth = 300 * page->Chart1()->width() / page->Chart1()->height();
    EXPECT_EQ(CountColor(target.copy(fittedWidth + 2, 0, 1000 - fittedWidth - 2, 300), Good()), 0);

    // Closing asks whether to save; no is the answer. Once the deferred deletes have run, the
    // chart that outlived its page gives no picture.
    asker->Answers = {ansNo}; // not saved
    frame.MdiArea()->closeAllSubWindows();
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(chart->Bitmap().has_value());
}

// --- The chart values ---

TEST(ChartValues, RangesFractionsAndLabelsOfOptionValues) {
    TLumoModel model;
    // A has a four-value scale; B has none and serves as the bare case for every function below.
    auto* att = new TLumoAttribute(QStringLiteral("A"));
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* name : {"nizka", "srednja", "visoka", "zelo visoka"})
        scale->AddValue(QString::fromUtf8(name));
    scale->DefaultCategory();
    att->SetScale(std::move(scale));
    model.Root()->AddAttribute(att);
    auto* bare = new TLumoAttribute(QStringLiteral("B"));
    model.Root()->AddAttribute(bare);
    const struct {
        const char* Value;
        TValueRange Range;
    } ranges[] = {{"", {0, 3}}, {"*", {0, 3}}, {"2", {2, 2}}, {"13", {1, 3}}, {"0123", {0, 3}}};
    for (const auto& r : ranges) {
        att->SetOptVal(0, QString::fromUtf8(r.Value));
        EXPECT_EQ(OptValueRange(att, 0), r.Range) << r.Value;
    }
    bare->SetOptVal(0, QStringLiteral("2"));
    // Without a scale the range is the default even though a value is set.
    EXPECT_EQ(OptValueRange(bare, 0), TValueRange{});

    // ValueFraction takes a 1-based value: (value − 1)/3 on A's four values gives 0 for 1, 2/3 for
    // 3 and 1 for 4; B gives 0.
    EXPECT_EQ(ValueFraction(att, 1), 0.0);
    EXPECT_EQ(ValueFraction(att, 3), 2.0 / 3);
    EXPECT_EQ(ValueFraction(att, 4), 1.0);
    EXPECT_EQ(ValueFraction(bare, 3), 0.0);
    // The ends of a spoke carry no label.
    EXPECT_EQ(ChartValueLabel(att, 1, true), QStringLiteral(" "));
    EXPECT_EQ(ChartValueLabel(att, 2, true), QStringLiteral("srednja"));
    EXPECT_EQ(ChartValueLabel(att, 3, false), QStringLiteral("3"));
    EXPECT_EQ(ChartValueLabel(att, 4, true), QStringLiteral(" "));
    // Axis labels exist only for 1 to the count; 0, 5 and the scaleless B give an empty string.
    EXPECT_EQ(ChartAxisLabel(att, 0, true), QString());
    EXPECT_EQ(ChartAxisLabel(att, 4, true), QStringLiteral("zelo visoka"));
    EXPECT_EQ(ChartAxisLabel(att, 5, true), QString());
    EXPECT_EQ(ChartAxisLabel(bare, 1, true), QString());

    const QColor bad = BadChartColor(model);
    const QColor good = GoodChartColor(model);
    // A fresh model's bad colour is red and its good colour is green.
    EXPECT_EQ(bad, QColor(255, 0, 0));
    EXPECT_EQ(good, QColor(0, 128, 0));
    // With A's four values, 0 gives the bad colour, −3 the good colour, 1 blue and −1 cyan; B with
    // −2 gives cyan.
    EXPECT_EQ(ChartValueColor(model, att, 0), bad);
    EXPECT_EQ(ChartValueColor(model, att, -3), good);
    EXPECT_EQ(ChartValueColor(model, att, 1), QColor(0, 0, 255));
    EXPECT_EQ(ChartValueColor(model, att, -1), QColor(0, 255, 255));
    EXPECT_EQ(ChartValueColor(model, bare, -2), QColor(0, 255, 255));
    att->SetOptVal(0, QStringLiteral("3"));
    // The option's colour follows the first top-level attribute; once A is deleted it follows B's
    // colour for value 0.
    EXPECT_EQ(OptionColor(model, 0), good); // A is the first top-level attribute
    model.Root()->DeleteChild(att);
    EXPECT_EQ(OptionColor(model, 0), ChartValueColor(model, bare, 0));
}

TEST(ChartPageHidden, AChartNeverShownIsDrawnAtADefaultSize) {
    TAskerScope asker;
    TMainForm frame;
    auto* form =
        qobject_cast<TModelForm*>(frame.OpenModel(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo")));
    ASSERT_NE(form, nullptr);
    TChartPage* page = form->ChartPage();
    // The page is filled and the attribute toggled directly, without the frame being shown or the
    // page made active.
    page->FillChartPage();
    page->ToggleChartAttribute(form->Model()->AttributeByName(QStringLiteral("VARN")));
    ASSERT_EQ(page->ShownChart(), TChartPage::ckBars);
    const QImage image = page->GetChartBitmap();
    // A chart that was never shown is drawn at 720×480.
    EXPECT_EQ(image.size(), QSize(720, 480));
    EXPECT_GT(CountColor(image, GoodChartColor(*form->Model())), 100);
}
