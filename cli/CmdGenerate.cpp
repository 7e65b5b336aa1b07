// lumo-cli generate: searches for the smallest changes of an option that reach a better (or
// worse) value of a goal attribute.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"
#include "cli/ProgressBar.h"

#include "engines/GeneratorRun.h"
#include "model/LumoModel.h"
#include "reports/LumoRpt.h"
#include "reports/Report.h"

#include <algorithm>
#include <limits>

namespace lumo::cli {

namespace {

// The solutions as the generator report takes them: per solution the stored value (value codes)
// of each attribute of the generator's list; one-change results keep the option's sets.
std::vector<QStringList> ReportResults(const TGenerateResult& AResult) {
    // The list is owned here and freed on return. Its order sets the column order of every row.
    const std::unique_ptr<TLumoAttributeList> list = AResult.Generator->Attributes();
    std::vector<QStringList> rows;
    for (const std::vector<intarray>& solution : AResult.Solutions) {
        QStringList row;
        // Each row gets one cell per attribute in the generator's list. An attribute absent from
        // AResult.Attributes gets an empty cell.
        for (int k = 0; k < list->Count(); ++k) {
            const auto it =
                std::find(AResult.Attributes.begin(), AResult.Attributes.end(), list->Objects(k));
            QString value;
            if (it != AResult.Attributes.end()) {
                // The solution's sets are indexed in the order of AResult.Attributes, so the
                // position found by std::find selects the set. The set is copied and sorted so
                // that its value characters come out in ascending value order: {3,1} is written as
                // ValueChar(1) followed by ValueChar(3).
                intarray set = solution[static_cast<size_t>(it - AResult.Attributes.begin())];
                std::sort(set.begin(), set.end());
                for (int v : set)
                    value += TLumoAttribute::ValueChar(v);
            }
            row << value;
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

// Registers "generate". The callback builds a TGenerateRequest from the arguments, runs the search
// with a progress bar, and writes either JSON or a generator report in text, data, html or pdf.
void RegisterGenerate(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand(
        "generate", "Search for the smallest changes of an option that reach another value");
    struct TGenerateArgs {
        std::string Model;
        std::string From;
        std::string Option;
        std::string Goal;
        bool Degrade = false;
        int Levels = 1;
        int MaxSteps = 0;
        bool Bidirectional = false;
        bool FixedUnordered = false;
        std::vector<std::string> Constants;
        // The default limit matches the help text, and the limit is also the progress bar's total.
        std::int64_t Limit = 1000000;
        bool One = false;
        std::string Format = "text";
        bool Json = false;
        std::string Out;
        TReportOutputArgs Page;
    };
    auto args = std::make_shared<TGenerateArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--option", args->Option, "Option: its name or @N, its 1-based position")
        ->required();
    sub->add_option("--goal", args->Goal, "Goal attribute: its name or a /-path")->required();
    sub->add_flag("--degrade", args->Degrade, "Search for a worse value instead of a better one");
    // WholeNumber rejects values below 1. MaxSteps keeps its default of 0 only when --max-steps is
    // not given, which the help calls no limit.
    sub->add_option("--levels", args->Levels, "Target levels beyond the current value (default 1)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    sub->add_option("--max-steps", args->MaxSteps,
                    "Greatest number of steps a basic value may move (default: no limit)")
        ->check(WholeNumber(1, std::numeric_limits<int>::max()));
    sub->add_flag("--bidirectional", args->Bidirectional,
                  "Let basic values also move against the direction");
    sub->add_flag("--fixed-unordered", args->FixedUnordered,
                  "Keep attributes with unordered scales at their values");
    sub->add_option(
        "--constant", args->Constants,
        "Keep this attribute at its current value (an aggregate: every attribute under it)");
    sub->add_option("--limit", args->Limit,
                    "Stop after this many complete assignments (default 1000000)")
        ->check(WholeNumber(1, std::numeric_limits<std::int64_t>::max()));
    sub->add_flag("--one", args->One, "Try changing one basic attribute at a time");
    sub->footer("The solutions are the least-cost ones over all target values of the goal "
                "together: the fewest steps of basic values in the search direction (among "
                "equals, those with more steps against it). --one lists instead every change of "
                "one basic attribute that reaches a target.");
    auto* json = sub->add_flag("--json", args->Json, "Write JSON, as --format json");
    sub->add_option("--format", args->Format,
                    "Output: text, data, html, pdf or json (default text)")
        ->excludes(json)
        ->check(CLI::IsMember({"text", "data", "html", "pdf", "json"}));
    AddTextPageOptions(sub, args->Page);
    sub->add_option("-o,--output", args->Out, "File to write (standard output by default)");
    sub->callback([args, &AStatus] {
        TLoadedModel loaded =
            ReadModel(QString::fromStdString(args->Model), QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        TGenerateRequest request;
        request.Option = FindOption(model, QString::fromStdString(args->Option));
        request.Goal = FindAttribute(model, QString::fromStdString(args->Goal));
        request.Direction = args->Degrade ? gendirDegrade : gendirImprove;
        request.Levels = args->Levels;
        request.MaxSteps = args->MaxSteps;
        // The request stores the negations of the flags: the search is unidirectional unless
        // --bidirectional is given, and unordered scales may change unless --fixed-unordered is
        // given.
        request.Unidirectional = !args->Bidirectional;
        request.ChangeUnordered = !args->FixedUnordered;
        // Every --constant name is resolved before the search, so an unknown name fails before
        // RunGenerator runs.
        for (const std::string& name : args->Constants)
            request.Constants.push_back(FindAttribute(model, QString::fromStdString(name)));
        request.Limit = args->Limit;
        request.OneChange = args->One;
        TProgressBar progress(QStringLiteral("Searching"), args->Limit);
        // Only the count emitted so far is used; the total was fixed when the bar was built.
        request.Progress = [&progress](std::int64_t emitted, std::int64_t) {
            progress.Step(emitted);
        };
        const TGenerateResult result = RunGenerator(model, request);
        // A search stopped at the limit only warns on stderr. Its solutions are still written.
        if (result.Terminated)
            PrintError(QStringLiteral("the search stopped at the limit of %1 assignments; the "
                                      "solutions may not be the least-cost ones")
                           .arg(args->Limit));
        const QString out = QString::fromStdString(args->Out);
        // JSON is written even when no solution was found. Other formats print "no solution was
        // found" to stderr and write nothing, and AStatus is still set to exitOk.
        if (args->Format == "json" || args->Json)
            WriteOutput(out, GenerateResultToJson(result));
        else if (result.Solutions.empty())
            PrintError(QStringLiteral("no solution was found"));
        else {
            // The page options are copied and completed with the format and the destination. An
            // empty Out becomes "-" for standard output.
            TReportOutputArgs output = args->Page;
            output.Format = args->Format;
            output.Out = args->Out.empty() ? std::string("-") : args->Out;
            const TFont font = ReportFont(model);
            const TPen pen;
            // The report is built inside a lambda that WriteReportOutput calls. The lambda
            // captures request, result, pen and font by reference, all of which live until the
            // callback ends.
            WriteReportOutput(
                model,
                [&] {
                    return CreateGeneratorReport(
                        &model, request.Option, result.Generator.get(), &pen, &font,
                        ReportResults(result),
                        ReportContextFor(QString::fromStdString(args->Model)));
                },
                output);
        }
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
