// lumo-cli compare: the comparison of options with a reference option.
#include "cli/CliCommands.h"
#include "cli/CliModel.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

#include <QStringList>

namespace lumo::cli {

void RegisterCompare(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand("compare", "Comparison of options");
    struct Args {
        std::string model;
        std::string options;
        ReportOutputArgs output;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("--options", args->options,
                    "Comma-separated options, the reference option first: names or @N")
        ->required();
    AddReportOutputOptions(sub, args->output);
    sub->callback([args, &status] {
        const QString file = QString::fromStdString(args->model);
        TLoadedModel loaded = ReadModel(file);
        TLumoModel& model = *loaded.Model;
        intarray options;
        for (const QString& name : QString::fromStdString(args->options).split(QChar(',')))
            options.push_back(FindOption(model, name));
        const TFont font = ReportFont(model);
        const TPen pen;
        const auto report =
            CreateCompareReport(&model, options, &font, &pen, ReportContextFor(file));
        WriteReportOutput(report.get(), args->output);
        status = ExitOk;
    });
}

} // namespace lumo::cli
