/*
 * Stores settings as text values in the registry store, one key per section under the
 * application's key path, and lists sections or keys for either back end. Writes go through
 * WriteKeyValue, which raises RuntimeError when a key or value cannot be written. The exception is
 * a store that holds the run's changes in memory: there the failure is told once through
 * TellSettingsKeptInMemory and the write counts as done. Reads go through ReadKeyValue, which
 * raises on a failure of the store's file, so QueryKeyValue never stores a default over data it
 * could not read. Deletions show their failures in an exclamation box and return false instead of
 * raising, and ListSettings fills the shared g_vSectionList or g_vKeyList.
 */
#include "settings/RegistrySettings.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

QStringList g_vSectionList;
SettingPairs g_vKeyList;

namespace {

// The one number of every error writeError builds, whichever call failed.
constexpr long kWriteError = ErrorNumber::ObjectErrorBase + 101;

// A blank section gives the application key itself; otherwise the trimmed section is joined with a
// backslash, e.g. section " Fonts " gives ApplicationKeyPath(appName) + "\Fonts".
QString sectionKeyPath(const QString &appName, const QString &section)
{
    const QString s = Trim(section);
    return s.isEmpty() ? ApplicationKeyPath(appName) : ApplicationKeyPath(appName) + u'\\' + s;
}

// The store's answer as one failure; the file's own problem, when it was the cause, follows
// the platform's code so that the user learns what to repair.
void showFailure(const QString &heading, const QString &keyLine, const QString &codeLine, const QString &problem)
{
    // The message is the heading, then the key or path, then the code, and the file's problem only
    // when the store named one.
    QString text = heading + u'\n' + keyLine + u'\n' + codeLine;
    if (!problem.isEmpty())
        text += u'\n' + problem;
    MsgBox(text, Msg::Exclamation, g_sAppName);
}

QString returned(long code) { return QStringLiteral("DLL Returned=") + QString::number(code); }

void showOpenFailure(const QString &where, long code, const QString &problem)
{
    showFailure(QStringLiteral("Error Opening Registry Key Entry:"), QStringLiteral("Key/Path=") + where,
                returned(code), problem);
}

// Builds the error without throwing, so WriteKeyValue can hold it to tell later while it goes on
// setting the value.
RuntimeError writeError(const char *call, const char *description, const QString &problem)
{
    QString text = QLatin1String(description);
    if (!problem.isEmpty())
        text += QStringLiteral(": ") + problem;
    return RuntimeError(kWriteError, text, g_sAppName + QStringLiteral(": ") + QLatin1String(call));
}

[[noreturn]] void raiseWriteError(const char *call, const char *description, const QString &problem)
{
    throw writeError(call, description, problem);
}

// These codes mean the store's file itself could not be used, as opposed to a missing key or
// value.
bool isFileFailure(long code) { return code == Reg::BadDb || code == Reg::CantRead || code == Reg::CantWrite; }

// The settings store's view of the registry store: as the INI file, one that cannot be
// written is kept in memory for the run from its first failed change on.
RegistryStore settingsStore() { return RegistryStore(RegistryStore::Location(), WhenUnwritable::KeepInMemory); }

// A change that `code` says was not written but that the run keeps in memory: told once,
// here, and the change counts as done.
bool keptInMemory(const RegistryStore &store, long code, long number, const QString &prefix, const char *source)
{
    // Only CantWrite on a store that holds its changes in memory counts as kept. Any other code,
    // or CantWrite on a store not held in memory, stays a failure for the caller to show.
    if (code != Reg::CantWrite || !store.heldInMemory())
        return false;
    TellSettingsKeptInMemory(number, prefix, source, RuntimeError(code, store.fileProblem()));
    return true;
}

} // namespace

QString ApplicationKeyPath(const QString &appName)
{
    return QStringLiteral("SOFTWARE\\Marrowfield Series\\") + Trim(appName);
}

