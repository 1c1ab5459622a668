#include "core/FieldFonts.h"

#include "core/GlobalSettings.h"
#include "platform/Values.h"
#include "core/FieldStyle.h"
#include "settings/SettingsStore.h"

#include <QFontDatabase>
#include <QFontInfo>

namespace {

const QString kSection = QStringLiteral("Font Settings");
const QString kArial = QStringLiteral("Arial");

QString key(const char *attribute, int field) { return QStringLiteral("%1 %2").arg(QLatin1String(attribute)).arg(field); }

QString read(const QString &keyName, const QString &defaultValue)
{
    return ReadSetting(g_sAppName, kSection, keyName, defaultValue);
}

void write(const QString &keyName, const QString &value) { SaveSetting(g_sAppName, kSection, keyName, value); }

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

int16_t defaultHAlign(int field) { return field == 3 ? 1 : 0; }

// Reads a Boolean key; a text that is not a Boolean gives false (and is repaired when asked).
bool readBoolean(const QString &keyName, bool repair)
{
    const QString text = read(keyName, QStringLiteral("False"));
    if (IsBoolean(text))
        return ToBoolean(text);
    if (repair)
        write(keyName, QStringLiteral("False"));
    return false;
}

// Reads an alignment key validated by the given test; a bad value gives the default
// (and is repaired when asked).
int16_t readAlignment(const QString &keyName, int16_t defaultValue, bool (*valid)(const QString &), bool repair)
{
    const QString defaultText = QString::number(defaultValue);
    const QString text = read(keyName, defaultText);
    if (valid(text))
        return CInt(text);
    if (repair)
        write(keyName, defaultText);
    return defaultValue;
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

        const QString name = Trim(read(key("Font Name", field), kArial));
        if (name.isEmpty()) {
            g_asFontName[i] = kArial;
            write(key("Font Name", field), kArial);
        } else {
            g_asFontName[i] = name;
        }

        g_abFontBold[i] = readBoolean(key("Font Bold", field), true);
        g_abFontItalic[i] = readBoolean(key("Font Italic", field), true);
        g_abFontUnderline[i] = readBoolean(key("Font Underline", field), true);

        if (const std::optional<int16_t> size = fontSize(read(key("Font Size", field), QStringLiteral("10")))) {
            g_aiFontSize[i] = *size;
        } else {
            g_aiFontSize[i] = 10;
            write(key("Font Size", field), QStringLiteral("10"));
        }

        g_aiVerticalAlignment[i] = readAlignment(key("Vertical Alignment", field), 1, IsValidVAlign, true);
        g_aiHorizontalAlignment[i] =
            readAlignment(key("Horizontal Alignment", field), defaultHAlign(field), IsValidHAlign, true);
    }
}

void SaveFontSettings(const std::array<std::optional<FieldFontChoice>, 3> &choices)
{
    for (int field = 1; field <= 3; ++field) {
        const int i = field - 1;
        const std::optional<FieldFontChoice> &choice = choices[size_t(i)];
        if (!choice)
            continue;
        write(key("Font Name", field), choice->fontName);
        if (choice->fontSize)
            write(key("Font Size", field), *choice->fontSize);
        write(key("Font Bold", field), BoolText(g_abFontBold[i]));
        write(key("Font Italic", field), BoolText(g_abFontItalic[i]));
        write(key("Font Underline", field), BoolText(g_abFontUnderline[i]));
        write(key("Vertical Alignment", field), QString::number(g_aiVerticalAlignment[i]));
        write(key("Horizontal Alignment", field), QString::number(g_aiHorizontalAlignment[i]));
    }
}

FieldFont StoredFieldFont(int field)
{
    FieldFont font;
    font.name = read(key("Font Name", field), kArial);
    if (font.name.isEmpty() || !IsKnownFont(font.name))
        font.name = kArial;
    font.size = fontSize(read(key("Font Size", field), QStringLiteral("10"))).value_or(10);
    font.bold = readBoolean(key("Font Bold", field), false);
    font.italic = readBoolean(key("Font Italic", field), false);
    font.underline = readBoolean(key("Font Underline", field), false);
    font.horizontalAlignment =
        readAlignment(key("Horizontal Alignment", field), defaultHAlign(field), IsValidHAlign, false);
    // Read for its default only: boxes of the windows have no vertical alignment.
    readAlignment(key("Vertical Alignment", field), 1, IsValidVAlign, false);
    return font;
}
