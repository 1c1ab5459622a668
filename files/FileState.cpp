/*
 * Defines the file-state globals: both flags start false, with no workbook open and no sheet
 * picked.
 */
#include "files/FileState.h"

bool g_bError = false;
bool g_bReadWithErrors = false;
WorkbookReader *g_oWorkbook = nullptr;
QString g_sSelectedSheet;
