// Evaluation of many options through a three-level model, and the update of a large decision
// function (monotone derivation and consistency check).
#include "model/LumoMod.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <random>

using namespace lumo;

namespace {

std::unique_ptr<TLumoDiscreteScale> Scale(int count) {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int i = 0; i < count; ++i)
        scale->AddValue(QStringLiteral("v%1").arg(i));
    return scale;
}

TLumoAttribute* Add(TLumoAttribute* parent, const QString& name, int count) {
    auto* att = new TLumoAttribute(name);
    att->SetScale(Scale(count));
    parent->AddAttribute(att);
    return att;
}

// Every rule entered with the value of the scaled mean of its arguments.
void FillMean(TLumoAttribute* att) {
    auto f = std::make_unique<TLumoFunction>();
    f->SetAttribute(att);
    const int c = att->Scale()->Count();
    for (int r = 0; r < f->Count(); ++r) {
        double sum = 0.0;
        const intarray args = f->ArgValues(r);
        for (int a = 0; a < f->ArgCount(); ++a)
            sum += static_cast<double>(args[static_cast<size_t>(a)]) / (f->ArgSize(a) - 1);
        const int v = static_cast<int>(sum / f->ArgCount() * (c - 1) + 0.5);
        f->SetRuleValue(r, TRuleValue{v, v, true});
    }
    f->UpdateFunction(false);
    att->SetFunct(std::move(f));
}

// top(g0(4 basic), g1(4 basic), g2(4 basic)); options with one value per basic attribute, or a
// set of two values on every fifth attribute when ASets.
std::unique_ptr<TLumoModel> ThreeLevelModel(int AOptions, bool ASets) {
    auto model = std::make_unique<TLumoModel>();
    TLumoAttribute* top = Add(model->Root(), "top", 5);
    std::vector<TLumoAttribute*> basics;
    for (int g = 0; g < 3; ++g) {
        TLumoAttribute* agg = Add(top, QStringLiteral("g%1").arg(g), 4);
        for (int b = 0; b < 4; ++b)
            basics.push_back(Add(agg, QStringLiteral("b%1%2").arg(g).arg(b), 3 + (b % 3)));
        FillMean(agg);
    }
    FillMean(top);
    std::mt19937 rng(1);
    for (int k = 0; k < AOptions; ++k) {
        model->AddOption(QStringLiteral("o%1").arg(k));
        int i = 0;
        for (TLumoAttribute* b : basics) {
            const int count = b->Scale()->Count();
            const int v = static_cast<int>(rng() % static_cast<unsigned>(count));
            if (ASets && ++i % 5 == 0 && v + 1 < count)
                b->SetOptValues(k, TByteSet{v, v + 1});
            else
                b->SetOptValue(k, v);
        }
    }
    return model;
}

void BM_EvaluateCrispOptions(benchmark::State& state) {
    auto model = ThreeLevelModel(static_cast<int>(state.range(0)), false);
    for (auto _ : state) {
        model->Evaluation();
        benchmark::DoNotOptimize(model->First()->OptVal(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateCrispOptions)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_EvaluateOptionsWithSets(benchmark::State& state) {
    auto model = ThreeLevelModel(static_cast<int>(state.range(0)), true);
    for (auto _ : state) {
        model->Evaluation();
        benchmark::DoNotOptimize(model->First()->OptVal(0));
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EvaluateOptionsWithSets)->Arg(100000)->Unit(benchmark::kMillisecond);

// A function of the nursery table's shape (3·5·4·4·3·2·3·3 = 12,960 rules) on 5 values, with
// every second rule entered from a monotone table.
void BM_UpdateFunctionHalfEntered(benchmark::State& state) {
    TLumoAttribute root("Root");
    TLumoAttribute* y = Add(&root, "y", 5);
    for (int s : {3, 5, 4, 4, 3, 2, 3, 3})
        Add(y, "x", s);
    FillMean(y);
    TLumoFunction* f = y->Funct();
    for (int r = 1; r < f->Count(); r += 2)
        f->SetRuleEntered(r, false);
    for (auto _ : state) {
        f->UpdateFunction(false);
        benchmark::DoNotOptimize(f->RuleValLow(1));
    }
    state.SetItemsProcessed(state.iterations() * f->Count());
}
BENCHMARK(BM_UpdateFunctionHalfEntered)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
