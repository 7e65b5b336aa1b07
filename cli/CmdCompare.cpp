// lumo-cli compare: the comparison of options with a reference option.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"
#include "cli/UsageError.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

#include <QStringList>

namespace lumo::cli {

// Comparison of options against a reference option, written by the shared report output.
void RegisterCompare(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand("compare", "Comparison of options");
    struct TCompareArgs {
        std::string Model;
        std::string From;
        std::string Options;
        TReportOutputArgs Output;
    };
    // The arguments live in a shared object held by the callback, because CLI11 fills these fields
    // after this function returns and runs the callback later.
    auto args = std::make_shared<TCompareArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--options", args->Options,
                    "Comma-separated options, the reference option first: names or @N")
        ->required();
    AddReportOutputOptions(sub, args->Output);
    sub->callback([args, &AStatus] {
        const QString file = QString::fromStdString(args->Model);
        TLoadedModel loaded = ReadModel(file, QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        intarray options;
        // Each comma-separated piece goes through FindOption in order, so the first is the
        // reference: "A,@2" gives A's index, then 1. An empty piece, as from a trailing comma,
        // raises an unknown option error.
        for (const QString& name : QString::fromStdString(args->Options).split(QChar(',')))
            options.push_back(FindOption(model, name));
        // Naming only one option is a usage error.
        if (options.size() < 2)
            throw EUsageError(QStringLiteral(
                "--options: name the reference option and at least one option to compare with it"));
        const TFont font = ReportFont(model);
        const TPen pen;
        WriteReportOutput(
            model,
            [&] {
                // WriteReportOutput may call this builder several times for the text width.
                // Capturing model, options, font and pen by reference holds because that call ends
                // within the callback.
                return CreateCompareReport(&model, options, &font, &pen, ReportContextFor(file));
            },
            args->Output);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
