#include "cli/CliCommands.h"

namespace lumo::cli {

void RegisterCommands(CLI::App& app, int& status) {
    // In the order of the help text.
    RegisterInfo(app, status);
    RegisterConvert(app, status);
    RegisterRecompute(app, status);
    RegisterEvaluate(app, status);
    RegisterFunction(app, status);
    RegisterReport(app, status);
    RegisterPlusMinus(app, status);
    RegisterExplain(app, status);
    RegisterCompare(app, status);
    RegisterGenerate(app, status);
    RegisterDistribution(app, status);
}

} // namespace lumo::cli
