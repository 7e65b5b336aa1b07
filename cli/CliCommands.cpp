#include "cli/CliCommands.h"

#include "cli/CliSupport.h"

namespace lumo::cli {

namespace {

struct PendingCommand {
    const char* name;
    const char* description;
};

// Commands whose machinery has not been built into this program yet: they are listed so that
// scripts see the whole interface, and answer with a usage status.
const PendingCommand kPendingCommands[] = {
    {"generate", "Search for the smallest changes of an option that reach another value"},
};

void RegisterPending(CLI::App& app, int& status, const PendingCommand& command) {
    CLI::App* sub = app.add_subcommand(command.name, command.description);
    sub->allow_extras();
    sub->prefix_command();
    sub->callback([&status, name = QString::fromLatin1(command.name)] {
        PrintError(QStringLiteral("the command \"%1\" is not available yet").arg(name));
        status = ExitUsage;
    });
}

} // namespace

void RegisterCommands(CLI::App& app, int& status) {
    // Each built command registers itself here, in the order of the help text; a command that
    // is not built yet keeps its pending entry.
    RegisterInfo(app, status);
    RegisterConvert(app, status);
    RegisterRecompute(app, status);
    RegisterEvaluate(app, status);
    RegisterFunction(app, status);
    RegisterReport(app, status);
    RegisterPlusMinus(app, status);
    RegisterExplain(app, status);
    RegisterCompare(app, status);
    for (const PendingCommand& command : kPendingCommands)
        RegisterPending(app, status, command);
    RegisterDistribution(app, status);
}

} // namespace lumo::cli
