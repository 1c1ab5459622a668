#pragma once

#include <QString>
#include <cstdint>
#include <optional>

// The keys of the settings file, each with its section and the default its readers take:
// readers and writers name a key here, never by its text.
struct SettingKey
{
    QString section;
    QString name;
    QString defaultValue;
};

// Section "Settings".
enum class Setting {
    AskBeforeDelete,
    StartWithSetup,
    Printer,
    StationeryType,
    PageSize,
    OptType,
    NoOfFields,
    NoOfPages,
    MarginValueLeft,
    MarginValueTop,
};
const SettingKey &KeyOf(Setting setting);
// Section "Settings": the tab top (mm) of a layout 0 to 5, named by its stationery row.
SettingKey TabTopKeyOf(int16_t layout);

// Section "Paths": the folders of the program, of its pictures and of its documents
// ("Lables" is the stored key's own spelling). Their defaults depend on where the program
// is, so their readers name them.
enum class PathSetting { Application, Images, Lables };
const SettingKey &KeyOf(PathSetting setting);

// Section "Font Settings": one key of each attribute per field 1 to 3 ("Font Name 2").
enum class FontSetting { Name, Size, Bold, Italic, Underline, HorizontalAlignment, VerticalAlignment };
SettingKey KeyOf(FontSetting setting, int field);

// ReadSetting, SaveSetting and ReadStoredSetting of the program's settings over a key. A
// reader that takes another default than the key's names its own.
QString ReadKey(const SettingKey &key);
QString ReadKey(const SettingKey &key, const QString &defaultValue);
bool SaveKey(const SettingKey &key, const QString &value);
std::optional<QString> ReadStoredKey(const SettingKey &key);
