// Sorted insertion and text conversions of the base layer.
#include "base/Lists.h"
#include "base/Utils.h"

#include <benchmark/benchmark.h>

using namespace lumo;

static void BM_StrListSortedAdd(benchmark::State& state) {
    for (auto _ : state) {
        TStrList list(false, true, dupAccept);
        // (i * 7919) % 100003 scatters the keys, so the sorted list gets unordered input; e.g. i =
        // 13 gives 102947 % 100003 = 2944.
        for (int i = 0; i < state.range(0); ++i)
            list.Add(QString::number((i * 7919) % 100003));
        benchmark::DoNotOptimize(list.Count());
    }
    // Lets Complexity() fit the time against the list size over 256..16384.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_StrListSortedAdd)->Range(1 << 8, 1 << 14)->Complexity();

static void BM_FloatToText(benchmark::State& state) {
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FloatToText(x));
        // Changes x every round so the same value is not converted repeatedly.
        x += 1.37;
    }
}
BENCHMARK(BM_FloatToText);

BENCHMARK_MAIN();
