#include "core/GlobalSettings.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "core/RegistryMove.h"
#include "settings/SettingsStore.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include "platform/AtomicFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTest>

#include <csignal>
#include <optional>

namespace {
const QString kAppKey = u"SOFTWARE\\Marrowfield Series\\Vandrels"_qs;

// An installation of the old program: its three sections in the registry store.
const QString kOldInstallation = uR"(Vandrels registry store 1
[SOFTWARE\Marrowfield Series\Vandrels\Settings]
"Ask before delete"="False"
"OptType"="3"
"Printer"="Office Laser"
[SOFTWARE\Marrowfield Series\Vandrels\Paths]
"Application"="/opt/vandrels/"
"Images"="/opt/vandrels/Images/"
"Lables"="/home/ann/Tabs/"
[SOFTWARE\Marrowfield Series\Vandrels\Font Settings]
"Font Name 1"="Arial"
"Font Size 1"="12"
)"_qs;

// Sections come in name order, as the store lists them.
const QString kMovedIni = u"[Font Settings]\r\nFont Name 1=Arial\r\nFont Size 1=12\r\n\r\n"
                          "[Paths]\r\nApplication=/opt/vandrels/\r\nImages=/opt/vandrels/Images/\r\n"
                          "Lables=/home/ann/Tabs/\r\n\r\n"
                          "[Settings]\r\nAsk before delete=False\r\nOptType=3\r\nPrinter=Office Laser\r\n"_qs;

QString registryPath() { return RegistryStore::Location(); }

QByteArray registryBytes() { return readBytes(registryPath()); }
void writeRegistry(const QString &text) { writeBytes(registryPath(), text.toUtf8()); }

// Three settings of the old installation, one of each section, as the INI file holds them.
QStringList someMovedValues(const QString &iniPath)
{
    IniFile ini(iniPath);
    return {ini.value(u"Settings"_qs, u"OptType"_qs).value_or(u"-"_qs),
            ini.value(u"Paths"_qs, u"Lables"_qs).value_or(u"-"_qs),
            ini.value(u"Font Settings"_qs, u"Font Size 1"_qs).value_or(u"-"_qs)};
}

QByteArray emptiedRegistry() { return (u"Vandrels registry store 1\r\n\r\n["_qs + kAppKey + u"]\r\n"_qs).toUtf8(); }
}

