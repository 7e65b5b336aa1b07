/*
 * Registers each lumo-cli subcommand on one application; all of them share the caller's status
 * variable, and whichever command runs sets it to its exit status.
 */
#include "cli/CliCommands.h"

namespace lumo::cli {

void RegisterCommands(CLI::App& AApp, int& AStatus) {
    // In the order of the help text.
    RegisterInfo(AApp, AStatus);
    RegisterConvert(AApp, AStatus);
    RegisterRecompute(AApp, AStatus);
    RegisterEvaluate(AApp, AStatus);
    RegisterFunction(AApp, AStatus);
    RegisterReport(AApp, AStatus);
    RegisterPlusMinus(AApp, AStatus);
    RegisterExplain(AApp, AStatus);
    RegisterCompare(AApp, AStatus);
    RegisterGenerate(AApp, AStatus);
    RegisterDistribution(AApp, AStatus);
}

} // namespace lumo::cli
