#pragma once

// Windows that the main window opens but that do not exist yet. Each command has one
// entry point here; the main window disables the items of a command that is not
// available, and the entry point of such a command does nothing.
enum class PendingCommand {
    PrinterSetupWizard, // frmAutoPrtWiz1: menus "Printer Setup" and "Printer Setup Wizard"
    MarginSetup,        // frmFix3: menu "Margin Setup", toolbar "Margin Setup"
    AutoRepeatWizard,   // frmAutoRepWiz1: menu "AutoRepeat Wizard"
    FontPage,           // frmAutoRepWiz7 with Finish as its only way on: toolbar "Font Setup"
    Options,            // frmOptionsPage: menu "Options ..."
    About,              // frmAbout: menu "About ..."
};

bool IsCommandAvailable(PendingCommand command);

// Each shows its window modally and returns when it has closed.
void ShowPrinterSetupWizard();
void ShowMarginSetup();
void ShowAutoRepeatWizard();
void ShowFontPageFinishOnly();
void ShowOptionsPage();
void ShowAboutBox();
