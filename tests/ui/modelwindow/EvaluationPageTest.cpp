/*
 * Drives the evaluation page of a model window opened on the car model: the grid of evaluated
 * values, entering values, the option undo history it shares with the options page, clipboard copy
 * and paste, find, and the analyses that build reports. The fixture opens the car, sends every
 * built report into a vector instead of showing it, switches to the evaluation page and makes one
 * cell current; rows are attributes in tree order and columns are options. Dialogs are answered by
 * callbacks queued on the asker, or replaced outright by the page's compare and generator hooks.
 * One test stops a generator run part way on its own thread and checks that the window still
 * handles events.
 */
#include "ui/modelwindow/EvaluationPage.h"

#include "OptionPagesFixture.h"
#include "engines/GeneratorRun.h"
#include "model/OptionTable.h"
#include "reports/LumoRpt.h"
#include "reports/Report.h"
#include "reports/TextFormatter.h"
#include "ui/dialogs/CompOptForm.h"
#include "ui/dialogs/FindForm.h"
#include "ui/dialogs/OptGenForm.h"
#include "ui/modelwindow/EvaluationTableModel.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <condition_variable>
#include <mutex>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Rows of the evaluation grid (see BuildCar).
enum { rAvto, rCenaLinked, rTehnika, rVarnost, rUdobje, rStroski, rCena };

// Adds the open car window and the list of reports its analyses produced to the option pages
// fixture.
class EvaluationPageTest : public OptionPagesTest {
protected:
    /// The car model on the evaluation page with cell (ARow, AOpt) current; reports are kept.
    TEvaluationPage* CarPage(int ARow = 0, int AOpt = 0) {
        form = OpenCar();
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_NE(form, nullptr);
        // Reports go into the vector, so the tests count them and read their text instead of
        // opening a viewer.
        form->SetReportViewer(
            [this](std::unique_ptr<TReport> AReport) { reports.push_back(std::move(AReport)); });
        form->SetActivePage(TModelForm::pgEvaluation);
        TEvaluationPage* page = form->EvaluationPage();
        // ARow picks the attribute row, AOpt the option column.
        page->SetCurrentCell(ARow, AOpt);
        return page;
    }
    QString Cell(int ARow, int AOpt) const {
        // The display text of one grid cell: a value name, names joined by semicolons, or "*".
        return form->EvaluationPage()->GridModel()->index(ARow, AOpt).data().toString();
    }
    /// The lines of a report as tab-separated data.
    static QString ReportText(TReport* AReport) {
        // Zero is passed for both length pairs; the report's lines are collected and joined with
        // newlines, so two reports compare as plain text.
        TDataFormatter fmt(AReport, TLengths{0, 0}, TLengths{0, 0});
        fmt.PrintReport();
        QStringList lines;
        fmt.AssignToStrings(lines);
        return lines.join(QLatin1Char('\n'));
    }

    TModelForm* form = nullptr;
    std::vector<std::unique_ptr<TReport>> reports;
};

} // namespace

TEST_F(EvaluationPageTest, GridShowsEveryAttributeByLevelAndTheEvaluatedValues) {
    TEvaluationPage* page = CarPage();
    TEvaluationTableModel* grid = page->GridModel();
    // Seven attribute rows by three options, A, B and C.
    ASSERT_EQ(grid->rowCount(), 7);
    ASSERT_EQ(grid->columnCount(), 3);
    QStringList headers;
    for (int r = 0; r < grid->rowCount(); ++r)
        headers << grid->headerData(r, Qt::Vertical).toString();
    // One dot per level in the row headers, so Varnost under Tehnika under Avto gets three.
    EXPECT_EQ(headers, QStringList({". Avto", ". . Cena", ". . Tehnika", ". . . Varnost",
                                    ". . . Udobje", ". Stroški", ". . Cena"}));
    // A: Tehnika min(2, 2), Avto min(1, 2); B: Avto min(2, 0); the linked Cena copies its link.
    EXPECT_EQ(Cell(rTehnika, 0), QStringLiteral("dobra"));
    EXPECT_EQ(Cell(rAvto, 0), QStringLiteral("dober"));
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("slab"));
    EXPECT_EQ(Cell(rCenaLinked, 1), QStringLiteral("nizka"));
    // Aggregate values are bold, basic ones are not.
    EXPECT_TRUE(grid->index(rAvto, 0).data(Qt::FontRole).value<QFont>().bold());
    EXPECT_FALSE(grid->index(rVarnost, 0).data(Qt::FontRole).isValid());
    // The Avto cell of option B, "slab", is red, and the Tehnika cell of A, "dobra", is green.
    EXPECT_EQ(grid->index(rAvto, 1).data(Qt::ForegroundRole).value<QColor>(), QColor(255, 0, 0));
    EXPECT_EQ(grid->index(rTehnika, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(0, 128, 0));
    EXPECT_FALSE(form->Model()->Evaluate());
}

