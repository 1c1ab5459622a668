#include "core/FieldFonts.h"

#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "platform/Values.h"
#include "core/FieldStyle.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QFontDatabase>
#include <QFontInfo>

#include <sys/stat.h>

namespace {

const QString kArial = QStringLiteral("Arial");

SettingKey key(FontSetting setting, int field) { return KeyOf(setting, field); }

QString read(const SettingKey &key) { return ReadKey(key); }

void write(const SettingKey &key, const QString &value) { SaveKey(key, value); }

// A size outside 1 to 32767 points (after rounding) is no size a box or a page can use.
std::optional<int16_t> fontSize(const QString &text)
{
    const std::optional<double> value = NumericValue(text);
    if (!value)
        return std::nullopt;
    const std::optional<int16_t> size = ToInt16(*value);
    if (!size || *size < 1)
        return std::nullopt;
    return size;
}

// Reads a Boolean key; a text that is not a Boolean gives false (and is repaired when asked).
bool readBoolean(const SettingKey &key, bool repair)
{
    const QString text = read(key);
    if (IsBoolean(text))
        return ToBoolean(text);
    if (repair)
        write(key, key.defaultValue);
    return false;
}

// Reads an alignment key validated by the given test; a bad value gives the default
// (and is repaired when asked).
int16_t readAlignment(const SettingKey &key, bool (*valid)(const QString &), bool repair)
{
    const QString text = read(key);
    if (valid(text))
        return CInt(text);
    if (repair)
        write(key, key.defaultValue);
    return CInt(key.defaultValue);
}

// The fonts of the three fields as the boxes take them, kept: every page change loads the
// document window, and reading them again through the settings layer and the font
// configuration each time was a good part of it. They are read anew when the field styles are
// loaded or stored, and when the settings file is another than when they were read (another
// program may change it).
std::array<std::optional<FieldFont>, 3> g_storedFonts;

struct FileStamp
{
    QString path;
    qint64 size = -1;
    qint64 modified = 0; // nanoseconds
    quint64 inode = 0;
    bool operator==(const FileStamp &) const = default;
};
FileStamp g_storedFontsStamp;

// Nothing for the registry store, which is not kept this way.
std::optional<FileStamp> settingsFileStamp()
{
    if (g_lSaveMode != 1 || g_sIniFile.isEmpty())
        return std::nullopt;
    FileStamp stamp;
    stamp.path = g_sIniFile;
    struct stat info {};
    if (::stat(QFile::encodeName(g_sIniFile).constData(), &info) == 0) {
        stamp.size = info.st_size;
        stamp.modified = qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
        stamp.inode = info.st_ino;
    }
    return stamp;
}

} // namespace

bool IsKnownFont(const QString &fontName)
{
    if (Trim(fontName).isEmpty())
        return false;
    if (QFontDatabase::hasFamily(fontName))
        return true;
    // A name the font configuration does not know resolves to its general fallback; any
    // other resolution is a font that stands in for the name.
    static const QString fallback = QFontInfo(QFont(QStringLiteral("No Such Font \u2400"))).family();
    return QFontInfo(QFont(fontName)).family() != fallback;
}

void LoadFontSettings()
{
    g_storedFonts = {};
    for (int field = 1; field <= 3; ++field) {
        const int i = field - 1;

        const QString name = Trim(read(key(FontSetting::Name, field)));
        if (name.isEmpty()) {
            g_asFontName[i] = kArial;
            write(key(FontSetting::Name, field), kArial);
        } else {
            g_asFontName[i] = name;
        }

        g_abFontBold[i] = readBoolean(key(FontSetting::Bold, field), true);
        g_abFontItalic[i] = readBoolean(key(FontSetting::Italic, field), true);
        g_abFontUnderline[i] = readBoolean(key(FontSetting::Underline, field), true);

        const SettingKey sizeKey = key(FontSetting::Size, field);
        if (const std::optional<int16_t> size = fontSize(read(sizeKey))) {
            g_aiFontSize[i] = *size;
        } else {
            g_aiFontSize[i] = CInt(sizeKey.defaultValue);
            write(sizeKey, sizeKey.defaultValue);
        }

        g_aiVerticalAlignment[i] = readAlignment(key(FontSetting::VerticalAlignment, field), IsValidVAlign, true);
        g_aiHorizontalAlignment[i] = readAlignment(key(FontSetting::HorizontalAlignment, field), IsValidHAlign, true);
    }
}

void SaveFontSettings(const std::array<std::optional<FieldFontChoice>, 3> &choices)
{
    g_storedFonts = {};
    for (int field = 1; field <= 3; ++field) {
        const int i = field - 1;
        const std::optional<FieldFontChoice> &choice = choices[size_t(i)];
        if (!choice)
            continue;
        write(key(FontSetting::Name, field), choice->fontName);
        if (choice->fontSize)
            write(key(FontSetting::Size, field), *choice->fontSize);
        write(key(FontSetting::Bold, field), BoolText(g_abFontBold[i]));
        write(key(FontSetting::Italic, field), BoolText(g_abFontItalic[i]));
        write(key(FontSetting::Underline, field), BoolText(g_abFontUnderline[i]));
        write(key(FontSetting::VerticalAlignment, field), QString::number(g_aiVerticalAlignment[i]));
        write(key(FontSetting::HorizontalAlignment, field), QString::number(g_aiHorizontalAlignment[i]));
    }
}

FieldStyle &BeginFontPageEdit()
{
    LoadFontSettings();
    g_state.fontPageStyle = g_state.style;
    return g_state.fontPageStyle;
}

FieldStyle &FontPageStyle() { return g_state.fontPageStyle; }

void CommitFontPage(const std::array<std::optional<FieldFontChoice>, 3> &choices)
{
    FieldStyle &edited = g_state.fontPageStyle;
    for (size_t i = 0; i < 3; ++i) {
        if (!choices[i])
            continue;
        edited.fontName[i] = choices[i]->fontName;
        if (choices[i]->fontSize)
            if (const std::optional<int16_t> size = fontSize(*choices[i]->fontSize))
                edited.fontSize[i] = *size;
    }
    g_state.style = edited;
    SaveFontSettings(choices);
}

FieldFont StoredFieldFont(int field)
{
    const std::optional<FileStamp> stamp = settingsFileStamp();
    if (!stamp || !(*stamp == g_storedFontsStamp)) {
        g_storedFonts = {};
        g_storedFontsStamp = stamp.value_or(FileStamp());
    }
    std::optional<FieldFont> &stored = g_storedFonts.at(size_t(field - 1));
    if (stored)
        return *stored;
    FieldFont font;
    font.name = read(key(FontSetting::Name, field));
    if (font.name.isEmpty() || !IsKnownFont(font.name))
        font.name = kArial;
    font.size = fontSize(read(key(FontSetting::Size, field))).value_or(10);
    font.bold = readBoolean(key(FontSetting::Bold, field), false);
    font.italic = readBoolean(key(FontSetting::Italic, field), false);
    font.underline = readBoolean(key(FontSetting::Underline, field), false);
    font.horizontalAlignment = readAlignment(key(FontSetting::HorizontalAlignment, field), IsValidHAlign, false);
    // Read for its default only: boxes of the windows have no vertical alignment.
    readAlignment(key(FontSetting::VerticalAlignment, field), IsValidVAlign, false);
    stored = font;
    return font;
}
