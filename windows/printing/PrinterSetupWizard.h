#pragma once

class QWidget;

// The printer set-up wizard, from page 1 until a page ends it. Each page is shown as a
// fresh window; the page an action asks for follows when the page before has closed.
void RunPrinterSetupWizard(QWidget *parent);

// Installs the printer set-up wizard, the margin set-up and the default-margins check as
// the program's commands.
void InstallPrinterSetupWindows();