TEST_F(EvaluationPageTest, ValueBoxOnlyOnEnteredRowsAnalysesOnlyOnTheOthers) {
    TEvaluationPage* page = CarPage();
    // The value box is expected only on Varnost, Udobje and the lower Cena; plus-minus and the
    // generator are expected only on the other rows.
    const struct {
        int Row;
        bool Box;
    } rows[] = {{rAvto, false},  {rCenaLinked, false}, {rTehnika, false}, {rVarnost, true},
                {rUdobje, true}, {rStroski, false},    {rCena, true}};
    for (const auto& row : rows) {
        page->SetCurrentCell(row.Row, 1);
        EXPECT_EQ(page->EvalValEdit()->isEnabled(), row.Box) << row.Row;
        EXPECT_EQ(Enabled(form, "PlusMinusItem"), !row.Box) << row.Row;
        EXPECT_EQ(Enabled(form, "OptGenItem"), !row.Box) << row.Row;
        // Selective explanation and comparison are available on every row.
        EXPECT_TRUE(Enabled(form, "SelExplItem"));
        EXPECT_TRUE(Enabled(form, "CompOptItem"));
        // The value menu has entries only where the value box is enabled.
        EXPECT_EQ(page->ValEditMenu()->isEmpty(), !row.Box) << row.Row;
    }
    page->SetCurrentCell(rVarnost, 1);
    // Varnost's box lists its three values and the "*" entry; option B's stored value "0" selects
    // index 0.
    EXPECT_EQ(page->EvalValEdit()->count(), 4);
    EXPECT_EQ(page->EvalValEdit()->currentIndex(), 0);
}

TEST_F(EvaluationPageTest, EnteringAValueEvaluatesThatOptionAndStays) {
    TEvaluationPage* page = CarPage(rVarnost, 1);
    QSignalSpy changed(page->GridModel(), &QAbstractItemModel::dataChanged);
    QSignalSpy reset(page->GridModel(), &QAbstractItemModel::modelReset);
    // Key '3' picks the third value, stored as index "2"; Tehnika then becomes "srednja" and Avto
    // "dober".
    QTest::keyClick(page->EvalGrid(), '3');
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(1), QStringLiteral("2"));
    EXPECT_EQ(Cell(rTehnika, 1), QStringLiteral("srednja"));
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("dober"));
    EXPECT_EQ(page->CurrentRow(), rVarnost);
    EXPECT_FALSE(form->Model()->Evaluate());
    // Only the option's column is refreshed.
    ASSERT_EQ(changed.count(), 1);
    // The one change spans rows 0 to 6 of column 1, option B, with no model reset.
    EXPECT_EQ(changed[0][0].toModelIndex(), page->GridModel()->index(0, 1));
    EXPECT_EQ(changed[0][1].toModelIndex(), page->GridModel()->index(6, 1));
    EXPECT_EQ(reset.count(), 0);

    // No value box on an aggregate row: the keys do nothing there.
    page->SetCurrentCell(rTehnika, 1);
    QTest::keyClick(page->EvalGrid(), '1');
    EXPECT_EQ(Cell(rTehnika, 1), QStringLiteral("srednja"));

    // The option history is the option page's.
    ASSERT_TRUE(Trigger(form, "EvalUndoItem"));
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(1), QStringLiteral("0"));
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("slab"));
    form->SetActivePage(TModelForm::pgOptions);
    EXPECT_TRUE(Enabled(form, "OptRedoItem"));
    ASSERT_TRUE(Trigger(form, "OptRedoItem"));
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(1), QStringLiteral("2"));
}

