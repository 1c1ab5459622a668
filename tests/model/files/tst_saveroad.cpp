/*
 * Tests the road a document takes when it is saved, saved under a new name or exported. Each test
 * builds a SaveEnvironment, which loads FullSettings and a document of the Tricky labels. It
 * queues answers for the file dialog and the message boxes, then calls SaveDocument or SaveFile.
 * Afterwards it compares the bytes or workbook cells on disk, the prompts shown, the dialog
 * requests and the globals g_sFileName, g_bDirty, g_bError, g_bImported and g_sLablesPath.
 * Expected documents are built as Header, then TrickyLines, then emptyLines padding up to 24 label
 * slots.
 */
#include "support/FileTestSupport.h"

#include "files/FileState.h"
#include "files/LabelFile.h"
#include "files/OpenRoad.h"
#include "files/SaveRoad.h"
#include "platform/WorkbookReader.h"

#include <QTest>

namespace {

// Settings text that LoadGlobals reads. Its printer, stationery, option type and field count
// become the second line of Header, its two margins the third, and each font's seven values one of
// the three font lines.
const char *FullSettings = "[Settings]\nPrinter=PDF\nStationery Type=A4\nPage Size=A4\nOptType=0\nNo Of Fields=3\n"
                           "Ask before delete=True\nStart with setup=False\nMargin Value Left=1.5\nMargin Value Top=2\n"
                           "[Font Settings]\n"
                           "Font Name 1=Arial\nFont Size 1=12\nFont Bold 1=True\nFont Italic 1=False\n"
                           "Font Underline 1=False\nHorizontal Alignment 1=2\nVertical Alignment 1=0\n"
                           "Font Name 2=Arial\nFont Size 2=10\nFont Bold 2=False\nFont Italic 2=False\n"
                           "Font Underline 2=False\nHorizontal Alignment 2=0\nVertical Alignment 2=1\n"
                           "Font Name 3=Arial\nFont Size 3=10\nFont Bold 3=False\nFont Italic 3=False\n"
                           "Font Underline 3=False\nHorizontal Alignment 3=1\nVertical Alignment 3=1\n";

// Path of a file of that name in the test data folder; used to copy the workbook fixtures that
// stand for imported files.
QString fixture(const char *name) { return QStringLiteral(VANDREL_TEST_DATA "/") + QLatin1String(name); }

// The six header lines that saving writes for FullSettings: the version, the printer line, the
// margins, and one line per field font. Every line ends in CRLF.
const QByteArray Header = "Version 8\r\nPDF,A4,0,3\r\n1.5,2\r\n"
                          "Arial,12,True,False,False,2,0\r\nArial,10,False,False,False,0,1\r\n"
                          "Arial,10,False,False,False,1,1\r\n";

// Labels that the plain format could not carry, and the lines they are written as.
const QList<QStringList> Tricky{{"Tab, one", "say \"hi\"", "  blanks  "},
                                {"Ünïcödé €", "😀", "12345678901234567890"},
                                {"\"", ",", ""}};
// Quoting as the save writes it. A field holding a comma or a quote is quoted, and inner quotes
// are doubled, so say "hi" becomes "say ""hi""" and a lone quote becomes four quotes. Leading and
// trailing blanks stay unquoted. An empty last field leaves only the trailing comma. Non-ASCII
// text is UTF-8.
const QByteArray TrickyLines = QStringLiteral("\"Tab, one\",\"say \"\"hi\"\"\",  blanks  \r\n"
                                              "Ünïcödé €,😀,12345678901234567890\r\n"
                                              "\"\"\"\",\",\",\r\n")
                                   .toUtf8();

// n lines of three empty fields. The tests pad up to 24 label slots with it: three Tricky labels
// need 21 lines, one label needs 23.
QByteArray emptyLines(int n)
{
    QByteArray lines;
    for (int i = 0; i < n; ++i)
        lines += ",,\r\n";
    return lines;
}

// Environment shared by the tests: the settings are loaded before the labels are made, and the
// document starts changed.
class SaveEnvironment : public FilesEnvironment
{
public:
    SaveEnvironment()
    {
        writeIni(QString::fromLatin1(FullSettings));
        // Must follow writeIni, or the globals would not hold FullSettings and no saved file would
        // begin with Header.
        LoadGlobals();
        makeDocument(Tricky);
        // Marks the document changed, so each test can check that success clears the flag and
        // failure keeps it.
        g_bDirty = true;
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows that its
// same-named test fetches with QFETCH.
class TestSaveRoad : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesTheFormatByteForByte();
    void savedDocumentOpensAndSavesToTheSameBytes();
    void version7DocumentIsWrittenBackAsVersion8();
    void untitledSaveAsksForAName();
    void saveAsToNewNameRemembersTheFolder();
    void saveAsOverExistingFile_data();
    void saveAsOverExistingFile();
    void exportToTextWritesLabelLinesOnly();
    void spreadsheetNamesWriteWorkbooks_data();
    void spreadsheetNamesWriteWorkbooks();
    void saveAndSaveAsWriteTheWholeDocument_data();
    void saveAndSaveAsWriteTheWholeDocument();
    void saveAsSendsWorkbookNamesToExport_data();
    void saveAsSendsWorkbookNamesToExport();
    void exportNeverProposesTheDocumentsName_data();
    void exportNeverProposesTheDocumentsName();
    void exportNeverWritesOverTheOpenDocument_data();
    void exportNeverWritesOverTheOpenDocument();
    void saveAfterAnImportProposesAFreeName_data();
    void saveAfterAnImportProposesAFreeName();
    void writingOverTheImportedFileNamesTheLoss_data();
    void writingOverTheImportedFileNamesTheLoss();
    void labelsSurviveExportAndImport();
    void unwritableFileOffersRetry_data();
    void unwritableFileOffersRetry();
    void failedWriteKeepsTheOldFile();
    void failedSaveAsKeepsTheName();
};

// A plain Save of a titled document writes Header, the labels and the padding, shows one
// information box and asks for no file name.
void TestSaveRoad::saveWritesTheFormatByteForByte()
{
    SaveEnvironment env;
    RecordingProgress progress;
    const QString path = env.tab(QStringLiteral("doc.csv"));
    g_sFileName = path;
    QVERIFY(SaveDocument(nullptr, false, false));
    QCOMPARE(readBytes(path), Header + TrickyLines + emptyLines(21));
    QCOMPARE(prompts(env.messages), QStringList{QStringLiteral("File saved successfully")});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
    QVERIFY(!g_bDirty);
    QVERIFY(!g_bError);
    QCOMPARE(g_sFileName, path);
    QVERIFY(env.dialogs.requests.isEmpty());
    // Saving shows a bar over slots 1 to 24, starting at 1, and closes it at the end.
    QCOMPARE(progress.calls, (QStringList{"text Saving file.  Please standby...", "bar 1..24 at 1", "show", "close"}));
}

// Round trip: the saved bytes open back into the same labels, and saving those again gives
// identical bytes.
void TestSaveRoad::savedDocumentOpensAndSavesToTheSameBytes()
{
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("doc.csv"));
    g_sFileName = path;
    QVERIFY(SaveDocument(nullptr, false, false));
    const QByteArray first = readBytes(path);

