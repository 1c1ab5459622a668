/*
 * Tests the settings layer that lets the application keep its settings either in a file-backed
 * registry store or in an INI file, chosen by the global save mode (0 for the registry store, 1
 * for the INI file). Each test builds a fresh TestEnvironment, calls the public read, save, delete
 * and list functions, and then checks three things: the result, the bytes or values the back end
 * really holds, and the message boxes and beeps recorded by env.messages. The helpers at the top
 * read the back end directly, so no check depends on the code being tested. The later cases cover
 * damaged, foreign and unwritable store files, and expect the file to stay byte for byte as it
 * was.
 */
#include "platform/AtomicFile.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "settings/CSetting.h"
#include "settings/RegistrySettings.h"
#include "settings/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QTest>

#include <cerrno>

namespace {
const QString kApp = u"Vandrels"_qs;
// Registry key of the application; each settings section is a subkey beneath it, so the section
// "Settings" lives at kSettingsKey.
const QString kAppKey = u"SOFTWARE\\Marrowfield Series\\Vandrels"_qs;
const QString kSettingsKey = kAppKey + u"\\Settings"_qs;

// The registry store is one file in the program's folder, which is why the tests can compare its
// raw bytes.
QString registryPath() { return App::Path() + u"/Vandrels.registry"_qs; }

void writeRegistry(const QString &text) { writeBytes(registryPath(), text.toUtf8()); }

// The value as the back end of `mode` holds it, without going through the store's code.
std::optional<QString> stored(int mode, const QString &section, const QString &key)
{
    // Mode 1 reads the INI file named by g_sIniFile; every other mode reads the registry store
    // under the application key.
    if (mode == 1)
        return IniFile(g_sIniFile).value(section, key);
    QString data;
    // Any result other than Reg::Success counts as absent, so a missing section and a missing
    // value both give nullopt.
    if (RegistryStore().queryValue(kAppKey + u'\\' + section, key, &data) != Reg::Success)
        return std::nullopt;
    return data;
}

// Builds the prefix of a read or write failure report, for example number 7 and "x" give "Error
// getting setting: 7, x".
QString failureText(long number, const QString &description)
{
    return u"Error getting setting: "_qs + QString::number(number) + u", "_qs + description;
}
}

class TestRegistrySettings : public QObject
{
    Q_OBJECT

private slots:
    // Cleared once before any test runs, so a value of this variable inherited from the shell does
    // not reach the code under test.
    void initTestCase() { qunsetenv("VANDREL_REGISTRY"); }

    void readingAMissingValue_data()
    {
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<bool>("written");
        // With the probe as the default the read must leave no store file behind, while any other
        // default, even an empty one, is written back.
        QTest::newRow("probe") << kRegistryProbe << false;
        QTest::newRow("A4") << u"A4"_qs << true;
        QTest::newRow("empty default") << QString() << true;
    }
    void readingAMissingValue()
    {
        QFETCH(QString, defaultValue);
        QFETCH(bool, written);
        TestEnvironment env;
        // The blanks around the section and key names are trimmed, so " Page Size " is stored as
        // "Page Size" under the "Settings" subkey.
        QCOMPARE(ReadRegSetting(kApp, u" Settings "_qs, u" Page Size "_qs, defaultValue), defaultValue);
        QCOMPARE(QFile::exists(registryPath()), written);
        if (written)
            QCOMPARE(readBytes(registryPath()), (u"Vandrels registry store 1\r\n\r\n["_qs + kSettingsKey
                                                 + u"]\r\n\"Page Size\"=\""_qs + defaultValue + u"\"\r\n"_qs)
                                                    .toUtf8());
    }

