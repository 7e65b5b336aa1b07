// lumo-cli distribution: evaluates one option with the set and distribution engine.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "engines/DistributionRun.h"
#include "model/LumoModel.h"

namespace lumo::cli {

void RegisterDistribution(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand("distribution",
                                       "Evaluate an option with the set and distribution engine");
    struct Args {
        std::string model;
        std::string option;
        std::string method = "set";
        bool json = false;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--option", args->option, "Option: its name or @N, its 1-based position")
        ->required();
    sub->add_option("--method", args->method, "Evaluation method")
        ->check(CLI::IsMember({"set", "prob", "fuzzy", "fuzzynorm"}));
    sub->add_flag("--json", args->json, "Write JSON instead of one line per attribute");
    sub->add_option("-o,--output", args->out, "File to write (standard output by default)");
    sub->callback([args, &status] {
        TLoadedModel loaded = ReadModel(QString::fromStdString(args->model));
        TLumoModel& model = *loaded.Model;
        const int option = FindOption(model, QString::fromStdString(args->option));
        const TDistributionResult result = EvaluateOptionDistribution(
            model, option, EvaluationMethodOf(QString::fromStdString(args->method)));
        WriteOutput(QString::fromStdString(args->out),
                    args->json ? DistributionToJson(result) : DistributionToText(result).toUtf8());
        status = ExitOk;
    });
}

} // namespace lumo::cli