    // Empties the document, so that the labels checked next can only have come from the file.
    makeDocument({});
    OpenFile(path, nullptr, false, false, false, false, true);
    QVERIFY(!g_bError);
    // documentLabels joins a label's three fields with '|'; the third label shows that a lone
    // quote and a lone comma come back as written.
    QCOMPARE(documentLabels().mid(0, 3),
             (QStringList{"Tab, one|say \"hi\"|  blanks  ", "Ünïcödé €|😀|12345678901234567890", "\"|,|"}));
    const QString copy = env.tab(QStringLiteral("copy.csv"));
    g_sFileName = copy;
    QVERIFY(SaveDocument(nullptr, false, false));
    QCOMPARE(readBytes(copy), first);
}

// A Version 7 file has five values per font line. Saving writes Version 8 with two alignment
// values added to each font: 0,1 for the first two fonts and 1,1 for the third. The one label is
// padded with 23 empty lines.
void TestSaveRoad::version7DocumentIsWrittenBackAsVersion8()
{
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("old.csv"));
    QVERIFY(writeBytes(path, "Version 7\r\nPDF,A4,0,3\r\n0,0\r\nArial,12,True,False,False\r\n"
                             "Arial,10,False,True,False\r\nArial,9,False,False,True\r\nx,y,z\r\n"));
    OpenFile(path, nullptr, false, false, false, true, false);
    QVERIFY(!g_bError);
    g_sFileName = path;
    QVERIFY(SaveDocument(nullptr, false, false));
    QCOMPARE(readBytes(path), QByteArray("Version 8\r\nPDF,A4,0,3\r\n0,0\r\nArial,12,True,False,False,0,1\r\n"
                                         "Arial,10,False,True,False,0,1\r\nArial,9,False,False,True,1,1\r\nx,y,z\r\n")
                                  + emptyLines(23));
}

// Saving an untitled document opens the Save dialog. It proposes Tabs.csv in the documents folder
// with the document filter. Cancel writes nothing, shows nothing, and leaves the document untitled
// and changed.
void TestSaveRoad::untitledSaveAsksForAName()
{
    SaveEnvironment env;
    env.dialogs.queueCancel();
    QVERIFY(!SaveDocument(nullptr, false, false));
    QCOMPARE(env.dialogs.requests.size(), 1);
    const FileDialog::Request request = env.dialogs.requests[0];
    QCOMPARE(int(request.mode), int(FileDialog::Mode::Save));
    QCOMPARE(request.fileName, QStringLiteral("Tabs.csv"));
    QCOMPARE(request.folder, env.tabs());
    QCOMPARE(request.filter, QStringLiteral("Vandrels file(*.csv)|*.csv"));
    QCOMPARE(prompts(env.messages), QStringList());
    QVERIFY(QDir(env.tabs()).isEmpty());
    QVERIFY(g_sFileName.isEmpty());
    QVERIFY(g_bDirty);
}

