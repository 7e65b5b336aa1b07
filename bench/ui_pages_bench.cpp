// The option and evaluation pages of the model window over a model of 50 basic attributes and
// many options, offscreen: opening each page (the item model and the first paint), entering one
// value, and one step of the option history.
#include "TestAsker.h"
#include "TestModelFiles.h"
#include "ui/frame/MainForm.h"
#include "ui/modelwindow/EvaluationPage.h"
#include "ui/modelwindow/ModelForm.h"
#include "ui/modelwindow/OptionsPage.h"
#include "ui/modelwindow/ValueGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <random>

using namespace lumo;
using namespace lumo::ui;

namespace {

TLumoAttribute* Add(TLumoAttribute* AParent, const QString& AName, int ACount) {
    auto* att = new TLumoAttribute(AName);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int i = 0; i < ACount; ++i)
        scale->AddValue(QStringLiteral("v%1").arg(i));
    scale->DefaultCategory();
    att->SetScale(std::move(scale));
    AParent->AddAttribute(att);
    return att;
}

// Every rule entered with the value of the rounded mean of its arguments.
void FillMean(TLumoAttribute* AAtt) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(AAtt);
    for (int r = 0; r < f->Count(); ++r) {
        const intarray args = f->ArgValues(r);
        double sum = 0.0;
        for (int a : args)
            sum += a;
        const int v = static_cast<int>(sum / static_cast<double>(args.size()) + 0.5);
        f->SetRuleValue(r, TRuleValue{v, v, true});
    }
    AAtt->SetFunct(std::move(f));
}

// top over 5 groups, each over 2 subgroups of 5 basic attributes: 50 basic attributes with three
// values each and 16 aggregates; AOptions options with random values.
void BuildModel(TLumoModel& AModel, int AOptions) {
    TLumoAttribute* top = Add(AModel.Root(), QStringLiteral("top"), 3);
    std::vector<TLumoAttribute*> basics;
    for (int g = 0; g < 5; ++g) {
        TLumoAttribute* group = Add(top, QStringLiteral("g%1").arg(g), 3);
        for (int s = 0; s < 2; ++s) {
            TLumoAttribute* sub = Add(group, QStringLiteral("s%1%2").arg(g).arg(s), 3);
            for (int b = 0; b < 5; ++b)
                basics.push_back(Add(sub, QStringLiteral("b%1%2%3").arg(g).arg(s).arg(b), 3));
            FillMean(sub);
        }
        FillMean(group);
    }
    FillMean(top);
    std::mt19937 rng(1);
    for (int k = 0; k < AOptions; ++k) {
        AModel.AddOption(QStringLiteral("Varianta %1").arg(k + 1));
        for (TLumoAttribute* b : basics)
            b->SetOptValue(k, static_cast<int>(rng() % 3U));
    }
    AModel.Modify();
}

/// A frame with one model window on a model of AOptions options.
struct TWindow {
    test::TAskerScope Asker;
    QTemporaryDir Dir;
    TMainForm Frame;
    TModelForm* Form = nullptr;

    explicit TWindow(int AOptions) {
        test::TTestModelFiles* files = test::InstallTestFiles(Frame);
        files->Builder = [AOptions](TLumoModel& AModel) { BuildModel(AModel, AOptions); };
        const QString path = Dir.filePath(QStringLiteral("bench.lmo"));
        QFile(path).open(QIODevice::WriteOnly);
        Frame.resize(1200, 800);
        Frame.show();
        Form = qobject_cast<TModelForm*>(Frame.OpenModel(path));
    }
};

void BM_OpenOptionPage(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.Form->SetActivePage(TModelForm::pgModel);
        state.ResumeTiming();
        w.Form->SetActivePage(TModelForm::pgOptions);
        benchmark::DoNotOptimize(w.Form->OptionsPage()->grab());
    }
}

void BM_OpenEvaluationPage(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        w.Form->SetActivePage(TModelForm::pgModel);
        // As after any change of the model: the options are evaluated on entering the page.
        w.Form->Model()->Modify();
        state.ResumeTiming();
        w.Form->SetActivePage(TModelForm::pgEvaluation);
        benchmark::DoNotOptimize(w.Form->EvaluationPage()->grab());
    }
}

void BM_EnterValueOnOptionPage(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    w.Form->SetActivePage(TModelForm::pgOptions);
    TOptionsPage* page = w.Form->OptionsPage();
    int i = 0;
    for (auto _ : state) {
        page->EnterValue(7, 3, ++i % 3);
        page->OptGrid()->viewport()->repaint();
    }
}

void BM_EnterValueOnEvaluationPage(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    w.Form->SetActivePage(TModelForm::pgEvaluation);
    TEvaluationPage* page = w.Form->EvaluationPage();
    int i = 0;
    for (auto _ : state) {
        // Row 4 is the first basic attribute (top, g0, s00, b000).
        page->EnterValue(4, 3, ++i % 3);
        page->EvalGrid()->viewport()->repaint();
    }
}

void BM_OptionUndoStep(benchmark::State& state) {
    TWindow w(static_cast<int>(state.range(0)));
    w.Form->SetActivePage(TModelForm::pgOptions);
    TOptionsPage* page = w.Form->OptionsPage();
    page->EnterValue(7, 3, 0);
    page->EnterValue(7, 3, 1);
    bool back = true;
    for (auto _ : state) {
        if (back)
            page->OptUndoBtnClick();
        else
            page->OptRedoBtnClick();
        back = !back;
        page->OptGrid()->viewport()->repaint();
    }
}

} // namespace

BENCHMARK(BM_OpenOptionPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenEvaluationPage)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterValueOnOptionPage)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EnterValueOnEvaluationPage)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionUndoStep)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
