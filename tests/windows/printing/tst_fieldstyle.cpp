/*
 * Tests how per-field font styles for three fields are loaded, repaired, saved and applied to edit
 * boxes. Each test runs with a fresh test environment and reads its settings text back to check
 * results. Stored keys are an attribute name followed by the field number 1 to 3, with seven
 * attributes per field. Load tests check both the in-memory style arrays and what the file holds
 * afterwards. Save tests pass font page choices and read the file, and the box test shows that
 * edit boxes follow the file rather than memory.
 */
#include "core/FieldFonts.h"
#include "core/FieldStyle.h"
#include "printing/FieldFontWidgets.h"
#include "platform/Values.h"
#include "support/TestEnvironment.h"

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>
#include <memory>

namespace {

// Attribute names in the order they pair with the default list and the expected lists below; index
// 5 is horizontal alignment, which gets special treatment for field 3.
const char *const kAttributes[7] = {"Font Name",  "Font Size",           "Font Bold",         "Font Italic",
                                    "Font Underline", "Horizontal Alignment", "Vertical Alignment"};

QString iniValue(const QString &ini, const QString &key)
{
    // Multiline mode anchors ^ at each line start, and the key is escaped. "Font Size 1" matches
    // "Font Size 1=12" but not "Font Size 10=…", because = must follow directly. The capture stops
    // at the line break.
    const QRegularExpression line(QStringLiteral("^%1=([^\\r\\n]*)").arg(QRegularExpression::escape(key)),
                                  QRegularExpression::MultilineOption);
    const QRegularExpressionMatch m = line.match(ini);
    // "<absent>" tells a missing key apart from a key stored with an empty value, which captures
    // "".
    return m.hasMatch() ? m.captured(1) : QStringLiteral("<absent>");
}

// The in-memory style of a field's attribute as text, for comparing table rows.
QString element(const QString &attribute, int field)
{
    // Fields are numbered 1 to 3, so the array index is 0 to 2.
    const int i = field - 1;
    if (attribute == "Font Name") return g_asFontName[i];
    if (attribute == "Font Size") return QString::number(g_aiFontSize[i]);
    if (attribute == "Font Bold") return BoolText(g_abFontBold[i]);
    if (attribute == "Font Italic") return BoolText(g_abFontItalic[i]);
    if (attribute == "Font Underline") return BoolText(g_abFontUnderline[i]);
    if (attribute == "Horizontal Alignment") return QString::number(g_aiHorizontalAlignment[i]);
    // Any attribute not named above falls through to the vertical alignment.
    return QString::number(g_aiVerticalAlignment[i]);
}

// The font page's choices as SaveFontSettings takes them: the fields in use choose a font
// and a size; the others have none.
std::array<std::optional<FieldFontChoice>, 3> fontPageChoices(int fieldsInUse)
{
    const QStringList fonts = {"Arial", "Courier New", "Times New Roman"};
    const QStringList sizes = {"8", "9", "14"};
    std::array<std::optional<FieldFontChoice>, 3> choices;
    for (int i = 0; i < fieldsInUse; ++i)
        choices[size_t(i)] = FieldFontChoice{fonts[i], sizes[2 - i]};
    return choices;
}

} // namespace

class TestFieldStyle : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;