TEST_F(EvaluationPageTest, ValueSetsShowAllTheirNames) {
    TEvaluationPage* page = CarPage(rVarnost, 2);
    // Any value on Udobje (as a pasted table can give): Tehnika can be anything up to Varnost.
    Att(form, QStringLiteral("Udobje"))->SetOptVal(2, QStringLiteral("*"));
    form->Model()->Modify();
    // The value was set on the attribute directly, so the model is marked modified and the grid
    // refilled by hand.
    page->FillEvalGrid();
    EXPECT_EQ(Cell(rUdobje, 2), QStringLiteral("*"));
    EXPECT_EQ(Cell(rTehnika, 2), QStringLiteral("slaba;srednja"));
    // Activating entry 2 of the box stores Varnost as "2" for option C.
    Q_EMIT page->EvalValEdit()->activated(2);
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(2), QStringLiteral("2"));
    // Every value is "any value".
    EXPECT_EQ(Cell(rTehnika, 2), QStringLiteral("*"));
    // A value holding all three indices, as stored, shows the three names.
    Att(form, QStringLiteral("Tehnika"))->SetOptVal(2, QStringLiteral("012"));
    EXPECT_EQ(Cell(rTehnika, 2), QStringLiteral("slaba;srednja;dobra"));
    // The popup menu's last entry leaves the value undefined.
    QList<QAction*> items = page->ValEditMenu()->actions();
    ASSERT_EQ(items.size(), 4);
    // Four entries: the three values and the "&*" one.
    EXPECT_EQ(items.last()->text(), QStringLiteral("&*"));
    items.last()->trigger();
    // The undefined value is stored as an empty string and shown as "*".
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(2), QString());
    EXPECT_EQ(Cell(rVarnost, 2), QStringLiteral("*"));
}

TEST_F(EvaluationPageTest, CopyPutsTheOptionTableOnTheClipboard) {
    CarPage();
    ASSERT_TRUE(Trigger(form, "EvalCopyItem"));
    TLumoOptData table;
    table.LoadFromModel(form->Model());
    const QString text = QGuiApplication::clipboard()->text();
    // The clipboard holds exactly the text the option table saves for the model.
    EXPECT_EQ(text, table.SaveToClipboardText());
    // Top-level attributes without a level prefix, values counted from 1.
    EXPECT_TRUE(text.startsWith(QStringLiteral("\tA\tB\tC\r\nAvto\t2\t1\t"))) << text.toStdString();
}

TEST_F(EvaluationPageTest, PasteOfASpreadsheetTableOverwritesByNameAndAppends) {
    TEvaluationPage* page = CarPage();
    // Option names letter case aside; rows by name with or without their level prefixes.
    QGuiApplication::clipboard()->setText(QStringLiteral("\tb\tD\r\n"
                                                         ". . . Varnost\t3\t1\r\n"
                                                         "Udobje\t3\t*\r\n"
                                                         ". . Cena\t1\t2\r\n"));
    ASSERT_TRUE(Trigger(form, "EvalPasteItem"));
    // Header "b" matches B despite its case, and the unknown "D" is appended as a fourth option.
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C", "D"}));
    // Pasted values count from 1: Varnost's 3 under b is stored as "2" and its 1 under D as "0"; A
    // and C keep "2" and "1".
    EXPECT_EQ(Values(Att(form, QStringLiteral("Varnost")), 4), QStringList({"2", "2", "1", "0"}));
    // Udobje's "*" under D is kept as "*", and its C value, absent from the table, stays empty.
    EXPECT_EQ(Values(Att(form, QStringLiteral("Udobje")), 4), QStringList({"2", "2", "", "*"}));
    // The ". . Cena" line lands on the basic attribute read here: the pasted 1 and 2 become "0"
    // and "1".
    EXPECT_EQ(Values(Basic(form, 2), 4), QStringList({"1", "0", "2", "1"}));
    EXPECT_EQ(page->GridModel()->columnCount(), 4);
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("slab"));
    EXPECT_EQ(Cell(rCenaLinked, 3), QStringLiteral("srednja"));
    EXPECT_TRUE(form->Model()->Modified());
    // One undo removes option D and restores every pasted value.
    ASSERT_TRUE(Trigger(form, "EvalUndoItem"));
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(Values(Att(form, QStringLiteral("Varnost")), 3), QStringList({"2", "0", "1"}));
    EXPECT_EQ(page->GridModel()->columnCount(), 3);
}

