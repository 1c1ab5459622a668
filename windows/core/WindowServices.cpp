/*
 * Calls the install function of each window service once, in a fixed order: message boxes and the
 * beep first, the printed report's target last.
 */
#include "core/WindowServices.h"
#include "document/SearchWindow.h"
#include "files/ProgressWindowWidget.h"
#include "files/SheetChooser.h"
#include "printing/PrintTarget.h"
#include "services/FileDialogWidget.h"
#include "services/MessageBoxWidget.h"
#include "services/SystemPrinters.h"

void InstallWindowServices()
{
    InstallMessageBoxWidgets();
    InstallFileDialogWidget();
    InstallSystemPrinters();
    InstallSearchWindows();
    InstallSheetChooserWindow();
    InstallProgressWindowWidget();
    PrintTarget::Install();
}
