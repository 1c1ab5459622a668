#pragma once

#include <QString>

class WorkbookReader;

// The document-file error flag.
extern bool g_bError;

// The workbook the open road has open while the user picks a worksheet; nullptr when none.
extern WorkbookReader *g_oWorkbook;
// The worksheet picked in frmSelectSheet; empty for none.
extern QString g_sSelectedSheet;