// Save As to a new file in another folder asks no overwrite question. It takes the new name,
// stores the new folder with a trailing slash in g_sLablesPath, and writes it to the ini file as a
// Lables= line.
void TestSaveRoad::saveAsToNewNameRemembersTheFolder()
{
    SaveEnvironment env;
    const QString folder = env.programFolder() + QStringLiteral("elsewhere");
    QVERIFY(QDir().mkpath(folder));
    env.dialogs.queue(folder + QStringLiteral("/new.csv"));
    g_sFileName = env.tab(QStringLiteral("doc.csv"));
    QVERIFY(SaveDocument(nullptr, true, false));
    QCOMPARE(prompts(env.messages), QStringList()); // no message on a new file
    // Save As proposes the document's current name, doc.csv.
    QCOMPARE(env.dialogs.requests[0].fileName, QStringLiteral("doc.csv"));
    QCOMPARE(readBytes(folder + QStringLiteral("/new.csv")), Header + TrickyLines + emptyLines(21));
    QCOMPARE(g_sFileName, folder + QStringLiteral("/new.csv"));
    QCOMPARE(g_sLablesPath, folder + u'/');
    QVERIFY(env.iniText().contains(QStringLiteral("Lables=") + folder + QStringLiteral("/\r\n")));
    QVERIFY(!g_bDirty);
}

// Rows: the answer to the overwrite question, whether the file is made read-only, whether it ends
// up replaced, and the expected prompts.
void TestSaveRoad::saveAsOverExistingFile_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("readOnly");
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<QStringList>("expected"); // "@" stands for the path
    QTest::newRow("No: the dialog again") << int(Msg::No) << false << false
                                          << QStringList{"Do you want to overwrite the following file?\n[@]"};
    QTest::newRow("Yes: replaced") << int(Msg::Yes) << false << true
                                   << QStringList{"Do you want to overwrite the following file?\n[@]",
                                                  "File saved successfully"};
    QTest::newRow("Yes on a read-only file: the dialog again")
        << int(Msg::Yes) << true << false
        << QStringList{"Do you want to overwrite the following file?\n[@]",
                       "You can not overwrite the following file [@]\nThe file may be open or you may not have "
                       "permission to overwrite it.  Please select a new file name."};
}

// The dialog first answers with the existing file, then with Cancel. The second answer is reached
// only when the first choice is turned down, so a replaced file leaves one request and a refusal
// leaves two.
void TestSaveRoad::saveAsOverExistingFile()
{
    QFETCH(int, answer);
    QFETCH(bool, readOnly);
    QFETCH(bool, replaced);
    QFETCH(QStringList, expected);
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("existing.csv"));
    QVERIFY(writeBytes(path, "OLD"));
    env.dialogs.queue(path);
    env.dialogs.queueCancel();
    env.messages.queue(answer);
    {
        // The read-only guard is held only around the save, so the checks below read the file
        // outside it.
        std::optional<ReadOnlyGuard> guard;
        if (readOnly)
            guard.emplace(path);
        QCOMPARE(SaveDocument(nullptr, true, false), replaced);
    }
    QCOMPARE(prompts(env.messages), expected.replaceInStrings(QStringLiteral("@"), path));
    // The overwrite question is Yes/No with No as the default button, so Enter keeps the old file.
    QCOMPARE(env.messages.boxes[0].style, int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2);
    QCOMPARE(env.dialogs.requests.size(), replaced ? 1 : 2);
    QCOMPARE(readBytes(path) == "OLD", !replaced);
    // When not replaced, the untitled document stays untitled rather than taking the refused name.
    QCOMPARE(g_sFileName, replaced ? path : QString());
    QCOMPARE(g_bDirty, !replaced);
}

// Export to a .csv name writes the label lines alone, with no header. Its dialog offers both text
// and workbook filters.
void TestSaveRoad::exportToTextWritesLabelLinesOnly()
{
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("labels.csv"));
    env.dialogs.queue(path);
    QVERIFY(SaveDocument(nullptr, true, true));
    QCOMPARE(env.dialogs.requests[0].filter, QStringLiteral("csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls"));
    QCOMPARE(readBytes(path), TrickyLines + emptyLines(21));
}

// The titled column is false in both rows, so the name always comes from the dialog. Only the row
// that expects the overwrite question has an older file on disk.
void TestSaveRoad::spreadsheetNamesWriteWorkbooks_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("titled"); // a plain Save of a document that has that name
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<bool>("exportFlag");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("Export, upper-case name") << "book.XLS" << false << true << true << QStringList{};
    QTest::newRow("Export over an existing workbook")
        << "book.xls" << false << true << true
        << QStringList{"Do you want to overwrite the following file?\n[@]", "File saved successfully"};
}

