/*
 * Tests how the program's global settings are checked, loaded and saved. It covers the validators
 * and ToBoolean applied to stored text, LoadGlobals reading the Settings section of the INI file
 * into the g_ globals, and SaveGlobals writing them back. It also covers the key table that gives
 * each setting its section, name and default. Each test builds a TestEnvironment, writes an INI
 * file or leaves none, and calls the code under test. It then checks the globals through
 * globals(), the file's text and the message boxes the environment recorded. Start-up loads
 * (GlobalsLoad::StartUp) may end the program when there is no printer; later loads keep the
 * printer in use.
 */
#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "platform/IniFile.h"
#include "platform/Values.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QTest>

Q_DECLARE_METATYPE(SettingKey)

namespace {

// The seven fields in one line, so that one table row states all of them.
QString globals()
{
    // The order is ask, setup, stationery, page size, layout, printer, fields, and every expected
    // string in the tables follows it.
    return QStringList{BoolText(g_bAskBeforeDelete), BoolText(g_bStartWithSetup), g_sStationeryType, g_sPageSize,
                       QString::number(g_iOptType), g_sPrinter, QString::number(g_iNoOfFields)}
        .join(u'|');
}

// What a load gives when nothing valid is stored; the printer key's own default is empty, and PDF
// is what the printer becomes in a plain TestEnvironment.
const QString kDefaults = u"True|True|A4|A4|0|PDF|3"_qs;

using Validator = bool (*)(const QString &);

} // namespace

class TestGlobalSettings : public QObject
{
    Q_OBJECT
private slots:
    // The rows fix what each validator takes. IsBoolean takes True or False in any case and any
    // decimal number, exponent included, but no hex, nan, decimal comma or empty text. The
    // alignments take only whole values 0 to 2, however written.
    void validators_data()
    {
        QTest::addColumn<QString>("validator");
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("valid");
        // Tags each row as the call it checks, such as IsBoolean("True").
        const auto row = [](const char *validator, const char *value, bool valid) {
            QTest::addRow("%s(\"%s\")", validator, value) << validator << value << valid;
        };
        row("IsBoolean", "True", true);
        row("IsBoolean", "FALSE", true);
        row("IsBoolean", "0", true);
        row("IsBoolean", "-1", true);
        row("IsBoolean", "2.5", true);
        row("IsBoolean", "1e3", true);
        row("IsBoolean", "maybe", false);
        row("IsBoolean", "yes", false);
        row("IsBoolean", "0x10", false);
        row("IsBoolean", "nan", false);
        row("IsBoolean", "1,5", false);
        row("IsBoolean", "", false);
        // IsValidOptType judges the number as written, from 0 to 5: 4.6 passes, while 5.4 and -0.4
        // fail though they would round into range.
        row("IsValidOptType", "0", true);
        row("IsValidOptType", "5", true);
        row("IsValidOptType", " 3 ", true);
        row("IsValidOptType", "4.6", true);
        row("IsValidOptType", "1e0", true);
        row("IsValidOptType", "5.4", false);
        row("IsValidOptType", "-0.4", false);
        row("IsValidOptType", "6", false);
        row("IsValidOptType", "-1", false);
        row("IsValidOptType", "0x3", false);
        row("IsValidOptType", "nan", false);
        row("IsValidOptType", "Error!", false);
        row("IsValidOptType", "", false);
        row("IsValidStationeryType", "A4", true);
        row("IsValidStationeryType", "DL_h", true);
        row("IsValidStationeryType", "DL_v", true);
        row("IsValidStationeryType", "a4", false);
        row("IsValidStationeryType", "DL_H", false);
        row("IsValidStationeryType", "DL", false);
        row("IsValidStationeryType", "", false);
        // IsValidNoOfFields judges the rounded number instead, halves going to even: 3.49 becomes
        // 3 and passes, while 3.5 becomes 4 and fails.
        row("IsValidNoOfFields", "1", true);
        row("IsValidNoOfFields", "3", true);
        row("IsValidNoOfFields", "2.5", true);  // becomes 2
        row("IsValidNoOfFields", "3.49", true); // becomes 3
        row("IsValidNoOfFields", "3.5", false); // would become 4
        row("IsValidNoOfFields", "0.5", false);
        row("IsValidNoOfFields", "0", false);
        row("IsValidNoOfFields", "4", false);
        row("IsValidNoOfFields", "1,5", false);
        row("IsValidNoOfFields", "nan", false);
        row("IsValidPageSize", "A4", true);
        row("IsValidPageSize", "DL", true);
        row("IsValidPageSize", "dl", false);
        row("IsValidPageSize", "A5", false);
        row("IsValidPageSize", "", false);
        for (const char *align : {"IsValidHAlign", "IsValidVAlign"}) {
            row(align, "0", true);
            row(align, "2", true);
            row(align, "1.0", true);
            row(align, " 1 ", true);
            row(align, "2e0", true);
            row(align, "3", false);
            row(align, "1.5", false);
            row(align, "-1", false);
            row(align, "centre", false);
            row(align, "", false);
        }
    }
    void validators()
    {
        QFETCH(QString, validator);
        QFETCH(QString, value);
        QFETCH(bool, valid);
        // Looks up the row's validator by name, so one table covers all seven functions.
        const QMap<QString, Validator> byName{
            {u"IsBoolean"_qs, IsBoolean},         {u"IsValidOptType"_qs, IsValidOptType},
            {u"IsValidStationeryType"_qs, IsValidStationeryType}, {u"IsValidNoOfFields"_qs, IsValidNoOfFields},
            {u"IsValidPageSize"_qs, IsValidPageSize}, {u"IsValidHAlign"_qs, IsValidHAlign},
            {u"IsValidVAlign"_qs, IsValidVAlign}};
        QCOMPARE(byName.value(validator)(value), valid);
    }

