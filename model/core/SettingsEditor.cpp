/*
 * Backs the settings editor: it loads the editor's entries from the settings store, runs the
 * editor's five buttons against the store, and saves the editor's own state. Every call goes
 * through the shared g_oSetting. Each entry point sets the store's save mode (0 registry store, 1
 * INI file) before it uses the store. The mode set by the last call stays in force for any later
 * caller. Reads and writes of many keys go through Steps, which keeps going past a failing key and
 * reports one error at the end.
 */
#include "core/SettingsEditor.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "settings/CSetting.h"
#include "settings/RegistrySettings.h"
#include "settings/SettingsStore.h"

#include <algorithm>
#include <cmath>

namespace {

const QString kSettings = QStringLiteral("Settings");

// The one report of a Steps run: a beep, then a critical box with the error's number and
// description.
void reportStoreFailure(const RuntimeError &e)
{
    Beep();
    MsgBox(QStringLiteral("Error getting setting: ") + QString::number(e.number) + QStringLiteral(", ") + e.description,
           Msg::Critical, g_sAppName);
}

// A window may stand beyond 32767 twips (a wide or second screen): the nearest value that
// fits is kept instead of an overflow.
int16_t within16Bits(double twips)
{
    // The value is rounded to the nearest twip before clamping: 40000.4 gives 32767 and -12.6
    // gives -13.
    return int16_t(std::clamp(std::nearbyint(twips), -32768.0, 32767.0));
}

// Runs each step; the first failure among them is reported once they have all run.
class Steps
{
public:
    template<typename F>
    void run(F step)
    {
        // Only RuntimeError is caught. Any other exception leaves the step and the whole run.
        try {
            step();
        } catch (const RuntimeError &e) {
            // Later failures are dropped, so the message names the first key that failed.
            if (!m_failure)
                m_failure = e;
        }
    }
    bool finish()
    {
        if (m_failure)
            reportStoreFailure(*m_failure);
        return !m_failure;
    }

private:
    std::optional<RuntimeError> m_failure;
};

} // namespace

void UseIniFile(bool ticked)
{
    // The global selector and the store's mode are set together, so later readers of g_lSaveMode
    // agree with the store.
    g_lSaveMode = ticked ? 1 : 0;
    g_oSetting.SetSaveMode(g_lSaveMode);
}

SettingsEditorEntries LoadFormSettings()
{
    SettingsEditorEntries entries;
    entries.useIniFile = g_lSaveMode == 1;
    // The stored selector is applied to the store first, so the keys below come from the back end
    // it names.
    UseIniFile(entries.useIniFile);
    Steps steps;
    steps.run(
        [&] { entries.integerValue = g_oSetting.GetSettingInt(kSettings, QStringLiteral("SettingType"), 0) != 0; });
    const std::pair<const char *, QString *> texts[] = {{"LastSection", &entries.section},
                                                        {"LastKeyName", &entries.keyName},
                                                        {"LastDefault", &entries.defaultValue},
                                                        {"LastKeyValue", &entries.keyValue}};
    for (const auto &[key, box] : texts)
        steps.run([&, key = key, box = box] { *box = g_oSetting.GetSettingStr(kSettings, QLatin1String(key), *box); });
    steps.finish();
    return entries;
}

void RunSettingsButton(int index, SettingsEditorEntries &entries, QStringList *list)
{
    // Indexed by the button number. The two listings add no word of their own to the error text.
    static const char *const operation[] = {" saving ", " getting ", " deleting ", "", ""};
    try {
        const bool asInteger = entries.integerValue;
        // The editor's box, not g_lSaveMode, picks the back end for this call, and the global
        // selector is left unchanged.
        g_oSetting.SetSaveMode(entries.useIniFile ? 1 : 0);
        switch (index) {
        case 0: SaveSetting(g_sAppName, entries.section, entries.keyName, entries.keyValue, asInteger); break;
        case 1:
            entries.keyValue =
                ReadSetting(g_sAppName, entries.section, entries.keyName, entries.defaultValue, asInteger);
            break;
        case 2: DeleteSetting(g_sAppName, entries.section, entries.keyName); break;
        case 3:
            // An empty section and key list the sections into g_vSectionList, which is copied out
            // whole.
            ListSettings(g_sAppName, QString(), QString());
            *list = g_vSectionList;
            break;
        case 4:
            ListSettings(g_sAppName, entries.section, entries.keyName);
            list->clear();
            // Each pair becomes one line: name "Font Size" with value "10" gives "Font Size=10".
            for (const auto &[name, value] : std::as_const(g_vKeyList))
                list->append(name + u'=' + value);
            break;
        }
    } catch (const RuntimeError &e) {
        Beep();
        MsgBox(QStringLiteral("Error") + QLatin1String(operation[index]) + QStringLiteral("setting: ")
               + QString::number(e.number) + QStringLiteral(", ") + e.description);
    }
}

bool SaveFormSettings(const SettingsEditorEntries &entries, double topTwips, double leftTwips)
{
    // The editor's own state always goes to the registry store.
    g_oSetting.SetSaveMode(0);
    Steps steps;
    // Top and left are clamped before any write, so a window placed far off still stores a value.
    // Both check boxes go as 0 or 1.
    const std::pair<const char *, int16_t> numbers[] = {{"MainTop", within16Bits(topTwips)},
                                                        {"MainLeft", within16Bits(leftTwips)},
                                                        {"SaveMode", int16_t(entries.useIniFile ? 1 : 0)},
                                                        {"SettingType", int16_t(entries.integerValue ? 1 : 0)}};
    for (const auto &[key, value] : numbers)
        steps.run([&, key = key, value = value] { g_oSetting.SaveSettingInt(kSettings, QLatin1String(key), value); });
    const std::pair<const char *, QString> texts[] = {{"LastSection", entries.section},
                                                      {"LastKeyName", entries.keyName},
                                                      {"LastDefault", entries.defaultValue},
                                                      {"LastKeyValue", entries.keyValue}};
    for (const auto &[key, text] : texts)
        steps.run([&, key = key, text = text] { g_oSetting.SaveSettingStr(kSettings, QLatin1String(key), text); });
    // The mode stays at 0 afterwards, so a caller that needs the INI file must set it again.
    return steps.finish();
}