class TestRegistryMove : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("VANDREL_REGISTRY"); }
    void cleanup() { qunsetenv("VANDREL_REGISTRY"); }

    void movesAnOldInstallation()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        g_lSaveMode = 0;
        QVERIFY(CopySettings2IniFile());
        QCOMPARE(g_lSaveMode, 1);
        QCOMPARE(env.iniText(), kMovedIni);
        // The application key itself stays.
        QCOMPARE(registryBytes(), emptiedRegistry());
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // Start-up without an INI file finds the old installation, moves it and runs on it.
    void startUpMovesAndLoadsIt()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        LoadGlobals();
        QCOMPARE(g_lSaveMode, 1);
        QCOMPARE(g_iOptType, int16_t(3));
        QCOMPARE(g_bAskBeforeDelete, false);
        QCOMPARE(g_sPrinter, u"Office Laser"_qs);
        QCOMPARE(someMovedValues(env.iniPath()), (QStringList{u"3"_qs, u"/home/ann/Tabs/"_qs, u"12"_qs}));
        QCOMPARE(registryBytes(), emptiedRegistry());
        QVERIFY(env.messages.boxes.isEmpty());

        // With the INI file there, this run never looks at the registry store again.
        writeRegistry(kOldInstallation);
        LoadGlobals();
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
    }

    // Nothing can be written to the INI file: nothing leaves the registry store, and one
    // message says why.
    void unwritableIniFileLosesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("read-only INI file") << "file";
        QTest::newRow("read-only program folder") << "folder";
        QTest::newRow("INI file is a folder") << "dir";
    }
    void unwritableIniFileLosesNothing()
    {
        QFETCH(QString, how);
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        if (how == u"file")
            env.writeIni(u"; kept\n"_qs);
        if (how == u"dir")
            QVERIFY(QDir().mkdir(env.iniPath()));
        const QString before = env.iniText();
        bool moved = true;
        {
            std::optional<ReadOnlyGuard> readOnly;
            if (how != u"dir")
                readOnly.emplace(how == u"file" ? env.iniPath() : env.programFolder().chopped(1));
            if (readOnly)
                SKIP_UNLESS_ACTIVE(*readOnly);
            moved = CopySettings2IniFile();
        }
        QVERIFY(!moved);
        QCOMPARE(g_lSaveMode, 1);
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
        QCOMPARE(env.iniText(), before);
        QCOMPARE(env.messages.boxes.size(), 1);
        const MsgBoxRecord &box = env.messages.boxes[0];
        QVERIFY2(box.prompt.startsWith(u"Not every setting could be moved from "_qs + registryPath() + u" into "_qs
                                       + env.iniPath() + u"; what was not moved stays in "_qs + registryPath()
                                       + u".\nCannot "_qs),
                 qPrintable(box.prompt));
        QVERIFY(box.prompt.endsWith(u"\nCalled form Sub: CopySettings2IniFile"_qs));
        QCOMPARE(box.style, int(Msg::Critical));
        QCOMPARE(box.title, u"Vandrels"_qs);
    }

    // What the INI file cannot take, and a section holding more than settings, stay in the
    // registry store; everything else moves.
    void keepsWhatCannotMove()
    {
        TestEnvironment env;
        writeRegistry(uR"(Vandrels registry store 1
[SOFTWARE\Marrowfield Series\Vandrels\Settings]
"Printer"="PDF"
"Note"="two\x0alines"
[SOFTWARE\Marrowfield Series\Vandrels\Paths]
"Application"="/opt/vandrels/"
""="the key's own value"
[SOFTWARE\Marrowfield Series\Vandrels\Form Position]
"about"="1200,900,6000,4500"
[SOFTWARE\Marrowfield Series\Vandrels\Form Position\Old]
"x"="1"
)"_qs);
        QVERIFY(!CopySettings2IniFile());
        QCOMPARE(env.iniText(), u"[Form Position]\r\nabout=1200,900,6000,4500\r\n\r\n[Paths]\r\n"
                                "Application=/opt/vandrels/\r\n\r\n[Settings]\r\nPrinter=PDF\r\n"_qs);
        QCOMPARE(QString::fromUtf8(registryBytes()), uR"(Vandrels registry store 1

[SOFTWARE\Marrowfield Series\Vandrels\Form Position\Old]
"x"="1"

[SOFTWARE\Marrowfield Series\Vandrels\Paths]
""="the key's own value"

[SOFTWARE\Marrowfield Series\Vandrels\Settings]
"Note"="two\x0Alines"
)"_qs.replace(u"\n"_qs, u"\r\n"_qs));
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(u"\nA setting cannot hold a line break or a NUL character\n"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
    }

    // The registry store refuses to let go: every value is in the INI file all the same,
    // and the user hears of it once, not once per value.
    void readOnlyRegistryFileStillFillsTheIniFile()
    {
        TestEnvironment env;
        // The store in a folder of its own that cannot be written, the INI file free to go.
        QVERIFY(QDir(env.programFolder()).mkdir(u"store"_qs));
        qputenv("VANDREL_REGISTRY", (env.programFolder() + u"store/Vandrels.registry"_qs).toUtf8());
        writeRegistry(kOldInstallation);
        bool moved = true;
        {
            ReadOnlyGuard readOnly(registryPath());
            SKIP_UNLESS_ACTIVE(readOnly);
            moved = CopySettings2IniFile();
        }
        QVERIFY(!moved);
        QCOMPARE(env.iniText(), kMovedIni);
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
        QVERIFY(!RegistryHoldsInstallation()); // the run keeps the store without them
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 u"The settings were copied from "_qs + registryPath() + u" into "_qs + env.iniPath()
                     + u", but not all of them could be removed from "_qs + registryPath() + u".\nCannot write "_qs
                     + registryPath() + u": Permission denied\nCalled form Sub: CopySettings2IniFile"_qs);
    }

    // A first start on an old installation while another program holds the INI file's lock
    // and does not let go: one wait and one box, naming the file and its lock; the run goes
    // on with the installation's settings as the registry store holds them, and the later
    // loads of the settings (options, page set-up, open, the printer wizard) neither wait
    // nor try the move again. The next free start moves them.
    void heldIniLockAtAFirstStartKeepsTheInstallation()
    {
        TestEnvironment env;
        writeRegistry(QString(kOldInstallation)
                          .replace(u"\"OptType\"=\"3\"\n"_qs,
                                   u"\"OptType\"=\"3\"\n\"Start with setup\"=\"False\"\n\"Margin Value Left\"=\"12\"\n"_qs));
        const QByteArray installation = registryBytes();
        const LockHolder holder(env.iniPath(), 60);
        QVERIFY(holder.holds());
        QElapsedTimer timer;
        timer.start();
        LoadGlobals(GlobalsLoad::StartUp);
        for (int later = 0; later < 4; ++later)
            LoadGlobals();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 7000, qPrintable(QString::number(elapsed)));
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.startsWith(
                     u"Not every setting could be moved from "_qs + registryPath() + u" into "_qs + env.iniPath()
                     + u"; what was not moved stays in "_qs + registryPath() + u".\nCannot write "_qs + env.iniPath()
                     + u": it is being changed by another program (its lock file "_qs + lockFileOf(env.iniPath())
                     + u" stayed locked for "_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(g_bStartWithSetup, false);
        QCOMPARE(g_bAskBeforeDelete, false);
        QCOMPARE(g_iOptType, int16_t(3));
        QCOMPARE(g_sPrinter, u"Office Laser"_qs);
        QCOMPARE(ReadSetting(u"Vandrels"_qs, u"Settings"_qs, u"Margin Value Left"_qs, QString()), u"12"_qs);
        QCOMPARE(ReadSetting(u"Vandrels"_qs, u"Paths"_qs, u"Lables"_qs, QString()), u"/home/ann/Tabs/"_qs);
        QVERIFY(!QFile::exists(env.iniPath()));
        QCOMPARE(registryBytes(), installation);
    }

    // The registry store's lock is held while the settings move: they are in the INI file
    // all the same, and one box names the store and its lock, not the first of the values.
    void heldRegistryLockDuringTheMoveIsToldOnce()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        const LockHolder holder(registryPath(), 60);
        QVERIFY(holder.holds());
        QElapsedTimer timer;
        timer.start();
        LoadGlobals(GlobalsLoad::StartUp);
        LoadGlobals();
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 7000, qPrintable(QString::number(elapsed)));
        QCOMPARE(someMovedValues(env.iniPath()), (QStringList{u"3"_qs, u"/home/ann/Tabs/"_qs, u"12"_qs}));
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString told = env.messages.boxes[0].prompt;
        QVERIFY2(told.startsWith(u"The settings were copied from "_qs + registryPath() + u" into "_qs + env.iniPath()
                                 + u", but not all of them could be removed from "_qs + registryPath()
                                 + u".\nCannot write "_qs + registryPath()
                                 + u": it is being changed by another program (its lock file "_qs
                                 + lockFileOf(registryPath()) + u" stayed locked for "_qs),
                 qPrintable(told));
        QVERIFY2(!told.contains(u"Font Name 1"_qs), qPrintable(told));
    }

    // A start killed while it moves the settings: the INI file is written whole or not at
    // all, and nothing leaves the registry store before it is written, so the next start
    // runs on the user's settings (moving them again if need be).
    void killedMoveIsCompletedByTheNextStart_data()
    {
        QTest::addColumn<int>("killedAt"); // the write of a settings file that is killed
        QTest::newRow("while writing the INI file") << 1;
        QTest::newRow("before the registry store is emptied") << 2;
    }
    void killedMoveIsCompletedByTheNextStart()
    {
        QFETCH(int, killedAt);
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        const QList<int> statuses = runInProcessesAtOnce(1, [killedAt](int) {
            int writes = 0;
            AtomicFile::SetFaultForTests([&](const QString &, AtomicFile::Step step) {
                if (step == AtomicFile::Step::Rename && ++writes == killedAt)
                    ::raise(SIGKILL);
                return 0;
            });
            LoadGlobals();
            return true;
        });
        QCOMPARE(statuses.size(), 1);
        QVERIFY(WIFSIGNALED(statuses[0]) && WTERMSIG(statuses[0]) == SIGKILL);
        QCOMPARE(QFile::exists(env.iniPath()), killedAt > 1);

        LoadGlobals();
        QCOMPARE(g_iOptType, int16_t(3));
        QCOMPARE(g_bAskBeforeDelete, false);
        QCOMPARE(g_sPrinter, u"Office Laser"_qs);
        QCOMPARE(someMovedValues(env.iniPath()), (QStringList{u"3"_qs, u"/home/ann/Tabs/"_qs, u"12"_qs}));
        QCOMPARE(registryBytes(), emptiedRegistry());
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // A start that finds the INI file and the registry installation beside it removes from
    // the store only what the INI file holds with the same text, and does so once.
    void nextStartRemovesOnlyWhatTheIniFileHolds()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        env.writeIni(QString(kMovedIni).replace(u"OptType=3"_qs, u"OptType=4"_qs)
                         .remove(u"Images=/opt/vandrels/Images/\r\n"_qs)
                         .replace(u"Font Size 1=12"_qs, u"Font Size 1 = \"12\""_qs));
        int storeWrites = 0;
        AtomicFile::SetFaultForTests([&](const QString &path, AtomicFile::Step step) {
            storeWrites += path == registryPath() && step == AtomicFile::Step::Rename;
            return 0;
        });
        LoadGlobals();
        LoadGlobals();
        AtomicFile::SetFaultForTests({});
        QCOMPARE(storeWrites, 1);
        QCOMPARE(QString::fromUtf8(registryBytes()), uR"(Vandrels registry store 1

[SOFTWARE\Marrowfield Series\Vandrels\Paths]
"Images"="/opt/vandrels/Images/"

[SOFTWARE\Marrowfield Series\Vandrels\Settings]
"OptType"="3"
)"_qs.replace(u"\n"_qs, u"\r\n"_qs));
        QCOMPARE(g_iOptType, int16_t(4));
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // What the run keeps in memory of an INI file it cannot write is not in the file: the
    // finishing of a move removes nothing from the store for it.
    void valuesHeldOnlyInMemoryStayInTheStore()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        QFile::setPermissions(registryPath(), QFile::Permissions(0x6666)); // the store stays writable
        env.writeIni(u"[Settings]\nAsk before delete=False\n"_qs);
        {
            ReadOnlyGuard readOnly(env.iniPath());
            SKIP_UNLESS_ACTIVE(readOnly);
            QVERIFY(SaveSetting(g_sAppName, u"Settings"_qs, u"OptType"_qs, u"3"_qs));
            QVERIFY(SaveSetting(g_sAppName, u"Paths"_qs, u"Lables"_qs, u"/home/ann/Tabs/"_qs));
            QCOMPARE(env.messages.boxes.size(), 1); // the INI file's, once
            FinishRegistryMove();
        }
        const auto stored = [](const QString &section, const QString &key) {
            QString data;
            return RegistryStore().queryValue(kAppKey + u'\\' + section, key, &data) == Reg::Success ? data : u"-"_qs;
        };
        QCOMPARE((QStringList{stored(u"Settings"_qs, u"OptType"_qs), stored(u"Paths"_qs, u"Lables"_qs),
                              stored(u"Settings"_qs, u"Ask before delete"_qs)}),
                 (QStringList{u"3"_qs, u"/home/ann/Tabs/"_qs, u"-"_qs})); // only the file's value went
        QCOMPARE(env.messages.boxes.size(), 1);
    }

    // An INI file that is there but cannot be read is not a missing one: no move is tried,
    // and its one message is the only one.
    void unreadableIniFileIsNoMissingOne_data()
    {
        addOddFileRows();
        QTest::newRow("unreadable") << u"unreadable"_qs << u"Permission denied"_qs;
        QTest::newRow("folder") << u"folder"_qs << u"it is a folder"_qs;
    }
    void unreadableIniFileIsNoMissingOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        if (kind == u"unreadable"_qs)
            env.writeIni(u"[Settings]\nOptType=2\n"_qs);
        else if (kind == u"folder"_qs)
            QVERIFY(QDir().mkdir(env.iniPath()));
        else
            QVERIFY(makeOddFile(env.iniPath(), kind));
        {
            std::optional<ReadOnlyGuard> guard;
            if (kind == u"unreadable"_qs)
                guard.emplace(env.iniPath(), ReadOnlyGuard::Access::Unreadable);
            if (guard)
                SKIP_UNLESS_ACTIVE(*guard);
            LoadGlobals();
            LoadGlobals();
        }
        QDir().rmdir(env.iniPath());
        QFile::remove(env.iniPath());
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(u"Cannot read "_qs + env.iniPath() + u": "_qs + reason),
                 qPrintable(env.messages.boxes[0].prompt));
    }

    // Hundreds of settings move in one write of each file.
    void largeInstallationMovesAtOnce()
    {
        TestEnvironment env;
        QString store = u"Vandrels registry store 1\n[SOFTWARE\\Marrowfield Series\\Vandrels\\Paths]\n"
                        "\"Application\"=\"/opt/vandrels/\"\n"_qs;
        for (int section = 0; section < 10; ++section) {
            store += u"[SOFTWARE\\Marrowfield Series\\Vandrels\\Section %1]\n"_qs.arg(section);
            for (int value = 0; value < 61; ++value)
                store += u"\"Key %1\"=\"value %2\"\n"_qs.arg(value).arg(section * 100 + value);
        }
        writeRegistry(store);
        QElapsedTimer timer;
        timer.start();
        QVERIFY(CopySettings2IniFile());
        const qint64 elapsed = timer.elapsed();
        qInfo("611 settings moved in %lld ms", elapsed);
        QVERIFY2(elapsed < 5000, qPrintable(QString::number(elapsed)));
        IniFile ini(env.iniPath());
        for (int section = 0; section < 10; ++section)
            QCOMPARE(ini.read()->keyNames(u"Section %1"_qs.arg(section)).size(), 61);
        QCOMPARE(ini.value(u"Section 9"_qs, u"Key 60"_qs), u"value 960"_qs);
        QCOMPARE(registryBytes(), emptiedRegistry());
    }

    // Every load of the settings tries the move again while there is no INI file, but the
    // user is told of its failure once per run.
    void failedMoveIsToldOncePerRun()
    {
        TestEnvironment env;
        writeRegistry(kOldInstallation);
        {
            ReadOnlyGuard readOnly(env.programFolder().chopped(1)); // no INI file can be made
            SKIP_UNLESS_ACTIVE(readOnly);
            for (int load = 0; load < 4; ++load)
                LoadGlobals();
        }
        int told = 0;
        for (const MsgBoxRecord &box : std::as_const(env.messages.boxes))
            told += box.prompt.startsWith(u"Not every setting could be moved"_qs);
        QCOMPARE(told, 1);
        QCOMPARE(registryBytes(), kOldInstallation.toUtf8());
    }

    // A store file that is not ours: start-up says so, goes on with a new INI file and
    // leaves the file alone.
    void startUpReportsABadRegistryFile()
    {
        TestEnvironment env;
        const QByteArray foreign = "REGEDIT4\r\n\r\n[HKEY_LOCAL_MACHINE\\SOFTWARE]\r\n";
        writeRegistry(QString::fromUtf8(foreign));
        LoadGlobals();
        QCOMPARE(registryBytes(), foreign);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt, u"The registry file "_qs + registryPath()
                                                   + u" is not a Vandrels registry file.\nCalled form Sub: LoadGlobals"_qs);
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QCOMPARE(g_lSaveMode, 1);
        QVERIFY(env.iniText().contains(u"OptType=0"_qs));
    }
};

QTEST_APPLESS_MAIN(TestRegistryMove)
#include "tst_registrymove.moc"
