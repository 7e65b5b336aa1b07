// lumo-cli info: the model's name, its statistics line and the outline of its attribute tree.
#include "cli/CliCommands.h"
#include "cli/CliModelFiles.h"
#include "cli/CliSupport.h"

#include "formats/TreeExports.h"
#include "model/LumoModel.h"
#include "model/LumoModelStatus.h"

namespace lumo::cli {

// Registers the info subcommand. The arguments live in a shared object that the callback captures
// by copy, because CLI11 fills the fields and runs the callback only after this function has
// returned.
void RegisterInfo(CLI::App& AApp, int& AStatus) {
    CLI::App* sub =
        AApp.add_subcommand("info", "Print the model's name, statistics and tree outline");
    struct TInfoArgs {
        std::string Model;
        std::string From;
    };
    auto args = std::make_shared<TInfoArgs>();
    AddModelInput(sub, args->Model, args->From);
    sub->callback([args, &AStatus] {
        const TLoadedModel loaded =
            ReadModel(QString::fromStdString(args->Model), QString::fromStdString(args->From));
        const TLumoModel& m = *loaded.Model;
        // The whole output is built as one text and printed with a single call. It holds the name,
        // then the statistics line, then one line per outline entry, each ending in a newline.
        QString text = m.Name() + u'\n' + StatisticsText(m.Statistics()) + u'\n';
        for (const QString& line : TreeTabLines(m))
            text += line + u'\n';
        PrintOut(text);
        AStatus = exitOk;
    });
}

} // namespace lumo::cli