void TestSaveRoad::spreadsheetNamesWriteWorkbooks()
{
    QFETCH(QString, name);
    QFETCH(bool, titled);
    QFETCH(bool, saveAs);
    QFETCH(bool, exportFlag);
    QFETCH(QStringList, expected);
    SaveEnvironment env;
    RecordingProgress progress;
    const QString path = env.tab(name);
    // Creates the older workbook only for the row whose expected prompts include the overwrite
    // question.
    if (expected.size() == 2)
        QVERIFY(writeBytes(path, "an older workbook"));
    if (titled)
        g_sFileName = path;
    else
        env.dialogs.queue(path);
    // Answers the overwrite question with Yes; the row with a new file never asks it, so the
    // queued answer goes unused.
    env.messages.queue(Msg::Yes);
    QVERIFY(SaveDocument(nullptr, saveAs, exportFlag));
    QCOMPARE(prompts(env.messages), expected.replaceInStrings(QStringLiteral("@"), path));
    // Exporting has its own text and a zero-based bar, 0 to 23 starting at 0, where saving uses 1
    // to 24.
    QCOMPARE(progress.calls.mid(0, 3),
             (QStringList{"text Exporting file.  Please standby...", "bar 0..23 at 0", "show"}));

    // The workbook holds one sheet named Vandrels. Label r sits in row r + 1 and field c in column
    // c + 1, with no header row.
    WorkbookReader reader;
    reader.open(path);
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Vandrels")});
    for (int r = 0; r < Tricky.size(); ++r)
        for (int c = 0; c < 3; ++c)
            QCOMPARE(reader.cellText(0, r + 1, c + 1), Tricky[r][c]);
    // Row 4 is the first padding slot after the three labels, and it is empty.
    QCOMPARE(reader.cellText(0, 4, 1), QString());
}

// Only Export writes labels alone or a workbook: Save and Save As write the whole document,
// whatever the name the document had or was given.
void TestSaveRoad::saveAndSaveAsWriteTheWholeDocument_data()
{
    QTest::addColumn<QString>("had");      // the document's name before, empty for untitled
    QTest::addColumn<bool>("saveAs");
    QTest::addColumn<QString>("proposed"); // by the dialog
    QTest::addColumn<QString>("chosen");   // in the dialog
    QTest::newRow("Save of a document named .xls takes Save As") << "book.Xls" << false << "book.csv" << "book.csv";
    QTest::newRow("Save As to .csv of a document named .xls") << "book.xls" << true << "book.csv" << "labels.csv";
    QTest::newRow("Save As of an untitled document") << "" << true << "Tabs.csv" << "labels.csv";
}

// Whatever the row, the dialog is shown once, and the whole document lands at the chosen name,
// which becomes the document's name.
void TestSaveRoad::saveAndSaveAsWriteTheWholeDocument()
{
    QFETCH(QString, had);
    QFETCH(bool, saveAs);
    QFETCH(QString, proposed);
    QFETCH(QString, chosen);
    SaveEnvironment env;
    if (!had.isEmpty())
        g_sFileName = env.tab(had);
    env.dialogs.queue(env.tab(chosen));
    QVERIFY(SaveDocument(nullptr, saveAs, false));
    QCOMPARE(env.dialogs.requests.size(), 1);
    QCOMPARE(env.dialogs.requests[0].fileName, proposed);
    const QString path = env.tab(chosen);
    QCOMPARE(readBytes(path), Header + TrickyLines + emptyLines(21));
    QCOMPARE(g_sFileName, path);
    // A spreadsheet name the document had is never created: no workbook was written under it.
    QVERIFY(!QFileInfo::exists(env.tab(had)) || had.isEmpty());
}

// Save As writes documents only, which Open lists and reads: a typed workbook name is told
// where workbooks are written, and the dialog comes back with the entry.
void TestSaveRoad::saveAsSendsWorkbookNamesToExport_data()
{
    QTest::addColumn<QString>("had"); // the document's name before, empty for untitled
    QTest::addColumn<QString>("typed");
    QTest::newRow("untitled, .xls") << "" << "Kunden.xls";
    QTest::newRow("titled, .XLS") << "doc.csv" << "Kunden.XLS";
    QTest::newRow("an imported workbook, its own name") << "book.xls" << "book.xls";
}

// Only the book.xls row counts as imported, since IsSpreadsheetName decides it from the old name.
// The dialog is answered first with the typed workbook name, then with Kunden.csv.
void TestSaveRoad::saveAsSendsWorkbookNamesToExport()
{
    QFETCH(QString, had);
    QFETCH(QString, typed);
    SaveEnvironment env;
    if (!had.isEmpty())
        g_sFileName = env.tab(had);
    g_bImported = IsSpreadsheetName(had);
    env.dialogs.queue(env.tab(typed));
    env.dialogs.queue(env.tab(QStringLiteral("Kunden.csv")));
    QVERIFY(SaveDocument(nullptr, true, false));
    QCOMPARE(prompts(env.messages),
             QStringList{"Workbooks are written by File, Export. Save As writes Vandrels documents (.csv)."});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
    QCOMPARE(env.dialogs.requests.size(), 2);
    // The typed name stays as typed in the dialog, for the road to judge.
    QCOMPARE(env.dialogs.requests[0].keptSuffixes, QStringList{"xls"});
    // The dialog comes back with the typed name in the same folder, so the user can correct it.
    QCOMPARE(env.dialogs.requests[1].fileName, typed);
    QCOMPARE(env.dialogs.requests[1].folder, env.tabs());
    // Only Kunden.csv exists afterwards: the workbook name was refused before anything was
    // written.
    QCOMPARE(QDir(env.tabs()).entryList(QDir::Files), QStringList{"Kunden.csv"});
    QCOMPARE(readBytes(env.tab(QStringLiteral("Kunden.csv"))), Header + TrickyLines + emptyLines(21));
    QCOMPARE(g_sFileName, env.tab(QStringLiteral("Kunden.csv")));
}

