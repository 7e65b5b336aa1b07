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

namespace lumo::cli {

namespace {

// The solutions as the generator report takes them: per solution one value per attribute of the
// generator's list, -1 where a solution holds a set of several values (one-change results).
std::vector<intarray> ReportResults(const TGenerateResult& AResult) {
    const std::unique_ptr<TLumoAttributeList> list = AResult.Generator->Attributes();
    std::vector<intarray> rows;
    for (const std::vector<intarray>& solution : AResult.Solutions) {
        intarray row;
        for (int k = 0; k < list->Count(); ++k) {
            const auto it =
                std::find(AResult.Attributes.begin(), AResult.Attributes.end(), list->Objects(k));
            const size_t j = static_cast<size_t>(it - AResult.Attributes.begin());
            const bool single = it != AResult.Attributes.end() && solution[j].size() == 1;
            row.push_back(single ? solution[j][0] : -1);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void RegisterGenerate(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand(
        "generate", "Search for the smallest changes of an option that reach another value");
    struct TGenerateArgs {
        std::string Model;
        std::string Option;
        std::string Goal;
        bool Degrade = false;
        int Levels = 1;
        int MaxSteps = 0;
        bool Bidirectional = false;
        bool FixedUnordered = false;
        std::vector<std::string> Constants;
        std::int64_t Limit = 1000000;
        bool One = false;
        std::string Format = "text";
        std::string Out;
    };
    auto args = std::make_shared<TGenerateArgs>();
    sub->add_option("MODEL", args->Model, "Model file (- for standard input)")->required();
    sub->add_option("--option", args->Option, "Option: its name or @N, its 1-based position")
        ->required();
    sub->add_option("--goal", args->Goal, "Goal attribute: its name or a /-path")->required();
    sub->add_flag("--degrade", args->Degrade, "Search for a worse value instead of a better one");
    sub->add_option("--levels", args->Levels, "Target levels beyond the current value")
        ->check(CLI::PositiveNumber);
    sub->add_option("--max-steps", args->MaxSteps,
                    "Greatest number of steps a basic value may move (default: no limit)")
        ->check(CLI::PositiveNumber);
    sub->add_flag("--bidirectional", args->Bidirectional,
                  "Let basic values also move against the direction");
    sub->add_flag("--fixed-unordered", args->FixedUnordered,
                  "Keep attributes with unordered scales at their values");
    sub->add_option("--constant", args->Constants, "Keep this attribute at its current value");
    sub->add_option("--limit", args->Limit,
                    "Stop after this many complete assignments (default 1000000)")
        ->check(CLI::PositiveNumber);
    sub->add_flag("--one", args->One, "Try changing one basic attribute at a time");
    sub->add_option("--format", args->Format, "Output: text, data, html or json")
        ->check(CLI::IsMember({"text", "data", "html", "json"}));
    sub->add_option("-o,--output", args->Out, "File to write (standard output by default)");
    sub->callback([args, &AStatus] {
        TLoadedModel loaded = ReadModel(QString::fromStdString(args->Model));
        TLumoModel& model = *loaded.Model;
        TGenerateRequest request;
        request.Option = FindOption(model, QString::fromStdString(args->Option));
        request.Goal = FindAttribute(model, QString::fromStdString(args->Goal));
        request.Direction = args->Degrade ? gendirDegrade : gendirImprove;
        request.Levels = args->Levels;
        request.MaxSteps = args->MaxSteps;
        request.Unidirectional = !args->Bidirectional;
        request.ChangeUnordered = !args->FixedUnordered;
        for (const std::string& name : args->Constants)
            request.Constants.push_back(FindAttribute(model, QString::fromStdString(name)));
        request.Limit = args->Limit;
        request.OneChange = args->One;
        TProgressBar progress(QStringLiteral("Searching"), args->Limit);
        request.Progress = [&progress](std::int64_t emitted, std::int64_t) {
            progress.Step(emitted);
        };
        const TGenerateResult result = RunGenerator(model, request);
        if (result.Terminated)
            PrintError(QStringLiteral("the search stopped at the limit of %1 assignments; the "
                                      "solutions may not be the least-cost ones")
                           .arg(args->Limit));
        const QString out = QString::fromStdString(args->Out);
        if (args->Format == "json")
            WriteOutput(out, GenerateResultToJson(result));
        else if (result.Solutions.empty())
            PrintError(QStringLiteral("no solution was found"));
        else {
            TReportOutputArgs output;
            output.Format = args->Format;
            output.Out = args->Out.empty() ? std::string("-") : args->Out;
            const TFont font = ReportFont(model);
            const TPen pen;
            const auto report = CreateGeneratorReport(
                &model, request.Option, result.Generator.get(), &pen, &font, ReportResults(result),
                ReportContextFor(QString::fromStdString(args->Model)));
            WriteReportOutput(model, report.get(), output);
        }
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
