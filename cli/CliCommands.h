#pragma once
// The commands of lumo-cli. Each command registers itself on the application and, when it runs,
// stores its exit status in the shared status.

#include <CLI/CLI.hpp>

namespace lumo::cli {

/// Adds every command to app; a command that runs sets status to its exit status.
void RegisterCommands(CLI::App& app, int& status);

} // namespace lumo::cli