    void booleanWords_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("value");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("false") << "false" << false;
        QTest::newRow("0") << "0" << false;
        QTest::newRow("-1") << "-1" << true;
        // Any nonzero number reads as true, 0.4 included, so no rounding to a whole number happens
        // first.
        QTest::newRow("0.4") << "0.4" << true;
    }
    void booleanWords()
    {
        QFETCH(QString, text);
        QFETCH(bool, value);
        QCOMPARE(ToBoolean(text), value);
    }

    // Each row stores some keys of "Settings" by hand; every field not named in the row
    // comes from the defaults that reading writes.
    void loadsValidValuesElseFallbacks_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("loaded");
        QTest::newRow("word other than True/False") << "Ask before delete=maybe" << kDefaults;
        QTest::newRow("0 is False") << "Ask before delete=0" << u"False|True|A4|A4|0|PDF|3"_qs;
        QTest::newRow("lower-case false") << "Start with setup=false" << u"True|False|A4|A4|0|PDF|3"_qs;
        QTest::newRow("stationery is case-sensitive") << "Stationery Type=a4" << kDefaults;
        QTest::newRow("stationery DL_v") << "Stationery Type=DL_v" << u"True|True|DL_v|A4|0|PDF|3"_qs;
        // The paper is the layout's, whatever "Page Size" says.
        QTest::newRow("page size DL, layout A4") << "Page Size=DL" << kDefaults;
        QTest::newRow("page size DL, layout DL") << "Page Size=DL\nOptType=4" << u"True|True|A4|DL|4|PDF|3"_qs;
        QTest::newRow("page size A4, layout DL") << "Page Size=A4\nOptType=5" << u"True|True|A4|DL|5|PDF|3"_qs;
        QTest::newRow("page size other") << "Page Size=Letter" << kDefaults;
        QTest::newRow("layout 5") << "OptType=5" << u"True|True|A4|DL|5|PDF|3"_qs;
        QTest::newRow("layout 7") << "OptType=7" << kDefaults;
        QTest::newRow("layout word") << "OptType=three" << kDefaults;
        QTest::newRow("layout hex") << "OptType=0x3" << kDefaults;
        QTest::newRow("layout 2.5 to even") << "OptType=2.5" << u"True|True|A4|A4|2|PDF|3"_qs;
        // 3.5 rounds half to even to 4, a DL layout, so the page size follows as DL.
        QTest::newRow("layout 3.5 to even") << "OptType=3.5" << u"True|True|A4|DL|4|PDF|3"_qs;
        QTest::newRow("layout 0.5 to even") << "OptType=0.5" << kDefaults;
        QTest::newRow("layout exponent") << "OptType=1e0" << u"True|True|A4|A4|1|PDF|3"_qs;
        QTest::newRow("fields 2") << "No Of Fields=2" << u"True|True|A4|A4|0|PDF|2"_qs;
        QTest::newRow("fields 0") << "No Of Fields=0" << kDefaults;
        QTest::newRow("fields 4") << "No Of Fields=4" << kDefaults;
        QTest::newRow("fields 2.5 to even") << "No Of Fields=2.5" << u"True|True|A4|A4|0|PDF|2"_qs;
        QTest::newRow("fields 1.5 to even") << "No Of Fields=1.5" << u"True|True|A4|A4|0|PDF|2"_qs;
        QTest::newRow("fields 3.5 would be 4") << "No Of Fields=3.5" << kDefaults;
        QTest::newRow("fields decimal comma") << "No Of Fields=1,5" << kDefaults;
        QTest::newRow("fields nan") << "No Of Fields=nan" << kDefaults;
        QTest::newRow("printer stored") << "Printer=Office Laser" << u"True|True|A4|A4|0|Office Laser|3"_qs;
        // Key names match whatever their case, blanks around names and values are dropped, quotes
        // around a value are removed, and lines starting with ; or # are skipped.
        QTest::newRow("hand-edited: case, blanks, quotes, comments")
            << "; by hand\n  ask BEFORE delete = \"False\" \nOPTTYPE=  4\n# old: OptType=1\nstationery type='DL_h'"
            << "False|True|DL_h|DL|4|PDF|3";
    }
    void loadsValidValuesElseFallbacks()
    {
        QFETCH(QString, lines);
        QFETCH(QString, loaded);
        TestEnvironment env;
        // The section header is lower case here while the key table names it Settings, so sections
        // are matched whatever their case.
        env.writeIni(u"[settings]\n"_qs + lines + u"\n"_qs);
        // Keeps the hand-written lines as stored, split on CRLF line ends, to check below that
        // loading only adds after them.
        const QStringList handLines = env.iniText().split(u"\r\n"_qs, Qt::SkipEmptyParts);
        LoadGlobals();
        QCOMPARE(globals(), loaded);
        // What the hand wrote stays, in its place, even when it is invalid.
        QVERIFY(env.iniText().startsWith(handLines.join(u"\r\n"_qs)));
        // Seven keys in all: keys written by hand in another case are not written again, and each
        // missing key is added once.
        QCOMPARE(IniFile(env.iniPath()).read()->keyNames(u"Settings"_qs).size(), 7);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void freshStartWritesTheKeysInOrder()
    {
        TestEnvironment env;
        // Both are cleared first, so the checks below show that LoadGlobals itself sets the INI
        // path and save mode 1.
        g_sIniFile.clear();
        g_lSaveMode = 0;
        LoadGlobals();
        QCOMPARE(g_sIniFile, env.iniPath());
        QCOMPARE(g_lSaveMode, 1);
        QCOMPARE(globals(), kDefaults);
        // A fresh file gets the keys in reading order, with stationery, page size and layout
        // before the printer, unlike the order SaveGlobals writes.
        QVERIFY2(env.iniText().startsWith(u"[Settings]\r\nAsk before delete=True\r\nStart with setup=True\r\n"
                                          "Stationery Type=A4\r\nPage Size=A4\r\nOptType=0\r\nPrinter=PDF\r\n"
                                          "No Of Fields=3\r\n"_qs),
                 qPrintable(env.iniText()));
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void blankPrinterTakesTheDefaultPrinter()
    {
        TestEnvironment env({u"Office Laser"_qs, u"PDF"_qs});
        // The environment's list and Printers::SetForTests both name two printers, with PDF as the
        // default.
        Printers::SetForTests({u"Office Laser"_qs, u"PDF"_qs}, u"PDF"_qs);
        // A value of blanks only counts as no printer.
        env.writeIni(u"[Settings]\nPrinter=   \nOptType=2\n"_qs);
        LoadGlobals();
        QCOMPARE(g_sPrinter, u"PDF"_qs);
        // The default printer is written back in the key's own place, still before OptType.
        QVERIFY(env.iniText().startsWith(u"[Settings]\r\nPrinter=PDF\r\nOptType=2\r\n"_qs));
    }

    void withoutAnyPrinterTheProgramEnds()
    {
        TestEnvironment env(QStringList{});
        // 0 is outside 1 to 3, so any read of No Of Fields would replace it; if it still reads 0
        // below, the load stopped at the printer.
        g_iNoOfFields = 0;
        try {
            // Only a start-up load ends the program; the end reaches the test as ProgramEnded with
            // a nonzero exit status.
            LoadGlobals(GlobalsLoad::StartUp);
            QFAIL("the program went on without a printer");
        } catch (const ProgramEnded &ended) {
            QVERIFY(ended.exitStatus != 0);
        }
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 u"You must first install a default printer before you can use this application.\n"
                 "The execution of this application will be aborted."_qs);
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QCOMPARE(env.messages.boxes[0].title, u"Vandrels"_qs);
        QCOMPARE(g_iNoOfFields, 0); // nothing after the printer was loaded
        QVERIFY(!env.iniText().contains(u"No Of Fields"_qs));
    }

    // After start-up a load with no stored printer keeps the printer in use, also when the
    // machine has none or has another default, and never ends the program.
    void laterLoadKeepsThePrinterInUse_data()
    {
        QTest::addColumn<QStringList>("printers");
        QTest::addColumn<QString>("inUse");
        QTest::addColumn<QString>("after");
        QTest::newRow("no printer installed") << QStringList{} << "Office Laser" << "Office Laser";
        QTest::newRow("another default printer") << QStringList{u"PDF"_qs} << "Office Laser" << "Office Laser";
        // Only an empty printer in use falls back to the machine's default.
        QTest::newRow("none in use takes the default") << QStringList{u"PDF"_qs} << "" << "PDF";
    }
    void laterLoadKeepsThePrinterInUse()
    {
        QFETCH(QStringList, printers);
        QFETCH(QString, inUse);
        QFETCH(QString, after);
        TestEnvironment env(printers);
        env.writeIni(u"[Settings]\nPrinter=\nOptType=2\n"_qs); // as a document without a printer leaves it
        // The printer the run already uses before this later load.
        g_sPrinter = inUse;
        try {
            LoadGlobals();
        } catch (const ProgramEnded &) {
            QFAIL("a later load ended the program");
        }
        QCOMPARE(g_sPrinter, after);
        QVERIFY(env.iniText().contains(u"Printer="_qs + after + u"\r\n"_qs));
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void storedPrinterNeedsNoInstalledPrinter()
    {
        TestEnvironment env(QStringList{});
        env.writeIni(u"[Settings]\nPrinter=Office Laser\n"_qs);
        // A stored printer name is taken as it is, though no printer is installed, and no box
        // appears.
        LoadGlobals();
        QCOMPARE(g_sPrinter, u"Office Laser"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // A FIFO or a device in the INI file's place neither hangs the start nor is read: the
    // start is told once and runs on the defaults.
    void settingsFileThatIsNoFileIsToldOnce_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("fifo") << "fifo";
        QTest::newRow("link to /dev/zero") << "link to /dev/zero";
    }
    void settingsFileThatIsNoFileIsToldOnce()
    {
        QFETCH(QString, kind);
        TestEnvironment env;
        // makeOddFile puts a FIFO or a link to /dev/zero at the INI path; reading a FIFO waits for
        // a writer, and reading /dev/zero never reaches an end.
        QVERIFY(makeOddFile(env.iniPath(), kind));
        // Lock files are compared before and after, to show that the loads took no lock for the
        // odd file.
        const QStringList locksBefore = lockFilesFor(env.iniPath());
        // A start-up load and then a later one; across both only one box is expected.
        LoadGlobals(GlobalsLoad::StartUp);
        LoadGlobals();
        QCOMPARE(globals(), u"True|True|A4|A4|0|PDF|3"_qs);
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(env.iniPath() + u": it is not a regular file"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(lockFilesFor(env.iniPath()), locksBefore);
        QFile::remove(env.iniPath());
    }

    void readOnlyFileLoadsAndReportsOnlyWhatCannotBeStored()
    {
        TestEnvironment env;
        // The first load writes a complete file, which is then edited to layout 4 with no Page
        // Size key.
        LoadGlobals(); // a complete file
        env.writeIni(env.iniText().replace(u"OptType=0"_qs, u"OptType=4"_qs).remove(u"Page Size=A4\r\n"_qs));
        const QString before = env.iniText();
        {
            ReadOnlyGuard readOnly(env.iniPath());
            // The rest runs only if the guard is active.
            SKIP_UNLESS_ACTIVE(readOnly);
            LoadGlobals();
        }
        // Page size DL comes from layout 4, since the file holds no Page Size.
        QCOMPARE(globals(), u"True|True|A4|DL|4|PDF|3"_qs);
        QCOMPARE(env.iniText(), before);
        QCOMPARE(env.messages.boxes.size(), 1); // the missing "Page Size" could not be stored
        QVERIFY2(env.messages.boxes[0].prompt.startsWith(u"Error getting setting: "_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QVERIFY(env.messages.boxes[0].prompt.contains(env.iniPath()));
    }

    void saveWritesTheSevenKeysInItsOrder()
    {
        TestEnvironment env;
        g_bAskBeforeDelete = false;
        g_bStartWithSetup = true;
        g_sPrinter = u"Office Laser"_qs;
        g_sStationeryType = u"DL_h"_qs;
        g_sPageSize = u"DL"_qs;
        g_iOptType = 4;
        g_iNoOfFields = 2;
        // SaveGlobals writes the printer right after the two booleans, ahead of stationery, page
        // size and layout.
        SaveGlobals();
        QCOMPARE(env.iniText(), u"[Settings]\r\nAsk before delete=False\r\nStart with setup=True\r\n"
                                "Printer=Office Laser\r\nStationery Type=DL_h\r\nPage Size=DL\r\nOptType=4\r\n"
                                "No Of Fields=2\r\n"_qs);
        // Loading back what was saved gives the same seven values.
        LoadGlobals();
        QCOMPARE(globals(), u"False|True|DL_h|DL|4|Office Laser|2"_qs);
    }

    // The keys of the settings file as stored: section, name, and the default a reader takes.
    void settingsKeys_data()
    {
        QTest::addColumn<SettingKey>("key");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("defaultValue");
        const QString s = QStringLiteral("Settings");
        const auto row = [](const char *tag, const SettingKey &key, const QString &section, const char *name,
                            const char *defaultValue) {
            QTest::newRow(tag) << key << section << QString::fromLatin1(name) << QString::fromLatin1(defaultValue);
        };
        row("ask", KeyOf(Setting::AskBeforeDelete), s, "Ask before delete", "True");
        row("setup", KeyOf(Setting::StartWithSetup), s, "Start with setup", "True");
        row("printer", KeyOf(Setting::Printer), s, "Printer", "");
        row("stationery", KeyOf(Setting::StationeryType), s, "Stationery Type", "A4");
        row("page size", KeyOf(Setting::PageSize), s, "Page Size", "A4");
        row("layout", KeyOf(Setting::OptType), s, "OptType", "0");
        row("fields", KeyOf(Setting::NoOfFields), s, "No Of Fields", "3");
        row("pages", KeyOf(Setting::NoOfPages), s, "No Of Pages", "0");
        row("left", KeyOf(Setting::MarginValueLeft), s, "Margin Value Left", "0");
        row("top", KeyOf(Setting::MarginValueTop), s, "Margin Value Top", "0");
        const QString f = QStringLiteral("Font Settings");
        // names, defaults and FontSetting(a) are all indexed by a, so the three must keep the same
        // order; a == 5 is Horizontal Alignment.
        const char *const names[7] = {"Font Name", "Font Size", "Font Bold", "Font Italic", "Font Underline",
                                      "Horizontal Alignment", "Vertical Alignment"};
        const char *const defaults[7] = {"Arial", "10", "False", "False", "False", "0", "1"};
        for (int field = 1; field <= 3; ++field)
            for (int a = 0; a < 7; ++a) {
                // Each key carries its field number, such as "Font Size 2" for a = 1 and field 2.
                const QString name = QStringLiteral("%1 %2").arg(QLatin1String(names[a])).arg(field);
                // Field C is right-aligned by default.
                const QString defaultValue = a == 5 && field == 3 ? QStringLiteral("1") : QLatin1String(defaults[a]);
                QTest::newRow(qPrintable(name)) << KeyOf(FontSetting(a), field) << f << name << defaultValue;
            }
    }
    void settingsKeys()
    {
        QFETCH(SettingKey, key);
        QFETCH(QString, section);
        QFETCH(QString, name);
        QFETCH(QString, defaultValue);
        QCOMPARE(key.section, section);
        QCOMPARE(key.name, name);
        QCOMPARE(key.defaultValue, defaultValue);
        // Readers and writers go through the key.
        TestEnvironment env;
        // In a fresh environment the key is not yet stored, so ReadStoredKey gives nothing.
        QVERIFY(!ReadStoredKey(key));
        QVERIFY(SaveKey(key, QStringLiteral("x")));
        // Reading by plain section and name, with "?" as fallback, shows that SaveKey wrote under
        // exactly the key's section and name.
        QCOMPARE(ReadSetting(g_sAppName, section, name, QStringLiteral("?")), QStringLiteral("x"));
        QCOMPARE(ReadKey(key), QStringLiteral("x"));
    }
};

QTEST_MAIN(TestGlobalSettings)
#include "tst_globalsettings.moc"
