// The function editor on large tables (offscreen): opening the editor on a function of 10,000 and
// 100,000 rules until its grid is drawn, one value entry with the derivation of every other rule
// (monotone, and monotone with weights), and scrolling the grid to the last rule.
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"
#include "ui/editors/FncGrid.h"
#include "ui/editors/FunctForm.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QCheckBox>
#include <QTest>
#include <memory>

using namespace lumo;
using namespace lumo::ui;

namespace {

/// A model whose attribute Y (5 values) has ARules / 10 ... inputs of 10 values each: four
/// inputs for 10,000 rules, five for 100,000. The worst and the best rule are entered.
struct TBigModel {
    explicit TBigModel(int ARules) {
        auto scale = [](int ACount) {
            auto s = std::make_unique<TLumoDiscreteScale>();
            for (int i = 0; i < ACount; ++i)
                s->AddValue(QStringLiteral("v%1").arg(i));
            return s;
        };
        Y = new TLumoAttribute(QStringLiteral("Y"));
        Y->SetScale(scale(5));
        Model.Root()->AddAttribute(Y);
        for (int n = ARules; n > 1; n /= 10) {
            auto* input = new TLumoAttribute(QStringLiteral("X%1").arg(Y->InpCount() + 1));
            input->SetScale(scale(10));
            Y->AddAttribute(input);
        }
        TLumoFunction* f = Y->CreateFunct();
        f->SetRuleValue(0, {0, 0, true});
        f->SetRuleValue(f->Count() - 1, {4, 4, true});
        f->UpdateFunction(false);
    }
    TLumoModel Model;
    TLumoAttribute* Y; // owned by the model
};

void Draw(QWidget* AWidget) {
    AWidget->repaint();
    QApplication::processEvents();
}

// From nothing to a drawn editor: the working copy, the grid, the first derivation, the undo
// entry and the first paint.
void BM_OpenEditor(benchmark::State& AState) {
    TBigModel big(static_cast<int>(AState.range(0)));
    for (auto _ : AState) {
        TFunctForm form(nullptr);
        form.SetFunctModel(&big.Model);
        form.SetAttribute(big.Y);
        form.show();
        Draw(&form);
        benchmark::DoNotOptimize(form.Funct());
    }
    AState.SetLabel(std::to_string(big.Y->Funct()->Count()) + " rules");
}

// One key press in the grid: the rule's value, the derivation of every rule not entered, the
// consistency state, the weights when on, an undo copy, the status line and the redraw.
void BM_ValueEntry(benchmark::State& AState) {
    TBigModel big(static_cast<int>(AState.range(0)));
    TFunctForm form(nullptr);
    form.SetFunctModel(&big.Model);
    form.SetAttribute(big.Y);
    form.show();
    if (AState.range(1) != 0)
        form.FncWeiChk()->click();
    const int middle = form.Funct()->Count() / 2;
    form.GoToRule(middle);
    Draw(&form);
    int key = 0;
    for (auto _ : AState) {
        // Values 2 and 4 in turn stay between the entered worst and best rules.
        QTest::keyClick(form.FncGrid(), key++ % 2 == 0 ? '2' : '4');
        Draw(form.FncGrid()->viewport());
    }
    AState.SetLabel(std::to_string(form.Funct()->Count()) + " rules" +
                    (form.Funct()->UseWeights() ? ", weights" : ""));
}

// Scrolling from the first rule to the last and back, drawing each time.
void BM_ScrollGrid(benchmark::State& AState) {
    TBigModel big(static_cast<int>(AState.range(0)));
    TFunctForm form(nullptr);
    form.SetFunctModel(&big.Model);
    form.SetAttribute(big.Y);
    form.show();
    Draw(&form);
    const int last = form.Funct()->Count() - 1;
    bool down = true;
    for (auto _ : AState) {
        form.GoToRule(down ? last : 0);
        down = !down;
        Draw(form.FncGrid()->viewport());
    }
}

} // namespace

BENCHMARK(BM_OpenEditor)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ValueEntry)
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({10000, 1})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollGrid)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