int WriteKeyValue(long root, const QString &keyPath, const QString &data, const QString &valueName, int valueType)
{
    RegistryStore store = settingsStore();
    int disposition = 0;
    // Only HKEY_LOCAL_MACHINE and REG_SZ are accepted; any other root or type raises before the
    // store is touched.
    if (root != Reg::HKEY_LOCAL_MACHINE)
        raiseWriteError("RegCreateKeyEx", "Cannot Create Registry path", QString());
    // A store that cannot be written keeps the run's changes in memory: its first failure
    // is told, once, and the value is set all the same.
    std::optional<RuntimeError> kept;
    // When createKey fails on a store held in memory, disposition keeps its 0, so SaveRegSetting
    // then returns false even though the value was set.
    if (store.createKey(keyPath, &disposition) != Reg::Success) {
        if (!store.heldInMemory())
            raiseWriteError("RegCreateKeyEx", "Cannot Create Registry path", store.fileProblem());
        kept = writeError("RegCreateKeyEx", "Cannot Create Registry path", store.fileProblem());
    }
    if (valueType != Reg::REG_SZ)
        raiseWriteError("RegSetValueEx", "Cannot set Registry value", QString());
    if (store.setValue(keyPath, valueName, data) != Reg::Success) {
        if (!store.heldInMemory())
            raiseWriteError("RegSetValueEx", "Cannot set Registry value", store.fileProblem());
        // When both steps fail in memory mode, the setValue error replaces the createKey one, so
        // only one failure is told.
        kept = writeError("RegSetValueEx", "Cannot set Registry value", store.fileProblem());
    }
    // Told only after both steps, so each write tells at most one failure and does so after the
    // value is already set in memory.
    if (kept)
        TellSettingsKeptInMemory(CSettingError::Write, QStringLiteral("Error writing Setting "),
                                 "CSetting.SaveSettingStr", *kept);
    return disposition;
}

int SetKeyValue(long root, const QString &keyPath, const QString &data, const QString &valueName, int valueType)
{
    return WriteKeyValue(root, keyPath, data, valueName, valueType);
}

QString ReadKeyValue(long root, const QString &keyPath, const QString &valueName, int valueType)
{
    // Another root or type reads as missing ("") rather than raising.
    if (root != Reg::HKEY_LOCAL_MACHINE || valueType != Reg::REG_SZ)
        return QString();
    RegistryStore store = settingsStore();
    QString data;
    const long code = store.queryValue(keyPath, valueName, &data);
    // A store that cannot be read is not an empty one: reading on would store defaults
    // over whatever it holds.
    if (isFileFailure(code))
        throw RuntimeError(code, store.fileProblem(), QStringLiteral("ReadKeyValue"));
    // Any other code, such as a missing value, reads as "".
    return code == Reg::Success ? LTrim(data) : QString();
}

QString QueryKeyValue(long root, const QString &keyPath, const QString &defaultValue, const QString &valueName,
                      int valueType)
{
    const QString text = ReadKeyValue(root, keyPath, valueName, valueType);
    // An empty stored value counts as missing. With the probe default, an empty read returns "~~~"
    // and writes nothing; with default "10", a missing value has "10" written and returned.
    if (!text.isEmpty() || defaultValue == kRegistryProbe)
        return text.isEmpty() ? defaultValue : text;
    WriteKeyValue(root, keyPath, defaultValue, valueName, valueType);
    return defaultValue;
}

bool SaveRegSetting(const QString &appName, const QString &section, const QString &key, const QString &value)
{
    // True when WriteKeyValue returned a non-zero disposition.
    return SetKeyValue(Reg::HKEY_LOCAL_MACHINE, sectionKeyPath(appName, section), value, Trim(key)) != 0;
}

QString ReadRegSetting(const QString &appName, const QString &section, const QString &key, const QString &defaultValue)
{
    return QueryKeyValue(Reg::HKEY_LOCAL_MACHINE, sectionKeyPath(appName, section), defaultValue, Trim(key));
}

bool DeleteRegSetting(const QString &appName, const QString &section, const QString &key)
{
    const QString path = sectionKeyPath(appName, section);
    const QString name = Trim(key);
    // An empty trimmed key removes the section's whole key; otherwise only the named value is
    // removed.
    return name.isEmpty() ? DeleteRegKey(Reg::HKEY_LOCAL_MACHINE, path)
                          : DeleteKeyValue(Reg::HKEY_LOCAL_MACHINE, path, name);
}

