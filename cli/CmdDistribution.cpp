// lumo-cli distribution: evaluates one option with the set and distribution engine.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "engines/DistributionRun.h"
#include "model/LumoModel.h"

namespace lumo::cli {

// Registers the "distribution" subcommand. The callback sets AStatus to exitOk only after the
// output is written, so a throw from reading the model, finding the option or writing leaves
// AStatus as the caller set it.
void RegisterDistribution(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand("distribution",
                                        "Evaluate an option with the set and distribution engine");
    struct TDistributionArgs {
        std::string Model;
        std::string From;
        std::string Option;
        std::string Method = "set";
        bool Json = false;
        std::string Format;
        std::string Out;
    };
    // The arguments are held in a shared_ptr that the callback copies, so the fields that CLI11
    // binds by reference stay alive after RegisterDistribution returns and until the callback
    // runs.
    auto args = std::make_shared<TDistributionArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--option", args->Option, "Option: its name or @N, its 1-based position")
        ->required();
    sub->add_option("--method", args->Method,
                    "Evaluation method: set (value sets, default), prob (probabilities), fuzzy "
                    "or fuzzynorm (fuzzy sets, normalised)")
        ->check(CLI::IsMember({"set", "prob", "fuzzy", "fuzzynorm"}));
    auto* json =
        sub->add_flag("--json", args->Json, "Write JSON instead of one line per attribute");
    // --format json and --json mean the same thing. excludes rejects giving both, and the output
    // step treats either one as a choice of JSON.
    sub->add_option("--format", args->Format, "text (default) or json, as --json")
        ->check(CLI::IsMember({"text", "json"}))
        ->excludes(json);
    sub->add_option("-o,--output", args->Out, "File to write (standard output by default)");
    sub->callback([args, &AStatus] {
        TLoadedModel loaded =
            ReadModel(QString::fromStdString(args->Model), QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        const int option = FindOption(model, QString::fromStdString(args->Option));
        // The method has already passed the IsMember check, so EvaluationMethodOf only ever sees
        // set, prob, fuzzy or fuzzynorm.
        const TDistributionResult result = EvaluateOptionDistribution(
            model, option, EvaluationMethodOf(QString::fromStdString(args->Method)));
        // Text is converted to UTF-8 bytes, while JSON is passed on as DistributionToJson returns
        // it. An empty Out goes to standard output, as the option's help says.
        WriteOutput(QString::fromStdString(args->Out), args->Json || args->Format == "json"
                                                           ? DistributionToJson(result)
                                                           : DistributionToText(result).toUtf8());
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
