// lumo-cli explain: the selective explanation of an option (its weak and strong points).
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

namespace lumo::cli {

// Registers "explain". The callback reads the model, resolves the option by name or @N, builds the
// selective explanation report and passes it to WriteReportOutput, which takes the format and
// destination from the options that AddReportOutputOptions adds.
void RegisterExplain(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand("explain", "Selective explanation of an option");
    struct TExplainArgs {
        std::string Model;
        std::string From;
        std::string Option;
        TReportOutputArgs Output;
    };
    auto args = std::make_shared<TExplainArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--option", args->Option, "The option: its name or @N (1-based position)")
        ->required();
    AddReportOutputOptions(sub, args->Output);
    sub->callback([args, &AStatus] {
        // The model's file name is used twice: for reading and for ReportContextFor.
        const QString file = QString::fromStdString(args->Model);
        TLoadedModel loaded = ReadModel(file, QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        const int option = FindOption(model, QString::fromStdString(args->Option));
        const TFont font = ReportFont(model);
        // The font and the pen are locals passed to CreateSelExplReport by address. They live
        // until the callback ends, so they outlast WriteReportOutput.
        const TPen pen;
        const auto report =
            CreateSelExplReport(&model, option, &font, &pen, ReportContextFor(file));
        WriteReportOutput(model, report.get(), args->Output);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
