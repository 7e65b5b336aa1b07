/*
 * Tests the chart window that draws a decision function of at least two arguments as a wire chart.
 * The fixture builds OCENA over CENA, KAKOVOST and BARVA, and fills every rule from the first two
 * arguments. The tests call SetFunction and then drive the chart tree, the step buttons, the view
 * spin boxes and the mouse. They read back ProjStr, the chart's series, axis labels and subtitle,
 * and check painting, copying and saving. In ProjStr each argument has one character: code 0 or 1
 * marks the first or second axis, and a digit '0'+k marks an argument fixed at value k.
 */
#include "ui/editors/ChartForm.h"

#include "TestAsker.h"
#include "model/LumoAttribute.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/editors/FunctionChart.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Values get indices in the order given, and rule values and ProjStr digits below refer to those
// indices.
std::unique_ptr<TLumoScale> Scale(const QStringList& ANames) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const QString& name : ANames)
        scale->AddValue(name);
    scale->DefaultCategory();
    return scale;
}

/// OCENA (slaba, srednja, dobra) of CENA (3 values), KAKOVOST (2) and BARVA (2).
class ChartFormTest : public ::testing::Test {
protected:
    // The model owns the attributes given to it. Only the function pointer is kept, to set rule
    // values on.
    void SetUp() override {
        att = new TLumoAttribute(QStringLiteral("OCENA"));
        att->SetScale(Scale({"slaba", "srednja", "dobra"}));
        model.Root()->AddAttribute(att);
        for (const auto& [name, values] :
             {std::pair<QString, QStringList>{"CENA", {"visoka", "srednja", "nizka"}},
              {"KAKOVOST", {"slaba", "dobra"}},
              {"BARVA", {"rdeča", "modra"}}}) {
            auto* input = new TLumoAttribute(name);
            input->SetScale(Scale(values));
            att->AddAttribute(input);
        }
        function = att->CreateFunct();
        // Rule order: the last argument varies fastest.
        for (int r = 0; r < function->Count(); ++r) {
            // The value is min(2, CENA/2 + KAKOVOST) in integer arithmetic. For example, CENA 2
            // with KAKOVOST 1 gives 1+1 = 2, and CENA 1 with KAKOVOST 0 gives 0. BARVA does not
            // matter, and each rule is entered with low = high.
            const int v = std::min(2, function->ArgVal(0, r) / 2 + function->ArgVal(1, r));
            function->SetRuleValue(r, {v, v, true});
        }
    }
    // Turns the three value indices into the function's rule index.
    int Rule(int ACena, int AKakovost, int ABarva) const {
        return function->RuleIndex({ACena, AKakovost, ABarva});
    }
    // These are the colours the tests expect for the output's lowest (0) and highest (2) values.
    QColor Bad() const { return QColor(255, 0, 0); }
    QColor Good() const { return QColor(0, 128, 0); }

    // The members are destroyed in reverse order, so form goes before the model whose function it
    // still points to.
    TAskerScope asker;
    TLumoModel model;
    TLumoAttribute* att = nullptr;
    TLumoFunction* function = nullptr;
    TChartForm form;
};

/// The points of a series as "x,y,z" texts.
QStringList Points(const TWireSeries& ASeries) {
    QStringList result;
    for (const TWirePoint& p : ASeries.Points)
        result << QStringLiteral("%1,%2,%3").arg(p.Pos.x()).arg(p.Pos.y()).arg(p.Pos.z());
    return result;
}

// Top-level node texts: the output first, then each argument.
QStringList TopTexts(const QTreeWidget* ATree) {
    QStringList result;
    for (int i = 0; i < ATree->topLevelItemCount(); ++i)
        result << ATree->topLevelItem(i)->text(0);
    return result;
}

// Builds ProjStr-style text from raw codes, so that the axis codes 0 and 1 can sit next to digit
// characters such as '0'.
QString Proj(std::initializer_list<int> ACodes) {
    QString result;
    for (int code : ACodes)
        result += QChar(static_cast<char16_t>(code));
    return result;
}

// Compares only the RGB bits, so a pixel's alpha byte cannot cause a mismatch.
int CountColor(const QImage& AImage, const QColor& AColor) {
    int n = 0;
    for (int y = 0; y < AImage.height(); ++y)
        for (int x = 0; x < AImage.width(); ++x)
            if ((AImage.pixel(x, y) & 0xFFFFFF) == (AColor.rgb() & 0xFFFFFF))
                ++n;
    return n;
}

} // namespace

