/*
 * Tests the locator that finds files and folders for the program: GetFile and GetFilePath, the
 * file dialog wrapper, Save As, and the folder checks that start-up runs. Each test builds a
 * TestEnvironment that supplies a program folder, an ini file and a message recorder. Answers
 * queued on that recorder drive the Yes/No/Cancel questions. ScriptedFileDialogs,
 * ScriptedSearchWindows and ModalScript answer the dialogs and the search window and record each
 * request. Checks cover the returned path, the folder and file arguments the calls write back, the
 * recorded prompts, stored settings and globals. Where the program ends, the test catches the
 * ProgramEnded exception.
 */
#include "core/Main.h"
#include "core/MainWindow.h"
#include "document/FileLocator.h"
#include "document/FileSearch.h"
#include "document/FolderList.h"
#include "document/PathHelpers.h"
#include "document/SearchWindow.h"
#include "files/FileState.h"
#include "platform/FileDialog.h"
#include "files/SaveRoad.h"
#include "services/FileDialogWidget.h"
#include "support/FileTestSupport.h"
#include "support/ModalScript.h"
#include "support/SearchScript.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Pairs of description and pattern, separated by pipes. NameFilters turns this into two Qt name
// filters, as filterBecomesNameFilters checks.
const QString OpenFilter = QStringLiteral("Vandrels/csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls");
// The style expected on every question box: the Yes/No/Cancel button bits combined with the
// question icon bit. missingFolder compares each non-notice box against it.
constexpr int Question = int(Msg::YesNoCancel) | Msg::Question;

// Creates an empty file at path. On failure QVERIFY records the failure but returns only from this
// helper, so the calling test carries on.
void touch(const QString &path)
{
    // QFile does not create folders, so the parent chain is made first, e.g. "Images/" for
    // "Images/tickk2.gif".
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Opening for writing creates the file with zero length. The file closes when `file` leaves
    // scope.
    QVERIFY(file.open(QIODevice::WriteOnly));
}

// Collects the text of every recorded message box, in the order shown, so a whole dialogue can be
// compared in one QCOMPARE.
QStringList prompts(const TestEnvironment &env)
{
    QStringList texts;
    for (const MsgBoxRecord &box : env.messages.boxes)
        texts.append(box.prompt);
    return texts;
}

// Start-up with the real locator behind its folder checks: the program folder holds what
// the test put there. Returns whether start-up ended the program.
bool runStartUp(TestEnvironment &env, const QString &ini)
{
    // Default margins stored: start-up asks only about folders.
    env.writeIni("[Settings]\nStart with setup=False\n[Margin Settings]\nDefault Left Margin - A4_8=0\n"
                 "Default Top Margin - A4_8=0\n"
                 + ini);
    // Sets the title and clears the command line and g_sAppName before Main, so each run starts
    // from the same values.
    App::SetTitle("Vandrels");
    App::SetCommand(QString());
    g_sAppName.clear();
    bool ended = false;
    // Main reports the end of the program by throwing ProgramEnded. That throw becomes the `true`
    // return value here.
    try {
        Main();
    } catch (const ProgramEnded &) {
        ended = true;
    }
    // Hides any main window start-up left open, so it does not stay visible through the later
    // tests.
    if (QWidget *main = MainWindowWidget())
        main->hide();
    return ended;
}

} // namespace

