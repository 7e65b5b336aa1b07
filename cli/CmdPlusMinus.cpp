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

void RegisterPlusMinus(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand("plusminus", "Plus/minus-1 analysis of an option");
    struct TPlusMinusArgs {
        std::string Model;
        std::string From;
        std::string Option;
        std::string Attribute;
        TReportOutputArgs Output;
    };
    // The shared object keeps the parsed fields alive for the callback, which CLI11 runs after
    // this function has returned.
    auto args = std::make_shared<TPlusMinusArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--option", args->Option, "The option: its name or @N (1-based position)")
        ->required();
    sub->add_option("--attribute", args->Attribute,
                    "The analysed attribute: its name or a path of names joined by /")
        ->required();
    AddReportOutputOptions(sub, args->Output);
    sub->callback([args, &AStatus] {
        const QString file = QString::fromStdString(args->Model);
        TLoadedModel loaded = ReadModel(file, QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        // Both the option and the attribute are resolved from the command-line texts before any
        // evaluation work is done.
        const int option = FindOption(model, QString::fromStdString(args->Option));
        TLumoAttribute* att = FindAttribute(model, QString::fromStdString(args->Attribute));
        // Evaluation runs only when Evaluate() returns true. Sensitivity below reads the model as
        // it then stands.
        if (model.Evaluate())
            model.Evaluation();
        TStrList val;
        TStrList low;
        TStrList high;
        // Sensitivity fills val, low and high for the option index. The three lists go unchanged
        // to CreatePlusMinusReport.
        att->Sensitivity(option, val, low, high);
        // The report receives the addresses of this font and pen. Both are locals of the callback,
        // and the report is written before they go out of scope.
        const TFont font = ReportFont(model);
        const TPen pen;
        const auto report = CreatePlusMinusReport(&model, option, val, low, high, &pen, &font,
                                                  ReportContextFor(file));
        // The format and destination are the ones chosen through the options added by
        // AddReportOutputOptions.
        WriteReportOutput(model, report.get(), args->Output);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