// By default the first two arguments become the axes, the rest are fixed at value 0, and the view
// starts at rotation 315 and elevation 330.
TEST_F(ChartFormTest, PreparesTheFirstTwoArgumentsAsAxesAndFixesTheRest) {
    form.SetFunction(function, &model, att);
    ASSERT_EQ(form.Function(), function);
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Grafikon funkcije OCENA"));
    EXPECT_EQ(form.ProjStr(), Proj({0, 1, '0'}));
    EXPECT_EQ(form.FncChart()->Title(), QStringLiteral("OCENA"));
    EXPECT_EQ(form.FncChart()->Subtitle(), QStringLiteral("BARVA=rdeča"));
    EXPECT_EQ(form.FncChart()->Rotation(), 315);
    EXPECT_EQ(form.FncChart()->Elevation(), 330);
    EXPECT_EQ(TopTexts(form.ChartTreeView()), QStringList({"OCENA", "CENA", "KAKOVOST", "BARVA"}));
    const auto picture = [](const QTreeWidgetItem* n) {
        return n->data(0, TFunctionChartTree::PictureRole).toInt();
    };
    const auto check = [](const QTreeWidgetItem* n) {
        return n->data(0, TFunctionChartTree::CheckPictureRole).toInt();
    };
    // ArgNode(-1) is the output's node. Only a fixed argument has value children, and its chosen
    // value gets ctpChosenValue.
    EXPECT_EQ(picture(form.ArgNode(-1)), ctpValueAxis);
    EXPECT_EQ(check(form.ArgNode(-1)), ctpCheckValueAxis);
    EXPECT_EQ(picture(form.ArgNode(0)), ctpFirstAxis);
    EXPECT_EQ(picture(form.ArgNode(1)), ctpSecondAxis);
    EXPECT_EQ(check(form.ArgNode(1)), ctpCheckAxis);
    EXPECT_EQ(picture(form.ArgNode(2)), ctpFixed);
    EXPECT_EQ(check(form.ArgNode(2)), ctpCheckFixed);
    ASSERT_EQ(form.ArgNode(2)->childCount(), 2);
    EXPECT_EQ(picture(form.ValueNode(2, 0)), ctpChosenValue);
    EXPECT_EQ(picture(form.ValueNode(2, 1)), ctpValue);
    EXPECT_EQ(form.ArgNode(0)->childCount(), 0);

    // A function of one argument is not shown.
    TLumoAttribute* single = new TLumoAttribute(QStringLiteral("ENA"));
    single->SetScale(Scale({"a", "b"}));
    auto* in = new TLumoAttribute(QStringLiteral("VHOD"));
    in->SetScale(Scale({"x", "y"}));
    single->AddAttribute(in);
    model.Root()->AddAttribute(single);
    TLumoFunction* one = single->CreateFunct();
    form.SetFunction(one, &model);
    EXPECT_EQ(form.Function(), nullptr);
    TChartForm::ShowFunction(nullptr, model, single, one);
    EXPECT_TRUE(asker->DialogNames.isEmpty());
    asker->Dialogs.push_back([](QDialog*) { return false; });
    TChartForm::ShowFunction(nullptr, model, att, function);
    EXPECT_EQ(asker->DialogNames, QStringList{QStringLiteral("ChartForm")});
}

