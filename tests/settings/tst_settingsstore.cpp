/*
 * Qt Test cases that drive the free functions ReadSetting, SaveSetting, DeleteSetting and
 * ReadStoredSetting, the g_oSetting object and SettingsWriteBatch against a settings file. Each
 * case then checks the file's exact text and the message boxes and beeps recorded in env.messages.
 * Every slot builds its own TestEnvironment before its first store call. Data-driven slots pair an
 * X_data function, which adds rows, with a slot X that QFETCHes each row. Fixtures are written
 * with \n line ends, but expected text after any store write uses \r\n.
 */
#include "platform/RegistryStore.h"
#include "settings/CSetting.h"
#include "settings/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QTest>

#include <optional>

namespace {
// Application name passed first to every store call; critical boxes are expected to carry it as
// their title.
const QString kApp = u"Vandrels"_qs;
// Section name used by most cases; others pass SETTINGS or settings to show that section lookup
// ignores case.
const QString kSettings = u"Settings"_qs;

// Builds the prompt the store shows for a failed call: a fixed prefix, then the number, then the
// description. For example, failureText(6, "Overflow") gives "Error getting setting: 6, Overflow".
// The same prefix is expected for write failures too.
QString failureText(long number, const QString &description)
{
    return u"Error getting setting: "_qs + QString::number(number) + u", "_qs + description;
}
}