TEST_F(EvaluationPageTest, UnreadablePasteShowsTheErrorAndChangesNothing) {
    CarPage();
    // 7 lies beyond the values of Varnost, so the whole paste is refused.
    QGuiApplication::clipboard()->setText(QStringLiteral("\tA\r\nVarnost\t7\r\n"));
    const int steps = form->OptionsPage()->OptUndo().Count();
    ASSERT_TRUE(Trigger(form, "EvalPasteItem"));
    ASSERT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(asker->Boxes[0].Kind, bkError);
    // The position is counted from 0: attribute 0 and option 0 are the first data row and column
    // of the pasted table.
    EXPECT_TRUE(
        asker->Boxes[0].Text.contains(QStringLiteral("[Atribut 0, Varianta 0] Vrednost \"7\"")))
        << asker->Boxes[0].Text.toStdString();
    EXPECT_EQ(Values(Att(form, QStringLiteral("Varnost")), 3), QStringList({"2", "0", "1"}));
    // A refused paste adds no undo step.
    EXPECT_EQ(form->OptionsPage()->OptUndo().Count(), steps);
    // An empty clipboard pastes nothing.
    QGuiApplication::clipboard()->clear();
    ASSERT_TRUE(Trigger(form, "EvalPasteItem"));
    // Still only the one box from before: an empty clipboard reports nothing.
    EXPECT_EQ(asker->Boxes.size(), 1);
    EXPECT_EQ(OptionNames(form), QStringList({"A", "B", "C"}));
    EXPECT_EQ(form->OptionsPage()->OptUndo().Count(), steps);
}

TEST_F(EvaluationPageTest, FindAndFindNextVisitTheRowsCyclically) {
    TEvaluationPage* page = CarPage(rAvto, 2);
    // Find next stays disabled until a search text has been given.
    EXPECT_FALSE(Enabled(form, "EvalFindNextItem"));
    // The find dialog is answered by typing "cena" and pressing its find button.
    asker->Dialogs.push_back([](QDialog* d) {
        auto* find = qobject_cast<TFindForm*>(d);
        find->FindEdit()->setText(QStringLiteral("cena"));
        find->FindBtnClick();
        return true;
    });
    ASSERT_TRUE(Trigger(form, "EvalFindItem"));
    // The match ignores letter case, and the option column, 2, is kept.
    EXPECT_EQ(page->CurrentRow(), rCenaLinked);
    EXPECT_EQ(page->CurrentOption(), 2);
    EXPECT_TRUE(Enabled(form, "EvalFindNextItem"));
    ASSERT_TRUE(Trigger(form, "EvalFindNextItem"));
    EXPECT_EQ(page->CurrentRow(), rCena);
    ASSERT_TRUE(Trigger(form, "EvalFindNextItem"));
    // After the last match the search wraps around to the first matching row.
    EXPECT_EQ(page->CurrentRow(), rCenaLinked);
    // Nothing else matches: the row stays.
    frame.FindForm()->FindEdit()->setText(QStringLiteral("Tehnika"));
    frame.FindForm()->FindBtnClick();
    page->SetCurrentCell(rTehnika, 0);
    // Tehnika is both the current row and the only match, so find next leaves it there.
    ASSERT_TRUE(Trigger(form, "EvalFindNextItem"));
    EXPECT_EQ(page->CurrentRow(), rTehnika);
}

