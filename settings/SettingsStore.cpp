/*
 * Entry points the program uses for settings. Each call first copies g_lSaveMode into g_oSetting,
 * so the store object follows the current selector, and then calls the store. Any RuntimeError is
 * turned into a beep and a critical message box: saves and deletes then return false, and reads
 * return "Error!" or nullopt. The application-name parameter is ignored, and g_sAppName is used
 * wherever a name is needed.
 */
#include "settings/SettingsStore.h"
#include "platform/MessageBox.h"
#include "settings/RegistrySettings.h"
#include "platform/Values.h"
#include "settings/CSetting.h"

namespace {

// Writes and deletes use the same "Error getting setting" heading; `more` is appended after the
// error's description.
void reportFailure(const RuntimeError &e, const QString &more = QString())
{
    Beep();
    MsgBox(QStringLiteral("Error getting setting: ") + QString::number(e.number) + QStringLiteral(", ") + e.description
               + more,
           Msg::Critical, g_sAppName);
}

// Must run before every g_oSetting call, because SetSaveMode is the only link between the store
// object and g_lSaveMode.
void followSelector() { g_oSetting.SetSaveMode(g_lSaveMode); }

} // namespace

void ReportSettingsFileFailure(const RuntimeError &error)
{
    reportFailure(error, QStringLiteral("\nVandrels keeps the settings of this run in memory; they are lost when the "
                                        "program ends."));
}

bool SaveSetting(const QString &, const QString &section, const QString &key, const QString &value, bool asInteger)
{
    try {
        followSelector();
        // A non-numeric value given for an integer save is refused with a message; nothing is
        // written, yet the call still returns true.
        if (!asInteger) {
            g_oSetting.SaveSettingStr(section, key, value);
        } else if (IsNumeric(value)) {
            g_oSetting.SaveSettingInt(section, key, CInt(value));
        } else {
            Beep();
            MsgBox(QStringLiteral("You must enter a numeric value to save as Integer"));
        }
        return true;
    } catch (const RuntimeError &e) {
        reportFailure(e);
        return false;
    }
}

QString ReadSetting(const QString &, const QString &section, const QString &key, const QString &defaultValue,
                    bool asInteger)
{
    try {
        followSelector();
        if (asInteger) {
            // The default is checked first, because GetSettingInt takes the default as an int16_t
            // made by CInt.
            if (!IsNumeric(defaultValue)) {
                Beep();
                MsgBox(QStringLiteral("You must enter a numeric value in the Default value field."), Msg::Critical,
                       g_sAppName);
                return QStringLiteral("Error!");
            }
            return QString::number(g_oSetting.GetSettingInt(section, key, CInt(defaultValue)));
        }
        // The value read stays good when only storing the default failed: that failure
        // is reported, and the caller goes on with the value.
        RuntimeError storeError(0, QString());
        const QString value = g_oSetting.GetSettingStr(section, key, defaultValue, &storeError);
        // A number still at 0 marks that storing the default did not fail.
        if (storeError.number != 0)
            reportFailure(storeError);
        return value;
    } catch (const RuntimeError &e) {
        reportFailure(e);
        return QStringLiteral("Error!");
    }
}

std::optional<QString> ReadStoredSetting(const QString &, const QString &section, const QString &key)
{
    try {
        followSelector();
        // Never writes, so a missing key stays missing; nullopt stands for both a missing key and
        // a failure already reported.
        return g_oSetting.FindSettingStr(section, key);
    } catch (const RuntimeError &e) {
        reportFailure(e);
        return std::nullopt;
    }
}

bool DeleteSetting(const QString &, const QString &section, const QString &key)
{
    try {
        followSelector();
        // Any mode other than 1 goes to the registry store. DeleteRegSetting's false result is not
        // checked, since it shows its own failures, so true comes back whenever nothing raised.
        if (g_lSaveMode != 1)
            DeleteRegSetting(g_sAppName, section, key);
        else
            g_oSetting.DeleteKey(section, key);
        return true;
    } catch (const RuntimeError &e) {
        reportFailure(e);
        return false;
    }
}