// QTest runs these private slots one after another, feeding each slot every row of its _data
// companion.
class TestSettingsStore : public QObject
{
    Q_OBJECT
private slots:
    // A string read of an absent key returns the default and also writes it to the file, even when
    // that default is empty.
    void readingMissingKeyStoresItsDefault()
    {
        TestEnvironment env;
        QCOMPARE(ReadSetting(kApp, kSettings, u"Start with setup"_qs, u"True"_qs), u"True"_qs);
        QCOMPARE(ReadSetting(kApp, kSettings, u"Printer"_qs, QString()), QString());
        // Both defaults land under one [Settings] header, in the order they were read.
        QCOMPARE(env.iniText(), u"[Settings]\r\nStart with setup=True\r\nPrinter=\r\n"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // The rows show what reads do: they drop leading blanks, strip surrounding double quotes
    // together with the blank inside them, return an empty stored value instead of the default,
    // and keep long values whole.
    void readsStoredValues_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("read");
        QTest::newRow("leading blanks") << "   /opt/vandrels/" << "/opt/vandrels/";
        QTest::newRow("empty, not the default") << "" << "";
        QTest::newRow("quoted") << "\" A4\"" << "A4";
        const QString longPath = u"/home/user/"_qs + QString(200, u'x');
        QTest::newRow("200 characters, uncut") << longPath << longPath;
    }
    void readsStoredValues()
    {
        QFETCH(QString, stored);
        QFETCH(QString, read);
        TestEnvironment env;
        // Written as [Paths]/Images but read as paths/images, so section and key lookup ignore
        // case.
        env.writeIni(u"[Paths]\nImages="_qs + stored + u"\n"_qs);
        const QString before = env.iniText();
        QCOMPARE(ReadSetting(kApp, u"paths"_qs, u"images"_qs, u"default"_qs), read);
        // A read that finds its key leaves the file byte-for-byte as it was.
        QCOMPARE(env.iniText(), before);
    }

    void savesAndDeletes()
    {
        TestEnvironment env;
        // The leading comment line must survive every rewrite below.
        env.writeIni(u"; kept\n[Settings]\nOptType=1\n[Paths]\nLables=/x/\n"_qs);
        // Matching ignores case. The existing key keeps its own spelling, OptType, and only its
        // value is replaced in place.
        QVERIFY(SaveSetting(kApp, u"SETTINGS"_qs, u"opttype"_qs, u"4"_qs));
        // A new key is appended at the end of its section, before the next header.
        QVERIFY(SaveSetting(kApp, kSettings, u"No Of Pages"_qs, u"2"_qs));
        // Deleting the last key of [Paths] leaves its header in place.
        QVERIFY(DeleteSetting(kApp, u"paths"_qs, u"LABLES"_qs));
        QCOMPARE(env.iniText(), u"; kept\r\n[Settings]\r\nOptType=4\r\nNo Of Pages=2\r\n[Paths]\r\n"_qs);
        // An empty key name removes the whole section, header included.
        QVERIFY(DeleteSetting(kApp, kSettings, QString()));
        QCOMPARE(env.iniText(), u"; kept\r\n[Paths]\r\n"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // The defaults of a load are written once, when the batch ends, over whatever another
    // program has written to the file in the meantime.
    void batchWritesOnceAtItsEndAndKeepsOtherChanges()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\nOptType=1\n"_qs);
        const QString before = env.iniText();
        {
            const SettingsWriteBatch batch;
            QCOMPARE(ReadSetting(kApp, kSettings, u"Page Size"_qs, u"A4"_qs), u"A4"_qs);
            QCOMPARE(ReadSetting(kApp, u"Fonts"_qs, u"Font Name 1"_qs, u"Arial"_qs), u"Arial"_qs);
            {
                // Ending a nested batch does not write anything; the outer batch still holds the
                // save until it ends.
                const SettingsWriteBatch inner;
                QVERIFY(SaveSetting(kApp, kSettings, u"opttype"_qs, u"4"_qs));
            }
            // Reads inside the batch see the pending saved value 4, not the file's 1.
            QCOMPARE(ReadSetting(kApp, kSettings, u"OptType"_qs, u"0"_qs), u"4"_qs);
            // A pending default already counts as stored, and it is found under any case.
            QCOMPARE(ReadStoredSetting(kApp, u"fonts"_qs, u"font name 1"_qs), std::optional<QString>(u"Arial"_qs));
            // The pending Fonts section is listed after Settings, in order of first use.
            QCOMPARE(g_oSetting.GetSectionNames(), (QStringList{kSettings, u"Fonts"_qs}));
            QCOMPARE(env.iniText(), before);
            // Stands in for another program rewriting the file mid-batch, adding Page Size=DL.
            env.writeIni(u"[Settings]\nOptType=1\nPage Size=DL\n"_qs);
        }
        // At the end, the pending OptType=4 is applied, but the A4 default does not overwrite DL,
        // which is now present. The new Fonts section follows after a blank line.
        QCOMPARE(env.iniText(), u"[Settings]\r\nOptType=4\r\nPage Size=DL\r\n\r\n[Fonts]\r\nFont Name 1=Arial\r\n"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // The rows show that integer saves round half to even (2.5→2, 3.5→4, 0.5→0), trim blanks and
    // accept an exponent. Hex, nan, a decimal comma and words are refused with a notice, yet the
    // call still returns true. 40000 exceeds 32767, so the call fails and returns false.
    void savesAsInteger_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("stored"); // empty: nothing stored
        QTest::addColumn<bool>("result");
        QTest::addColumn<QString>("message");
        const QString notNumeric = u"You must enter a numeric value to save as Integer"_qs;
        QTest::newRow("12") << "12" << "12" << true << "";
        QTest::newRow("2.5 to even") << "2.5" << "2" << true << "";
        QTest::newRow("3.5 to even") << "3.5" << "4" << true << "";
        QTest::newRow("0.5 to even") << "0.5" << "0" << true << "";
        QTest::newRow("blanks around") << " 7 " << "7" << true << "";
        QTest::newRow("exponent") << "1e3" << "1000" << true << "";
        QTest::newRow("negative") << "-120" << "-120" << true << "";
        QTest::newRow("hex") << "0x10" << "" << true << notNumeric;
        QTest::newRow("nan") << "nan" << "" << true << notNumeric;
        QTest::newRow("decimal comma") << "1,5" << "" << true << notNumeric;
        QTest::newRow("word") << "three" << "" << true << notNumeric;
        QTest::newRow("beyond 16 bits") << "40000" << "" << false << failureText(6, u"Overflow"_qs);
    }
    void savesAsInteger()
    {
        QFETCH(QString, value);
        QFETCH(QString, stored);
        QFETCH(bool, result);
        QFETCH(QString, message);
        TestEnvironment env;
        // The trailing true selects integer mode.
        QCOMPARE(SaveSetting(kApp, kSettings, u"OptType"_qs, value, true), result);
        // A refused or failed value writes nothing, so the file text stays empty.
        QCOMPARE(env.iniText(), stored.isEmpty() ? QString() : u"[Settings]\r\nOptType="_qs + stored + u"\r\n"_qs);
        // Each notice comes with exactly one beep.
        QCOMPARE(env.messages.boxes.size(), message.isEmpty() ? 0 : 1);
        QCOMPARE(env.messages.beeps, message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.boxes[0].prompt, message);
            // The not-numeric notice has no title of its own; a failure carries the name.
            QCOMPARE(env.messages.boxes[0].title, result ? u"Vandrels [Version 8.0.13]"_qs : kApp);
            // A refused entry is an OK-only notice, while an overflow is a critical error.
            QCOMPARE(env.messages.boxes[0].style, result ? int(Msg::OKOnly) : int(Msg::Critical));
        }
    }

    // Integer reads take the leading digits (12abc→12). A value with no digits gives 0, not the
    // default. An empty or missing value gives the default, which is itself rounded half to even.
    // A non-numeric default or an overflow returns "Error!" with one message.
    void readsAsInteger_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("defaultValue");
        QTest::addColumn<QString>("read");
        QTest::addColumn<QString>("message");
        QTest::newRow("stored") << "SettingType=1" << "0" << "1" << "";
        QTest::newRow("leading number") << "SettingType=12abc" << "0" << "12" << "";
        QTest::newRow("negative") << "SettingType=-120" << "0" << "-120" << "";
        QTest::newRow("no number") << "SettingType=abc" << "5" << "0" << "";
        QTest::newRow("empty") << "SettingType=" << "5" << "5" << "";
        QTest::newRow("missing") << "" << "7" << "7" << "";
        QTest::newRow("default rounds to even") << "" << "2.5" << "2" << "";
        QTest::newRow("default not numeric") << "" << "DefaultValue" << "Error!"
                                             << "You must enter a numeric value in the Default value field.";
        QTest::newRow("beyond 16 bits") << "SettingType=40000" << "0" << "Error!"
                                        << failureText(CSettingError::Read, u"Error reading Setting (6, Overflow)"_qs);
    }
    void readsAsInteger()
    {
        QFETCH(QString, file);
        QFETCH(QString, defaultValue);
        QFETCH(QString, read);
        QFETCH(QString, message);
        TestEnvironment env;
        env.writeIni(u"[Settings]\n"_qs + file + u"\n"_qs);
        const QString before = env.iniText();
        // The trailing true makes this an integer read.
        QCOMPARE(ReadSetting(kApp, kSettings, u"SettingType"_qs, defaultValue, true), read);
        QCOMPARE(env.iniText(), before); // integer reads never store their default
        QCOMPARE(env.messages.boxes.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(env.messages.boxes[0].prompt, message);
            QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
            QCOMPARE(env.messages.boxes[0].title, kApp);
            // Each critical box is paired with one beep.
            QCOMPARE(env.messages.beeps, 1);
        }
    }

    // The one value that enters the file through a setting stays one value.
    void refusesLineBreaksAndNul_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("value");
        // Written raw, this value would add a [Paths] section and an Application key.
        QTest::newRow("value") << "Settings" << "Printer" << "PDF\r\n[Paths]\r\nApplication=/tmp/";
        QTest::newRow("key") << "Settings" << "Printer\nOptType" << "5";
        // The section name carries a newline that would close [Settings] and open [Paths].
        QTest::newRow("section") << "Settings]\n[Paths" << "Printer" << "PDF";
        // The NUL is appended as a QChar after the literal text.
        QTest::newRow("NUL") << "Settings" << "Printer" << u"PDF"_qs + QChar(0);
    }
    void refusesLineBreaksAndNul()
    {
        QFETCH(QString, section);
        QFETCH(QString, key);
        QFETCH(QString, value);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\n"_qs);
        const QString before = env.iniText();
        // The save returns false, leaves the file untouched and shows one Write error. startsWith
        // is used because the prompt goes on past the matched text.
        QVERIFY(!SaveSetting(kApp, section, key, value));
        QCOMPARE(env.iniText(), before);
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.startsWith(
                     failureText(CSettingError::Write, u"Error writing Setting (5, A setting cannot hold a line break"_qs)),
                 qPrintable(env.messages.boxes[0].prompt));
    }

    // A settings file this run cannot use is told once, with its path and the reason; the
    // run then keeps its settings in memory, and no failure ever becomes a value.
    void unusableFileIsToldOnceAndTheRunGoesOnInMemory_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("printer"); // as read first
        // printer is PDF where the file can still be read. It is empty where nothing could be
        // read, so the empty default comes back.
        QTest::newRow("read-only file") << "read-only file" << ": Permission denied" << "PDF";
        QTest::newRow("folder that cannot be written")
            << "read-only folder" << ": no file can be made in its folder %1: Permission denied" << "";
        QTest::newRow("writable file in a folder that cannot be written")
            << "writable file, read-only folder" << ": no file can be made in its folder %1: Permission denied" << "PDF";
        QTest::newRow("file that cannot be read") << "unreadable file" << ": Permission denied" << "";
        QTest::newRow("a folder in its place") << "folder" << ": it is a folder" << "";
        QTest::newRow("a FIFO in its place") << "fifo" << ": it is not a regular file" << "";
        QTest::newRow("a link to a device") << "link to /dev/zero" << ": it is not a regular file" << "";
    }
    void unusableFileIsToldOnceAndTheRunGoesOnInMemory()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        QFETCH(QString, printer);
        TestEnvironment env;
        // Drops the last character of programFolder(). The result serves both as the guarded
        // folder and as %1 in the expected reason.
        const QString folder = env.programFolder().chopped(1);
        reason.replace(u"%1"_qs, folder);
        const bool readOnlyFolder = kind.endsWith(u"read-only folder"_qs);
        // Puts the kind of object each row needs at the INI path. The read-only folder row gets no
        // file at all.
        if (kind == u"folder"_qs)
            QVERIFY(QDir().mkdir(env.iniPath()));
        else if (kind == u"fifo"_qs || kind == u"link to /dev/zero"_qs)
            QVERIFY(makeOddFile(env.iniPath(), kind));
        else if (kind != u"read-only folder"_qs)
            env.writeIni(u"[Settings]\nPrinter=PDF\nNo Of Pages=3\n"_qs);
        // The file itself is writable here, so the expected failure must come from the folder.
        if (kind.startsWith(u"writable file"_qs))
            QFile::setPermissions(env.iniPath(), QFile::Permissions(0x6666)); // anyone may write it
        // Taken before the calls, so the odd-file rows can show that the calls leave the set of
        // lock files unchanged.
        const QStringList locksBefore = lockFilesFor(env.iniPath());
        // A FIFO or a device is never read here either.
        const bool oddFile = kind == u"fifo"_qs || kind == u"link to /dev/zero"_qs;
        const QString before = oddFile ? QString() : env.iniText();
        QStringList values;
        bool saved = false, deleted = false;
        {
            // The guard lives only in this block, so its access change covers just the store calls
            // below.
            std::optional<ReadOnlyGuard> guard;
            if (readOnlyFolder)
                guard.emplace(folder);
            else if (kind == u"read-only file"_qs || kind == u"unreadable file"_qs)
                guard.emplace(env.iniPath(), kind == u"unreadable file"_qs ? ReadOnlyGuard::Access::Unreadable
                                                                          : ReadOnlyGuard::Access::ReadOnly);
            if (guard)
                SKIP_UNLESS_ACTIVE(*guard);
            values << ReadSetting(kApp, kSettings, u"Printer"_qs, QString());
            saved = SaveSetting(kApp, kSettings, u"No Of Pages"_qs, u"4"_qs);
            values << ReadSetting(kApp, kSettings, u"No Of Pages"_qs, QString());
            deleted = DeleteSetting(kApp, kSettings, u"Printer"_qs);
            values << ReadSetting(kApp, kSettings, u"Printer"_qs, u"none"_qs);
            values << ReadSetting(kApp, u"Paths"_qs, u"Lables"_qs, u"/home/tabs/"_qs);
            // Forty more saves that cannot reach the file must add no box and no beep; the counts
            // stay at one.
            for (int page = 0; page < 40; ++page)
                SaveSetting(kApp, kSettings, u"No Of Pages"_qs, QString::number(page));
        }
        QVERIFY(saved);
        QVERIFY(deleted);
        QCOMPARE(values, (QStringList{printer, u"4"_qs, u"none"_qs, u"/home/tabs/"_qs}));
        QCOMPARE(env.messages.beeps, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString told = env.messages.boxes[0].prompt;
        // The single message names the path followed by the reason, and ends with the in-memory
        // notice.
        QVERIFY2(told.startsWith(u"Error getting setting: "_qs) && told.contains(env.iniPath() + reason)
                     && told.endsWith(u"\nVandrels keeps the settings of this run in memory; they are lost when the "
                                      "program ends."_qs),
                 qPrintable(told));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        // The real file keeps its text; for a FIFO or device only the lock-file list is compared.
        if (!oddFile)
            QCOMPARE(env.iniText(), before);
        else
            QCOMPARE(lockFilesFor(env.iniPath()), locksBefore);
        // Only one of the two removals applies, depending on whether a folder or a file was left
        // at the INI path.
        QDir().rmdir(env.iniPath());
        QFile::remove(env.iniPath());
    }

    // Another program holds the settings file's lock and does not let go (a hung copy, a
    // stopped process): a call that changes nothing does not wait at all, a change gives
    // up after a few seconds with one message, and the run goes on with its settings in
    // memory.
    void heldLockCostsAFewSecondsAndOneMessage()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\nPage Size=A4\n"_qs);
        const QString before = env.iniText();
        // Another holder owns the file's lock for the whole case.
        const LockHolder holder(env.iniPath(), 10);
        QVERIFY(holder.holds());
        QElapsedTimer timer;
        timer.start();
        // Reading an existing key and saving the value it already has change nothing. Both return
        // within a second and show no message.
        QCOMPARE(ReadSetting(kApp, kSettings, u"Page Size"_qs, u"A4"_qs), u"A4"_qs);
        QVERIFY(SaveSetting(kApp, kSettings, u"Printer"_qs, u"PDF"_qs));
        QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
        QVERIFY(env.messages.boxes.isEmpty());

        timer.restart();
        // A real change waits for the lock and then gives up, still returning true, with one
        // message naming the path. The whole call takes under six seconds.
        QVERIFY(SaveSetting(kApp, kSettings, u"Printer"_qs, u"Office Laser"_qs));
        QVERIFY2(timer.elapsed() < 6000, qPrintable(QString::number(timer.elapsed())));
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString told = env.messages.boxes[0].prompt;
        QVERIFY2(told.contains(env.iniPath() + u": it is being changed by another program"_qs), qPrintable(told));
        // The given-up change is still served from memory.
        QCOMPARE(ReadSetting(kApp, kSettings, u"Printer"_qs, QString()), u"Office Laser"_qs);

        timer.restart();
        // Once the store has given up, a later change neither waits nor adds a message, and the
        // file keeps its original text.
        QVERIFY(SaveSetting(kApp, kSettings, u"Page Size"_qs, u"DL"_qs));
        QVERIFY(timer.elapsed() < 1000);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.iniText(), before);
    }

    // A lock file that is a symbolic link (anyone who may write the program folder can put
    // one there) is never followed: nothing is made or changed where it points. The run is
    // told once, with the lock file's name, and keeps its changes of that file in memory.
    void lockFileThatIsALinkIsNeverFollowed_data()
    {
        QTest::addColumn<bool>("ini");
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("INI file, dangling link") << true << false;
        QTest::newRow("INI file, link to a file") << true << true;
        QTest::newRow("registry store, dangling link") << false << false;
        QTest::newRow("registry store, link to a file") << false << true;
    }
    void lockFileThatIsALinkIsNeverFollowed()
    {
        QFETCH(bool, ini);
        QFETCH(bool, targetExists);
        TestEnvironment env;
        // ini picks the INI file or the registry store file. lockFileOf gives the lock path for
        // either.
        const QString file = ini ? env.iniPath() : RegistryStore::Location();
        QVERIFY(writeBytes(file, ini ? "[Settings]\r\nPrinter=PDF\r\n" : "Vandrels registry store 1\r\n"));
        const QByteArray before = readBytes(file);
        QTemporaryDir elsewhere;
        const QString target = elsewhere.filePath(u"target"_qs);
        const QByteArray held = "someone else's file\n";
        if (targetExists)
            QVERIFY(writeBytes(target, held));
        // The modification time is recorded, even for a missing target, to show later that nothing
        // touched it.
        const QDateTime targetTime = QFileInfo(target).lastModified();
        // The symbolic link is placed exactly where the lock file would be.
        QVERIFY(QFile::link(target, lockFileOf(file)));
        // Selects the store each row exercises: 1 for the INI file, 0 for the registry store.
        g_lSaveMode = ini ? 1 : 0;
        SaveSetting(kApp, kSettings, u"Printer"_qs, u"Office Laser"_qs);
        SaveSetting(kApp, kSettings, u"Page Size"_qs, u"DL"_qs);
        // Both changes are read back from memory after the link stopped them reaching the file.
        QCOMPARE(ReadSetting(kApp, kSettings, u"Printer"_qs, QString()), u"Office Laser"_qs);
        QCOMPARE(ReadSetting(kApp, kSettings, u"Page Size"_qs, QString()), u"DL"_qs);
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(u"its lock file "_qs + lockFileOf(file) + u" is a symbolic link"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(readBytes(file), before);
        // The link itself is neither removed nor replaced.
        QVERIFY(QFileInfo(lockFileOf(file)).isSymLink());
        QCOMPARE(QFileInfo::exists(target), targetExists);
        QCOMPARE(readBytes(target), targetExists ? held : QByteArray());
        QCOMPARE(QFileInfo(target).lastModified(), targetTime);
        // Nothing else, hidden entries included, appears in the link's target folder.
        QCOMPARE(QDir(elsewhere.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 targetExists ? QStringList{u"target"_qs} : QStringList());
    }

    // A lock file that another user left: one this user can read serves, as locking needs
    // no write access; one that cannot be opened at all is named, with the system's reason.
    void lockFileOfAnotherUser_data()
    {
        QTest::addColumn<bool>("readable");
        QTest::newRow("read-only lock file") << true;
        QTest::newRow("lock file that cannot be read") << false;
    }
    void lockFileOfAnotherUser()
    {
        QFETCH(bool, readable);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\n"_qs);
        QFile::setPermissions(env.iniPath(), QFile::Permissions(0x6666)); // anyone may write it
        const QString before = env.iniText();
        const QString lock = lockFileOf(env.iniPath());
        // An empty lock file is created first, so the guard has something whose access it can
        // change.
        QVERIFY(writeBytes(lock, QByteArray()));
        bool saved = false;
        {
            ReadOnlyGuard guard(lock, readable ? ReadOnlyGuard::Access::ReadOnly : ReadOnlyGuard::Access::Unreadable);
            SKIP_UNLESS_ACTIVE(guard);
            saved = SaveSetting(kApp, kSettings, u"Printer"_qs, u"Office Laser"_qs);
        }
        QVERIFY(saved);
        // A lock file that can only be read still lets the save reach the INI file, with no
        // message.
        if (readable) {
            QVERIFY(env.messages.boxes.isEmpty());
            QVERIFY(env.iniText().contains(u"Printer=Office Laser\r\n"_qs));
            return;
        }
        // A lock file that cannot be opened gives one message naming both files and the system's
        // reason, and the INI file keeps its text.
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(u"Cannot write "_qs + env.iniPath() + u": its lock file "_qs + lock
                                                       + u" cannot be opened: Permission denied"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(env.iniText(), before);
    }

    void listsSectionsAndKeys()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\na=1\nB= two \n[Paths]\n[Form Position]\nx=\n"_qs);
        // Mode 1 makes g_oSetting list from the INI file.
        g_oSetting.SetSaveMode(1);
        // Sections come in file order, and empty ones are included.
        QCOMPARE(g_oSetting.GetSectionNames(), (QStringList{kSettings, u"Paths"_qs, u"Form Position"_qs}));
        // Section lookup ignores case, and values are trimmed, so " two " becomes "two". An empty
        // section and an absent one both give an empty list.
        QCOMPARE(g_oSetting.GetSettingAll(u"settings"_qs),
                 (SettingPairs{{u"a"_qs, u"1"_qs}, {u"B"_qs, u"two"_qs}}));
        QCOMPARE(g_oSetting.GetSettingAll(u"Paths"_qs), SettingPairs());
        QCOMPARE(g_oSetting.GetSettingAll(u"Fonts"_qs), SettingPairs());
    }

    void storeFindsItsFileWhenNoneIsSet()
    {
        TestEnvironment env;
        // With no file name set, the first read must find the file itself.
        g_sIniFile.clear();
        QCOMPARE(ReadSetting(kApp, kSettings, u"Page Size"_qs, u"A4"_qs), u"A4"_qs);
        // The store records the path it found in g_sIniFile and writes the default there.
        QCOMPARE(g_sIniFile, env.iniPath());
        QCOMPARE(env.iniText(), u"[Settings]\r\nPage Size=A4\r\n"_qs);
    }
};

// Builds main without a QApplication. The moc include is needed because this .cpp file declares a
// Q_OBJECT class.
QTEST_APPLESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
