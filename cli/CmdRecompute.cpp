// lumo-cli recompute: brings every decision function up to date, evaluates all options and
// writes the native model.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"
#include "cli/ProgressBar.h"

#include "model/LumoFunction.h"
#include "model/LumoModel.h"

#include <vector>

namespace lumo::cli {

void RegisterRecompute(CLI::App& AApp, int& AStatus) {
    CLI::App* sub = AApp.add_subcommand(
        "recompute", "Bring every decision function up to date and save the model");
    struct TRecomputeArgs {
        std::string Model;
        std::string From;
        std::string Out;
    };
    auto args = std::make_shared<TRecomputeArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->add_option("-o,--output", args->Out,
                    "Model file to write; the extension chooses the format as for convert (.lmo, "
                    ".xml, .lif, .js, .gml, .tab; - for a native model on standard output)")
        ->required();
    sub->callback([args, &AStatus] {
        const QString out = QString::fromStdString(args->Out);
        // The output format is chosen from the output name before the model is read.
        const TModelFormat format = OutputModelFormat(out);
        TLoadedModel loaded =
            ReadModel(QString::fromStdString(args->Model), QString::fromStdString(args->From));
        TLumoModel& model = *loaded.Model;
        // Functions are collected before any update, so the progress bar knows the total from the
        // start. Attributes without a function, or whose function has a Count of 0, are left out.
        std::vector<TLumoFunction*> functions;
        model.ForEachAttribute([&functions](TLumoAttribute* att) {
            if (att->Funct() != nullptr && att->Funct()->Count() > 0)
                functions.push_back(att->Funct());
        });
        TProgressBar progress(QStringLiteral("Functions"), static_cast<qint64>(functions.size()));
        // As the function editor does after a change: consistency, derived rules, weights.
        for (size_t i = 0; i < functions.size(); ++i) {
            // Each function is updated in turn with false. The bar gets i + 1; for example, after
            // the third of ten functions it stands at 3 of 10.
            functions[i]->UpdateFunction(false);
            progress.Step(static_cast<qint64>(i + 1));
        }
        // Evaluation gets a new stage with an unknown total, so the bar shows only the label and
        // the time elapsed while Evaluation runs.
        progress.Restart(QStringLiteral("Evaluating"));
        model.Evaluation();
        // The bar is cleared from standard error before the model is written.
        progress.Finish();
        WriteModel(model, out, format);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