TEST_F(EvaluationPageTest, AnalysesBuildTheirReportsForTheCurrentCell) {
    TEvaluationPage* page = CarPage(rAvto, 1);
    ASSERT_TRUE(Trigger(form, "SelExplItem"));
    ASSERT_TRUE(Trigger(form, "PlusMinusItem"));
    // One report from each command; the second, index 1, is the plus-minus one.
    ASSERT_EQ(reports.size(), 2u);
    // Plus/minus-1 of Avto for option B lists the basic attributes that determine it.
    const QString plusMinus = ReportText(reports[1].get());
    EXPECT_TRUE(plusMinus.contains(QStringLiteral("Varnost"))) << plusMinus.toStdString();
    EXPECT_TRUE(plusMinus.contains(QStringLiteral("B"))) << plusMinus.toStdString();
    // The values are put back after the analysis.
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("slab"));

    // The generator dialog with its settings of the first use: B can be improved.
    auto generate = [](QDialog* ADialog) {
        auto* gen = qobject_cast<TOptGenForm*>(ADialog);
        EXPECT_NE(gen, nullptr);
        // The result is set to Rejected first, so the callback returns true only when a finished
        // run accepts the dialog.
        gen->setResult(QDialog::Rejected);
        gen->GenerateClick();
        // WaitRun blocks until the search started by GenerateClick has ended.
        gen->WaitRun();
        return gen->result() == QDialog::Accepted;
    };
    asker->Dialogs.push_back(generate);
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    ASSERT_EQ(reports.size(), 3u);
    EXPECT_EQ(asker->DialogNames.last(), QStringLiteral("OptGenForm"));
    // A goal whose option cannot get better: the dialog says so and builds nothing.
    page->SetCurrentCell(rTehnika, 0);
    asker->Dialogs.push_back(generate);
    // Tehnika of option A is "dobra", as the grid test shows.
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    EXPECT_EQ(reports.size(), 3u);
    EXPECT_EQ(asker->Texts().last(), QStringLiteral("Ni takšne variante"));

    // The comparison dialog: the first option against every other one.
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* compare = qobject_cast<TCompOptForm*>(ADialog);
        EXPECT_NE(compare, nullptr);
        compare->SelectAll(true);
        // Selecting all gives the three option indices, 0 to 2.
        EXPECT_EQ(compare->CollectOptions(), (intarray{0, 1, 2}));
        return true;
    });
    ASSERT_TRUE(Trigger(form, "CompOptItem"));
    ASSERT_EQ(reports.size(), 4u);
    // Cancelled: no report.
    ASSERT_TRUE(Trigger(form, "CompOptItem"));
    EXPECT_EQ(reports.size(), 4u);

    // With the dialogs connected they decide; a cancel builds nothing.
    intarray chosen;
    // The hook replaces the dialog: it hands back the chosen options, and an empty choice counts
    // as a cancel.
    page->SetCompareDialog([&](QWidget*, TLumoModel&, intarray& AOptions) {
        AOptions = chosen;
        return !chosen.empty();
    });
    ASSERT_TRUE(Trigger(form, "CompOptItem"));
    EXPECT_EQ(reports.size(), 4u);
    // A non-empty choice, 2 against 0, gives the fifth report.
    chosen = {2, 0};
    ASSERT_TRUE(Trigger(form, "CompOptItem"));
    EXPECT_EQ(reports.size(), 5u);
    TLumoAttribute* goal = nullptr;
    // The generator hook runs the search itself for option 1 and records which goal the page
    // passed in.
    page->SetGeneratorDialog([&](QWidget*, TLumoModel& AModel, TLumoAttribute* AGoal, int& AOption,
                                 TGenerateResult& AResult) {
        goal = AGoal;
        TGenerateRequest request;
        request.Goal = AGoal;
        request.Option = 1;
        AOption = 1;
        AResult = RunGenerator(AModel, request);
        return true;
    });
    // Avto is current, so the hook receives Avto as its goal; the option it runs is its own choice
    // of 1.
    page->SetCurrentCell(rAvto, 0);
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    EXPECT_EQ(goal, Att(form, QStringLiteral("Avto")));
    EXPECT_EQ(reports.size(), 6u);
}

