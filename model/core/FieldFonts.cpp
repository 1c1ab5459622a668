#include "core/FieldFonts.h"

#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "platform/Values.h"
#include "core/FieldStyle.h"
#include "settings/SettingsStore.h"

#include <QFontDatabase>
#include <QFontInfo>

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
    return font;
}