// Enter and Yes in Export's dialog never turn the document, or the workbook it came from, into
// a file of labels alone.
void TestSaveRoad::exportNeverProposesTheDocumentsName_data()
{
    QTest::addColumn<QString>("had"); // the document's name, empty for untitled
    QTest::addColumn<bool>("imported");
    QTest::addColumn<QString>("proposed");
    QTest::newRow("a document") << "Kunden.csv" << false << "Kunden labels.csv";
    QTest::newRow("a name with dots") << "Smith Bros. Ordner.csv" << false << "Smith Bros. Ordner labels.csv";
    QTest::newRow("untitled") << "" << false << "Tabs labels.csv";
    QTest::newRow("an imported workbook") << "Kunden.XLS" << true << "Kunden labels.csv";
    QTest::newRow("an imported list") << "list.txt" << true << "list labels.csv";
}

// The answerer accepts whatever the dialog proposes, as pressing Enter would. The queued Yes would
// accept any overwrite question, so only the proposal keeps the document's own file safe.
void TestSaveRoad::exportNeverProposesTheDocumentsName()
{
    QFETCH(QString, had);
    QFETCH(bool, imported);
    QFETCH(QString, proposed);
    SaveEnvironment env;
    RecordingProgress progress;
    // The documents folder holds the document and the default document name.
    QVERIFY(writeBytes(env.tab(had.isEmpty() ? QStringLiteral("Tabs.csv") : had), "OWN"));
    if (!had.isEmpty())
        g_sFileName = env.tab(had);
    g_bImported = imported;
    env.dialogs.answerer = [](const FileDialog::Request &request) { return request.folder + request.fileName; };
    env.messages.queue(Msg::Yes);
    QVERIFY(SaveDocument(nullptr, true, true));
    // The proposal drops only the last suffix and adds " labels.csv": "Smith Bros. Ordner.csv"
    // keeps its inner dot, and "Kunden.XLS" becomes "Kunden labels.csv".
    QCOMPARE(env.dialogs.requests[0].fileName, proposed);
    QCOMPARE(readBytes(env.tab(had.isEmpty() ? QStringLiteral("Tabs.csv") : had)), QByteArray("OWN"));
    QVERIFY(QFileInfo(env.tab(proposed)).size() > 0);
}

// Export writes labels alone: over the open document's own file, reached by any spelling, it
// is told to use Save, and the dialog comes back with the entry.
void TestSaveRoad::exportNeverWritesOverTheOpenDocument_data()
{
    // The documents folder is Tabs, so "../Tabs/doc.csv" reaches the document's own file through
    // its parent.
    QTest::addColumn<QString>("entry"); // in the documents folder; "@" the document's path
    QTest::addColumn<bool>("exists");
    QTest::newRow("its own name") << "@" << true;
    QTest::newRow("through the parent folder") << "../Tabs/doc.csv" << true;
    QTest::newRow("through a link") << "link.csv" << true;
    QTest::newRow("its own name, the file gone") << "@" << false;
}

// Every spelling of the open document's file is refused with an information box; the dialog
// returns once and is then cancelled, so SaveDocument fails.
void TestSaveRoad::exportNeverWritesOverTheOpenDocument()
{
    QFETCH(QString, entry);
    QFETCH(bool, exists);
    SaveEnvironment env;
    const QString own = env.tab(QStringLiteral("doc.csv"));
    if (exists)
        QVERIFY(writeBytes(own, Header + "own,labels,\r\n"));
    // The link is made even in the row where the document's file is absent.
    QVERIFY(QFile::link(own, env.tab(QStringLiteral("link.csv"))));
    const QByteArray before = readBytes(own);
    g_sFileName = own;
    const QString chosen = entry == u'@' ? own : env.tab(entry);
    env.dialogs.queue(chosen);
    env.dialogs.queueCancel();
    QVERIFY(!SaveDocument(nullptr, true, true));
    QCOMPARE(prompts(env.messages),
             QStringList{"The file: [" + chosen
                         + "] is the open document.\n\nExport writes the labels alone, without the document's header "
                           "lines. To save the document, use File, Save; to export the labels, choose another name."});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
    QCOMPARE(env.dialogs.requests.size(), 2);
    // The second dialog proposes the last part of the refused entry, such as link.csv, not the
    // resolved target.
    QCOMPARE(env.dialogs.requests[1].fileName, QFileInfo(chosen).fileName());
    QCOMPARE(readBytes(own), before);
    // The refusal creates no file where the document's own file was gone.
    QCOMPARE(QFileInfo::exists(own), exists);
    QCOMPARE(g_sFileName, own);
    QVERIFY(g_bDirty);
}