// The cases check where each reversal moves the points and how it orders the axis labels.
TEST_F(ChartFormTest, CellsLieWhereEachAxisDirectionPutsThemAndAxesAreLabelledSo) {
    // The rules on BARVA = rdeča, by CENA (rows) and KAKOVOST (columns): 0 1 / 0 1 / 1 2.
    const struct {
        // Rev0 reverses the value axis, Rev1 the first axis (CENA), and Rev2 the second axis
        // (KAKOVOST).
        bool Rev0, Rev1, Rev2;
        QStringList Row0;   // the low points of row 0 (CENA visoka)
        QStringList Bottom; // labels of the bottom axis, positions 0, 1, 2
        QStringList Depth;
        QStringList Vertical;
    } cases[] = {
        {false,
         false,
         false,
         {"2,0,0", "2,1,1"},
         {"nizka", "srednja", "visoka"},
         {"slaba", "dobra"},
         {"slaba", "srednja", "dobra"}},
        {true,
         false,
         false,
         {"2,2,0", "2,1,1"},
         {"nizka", "srednja", "visoka"},
         {"slaba", "dobra"},
         {"dobra", "srednja", "slaba"}},
        {false,
         true,
         false,
         {"0,0,0", "0,1,1"},
         {"visoka", "srednja", "nizka"},
         {"slaba", "dobra"},
         {"slaba", "srednja", "dobra"}},
        {false,
         false,
         true,
         {"2,0,1", "2,1,0"},
         {"nizka", "srednja", "visoka"},
         {"dobra", "slaba"},
         {"slaba", "srednja", "dobra"}},
    };
    // SetFunction on each pass clears the reversals of the previous pass, as the Rev checks
    // confirm. With nothing reversed, CENA visoka (index 0) lies at x = 2, because bottom labels
    // run from the last value. Its rules give (2,0,0) and (2,1,1). Rev0 turns y into 2-y, Rev1
    // puts x at 0, and Rev2 swaps the z values.
    for (const auto& c : cases) {
        form.SetFunction(function, &model, att);
        // A click on a node's picture reverses its axis.
        if (c.Rev0)
            form.TreeClick(form.ArgNode(-1), cthPicture);
        if (c.Rev1)
            form.TreeClick(form.ArgNode(0), cthPicture);
        if (c.Rev2)
            form.TreeClick(form.ArgNode(1), cthPicture);
        EXPECT_EQ(form.Rev0(), c.Rev0);
        EXPECT_EQ(form.Rev1(), c.Rev1);
        EXPECT_EQ(form.Rev2(), c.Rev2);
        const auto& series = form.FncChart()->Series();
        // One series per row and one per column, no intervals.
        ASSERT_EQ(series.size(), 5);
        EXPECT_EQ(Points(series[0]), c.Row0) << c.Rev0 << c.Rev1 << c.Rev2;
        EXPECT_EQ(form.FncChart()->BottomAxis().Labels, c.Bottom);
        EXPECT_EQ(form.FncChart()->DepthAxis().Labels, c.Depth);
        EXPECT_EQ(form.FncChart()->VerticalAxis().Labels, c.Vertical);
        EXPECT_EQ(form.FncChart()->BottomAxis().Title, QStringLiteral("CENA"));
        EXPECT_EQ(form.FncChart()->DepthAxis().Title, QStringLiteral("KAKOVOST"));
    }
    // The picture shows the direction.
    EXPECT_EQ(form.ArgNode(1)->data(0, TFunctionChartTree::PictureRole).toInt(), ctpSecondAxisRev);
}

// Rule (1,0,0) becomes the entered interval 0..2, and rule (2,1,0) keeps value 1 but is no longer
// entered.
TEST_F(ChartFormTest, IntervalsAddHighLinesAndAGreyBarAndPointsTakeTheirColours) {
    function->SetRuleValue(Rule(1, 0, 0), {0, 2, true});
    function->SetRuleValue(Rule(2, 1, 0), {1, 1, false});
    form.SetFunction(function, &model, att);
    const auto& series = form.FncChart()->Series();
    // Rows 0, 1 (+ high), 2; columns 0 (+ high), 1; the bar.
    ASSERT_EQ(series.size(), 8);
    // The high line of row 1 starts at value 2 for KAKOVOST 0. Where the interval is empty it
    // falls back to the single value 1.
    EXPECT_EQ(Points(series[2]), QStringList({"1,2,0", "1,1,1"}));          // row 1, high values
    // The high line of column 0 takes each row's high value: 0 at x 2, 2 at x 1, and min(2, 1+0) =
    // 1 at x 0.
    EXPECT_EQ(Points(series[5]), QStringList({"2,0,0", "1,2,0", "0,1,0"})); // column 0, high
    const TWireSeries& bar = series[7];
    // The grey bar spans the interval of rule (1,0,0) from low 0 to high 2.
    EXPECT_EQ(Points(bar), QStringList({"1,0,0", "1,2,0"}));
    EXPECT_EQ(bar.LineWidth, 4);
    EXPECT_EQ(bar.LineColor, QColor(128, 128, 128));
    EXPECT_FALSE(bar.ShowPoints);
    EXPECT_EQ(series[0].LineWidth, 2);
    // Entered: bad, blue in between, good; not entered: grey.
    EXPECT_EQ(series[1].Points[0].Color, Bad());                 // row 1, low 0
    EXPECT_EQ(series[2].Points[0].Color, Good());                // row 1, high 2
    EXPECT_EQ(series[1].Points[1].Color, QColor(0, 0, 255));     // row 1, value 1
    // Row 2's second point is rule (2,1,0), which is no longer entered, so it is grey.
    EXPECT_EQ(series[3].Points[1].Color, QColor(128, 128, 128)); // row 2, not entered
}

