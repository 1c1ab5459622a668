/*
 * Holds the settings globals shared by the store and its callers, and builds the INI file's path
 * from them.
 */
#include "settings/SettingsStore.h"
#include "platform/Application.h"

QString g_sAppName;
QString g_sIniFile;
int32_t g_lSaveMode = 0;

QString IniFilePath()
{
    QString folder = App::Path();
    // Adds the slash only when it is missing, e.g. folder "/opt/app" and name "X" give
    // "/opt/app/X.ini".
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder + g_sAppName + QStringLiteral(".ini");
}