// After an import Enter in the Save dialog never writes over the imported file, nor over any
// other: the name proposed is free.
void TestSaveRoad::saveAfterAnImportProposesAFreeName_data()
{
    // The imported file and each name in taken are put on disk before the save, so the proposal
    // must skip all of them.
    QTest::addColumn<QString>("imported");
    QTest::addColumn<QStringList>("taken"); // besides the imported file
    QTest::addColumn<QString>("proposed");
    // Proposals count up: "kunden-liste labels.csv", then " labels 2", then " labels 3" while each
    // is taken. For another suffix, the plain base with .csv is tried before the labels name.
    QTest::newRow("a list") << "kunden-liste.csv" << QStringList() << "kunden-liste labels.csv";
    QTest::newRow("a list, its labels name taken")
        << "kunden-liste.csv" << QStringList{"kunden-liste labels.csv", "kunden-liste labels 2.csv"}
        << "kunden-liste labels 3.csv";
    QTest::newRow("a list of another suffix") << "list.txt" << QStringList() << "list.csv";
    QTest::newRow("a list of another suffix, its name taken") << "list.txt" << QStringList{"list.csv"}
                                                             << "list labels.csv";
    // Another file where letter case counts; where it does not, the name is taken.
    QTest::newRow("a list named in capitals") << "LIST.CSV" << QStringList() << "LIST.csv";
    QTest::newRow("a workbook") << "book.xls" << QStringList() << "book.csv";
    QTest::newRow("a workbook, its name taken") << "book.xls" << QStringList{"book.csv"} << "book labels.csv";
}

// A plain Save after an import still opens the dialog, once. Accepting its proposal writes a new
// file and leaves every existing one byte for byte.
void TestSaveRoad::saveAfterAnImportProposesAFreeName()
{
    QFETCH(QString, imported);
    QFETCH(QStringList, taken);
    QFETCH(QString, proposed);
    SaveEnvironment env;
    for (const QString &name : taken + QStringList{imported})
        QVERIFY(writeBytes(env.tab(name), "OWN,a,b,c\r\n"));
    g_sFileName = env.tab(imported);
    g_bImported = true;
    env.dialogs.answerer = [](const FileDialog::Request &request) { return request.folder + request.fileName; };
    QVERIFY(SaveDocument(nullptr, false, false));
    QCOMPARE(env.dialogs.requests.size(), 1);
    QCOMPARE(env.dialogs.requests[0].fileName, proposed);
    QCOMPARE(prompts(env.messages), QStringList()); // a new file: nothing to ask
    for (const QString &name : taken + QStringList{imported})
        QCOMPARE(readBytes(env.tab(name)), QByteArray("OWN,a,b,c\r\n"));
    QCOMPARE(readBytes(env.tab(proposed)), Header + TrickyLines + emptyLines(21));
    QCOMPARE(g_sFileName, env.tab(proposed));
    // Saving to the new name makes it the document's own, so the document no longer counts as
    // imported.
    QVERIFY(!g_bImported);
    QVERIFY(!g_bDirty);
}

// Writing over the file the labels were imported from, chosen by name, asks first and names
// what of the file the write drops; No leaves the file and the document as they were and
// brings the dialog back.
void TestSaveRoad::writingOverTheImportedFileNamesTheLoss_data()
{
    // Rows: the imported file's name, its bytes (or a fixture), Save or Export, the name typed,
    // the answer, and the middle of the warning text.
    QTest::addColumn<QString>("imported");  // the name in the documents folder
    QTest::addColumn<QByteArray>("content"); // empty: the workbook fixture of that name
    QTest::addColumn<bool>("exportLabels");
    QTest::addColumn<QString>("entry");     // how the user names the file
    QTest::addColumn<int>("answer");
    QTest::addColumn<QString>("says");      // between the first line and the question
    const QByteArray fourColumns = "Name,Strasse,Ort,Telefon\r\nMeier,Hauptstr. 1,Bern,031 111 22 33\r\n";
    const QByteArray threeColumns = "Meier,Hauptstr. 1,Bern\r\n\"Kunde, alt\",\"a,b\",\r\nOnly\r\n";
    const QString saveWrites = QStringLiteral("Save writes a Vandrels document: six header lines, then three columns");
    const QString columnsLost = QStringLiteral("; its columns after the third are lost.");
    // Writing over a list of four columns warns that columns after the third are lost; a list of
    // three columns warns of nothing beyond the format.
    QTest::newRow("Save over a list of four columns")
        << "kunden-liste.csv" << fourColumns << false << "kunden-liste.csv" << int(Msg::Yes) << saveWrites + columnsLost;
    QTest::newRow("Save over a list of four columns, No")
        << "kunden-liste.csv" << fourColumns << false << "kunden-liste.csv" << int(Msg::No) << saveWrites + columnsLost;
    QTest::newRow("Save over a list of three columns")
        << "list.csv" << threeColumns << false << "list.csv" << int(Msg::Yes) << saveWrites + u'.';
    QTest::newRow("Save over a list by another spelling")
        << "list.csv" << fourColumns << false << "../Tabs/./list.csv" << int(Msg::Yes) << saveWrites + columnsLost;
    // A document imported as a list has header lines wider than three fields, so both the header
    // lines and the columns after the third are named as lost.
    QTest::newRow("Save over a document that was imported")
        << "doc.csv" << Header + "a,b,c\r\n" << false << "doc.csv" << int(Msg::Yes)
        << saveWrites + QStringLiteral("; its header lines and its columns after the third are lost.");
    QTest::newRow("Export over a list of four columns")
        << "list.txt" << fourColumns << true << "list.txt" << int(Msg::Yes)
        << QStringLiteral("Export writes three columns") + columnsLost;
    QTest::newRow("Export over a list of four columns, No")
        << "list.txt" << fourColumns << true << "list.txt" << int(Msg::No)
        << QStringLiteral("Export writes three columns") + columnsLost;
    QTest::newRow("Export over a list of three columns")
        << "list.csv" << threeColumns << true << "list.csv" << int(Msg::Yes)
        << QStringLiteral("Export writes three columns.");
    QTest::newRow("Export over a workbook of four sheets")
        << "workbook.xls" << QByteArray() << true << "workbook.xls" << int(Msg::Yes)
        << QStringLiteral("Export writes one worksheet of three columns; its other worksheets and its columns after "
                          "the third are lost.");
    QTest::newRow("Export over a workbook of one sheet, No")
        << "one-sheet.xls" << QByteArray() << true << "one-sheet.xls" << int(Msg::No)
        << QStringLiteral("Export writes one worksheet of three columns.");
}