// Check-picture clicks move arguments between the axes and the fixed ones. A former axis is fixed
// at value 0.
TEST_F(ChartFormTest, CheckPictureClicksSwapAxesAndFixTheFormerOnes) {
    form.SetFunction(function, &model, att);
    // The first axis gives way: the next free argument becomes the second axis.
    form.TreeClick(form.ArgNode(0), cthCheck);
    EXPECT_EQ(form.Att1Idx(), 1);
    EXPECT_EQ(form.Att2Idx(), 2);
    // CENA is now fixed at '0', KAKOVOST is the first axis (0), and BARVA is the second (1). The
    // subtitle lists the fixed argument.
    EXPECT_EQ(form.ProjStr(), Proj({'0', 0, 1}));
    EXPECT_EQ(form.FncChart()->Subtitle(), QStringLiteral("CENA=visoka"));
    // The second axis: the axes change places.
    form.TreeClick(form.ArgNode(2), cthCheck);
    EXPECT_EQ(form.Att1Idx(), 2);
    EXPECT_EQ(form.Att2Idx(), 1);
    EXPECT_EQ(form.ProjStr(), Proj({'0', 1, 0}));
    // A fixed argument becomes the second axis; the former second is fixed at its first value.
    form.TreeClick(form.ArgNode(0), cthCheck);
    EXPECT_EQ(form.Att1Idx(), 2);
    EXPECT_EQ(form.Att2Idx(), 0);
    // CENA becomes the second axis, BARVA stays the first, and KAKOVOST, the former second axis,
    // is fixed at '0'.
    EXPECT_EQ(form.ProjStr(), Proj({1, '0', 0}));
    // A value's label fixes its argument there; an argument's label changes nothing.
    form.TreeClick(form.ValueNode(1, 1), cthLabel);
    EXPECT_EQ(form.ProjStr(), Proj({1, '1', 0}));
    EXPECT_EQ(form.FncChart()->Subtitle(), QStringLiteral("KAKOVOST=dobra"));
    form.TreeClick(form.ArgNode(1), cthLabel);
    EXPECT_EQ(form.ProjStr(), Proj({1, '1', 0}));

    // With the mouse: the check picture of a fixed argument.
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTreeWidget* tree = form.ChartTreeView();
    const QRect r = tree->visualItemRect(form.ArgNode(1));
    // The x offset of 8 hits the check picture of KAKOVOST's row. The click acts like cthCheck:
    // KAKOVOST becomes the second axis and CENA, the former second axis, is fixed at '0'.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, QPoint(r.left() + 8, r.center().y()));
    EXPECT_EQ(form.Att2Idx(), 1);
    EXPECT_EQ(form.ProjStr(), Proj({'0', 1, 0}));
}

// With BARVA removed, no argument is free to take over the first axis. The check click and the
// next step change nothing, and nothing fixed leaves the subtitle empty.
TEST_F(ChartFormTest, TheFirstAxisOfATwoArgumentFunctionStays) {
    att->DeleteChild(2);
    function = att->CreateFunct();
    form.SetFunction(function, &model, att);
    form.TreeClick(form.ArgNode(0), cthCheck);
    EXPECT_EQ(form.ProjStr(), Proj({0, 1}));
    form.NextBtnClick();
    EXPECT_EQ(form.ProjStr(), Proj({0, 1}));
    EXPECT_TRUE(form.FncChart()->Subtitle().isEmpty());
}

