#include "files/FileState.h"

bool g_bError = false;
WorkbookReader *g_oWorkbook = nullptr;
QString g_sSelectedSheet;
