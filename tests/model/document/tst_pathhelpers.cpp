/*
 * Tests the path helpers against a fixed list of mounted volumes that init installs before each
 * test and cleanup clears, so how a path splits depends on that list and not on the machine. Data
 * rows check how one path splits into drive, file name, folder and folder without drive, covering
 * relative, bare and empty input. Other tests check that AddBackSlash rewrites its argument in
 * place, and that ValidatePath reports whether a path exists and can create each missing level,
 * showing one recorded message box when it fails. One test clears the list to check the machine's
 * real volumes.
 */
#include "document/FileSearch.h"
#include "document/PathHelpers.h"
#include "support/TestEnvironment.h"

#include <QDir>
#include <QTest>

class TestPathHelpers : public QObject
{
    Q_OBJECT
private slots:
    void init() { SetMountedVolumesForTests({"/", "/home", "/media/usb"}); }
    // An empty list makes MountedVolumes read the machine's own volumes, which
    // machineVolumesAreRealOnes depends on.
    void cleanup() { SetMountedVolumesForTests({}); }

    void pathParts_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("drive");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("folderNoDrive");
        // "NO DRIVE", "NO FILE" and "NO PATH" are the literal texts the helpers return for a
        // missing part. A bare name still has the folder "/", but it has no drive-free folder.
        QTest::newRow("file on a volume of its own") << "/home/u/a/f.csv" << "/home" << "f.csv" << "/home/u/a" << "/u/a";
        QTest::newRow("file on the root volume")
            << "/opt/Vandrel/Images/A4_alpha_New.gif" << "/" << "A4_alpha_New.gif" << "/opt/Vandrel/Images"
            << "/opt/Vandrel/Images";
        QTest::newRow("file in the root") << "/Tabs.csv" << "/" << "Tabs.csv" << "/" << "/";
        QTest::newRow("bare name") << "Tabs.csv" << "NO DRIVE" << "Tabs.csv" << "/" << "NO PATH";
        // With a trailing slash the volume itself is the folder, and nothing is left as a file
        // name. Without the drive the folder is "/".
        QTest::newRow("volume root with slash") << "/home/" << "/home" << "NO FILE" << "/home" << "/";
        QTest::newRow("the root") << "/" << "/" << "NO FILE" << "/" << "/";
        // A volume matches only as whole path components, so "/homework" is not on "/home" and
        // falls back to the root volume "/".
        QTest::newRow("name that only begins like a volume")
            << "/homework/x/f" << "/" << "f" << "/homework/x" << "/homework/x";
        QTest::newRow("pattern in a volume's root") << "/media/usb/*.gif" << "/media/usb" << "*.gif" << "/media/usb" << "/";
        QTest::newRow("relative path") << "rel/dir/f" << "NO DRIVE" << "f" << "rel/dir" << "rel/dir";
        // Empty input splits the same way as a bare name, with an empty file name.
        QTest::newRow("empty") << "" << "NO DRIVE" << "" << "/" << "NO PATH";
    }
    void pathParts()
    {
        QFETCH(QString, path);
        QFETCH(QString, drive);
        QFETCH(QString, fileName);
        QFETCH(QString, folder);
        QFETCH(QString, folderNoDrive);
        // Each row checks all four helpers on the same path, so one row covers every way of
        // splitting it.
        QCOMPARE(GetDrive(path), drive);
        QCOMPARE(GetFileName(path), fileName);
        QCOMPARE(GetPath(path), folder);
        QCOMPARE(GetPathNoDrive(path), folderNoDrive);
    }

    void addBackSlashTrimsTheCallersText_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // Only spaces are trimmed, at both ends, and inner blanks stay. A "/" is added unless the
        // text already ends in one. Empty or all-blank text stays empty, with no slash added.
        QTest::newRow("blanks around") << "  /data  " << "/data/";
        QTest::newRow("already ends in one") << "/data/" << "/data/";
        QTest::newRow("blank inside kept") << "/a b " << "/a b/";
        QTest::newRow("empty stays empty") << "" << "";
        QTest::newRow("blanks only") << "   " << "";
        QTest::newRow("tab is not a blank") << "\t/x" << "\t/x/";
    }
    void addBackSlashTrimsTheCallersText()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(AddBackSlash(path), expected);
        // AddBackSlash takes its argument by reference and leaves the same text in it that it
        // returns.
        QCOMPARE(path, expected);
    }

    void machineVolumesAreRealOnes()
    {
        // With no test list, the real volumes are read. "/" must come first and appear once,
        // pseudo filesystems must be left out, and a path under /proc therefore falls to the drive
        // "/".
        SetMountedVolumesForTests({});
        const QStringList volumes = MountedVolumes();
        QVERIFY(!volumes.isEmpty());
        QCOMPARE(volumes.first(), QStringLiteral("/"));
        QCOMPARE(volumes.count(QStringLiteral("/")), 1);
        for (const QString &pseudo : QStringList {"/proc", "/sys", "/dev", "/dev/pts", "/sys/fs/cgroup"})
            QVERIFY2(!volumes.contains(pseudo), qPrintable(pseudo));
        QCOMPARE(GetDrive(QStringLiteral("/proc/cmdline")), QStringLiteral("/"));
    }

    void validatePathTellsWhatExists_data()
    {
        QTest::addColumn<QString>("relative");
        QTest::addColumn<bool>("exists");
        QTest::newRow("folder") << "dir" << true;
        QTest::newRow("folder with slash") << "dir/" << true;
        QTest::newRow("file") << "dir/file.csv" << true;
        QTest::newRow("file as a folder") << "dir/file.csv/" << false;
        QTest::newRow("missing") << "missing" << false;
        QTest::newRow("missing folder") << "missing/" << false;
    }
    void validatePathTellsWhatExists()
    {
        QFETCH(QString, relative);
        QFETCH(bool, exists);
        // Each row gets a fresh temporary folder holding dir/file.csv. A trailing slash after a
        // file name makes that path count as missing.
        QTemporaryDir temp;
        QVERIFY(QDir(temp.path()).mkpath("dir"));
        QFile file(temp.filePath("dir/file.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QCOMPARE(ValidatePath(temp.filePath(relative), false), exists);
        // An empty path is never reported as existing, whatever the folder holds.
        QVERIFY(!ValidatePath(QString(), false));
    }

    void validatePathMakesEveryMissingLevel()
    {
        TestEnvironment env;
        const QString base = env.programFolder() + "A";
        QVERIFY(QDir().mkpath(base));
        const QString chain = base + "/B/C/";
        // The return value tells whether the path existed before the call, so the first call
        // returns false even though it made both B and C. The second call then finds the path and
        // returns true.
        QVERIFY(!ValidatePath(chain, true)); // made, but the answer is still "missing"
        QVERIFY(QFileInfo(base + "/B").isDir());
        QVERIFY(QFileInfo(base + "/B/C").isDir());
        QVERIFY(ValidatePath(chain, false));
        // Making folders that succeed shows no message box.
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void folderThatCannotBeMadeIsReportedOnce()
    {
        TestEnvironment env;
        const QString locked = env.programFolder() + "locked";
        QVERIFY(QDir().mkpath(locked));
        {
            ReadOnlyGuard guard(locked);
            // Creation stops at x, the first level that cannot be made, so y and z are never tried
            // and only one box is shown.
            QVERIFY(!ValidatePath(locked + "/x/y/z", true));
        }
        QVERIFY(!QFileInfo::exists(locked + "/x"));
        QCOMPARE(env.messages.boxes.size(), 1);
        const MsgBoxRecord &box = env.messages.boxes.first();
        QCOMPARE(box.prompt, "The '" + locked + "/x' directory could not be created: Permission denied");
        QCOMPARE(box.style, int(Msg::Critical));
        QCOMPARE(box.title, QStringLiteral("Vandrels"));
    }

    void fileExistsOnlyForReadableFiles()
    {
        QTemporaryDir temp;
        QFile file(temp.filePath("Tabs.csv"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        // Only a regular file counts. A directory, a missing name and an empty path all return
        // false.
        QVERIFY(FileExists(temp.filePath("Tabs.csv")));
        QVERIFY(!FileExists(temp.path()));
        QVERIFY(!FileExists(temp.filePath("missing.csv")));
        QVERIFY(!FileExists(QString()));
    }
};

QTEST_GUILESS_MAIN(TestPathHelpers)
#include "tst_pathhelpers.moc"
