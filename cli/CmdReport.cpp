// lumo-cli report: the model report as paginated text, tab-separated data or HTML.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliReportOutput.h"
#include "cli/CliSupport.h"
#include "cli/UsageError.h"

#include "model/LumoModel.h"
#include "reports/LumoRpt.h"

#include <QStringList>

namespace lumo::cli {

namespace {

// The parts named by a comma-separated list of the numbers 0 to 7.
TByteSet ParseParts(const QString& AList) {
    TByteSet parts;
    // Each piece is trimmed and must parse as an integer from rpDescription to rpEvaluation. For
    // example, " 1, 7" gives parts 1 and 7. "1,,2" fails on its empty piece, and "8" is out of
    // range. A repeated number is simply included again.
    for (const QString& piece : AList.split(QChar(','))) {
        bool ok = false;
        const int part = piece.trimmed().toInt(&ok);
        if (!ok || part < rpDescription || part > rpEvaluation)
            throw EUsageError(
                QStringLiteral("\"%1\" is not a report part (use the numbers 0 to 7)").arg(piece));
        parts.Include(part);
    }
    return parts;
}

} // namespace

void RegisterReport(CLI::App& AApp, int& AStatus) {
    CLI::App* sub =
        AApp.add_subcommand("report", "Write the model report as text, tab data or HTML");
    struct TReportArgs {
        std::string Model;
        std::string From;
        std::string Parts;
        TReportOutputArgs Output;
    };
    auto args = std::make_shared<TReportArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("--parts", args->Parts,
                    "Comma-separated report parts: 0 description, 1 tree, 2 scales, 3 scale "
                    "descriptions, 4 function summary, 5 decision rules, 6 weights, 7 evaluation "
                    "results (default: the model's selected reports)");
    AddReportOutputOptions(sub, args->Output);
    sub->callback([args, sub, &AStatus] {
        // Whether --parts was given is asked of CLI11, not read from the string. The list is also
        // parsed before the model is read, so a bad list fails without any reading.
        const bool partsGiven = sub->count("--parts") > 0;
        const TByteSet given =
            partsGiven ? ParseParts(QString::fromStdString(args->Parts)) : TByteSet();
        const QString file = QString::fromStdString(args->Model);
        TLoadedModel loaded = ReadModel(file, QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        // Without --parts, the model's own selected reports are used.
        TByteSet parts = partsGiven ? given : model.Settings().SelectedReports();
        // The chart is removed in both cases. A selection holding only the chart therefore ends
        // empty and leads to the usage error below.
        parts.Exclude(rpChart); // no window, no chart
        if (parts.Empty())
            throw EUsageError(QStringLiteral("no report parts are selected (use --parts)"));
        const TFont font = ReportFont(model);
        const TPen pen;
        // The report is passed as a function that builds it, so WriteReportOutput decides when it
        // is created. The lambda captures model, parts, font and pen by reference; they stay alive
        // because the call returns before the callback ends.
        WriteReportOutput(
            model,
            [&] { return CreateModelReport(&model, parts, &font, &pen, ReportContextFor(file)); },
            args->Output);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