TEST_F(EvaluationPageTest, PlusMinusOnALinkedAttributeAnalysesItsLink) {
    // The current row is the linked Cena in option A.
    CarPage(rCenaLinked, 0);
    ASSERT_TRUE(Trigger(form, "PlusMinusItem"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(ReportText(reports[0].get()).contains(QStringLiteral("Cena")));
}

TEST_F(EvaluationPageTest, ButtonsAndMenusOfThePage) {
    CarPage();
    QList<QMenu*> menus = frame.MenuBarMenus();
    // Five menus; the third, index 2, holds the four analysis commands.
    ASSERT_EQ(menus.size(), 5);
    QStringList analysis;
    for (QAction* a : menus[2]->actions())
        analysis << a->text();
    EXPECT_EQ(analysis, QStringList({"&Selektivna razlaga", "&Analiza plus-minus 1",
                                     "&Generator variant...", "&Primerjava variant..."}));
    EXPECT_EQ(form->Action(QStringLiteral("OptGenItem"))->statusTip(),
              QStringLiteral("Kako izboljšati ali poslabšati varianto?"));
    // Each page button is looked up by its object name.
    for (const char* name : {"EvalCopyBtn", "EvalPasteBtn", "EvalUndoBtn", "EvalRedoBtn",
                             "SelExplBtn", "PlusMinusBtn", "OptGenBtn", "CompareBtn"})
        EXPECT_NE(form->findChild<QToolButton*>(QString::fromUtf8(name)), nullptr) << name;
    EXPECT_EQ(form->findChild<QToolButton*>(QStringLiteral("PlusMinusBtn"))->text(),
              QStringLiteral("Analiza +-1"));
    EXPECT_EQ(form->Action(QStringLiteral("EvalFindNextItem"))->shortcut(),
              QKeySequence(Qt::Key_F3));
}

TEST_F(EvaluationPageTest, GeneratorReportAgreesWithTheCommandLineSearch) {
    CarPage(rAvto, 1);
    asker->Dialogs.push_back([](QDialog* ADialog) {
        auto* gen = qobject_cast<TOptGenForm*>(ADialog);
        gen->setResult(QDialog::Rejected);
        gen->GenerateClick();
        gen->WaitRun();
        return gen->result() == QDialog::Accepted;
    });
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    ASSERT_EQ(reports.size(), 1u);
    // lumo-cli generate --option B --goal Avto --levels 2 --max-steps 1 --limit 500: the
    // dialog's first-use settings (every better value of Avto's three is a target).
    TGenerateRequest request;
    request.Goal = Att(form, QStringLiteral("Avto"));
    request.Option = 1;
    request.Levels = 2;
    request.MaxSteps = 1;
    request.Limit = 500;
    const TGenerateResult cli = RunGenerator(*form->Model(), request);
    // At least one solution is required, so the two reports are compared with real content.
    ASSERT_FALSE(cli.Solutions.empty());
    // Default font and pen suffice, since the reports are compared only as tab-separated text.
    const TFont font;
    const TPen pen;
    const std::unique_ptr<TReport> expected =
        CreateGeneratorReport(form->Model(), 1, cli.Generator.get(), &pen, &font,
                              GeneratorReportRows(cli), form->ReportContext());
    EXPECT_EQ(ReportText(reports[0].get()), ReportText(expected.get()));
}

TEST_F(EvaluationPageTest, AGeneratorRunStoppedHalfWayLeavesTheWindowResponsiveAndTheDialogUsable) {
    CarPage(rAvto, 1);
    // The search waits at its first complete assignment until the test lets it go on.
    std::mutex mutex;
    std::condition_variable cv;
    bool reached = false;
    bool released = false;
    bool windowWorked = false;
    asker->Dialogs.push_back([&](QDialog* ADialog) {
        auto* gen = qobject_cast<TOptGenForm*>(ADialog);
        EXPECT_NE(gen, nullptr);
        if (gen == nullptr)
            return false;
        // The hook runs on the search's thread; it marks that it was reached and blocks until the
        // test sets released.
        gen->SetRunHook([&](std::int64_t) {
            std::unique_lock lock(mutex);
            reached = true;
            cv.wait(lock, [&] { return released; });
        });
        gen->setResult(QDialog::Rejected);
        // The OK button starts the search, which is still running when the click returns.
        gen->OKBtn()->click();
        EXPECT_TRUE(gen->Running());
        // While the search holds its thread, the window's thread handles events and paints.
        QTimer::singleShot(0, form, [&] { windowWorked = !form->grab().isNull(); });
        // Events are pumped in 10 ms slices until the hook has been reached and the grab has run;
        // reached is read under the mutex because the search thread writes it.
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            std::lock_guard lock(mutex);
            if (reached && windowWorked)
                break;
        }
        // While the run lasts, the progress label counts and the unidirectional option is locked.
        EXPECT_TRUE(gen->ProgressLabel()->text().startsWith(QStringLiteral("Pregledanih")));
        EXPECT_FALSE(gen->UnidirectionalCheck()->isEnabled());
        // Stop is requested before the hook is released, so the search resumes with the stop
        // already asked for.
        gen->StopBtn()->click();
        {
            std::lock_guard lock(mutex);
            released = true;
        }
        cv.notify_all();
        // WaitRun returns once the stopped search has ended.
        gen->WaitRun();
        // Stopped: nothing to report, the dialog stays open with its settings.
        EXPECT_FALSE(gen->Running());
        EXPECT_EQ(gen->Results(), nullptr);
        EXPECT_EQ(gen->result(), QDialog::Rejected);
        EXPECT_TRUE(gen->OKBtn()->isEnabled());
        EXPECT_TRUE(gen->UnidirectionalCheck()->isEnabled());
        // A second run from the same dialog goes to the end and closes it with OK.
        gen->SetRunHook(nullptr);
        gen->GenerateClick();
        gen->WaitRun();
        return gen->result() == QDialog::Accepted;
    });
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    // The one queued callback has been used.
    EXPECT_TRUE(asker->Dialogs.empty());
    EXPECT_TRUE(asker->Boxes.isEmpty());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(ReportText(reports[0].get()).contains(QStringLiteral("Generator variant")));
    // The model's values are the option's own again.
    EXPECT_EQ(Cell(rAvto, 1), QStringLiteral("slab"));
    // Varnost of option B is back to its stored "0".
    EXPECT_EQ(Att(form, QStringLiteral("Varnost"))->OptVal(1), QStringLiteral("0"));
}

TEST_F(EvaluationPageTest, TheGeneratorsTreeShowsTheDescriptionsInTheStatusLine) {
    CarPage(rAvto, 1);
    Att(form, QStringLiteral("Varnost"))->SetDescription(QStringLiteral("Varnost vozila"));
    QString shown;
    asker->Dialogs.push_back([&](QDialog* ADialog) {
        auto* gen = qobject_cast<TOptGenForm*>(ADialog);
        gen->resize(400, 500);
        // The dialog is sized and shown so the tree's items have real positions for the mouse
        // move.
        gen->show();
        // Top-level Avto, its second input Tehnika, and Tehnika's first input Varnost, as in the
        // grid's row order.
        QTreeWidgetItem* varnost = gen->TreeView()->topLevelItem(0)->child(1)->child(0);
        QTest::mouseMove(gen->TreeView()->viewport(),
                         gen->TreeView()->visualItemRect(varnost).center());
        shown = frame.statusBar()->currentMessage();
        gen->hide();
        // Returning false ends the dialog without a report.
        return false;
    });
    ASSERT_TRUE(Trigger(form, "OptGenItem"));
    EXPECT_EQ(shown, QStringLiteral("Varnost vozila"));
}
