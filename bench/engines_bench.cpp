// The option generator against brute force: improving and degrading 100 options of a model with
// twelve basic attributes (three to five values) in a three-level tree. The brute force
// enumerates every combination of basic values; the comparison run checks that both find the
// same least-cost solutions and reports the ratio of their times.
#include "engines/GenBruteForce.h"
#include "engines/LumoEvaluator.h"
#include "engines/LumoGenerator.h"
#include "model/LumoAttribute.h"
#include "model/LumoFunction.h"
#include "model/LumoModel.h"
#include "model/LumoScale.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <ctime>
#include <memory>
#include <random>
#include <set>

using namespace lumo;

namespace {

// Number of random options in the shared model; each run improves and degrades every one of them,
// giving 2*OptionCount solution sets.
constexpr int OptionCount = 100;

/// Goal over four aggregates of three basic attributes each. Functions are monotone: the mean
/// goodness of the inputs, rounded onto the attribute's scale (an unordered input counts with a
/// fixed arbitrary goodness per value).
struct BenchModel {
    TLumoModel model;
    TLumoAttribute* goal = nullptr;
    // B0..B11 in creation order, three per aggregate: B(3m)..B(3m+2) feed M(m). BruteForce's codes
    // and flat tables rely on this order.
    std::vector<TLumoAttribute*> basics;
    // M0..M3. M1 has 3 values and the others 4, the sizes the goal table index in Solve
    // hard-wires.
    std::vector<TLumoAttribute*> mids;

    BenchModel() {
        // Value counts of B0..B11. Their product, 5,832,000, is the number of combinations each
        // brute-force search visits.
        const int sizes[12] = {3, 4, 5, 3, 4, 3, 5, 3, 3, 4, 3, 5};
        goal = Add(model.Root(), "Goal", 5, ordAscending);
        for (int m = 0; m < 4; ++m) {
            TLumoAttribute* mid =
                Add(goal, QStringLiteral("M%1").arg(m), m == 1 ? 3 : 4, ordAscending);
            mids.push_back(mid);
            for (int b = 0; b < 3; ++b) {
                const int i = 3 * m + b;
                // B4 is descending and B9 has no order; all other basics are ascending.
                const TLumoOrder order = i == 4 ? ordDescending : i == 9 ? ordNone : ordAscending;
                basics.push_back(Add(mid, QStringLiteral("B%1").arg(i), sizes[i], order));
            }
        }
        // MonotoneFunction reads the inputs' scales, so it runs only after the whole tree exists.
        for (TLumoAttribute* mid : mids)
            MonotoneFunction(mid);
        MonotoneFunction(goal);
        // Fixed seed: the options, and so the solutions, are the same every run.
        std::mt19937 rng(2026);
        for (int o = 0; o < OptionCount; ++o) {
            model.AddOption(QStringLiteral("O%1").arg(o));
            for (TLumoAttribute* b : basics) {
                const int v = std::uniform_int_distribution<int>(0, b->Scale()->Count() - 1)(rng);
                b->SetOptVal(o, QString(TLumoAttribute::ValueChar(v)));
            }
        }
        // Evaluated once here, before any benchmark reads the options' goal values.
        model.Evaluation();
    }

    static TLumoAttribute* Add(TLumoAttribute* parent, const QString& name, int count,
                               TLumoOrder order) {
        auto scale = std::make_unique<TLumoDiscreteScale>();
        scale->SetOrder(order);
        for (int i = 0; i < count; ++i)
            scale->AddValue(QStringLiteral("v%1").arg(i));
        auto* att = new TLumoAttribute(name);
        att->SetScale(std::move(scale));
        parent->AddAttribute(att);
        return att;
    }

