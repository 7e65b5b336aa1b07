// Loading and saving a native model of about 50 MB (a wide tree with many options), beside
// xmllint --noout on the same file as the reference for XML parsing speed.
#include "model/LumoMod.h"
#include "model/LumoModelFile.h"
#include "xml/XmlItem.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>
#include <sys/resource.h>

using namespace lumo;

namespace {

// 10 top-level aggregates of 15 basic attributes each, 4-value scales, 12000 options: about
// 1.9 million option values, some of them sets, which makes a file of about 50 MB.
constexpr int Tops = 10;
constexpr int Leaves = 15;
constexpr int Options = 12000;

std::unique_ptr<TLumoDiscreteScale> Scale4() {
    auto scale = std::make_unique<TLumoDiscreteScale>();
    for (const char* name : {"slabo", "srednje", "dobro", "odlično"})
        scale->AddValue(QString::fromUtf8(name));
    return scale;
}

void BuildLargeModel(TLumoModel& m) {
    m.SetName(QStringLiteral("Velik model"));
    for (int k = 0; k < Options; ++k)
        m.AddOption(QStringLiteral("Varianta %1").arg(k + 1));
    unsigned seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) & 0x7fff;
    };
    for (int t = 0; t < Tops; ++t) {
        auto* top = new TLumoAttribute(QStringLiteral("Skupina %1").arg(t + 1));
        top->SetScale(Scale4());
        m.Root()->AddAttribute(top);
        for (int l = 0; l < Leaves; ++l) {
            auto* leaf = new TLumoAttribute(QStringLiteral("Lastnost %1.%2").arg(t + 1).arg(l + 1),
                                            QStringLiteral("Opis lastnosti"));
            leaf->SetScale(Scale4());
            for (int k = 0; k < Options; ++k) {
                const unsigned r = next();
                leaf->SetOptVal(k, r % 10 == 0 ? QStringLiteral("12")
                                               : QString(TLumoAttribute::ValueChar(r % 4)));
            }
            top->AddAttribute(leaf);
        }
    }
}

QTemporaryDir& Dir() {
    static QTemporaryDir dir;
    return dir;
}

// The model file, written once per run.
const QString& LargeFile() {
    static const QString path = [] {
        TLumoModel m;
        BuildLargeModel(m);
        const QString p = Dir().filePath(QStringLiteral("large.lmo"));
        SaveToFile(m, p, xfUtf8);
        return p;
    }();
    return path;
}

void BM_LoadNativeModel(benchmark::State& state) {
    const QString path = LargeFile();
    for (auto _ : state) {
        TLumoModel m;
        LoadFromFile(m, path);
        benchmark::DoNotOptimize(m.OptCount());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_LoadNativeModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// The XML layer's share of the load: the element tree alone.
void BM_ReadXmlTree(benchmark::State& state) {
    const QString path = LargeFile();
    for (auto _ : state) {
        TXmlItem doc;
        doc.LoadFromFile(path);
        benchmark::DoNotOptimize(doc.ItemCount());
    }
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_ReadXmlTree)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

void BM_SaveNativeModel(benchmark::State& state) {
    TLumoModel m;
    LoadFromFile(m, LargeFile());
    const QString out = Dir().filePath(QStringLiteral("saved.lmo"));
    for (auto _ : state)
        SaveToFile(m, out, xfUtf8);
    state.SetBytesProcessed(state.iterations() * QFileInfo(out).size());
}
BENCHMARK(BM_SaveNativeModel)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Processor time of the finished child processes so far, in seconds.
double ChildCpuSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// The reference: xmllint parsing the same file, a separate process timed by wall clock; its
// processor time is reported as child_cpu_s (per run), to compare with the CPU column of the
// load on a busy machine.
void BM_XmllintReference(benchmark::State& state) {
    const QString path = LargeFile();
    const QByteArray command = "xmllint --noout '" + path.toLocal8Bit() + "'";
    const double before = ChildCpuSeconds();
    for (auto _ : state) {
        if (std::system(command.constData()) != 0) {
            state.SkipWithError("xmllint is not available or failed");
            break;
        }
    }
    state.counters["child_cpu_s"] = (ChildCpuSeconds() - before) / state.iterations();
    state.SetBytesProcessed(state.iterations() * QFileInfo(path).size());
}
BENCHMARK(BM_XmllintReference)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