private slots:
    // Qt Test calls init before and cleanup after each test function, so each test starts with its
    // own environment and settings text.
    void init() { env = std::make_unique<TestEnvironment>(); }
    void cleanup() { env.reset(); }

    void defaultsFillAnEmptySection()
    {
        // Non-default values in memory show that loading overwrites them rather than keeping them.
        g_asFontName = {"x", "x", "x"};
        g_aiHorizontalAlignment = {2, 2, 2};
        LoadFontSettings();
        const QString ini = env->iniText();
        const QStringList defaults = {"Arial", "10", "False", "False", "False", "0", "1"};
        for (int field = 1; field <= 3; ++field) {
            for (int a = 0; a < 7; ++a) {
                const QString key = QStringLiteral("%1 %2").arg(kAttributes[a]).arg(field);
                // Field 3's horizontal alignment defaults to 1, while fields 1 and 2 default to 0.
                const QString expected = a == 5 && field == 3 ? QStringLiteral("1") : defaults[a];
                QCOMPARE(element(kAttributes[a], field), expected);
                QCOMPARE(iniValue(ini, key), expected);
            }
        }
        // 3 fields times 7 attributes: loading writes each default key once and no other key
        // starting with these words.
        QCOMPARE(ini.count(QRegularExpression("^(Font|Horizontal|Vertical) ", QRegularExpression::MultilineOption)), 21);
    }

    void badValuesAreRepaired_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("blank name") << "Font Name 2" << "   " << "Arial" << "Arial";
        // The value column is what memory holds and storedAfter is what the file holds. A name in
        // blanks is trimmed in memory but left as it is in the file, while a blank name is
        // replaced in both.
        QTest::newRow("name in blanks kept") << "Font Name 1" << " Times New Roman " << "Times New Roman" << " Times New Roman ";
        QTest::newRow("size no number") << "Font Size 1" << "big" << "10" << "10";
        // Fractional sizes round half to even, 12.5 to 12 and 13.5 to 14, and the stored text
        // stays unchanged. Sizes at or below 0, or above 32767, fall back to 10 and are rewritten.
        QTest::newRow("size half down to even") << "Font Size 1" << "12.5" << "12" << "12.5";
        QTest::newRow("size half up to even") << "Font Size 2" << "13.5" << "14" << "13.5";
        QTest::newRow("size 0") << "Font Size 3" << "0" << "10" << "10";
        QTest::newRow("size negative") << "Font Size 3" << "-4" << "10" << "10";
        QTest::newRow("size beyond 16 bits") << "Font Size 2" << "40000" << "10" << "10";
        QTest::newRow("largest size") << "Font Size 2" << "32767" << "32767" << "32767";
        // Any text other than True or False reads as False and is rewritten as False.
        QTest::newRow("bold no Boolean") << "Font Bold 3" << "Yes" << "False" << "False";
        QTest::newRow("bold") << "Font Bold 3" << "True" << "True" << "True";
        QTest::newRow("italic no Boolean") << "Font Italic 1" << "maybe" << "False" << "False";
        QTest::newRow("underline") << "Font Underline 2" << "True" << "True" << "True";
        // An out-of-range horizontal alignment falls back to the field's own default and is
        // rewritten: 1 for field C, 0 for field B. Vertical 3 becomes 1.
        QTest::newRow("field C alignment 7") << "Horizontal Alignment 3" << "7" << "1" << "1";
        QTest::newRow("field B alignment 7") << "Horizontal Alignment 2" << "7" << "0" << "0";
        QTest::newRow("centre") << "Horizontal Alignment 1" << "2" << "2" << "2";
        QTest::newRow("vertical 3") << "Vertical Alignment 1" << "3" << "1" << "1";
        QTest::newRow("vertical top") << "Vertical Alignment 2" << "0" << "0" << "0";
    }
    void badValuesAreRepaired()
    {
        QFETCH(QString, key);
        QFETCH(QString, stored);
        QFETCH(QString, value);
        QFETCH(QString, storedAfter);
        // The section holds only this one key, so every other attribute loads from its default.
        env->writeIni(QStringLiteral("[Font Settings]\n%1=%2\n").arg(key, stored));
        LoadFontSettings();
        // For "Horizontal Alignment 3", the attribute is the text before the last blank and the
        // field is the final character, 3. This only works for one-digit field numbers.
        const QString attribute = key.left(key.lastIndexOf(u' '));
        const int field = key.right(1).toInt();
        QCOMPARE(element(attribute, field), value);
        QCOMPARE(iniValue(env->iniText(), key), storedAfter);
    }

    void saveWritesTheFieldsInUse_data()
    {
        QTest::addColumn<int>("fieldsInUse");
        QTest::newRow("one field") << 1;
        QTest::newRow("three fields") << 3;
    }
    void saveWritesTheFieldsInUse()
    {
        QFETCH(int, fieldsInUse);
        // Styles come from memory while fonts and sizes come from the choices, so the file must
        // combine both sources.
        g_abFontBold = {true, false, true};
        g_abFontItalic = {false, true, false};
        g_abFontUnderline = {true, true, false};
        g_aiVerticalAlignment = {0, 2, 1};
        g_aiHorizontalAlignment = {2, 1, 0};
        SaveFontSettings(fontPageChoices(fieldsInUse));

        const QString ini = env->iniText();
        const QStringList names = {"Arial", "Courier New", "Times New Roman"};
        const QStringList sizes = {"14", "9", "8"};
        for (int field = 1; field <= 3; ++field) {
            const int i = field - 1;
            // Fields past fieldsInUse have no choice, and none of their seven keys is written, so
            // each reads back as absent from the fresh file.
            const bool inUse = field <= fieldsInUse;
            const QStringList expected = {names[i], sizes[i], BoolText(g_abFontBold[i]), BoolText(g_abFontItalic[i]),
                                          BoolText(g_abFontUnderline[i]), QString::number(g_aiHorizontalAlignment[i]),
                                          QString::number(g_aiVerticalAlignment[i])};
            for (int a = 0; a < 7; ++a)
                QCOMPARE(iniValue(ini, QStringLiteral("%1 %2").arg(kAttributes[a]).arg(field)),
                         inUse ? expected[a] : QStringLiteral("<absent>"));
        }
        // The vertical alignment is written before the horizontal one.
        QVERIFY(ini.indexOf("Vertical Alignment 1") < ini.indexOf("Horizontal Alignment 1"));
    }

    void knownFonts_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("known");
        QTest::newRow("Arial") << "Arial" << true;
        QTest::newRow("Times New Roman") << "Times New Roman" << true;
        QTest::newRow("Courier New") << "Courier New" << true;
        // Known fonts include families installed on the machine, so this row expects Liberation
        // Sans to be present in the test environment.
        QTest::newRow("installed family") << "Liberation Sans" << true;
        QTest::newRow("unknown") << "No Such Font Anywhere" << false;
        // Empty and all-blank names are expected to be unknown.
        QTest::newRow("empty") << "" << false;
        QTest::newRow("blanks") << "   " << false;
    }
    void knownFonts()
    {
        QFETCH(QString, name);
        QFETCH(bool, known);
        QCOMPARE(IsKnownFont(name), known);
    }

    void boxesTakeTheStoredFonts_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QList<int>>("sizes");
        QTest::addColumn<QList<int>>("alignments");
        QTest::addColumn<QString>("styledField"); // "bold italic underline" of this field, "" for none
        const QStringList arial3 = {"Arial", "Arial", "Arial"};
        // Field C's default horizontal alignment 1 shows in the box as right alignment; 0 shows as
        // left.
        const QList<int> left2right = {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
        QTest::newRow("defaults") << "" << arial3 << QList<int>{10, 10, 10} << left2right << "";
        QTest::newRow("size 0 becomes 10") << "Font Size 1=0\nFont Size 2=16\n" << arial3 << QList<int>{10, 16, 10}
                                           << left2right << "";
        QTest::newRow("size no number") << "Font Size 3=huge\n" << arial3 << QList<int>{10, 10, 10} << left2right << "";
        QTest::newRow("unknown font becomes Arial")
            << "Font Name 2=No Such Font Anywhere\nFont Name 3=Times New Roman\n"
            << QStringList{"Arial", "Arial", "Times New Roman"} << QList<int>{10, 10, 10} << left2right << "";
        QTest::newRow("empty name") << "Font Name 1=\n" << arial3 << QList<int>{10, 10, 10} << left2right << "";
        QTest::newRow("alignments")
            << "Horizontal Alignment 1=2\nHorizontal Alignment 2=1\nHorizontal Alignment 3=9\n" << arial3
            << QList<int>{10, 10, 10} << QList<int>{Qt::AlignHCenter, Qt::AlignRight, Qt::AlignRight} << "";
        // "si" is not a Boolean, so field A stays plain and only field B carries all three styles.
        QTest::newRow("styles of field B") << "Font Bold 2=True\nFont Italic 2=True\nFont Underline 2=True\nFont Bold 1=si\n"
                                           << arial3 << QList<int>{10, 10, 10} << left2right << "2";
    }
    void boxesTakeTheStoredFonts()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, families);
        QFETCH(QList<int>, sizes);
        QFETCH(QList<int>, alignments);
        QFETCH(QString, styledField);
        const QString stored = QStringLiteral("[Font Settings]\n") + ini;
        env->writeIni(stored);
        // What is in memory plays no part: the boxes take the settings.
        g_aiFontSize = {30, 30, 30};
        g_asFontName = {"Courier New", "Courier New", "Courier New"};
        QLineEdit a, b, c;
        ApplyFieldFonts(&a, &b, &c);
        const std::array<QLineEdit *, 3> boxes{&a, &b, &c};
        for (int i = 0; i < 3; ++i) {
            const QFont font = boxes[i]->font();
            QCOMPARE(font.family(), families[i]);
            QCOMPARE(font.pointSize(), sizes[i]);
            // The mask compares only the horizontal flags, since a line edit's alignment also
            // carries vertical flags.
            QCOMPARE(int(boxes[i]->alignment() & Qt::AlignHorizontal_Mask), alignments[i]);
            const bool styled = styledField == QString::number(i + 1);
            QCOMPARE(font.bold(), styled);
            QCOMPARE(font.italic(), styled);
            QCOMPARE(font.underline(), styled);
        }
        // Replaced values are not written back.
        for (const QString &line : ini.split(u'\n', Qt::SkipEmptyParts)) {
            const QString key = line.section(u'=', 0, 0);
            QCOMPARE(iniValue(env->iniText(), key), line.section(u'=', 1));
        }
    }
};

// Generates main, which creates the application object the QLineEdit checks need and runs each
// private slot as a test.
QTEST_MAIN(TestFieldStyle)
#include "tst_fieldstyle.moc"
