// Option tables and decision-rule texts on a mid-size model: import, evaluation and export of
// 100,000 options, read whole as the desktop import does and in parts as lumo-cli evaluate does,
// in tab and comma-separated form; export and import of a 4,096-rule function text.
#include "model/LumoMod.h"
#include "model/OptionStream.h"
#include "model/OptionTable.h"

#include <benchmark/benchmark.h>

#include <random>

using namespace lumo;

namespace {

constexpr int kOptions = 100000;

TLumoAttribute* Add(TLumoAttribute* parent, const QString& name, int values) {
    auto* att = new TLumoAttribute(name);
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (int v = 0; v < values; ++v)
        scale->AddValue(QStringLiteral("%1-v%2").arg(name).arg(v));
    att->SetScale(std::move(scale));
    parent->AddAttribute(att);
    return att;
}

// A three-level tree: one top attribute over four aggregates of four or five basic attributes
// (3 to 5 values each): 19 basic and 5 aggregate attributes, functions of up to 625 rules filled
// by a weighted sum.
std::unique_ptr<TLumoModel> MidSizeModel() {
    auto m = std::make_unique<TLumoModel>();
    TLumoAttribute* top = Add(m->Root(), QStringLiteral("Ocena"), 5);
    int n = 0;
    for (int g = 0; g < 4; ++g) {
        TLumoAttribute* agg = Add(top, QStringLiteral("Skupina%1").arg(g), 4);
        for (int b = 0; b < (g == 0 ? 4 : 5); ++b, ++n)
            Add(agg, QStringLiteral("Osnovni%1").arg(n), 3 + (n % 3));
    }
    std::mt19937 rng(7);
    m->ForEachAttribute([&](TLumoAttribute* att) {
        if (att->IsBasic())
            return;
        TLumoFunction* f = att->CreateFunct();
        const int c = att->Scale()->Count();
        for (int r = 0; r < f->Count(); ++r) {
            double s = 0, max = 0;
            for (int a = 0; a < f->ArgCount(); ++a) {
                s += (a + 1) * f->ArgVal(a, r);
                max += (a + 1) * (f->ArgSize(a) - 1);
            }
            const int v = std::min(c - 1, static_cast<int>(s / max * c));
            f->SetRuleValue(r, TRuleValue{v, v, rng() % 4 != 0});
        }
    });
    return m;
}

// The option table text of kOptions random options over the basic attributes, one value in ten
// a set of two values.
QStringList OptionTable(bool ATransposed, bool ACsv) {
    auto m = MidSizeModel();
    m->Settings().SetOptTranspose(ATransposed);
    m->Settings().SetOptDataAll(false);
    std::mt19937 rng(11);
    TLumoAttributeList basics;
    m->Root()->CollectBasic(basics);
    for (int k = 0; k < kOptions; ++k) {
        m->AddOption(QStringLiteral("Varianta %1").arg(k));
        for (int i = 0; i < basics.Count(); ++i) {
            TLumoAttribute* b = basics.Objects(i);
            const int c = b->Scale()->Count();
            const int v = static_cast<int>(rng() % c);
            QString val(TLumoAttribute::ValueChar(v));
            if (rng() % 10 == 0 && v + 1 < c)
                val += TLumoAttribute::ValueChar(v + 1);
            b->SetOptVal(k, val);
        }
    }
    TLumoOptData t;
    t.LoadFromModel(m.get());
    QStringList lines;
    t.SaveToStringList(lines);
    if (ACsv)
        for (QString& line : lines) {
            QStringList cells = line.split(u'\t');
            for (QString& cell : cells)
                cell = TLumoOptData::CsvCell(cell);
            line = cells.join(u',');
        }
    return lines;
}

const QStringList& Table(bool ATransposed, bool ACsv) {
    static const QStringList tables[4] = {OptionTable(false, false), OptionTable(false, true),
                                          OptionTable(true, false), OptionTable(true, true)};
    return tables[(ATransposed ? 2 : 0) + (ACsv ? 1 : 0)];
}

// Read whole as the desktop import does, evaluate, export every attribute.
void BM_OptionsWhole(benchmark::State& state) {
    const bool transposed = state.range(0) != 0;
    const bool csv = state.range(1) != 0;
    const QStringList& lines = Table(transposed, csv);
    qint64 bytes = 0;
    for (auto _ : state) {
        auto m = MidSizeModel();
        m->Settings().SetOptTranspose(transposed);
        TLumoOptData in;
        in.LoadFromLines(lines, m.get(), csv);
        in.SaveToModel(false);
        TLumoOptData out;
        out.LoadFromModel(m.get());
        QStringList written;
        out.SaveToStringList(written);
        bytes = 0;
        for (const QString& l : written)
            bytes += l.size();
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kOptions);
    state.counters["out_chars"] = static_cast<double>(bytes);
}

// Read, evaluate and write in parts of 4096 options, as lumo-cli evaluate streams a table.
void BM_OptionsStream(benchmark::State& state) {
    const bool transposed = state.range(0) != 0;
    const bool csv = state.range(1) != 0;
    const QStringList& lines = Table(transposed, csv);
    qint64 bytes = 0;
    for (auto _ : state) {
        auto m = MidSizeModel();
        m->Settings().SetOptTranspose(transposed);
        TOptionTableWriter w(csv, TTextEncoding::Utf8, QStringLiteral("\n"));
        TOptionStreamSettings s;
        s.Csv = csv;
        EvaluateOptionStream(*m, lines, s, w);
        bytes = 0;
        w.Finish([&bytes](const QByteArray& b) { bytes += b.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kOptions);
    state.counters["out_bytes"] = static_cast<double>(bytes);
}

// The same from the bytes of the table file, decoded a cell at a time (lumo-cli evaluate).
void BM_OptionsStreamBytes(benchmark::State& state) {
    const bool transposed = state.range(0) != 0;
    const bool csv = state.range(1) != 0;
    const QByteArray table = Table(transposed, csv).join(QStringLiteral("\r\n")).toUtf8();
    qint64 bytes = 0;
    for (auto _ : state) {
        auto m = MidSizeModel();
        m->Settings().SetOptTranspose(transposed);
        TOptionTableWriter w(csv, TTextEncoding::EightBit, QStringLiteral("\r\n"));
        TOptionStreamSettings s;
        s.Csv = csv;
        EvaluateOptionStream(*m, table, s, w);
        bytes = 0;
        w.Finish([&bytes](const QByteArray& b) { bytes += b.size(); });
        benchmark::DoNotOptimize(bytes);
    }
    state.SetItemsProcessed(state.iterations() * kOptions);
    state.counters["out_bytes"] = static_cast<double>(bytes);
}

// Splitting the bytes of a table file into decoded lines.
void BM_DecodeTable(benchmark::State& state) {
    QByteArray text = Table(false, false).join(QStringLiteral("\r\n")).toUtf8();
    for (auto _ : state) {
        QByteArray copy = text;
        benchmark::DoNotOptimize(DecodeTableLines(copy));
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

// A 4,096-rule function (four 8-value inputs) written as text and read back.
void BM_FunctionText(benchmark::State& state) {
    auto m = std::make_unique<TLumoModel>();
    TLumoAttribute* y = Add(m->Root(), QStringLiteral("y"), 6);
    for (int a = 0; a < 4; ++a)
        Add(y, QStringLiteral("x%1").arg(a), 8);
    TLumoFunction* f = y->CreateFunct();
    for (int r = 0; r < f->Count(); ++r)
        f->SetRuleValue(r, TRuleValue{r % 6, r % 6, true});
    TLumoSettings s;
    s.SetFncDataType(static_cast<TOptDataType>(state.range(0)));
    for (auto _ : state) {
        QStringList lines;
        f->SaveToStringList(lines, s);
        int loaded = 0, changed = 0;
        f->LoadFromStringList(lines, s, loaded, changed);
        benchmark::DoNotOptimize(loaded);
    }
    state.SetItemsProcessed(state.iterations() * f->Count());
}

} // namespace

BENCHMARK(BM_OptionsWhole)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"transposed", "csv"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionsStream)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"transposed", "csv"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OptionsStreamBytes)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->ArgNames({"transposed", "csv"})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeTable)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FunctionText)->Arg(odtZero)->Arg(odtText)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