// A three-valued VRSTA is added, so two arguments are fixed. mid(2) keeps their two digits.
TEST_F(ChartFormTest, StepsThroughFixedValuesLikeAnOdometer) {
    auto* kind = new TLumoAttribute(QStringLiteral("VRSTA"));
    kind->SetScale(Scale({"a", "b", "c"}));
    att->AddAttribute(kind);
    function = att->CreateFunct();
    form.SetFunction(function, &model, att);
    QStringList steps;
    for (int i = 0; i < 6; ++i) {
        form.NextBtnClick();
        steps << form.ProjStr().mid(2);
    }
    // BARVA (two values) turns fastest, VRSTA (three) carries; then all are back at 0.
    EXPECT_EQ(steps, QStringList({"10", "01", "11", "02", "12", "00"}));
    // A step back from 00 wraps both digits to their last values, giving 12.
    form.PrevBtnClick();
    EXPECT_EQ(form.ProjStr().mid(2), QStringLiteral("12"));
    EXPECT_EQ(form.FncChart()->Subtitle(), QStringLiteral("BARVA=modra; VRSTA=c"));
    EXPECT_EQ(form.ValueNode(3, 2)->data(0, TFunctionChartTree::PictureRole).toInt(),
              ctpChosenValue);

    // Page Down and Page Up are the buttons' keys.
    form.show();
    form.activateWindow();
    // Key clicks reach the tree only in an active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.ChartTreeView()->setFocus();
    QTest::keyClick(form.ChartTreeView(), Qt::Key_PageDown);
    EXPECT_EQ(form.ProjStr().mid(2), QStringLiteral("00"));
    QTest::keyClick(form.ChartTreeView(), Qt::Key_PageUp);
    EXPECT_EQ(form.ProjStr().mid(2), QStringLiteral("12"));
}

// In the cases, the larger of |dx| and |dy| picks the angle, with ties going to elevation. The
// angle changes by a tenth of the distance in whole degrees. Rotation adds dx/10 and elevation
// subtracts dy/10, both wrapped into 0..359. For example, 3 - 50/10 = -2 becomes 358, and 355 + 8
// = 363 becomes 3.
TEST(ChartFormView, DraggingTurnsTheViewATenthOfADegreeAPixel) {
    const struct {
        int Rot, Elev;
        QPoint Delta;
        int NewRot, NewElev;
    } cases[] = {
        {315, 3, {0, 50}, 315, 358},     // down: the elevation falls through 0
        {315, 330, {50, 0}, 320, 330},   // right
        {355, 330, {80, 10}, 3, 330},    // past 360
        {315, 330, {-9, 2}, 315, 330},   // less than ten pixels
        {315, 330, {30, -30}, 315, 333}, // equal distances: elevation
    };
    for (const auto& c : cases) {
        int rot = c.Rot;
        int elev = c.Elev;
        TChartForm::DragView(rot, elev, c.Delta);
        EXPECT_EQ(rot, c.NewRot) << c.Delta.x() << "," << c.Delta.y();
        EXPECT_EQ(elev, c.NewElev) << c.Delta.x() << "," << c.Delta.y();
    }
}

TEST_F(ChartFormTest, MouseTurnsTheViewAndDoubleClicksRestoreDefaults) {
    form.SetFunction(function, &model, att);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.ElevEdit()->setValue(3);
    EXPECT_EQ(form.FncChart()->Elevation(), 3);
    QWidget* chart = form.FncChart();
    // Elevation at 3 with a 50-pixel drag down gives 358. Both the spin box and the chart show it,
    // so a drag updates them together.
    QTest::mousePress(chart, Qt::LeftButton, {}, QPoint(200, 100));
    QTest::mouseMove(chart, QPoint(200, 150));
    QTest::mouseRelease(chart, Qt::LeftButton, {}, QPoint(200, 150));
    EXPECT_EQ(form.ElevEdit()->value(), 358);
    EXPECT_EQ(form.FncChart()->Elevation(), 358);
    form.RotEdit()->setValue(100);
    // A double click on the chart restores rotation 315 and elevation 330, whatever the spin boxes
    // held.
    QTest::mouseDClick(chart, Qt::LeftButton, {}, QPoint(200, 100));
    EXPECT_EQ(form.FncChart()->Rotation(), 315);
    EXPECT_EQ(form.FncChart()->Elevation(), 330);

    // Double clicks on the spin boxes.
    const struct {
        QSpinBox* Spin;
        int Changed;
        int Default;
    } spins[] = {{form.ZoomEdit(), 150, 100},
                 {form.RotEdit(), 10, 315},
                 {form.ElevEdit(), 10, 330},
                 {form.IndEdit(), 20, 10},
                 {form.FontEdit(), 20, 11}};
    // A double click on a spin box's line edit restores that box's default. Font and indent reach
    // the chart and the form as well.
    for (const auto& s : spins) {
        s.Spin->setValue(s.Changed);
        QWidget* text = s.Spin->findChild<QLineEdit*>();
        ASSERT_NE(text, nullptr);
        QTest::mouseDClick(text, Qt::LeftButton);
        EXPECT_EQ(s.Spin->value(), s.Default) << s.Spin->objectName().toStdString();
    }
    EXPECT_EQ(form.FncChart()->FontSize(), 11);
    EXPECT_EQ(form.Indent(), 10);
}

