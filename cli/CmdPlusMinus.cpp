// lumo-cli plusminus: the plus/minus-1 analysis of an option on an attribute, as its report.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"

#include "base/Lists.h"
#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

namespace lumo::cli {

void RegisterPlusMinus(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand("plusminus", "Plus/minus-1 analysis of an option");
    struct Args {
        std::string model;
        std::string option;
        std::string attribute;
        ReportOutputArgs output;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--option", args->option, "The option: its name or @N (1-based position)")
        ->required();
    sub->add_option("--attribute", args->attribute,
                    "The analysed attribute: its name or a path of names joined by /")
        ->required();
    AddReportOutputOptions(sub, args->output);
    sub->callback([args, &status] {
        const QString file = QString::fromStdString(args->model);
        TLoadedModel loaded = ReadModel(file);
        TLumoModel& model = *loaded.Model;
        const int option = FindOption(model, QString::fromStdString(args->option));
        TLumoAttribute* att = FindAttribute(model, QString::fromStdString(args->attribute));
        if (model.Evaluate())
            model.Evaluation();
        TStrList val;
        TStrList low;
        TStrList high;
        att->Sensitivity(option, val, low, high);
        const TFont font = ReportFont(model);
        const TPen pen;
        const auto report = CreatePlusMinusReport(&model, option, val, low, high, &pen, &font,
                                                  ReportContextFor(file));
        WriteReportOutput(report.get(), args->output);
        status = ExitOk;
    });
}

} // namespace lumo::cli
