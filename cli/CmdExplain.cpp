// lumo-cli explain: the selective explanation of an option (its weak and strong points).
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

namespace lumo::cli {

void RegisterExplain(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand("explain", "Selective explanation of an option");
    struct Args {
        std::string model;
        std::string option;
        ReportOutputArgs output;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--option", args->option, "The option: its name or @N (1-based position)")
        ->required();
    AddReportOutputOptions(sub, args->output);
    sub->callback([args, &status] {
        const QString file = QString::fromStdString(args->model);
        TLoadedModel loaded = ReadModel(file);
        TLumoModel& model = *loaded.Model;
        const int option = FindOption(model, QString::fromStdString(args->option));
        const TFont font = ReportFont(model);
        const TPen pen;
        const auto report =
            CreateSelExplReport(&model, option, &font, &pen, ReportContextFor(file));
        WriteReportOutput(report.get(), args->output);
        status = ExitOk;
    });
}

} // namespace lumo::cli
