#pragma once

#include "platform/RuntimeError.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class IniText;

// The settings store's module state and the program's only way to settings.
extern QString g_sAppName;  // application name: key of every setting, base name of the INI file
extern QString g_sIniFile;  // full path of the INI file; empty until set
extern int32_t g_lSaveMode; // 1 = INI file, 0 = registry

// The INI file's path: the program folder, "/" and g_sAppName with ".ini".
QString IniFilePath();

// Each reports its own failures (beep and message box) and returns False / "Error!".
bool SaveSetting(const QString &appName, const QString &section, const QString &key, const QString &value,
                 bool asInteger = false);
QString ReadSetting(const QString &appName, const QString &section, const QString &key,
                    const QString &defaultValue, bool asInteger = false);
// The value stored under the key, or nullopt when there is none. Never writes (ReadSetting
// stores the default of a missing key); a failure is reported as above and gives nullopt.
std::optional<QString> ReadStoredSetting(const QString &appName, const QString &section, const QString &key);
bool DeleteSetting(const QString &appName, const QString &section, const QString &key);

// While one lives, the INI file's changes are gathered and written once, when the outermost
// ends: a load that stores the defaults of many missing keys rewrites (and syncs) the file
// once, not once per key. Reads in between see the changes.
class SettingsWriteBatch
{
public:
    SettingsWriteBatch();
    ~SettingsWriteBatch();
    SettingsWriteBatch(const SettingsWriteBatch &) = delete;
    SettingsWriteBatch &operator=(const SettingsWriteBatch &) = delete;

    // Whether one is open.
    static bool Open();
    // A change that the open batch takes with its own (reads see it at once) and whose
    // writer hears how the write went: `written` is called once the batch has written the
    // file (an empty text) or failed to (why). A failure is then told by `written` alone,
    // and the run keeps the batch's changes in memory.
    static void Add(std::function<bool(IniText &)> change, std::function<void(const QString &error)> written);
};

// A settings file this run cannot read or write: told once (beep and box, with the file's
// path and the system's reason) by the store, which then keeps the run's settings in memory.
void ReportSettingsFileFailure(const RuntimeError &error);
