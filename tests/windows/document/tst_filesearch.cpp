/*
 * Tests name matching, the folder walk and the search windows against one temporary tree. The tree
 * holds hidden entries, names that differ only in case, and folder links that lead back up.
 * initTestCase builds the tree once in m_tree. init clears the global stop flag before every test,
 * because stopKeepsTheFolderBeingListed sets it from inside a search. The window tests use
 * TestEnvironment to record beeps, message boxes and the settings text. ScriptedSearchWindows
 * drives a window from its script while RunSearchWindow has it shown.
 */
#include "document/FileSearch.h"
#include "document/FolderList.h"
#include "document/FindFileWindow.h"
#include "document/FindPathWindow.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The results the window lists, in its order.
QStringList results(const SearchWindow &window)
{
    // Reads the texts of the list named lstSearchResults, top to bottom, which is the order in
    // which the search added them.
    const auto *list = window.findChild<QListWidget *>(QStringLiteral("lstSearchResults"));
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->item(i)->text());
    return texts;
}

// Parent folders are created first so that nested names such as "a/deep/Tabs.csv" can be opened.
// Opening for writing leaves an empty file, which is closed when the QFile goes out of scope. A
// failing QVERIFY returns only from this helper.
void touch(const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// A tree with hidden entries, names in several cases, and links that lead back up.
void makeTree(const QString &root)
{
    // "Tabs.csv" and "TABS.CSV" differ only in case, so they are two files only on a
    // case-sensitive file system. ".Tabs.csv" and everything under ".hidden" have hidden names.
    for (const char *file : {"Tabs.csv", "TABS.CSV", ".Tabs.csv", "other.txt", ".hidden/Tabs.csv", "b/Tabs.csv",
                             "a/tabs.CSV", "a/deep/Tabs.csv"})
        touch(root + u'/' + QLatin1String(file));
    // a/loop leads back to a, and a/deep/up leads back to the root, so a walk that followed folder
    // links would never end. link-to-b would make b/Tabs.csv appear twice.
    QVERIFY(QFile::link(root + "/a", root + "/a/loop"));
    QVERIFY(QFile::link(root, root + "/a/deep/up"));
    QVERIFY(QFile::link(root + "/b", root + "/link-to-b"));
}

// What the program sees once a search has ended: the next one is not refused.
bool nextSearchRuns()
{
    // The folder and its file are removed when the function returns, so each call starts from
    // nothing.
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("one.csv")));
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.close();
    QStringList found;
    SetStopSearch(false); // as each search of the program starts
    // One file matches, so any result other than 1 means the search was refused or broken.
    return FindFiles(dir.path() + u'/', QStringLiteral("*.csv"), found, false) == 1;
}

// Builds paths in the same form that FindFiles reports: the root, a '/', then the relative name.
QStringList inTree(const QString &root, const QStringList &relative)
{
    QStringList paths;
    for (const QString &r : relative)
        paths.append(root + u'/' + r);
    return paths;
}

// qFatal ends the whole test run when the name is missing, so callers can use the pointer without
// a null check.
template<typename T> T *child(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QLatin1String(name));
    if (!widget)
        qFatal("no child %s", name);
    return widget;
}

} // namespace

class TestFileSearch : public QObject
{
    Q_OBJECT
private slots:
    // The tree is built once for all tests and is removed when the test object, which owns m_tree,
    // is destroyed.
    void initTestCase() { makeTree(m_tree.path()); }
    void init() { SetStopSearch(false); }