    // Rule value = mean of the inputs' goodness in [0,1], scaled to 0..c-1 and rounded. Example
    // for the goal (c = 5) with M0..M3 at 3, 2, 0, 0: goodness 1, 1, 0, 0, mean 0.5, value
    // round(0.5*4) = 2.
    static void MonotoneFunction(TLumoAttribute* att) {
        auto f = std::make_unique<TLumoFunction>();
        f->SetAttribute(att);
        const int c = att->Scale()->Count();
        for (int r = 0; r < f->Count(); ++r) {
            const intarray args = f->ArgValues(r);
            double sum = 0;
            for (int j = 0; j < att->InpCount(); ++j) {
                const TLumoScale* s = att->Inputs(j)->Scale();
                const double top = s->Count() - 1;
                const int a = args[static_cast<size_t>(j)];
                // Unordered inputs map a to (7a mod count)/top; for 4 values that gives 0, 1, 2/3
                // and 1/3 for a = 0..3.
                sum += s->Order() == ordDescending ? (top - a) / top
                       : s->Order() == ordNone     ? ((a * 7) % s->Count()) / top
                                                   : a / top;
            }
            // The sums are non-negative, so std::lround rounds halves up, e.g. 2.5 becomes 3.
            const int v = static_cast<int>(std::lround(sum / att->InpCount() * (c - 1)));
            f->SetRuleValue(r, TRuleValue{v, v, true});
        }
        att->SetFunct(std::move(f));
    }
};

// Built on first use and shared by both benchmarks, which therefore see the same options.
BenchModel& Model() {
    static BenchModel m;
    return m;
}

/// Least-cost basic value combinations (as mixed-radix codes over the basic attributes) for
/// reaching one of the targets, by enumerating every combination.
class BruteForce {
public:
    // Copies each aggregate's rule values into flat arrays, so the enumeration reads a mid or goal
    // value with a single index computation.
    explicit BruteForce(const BenchModel& m) : fModel(m) {
        for (TLumoAttribute* b : m.basics)
            fSize.push_back(b->Scale()->Count());
        // Flat rule tables: value of each aggregate by the index of its inputs' values.
        for (TLumoAttribute* mid : m.mids)
            fMidTable.push_back(Table(mid));
        fGoalTable = Table(m.goal);
    }

