#pragma once

#include <QString>

class WorkbookReader;

// The document-file error flag.
extern bool g_bError;
// The last reading kept what it could of a file with lines it could not read: the
// document then differs from its file and counts as changed.
extern bool g_bReadWithErrors;

// The workbook the open road has open while the user picks a worksheet; nullptr when none.
extern WorkbookReader *g_oWorkbook;
// The worksheet picked in frmSelectSheet; empty for none.
extern QString g_sSelectedSheet;