// Writing over the imported file, by any spelling, asks an Exclamation question with No as the
// default. Yes writes once through one dialog; No brings the dialog back, then Cancel.
void TestSaveRoad::writingOverTheImportedFileNamesTheLoss()
{
    QFETCH(QString, imported);
    QFETCH(QByteArray, content);
    QFETCH(bool, exportLabels);
    QFETCH(QString, entry);
    QFETCH(int, answer);
    QFETCH(QString, says);
    SaveEnvironment env;
    RecordingProgress progress;
    const QString path = env.tab(imported);
    // An empty content column means the workbook fixture of that name is copied in.
    if (content.isEmpty())
        QVERIFY(QFile::copy(fixture(imported.toLatin1().constData()), path));
    else
        QVERIFY(writeBytes(path, content));
    // Gives the owner write permission, so the replace can succeed whatever permissions the copied
    // fixture carried.
    QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    const QByteArray before = readBytes(path);
    g_sFileName = path;
    g_bImported = true;
    const QString chosen = env.tab(entry);
    env.dialogs.queue(chosen);
    env.dialogs.queueCancel();
    env.messages.queue(answer);
    const bool replaced = answer == Msg::Yes;
    // Export is always a Save As; Save after an import takes that road.
    QCOMPARE(SaveDocument(nullptr, exportLabels, exportLabels), replaced);

    // value(0) gives an empty string when no box was shown, so a missing question fails the
    // comparison instead of indexing out of range.
    QCOMPARE(prompts(env.messages).value(0), "The file: [" + chosen + "] is the file these labels were imported from.\n\n"
                                                 + says + "\n\nDo you want to replace it?");
    QCOMPARE(env.messages.boxes[0].style, int(Msg::YesNo) | Msg::Exclamation | Msg::DefaultButton2);
    QCOMPARE(prompts(env.messages).mid(1),
             replaced ? QStringList{"File saved successfully"} : QStringList());
    // Yes finishes on the first dialog; No brings it back, and the queued Cancel ends it.
    QCOMPARE(env.dialogs.requests.size(), replaced ? 1 : 2);
    // Only the imported file is in the folder: neither the refusal nor the replace leaves another
    // file.
    QCOMPARE(QDir(env.tabs()).entryList(QDir::Files), QStringList{imported});
    if (!replaced) {
        QCOMPARE(readBytes(path), before);
        QCOMPARE(g_sFileName, path);
        QVERIFY(g_bImported);
        QVERIFY(g_bDirty);
        return;
    }
    QVERIFY(!g_bDirty);
    if (!exportLabels) {
        // Save replaces the list with a whole document: Header, labels and padding.
        QCOMPARE(readBytes(path), Header + TrickyLines + emptyLines(21));
        QCOMPARE(g_sFileName, chosen); // the list is now this document
        QVERIFY(!g_bImported);
    } else if (IsSpreadsheetName(imported)) {
        WorkbookReader reader;
        reader.open(path);
        QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Vandrels")});
        QCOMPARE(reader.cellText(0, 1, 1), Tricky[0][0]);
    } else {
        QCOMPARE(readBytes(path), TrickyLines + emptyLines(21));
    }
}