    // Visits every combination of basic values and keeps those whose goal is a target and whose
    // values are all allowed. Among those it returns the codes with the least first cost, the
    // greatest second cost breaking ties. bestIn and bestOp return that pair, or INT_MAX and 0
    // when nothing qualifies.
    std::set<long long> Solve(const TLumoDataSet& option, const intarray& targets,
                              TLumoGenDirection dir, int& bestIn, int& bestOp) const {
        const int n = static_cast<int>(fSize.size());
        std::vector<intarray> costIn(n), costOp(n);
        std::vector<std::vector<char>> allowed(n);
        for (int i = 0; i < n; ++i) {
            const TLumoAttribute* att = fModel.basics[static_cast<size_t>(i)];
            const intarray& cur = option.at(att);
            const TLumoOrder order = att->Scale()->Order();
            for (int v = 0; v < fSize[i]; ++v) {
                // Two costs per basic and value, summed over all basics for a combination.
                const auto [in, op] = genref::CostOf(order, cur, fSize[i], dir, v);
                costIn[i].push_back(in);
                costOp[i].push_back(op);
                // Basic values move only in the search direction (the generator's default).
                const bool up =
                    order != ordNone && (order == ordAscending) == (dir == gendirImprove);
                const bool down = order != ordNone && !up;
                // cur.front() and cur.back() bound the current values. Moving up forbids values
                // below the lowest, moving down forbids values above the highest, and unordered
                // basics allow every value.
                allowed[i].push_back(!(up && v < cur.front()) && !(down && v > cur.back()));
            }
        }
        // Indexed by goal value; the goal scale has 5 values.
        std::vector<char> isTarget(5, 0);
        for (int t : targets)
            isTarget[static_cast<size_t>(t)] = 1;
        std::set<long long> found;
        bestIn = INT_MAX;
        bestOp = 0;
        // v is an odometer over the basics with the last one fastest. code holds its mixed-radix
        // number, so Code(v) equals code at every step.
        intarray v(n, 0);
        long long code = 0;
        while (true) {
            int mid[4];
            // Each aggregate's index treats its first input as the slowest digit; e.g. M0 with
            // B0..B2 = 1, 2, 3 reads entry (1*4+2)*5+3 = 33.
            for (int m = 0; m < 4; ++m)
                mid[m] =
                    fMidTable[m][(v[3 * m] * fSize[3 * m + 1] + v[3 * m + 1]) * fSize[3 * m + 2] +
                                 v[3 * m + 2]];
            // Same layout over M0..M3 with the mid sizes 4, 3, 4, 4 hard-wired: all mids at top
            // read ((3*3+2)*4+3)*4+3 = 191, the last of 192 entries.
            const int goal = fGoalTable[((mid[0] * 3 + mid[1]) * 4 + mid[2]) * 4 + mid[3]];
            if (isTarget[static_cast<size_t>(goal)]) {
                bool ok = true;
                int in = 0;
                int op = 0;
                // Stops at the first disallowed value; the partial sums are then dropped because
                // ok is false.
                for (int i = 0; i < n && ok; ++i) {
                    ok = allowed[i][v[i]] != 0;
                    in += costIn[i][v[i]];
                    op += costOp[i][v[i]];
                }
                if (ok) {
                    // A strictly better pair clears the earlier solutions; the insert below then
                    // keeps the new one.
                    if (in < bestIn || (in == bestIn && op > bestOp)) {
                        found.clear();
                        bestIn = in;
                        bestOp = op;
                    }
                    if (in == bestIn && op == bestOp)
                        found.insert(code);
                }
            }
            ++code;
            // Increments the last digit and carries leftward. When the first digit wraps, every
            // combination has been visited.
            int i = n - 1;
            while (i >= 0 && ++v[i] == fSize[i])
                v[i--] = 0;
            if (i < 0)
                break;
        }
        return found;
    }

    // Mixed-radix number of a value vector in basics order, first basic most significant, the same
    // numbering as the counter in Solve.
    long long Code(const intarray& values) const {
        long long code = 0;
        for (size_t i = 0; i < fSize.size(); ++i)
            code = code * fSize[i] + values[i];
        return code;
    }

private:
    // Rule values by rule index. Only the low bound is kept, which these functions set equal to
    // the high bound.
    static intarray Table(const TLumoAttribute* att) {
        const TLumoFunction* f = att->Funct();
        intarray t;
        for (int r = 0; r < f->Count(); ++r)
            t.push_back(f->RuleValLow(r));
        return t;
    }

