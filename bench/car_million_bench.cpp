// A million options of the public car table: evaluation of an option table (tab-separated,
// comma-separated, options in columns; in batch and through the general reader) beside sqlite3
// doing the same as an indexed join, and
// reading and writing the native file of the evaluated model beside xmllint --stream. The
// references run as separate processes; their processor time is reported as child_cpu_s.
// LUMO_BENCH_OPTIONS sets the number of options (default 1000000).
#include "bench/CarBenchData.h"

#include "base/Encoding.h"
#include "model/LumoMod.h"
#include "model/LumoModelFile.h"
#include "model/OptionBatch.h"
#include "model/OptionStream.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>

using namespace lumo;

namespace {

int Options() {
    static const int n = [] {
        const QByteArray v = qgetenv("LUMO_BENCH_OPTIONS");
        bool ok = false;
        const int k = v.toInt(&ok);
        return ok && k > 0 ? k : 1000000;
    }();
    return n;
}

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

QString PathOf(const char* AName) {
    return Dir().filePath(QString::fromLatin1(AName));
}

std::unique_ptr<TLumoModel> Car() {
    return bench::CarModel(QStringLiteral(LUMO_PUBLIC_DATA_DIR "/car.data"));
}

const QByteArray& Table(bench::TCarTableForm AForm) {
    static QByteArray tables[3];
    QByteArray& t = tables[AForm];
    if (t.isEmpty()) {
        t = bench::CarOptionTable(Options(), AForm);
        WriteFileAtomic(PathOf(AForm == bench::ctfRows  ? "opts.tab"
                               : AForm == bench::ctfCsv ? "opts.csv"
                                                        : "opts-cols.tab"),
                        t);
    }
    return t;
}

// The evaluated model with every option, saved once per run.
const QString& BigFile() {
    static const QString path = [] {
        auto m = Car();
        m->Settings().SetOptDataType(odtText);
        m->Settings().SetOptTranspose(true);
        TLumoOptData in;
        QByteArray bytes = Table(bench::ctfRows);
        in.LoadFromLines(DecodeTableLines(bytes), m.get(), false);
        in.SaveToModel(false);
        const QString p = PathOf("big.lmo");
        SaveToFile(*m, p, xfUtf8);
        return p;
    }();
    return path;
}

double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

void RunReference(benchmark::State& state, const QByteArray& ACommand) {
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        if (std::system(ACommand.constData()) != 0) {
            state.SkipWithError("the reference program is not available or failed");
            break;
        }
    }
    state.counters["child_cpu_s"] = (ChildCpuSeconds() - before) / state.iterations();
}

std::unique_ptr<TLumoModel> CarFor(bench::TCarTableForm AForm) {
    auto m = Car();
    m->Settings().SetOptDataType(odtText);
    m->Settings().SetOptTranspose(AForm != bench::ctfCols);
    return m;
}

// lumo-cli evaluate car.lmo --options TABLE --values text [--csv] [--no-transpose] -o FILE, as
// lumo-cli does it: the batch evaluation, all processors.
void BM_Evaluate(benchmark::State& state) {
    const auto form = static_cast<bench::TCarTableForm>(state.range(0));
    const QByteArray& table = Table(form);
    for (auto _ : state) {
        auto m = CarFor(form);
        QFile out(PathOf("evaluated"));
        if (!out.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the result");
        TOptionBatchSettings s;
        s.Csv = form == bench::ctfCsv;
        s.Encoding = TTextEncoding::EightBit;
        s.LineEnd = QStringLiteral("\r\n");
        if (!EvaluateOptionBatch(*m, table, s, [&out](const QByteArray& b) { out.write(b); }))
            state.SkipWithError("the batch evaluation did not take the table");
    }
    state.SetItemsProcessed(state.iterations() * Options());
    state.SetBytesProcessed(state.iterations() * table.size());
}
BENCHMARK(BM_Evaluate)
    ->Arg(bench::ctfRows)
    ->Arg(bench::ctfCsv)
    ->Arg(bench::ctfCols)
    ->ArgName("form")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The same through the general reader and the option export, a part of options at a time.
void BM_EvaluateGeneral(benchmark::State& state) {
    const auto form = static_cast<bench::TCarTableForm>(state.range(0));
    const bool csv = form == bench::ctfCsv;
    const QByteArray& table = Table(form);
    for (auto _ : state) {
        auto m = CarFor(form);
        QFile out(PathOf("evaluated"));
        if (!out.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the result");
        TOptionTableWriter w(csv, TTextEncoding::EightBit, QStringLiteral("\r\n"));
        auto sink = [&out](const QByteArray& b) { out.write(b); };
        w.StreamTo(sink);
        TOptionStreamSettings s;
        s.Csv = csv;
        EvaluateOptionStream(*m, table, s, w);
        w.Finish(sink);
    }
    state.SetItemsProcessed(state.iterations() * Options());
    state.SetBytesProcessed(state.iterations() * table.size());
}
BENCHMARK(BM_EvaluateGeneral)
    ->Arg(bench::ctfRows)
    ->Arg(bench::ctfCsv)
    ->Arg(bench::ctfCols)
    ->ArgName("form")
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The reference: the same evaluation as an indexed join in SQLite, result written to a file.
void BM_SqliteJoin(benchmark::State& state) {
    Table(bench::ctfRows);
    QFile::copy(QStringLiteral(LUMO_PUBLIC_DATA_DIR "/car.data"), PathOf("rules.csv"));
    QFile sql(PathOf("join.sql"));
    sql.open(QIODevice::WriteOnly);
    sql.write("CREATE TABLE rules(buying, maint, doors, persons, lug_boot, safety, class);\n"
              "CREATE TABLE opts(name, buying, maint, doors, persons, lug_boot, safety);\n"
              ".import --csv rules.csv rules\n"
              ".mode tabs\n"
              ".import --skip 1 opts.tab opts\n"
              "CREATE UNIQUE INDEX rules_key ON rules(buying, maint, doors, persons, lug_boot, "
              "safety);\n"
              ".output sqlite-result.tab\n"
              "SELECT o.name, r.class, o.buying, o.maint, o.doors, o.persons, o.lug_boot, "
              "o.safety FROM opts o JOIN rules r USING (buying, maint, doors, persons, lug_boot, "
              "safety) ORDER BY o.rowid;\n");
    sql.close();
    RunReference(state, "cd '" + QFile::encodeName(Dir().path()) +
                            "' && sqlite3 :memory: -init join.sql .quit");
    state.SetItemsProcessed(state.iterations() * Options());
}
BENCHMARK(BM_SqliteJoin)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_LoadNative(benchmark::State& state) {
    const QString& path = BigFile();
    for (auto _ : state) {
        TLumoModel m;
        LoadFromFile(m, path);
        benchmark::DoNotOptimize(m.OptCount());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_LoadNative)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_SaveNative(benchmark::State& state) {
    TLumoModel m;
    LoadFromFile(m, BigFile());
    const QString out = PathOf("saved.lmo");
    for (auto _ : state)
        SaveToFile(m, out, xfUtf8);
    state.SetBytesProcessed(state.iterations() * QFileInfo(out).size());
}
BENCHMARK(BM_SaveNative)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The reference for reading: xmllint parsing the same file as a stream, without a tree.
void BM_XmllintStream(benchmark::State& state) {
    const QString& path = BigFile();
    RunReference(state, "xmllint --stream --noout '" + QFile::encodeName(path) + "'");
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_XmllintStream)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