    void readsValuesWhole_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("read");
        // "/home/user/" is 11 characters, and 289 more make 300, which checks that a long value
        // comes back whole.
        const QString longPath = u"/home/user/"_qs + QString(289, u'x');
        QTest::newRow("300 characters") << longPath << longPath;
        // Leading blanks are dropped on reading but the trailing blank is kept, while the store
        // itself still holds "   PDF ".
        QTest::newRow("leading blanks") << u"   PDF "_qs << u"PDF "_qs;
        // An empty stored value reads as missing, so the default is returned and written back in
        // its place, which is why the stored check expects "default".
        QTest::newRow("empty reads as missing") << QString() << u"default"_qs;
    }
    void readsValuesWhole()
    {
        QFETCH(QString, data);
        QFETCH(QString, read);
        TestEnvironment env;
        QVERIFY(SaveRegSetting(kApp, u"Paths"_qs, u"Lables"_qs, data));
        // The section and key are given in another case than when saved, so this also shows that
        // lookups ignore case.
        QCOMPARE(ReadRegSetting(kApp, u"paths"_qs, u"LABLES"_qs, u"default"_qs), read);
        QCOMPARE(stored(0, u"Paths"_qs, u"Lables"_qs), data.isEmpty() ? u"default"_qs : data);
    }

    // Key and value names without regard to case; a value as stored, even past a NUL.
    void readKeyValueReadsTheRegistryStore()
    {
        TestEnvironment env;
        // The file writes the NUL as an escape sequence in the text, and the read must return a
        // real NUL followed by "rest" rather than stop at it.
        writeBytes(registryPath(), "Vandrels registry store 1\r\n[SOFTWARE\\Microsoft\\Shared Tools Location]\r\n"
                                   "\"MSINFO\"=\"/opt/msinfo\\x00rest\"\r\n");
        QCOMPARE(ReadKeyValue(Reg::HKEY_LOCAL_MACHINE, u"software\\microsoft\\shared tools location"_qs, u"msinfo"_qs),
                 u"/opt/msinfo"_qs + QChar(0) + u"rest"_qs);
        // A key path that does not exist reads as an empty string and raises no error.
        QCOMPARE(ReadKeyValue(Reg::HKEY_LOCAL_MACHINE, u"SOFTWARE\\Microsoft\\Shared Tools\\MSINFO"_qs, u"PATH"_qs),
                 QString());
        writeBytes(registryPath(), "not a store");
        // Once the file lacks the store header, a direct read throws RuntimeError instead of
        // returning empty.
        QVERIFY_THROWS_EXCEPTION(RuntimeError, ReadKeyValue(Reg::HKEY_LOCAL_MACHINE,
                                                            u"SOFTWARE\\Microsoft\\Shared Tools Location"_qs, u"MSINFO"_qs));
    }

    void deletes_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("sectionsLeft");
        QTest::addColumn<QStringList>("keysLeft"); // of section Settings
        const QStringList both{u"Paths"_qs, u"Settings"_qs};
        QTest::newRow("value") << "Settings" << "PRINTER" << true << "" << both << QStringList{u"OptType"_qs};
        // An empty key deletes the whole section. "Settings" has no subkeys, so it goes and only
        // "Paths" is left.
        QTest::newRow("section without subkeys") << "Settings" << "" << true << "" << QStringList{u"Paths"_qs}
                                                 << QStringList();
        // Empty section and key point at the application key itself, which has subkeys; the delete
        // is refused and nothing changes.
        QTest::newRow("application key with sections")
            << "" << "" << false
            << u"Error Deleting Registry Key Entry:\nKey="_qs + kAppKey + u"\nDelete sub sections. [5]"_qs << both
            << QStringList{u"Printer"_qs, u"OptType"_qs};
        // In this row and the next two, a failed delete leaves all data in place and returns false
        // with one message box.
        QTest::newRow("missing value")
            << "Settings" << "Fonts" << false
            << u"Error Deleting Registry Key Entry:\nKey="_qs + kSettingsKey + u"\\Fonts\nDLL Returned=2"_qs << both
            << QStringList{u"Printer"_qs, u"OptType"_qs};
        QTest::newRow("value of a missing section")
            << "Margin Settings" << "MarginTop1" << false
            << u"Error Opening Registry Key Entry:\nKey/Path="_qs + kAppKey + u"\\Margin Settings\\MarginTop1\nDLL Returned=2"_qs
            << both << QStringList{u"Printer"_qs, u"OptType"_qs};
        QTest::newRow("missing section")
            << "Margin Settings" << "" << false
            << u"Error Opening Registry Key Entry:\nKey/Path="_qs + kAppKey + u"\\Margin Settings\nDLL Returned=2"_qs
            << both << QStringList{u"Printer"_qs, u"OptType"_qs};
    }
    void deletes()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(bool, result);
        QFETCH(QString, message);
        QFETCH(QStringList, sectionsLeft);
        QFETCH(QStringList, keysLeft);
        TestEnvironment env;
        QVERIFY(SaveRegSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs));
        QVERIFY(SaveRegSetting(kApp, u"Settings"_qs, u"OptType"_qs, u"3"_qs));
        QVERIFY(SaveRegSetting(kApp, u"Paths"_qs, u"Images"_qs, u"/x/"_qs));
        // "PRINTER" removes the value saved as "Printer"; the remaining value names keep the case
        // they were saved with, in the order they were saved.
        QCOMPARE(DeleteRegSetting(kApp, section, key), result);
        QCOMPARE(env.messages.boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.boxes[0].prompt, message);
            // Every refusal is shown as an exclamation box titled with the application name.
            QCOMPARE(env.messages.boxes[0].style, int(Msg::Exclamation));
            QCOMPARE(env.messages.boxes[0].title, kApp);
        }
        QStringList sections;
        QCOMPARE(RegistryStore().subkeyNames(kAppKey, &sections), Reg::Success);
        // The subkeys come back as "Paths" then "Settings", in name order, although "Settings" was
        // written first.
        QCOMPARE(sections, sectionsLeft);
        RegistryValues values;
        RegistryStore().values(kSettingsKey, &values);
        QStringList keys;
        for (const auto &value : std::as_const(values))
            keys.append(value.first);
        QCOMPARE(keys, keysLeft);
    }

    void listsTheRegistryStore()
    {
        TestEnvironment env;
        g_lSaveMode = 0;
        // The store accepts bare LF line endings as well as CRLF. The value with an empty name is
        // the key's own value.
        writeRegistry(u"Vandrels registry store 1\n[SOFTWARE\\Marrowfield Series\\Vandrels\\Settings]\n"
                      "\"Printer\"=\"PDF\"\n\"\"=\"the key's own value\"\n\"OptType\"=\"3\"\n"
                      "[SOFTWARE\\Marrowfield Series\\Vandrels\\Paths]\n"
                      "[SOFTWARE\\Marrowfield Series\\Vandrels\\Font Settings]\n"_qs);
        ListSettings(kApp, QString(), QString());
        // Registry sections are listed in name order, not in the order the file holds them.
        QCOMPARE(g_vSectionList, (QStringList{u"Font Settings"_qs, u"Paths"_qs, u"Settings"_qs}));
        ListSettings(kApp, u" settings "_qs, QString());
        // The key's own unnamed value is left out of the key list, and " settings " matches the
        // "Settings" section after trimming and without regard to case.
        QCOMPARE(g_vKeyList, (SettingPairs{{u"Printer"_qs, u"PDF"_qs}, {u"OptType"_qs, u"3"_qs}}));
        ListSettings(kApp, u"Paths"_qs, QString());
        // A section with no values yields an empty key list, and reports no error.
        QCOMPARE(g_vKeyList, SettingPairs());
        QVERIFY(env.messages.boxes.isEmpty());

        // A section that is not there: the section list empties, the key list stays.
        g_vKeyList = {{u"a"_qs, u"1"_qs}};
        ListSettings(kApp, u"Fonts"_qs, u"Font Name 1"_qs);
        QCOMPARE(g_vSectionList, QStringList());
        QCOMPARE(g_vKeyList, (SettingPairs{{u"a"_qs, u"1"_qs}}));
        QCOMPARE(env.messages.boxes.size(), 1);
        // The error path names the key as well as the missing section.
        QCOMPARE(env.messages.boxes[0].prompt, u"Error Opening Registry Key Entry:\nKey/Path="_qs + kAppKey
                                                   + u"\\Fonts\\Font Name 1\nDLL Returned=2"_qs);
    }

    void listsTheIniFile()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\nOptType=3\n[Paths]\n"_qs);
        g_lSaveMode = 1;
        // Both the global mode and the setting object's own mode are set to 1 before listing.
        g_oSetting.SetSaveMode(1);
        ListSettings(kApp, QString(), QString());
        // Unlike the registry store, INI sections come back in file order, here "Settings" before
        // "Paths".
        QCOMPARE(g_vSectionList, (QStringList{u"Settings"_qs, u"Paths"_qs}));
        ListSettings(kApp, u"Settings"_qs, QString());
        QCOMPARE(g_vKeyList, (SettingPairs{{u"Printer"_qs, u"PDF"_qs}, {u"OptType"_qs, u"3"_qs}}));
        // Listing the INI file must not create a registry store file as a side effect.
        QVERIFY(!QFile::exists(registryPath()));
    }

    // The three calls of the store, the same in both back ends.
    void everyCallWorksInBothModes_data()
    {
        QTest::addColumn<int>("mode");
        QTest::newRow("INI file") << 1;
        QTest::newRow("registry") << 0;
    }
    void everyCallWorksInBothModes()
    {
        QFETCH(int, mode);
        TestEnvironment env;
        g_lSaveMode = mode;
        // Reading a missing value returns the default and stores it, as the next line checks in
        // the back end.
        QCOMPARE(ReadSetting(kApp, u"Settings"_qs, u"Start with setup"_qs, u"True"_qs), u"True"_qs);
        QCOMPARE(stored(mode, u"Settings"_qs, u"Start with setup"_qs), u"True"_qs);

        QVERIFY(SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs));
        // The second save differs only in the case of the names, so it overwrites the first value
        // rather than adding another.
        QVERIFY(SaveSetting(kApp, u"SETTINGS"_qs, u"printer"_qs, u"Office"_qs));
        QCOMPARE(ReadSetting(kApp, u"settings"_qs, u"PRINTER"_qs, QString()), u"Office"_qs);
        // "/srv/" plus 400 characters gives a 405-character value, which must survive the round
        // trip.
        const QString longValue = u"/srv/"_qs + QString(400, u'y');
        QVERIFY(SaveSetting(kApp, u"Paths"_qs, u"Lables"_qs, longValue));
        QCOMPARE(ReadSetting(kApp, u"Paths"_qs, u"Lables"_qs, u"/tmp/"_qs), longValue);

        // With the integer flag, "2.5" is stored as "2".
        QVERIFY(SaveSetting(kApp, u"Settings"_qs, u"OptType"_qs, u"2.5"_qs, true));
        QCOMPARE(stored(mode, u"Settings"_qs, u"OptType"_qs), u"2"_qs);
        QCOMPARE(ReadSetting(kApp, u"Settings"_qs, u"OptType"_qs, u"0"_qs, true), u"2"_qs);
        // A non-numeric value saved as an integer still returns true, but it shows a notice and
        // leaves the stored "2" untouched.
        QVERIFY(SaveSetting(kApp, u"Settings"_qs, u"OptType"_qs, u"three"_qs, true));
        // The stored "2" is numeric, yet the non-numeric default "word" alone is enough to make
        // the read return "Error!" with a notice.
        QCOMPARE(ReadSetting(kApp, u"Settings"_qs, u"OptType"_qs, u"word"_qs, true), u"Error!"_qs);
        QCOMPARE(stored(mode, u"Settings"_qs, u"OptType"_qs), u"2"_qs);

        // A line break in a value or in a key name is refused with false, so no text can break
        // into a new line or section of the file.
        QVERIFY(!SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF\n[Paths]"_qs));
        QVERIFY(!SaveSetting(kApp, u"Settings"_qs, u"Printer\nOptType"_qs, u"5"_qs));
        QCOMPARE(stored(mode, u"Settings"_qs, u"Printer"_qs), u"Office"_qs);

        QVERIFY(DeleteSetting(kApp, u"Settings"_qs, u"printer"_qs));
        QCOMPARE(stored(mode, u"Settings"_qs, u"Printer"_qs), std::nullopt);
        // An empty key deletes the whole "Paths" section, and the value in "Settings" is kept.
        QVERIFY(DeleteSetting(kApp, u"Paths"_qs, QString()));
        QCOMPARE(stored(mode, u"Paths"_qs, u"Lables"_qs), std::nullopt);
        QCOMPARE(stored(mode, u"Settings"_qs, u"OptType"_qs), u"2"_qs);

        // The two not-numeric notices, the two refusals; nothing else.
        QCOMPARE(env.messages.boxes.size(), 4);
        QCOMPARE(env.messages.boxes[0].prompt, u"You must enter a numeric value to save as Integer"_qs);
        QCOMPARE(env.messages.boxes[1].prompt, u"You must enter a numeric value in the Default value field."_qs);
        for (int i : {2, 3})
            QVERIFY2(env.messages.boxes[i].prompt.startsWith(failureText(
                         CSettingError::Write, u"Error writing Setting (5, A setting cannot hold a line break"_qs)),
                     qPrintable(env.messages.boxes[i].prompt));
        // Each back end alone: the other is never touched.
        QCOMPARE(QFile::exists(env.iniPath()), mode == 1);
        QCOMPARE(QFile::exists(registryPath()), mode == 0);
    }

    void registryIntegerReads_data()
    {
        QTest::addColumn<QString>("data"); // empty: missing
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("storedAfter");
        QTest::newRow("number") << "3" << "3" << "3";
        // A non-numeric value reads as "0" with the integer flag, and the read does not overwrite
        // what is stored.
        QTest::newRow("not a number gives 0") << "abc" << "0" << "abc";
        // An empty data value means nothing is saved beforehand, so the read stores the default
        // "7".
        QTest::newRow("missing stores the default") << "" << "7" << "7";
    }
    void registryIntegerReads()
    {
        QFETCH(QString, data);
        QFETCH(QString, read);
        QFETCH(QString, storedAfter);
        TestEnvironment env;
        g_lSaveMode = 0;
        if (!data.isEmpty())
            QVERIFY(SaveRegSetting(kApp, u"Settings"_qs, u"SettingType"_qs, data));
        QCOMPARE(ReadSetting(kApp, u"Settings"_qs, u"SettingType"_qs, u"7"_qs, true), read);
        QCOMPARE(stored(0, u"Settings"_qs, u"SettingType"_qs), storedAfter);
    }

    // A store file that is damaged, not ours or cannot be read: every call says why, and
    // the file stays as it is.
    void badRegistryFileIsReportedAndKept_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("problem");
        QTest::addColumn<long>("code");
        // A file without the store header is rejected as foreign, even though it is a valid INI
        // file.
        QTest::newRow("not ours") << QByteArray("[Settings]\r\nPrinter=PDF\r\n")
                                  << u"is not a Vandrels registry file."_qs << Reg::BadDb;
        // The third line opens a quote that never closes, and the report names that line number.
        QTest::newRow("damaged") << QByteArray("Vandrels registry store 1\r\n[A]\r\n\"k\"=\"v\r\n")
                                 << u"is damaged: line 3 is not a value."_qs << Reg::BadDb;
    }
    void badRegistryFileIsReportedAndKept()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, problem);
        QFETCH(long, code);
        TestEnvironment env;
        g_lSaveMode = 0;
        writeRegistry(QString::fromUtf8(file));
        // Every report ends with this reason, which gives the file path and the problem found.
        const QString reason = u"The registry file "_qs + registryPath() + u' ' + problem;
        QVERIFY(!SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs));
        QCOMPARE(ReadSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs), u"Error!"_qs);
        // The delete returns true even though it fails; the failure shows up only as a message
        // box.
        QVERIFY(DeleteSetting(kApp, u"Settings"_qs, u"Printer"_qs)); // reports, as the store does
        ListSettings(kApp, QString(), QString());
        // None of the four calls may rewrite the bad file, not even the save.
        QCOMPARE(readBytes(registryPath()), file);
        QCOMPARE(env.messages.boxes.size(), 4);
        // The save failure carries a fixed number, whatever the problem was; the read reports
        // carry the store's own code.
        QCOMPARE(env.messages.boxes[0].prompt,
                 failureText(CSettingError::Write, u"Error writing Setting (-2147221403, Cannot Create Registry path: "_qs
                                                       + reason + u')'));
        QCOMPARE(env.messages.boxes[1].prompt,
                 failureText(CSettingError::Read,
                             u"Error reading Setting ("_qs + QString::number(code) + u", "_qs + reason + u')'));
        QCOMPARE(env.messages.boxes[2].prompt, u"Error Opening Registry Key Entry:\nKey/Path="_qs + kSettingsKey
                                                   + u"\\Printer\nDLL Returned="_qs + QString::number(code) + u'\n'
                                                   + reason);
        // Listing with an empty section gives a path that ends in a backslash after the
        // application key.
        QCOMPARE(env.messages.boxes[3].prompt, u"Error Opening Registry Key Entry:\nKey/Path="_qs + kAppKey
                                                   + u"\\\nDLL Returned="_qs + QString::number(code) + u'\n' + reason);
    }

    // A store this user cannot write is told once, as the INI file is: the run's changes, a
    // deletion included, are kept in memory and read back, and the file stays as it is.
    void unwritableRegistryFileIsToldOnceAndKeptInMemory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason"); // %1: the folder
        QTest::newRow("read-only file") << "read-only file" << ": Permission denied";
        QTest::newRow("writable file in a read-only folder")
            << "read-only folder" << ": no file can be made in its folder %1: Permission denied";
        QTest::newRow("full disk") << "full disk" << ": No space left on device";
    }
    void unwritableRegistryFileIsToldOnceAndKeptInMemory()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestEnvironment env;
        // chopped(1) drops the last character of programFolder() so that the folder matches the
        // form used in the expected reason text.
        const QString folder = env.programFolder().chopped(1);
        reason.replace(u"%1"_qs, folder);
        g_lSaveMode = 0;
        // These three saves run before any fault is set up, so the file exists with known content
        // and "before" captures it.
        QVERIFY(SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"PDF"_qs));
        QVERIFY(SaveSetting(kApp, u"Settings"_qs, u"Page Size"_qs, u"A4"_qs));
        QVERIFY(SaveSetting(kApp, u"Paths"_qs, u"Lables"_qs, u"/home/tabs/"_qs));
        if (kind == u"read-only folder"_qs)
            QFile::setPermissions(registryPath(), QFile::Permissions(0x6666)); // anyone may write it
        const QByteArray before = readBytes(registryPath());
        QList<bool> done;
        QStringList values;
        QStringList sections;
        SettingPairs pairs;
        {
            std::optional<ReadOnlyGuard> guard;
            // Simulates a full disk by failing only the write step of the atomic file with ENOSPC;
            // every other step returns 0 and succeeds.
            const auto fullDisk = [](const QString &, AtomicFile::Step step) {
                return step == AtomicFile::Step::Write ? ENOSPC : 0;
            };
            if (kind == u"full disk"_qs)
                AtomicFile::SetFaultForTests(fullDisk);
            else
                guard.emplace(kind == u"read-only file"_qs ? registryPath() : folder);
            // When the guard cannot make the path read-only, the row is skipped rather than passed
            // on a file that is still writable.
            if (guard)
                SKIP_UNLESS_ACTIVE(*guard);
            // The first failed write shows the single message. The second save must succeed
            // silently, and its value replaces the first in memory.
            done << SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"Office"_qs)
                 << SaveSetting(kApp, u"Settings"_qs, u"Printer"_qs, u"Office Laser"_qs);
            values << ReadSetting(kApp, u"Settings"_qs, u"Printer"_qs, QString());
            done << DeleteSetting(kApp, u"Settings"_qs, u"Page Size"_qs) << DeleteSetting(kApp, u"Paths"_qs, QString());
            // The deleted value must read as absent, not fall back to the file's "A4"; "Start with
            // setup" was never saved, so its default is stored in memory.
            values << ReadStoredSetting(kApp, u"Settings"_qs, u"Page Size"_qs).value_or(u"<deleted>"_qs)
                   << ReadSetting(kApp, u"Settings"_qs, u"Start with setup"_qs, u"True"_qs)
                   << QString::number(g_oSetting.GetSettingInt(u"Settings"_qs, u"Start with setup"_qs, 3));
            ListSettings(kApp, QString(), QString());
            sections = g_vSectionList;
            ListSettings(kApp, u"Settings"_qs, QString());
            pairs = g_vKeyList;
            // The fault is cleared inside the scope, before the checks, so a failed comparison
            // cannot leave it set for later tests.
            AtomicFile::SetFaultForTests({});
        }
        QCOMPARE(done, (QList<bool>{true, true, true, true}));
        QCOMPARE(values, (QStringList{u"Office Laser"_qs, u"<deleted>"_qs, u"True"_qs, u"0"_qs}));
        // Only "Settings" is left, because the in-memory deletion of "Paths" hides the section the
        // file still holds.
        QCOMPARE(sections, QStringList{u"Settings"_qs});
        // "Page Size" is gone from the list, and the new "Start with setup" follows "Printer" in
        // the order it was added.
        QCOMPARE(pairs, (SettingPairs{{u"Printer"_qs, u"Office Laser"_qs}, {u"Start with setup"_qs, u"True"_qs}}));
        QCOMPARE(readBytes(registryPath()), before);
        // The failure is told exactly once, with one beep and one critical box, however many
        // writes fail.
        QCOMPARE(env.messages.beeps, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString told = env.messages.boxes[0].prompt;
        const QString cause = u"Error writing Setting (-2147221403, Cannot set Registry value: Cannot write "_qs;
        QVERIFY2(told.startsWith(failureText(CSettingError::Write, cause + registryPath() + reason + u')'))
                     && told.endsWith(u"\nVandrels keeps the settings of this run in memory; they are lost when the "
                                      "program ends."_qs),
                 qPrintable(told));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
    }

    void writeErrorsCarryTheirSource()
    {
        TestEnvironment env;
        try {
            // The doubled backslash makes an empty path component, which cannot be created, so the
            // write must throw.
            WriteKeyValue(Reg::HKEY_LOCAL_MACHINE, u"SOFTWARE\\\\Vandrels"_qs, u"x"_qs, u"k"_qs);
            QFAIL("no error raised");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number, ErrorNumber::ObjectErrorBase + 101);
            QCOMPARE(e.description, u"Cannot Create Registry path"_qs);
            // The error records which store call failed, as well as its number and description.
            QCOMPARE(e.source, u"Vandrels: RegCreateKeyEx"_qs);
        }
        // The first write to a key reports that it created the key; the next call on the same key
        // reports that it opened an existing one.
        QCOMPARE(WriteKeyValue(Reg::HKEY_LOCAL_MACHINE, kSettingsKey, u"x"_qs, u"k"_qs), Reg::CreatedNewKey);
        QCOMPARE(SetKeyValue(Reg::HKEY_LOCAL_MACHINE, kSettingsKey, u"y"_qs, u"k"_qs), Reg::OpenedExistingKey);
        // The value name is matched without regard to case, so "K" finds the value saved as "k".
        QCOMPARE(ReadKeyValue(Reg::HKEY_LOCAL_MACHINE, kSettingsKey, u"K"_qs), u"y"_qs);
        QCOMPARE(ReadKeyValue(0x80000001, kSettingsKey, u"k"_qs), QString()); // another root holds nothing
    }
};

// Runs the test class without creating a Qt application object.
QTEST_APPLESS_MAIN(TestRegistrySettings)
#include "tst_registrysettings.moc"