// Labels survive an Export to a workbook followed by an import of it.
void TestSaveRoad::labelsSurviveExportAndImport()
{
    SaveEnvironment env;
    QList<QStringList> labels = Tricky;
    // Adds 40 labels. Each holds a non-ASCII sign, a comma inside a field, and twenty repeats of
    // one of twenty letters counted from U+03B1.
    for (int i = 0; i < 40; ++i)
        labels << QStringList{QStringLiteral("Nº %1").arg(i), QStringLiteral("%1,%1").arg(i), QString(20, QChar(0x3B1 + i % 20))};
    // The 43 labels span two pages.
    makeDocument(labels, 2);
    const QStringList before = documentLabels();
    const QString path = env.tab(QStringLiteral("round.xls"));
    env.dialogs.queue(path);
    QVERIFY(SaveDocument(nullptr, true, true));

    makeDocument({});
    WorkbookReader reader;
    reader.open(path);
    // Opens sheet 0 of the exported workbook under its name Vandrels, as an import would.
    const Worksheet sheet{&reader, 0, QStringLiteral("Vandrels")};
    OpenFile(path, &sheet, true, true, true, false, false);
    QVERIFY(!g_bError);
    // The import yields 48 slots, two pages of 24, so only the first 43 are compared to the labels
    // exported.
    QCOMPARE(g_lNoOfTabs, 48);
    QCOMPARE(documentLabels().mid(0, labels.size()), before.mid(0, labels.size()));
}

void TestSaveRoad::unwritableFileOffersRetry_data()
{
    QTest::addColumn<bool>("folderReadOnly");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("read-only file") << false;
}

// A write refused for lack of permission shows a Critical box with Retry and Cancel. Retry shows
// the same error again, and Cancel ends with the failure message.
void TestSaveRoad::unwritableFileOffersRetry()
{
    QFETCH(bool, folderReadOnly);
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("doc.csv"));
    if (!folderReadOnly)
        QVERIFY(writeBytes(path, "OLD"));
    // Retry answers the first error box and Cancel the second, so the error appears twice before
    // the final message.
    env.messages.queue({Msg::Retry, Msg::Cancel});
    {
        // chopped(1) strips the trailing slash from the documents folder path; the other row
        // guards the existing file instead.
        ReadOnlyGuard guard(folderReadOnly ? env.tabs().chopped(1) : path);
        SaveFile(path, false);
    }
    QVERIFY(g_bError);
    const QString error = QStringLiteral("The application encountered the following error when it attempted to save "
                                         "the following file: [")
                          + path + QStringLiteral("]\nError Nommer:70\nError Description:Permission denied");
    QCOMPARE(prompts(env.messages), (QStringList{error, error, "File was NOT saved succesfully!"}));
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical) | Msg::RetryCancel);
    // With the folder read-only the file is never created, so nothing is read back; with the file
    // read-only its old bytes stay.
    QCOMPARE(readBytes(path), folderReadOnly ? QByteArray() : QByteArray("OLD"));
}

void TestSaveRoad::failedWriteKeepsTheOldFile()
{
    SaveEnvironment env;
    const QString path = env.tab(QStringLiteral("doc.csv"));
    QVERIFY(writeBytes(path, "OLD"));
    g_sFileName = path;
    g_lNoOfTabs = 30; // more labels than the arrays hold: the write fails half-way
    // OK answers the error box, and No answers the retry question that follows it.
    env.messages.queue({Msg::OK, Msg::No});
    QVERIFY(!SaveDocument(nullptr, false, false));
    QCOMPARE(prompts(env.messages), (QStringList{"Subscript out of range\nCalled form Sub:SaveData",
                                                 "The file was not saved.  Do you want to retry?",
                                                 "Could not finish process"}));
    // The retry question has Yes and No and no default-button flag.
    QCOMPARE(env.messages.boxes[1].style, int(Msg::YesNo) | Msg::Question);
    QCOMPARE(readBytes(path), QByteArray("OLD"));
    QVERIFY(g_bError);
    QVERIFY(g_bDirty);
    QCOMPARE(QDir(env.tabs()).entryList(QDir::Files), QStringList{QStringLiteral("doc.csv")}); // no leftovers
}

// Save As to a folder that cannot be written reports the failure and keeps the old name, so
// that a later Save goes where the document came from.
void TestSaveRoad::failedSaveAsKeepsTheName()
{
    // Save As into a folder that cannot be written fails and leaves the document's name, its
    // changes and g_sLablesPath as they were.
    SaveEnvironment env;
    const QString locked = env.programFolder() + QStringLiteral("locked/");
    QVERIFY(QDir().mkpath(locked));
    const QString old = env.tab(QStringLiteral("doc.csv"));
    g_sFileName = old;
    env.dialogs.queue(locked + QStringLiteral("new.csv"));
    // Cancel answers the error box, and OK the final failure message.
    env.messages.queue({Msg::Cancel, Msg::OK});
    {
        // The guard takes the folder path without its trailing slash.
        ReadOnlyGuard guard(locked.chopped(1));
        QVERIFY(!SaveDocument(nullptr, true, false));
    }
    QCOMPARE(prompts(env.messages).last(), QStringLiteral("File was NOT saved succesfully!"));
    QCOMPARE(g_sFileName, old);
    QVERIFY(g_bDirty);
    QVERIFY(!QFileInfo::exists(locked + QStringLiteral("new.csv")));
    // Unlike a Save As that succeeds, the failed one does not make the locked folder the
    // remembered one.
    QCOMPARE(g_sLablesPath, env.tabs());
}

// Creates the application and runs every private slot in the order declared.
QTEST_MAIN(TestSaveRoad)
#include "tst_saveroad.moc"
