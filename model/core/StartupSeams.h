#pragma once

class QWidget;

// Steps of start-up whose windows, tables and stores the program does not have yet. Each
// reports on stderr that it is not available and does nothing; when the real piece
// lands, its seam here calls it (or goes, with its caller calling the real piece).
namespace StartupSeams {

// The settings editor frmSettings, shown modally for the command word SETTINGS.
// Returns false while it does not exist, so that start-up ends with a failure status.
bool ShowSettingsEditor();

// The month and day name tables of the AutoRepeat wizard.
void LoadMonthNames();
void LoadDayNames();

// Whether the current stationery has default margins (true while the margin set-up does
// not exist, so that start-up does not offer a window it cannot show).
bool AreMarginsSetUp();

// Printer set-up wizard page 1 (frmAutoPrtWiz1) and margin set-up (frmFix3), modal.
void ShowPrinterSetupWizard(QWidget *parent);
void ShowMarginSetup(QWidget *parent);

// Moves an old registry installation into the INI file; leaves the store selector at 1.
// Returns true unless an error occurred.
bool CopySettings2IniFile();

}
