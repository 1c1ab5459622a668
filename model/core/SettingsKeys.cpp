/*
 * Holds the fixed table of named setting keys and the thin read and write wrappers over them.
 * Plain and path keys live in function-local static arrays built on first use and returned by
 * reference, so a caller may keep the reference. Font and tab-top keys are built on each call
 * because their names depend on a field or a layout. Every read and write goes to the
 * application's own settings under g_sAppName.
 */
#include "core/SettingsKeys.h"

#include "core/Stationery.h"
#include "settings/SettingsStore.h"

#include <array>

namespace {

const std::array<SettingKey, 10> &settingsKeys()
{
    const QString kSettings = QStringLiteral("Settings");
    // The order must match the Setting enum, since KeyOf indexes this array by the enum's value.
    // An index past the tenth row makes at() throw std::out_of_range.
    static const std::array<SettingKey, 10> keys {{
        {kSettings, QStringLiteral("Ask before delete"), QStringLiteral("True")},
        {kSettings, QStringLiteral("Start with setup"), QStringLiteral("True")},
        {kSettings, QStringLiteral("Printer"), QString()},
        {kSettings, QStringLiteral("Stationery Type"), kStationeryA4},
        {kSettings, QStringLiteral("Page Size"), QStringLiteral("A4")},
        {kSettings, QStringLiteral("OptType"), QStringLiteral("0")},
        {kSettings, QStringLiteral("No Of Fields"), QStringLiteral("3")},
        {kSettings, QStringLiteral("No Of Pages"), QStringLiteral("0")},
        {kSettings, QStringLiteral("Margin Value Left"), QStringLiteral("0")},
        {kSettings, QStringLiteral("Margin Value Top"), QStringLiteral("0")},
    }};
    return keys;
}

} // namespace

const SettingKey &KeyOf(Setting setting) { return settingsKeys().at(size_t(setting)); }

const SettingKey &KeyOf(PathSetting setting)
{
    static const QString kPaths = QStringLiteral("Paths");
    // Indexed by PathSetting in the same order, with at() throwing for any value past the third.
    static const std::array<SettingKey, 3> keys{{
        {kPaths, QStringLiteral("Application"), QString()},
        {kPaths, QStringLiteral("Images"), QString()},
        {kPaths, QStringLiteral("Lables"), QString()},
    }};
    return keys.at(size_t(setting));
}

SettingKey TabTopKeyOf(int16_t layout)
{
    // The layout must be 0 to 5, because StationeryOf gives nullptr for any other value.
    const Stationery &style = *StationeryOf(layout);
    // The section is taken from OptType, so it is "Settings". Name and default come from the
    // layout's row: layout 2 gives "Tab Top A4_1" with default "20".
    return {KeyOf(Setting::OptType).section, QLatin1String(style.tabTopKey), QLatin1String(style.tabTopDefault)};
}

SettingKey KeyOf(FontSetting setting, int field)
{
    struct Attribute { const char *name; const char *defaultValue; };
    static constexpr Attribute attributes[] = {
        {"Font Name", "Arial"},           {"Font Size", "10"},   {"Font Bold", "False"}, {"Font Italic", "False"},
        {"Font Underline", "False"},      {"Horizontal Alignment", "0"}, {"Vertical Alignment", "1"},
    };
    const Attribute &attribute = attributes[int(setting)];
    // Field C is right-aligned unless stored otherwise.
    const QString defaultValue = setting == FontSetting::HorizontalAlignment && field == 3
                                     ? QStringLiteral("1")
                                     : QLatin1String(attribute.defaultValue);
    // The field number follows a blank: Size for field 2 gives "Font Size 2" with default "10".
    // HorizontalAlignment for field 3 gives default "1" instead of "0".
    return {QStringLiteral("Font Settings"), QLatin1String(attribute.name) + u' ' + QString::number(field),
            defaultValue};
}

QString ReadKey(const SettingKey &key) { return ReadKey(key, key.defaultValue); }

QString ReadKey(const SettingKey &key, const QString &defaultValue)
{
    return ReadSetting(g_sAppName, key.section, key.name, defaultValue);
}

bool SaveKey(const SettingKey &key, const QString &value)
{
    return SaveSetting(g_sAppName, key.section, key.name, value);
}

std::optional<QString> ReadStoredKey(const SettingKey &key)
{
    return ReadStoredSetting(g_sAppName, key.section, key.name);
}
