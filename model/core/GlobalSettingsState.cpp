/*
 * Defines the settings, folder paths and last answer as globals, each starting false, empty or
 * zero.
 */
#include "core/GlobalSettings.h"

bool g_bAskBeforeDelete = false;
bool g_bStartWithSetup = false;
QString g_sStationeryType;
QString g_sPageSize;
int16_t g_iOptType = 0;
QString g_sPrinter;
int16_t g_iNoOfFields = 0;

QString g_sApplicationPath;
QString g_sImagesPath;
QString g_sLablesPath;

int g_iResponse = 0;
