#pragma once
// The commands of lumo-cli. Each command lives in its own Cmd*.cpp file with a Register function
// that adds it to the application; when it runs, it stores its exit status in the shared status.

#include <CLI/CLI.hpp>

namespace lumo::cli {

/// Adds every command to the application; a command that runs sets AStatus to its exit status.
void RegisterCommands(CLI::App& AApp, int& AStatus);

void RegisterInfo(CLI::App& AApp, int& AStatus);
void RegisterConvert(CLI::App& AApp, int& AStatus);
void RegisterRecompute(CLI::App& AApp, int& AStatus);
void RegisterEvaluate(CLI::App& AApp, int& AStatus);
void RegisterFunction(CLI::App& AApp, int& AStatus);
void RegisterReport(CLI::App& AApp, int& AStatus);
void RegisterPlusMinus(CLI::App& AApp, int& AStatus);
void RegisterExplain(CLI::App& AApp, int& AStatus);
void RegisterCompare(CLI::App& AApp, int& AStatus);
void RegisterGenerate(CLI::App& AApp, int& AStatus);
void RegisterDistribution(CLI::App& AApp, int& AStatus);

} // namespace lumo::cli
