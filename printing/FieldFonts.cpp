/*
 * Reads, repairs, saves and applies the font and alignment keys of three fields, numbered 1 to 3,
 * in section "Font Settings". LoadFontSettings copies the keys into the FieldStyle arrays, indexed
 * from 0, and writes a default back over each bad value. SaveFontSettings takes names and sizes
 * from the font page's combo boxes and styles and alignments from those arrays. ApplyFieldFonts
 * reads the settings again for each box and never writes to them.
 */
#include "printing/FieldFonts.h"

#include "core/GlobalSettings.h"
#include "platform/Values.h"
#include "printing/FieldStyle.h"
#include "settings/SettingsStore.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QWidget>

namespace {

const QString kSection = QStringLiteral("Font Settings");
const QString kArial = QStringLiteral("Arial");

// key("Font Size", 2) gives "Font Size 2".
QString key(const char *attribute, int field) { return QStringLiteral("%1 %2").arg(QLatin1String(attribute)).arg(field); }

QString read(const QString &keyName, const QString &defaultValue)
{
    return ReadSetting(g_sAppName, kSection, keyName, defaultValue);
}

void write(const QString &keyName, const QString &value) { SaveSetting(g_sAppName, kSection, keyName, value); }

// A size outside 1 to 32767 points (after rounding) is no size a box or a page can use.
std::optional<int16_t> fontSize(const QString &text)
{
    // Examples: "12.5" rounds to 12 and is kept, "0.4" rounds to 0 and is refused, and "40000"
    // overflows.
    const std::optional<double> value = NumericValue(text);
    if (!value)
        return std::nullopt;
    const std::optional<int16_t> size = ToInt16(*value);
    if (!size || *size < 1)
        return std::nullopt;
    return size;
}

// Field 3 defaults to code 1, which is right alignment; fields 1 and 2 default to 0, which is
// left.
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
    // CInt runs only after the test passes; a refused value gives the default, which is written
    // back only when repair is set.
    if (valid(text))
        return CInt(text);
    if (repair)
        write(keyName, defaultText);
    return defaultValue;
}

// Codes other than 1 and 2, including 0 and unknown ones, align left.
Qt::Alignment horizontalAlignment(int16_t code)
{
    switch (code) {
    case 1: return Qt::AlignRight;
    case 2: return Qt::AlignHCenter;
    default: return Qt::AlignLeft;
    }
}

void applyToBox(QWidget *box, int field)
{
    QString name = read(key("Font Name", field), kArial);
    // An empty name, or one the platform does not know, falls back to Arial; nothing is written
    // back here.
    if (name.isEmpty() || !IsKnownFont(name))
        name = kArial;

    const QString sizeText = read(key("Font Size", field), QStringLiteral("10"));
    // A bad size gives 10 without repairing the stored text.
    const int16_t size = fontSize(sizeText).value_or(10);

    const bool bold = readBoolean(key("Font Bold", field), false);
    const bool italic = readBoolean(key("Font Italic", field), false);
    const bool underline = readBoolean(key("Font Underline", field), false);
    const int16_t hAlign = readAlignment(key("Horizontal Alignment", field), defaultHAlign(field), IsValidHAlign, false);
    // Read for its default only: boxes of the document window have no vertical alignment.
    readAlignment(key("Vertical Alignment", field), 1, IsValidVAlign, false);

    // The reads above also run for a null box, but because repair is off they change nothing.
    if (!box)
        return;
    QFont font = box->font();
    font.setFamily(name);
    font.setPointSize(size);
    font.setBold(bold);
    font.setItalic(italic);
    font.setUnderline(underline);
    box->setFont(font);
    // Vertical centring is always added.
    const Qt::Alignment alignment = horizontalAlignment(hAlign) | Qt::AlignVCenter;
    // Only line edits and labels take the alignment; any other widget gets the font only.
    if (auto *edit = qobject_cast<QLineEdit *>(box))
        edit->setAlignment(alignment);
    else if (auto *label = qobject_cast<QLabel *>(box))
        label->setAlignment(alignment);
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

        // Only blank names are replaced here; unlike applyToBox, an unknown font name is kept.
        const QString name = Trim(read(key("Font Name", field), kArial));
        if (name.isEmpty()) {
            g_asFontName[i] = kArial;
            write(key("Font Name", field), kArial);
        } else {
            g_asFontName[i] = name;
        }

        // With repair on, a value that is not a Boolean is stored again as "False".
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

void SaveFontSettings(QWidget *fontPage)
{
    if (!fontPage)
        return;
    for (int field = 1; field <= 3; ++field) {
        const int i = field - 1;
        // The widget names count from 0, while the setting keys count from 1.
        const auto *fontBox = fontPage->findChild<QComboBox *>(QStringLiteral("cboFont(%1)").arg(i));
        const auto *sizeBox = fontPage->findChild<QComboBox *>(QStringLiteral("cboSize(%1)").arg(i));
        // The font page fills the lists of the fields in use only.
        if (!fontBox || fontBox->count() == 0)
            continue;
        write(key("Font Name", field), fontBox->currentText());
        if (sizeBox)
            write(key("Font Size", field), sizeBox->currentText());
        // Styles and alignments come from the global arrays, not from widgets, so the font page
        // must have updated those arrays before this call.
        write(key("Font Bold", field), BoolText(g_abFontBold[i]));
        write(key("Font Italic", field), BoolText(g_abFontItalic[i]));
        write(key("Font Underline", field), BoolText(g_abFontUnderline[i]));
        write(key("Vertical Alignment", field), QString::number(g_aiVerticalAlignment[i]));
        write(key("Horizontal Alignment", field), QString::number(g_aiHorizontalAlignment[i]));
    }
}

void ApplyFieldFonts(QWidget *boxA, QWidget *boxB, QWidget *boxC)
{
    // Fields A, B and C read the keys of fields 1, 2 and 3.
    applyToBox(boxA, 1);
    applyToBox(boxB, 2);
    applyToBox(boxC, 3);
}
