// lumo-cli recompute: brings every decision function up to date, evaluates all options and
// writes the native model.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "model/LumoFunction.h"
#include "model/LumoModel.h"

#include <vector>

namespace lumo::cli {

void RegisterRecompute(CLI::App& app, int& status) {
    CLI::App* sub = app.add_subcommand(
        "recompute", "Bring every decision function up to date and save the model");
    struct Args {
        std::string model;
        std::string out;
    };
    auto args = std::make_shared<Args>();
    sub->add_option("MODEL", args->model, "Model file (- for standard input)")->required();
    sub->add_option("-o,--output", args->out, "Native model file to write (- for standard output)")
        ->required();
    sub->callback([args, &status] {
        TLoadedModel loaded = ReadModel(QString::fromStdString(args->model));
        TLumoModel& model = *loaded.Model;
        std::vector<TLumoFunction*> functions;
        model.ForEachAttribute([&functions](TLumoAttribute* att) {
            if (att->Funct() != nullptr && att->Funct()->Count() > 0)
                functions.push_back(att->Funct());
        });
        ProgressBar progress(QStringLiteral("Functions"), static_cast<qint64>(functions.size()));
        // As the function editor does after a change: consistency, derived rules, weights.
        for (size_t i = 0; i < functions.size(); ++i) {
            functions[i]->UpdateFunction(false);
            progress.Step(static_cast<qint64>(i + 1));
        }
        model.Evaluation();
        WriteModel(model, QString::fromStdString(args->out), mfLmo);
        status = ExitOk;
    });
}

} // namespace lumo::cli
