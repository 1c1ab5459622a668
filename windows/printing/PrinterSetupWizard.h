#pragma once

class QWidget;

// The printer set-up wizard, from page 1 until a page ends it. Each page is shown as a
// fresh window; the page an action asks for follows when the page before has closed.
void RunPrinterSetupWizard(QWidget *parent);

// The menus' entries: the wizard and the margin set-up over the main window.
void ShowPrinterSetupWizard();
void ShowMarginSetup();
