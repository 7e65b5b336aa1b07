// Layout, pagination and HTML output of a large report: the time must grow linearly with the
// number of table rows.
#include "reports/HtmlWriter.h"
#include "reports/Report.h"
#include "reports/TextFormatter.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace lumo;

namespace {

// A report with a title line, a header row between liner marks and ARows rows of four cells.
std::unique_ptr<TReport> BuildReport(int ARows) {
    const TFont font;
    const TPen pen;
    auto report = TReport::CreateReport(QStringLiteral("Benchmark"), &font, &pen);
    report->Header()->NewLine()->WrMacro(QStringLiteral("TITLE"));
    TRptLine* footer = report->Footer()->NewLine();
    footer->HFill();
    footer->WrMacro(QStringLiteral("PAGE"));
    TRptSection* section = report->NewSection(QStringLiteral("Variante"));
    section->NewLine()->Wr(QStringLiteral("Vrednotenje variant"))->SetBold(true);
    TRptTable* table = section->NewTable(QStringLiteral("Tabela"));
    table->SetPageBreak(0);
    table->NewField(QStringLiteral("Varianta"));
    table->NewField(QStringLiteral("Opis"));
    table->NewField(QString())->SetHIntAlign(iEnd);
    table->NewField(QString());
    TRptRow* head = table->NewRow();
    head->BeginLiner(iEnd);
    // Four names split at '|', one for each of the four fields.
    head->TextCells(QStringLiteral("Ime|Opis|Cena|Ocena"));
    head->EndLiner();
    static const char* const grades[] = {"nesprejemljivo", "sprejemljivo", "dobro", "odlično"};
    // Worked numbers: row i = 0 gets price 0, i = 1 gets 7919 and i = 13 gets 102947 % 100000 =
    // 2947. The product stays within int, since 40000 * 7919 = 316,760,000.
    for (int i = 0; i < ARows; ++i) {
        TRptRow* row = table->NewRow();
        row->NewCell()->Wr(QStringLiteral("Varianta %1").arg(i + 1));
        row->NewCell()->Wr(QStringLiteral("opis variante z nekaj besedami"));
        row->NewCell()->Wr(QString::number((i * 7919) % 100000));
        // The four grades repeat in turn, so row i = 5 gets "sprejemljivo".
        row->NewCell()->Wr(QString::fromUtf8(grades[i % 4]));
    }
    return report;
}

// Builds each report once per row count and keeps it for the whole run, so building is never
// timed, and BM_TextPages and BM_Html share the same report for the same argument.
TReport* CachedReport(int ARows) {
    static std::map<int, std::unique_ptr<TReport>> reports;
    auto& r = reports[ARows];
    if (!r)
        r = BuildReport(ARows);
    return r.get();
}

void BM_TextPages(benchmark::State& state) {
    TReport* report = CachedReport(static_cast<int>(state.range(0)));
    int pages = 0;
    for (auto _ : state) {
        // Each pass starts a fresh formatter, so pagination runs from scratch each time.
        TTextFormatter fmt(report, TLengths{0, 0}, TLengths{100, 60});
        fmt.PrintReport();
        pages = fmt.PageCount();
        benchmark::DoNotOptimize(pages);
    }
    // Page count from the last pass, the same for every pass because the report is not changed.
    state.counters["pages"] = pages;
    // With oN and the two sizes 20000 and 40000, the library fits a linear curve to the timings.
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_TextPages)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

void BM_Html(benchmark::State& state) {
    TReport* report = CachedReport(static_cast<int>(state.range(0)));
    qsizetype size = 0;
    for (auto _ : state) {
        // A new writer for each pass, so its output never carries over into the next pass.
        THtmlWriter writer(QStringLiteral("Poročilo LUMO"));
        writer.WriteReport(report);
        size = writer.AsString().size();
        benchmark::DoNotOptimize(size);
    }
    state.counters["chars"] = static_cast<double>(size);
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_Html)
    ->Arg(20000)
    ->Arg(40000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
