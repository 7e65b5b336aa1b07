// Each analysis of the evaluation page, run in the window with its dialogs, puts into the report
// window the report that lumo-cli writes for the same model file, option and settings.
#include "TestAsker.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/dialogs/CompOptForm.h"
#include "ui/dialogs/OptGenForm.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/printing/PreviewForm.h"
#include "ui/printing/PrintPreview.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

using namespace lumo;
using namespace lumo::ui;
using namespace lumo::ui::test;

namespace {

// Options of the example model, by position.
enum { oMestni, oDruzinski, oSportni, oLuksuzni, oTerenec, oRabljeni };

/// A report as text on one page and as tab-separated data: the two forms that both the report
/// window and lumo-cli save.

struct TSavedReport {
    QByteArray Text;
    QByteArray Data;
};

/// The text's width: wider than any table of these reports, since at narrower widths lumo-cli
/// gives tables of options fewer options to fit the page, while the report window keeps the
/// model's number of options per table.
constexpr int WideText = 1000;
/// lumo-cli generate writes text 80 characters wide.
constexpr int GeneratorText = 80;

class AnalysisReportsTest : public ::testing::Test {
protected:
    AnalysisReportsTest() {
        path = dir.filePath(QStringLiteral("Avto.lmo"));
        QFile::copy(QStringLiteral(LUMO_EXAMPLES_DIR "/Avto.lmo"), path);
        form = qobject_cast<TModelForm*>(frame.OpenModel(path));
        if (form != nullptr)
            form->SetActivePage(TModelForm::pgEvaluation);
    }

    /// The attribute at a path of names ("AVTO/TEHN").
    TLumoAttribute* At(const QString& APath) const {
        TLumoAttribute* att = form->Model()->Root();
        for (const QString& name : APath.split(QLatin1Char('/'))) {
            TLumoAttribute* next = nullptr;
            for (int i = 0; i < att->InpCount() && next == nullptr; ++i)
                if (att->Inputs(i)->Name() == name)
                    next = att->Inputs(i);
            EXPECT_NE(next, nullptr) << APath.toStdString();
            if (next == nullptr)
                return nullptr;
            att = next;
        }
        return att;
    }
    /// Makes the evaluation grid's cell of AAttPath and option AOpt current.
    void Cell(const QString& AAttPath, int AOpt) {
        form->EvaluationPage()->SetCurrentCell(form->AllList().IndexOf(At(AAttPath)), AOpt);
    }

    /// Saves a picture of AWidget for the user guide when LUMO_SCREENSHOT_DIR names a folder.
    static void Shot(QWidget* AWidget, const char* AName, QSize ASize = QSize()) {
        if (!qEnvironmentVariableIsSet("LUMO_SCREENSHOT_DIR"))
            return;
        AWidget->setWindowState(Qt::WindowNoState);
        AWidget->resize(ASize.isValid() ? ASize : AWidget->sizeHint());
        AWidget->show();
        QApplication::processEvents();
        AWidget->grab().save(QDir(qEnvironmentVariable("LUMO_SCREENSHOT_DIR"))
                                 .filePath(QString::fromUtf8(AName) + QStringLiteral(".png")));
        AWidget->hide();
    }

    /// Runs the page's command; the report window that it opens saves its report (and its
    /// picture as AShot).
    TSavedReport Window(const char* ACommand, const char* AShot = nullptr, int AWidth = WideText) {
        TSavedReport saved;
        asker->Dialogs.push_back([this, &saved, AShot, AWidth](QDialog* ADialog) {
            auto* preview = qobject_cast<TPreviewForm*>(ADialog);
            EXPECT_NE(preview, nullptr);
            if (preview == nullptr)
                return false;
            EXPECT_EQ(preview->Previewer()->ReportCount(), 1);
            const QString text = dir.filePath(QStringLiteral("window.txt"));
            const QString data = dir.filePath(QStringLiteral("window.tab"));
            preview->Previewer()->SaveTextToFile(text, AWidth, 0, tsfText);
            preview->Previewer()->SaveTextToFile(data, AWidth, 0, tsfData);
            saved = {Read(text), Read(data)};
            if (AShot != nullptr)
                Shot(preview, AShot, QSize(860, 560));
            return false;
        });
        QAction* action = form->Action(QString::fromUtf8(ACommand));
        EXPECT_TRUE(action->isEnabled()) << ACommand;
        action->trigger();
        EXPECT_TRUE(asker->Dialogs.empty()) << ACommand << ": the report window was not shown";
        asker->Dialogs.clear();
        return saved;
    }