// ZoomEdit is a percentage of the chart's zoom when the form was shown. 150% giving 90 means a
// base of 60. After hiding and showing again the base is 90, so 50% gives 45.
TEST_F(ChartFormTest, ZoomIsCountedFromTheChartsZoomAtEachShowing) {
    form.SetFunction(function, &model, att);
    form.show();
    EXPECT_EQ(form.ZoomEdit()->value(), 100);
    form.ZoomEdit()->setValue(150);
    EXPECT_EQ(form.FncChart()->Zoom(), 90);
    form.hide();
    form.show();
    EXPECT_EQ(form.ZoomEdit()->value(), 100);
    EXPECT_EQ(form.FncChart()->Zoom(), 90);
    form.ZoomEdit()->setValue(50);
    EXPECT_EQ(form.FncChart()->Zoom(), 45);
    form.FontEdit()->setValue(14);
    EXPECT_EQ(form.FncChart()->FontSize(), 14);
    form.IndEdit()->setValue(25);
    EXPECT_EQ(form.FncChart()->Indent(), 25);
}

// Paint draws onto any QPainter, so the check works on an image without showing the form.
TEST_F(ChartFormTest, ThePaintedChartShowsTheBadAndGoodColours) {
    form.SetFunction(function, &model, att);
    QImage image(900, 650, QImage::Format_RGB32);
    QPainter painter(&image);
    form.FncChart()->Paint(painter, image.rect());
    painter.end();
    EXPECT_GT(CountColor(image, Bad()), 10);
    EXPECT_GT(CountColor(image, Good()), 10);
}

// CopyChart places SVG text and a bitmap on the clipboard. SaveChart picks the format from the
// filter index: 1 is PNG, 2 is BMP and 3 is SVG, each checked by the bytes its file starts with.
TEST_F(ChartFormTest, CopiesAsSvgAndPngAndSavesEachFormatByFilter) {
    form.SetFunction(function, &model, att);
    form.resize(900, 600);
    form.show();
    QApplication::clipboard()->clear();
    form.CopyChart();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    EXPECT_TRUE(data->data(QStringLiteral("image/svg+xml")).contains("<svg"));
    EXPECT_TRUE(data->hasImage());

    QTemporaryDir dir;
    const struct {
        int Filter;
        const char* Name;
        QByteArray Start;
    } files[] = {{1, "f.png", "\x89PNG"}, {2, "f.bmp", "BM"}, {3, "f.svg", "<?xml"}};
    for (const auto& f : files) {
        const QString path = dir.filePath(QString::fromUtf8(f.Name));
        // Each FileChoices entry is an accepted flag, a path and a filter index, and it answers
        // the next save dialog.
        asker->FileChoices = {{true, path, f.Filter}};
        form.SaveChart();
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << f.Name;
        EXPECT_TRUE(file.readAll().startsWith(f.Start)) << f.Name;
    }
    EXPECT_EQ(asker->FileDialogs.value(0).Title, QStringLiteral("Shrani grafikon"));
    // An existing file is replaced only on Yes.
    const QString png = dir.filePath(QStringLiteral("f.png"));
    // The existing PNG path is chosen with the SVG filter. The answer No to the replace question
    // must leave the PNG bytes in place.
    asker->FileChoices = {{true, png, 3}};
    asker->Answers = {ansNo};
    form.SaveChart();
    QFile again(png);
    ASSERT_TRUE(again.open(QIODevice::ReadOnly));
    EXPECT_TRUE(again.readAll().startsWith("\x89PNG"));
    // The replace question is the only message box of the whole test.
    EXPECT_EQ(asker->Boxes.size(), 1);
}
