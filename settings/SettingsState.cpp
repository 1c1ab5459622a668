#include "settings/SettingsStore.h"

QString g_sAppName;
QString g_sIniFile;
int32_t g_lSaveMode = 0;