    /// lumo-cli COMMAND MODEL ARGS..., written as text and as data to files.
    TSavedReport Cli(const QString& ACommand, const QStringList& AArgs) {
        TSavedReport saved;
        for (const char* format : {"text", "data"}) {
            const QString out = dir.filePath(QStringLiteral("cli.") + QString::fromUtf8(format));
            QProcess cli;
            cli.start(QStringLiteral(LUMO_BIN_DIR "/lumo-cli"),
                      QStringList{ACommand, path} + AArgs +
                          QStringList{QStringLiteral("--format"), QString::fromUtf8(format),
                                      QStringLiteral("-o"), out});
            EXPECT_TRUE(cli.waitForFinished(60000));
            EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
            (QLatin1String(format) == QLatin1String("text") ? saved.Text : saved.Data) = Read(out);
        }
        return saved;
    }

    static QByteArray Read(const QString& AFile) {
        QFile f(AFile);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    /// lumo-cli's option for the wide text.
    static QString Wide() { return QStringLiteral("--width=%1").arg(WideText); }
    /// The option's argument for lumo-cli: its 1-based position.
    static QString Opt(int AOpt) { return QStringLiteral("@%1").arg(AOpt + 1); }

    /// The text with the page header's rule as one character: its two fills share an odd extra
    /// column by chance in the window.
    static QString SameRules(const QByteArray& AText) {
        QString text = QString::fromLatin1(AText); // 8-bit text, shown as such
        const qsizetype header = text.indexOf(QStringLiteral("\r\n"));
        static const QRegularExpression rule(QStringLiteral("-+"));
        return text.left(header).replace(rule, QStringLiteral("-")) + text.mid(header);
    }

    static void ExpectSame(const TSavedReport& AWindow, const TSavedReport& ACli,
                           const std::string& ACase) {
        EXPECT_FALSE(ACli.Data.isEmpty()) << ACase;
        EXPECT_EQ(QString::fromLatin1(AWindow.Data), QString::fromLatin1(ACli.Data)) << ACase;
        EXPECT_EQ(SameRules(AWindow.Text), SameRules(ACli.Text)) << ACase;
    }

    TAskerScope asker;
    QTemporaryDir dir;
    QString path;
    TMainForm frame;
    TModelForm* form = nullptr;
};

} // namespace

TEST_F(AnalysisReportsTest, SelectiveExplanationAgreesWithTheCommandLine) {
    ASSERT_NE(form, nullptr);
    // Options with weak and strong points, and one with undefined values.
    for (int opt : {oMestni, oDruzinski, oLuksuzni, oRabljeni}) {
        Cell(QStringLiteral("AVTO"), opt);
        ExpectSame(Window("SelExplItem", opt == oMestni ? "report-explanation" : nullptr),
                   Cli(QStringLiteral("explain"), {QStringLiteral("--option"), Opt(opt), Wide()}),
                   "explain " + std::to_string(opt));
    }
}

TEST_F(AnalysisReportsTest, PlusMinusOneAgreesWithTheCommandLine) {
    ASSERT_NE(form, nullptr);
    const struct {
        const char* Att;
        int Opt;
    } cases[] = {
        {"AVTO", oDruzinski},              // the root with both limits ("[" and "]")
        {"AVTO/TEHN", oMestni},            // an inner aggregate
        {"DRUŽINA", oRabljeni},            // value sets and an undefined basic value
        {"AVTO/TEHN/KOMF/OSEB", oSportni}, // a linked basic attribute
    };
    for (const auto& c : cases) {
        const QString att = QString::fromUtf8(c.Att);
        Cell(att, c.Opt);
        ExpectSame(Window("PlusMinusItem", c.Opt == oDruzinski ? "report-plusminus" : nullptr),
                   Cli(QStringLiteral("plusminus"), {Wide(), QStringLiteral("--option"), Opt(c.Opt),
                                                     QStringLiteral("--attribute"), att}),
                   std::string("plusminus ") + c.Att);
    }
}

TEST_F(AnalysisReportsTest, ComparisonAgreesWithTheCommandLine) {
    ASSERT_NE(form, nullptr);
    const struct {
        int Reference;
        intarray Others;
    } cases[] = {
        {oDruzinski, {oMestni, oRabljeni}},
        {oMestni, {oDruzinski, oSportni, oLuksuzni, oTerenec, oRabljeni}},
        {oRabljeni, {oTerenec}},
    };
    for (const auto& c : cases) {
        asker->Dialogs.push_back([&c](QDialog* ADialog) {
            auto* compare = qobject_cast<TCompOptForm*>(ADialog);
            EXPECT_NE(compare, nullptr);
            if (compare == nullptr)
                return false;
            compare->SelectAll(false);
            compare->MainOptSel()->setCurrentIndex(c.Reference);
            for (int opt : c.Others)
                compare->OptSel()->item(opt)->setCheckState(Qt::Checked);
            EXPECT_TRUE(compare->OKBtn()->isEnabled());
            if (c.Reference == oDruzinski)
                Shot(compare, "compoptform");
            return true;
        });
        QStringList options{Opt(c.Reference)};
        for (int opt : c.Others)
            options << Opt(opt);
        ExpectSame(Window("CompOptItem", c.Reference == oDruzinski ? "report-compare" : nullptr),
                   Cli(QStringLiteral("compare"),
                       {Wide(), QStringLiteral("--options"), options.join(QLatin1Char(','))}),
                   "compare " + options.join(QLatin1Char(',')).toStdString());
    }
}

TEST_F(AnalysisReportsTest, GeneratorAgreesWithTheCommandLine) {
    ASSERT_NE(form, nullptr);
    // The dialog's settings and the command line's words for them. Every better (worse) value
    // of the goal is the dialog's target: as many levels as the goal's scale has values, less one.
    const struct {
        const char* Goal;
        int Opt;
        bool Degrade;
        int MaxSteps;
        bool Unidirectional;
        const char* Unticked; // a basic attribute that keeps its value, or none
    } cases[] = {
        {"AVTO", oMestni, false, 1, true, nullptr},
        {"AVTO/TEHN", oSportni, false, 2, true, nullptr},
        {"AVTO", oDruzinski, true, 1, false, nullptr},
        {"AVTO", oMestni, false, 2, true, "AVTO/CENA/NAKUP"},
        {"AVTO", oSportni, false, 2, true, "AVTO/TEHN/KOMF/OSEB"}, // linked: with its link
    };
    for (const auto& c : cases) {
        const QString goal = QString::fromUtf8(c.Goal);
        Cell(goal, c.Opt);
        asker->Dialogs.push_back([&](QDialog* ADialog) {
            auto* gen = qobject_cast<TOptGenForm*>(ADialog);
            EXPECT_NE(gen, nullptr);
            if (gen == nullptr)
                return false;
            EXPECT_EQ(gen->Goal(), At(goal));
            EXPECT_EQ(gen->AltIndex(), c.Opt);
            gen->SelectAllBasic();
            if (c.Unticked != nullptr)
                gen->ToggleAttribute(At(QString::fromUtf8(c.Unticked)));
            (c.Degrade ? gen->DegradeCheck() : gen->ImproveCheck())->setChecked(true);
            gen->MaxStepEdit()->setValue(c.MaxSteps);
            gen->UnidirectionalCheck()->setChecked(c.Unidirectional);
            if (&c == &cases[0])
                Shot(gen, "optgenform");
            gen->ShownEdit()->setValue(100);
            gen->setResult(QDialog::Rejected);
            gen->GenerateClick();
            gen->WaitRun();
            EXPECT_NE(gen->Results(), nullptr) << c.Goal;
            return gen->result() == QDialog::Accepted;
        });
        QStringList args{
            QStringLiteral("--option"),    Opt(c.Opt),
            QStringLiteral("--goal"),      goal,
            QStringLiteral("--levels"),    QString::number(At(goal)->DiscreteScale()->Count() - 1),
            QStringLiteral("--max-steps"), QString::number(c.MaxSteps),
            QStringLiteral("--limit"),     QStringLiteral("500")};
        if (c.Degrade)
            args << QStringLiteral("--degrade");
        if (!c.Unidirectional)
            args << QStringLiteral("--bidirectional");
        if (c.Unticked != nullptr)
            args << QStringLiteral("--constant") << QString::fromUtf8(c.Unticked);
        ExpectSame(
            Window("OptGenItem", &c == &cases[0] ? "report-generator" : nullptr, GeneratorText),
            Cli(QStringLiteral("generate"), args),
            "generate " + args.join(QLatin1Char(' ')).toStdString());
    }
}