    // The rows show the matching rules. Case is ignored, also for non-ASCII letters. '*' takes any
    // run of characters and the match must reach the end of the name. '?' takes exactly one
    // character. Brackets are plain characters. An empty pattern and "*.*" both match a name with
    // no dot.
    void patterns_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matches");
        QTest::newRow("other case") << "Tabs.csv" << "tABS.CSV" << true;
        QTest::newRow("star") << "Tabs.csv" << "*.csv" << true;
        QTest::newRow("star needs the end") << "Tabs.csv.bak" << "*.csv" << false;
        QTest::newRow("question mark") << "Tabs.csv" << "T?bs.csv" << true;
        QTest::newRow("question mark is one") << "Tabs.csv" << "T?s.csv" << false;
        // With "a*bc" on "abcbc", the star first takes nothing, and "bcbc" must then end at "bc",
        // which fails. The star has to grow to "bc" so that the last "bc" matches.
        QTest::newRow("star backtracks") << "abcbc" << "a*bc" << true;
        QTest::newRow("star at both ends") << "A4_alpha_New.gif" << "*ALPHA*" << true;
        QTest::newRow("star dot star is all") << "Vandrel" << "*.*" << true;
        QTest::newRow("empty is all") << "Vandrel" << "" << true;
        QTest::newRow("accented other case") << "Äpfel.csv" << "äPFEL.CSV" << true;
        QTest::newRow("brackets are plain") << "a[1].csv" << "a[1].csv" << true;
        QTest::newRow("brackets are no class") << "a1.csv" << "a[1].csv" << false;
    }
    void patterns()
    {
        QFETCH(QString, name);
        QFETCH(QString, pattern);
        QFETCH(bool, matches);
        QCOMPARE(MatchesPattern(name, pattern), matches);
    }

    // Expected order: the files of a folder come before its subfolders. Names are compared without
    // case first, which is why "other.txt" comes before "TABS.CSV". Folders themselves are never
    // listed, as the "everything" row shows.
    void searchesTheTree_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("recurse");
        QTest::addColumn<QStringList>("expected");
        // Depth first, names in order; hidden names, links to folders and loops left out.
        QTest::newRow("subfolders") << "tabs.csv" << true
                                    << QStringList {"TABS.CSV", "Tabs.csv", "a/tabs.CSV", "a/deep/Tabs.csv", "b/Tabs.csv"};
        QTest::newRow("one folder") << "Tabs.csv" << false << QStringList {"TABS.CSV", "Tabs.csv"};
        QTest::newRow("wildcards") << "t?bs.*" << false << QStringList {"TABS.CSV", "Tabs.csv"};
        QTest::newRow("everything") << "*" << false << QStringList {"other.txt", "TABS.CSV", "Tabs.csv"};
        // The pattern is matched against bare names only, so a pattern holding a separator or ".."
        // finds nothing at any depth.
        QTest::newRow("climbing out") << "../Tabs.csv" << true << QStringList {};
        QTest::newRow("into a folder") << "a/tabs.csv" << true << QStringList {};
        QTest::newRow("parent folder") << ".." << true << QStringList {};
        QTest::newRow("hidden name") << ".Tabs.csv" << true << QStringList {};
    }
    void searchesTheTree()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, recurse);
        QFETCH(QStringList, expected);
        QStringList found;
        QStringList told;
        // The callback receives each file together with the number of files reported so far,
        // counted from 1.
        const int32_t count = FindFiles(m_tree.path() + u'/', pattern, found, recurse,
                                        [&](const QString &file, int32_t n) {
                                            told.append(file);
                                            QCOMPARE(n, int32_t(told.size()));
                                        });
        QCOMPARE(found, inTree(m_tree.path(), expected));
        // The callback runs once for each result, in the same order as the list that FindFiles
        // fills.
        QCOMPARE(told, found);
        QCOMPARE(count, int32_t(expected.size()));
        QVERIFY(nextSearchRuns());
    }

    // The root is passed here without a trailing slash, yet the paths it reports match inTree,
    // just as they do with the slash.
    void stopKeepsTheFolderBeingListed()
    {
        // Asked to stop at the first file: the rest of that folder is still taken, no
        // folder is entered after it.
        QStringList found;
        const int32_t count =
            FindFiles(m_tree.path(), "tabs.csv", found, true, [](const QString &, int32_t) { SetStopSearch(true); });
        QCOMPARE(found, inTree(m_tree.path(), {"TABS.CSV", "Tabs.csv"}));
        QCOMPARE(count, 2);
    }

    // Relies on a Linux /proc. The file exists, but the search treats "proc" as a pseudo file
    // system and does not list it, while "ext4" is listed.
    void pseudoFileSystemsAreNotEntered()
    {
        QVERIFY(QFile::exists("/proc/cmdline"));
        QVERIFY(IsPseudoFileSystem("proc"));
        QVERIFY(!IsPseudoFileSystem("ext4"));
        QStringList found;
        QCOMPARE(FindFiles("/proc/", "cmdline", found, false), 0);
        QVERIFY(found.isEmpty());
    }

    // The drive box holds one entry for each mounted volume. The tag "SearchFile" is also the key
    // that the pick writes into the settings text.
    void windowSearchesAndHandsBackThePick()
    {
        TestEnvironment env;
        FindFileWindow window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Find files on disk"));
        QCOMPARE(window.property("tag").toString(), QStringLiteral("SearchFile"));
        QCOMPARE(child<QComboBox>(window, "Drive1")->count(), int(MountedVolumes().size()));
        QVERIFY(child<QLineEdit>(window, "txtSearchFor")->text().isEmpty());
        window.show();
        QVERIFY(child<FolderList>(window, "Dir1")->setPath(m_tree.path()));
        window.setRecurse(true);
        window.setSearchFor("Tabs.csv");

        child<QPushButton>(window, "cmdSearch")->click();
        const QStringList expected =
            inTree(m_tree.path(), {"TABS.CSV", "Tabs.csv", "a/tabs.CSV", "a/deep/Tabs.csv", "b/Tabs.csv"});
        QCOMPARE(results(window), expected);
        QCOMPARE(child<QLabel>(window, "lblSearchCount")->text(), QStringLiteral("5"));
        // A finished search shows its count and "Done", beeps once, and asks the user to pick with
        // one information box.
        QCOMPARE(child<QLabel>(window, "lblSearchStatus")->text(), QStringLiteral("Done"));
        QCOMPARE(env.messages.beeps, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Please select a directory or click on [Exit] on the search screen to cancel the task."));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
        QCOMPARE(env.messages.boxes[0].title, QStringLiteral("Vandrels"));

        auto *list = child<QListWidget>(window, "lstSearchResults");
        // Index 3 is "a/deep/Tabs.csv". The click lands at the centre of that row so that the
        // list's own click handling picks it.
        const QRect third = list->visualItemRect(list->item(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(g_sFoundFile, expected[3]);
        // The pick hands back the full path and its folder, the folder without a trailing slash,
        // and then hides the window.
        QCOMPARE(g_sFoundPath, m_tree.path() + "/a/deep");
        QVERIFY(!window.isVisible());
        QVERIFY(env.iniText().contains("SearchFile="));
    }

    // With no result, the message suggests the pattern "*.gif" taken from the extension of the
    // searched name, and the window stays open for another try.
    void nothingFoundSuggestsTheExtension()
    {
        TestEnvironment env;
        FindFileWindow window;
        window.show();
        child<FolderList>(window, "Dir1")->setPath(m_tree.path());
        window.setSearchFor("A4_alpha_New.gif");
        child<QPushButton>(window, "cmdSearch")->click();
        QVERIFY(results(window).isEmpty());
        QCOMPARE(child<QLabel>(window, "lblSearchCount")->text(), QStringLiteral("0"));
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt,
                 QStringLiteral("Please select a deferent search path and/or set the 'Search criteria' to *.gif' and "
                                "click on search.\nClick on [Exit] on the search screen to cancel the task."));
        QVERIFY(window.isVisible());
    }

    void leavingDuringASearchWaitsForItToStop()
    {
        TestEnvironment env;
        // Held in a unique_ptr so the window outlives the timer lambda, which captures it by
        // reference.
        auto window = std::make_unique<FindFileWindow>();
        window->show();
        child<FolderList>(*window, "Dir1")->setPath(m_tree.path());
        window->setRecurse(true);
        window->setSearchFor("*");
        auto *search = child<QPushButton>(*window, "cmdSearch");
        bool searchEnabledMeanwhile = true;
        bool closedMeanwhile = false;
        // The user presses Exit while the search yields to the event loop.
        QTimer::singleShot(0, window.get(), [&] {
            searchEnabledMeanwhile = search->isEnabled();
            child<QPushButton>(*window, "cmdExit")->click();
            closedMeanwhile = !window->isVisible();
        });
        search->click();
        QVERIFY(!searchEnabledMeanwhile);
        // Exit during a search only asks the search to stop. The window hides once the search has
        // returned, and no end message box follows.
        QVERIFY(!closedMeanwhile);
        QVERIFY(!window->isVisible());
        QVERIFY(results(*window).isEmpty()); // stopped before the first folder was listed
        QVERIFY(env.messages.boxes.isEmpty());
        QVERIFY(nextSearchRuns());
    }

    void folderSearchLeftWithoutAPickEndsTheProgram()
    {
        TestEnvironment env;
        ScriptedSearchWindows scripted;
        // The script runs while the window is shown. The title carries the chosen folder in
        // brackets.
        scripted.script = [&](SearchWindow &window) {
            child<FolderList>(window, "Dir1")->setPath(m_tree.path());
            QCOMPARE(window.windowTitle(), "Find path on disk [" + m_tree.path() + "]");
            child<QPushButton>(window, "cmdExit")->click();
        };
        FindPathWindow window;
        // Leaving by Exit without a pick makes RunSearchWindow throw ProgramEnded after exactly
        // one showing.
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, RunSearchWindow(window));
        QCOMPARE(scripted.shown.size(), 1);
    }

    void folderSearchClosedByItsCloseBoxDoesNot()
    {
        TestEnvironment env;
        ScriptedSearchWindows scripted; // the user closes the window at once
        FindPathWindow window;
        RunSearchWindow(window);
        QVERIFY(!window.isVisible());
        // Closing by the close box neither throws nor sets endRequested.
        QVERIFY(!window.endRequested());
    }

    void driveListTakesOnlyItsVolumes()
    {
        TestEnvironment env;
        // The volume list is read when the window is built, so resetting it right after leaves
        // this window with "/" and the tree.
        SetMountedVolumesForTests({"/", m_tree.path()});
        FindFileWindow window;
        SetMountedVolumesForTests({});
        const QString before = window.drive();
        try {
            window.setDrive("NO DRIVE");
            QFAIL("a drive that is not in the list was taken");
        } catch (const RuntimeError &e) {
            // A name that is not in the list throws RuntimeError number 68 and leaves the current
            // drive as it was.
            QCOMPARE(e.number, 68L);
        }
        QCOMPARE(window.drive(), before);
        window.setDrive(m_tree.path()); // the folder list goes to the volume's root
        QCOMPARE(window.folder(), m_tree.path());
    }

private:
    QTemporaryDir m_tree;
};

QTEST_MAIN(TestFileSearch)
#include "tst_filesearch.moc"