    // Held by reference, so the BenchModel must outlive this object.
    const BenchModel& fModel;
    intarray fSize;
    std::vector<intarray> fMidTable;
    intarray fGoalTable;
};

/// Improves and degrades every option by one level with the generator; returns the solutions
/// projected on the basic attributes, per option and direction.
std::vector<std::set<long long>> RunGenerator(const BenchModel& m, TLumoGenerator& gen,
                                              TLumoEvaluator& ev, const BruteForce& codes) {
    std::vector<std::set<long long>> all;
    // position[t] is the index in m.basics of the generator's t-th terminal, used to reorder each
    // solution into basics order for Code.
    auto terminals = gen.Terminals();
    std::vector<int> position;
    for (int t = 0; t < terminals->Count(); ++t)
        position.push_back(static_cast<int>(
            std::find(m.basics.begin(), m.basics.end(), terminals->Objects(t)) - m.basics.begin()));
    for (int o = 0; o < OptionCount; ++o) {
        gen.SetAlternative(*ev.ModelOptToDataSet(o));
        // Improve, then degrade: the same order in which the brute-force loop pushes its sets, so
        // the two vectors compare element by element.
        for (const TLumoGenSolutions& found : {gen.Improve(1), gen.Degrade(1)}) {
            std::set<long long> s;
            for (const intarray& sol : found) {
                const intarray term = gen.TerminalsOf(sol);
                intarray values(term.size());
                for (size_t t = 0; t < term.size(); ++t)
                    values[static_cast<size_t>(position[t])] = term[t];
                s.insert(codes.Code(values));
            }
            all.push_back(std::move(s));
        }
    }
    return all;
}

// Times only the generator; the evaluator, generator and code helper are built once, outside the
// loop.
void BM_GeneratorImproveDegrade100(benchmark::State& state) {
    BenchModel& m = Model();
    TLumoEvaluator ev(&m.model);
    TLumoGenerator gen(m.goal);
    BruteForce codes(m);
    for (auto _ : state)
        benchmark::DoNotOptimize(RunGenerator(m, gen, ev, codes));
    state.counters["options"] = OptionCount;
}
BENCHMARK(BM_GeneratorImproveDegrade100)->Unit(benchmark::kMillisecond);

void BM_GeneratorVsBruteForce(benchmark::State& state) {
    BenchModel& m = Model();
    TLumoEvaluator ev(&m.model);
    TLumoGenerator gen(m.goal);
    BruteForce brute(m);
    using Clock = std::chrono::steady_clock;
    double genSeconds = 0;
    double bruteSeconds = 0;
    double genCpu = 0;
    double bruteCpu = 0;
    long long solutions = 0;
    for (auto _ : state) {
        // Both wall time and processor time are taken around each half.
        const std::clock_t c0 = std::clock();
        const auto t0 = Clock::now();
        const std::vector<std::set<long long>> byGenerator = RunGenerator(m, gen, ev, brute);
        const auto t1 = Clock::now();
        const std::clock_t c1 = std::clock();
        std::vector<std::set<long long>> byBrute;
        for (int o = 0; o < OptionCount; ++o) {
            const auto option = ev.ModelOptToDataSet(o);
            const intarray& goal = option->at(m.goal);
            for (TLumoGenDirection dir : {gendirImprove, gendirDegrade}) {
                const intarray targets = dir == gendirImprove
                                             ? TLumoGenerator::BetterTargets(m.goal, goal, 1)
                                             : TLumoGenerator::WorseTargets(m.goal, goal, 1);
                int in = 0;
                int op = 0;
                // With no better or worse goal value there is nothing to search, so an empty set
                // is recorded.
                byBrute.push_back(targets.empty() ? std::set<long long>()
                                                  : brute.Solve(*option, targets, dir, in, op));
            }
        }
        const auto t2 = Clock::now();
        const std::clock_t c2 = std::clock();
        genCpu += static_cast<double>(c1 - c0) / CLOCKS_PER_SEC;
        bruteCpu += static_cast<double>(c2 - c1) / CLOCKS_PER_SEC;
        genSeconds += std::chrono::duration<double>(t1 - t0).count();
        bruteSeconds += std::chrono::duration<double>(t2 - t1).count();
        // A difference for any option or direction ends the benchmark with an error before the
        // counters are set.
        if (byGenerator != byBrute) {
            state.SkipWithError("the generator and the brute force found different solutions");
            return;
        }
        solutions = 0;
        for (const auto& s : byBrute)
            solutions += static_cast<long long>(s.size());
    }
    state.counters["generator_ms"] = 1000 * genSeconds / state.iterations();
    state.counters["bruteforce_ms"] = 1000 * bruteSeconds / state.iterations();
    // Above 1 means the brute force took longer than the generator.
    state.counters["ratio"] = bruteSeconds / genSeconds;
    // On a shared machine the processor times compare more fairly.
    state.counters["ratio_cpu"] = bruteCpu / genCpu;
    state.counters["solutions"] = static_cast<double>(solutions);
}
// One iteration, since it already runs up to 200 brute-force searches of 5,832,000 combinations
// each.
BENCHMARK(BM_GeneratorVsBruteForce)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