QString DeleteRegSettings(const QString &appName, const QList<std::pair<QString, SettingPairs>> &sections)
{
    QList<RegistryStore::ValueAt> values;
    QStringList keys;
    // keys gets one path per section, even for a section with no pairs; values pairs each setting
    // with its section's path and the text it must still hold.
    for (const auto &[section, pairs] : sections) {
        keys.append(sectionKeyPath(appName, section));
        for (const auto &[name, data] : pairs)
            values.append({keys.back(), name, data});
    }
    // An empty list of sections returns "" without opening the store.
    if (keys.isEmpty())
        return QString();
    RegistryStore store = settingsStore();
    const long code = store.deleteValues(values, keys);
    if (code == Reg::Success)
        return QString();
    // The reason given is the file's problem when the store names one, otherwise "DLL Returned="
    // and the code.
    return store.fileProblem().isEmpty() ? returned(code) : store.fileProblem();
}

bool DeleteKeyValue(long root, const QString &keyPath, const QString &valueName)
{
    const QString where = keyPath + u'\\' + valueName;
    RegistryStore store = settingsStore();
    // A root other than HKEY_LOCAL_MACHINE is shown as an open failure with InvalidHandle.
    long code = root == Reg::HKEY_LOCAL_MACHINE ? store.openKey(keyPath) : Reg::InvalidHandle;
    if (code != Reg::Success) {
        showOpenFailure(where, code, store.fileProblem());
        return false;
    }
    // A deletion kept in memory is told once by keptInMemory and counts as done, giving true.
    if ((code = store.deleteValue(keyPath, valueName)) != Reg::Success
        && !keptInMemory(store, code, CSettingError::Delete, QStringLiteral("Error Deleting Key "), "DeleteKeyValue")) {
        showFailure(QStringLiteral("Error Deleting Registry Key Entry:"), QStringLiteral("Key=") + where,
                    returned(code), store.fileProblem());
        return false;
    }
    return true;
}

bool DeleteRegKey(long root, const QString &keyPath)
{
    RegistryStore store = settingsStore();
    long code = root == Reg::HKEY_LOCAL_MACHINE ? store.openKey(keyPath) : Reg::InvalidHandle;
    if (code != Reg::Success) {
        showOpenFailure(keyPath, code, store.fileProblem());
        return false;
    }
    if ((code = store.deleteKey(keyPath)) != Reg::Success
        && !keptInMemory(store, code, CSettingError::Delete, QStringLiteral("Error Deleting Key "), "DeleteRegKey")) {
        showFailure(QStringLiteral("Error Deleting Registry Key Entry:"), QStringLiteral("Key=") + keyPath,
                    code == Reg::AccessDenied ? QStringLiteral("Delete sub sections. [%1]").arg(code) : returned(code),
                    store.fileProblem());
        return false;
    }
    return true;
}

void ListSettings(const QString &appName, const QString &section, const QString &key)
{
    const QString s = Trim(section);
    const QString k = Trim(key);
    // Save mode 1 lists from the INI file through g_oSetting, whose errors reach the caller; any
    // other mode reads the registry store and shows failures instead.
    if (g_lSaveMode == 1) {
        if (s.isEmpty())
            g_vSectionList = g_oSetting.GetSectionNames();
        else
            g_vKeyList = g_oSetting.GetSettingAll(s);
        return;
    }

    // One reading of the store gives the whole listing, however long.
    const QString path = sectionKeyPath(appName, s);
    RegistryStore store = settingsStore();
    long code = Reg::Success;
    if (s.isEmpty()) {
        QStringList names;
        // Success replaces only the list asked for; the other global keeps its last listing.
        code = store.subkeyNames(path, &names);
        if (code == Reg::Success)
            g_vSectionList = names;
    } else {
        RegistryValues values;
        code = store.values(path, &values);
        if (code == Reg::Success) {
            g_vKeyList.clear();
            // The key's unnamed default value is no setting.
            for (const auto &[name, data] : std::as_const(values))
                if (!name.isEmpty())
                    g_vKeyList.append({name, data});
        }
    }
    // On failure only g_vSectionList is cleared, even when a key listing failed, and the path
    // shown has the trimmed key appended.
    if (code != Reg::Success) {
        g_vSectionList.clear();
        showOpenFailure(path + u'\\' + k, code, store.fileProblem());
    }
}
