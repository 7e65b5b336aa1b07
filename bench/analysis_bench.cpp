// Function analyses and weights on realistic tables: compaction into complex rules of every
// function value, consistency sweeps and the least-squares weights, on a 1000-rule function and on
// the 12,960-rule nursery table.
#include "model/FunctionAnalysis.h"
#include "model/FunctionWeights.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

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

// The nursery table: rows in rule order, classes ordered not_recom .. spec_prior.
const TRuleTableData& Nursery() {
    static const TRuleTableData table = [] {
        TRuleTableData t({3, 5, 4, 4, 3, 2, 3, 3}, 5);
        const QStringList classes = {"not_recom", "recommend", "very_recom", "priority",
                                     "spec_prior"};
        QFile f(QStringLiteral(LUMO_SHARED_DATA_DIR "/nursery.data"));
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
            t.Set(row++, v, v, true);
        }
        return t;
    }();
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

} // namespace

BENCHMARK_MAIN();