class TestFileLocator : public QObject
{
    Q_OBJECT
private slots:
    // Both modes pass the same folder and file. The open call is cancelled and gives an empty
    // result. The save call is answered and gives the chosen path. In both, the folder and file
    // arguments come back unchanged and g_bError is cleared.
    void dialogOpensOnTheFolderWithTheDefaultName()
    {
        TestEnvironment env;
        ScriptedFileDialogs dialogs;
        // Queued answers are used in request order: the first (open) request is cancelled and the
        // second (save) gets "/chosen/Other.csv".
        dialogs.queueCancel();
        dialogs.queue("/chosen/Other.csv");
        QString folder = env.programFolder();
        for (const QString &mode : {QStringLiteral("open"), QStringLiteral("SAVE")}) {
            QString file;
            // Set before each call so the check below shows that GetFile itself resets the error
            // flag.
            g_bError = true;
            const QString result = GetFile(folder, file, "Tabs.csv", OpenFilter, "Paths", "Lables", mode, true, "Tabs",
                                           true, false);
            QCOMPARE(file, QStringLiteral("Tabs.csv"));
            QCOMPARE(folder, env.programFolder());
            QVERIFY(!g_bError);
            QCOMPARE(result, mode == "open" ? QString() : QStringLiteral("/chosen/Other.csv"));
        }
        // One dialog request per call and no message box, because the folder exists. The first
        // request carries the folder, default name and filter as given.
        QCOMPARE(dialogs.requests.size(), 2);
        QCOMPARE(dialogs.requests[0].mode, FileDialog::Mode::Open);
        QCOMPARE(dialogs.requests[1].mode, FileDialog::Mode::Save);
        QCOMPARE(dialogs.requests[0].folder, env.programFolder());
        QCOMPARE(dialogs.requests[0].fileName, QStringLiteral("Tabs.csv"));
        QCOMPARE(dialogs.requests[0].filter, OpenFilter);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void filterBecomesNameFilters()
    {
        // Each "description|pattern" pair becomes one entry. A description that already shows its
        // pattern in brackets stays as written.
        QCOMPARE(FileDialog::NameFilters(OpenFilter),
                 QStringList({"Vandrels/csv-file (*.csv)", "Excel file (*.xls)"}));
        // When the description has no bracketed pattern, the patterns are added in brackets and
        // the semicolons become spaces: "Pictures|*.gif;*.png" gives "Pictures (*.gif *.png)".
        QCOMPARE(FileDialog::NameFilters("Pictures|*.gif;*.png"), QStringList {"Pictures (*.gif *.png)"});
    }

    // The real dialog: a name typed without a suffix is saved with the chosen filter's, so
    // that Open lists it under that filter.
    void typedNameGetsTheFiltersSuffix_data()
    {
        // `save` picks the dialog mode. `chosenFilter` indexes the list from NameFilters.
        // `expected` is relative to the temporary folder the dialog opens on.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<int>("chosenFilter");
        QTest::addColumn<QStringList>("kept"); // the request's own kept suffixes
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        const QString saveFilter = QStringLiteral("Vandrels file(*.csv)|*.csv");
        const QString exportFilter = QStringLiteral("csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls");
        const QStringList none;
        const QStringList workbooks{QStringLiteral("xls")};
        // A suffix is added unless the typed name already ends in the chosen filter's suffix (in
        // any case) or in a kept suffix. A trailing dot alone is replaced by the suffix.
        QTest::newRow("save, no suffix") << true << saveFilter << 0 << none << "Ordner" << "Ordner.csv";
        QTest::newRow("save, a name ending in a dot") << true << saveFilter << 0 << none << "Ordner." << "Ordner.csv";
        QTest::newRow("save, own suffix kept") << true << saveFilter << 0 << none << "Ordner.csv" << "Ordner.csv";
        QTest::newRow("save, own suffix in capitals kept") << true << saveFilter << 0 << none << "Ordner.CSV"
                                                           << "Ordner.CSV";
        QTest::newRow("save, a dot inside the name") << true << saveFilter << 0 << none << "Smith Bros. Ordner"
                                                     << "Smith Bros. Ordner.csv";
        // "Kunden.alt" has a suffix, but not one the filter or kept list allows, so ".csv" is
        // added: "Kunden.alt.csv".
        QTest::newRow("save, another suffix") << true << saveFilter << 0 << none << "Kunden.alt" << "Kunden.alt.csv";
        QTest::newRow("save, a version number") << true << saveFilter << 0 << none << "v1.2" << "v1.2.csv";
        QTest::newRow("save, a text suffix") << true << saveFilter << 0 << none << "Ordner.txt" << "Ordner.txt.csv";
        // With "xls" in the request's kept list, a workbook name passes through under the save
        // filter. Without it (next rows) it gets ".csv".
        QTest::newRow("save, a kept suffix") << true << saveFilter << 0 << workbooks << "Kunden.xls" << "Kunden.xls";
        QTest::newRow("save, a kept suffix in capitals") << true << saveFilter << 0 << workbooks << "Kunden.XLS"
                                                         << "Kunden.XLS";
        QTest::newRow("save, a workbook name not kept") << true << saveFilter << 0 << none << "Kunden.xls"
                                                        << "Kunden.xls.csv";
        QTest::newRow("export, text filter") << true << exportFilter << 0 << none << "Ordner" << "Ordner.csv";
        QTest::newRow("export, text filter, a version number") << true << exportFilter << 0 << none << "v1.2"
                                                               << "v1.2.csv";
        // Under the two-filter list, a name ending in the other filter's suffix is also left as
        // typed, even with the csv filter chosen.
        QTest::newRow("export, text filter, workbook typed") << true << exportFilter << 0 << none << "Kunden.xls"
                                                             << "Kunden.xls";
        QTest::newRow("export, workbook filter") << true << exportFilter << 1 << none << "Ordner" << "Ordner.xls";
        QTest::newRow("export, workbook filter, another suffix") << true << exportFilter << 1 << none << "Kunden.alt"
                                                                 << "Kunden.alt.xls";
        QTest::newRow("export, workbook filter, csv typed") << true << exportFilter << 1 << none << "Ordner.csv"
                                                            << "Ordner.csv";
        // The dot belongs to the folder part, so "v1.2/Ordner" still counts as having no suffix
        // and gets ".csv".
        QTest::newRow("a folder with a dot, no suffix") << true << saveFilter << 0 << none << "v1.2/Ordner"
                                                        << "v1.2/Ordner.csv";
        // In Open mode the typed name is returned as is, with no suffix added.
        QTest::newRow("open adds nothing") << false << OpenFilter << 0 << none << "Ordner" << "Ordner";
    }
    void typedNameGetsTheFiltersSuffix()
    {
        QFETCH(bool, save);
        QFETCH(QString, filter);
        QFETCH(int, chosenFilter);
        QFETCH(QStringList, kept);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QTemporaryDir folder;
        // A typed name with a folder part needs that folder to exist for the dialog to accept it,
        // so its first section is created, e.g. "v1.2".
        if (typed.contains(u'/'))
            QVERIFY(QDir(folder.path()).mkpath(typed.section(u'/', 0, 0)));
        // Uses the real Qt dialog for this call. The service is replaced by an empty one right
        // after, so later tests do not get the real widget.
        InstallFileDialogWidget();
        bool answered = false;
        // A zero-delay timer runs once ShowFileDialog has entered its modal loop, so the active
        // modal widget is the dialog. If the dialog or its name field is missing, `answered` stays
        // false and the check below fails. Rejecting keeps the modal call from hanging.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            if (!dialog)
                return;
            // value() gives an empty string for an index outside the list, which leaves the
            // current filter selected.
            dialog->selectNameFilter(FileDialog::NameFilters(filter).value(chosenFilter));
            auto *name = dialog->findChild<QLineEdit *>("fileNameEdit");
            if (!name)
                return dialog->reject();
            name->setText(typed);
            answered = true;
            QMetaObject::invokeMethod(dialog, "accept");
        });
        // The request holds the mode, the filter text, the starting folder, an empty default name
        // and the kept suffixes.
        const std::optional<QString> chosen = ShowFileDialog(
            {save ? FileDialog::Mode::Save : FileDialog::Mode::Open, filter, folder.path(), QString(), kept});
        InstallFileDialogService({});
        QVERIFY(answered);
        // A cancelled dialog gives nullopt, which becomes an empty string here and fails the
        // comparison.
        QCOMPARE(chosen.value_or(QString()), folder.path() + u'/' + expected);
    }

    // Through the real dialog: a workbook name typed into Save As stays as typed, the road
    // says where workbooks are written, and the dialog comes back with the entry.
    void saveAsTellsAWorkbookNameToUseExport()
    {
        TestEnvironment env;
        // The ini gives page and printer settings and three fields. LoadGlobals reads them before
        // the document is built.
        env.writeIni(QStringLiteral("[Settings]\nPrinter=PDF\nStationery Type=A4\nPage Size=A4\nOptType=0\n"
                                    "No Of Fields=3\n"));
        LoadGlobals();
        // The documents folder sits under the program folder. Save As opens there, and the written
        // file must appear there.
        g_sLablesPath = env.programFolder() + QStringLiteral("Tabs/");
        QVERIFY(QDir().mkpath(g_sLablesPath));
        // One row with three cells, matching the "No Of Fields=3" setting above.
        makeDocument({{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}});
        InstallFileDialogWidget();
        QStringList shown; // the name in the dialog when it opened
        // Builds one script step that records the name shown in the dialog, types a new one and
        // accepts, as a user pressing Save would.
        const auto typeName = [&shown](const QString &typed) {
            return [&shown, typed](QDialog &dialog) {
                auto *name = Child<QLineEdit>(dialog, QStringLiteral("fileNameEdit"));
                shown << name->text();
                name->setText(typed);
                QMetaObject::invokeMethod(&dialog, "accept");
            };
        };
        // Steps run against each modal dialog in turn. The first Save As gets a workbook name. The
        // dialog that follows the message gets a plain name.
        ModalScript script({typeName(QStringLiteral("Kunden.xls")), typeName(QStringLiteral("Kunden"))});
        const bool written = SaveDocument(nullptr, true, false);
        InstallFileDialogService({});
        QVERIFY(written);
        // The first dialog offered the default "Tabs.csv". The second reopened with the name just
        // typed.
        QCOMPARE(shown, (QStringList{"Tabs.csv", "Kunden.xls"}));
        QCOMPARE(prompts(env.messages),
                 QStringList{"Workbooks are written by File, Export. Save As writes Vandrels documents (.csv)."});
        // Only the plain name was written, with the documents suffix added, and the global file
        // name now points at it.
        QCOMPARE(QDir(g_sLablesPath).entryList(QDir::Files), QStringList{"Kunden.csv"});
        QCOMPARE(g_sFileName, g_sLablesPath + QStringLiteral("Kunden.csv"));
    }

    // The file is already a full path inside a folder ending in "/". With no dialog asked for, the
    // existing file comes back with exactly one separator between folder and name.
    void pathWithoutDialogHasOneSeparator()
    {
        TestEnvironment env;
        touch(env.programFolder() + "Images/tickk2.gif");
        QString folder = env.programFolder() + "Images/";
        QString file = folder + "tickk2.gif";
        const QString result =
            GetFile(folder, file, "A4_alpha_New.gif", "Picture (*.gif)|*.gif", "Paths", "Images", "OPEN", false, "Image",
                    false, true);
        QCOMPARE(result, env.programFolder() + "Images/tickk2.gif");
        QCOMPARE(folder, env.programFolder() + "Images/");
        QVERIFY(env.messages.boxes.isEmpty());
    }

    // Every answer path when the folder is missing.
    void missingFolder_data()
    {
        // folderLocator picks GetFilePath instead of GetFile. answers are queued in order. made
        // means the folder exists afterwards. ends means ProgramEnded was thrown.
        QTest::addColumn<bool>("folderLocator");
        QTest::addColumn<bool>("offerCreate");
        QTest::addColumn<QList<int>>("answers");
        QTest::addColumn<QStringList>("expectedPrompts"); // %1: the folder as the question shows it
        QTest::addColumn<bool>("made");
        QTest::addColumn<bool>("ends");
        const QString create = "The '%1' directory cannot be found.\nDo you want to create it?";
        const QString search = "Do you want the program to search for the Tabs directory?";
        const QString longSearch = "The '%1' directory cannot be found.\n" + search;
        const QString canceled = "This task will be canceled.";
        // With offerCreate set, the first question offers to create the folder. "No" leads to the
        // search question, and a second "No" to the critical "canceled" notice.
        QTest::newRow("file: create") << false << true << QList<int> {Msg::Yes} << QStringList {create} << true << false;
        QTest::newRow("file: create cancelled") << false << true << QList<int> {Msg::Cancel} << QStringList {create}
                                                << false << false;
        QTest::newRow("file: no create, no search")
            << false << true << QList<int> {Msg::No, Msg::No} << QStringList {create, search, canceled} << false << false;
        QTest::newRow("file: search cancelled")
            << false << true << QList<int> {Msg::No, Msg::Cancel} << QStringList {create, search} << false << false;
        // Without offerCreate, the missing-folder text and the search question share one box
        // (longSearch).
        QTest::newRow("file: nothing offered, no search")
            << false << false << QList<int> {Msg::No} << QStringList {longSearch, canceled} << false << false;
        // "Yes" to searching opens the search window. Leaving it with the close box gives an empty
        // result and no notice.
        QTest::newRow("file: search window left without a pick")
            << false << true << QList<int> {Msg::No, Msg::Yes} << QStringList {create, search} << false << false;
        QTest::newRow("folder: create") << true << true << QList<int> {Msg::Yes} << QStringList {create} << true << false;
        QTest::newRow("folder: create cancelled")
            << true << true << QList<int> {Msg::Cancel} << QStringList {create} << false << false;
        QTest::newRow("folder: no search")
            << true << false << QList<int> {Msg::No} << QStringList {longSearch, canceled} << false << false;
        // The folder locator ends the program when the search is cancelled. The file locator (247)
        // just returns empty.
        QTest::newRow("folder: search cancelled ends")
            << true << true << QList<int> {Msg::No, Msg::Cancel} << QStringList {create, search} << false << true;
        QTest::newRow("folder: nothing offered, search cancelled ends")
            << true << false << QList<int> {Msg::Cancel} << QStringList {longSearch} << false << true;
    }
    void missingFolder()
    {
        QFETCH(bool, folderLocator);
        QFETCH(bool, offerCreate);
        QFETCH(QList<int>, answers);
        QFETCH(QStringList, expectedPrompts);
        QFETCH(bool, made);
        QFETCH(bool, ends);
        TestEnvironment env;
        // Each search window opened here records one entry in `windows.shown`, which the last
        // check counts.
        ScriptedSearchWindows windows; // left with the close box
        for (int answer : answers)
            env.messages.queue(answer);
        const QString missing = env.programFolder() + "gone/Tabs";
        // The folder is passed with a trailing separator, which the file locator keeps in its
        // prompt and the folder locator drops (290).
        QString folder = missing + u'/';
        QString file;
        QString result;
        bool ended = false;
        try {
            result = folderLocator
                         ? GetFilePath(folder, "Tabs.csv", "csv", "Paths", "Lables", "OPEN", file, false, "Tabs",
                                       offerCreate, true)
                         : GetFile(folder, file, "Tabs.csv", OpenFilter, "Paths", "Lables", "OPEN", false, "Tabs",
                                   offerCreate, false);
        } catch (const ProgramEnded &) {
            ended = true;
        }
        QCOMPARE(ended, ends);
        const QString shown = folderLocator ? missing : missing + u'/';
        QStringList expected;
        for (const QString &p : expectedPrompts)
            expected.append(p.contains("%1") ? p.arg(shown) : p);
        QCOMPARE(prompts(env), expected);
        for (const MsgBoxRecord &box : env.messages.boxes) {
            QCOMPARE(box.title, QStringLiteral("Vandrels"));
            // Every box carries the program title. Only the "canceled" notice uses the critical
            // style. All others are questions.
            QCOMPARE(box.style, box.prompt == "This task will be canceled." ? int(Msg::Critical) : Question);
        }
        // g_iResponse keeps the answer to the last box shown, which here is always the last queued
        // answer.
        QCOMPARE(g_iResponse, answers.last());
        QCOMPARE(QFileInfo(missing).isDir(), made);
        if (made) // the new folder holds no file yet: the file test is skipped
            QCOMPARE(result, folderLocator ? missing + u'/' : missing + "/Tabs.csv");
        else
            QVERIFY(result.isEmpty());
        // A search window opens only when the last answer was "Yes" and no folder was made, i.e.
        // "Yes" to searching.
        QCOMPARE(windows.shown.size(), answers.endsWith(Msg::Yes) && !made ? 1 : 0);
    }

    // Creating a folder inside a read-only one fails. After the "Yes" to create, a second box
    // reports the error with the system's reason, and the result stays empty.
    void folderThatCannotBeMadeGivesNothing()
    {
        TestEnvironment env;
        const QString locked = env.programFolder() + "locked";
        QVERIFY(QDir().mkpath(locked));
        env.messages.queue(Msg::Yes);
        QString folder = locked + "/Images/";
        QString file;
        QString result;
        {
            // The guard's scope covers only the call, so the folder is read-only just while
            // GetFilePath runs.
            ReadOnlyGuard guard(locked);
            result = GetFilePath(folder, "A4_alpha_New.gif", "gif", "Paths", "Images", "OPEN", file, false, "Images",
                                 true, true);
        }
        QVERIFY(result.isEmpty());
        QCOMPARE(env.messages.boxes.size(), 2);
        QCOMPARE(env.messages.boxes[1].prompt,
                 "The '" + locked + "/Images' directory could not be created: Permission denied");
    }

    // A Tabs.csv sits in the working folder but not in the program folder. The locator still
    // reports the file missing, so relative lookup against the working folder does not count.
    void probeIsLookedForInTheFolderNotTheWorkingFolder()
    {
        TestEnvironment env;
        QTemporaryDir working;
        touch(working.filePath("Tabs.csv"));
        const QString before = QDir::currentPath();
        QDir::setCurrent(working.path());
        QString folder = env.programFolder();
        QString file;
        env.messages.queue(Msg::No);
        const QString result =
            GetFilePath(folder, "Tabs.csv", "csv", "Paths", "Lables", "OPEN", file, false, "Lables", true, true);
        // The working folder is restored before any check, so a failing QCOMPARE cannot leave it
        // changed for later tests.
        QDir::setCurrent(before);
        QVERIFY(result.isEmpty());
        // chopped(1) drops the trailing separator, which the prompt does not show.
        const QString shown = env.programFolder().chopped(1);
        QCOMPARE(prompts(env), QStringList({"The '" + shown
                                                + "' directory can not be find.\nDo you want the program to search for it?",
                                            "This task will be canceled."}));
    }

    // The program's own file is missing from a "moved/" folder. After "Yes" to searching, the
    // scripted window searches `elsewhere` and picks the file under "install".
    void foundFolderIsStoredAndReturned()
    {
        TestEnvironment env;
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath("install/Vandrel"));
        ScriptedSearchWindows windows;
        windows.script = SearchAndPick(elsewhere.path(), "Vandrel");
        env.messages.queue(Msg::Yes); // search for it
        QString folder = env.programFolder() + "moved/";
        QString file;
        const QString result = GetFilePath(folder, App::ExeName(), "", "Paths", "Application", "OPEN", file, false,
                                           "Application", false, true);
        const QString found = elsewhere.path() + "/install";
        // The returned path and the stored Application setting end with a separator. The folder
        // argument comes back without one, and the file argument holds the full path.
        QCOMPARE(result, found + u'/');
        QCOMPARE(folder, found);
        QCOMPARE(file, found + "/Vandrel");
        QCOMPARE(ReadSetting("Vandrels", "Paths", "Application", ""), found + u'/');
        QCOMPARE(prompts(env).first(), "The '" + env.programFolder()
                                           + "moved' directory cannot be found.\nDo you want the program to search "
                                             "for the Application directory?");
        QCOMPARE(windows.shown.size(), 1);
        // The window was asked to look for the file name itself, recursively, from the drive that
        // holds the program folder.
        QCOMPARE(windows.shown[0].searchFor, QStringLiteral("Vandrel"));
        QVERIFY(windows.shown[0].recurse);
        QCOMPARE(windows.shown[0].drive, GetDrive(env.programFolder()));
    }

    // The folder exists (tickk2.gif keeps it), so the question is about the file. After the
    // search, both the folder argument and the Images setting move to where cross2.gif was found.
    void missingFileFoundElsewhereMovesTheFolder()
    {
        TestEnvironment env;
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath("pictures/cross2.gif"));
        touch(env.programFolder() + "Images/tickk2.gif");
        ScriptedSearchWindows windows;
        windows.script = SearchAndPick(elsewhere.path(), "cross2.gif");
        env.messages.queue(Msg::Yes);
        QString folder = env.programFolder() + "Images/";
        QString file = folder + "cross2.gif";
        const QString result =
            GetFile(folder, file, "A4_alpha_New.gif", "Picture (*.gif)|*.gif", "Paths", "Images", "OPEN", false, "Image",
                    false, true);
        const QString found = elsewhere.path() + "/pictures/";
        QCOMPARE(result, found + "cross2.gif");
        QCOMPARE(folder, found);
        QCOMPARE(ReadSetting("Vandrels", "Paths", "Images", ""), found);
        QCOMPARE(prompts(env),
                 QStringList({"The '" + env.programFolder()
                                  + "Images/cross2.gif' file can not be find.\nDo you want the program to search for it?",
                              "Please select a directory or click on [Exit] on the search screen to cancel the task."}));
    }

    // Pressing the search window's Exit button ends the whole program, not just the lookup.
    void folderSearchLeftWithExitEndsTheProgram()
    {
        TestEnvironment env;
        ScriptedSearchWindows windows;
        windows.script = [](SearchWindow &window) { window.findChild<QPushButton *>("cmdExit")->click(); };
        env.messages.queue(Msg::Yes);
        QString folder = env.programFolder();
        QString file;
        QVERIFY_THROWS_EXCEPTION(ProgramEnded, GetFilePath(folder, "Tabs.csv", "csv", "Paths", "Lables", "OPEN", file,
                                                           false, "Lables", true, true));
    }
    // A relative folder has no drive. The search window still opens, then a critical "Device
    // unavailable" box names GetFile, and the result is empty.
    void folderWithoutADriveSearchesFromTheWindowsOwnDrive()
    {
        TestEnvironment env;
        ScriptedSearchWindows windows;
        env.messages.queue(Msg::Yes);
        QString folder = "relative/gone/";
        QString file = "Tabs.csv";
        QVERIFY(GetFile(folder, file, "Tabs.csv", OpenFilter, "Paths", "Lables", "OPEN", false, "Tabs", false, false)
                    .isEmpty());
        QCOMPARE(prompts(env),
                 QStringList({"The 'relative/gone/' directory cannot be found.\nDo you want the program to search for "
                              "the Tabs directory?",
                              "Device unavailable\nCalled form Function:GetFile"}));
        QCOMPARE(env.messages.boxes[1].style, int(Msg::Critical));
        QCOMPARE(windows.shown.size(), 1);
        QCOMPARE(windows.shown[0].searchFor, QStringLiteral("Tabs.csv"));
    }

    // With the program file, the picture and the documents file in place, start-up asks nothing
    // and points both path globals at the subfolders of the program folder.
    void startUpWithEveryFolderInPlaceAsksNothing()
    {
        TestEnvironment env;
        touch(env.programFolder() + App::ExeName());
        touch(env.programFolder() + "Images/A4_alpha_New.gif");
        touch(env.programFolder() + "Tabs/Tabs.csv");
        QVERIFY(!runStartUp(env, QString()));
        QVERIFY(env.messages.boxes.isEmpty());
        QCOMPARE(g_sImagesPath, env.programFolder() + "Images/");
        QCOMPARE(g_sLablesPath, env.programFolder() + "Tabs/");
    }

    // Only the Images folder is missing. "No" to creating it and "Yes" to searching open one
    // search window, whose caption starts "Find path on disk". The found folder becomes both the
    // global and the stored setting.
    void startUpFindsAMissingPictureFolderOnDisk()
    {
        TestEnvironment env;
        touch(env.programFolder() + App::ExeName());
        touch(env.programFolder() + "Tabs/Tabs.csv");
        QTemporaryDir elsewhere;
        touch(elsewhere.filePath("copy/Images/A4_alpha_New.gif"));
        ScriptedSearchWindows windows;
        windows.script = SearchAndPick(elsewhere.path(), "A4_alpha_New.gif");
        env.messages.queue({Msg::No, Msg::Yes}); // no folder made; search for it
        QVERIFY(!runStartUp(env, QString()));
        const QString found = elsewhere.path() + "/copy/Images/";
        QCOMPARE(prompts(env),
                 QStringList({"The '" + env.programFolder() + "Images' directory cannot be found.\nDo you want to create it?",
                              "Do you want the program to search for the Images directory?",
                              "Please select a directory or click on [Exit] on the search screen to cancel the task."}));
        QCOMPARE(windows.shown.size(), 1);
        QCOMPARE(windows.shown[0].caption.left(17), QStringLiteral("Find path on disk"));
        QCOMPARE(g_sImagesPath, found);
        QCOMPARE(ReadSetting("Vandrels", "Paths", "Images", ""), found);
    }

    // The Tabs folder is missing. A single "Yes" creates it, and the documents path global points
    // at it.
    void startUpMakesAMissingDocumentsFolder()
    {
        TestEnvironment env;
        touch(env.programFolder() + "Images/A4_alpha_New.gif");
        env.messages.queue(Msg::Yes);
        QVERIFY(!runStartUp(env, QString()));
        QCOMPARE(prompts(env), QStringList({"The '" + env.programFolder()
                                            + "Tabs' directory cannot be found.\nDo you want to create it?"}));
        QVERIFY(QFileInfo(env.programFolder() + "Tabs").isDir());
        QCOMPARE(g_sLablesPath, env.programFolder() + "Tabs/");
    }

    // The Application path points at a missing folder. Every search question is refused and every
    // notice acknowledged. After five search-and-cancel rounds, start-up asks whether to exit. The
    // first exit question gets "No", which gives five more rounds. The second gets "Yes", so
    // start-up ends the program.
    void startUpOffersToGiveUpAfterFiveRefusals()
    {
        TestEnvironment env;
        int exitQuestions = 0;
        // An answer function replaces the queue because the number of boxes depends on the loop in
        // start-up. The counter turns only the second exit question into "Yes".
        env.messages.answerer = [&](const MsgBoxRecord &box) {
            if (box.prompt.startsWith("Do you want to exit"))
                return ++exitQuestions == 2 ? int(Msg::Yes) : int(Msg::No);
            return box.prompt.contains("search for the") ? int(Msg::No) : int(Msg::OK);
        };
        QVERIFY(runStartUp(env, "[Paths]\nApplication=" + env.programFolder() + "gone/\n"));
        const QString search = "The '" + env.programFolder()
                               + "gone' directory cannot be found.\nDo you want the program to search for the "
                                 "Application directory?";
        const QString canceled = "This task will be canceled.";
        const QString exit = "Do you want to exit the installtion prosedure of Vandrels";
        QStringList expected;
        for (int round = 0; round < 2; ++round) {
            for (int i = 0; i < 5; ++i)
                expected << search << canceled;
            expected << exit;
        }
        QCOMPARE(prompts(env), expected);
    }
};

// QTEST_MAIN creates a QApplication, which the real file dialog and the search windows need.
QTEST_MAIN(TestFileLocator)
#include "tst_filelocator.moc"
