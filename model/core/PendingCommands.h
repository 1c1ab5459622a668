#pragma once

#include <functional>

// Windows and steps that the program reaches but that are not built yet, each with one
// entry here. The piece that builds one installs it at start-up (InstallCommand); until
// then its stub runs: a window notes on stderr that it is not available, a step answers as
// listed. The main window disables the items of a window that is not installed.
enum class PendingCommand {
    PrinterSetupWizard, // frmAutoPrtWiz1: menus "Printer Setup", "Printer Setup Wizard", start-up
    MarginSetup,        // frmFix3: menu and toolbar "Margin Setup", start-up
    AreMarginsSetUp,    // whether the stationery has default margins; stub answers true, so
                        // that start-up offers no window it cannot show
    Count               // not a command: how many there are
};

// A window runs modally and returns when it has closed; its answer is whether it was shown.
void InstallCommand(PendingCommand command, std::function<bool()> run);
bool IsCommandAvailable(PendingCommand command);
bool RunCommand(PendingCommand command);

// The windows' entry points, as the menus call them.
inline void ShowPrinterSetupWizard() { RunCommand(PendingCommand::PrinterSetupWizard); }
inline void ShowMarginSetup() { RunCommand(PendingCommand::MarginSetup); }
