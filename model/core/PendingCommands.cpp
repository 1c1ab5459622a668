/*
 * Keeps one function slot per pending command, filled by InstallCommand; RunCommand calls the
 * installed function, or else a stub that prints an unavailable window's note to stderr and
 * answers false, or answers true for the margins question.
 */
#include "core/PendingCommands.h"

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t CommandCount = std::size_t(PendingCommand::Count);

std::array<std::function<bool()>, CommandCount> &installed()
{
    static std::array<std::function<bool()>, CommandCount> commands; // made on first use
    return commands;
}

bool notAvailable(const char *what)
{
    std::fprintf(stderr, "Vandrels: %s is not available in this version.\n", what);
    return false;
}

bool stub(PendingCommand command)
{
    switch (command) {
    case PendingCommand::PrinterSetupWizard: return notAvailable("the printer set-up wizard");
    case PendingCommand::MarginSetup: return notAvailable("the margin set-up");
    case PendingCommand::AreMarginsSetUp: return true;
    case PendingCommand::Count: break;
    }
    return false;
}

} // namespace

void InstallCommand(PendingCommand command, std::function<bool()> run)
{
    installed()[std::size_t(command)] = std::move(run);
}

// Available means a non-empty function is installed; installing an empty function makes the
// command fall back to its stub again.
bool IsCommandAvailable(PendingCommand command) { return bool(installed()[std::size_t(command)]); }

bool RunCommand(PendingCommand command)
{
    const std::function<bool()> &run = installed()[std::size_t(command)];
    return run ? run() : stub(command);
}
