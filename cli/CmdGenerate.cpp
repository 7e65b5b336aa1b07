// lumo-cli generate: searches for the smallest changes of an option that reach a better (or
// worse) value of a goal attribute.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"

#include "engines/EngineRuns.h"
#include "model/LumoModel.h"
#include "reports/LumoRpt.h"
#include "reports/Report.h"

#include <algorithm>

namespace lumo::cli {

namespace {

// The solutions as the generator report takes them: per solution one value per attribute of the
// generator's list, -1 where a solution holds a set of several values (one-change results).
std::vector<intarray> ReportResults(const TGenerateResult& result) {
    const std::unique_ptr<TLumoAttributeList> list = result.Generator->Attributes();
    std::vector<intarray> rows;
    for (const std::vector<intarray>& solution : result.Solutions) {
        intarray row;
        for (int k = 0; k < list->Count(); ++k) {
            const auto it =
                std::find(result.Attributes.begin(), result.Attributes.end(), list->Objects(k));
            const size_t j = static_cast<size_t>(it - result.Attributes.begin());
            const bool single = it != result.Attributes.end() && solution[j].size() == 1;
            row.push_back(single ? solution[j][0] : -1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void RegisterGenerate(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand(
        "generate", "Search for the smallest changes of an option that reach another value");
    struct Args {
        std::string model;
        std::string option;
        std::string goal;
        bool degrade = false;
        int levels = 1;
        int maxSteps = 0;
        bool bidirectional = false;
        bool fixedUnordered = false;
        std::vector<std::string> constants;
        std::int64_t limit = 1000000;
        bool one = false;
        std::string format = "text";
        std::string out;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--option", args->option, "Option: its name or @N, its 1-based position")
        ->required();
    sub->add_option("--goal", args->goal, "Goal attribute: its name or a /-path")->required();
    sub->add_flag("--degrade", args->degrade, "Search for a worse value instead of a better one");
    sub->add_option("--levels", args->levels, "Target levels beyond the current value")
        ->check(CLI::PositiveNumber);
    sub->add_option("--max-steps", args->maxSteps,
                    "Greatest number of steps a basic value may move (default: no limit)")
        ->check(CLI::PositiveNumber);
    sub->add_flag("--bidirectional", args->bidirectional,
                  "Let basic values also move against the direction");
    sub->add_flag("--fixed-unordered", args->fixedUnordered,
                  "Keep attributes with unordered scales at their values");
    sub->add_option("--constant", args->constants, "Keep this attribute at its current value");
    sub->add_option("--limit", args->limit,
                    "Stop after this many complete assignments (default 1000000)")
        ->check(CLI::PositiveNumber);
    sub->add_flag("--one", args->one, "Try changing one basic attribute at a time");
    sub->add_option("--format", args->format, "Output: text, data, html, pdf or json")
        ->check(CLI::IsMember({"text", "data", "html", "pdf", "json"}));
    sub->add_option("-o,--output", args->out, "File to write (standard output by default)");
    sub->callback([args, &status] {
        TLoadedModel loaded = ReadModel(QString::fromStdString(args->model));
        TLumoModel& model = *loaded.Model;
        TGenerateRequest request;
        request.Option = FindOption(model, QString::fromStdString(args->option));
        request.Goal = FindAttribute(model, QString::fromStdString(args->goal));
        request.Direction = args->degrade ? gendirDegrade : gendirImprove;
        request.Levels = args->levels;
        request.MaxSteps = args->maxSteps;
        request.Unidirectional = !args->bidirectional;
        request.ChangeUnordered = !args->fixedUnordered;
        for (const std::string& name : args->constants)
            request.Constants.push_back(FindAttribute(model, QString::fromStdString(name)));
        request.Limit = args->limit;
        request.OneChange = args->one;
        ProgressBar progress(QStringLiteral("Searching"), args->limit);
        request.Progress = [&progress](std::int64_t emitted) { progress.Step(emitted); };
        const TGenerateResult result = RunGenerator(model, request);
        if (result.Terminated)
            PrintError(QStringLiteral("the search stopped at the limit of %1 assignments; the "
                                      "solutions may not be the least-cost ones")
                           .arg(args->limit));
        const QString out = QString::fromStdString(args->out);
        if (args->format == "json")
            WriteOutput(out, GenerateResultToJson(result));
        else if (result.Solutions.empty())
            PrintError(QStringLiteral("no solution was found"));
        else {
            ReportOutputArgs output;
            output.format = args->format;
            output.out = args->out.empty() ? std::string("-") : args->out;
            const TFont font = ReportFont(model);
            const TPen pen;
            const auto report = CreateGeneratorReport(
                &model, request.Option, result.Generator.get(), &pen, &font, ReportResults(result),
                ReportContextFor(QString::fromStdString(args->model)));
            WriteReportOutput(report.get(), output);
        }
        status = ExitOk;
    });
}

} // namespace lumo::cli
