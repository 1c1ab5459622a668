#pragma once

#include <QString>
#include <functional>

class WorkbookReader;

// The document-file error flag.
extern bool g_bError;

// The workbook the open road has open while the user picks a worksheet; nullptr when none.
extern WorkbookReader *g_oWorkbook;
// The worksheet picked in frmSelectSheet; empty for none.
extern QString g_sSelectedSheet;

// The worksheet chooser, which the windows layer installs: shown modally, it lists the
// worksheets of g_oWorkbook and leaves the pick in g_sSelectedSheet. Without it no
// worksheet is picked.
using SheetChooserService = std::function<void()>;
void InstallSheetChooser(SheetChooserService service);
void ChooseSheet();
