#pragma once
// The commands of lumo-cli. Each command lives in its own Cmd*.cpp file with a Register function
// that adds it to the application; when it runs, it stores its exit status in the shared status.

#include <CLI/CLI.hpp>

namespace lumo::cli {

/// Adds every command to app; a command that runs sets status to its exit status.
void RegisterCommands(CLI::App& app, int& status);

void RegisterInfo(CLI::App& app, int& status);
void RegisterConvert(CLI::App& app, int& status);
void RegisterRecompute(CLI::App& app, int& status);
void RegisterEvaluate(CLI::App& app, int& status);
void RegisterFunction(CLI::App& app, int& status);
void RegisterReport(CLI::App& app, int& status);
void RegisterPlusMinus(CLI::App& app, int& status);
void RegisterExplain(CLI::App& app, int& status);
void RegisterCompare(CLI::App& app, int& status);
void RegisterGenerate(CLI::App& app, int& status);
void RegisterDistribution(CLI::App& app, int& status);

} // namespace lumo::cli
