// Function analyses and weights on realistic tables: compaction into complex rules of every
// function value, consistency sweeps and the least-squares weights, on a 1000-rule function and on
// the 12,960-rule nursery table.
#include "model/FunctionAnalysis.h"
#include "model/FunctionWeights.h"
#include "model/LumoMod.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace lumo;

namespace {

// Three 10-value inputs; the value (5 classes) rises with a weighted sum, with an undefined band
// of two classes where the sum is halfway, so the boxes overlap.
TRuleTableData ThousandRules() {
    TRuleTableData t({10, 10, 10}, 5);
    for (int a = 0; a < 10; ++a)
        for (int b = 0; b < 10; ++b)
            for (int c = 0; c < 10; ++c) {
                const int s = 3 * a + 2 * b + c; // 0..54
                const int v = std::min(4, s / 11);
                const int hi = (s % 11 == 10) ? std::min(4, v + 1) : v;
                t.Set({a, b, c}, v, hi, true);
            }
    return t;
}

// The nursery table: rows in rule order, classes ordered not_recom .. spec_prior. With
// AMonotone, health is reordered not_recom, recommended, priority, the order in which the table is
// monotone.
TRuleTableData LoadNursery(bool AMonotone) {
    TRuleTableData t({3, 5, 4, 4, 3, 2, 3, 3}, 5);
    const QStringList classes = {"not_recom", "recommend", "very_recom", "priority", "spec_prior"};
    QFile f(QStringLiteral(LUMO_PUBLIC_DATA_DIR "/nursery.data"));
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(f.fileName()));
        std::exit(1);
    }
    int row = 0;
    while (!f.atEnd() && row < t.Count()) {
        const QString line = QString::fromUtf8(f.readLine()).trimmed();
        if (line.isEmpty())
            continue;
        const int v = classes.indexOf(line.section(u',', -1));
        const int health = row % 3; // recommended, priority, not_recom
        t.Set(AMonotone ? row - health + (health + 1) % 3 : row, v, v, true);
        ++row;
    }
    return t;
}

const TRuleTableData& Nursery() {
    static const TRuleTableData table = LoadNursery(false);
    return table;
}

void ComplexAllValues(benchmark::State& state, const TRuleTableData& t) {
    const TRuleTable view = t.View();
    qsizetype boxes = 0;
    for (auto _ : state) {
        boxes = 0;
        for (int v = 0; v < t.ValueCount; ++v)
            boxes += analysis::ComplexRules(view, v, false).size();
        benchmark::DoNotOptimize(boxes);
    }
    state.counters["boxes"] = static_cast<double>(boxes);
    state.counters["rules"] = t.Count();
}

void BM_ComplexRules1000(benchmark::State& state) {
    ComplexAllValues(state, ThousandRules());
}
BENCHMARK(BM_ComplexRules1000)->Unit(benchmark::kMillisecond);

void BM_ComplexRulesNursery(benchmark::State& state) {
    ComplexAllValues(state, Nursery());
}
BENCHMARK(BM_ComplexRulesNursery)->Unit(benchmark::kMillisecond);

void BM_CountInconsistentNursery(benchmark::State& state) {
    const TRuleTable view = Nursery().View();
    for (auto _ : state)
        benchmark::DoNotOptimize(analysis::CountInconsistentRules(view));
}
BENCHMARK(BM_CountInconsistentNursery)->Unit(benchmark::kMicrosecond);

void BM_ActualWeightsNursery(benchmark::State& state) {
    const TRuleTable view = Nursery().View();
    floatarray w;
    for (auto _ : state)
        benchmark::DoNotOptimize(weights::FitLinear(view, true, w));
}
BENCHMARK(BM_ActualWeightsNursery)->Unit(benchmark::kMicrosecond);

// The function update as an edit runs it: consistency, derivation of the rules not entered and,
// with weights in use, local weights, slope fit and weight-derived values. The nursery function
// (in its monotone orders) with every third rule left to derivation.
void BM_UpdateFunctionWithWeightsNursery(benchmark::State& state) {
    const TRuleTableData t = LoadNursery(true);
    auto scale = [](int count) {
        auto s = std::make_unique<TLumoDiscreteScale>();
        for (int i = 0; i < count; ++i)
            s->AddValue(QStringLiteral("v%1").arg(i));
        return s;
    };
    TLumoAttribute root(QStringLiteral("class"));
    root.SetScale(scale(t.ValueCount));
    for (int a = 0; a < t.ArgCount(); ++a) {
        auto input = std::make_unique<TLumoAttribute>(QStringLiteral("x%1").arg(a));
        input->SetScale(scale(t.Sizes[a]));
        root.AddAttribute(std::move(input));
    }
    auto owned = std::make_unique<TLumoFunction>();
    TLumoFunction* f = owned.get();
    f->SetAttribute(&root);
    root.SetFunct(std::move(owned));
    for (int r = 0; r < t.Count(); ++r)
        f->SetRuleValue(r, TRuleValue{t.Low[r], t.High[r], r % 3 != 0});
    f->SetUseConsist(true);
    f->SetUseWeights(true);
    f->UpdateFunction(false);
    int k = 0;
    for (auto _ : state) {
        const int r = 3 * (k++ % (t.Count() / 3)) + 1; // an entered rule
        f->SetRuleEntered(r, true);                    // a write: the weights are recomputed
        f->UpdateFunction(false);
        benchmark::DoNotOptimize(f->KNState());
    }
    if (f->CstState() != 1 || f->KNState() != 1)
        state.SkipWithError("the function should stay consistent with weights fitted");
    state.counters["rules"] = f->Count();
}
BENCHMARK(BM_UpdateFunctionWithWeightsNursery)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
