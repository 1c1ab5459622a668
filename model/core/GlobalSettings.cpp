#include "core/GlobalSettings.h"
#include "core/FieldFonts.h"
#include "core/RegistryMove.h"
#include "core/SettingsKeys.h"
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "platform/Application.h"
#include "platform/FileProbe.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "platform/Values.h"
#include "settings/CSetting.h"
#include "settings/SettingsStore.h"

#include <functional>

namespace {

bool isWord(const QString &text, const char *word)
{
    return Trim(text).compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

// Reads one key of "Settings" (storing its default when missing) and hands a valid text
// to `use`; an invalid one stays in the file as it is, and `use` takes the key's default.
void loadKey(Setting setting, bool (*valid)(const QString &), const std::function<void(const QString &)> &use)
{
    try {
        const SettingKey &key = KeyOf(setting);
        const QString text = ReadKey(key);
        use(valid(text) ? text : key.defaultValue);
    } catch (const RuntimeError &) {
        // A failing step is passed over; its field keeps what it held.
    }
}

// Every load of the settings looks again, but a failure is told once per run.
void reportOnce(const QString &description)
{
    static QString toldFor;
    if (toldFor == g_sIniFile)
        return;
    toldFor = g_sIniFile;
    MsgBox(description + QStringLiteral("\nCalled form Sub: LoadGlobals"), Msg::Critical, g_sAppName);
}

// An old installation lives in the registry store; move it when there is no INI file.
void moveRegistryInstallation()
{
    bool registryInstallation = false;
    try {
        registryInstallation = RegistryHoldsInstallation();
    } catch (const RuntimeError &e) {
        // A store that cannot be read holds no installation that could be moved; the
        // user learns why, and the store's file stays as it is.
        reportOnce(e.description);
    }
    try {
        if (registryInstallation)
            CopySettings2IniFile();
        else
            g_lSaveMode = 1;
    } catch (const RuntimeError &e) {
        reportOnce(e.description);
    }
}

void loadPrinter(GlobalsLoad when)
{
    // Later loads (a document read, the page set-up) never end the program, and a document
    // that names no printer does not silently replace the one in use.
    const QString current = g_sPrinter;
    g_sPrinter.clear();
    const QString stored = ReadKey(KeyOf(Setting::Printer));
    if (!Trim(stored).isEmpty()) {
        g_sPrinter = stored;
        return;
    }
    const QString name = when == GlobalsLoad::Later && !Trim(current).isEmpty() ? current : Printers::DefaultPrinter();
    if (name.isEmpty()) {
        if (when == GlobalsLoad::Later) {
            MsgBox(QStringLiteral("You must first install a default printer before you can use this application."),
                   Msg::Critical, g_sAppName);
            return;
        }
        MsgBox(QStringLiteral("You must first install a default printer before you can use this application.\n"
                              "The execution of this application will be aborted."),
               Msg::Critical, g_sAppName);
        App::End(1);
    }
    g_sPrinter = name;
    SaveKey(KeyOf(Setting::Printer), name);
}

} // namespace

bool IsBoolean(const QString &value)
{
    return isWord(value, "True") || isWord(value, "False") || NumericValue(value).has_value();
}

bool ToBoolean(const QString &value)
{
    if (isWord(value, "True"))
        return true;
    const auto number = NumericValue(value);
    return number && *number != 0;
}

bool IsValidOptType(const QString &value)
{
    const auto number = NumericValue(value);
    return number && *number >= 0 && *number <= 5;
}

bool IsValidStationeryType(const QString &value)
{
    return StationeryTypeIndex(value) >= 0;
}

bool IsValidNoOfFields(const QString &value)
{
    // Also the whole number it becomes must be a field count: 3.5 would be 4 fields.
    const auto number = NumericValue(value);
    if (!number || *number < 1 || *number >= 4)
        return false;
    const auto fields = ToInt16(*number);
    return fields && *fields >= 1 && *fields <= 3;
}

bool IsValidPageSize(const QString &value) { return value == QLatin1String("A4") || value == QLatin1String("DL"); }

bool IsValidHAlign(const QString &value)
{
    const auto number = NumericValue(value);
    return number && (*number == 0 || *number == 1 || *number == 2);
}

bool IsValidVAlign(const QString &value) { return IsValidHAlign(value); }

void LoadGlobals(GlobalsLoad when)
{
    g_sIniFile = IniFilePath();

    // An INI file that is there but cannot be read is told as such when it is read, never
    // taken for a missing one.
    if (!PathExists(g_sIniFile)) {
        if (RegistryMoveSettled())
            g_lSaveMode = 1; // a move that failed is not tried again: the run keeps its settings in memory
        else
            moveRegistryInstallation();
    } else {
        g_lSaveMode = 1;
        FinishRegistryMove();
    }

    g_oSetting.Init(g_sAppName);
    // A first start stores some thirty defaults; the file is rewritten once for them.
    const SettingsWriteBatch batch;

    loadKey(Setting::AskBeforeDelete, IsBoolean, [](const QString &t) { g_bAskBeforeDelete = ToBoolean(t); });
    loadKey(Setting::StartWithSetup, IsBoolean, [](const QString &t) { g_bStartWithSetup = ToBoolean(t); });
    loadKey(Setting::StationeryType, IsValidStationeryType, [](const QString &t) { g_sStationeryType = t; });
    loadKey(Setting::PageSize, IsValidPageSize, [](const QString &t) { g_sPageSize = t; });
    loadKey(Setting::OptType, IsValidOptType, [](const QString &t) { g_iOptType = CInt(t); });
    // A stored page size that is not the layout's paper would print on the wrong sheet.
    SetPageSize(g_iOptType);
    loadPrinter(when);
    loadKey(Setting::NoOfFields, IsValidNoOfFields, [](const QString &t) { g_iNoOfFields = CInt(t); });

    try {
        LoadFontSettings();
    } catch (const RuntimeError &) {
        // As every other step of loading: passed over.
    }
}

void SaveGlobals()
{
    SaveKey(KeyOf(Setting::AskBeforeDelete), BoolText(g_bAskBeforeDelete));
    SaveKey(KeyOf(Setting::StartWithSetup), BoolText(g_bStartWithSetup));
    SaveKey(KeyOf(Setting::Printer), g_sPrinter);
    SaveKey(KeyOf(Setting::StationeryType), g_sStationeryType);
    SaveKey(KeyOf(Setting::PageSize), g_sPageSize);
    SaveKey(KeyOf(Setting::OptType), QString::number(g_iOptType));
    SaveKey(KeyOf(Setting::NoOfFields), QString::number(g_iNoOfFields));
    RefreshStatusBar();
}
