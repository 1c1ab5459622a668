#include "core/RegistryMove.h"
#include "platform/IniFile.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "platform/RuntimeError.h"
#include "settings/RegistrySettings.h"
#include "settings/SettingsStore.h"

namespace {

// True when the section's key holds nothing more: no value, named or not, and no subkey.
bool sectionIsEmpty(const QString &section)
{
    RegistryStore store;
    const QString path = ApplicationKeyPath(g_sAppName) + u'\\' + section;
    RegistryValues values;
    QStringList subkeys;
    return store.values(path, &values) == Reg::Success && values.isEmpty()
           && store.subkeyNames(path, &subkeys) == Reg::Success && subkeys.isEmpty();
}

void report(const QString &description)
{
    MsgBox(description + QStringLiteral("\nCalled form Sub: CopySettings2IniFile"), Msg::Critical, g_sAppName);
}

} // namespace

bool CopySettings2IniFile()
{
    QString iniFailure;   // why the first value could not be written to the INI file
    bool kept = false;    // a moved value could not be removed from the registry store
    try {
        g_lSaveMode = 0;
        g_vSectionList.clear();
        ListSettings(g_sAppName, QString(), QString());
        const QStringList sections = g_vSectionList;
        IniFile ini(g_sIniFile);
        for (const QString &section : sections) {
            g_lSaveMode = 0;
            // A failed listing leaves the list as it was: never move one section's values twice.
            g_vKeyList.clear();
            ListSettings(g_sAppName, section, QString());
            g_lSaveMode = 1;
            bool deletable = true;
            for (const auto &[name, data] : std::as_const(g_vKeyList)) {
                QString error;
                if (!ini.setValue(section, name, data, &error)) {
                    if (iniFailure.isEmpty())
                        iniFailure = error;
                    deletable = false;
                    continue;
                }
                // After one refused removal the store will refuse the others as well; the
                // values are safe in both places, so stop asking.
                if (kept || !DeleteRegSetting(g_sAppName, section, name)) {
                    kept = true;
                    deletable = false;
                }
            }
            if (deletable && sectionIsEmpty(section))
                DeleteRegSetting(g_sAppName, section, QString());
        }
    } catch (const RuntimeError &e) {
        g_lSaveMode = 1;
        report(e.description);
        return false;
    }
    g_lSaveMode = 1;

    const QString registry = RegistryStore::Location();
    if (!iniFailure.isEmpty()) {
        report(QStringLiteral("Not every setting could be moved from %1 into %2; what was not moved stays in %1.\n%3")
                   .arg(registry, g_sIniFile, iniFailure));
        return false;
    }
    if (kept) {
        report(QStringLiteral("The settings were copied from %1 into %2, but not all of them could be removed from %1.")
                   .arg(registry, g_sIniFile));
        return false;
    }
    return true;
}
