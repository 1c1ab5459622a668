/*
 * Tests the road from the Open command to a loaded document, and the Save and Export steps that
 * must not write over the file it came from. OpenNewFile may ask whether to save, shows the Open
 * dialog, then reads the file as a version 8 document, a version 7 document to upgrade, plain text
 * to import, or a workbook. The header goes into the settings text and the globals are reloaded
 * from there. Labels are padded to whole pages. FilesEnvironment answers file dialogs from a queue
 * and records message boxes, answering them from a queue. FakeDocumentView counts loads and
 * unloads of the document window. Every failure is checked to leave the labels, the settings,
 * g_sFileName and the file unchanged.
 */
#include "support/FileTestSupport.h"

#include "core/OutOfMemory.h"
#include "files/DocumentCommands.h"
#include "files/FileState.h"
#include "files/LabelFile.h"
#include "files/OpenRoad.h"
#include "files/SaveRoad.h"
#include "files/SheetChooser.h"
#include "platform/WorkbookReader.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// VANDREL_TEST_DATA is a string literal joined with "/" at compile time, so the fixture folder is
// fixed at build time.
QString fixture(const char *name) { return QStringLiteral(VANDREL_TEST_DATA "/") + QLatin1String(name); }

// Six header lines: the version, then printer, stationery, option type and field count, then the
// margins, then one line for each of the three fonts. opensVersion8Document reads them back as
// Printer=PDF, Stationery Type=DL_v, OptType 4 and two fields.
const QByteArray Header8 = "Version 8\r\n"
                           "PDF,DL_v,4,2\r\n"
                           "2.5,1\r\n"
                           "Arial,12,True,False,False,2,0\r\n"
                           "Times New Roman,10,False,True,False,0,1\r\n"
                           "Courier New,8,False,False,True,1,2\r\n";

// Line i reads Tab i,Bi,"C, i" followed by CRLF. For i=3 that is Tab 3,B3,"C, 3", which is read
// back as the label "Tab 3|B3|C, 3": the quotes keep the comma inside the third value.
QByteArray labelLines(int n)
{
    QByteArray lines;
    for (int i = 1; i <= n; ++i)
        lines += QStringLiteral("Tab %1,B%1,\"C, %1\"\r\n").arg(i).toUtf8();
    return lines;
}

// The settings text is split on CRLF, and the value is the text after the first "key=".
// "<missing>" tells an absent key apart from an empty value.
QString iniValue(const TestEnvironment &env, const QString &key)
{
    for (const QString &line : env.iniText().split(QStringLiteral("\r\n")))
        if (line.startsWith(key + u'='))
            return line.mid(key.size() + 1);
    return QStringLiteral("<missing>");
}

// Acts on the worksheet chooser once it is up.
void onChooser(std::function<void(SheetChooser &)> act)
{
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *chooser = qobject_cast<SheetChooser *>(w);
            if (chooser && chooser->isVisible()) {
                timer->stop();
                timer->deleteLater();
                act(*chooser);
                return;
            }
        }
    });
    timer->start();
}

QListWidget *sheetList(const SheetChooser &chooser)
{
    return chooser.findChild<QListWidget *>(QStringLiteral("lstSheets"));
}

// Selects the row and emits itemClicked, because the chooser reacts to a click rather than to the
// selection alone.
void pick(SheetChooser &chooser, const QString &sheet)
{
    const auto items = sheetList(chooser)->findItems(sheet, Qt::MatchExactly);
    QVERIFY(!items.isEmpty());
    sheetList(chooser)->setCurrentItem(items.first());
    emit sheetList(chooser)->itemClicked(items.first());
}

} // namespace

class TestOpenRoad : public QObject
{
    Q_OBJECT

private slots:
    void opensVersion8Document();
    void opensVersion7DocumentAsUpgrade();
    void opensTextWithoutVersionAsImport();
    void importReadsHeaderLinesAsLabels();
    void fileThatCannotBeReadChangesNothing_data();
    void fileThatCannotBeReadChangesNothing();
    void hugeFileIsRefused();
    void damagedFileKeepsEveryReadableLabel_data();
    void damagedFileKeepsEveryReadableLabel();
    void saveQuestion_data();
    void saveQuestion();
    void cancelledDialog();
    void openFileOfMissingFile();
    void workbookOfOneSheetIsImportedUnasked();
    void workbookSheetChosen_data();
    void workbookSheetChosen();
    void workbookWithoutChosenSheet();
    void notEnoughMemoryKeepsTheDocument_data();
    void notEnoughMemoryKeepsTheDocument();
    void saveNeverWritesTheImportedFile_data();
    void saveNeverWritesTheImportedFile();
    void exportRefusesTheOpenedDocument();
    void saveAsOfAnImportedWorkbookKeepsTheLayout();
};

// A version 8 file opened without import. Nothing is asked, the header becomes the settings, and
// the labels fill whole pages.
void TestOpenRoad::opensVersion8Document()
{
    FilesEnvironment env;
    RecordingProgress progress;
    FakeDocumentView window(false);
    const QString path = env.tab(QStringLiteral("doc.csv"));
    QVERIFY(writeBytes(path, Header8 + labelLines(25)));
    env.dialogs.queue(path);
    // The page is set to 5 so that the check of 1 below shows that opening resets it.
    g_iCurrentPage = 5;
    g_bDirty = false;

    bool import = false;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!import);
    QVERIFY(!g_bError);
    QCOMPARE(prompts(env.messages), QStringList());

    QCOMPARE(env.dialogs.requests.size(), 1);
    const FileDialog::Request request = env.dialogs.requests[0];
    // The Open dialog starts in the tabs folder with the name "Tabs.csv". Its filter is
    // pipe-separated pairs of a description and a pattern.
    QCOMPARE(int(request.mode), int(FileDialog::Mode::Open));
    QCOMPARE(request.folder, env.tabs());
    QCOMPARE(request.fileName, QStringLiteral("Tabs.csv"));
    QCOMPARE(request.filter, QStringLiteral("Vandrels/csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls"));

    // The header went to the settings and the globals were reloaded from there.
    QCOMPARE(iniValue(env, QStringLiteral("Stationery Type")), QStringLiteral("DL_v"));
    QCOMPARE(iniValue(env, QStringLiteral("Margin Value Left")), QStringLiteral("2.5"));
    QCOMPARE(iniValue(env, QStringLiteral("Horizontal Alignment 1")), QStringLiteral("2"));
    QCOMPARE(iniValue(env, QStringLiteral("Font Name 2")), QStringLiteral("Times New Roman"));
    QCOMPARE(g_iOptType, int16_t(4));
    QCOMPARE(g_iNoOfFields, int16_t(2));

    // 25 labels at 21 a page: two pages, shown from the first.
    QCOMPARE(g_iLabelsPerPage, int16_t(21));
    // DL_v holds 21 labels a page, so 25 labels need ceil(25/21) = 2 pages, which gives 42 slots.
    // Slots 26 to 42 are empty labels, shown as "||".
    QCOMPARE(g_lNoOfTabs, 42);
    QCOMPARE(g_iNoOfPages, int16_t(2));
    QCOMPARE(iniValue(env, QStringLiteral("No Of Pages")), QStringLiteral("2"));
    QCOMPARE(g_iCurrentPage, int16_t(1));
    const QStringList labels = documentLabels();
    QCOMPARE(labels[0], QStringLiteral("Tab 1|B1|C, 1"));
    QCOMPARE(labels[24], QStringLiteral("Tab 25|B25|C, 25"));
    QCOMPARE(labels[25], QStringLiteral("||"));
    QCOMPARE(labels[41], QStringLiteral("||"));

    QCOMPARE(g_sFileName, path);
    QVERIFY(!g_bDirty);
    QVERIFY(g_bLoadState);
    QCOMPARE(window.loads, 1);
    // Two passes: a count without a bar, then a load with a bar running from 1 to 42, the number
    // of slots.
    QCOMPARE(progress.calls, (QStringList{"text Calculating the number of labels.  Please standby...", "no bar", "show",
                                          "hide", "text Loading data.  Please standby...", "bar 1..42 at 1", "show",
                                          "close"}));
}

// Version 7 font lines have five values and no alignment. The upgrade message is shown, and the
// alignments missing from the file are stored as H1=0, H3=1 and V2=1.
void TestOpenRoad::opensVersion7DocumentAsUpgrade()
{
    FilesEnvironment env;
    const QString path = env.tab(QStringLiteral("old.csv"));
    QVERIFY(writeBytes(path, "Version 7\r\nPDF,A4,2,3\r\n0,0\r\nArial,12,True,False,False\r\n"
                             "Arial,10,False,False,False\r\nArial,10,False,False,False\r\nx,y,z\r\n"));
    env.dialogs.queue(path);
    bool import = false;
    QVERIFY(OpenNewFile(import));
    QCOMPARE(prompts(env.messages),
             QStringList{QStringLiteral("The file: [") + path
                         + QStringLiteral("] is an Vandrels version 7 file.\n\nVandrels will upgrade it to a version 8 file!")});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
    QCOMPARE(iniValue(env, QStringLiteral("Horizontal Alignment 1")), QStringLiteral("0"));
    QCOMPARE(iniValue(env, QStringLiteral("Horizontal Alignment 3")), QStringLiteral("1"));
    QCOMPARE(iniValue(env, QStringLiteral("Vertical Alignment 2")), QStringLiteral("1"));
    QCOMPARE(iniValue(env, QStringLiteral("Font Size 1")), QStringLiteral("12"));
    // One label fills a single page of 27 slots.
    QCOMPARE(g_lNoOfTabs, 27);
    QCOMPARE(documentLabels()[0], QStringLiteral("x|y|z"));
}

// Lines ending in LF and in CRLF are both read, and the last line needs no newline. Missing values
// become empty fields, and a quoted comma stays in its value. Import keeps the stationery A4,
// which gives 24 slots a page.
void TestOpenRoad::opensTextWithoutVersionAsImport()
{
    FilesEnvironment env;
    const QString path = env.tab(QStringLiteral("list.txt"));
    QVERIFY(writeBytes(path, "Alpha,1\nBeta\r\n\"Gamma, Delta\",,x"));
    env.dialogs.queue(path);
    bool import = false;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!import); // the caller's flag stays
    QCOMPARE(prompts(env.messages),
             QStringList{QStringLiteral("The file: [") + path
                         + QStringLiteral("] is not an Vandrels version 7 or version 8 file.\n\n"
                                          "Vandrels will attempt to import it!")});
    QCOMPARE(iniValue(env, QStringLiteral("Stationery Type")), QStringLiteral("A4"));
    QCOMPARE(g_lNoOfTabs, 24);
    QCOMPARE(documentLabels().mid(0, 4), (QStringList{"Alpha|1|", "Beta||", "Gamma, Delta||x", "||"}));
    QCOMPARE(g_sFileName, path);
}

// With import asked for, a version 8 file is read as plain lines: 6 header lines plus 25 labels
// make 31 lines, which need two pages of 24, so 48 slots. Each label keeps the first three values
// of its line. The settings are untouched.
void TestOpenRoad::importReadsHeaderLinesAsLabels()
{
    FilesEnvironment env;
    const QString path = env.tab(QStringLiteral("doc.csv"));
    QVERIFY(writeBytes(path, Header8 + labelLines(25)));
    env.dialogs.queue(path);
    bool import = true;
    QVERIFY(OpenNewFile(import));
    QCOMPARE(prompts(env.messages), QStringList());
    QCOMPARE(g_iOptType, int16_t(0)); // the settings stay
    QCOMPARE(iniValue(env, QStringLiteral("Stationery Type")), QStringLiteral("A4"));
    QCOMPARE(g_lNoOfTabs, 48); // 31 lines at 24 a page
    const QStringList labels = documentLabels();
    QCOMPARE(labels[0], QStringLiteral("Version 8||"));
    QCOMPARE(labels[1], QStringLiteral("PDF|DL_v|4"));
    QCOMPARE(labels[3], QStringLiteral("Arial|12|True"));
    QCOMPARE(labels[6], QStringLiteral("Tab 1|B1|C, 1"));
}

// In each row, "expected" lists the messages in order and "answer" is the value OpenNewFile must
// return.
void TestOpenRoad::fileThatCannotBeReadChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("import");
    QTest::addColumn<QStringList>("expected"); // "@" stands for the file's path
    QTest::addColumn<bool>("answer");

    const QString nothing = QStringLiteral("There are no information to import.");
    // An empty file fails both version tests at end of file, is then tried as an import, and still
    // has nothing to import.
    QTest::newRow("empty") << "empty.csv" << QByteArray("") << false
                           << QStringList{"Input past end of file\nCalled form Function:TestVersion7",
                                          "Input past end of file\nCalled form Function:TestVersion8",
                                          "The file: [@] is not an Vandrels version 7 or version 8 file.\n\n"
                                          "Vandrels will attempt to import it!",
                                          nothing}
                           << true;
    QTest::newRow("header only") << "header.csv" << Header8 << false << QStringList{nothing} << true;
    QTest::newRow("header cut short") << "cut.csv" << Header8.left(30) << false
                                      << QStringList{"Input past end of file\nCalled form Sub:OpenFile", nothing} << true;
    // Replacing every ",,," with ",\r\n" gives 32761 lines that each hold one comma, and counting
    // them overflows.
    QTest::newRow("over the label limit") << "many.csv" << QByteArray(32761 * 3, ',').replace(",,,", ",\r\n") << true
                                          << QStringList{"Overflow\nCalled form Function:GetNumberOfLables", nothing}
                                          << true;
    QTest::newRow("text named as workbook") << "text.xls" << QByteArray("a,b,c\r\n") << false
                                            << QStringList{"The workbook [@] cannot be read: the file is not an Excel "
                                                           "97-2003 workbook.\nCalled form Function:OpenNewFile"}
                                            << false;
    // The workbook rows return false, unlike the text rows, and show a single message naming the
    // workbook.
    QFile workbook(fixture("workbook.xls"));
    QVERIFY(workbook.open(QIODevice::ReadOnly));
    QTest::newRow("workbook cut short") << "cut.xls" << workbook.readAll().left(2000) << true
                                        << QStringList{"The workbook [@] cannot be read: the file is damaged or cut "
                                                       "short.\nCalled form Function:OpenNewFile"}
                                        << false;
}

// Whatever the failure, the document stays as it was: the same labels, one page, the same settings
// text, the window never unloaded, no file name, the file's bytes untouched, and no workbook kept
// open.
void TestOpenRoad::fileThatCannotBeReadChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, bytes);
    QFETCH(bool, import);
    QFETCH(QStringList, expected);
    QFETCH(bool, answer);

    FilesEnvironment env;
    RecordingProgress progress;
    FakeDocumentView window(true);
    makeDocument({{"keep", "me", "safe"}});
    const QStringList before = documentLabels();
    const QString iniBefore = env.iniText();
    const QString path = env.tab(name);
    QVERIFY(writeBytes(path, bytes));
    env.dialogs.queue(path);

    QCOMPARE(OpenNewFile(import), answer);
    QCOMPARE(prompts(env.messages), expected.replaceInStrings(QStringLiteral("@"), path));
    QCOMPARE(documentLabels(), before);
    QCOMPARE(g_iNoOfPages, int16_t(1));
    QCOMPARE(env.iniText(), iniBefore);
    QCOMPARE(window.unloads, 0);
    QVERIFY(window.loaded);
    QVERIFY(g_sFileName.isEmpty()); // a later Save does not write over the refused file
    QCOMPARE(readBytes(path), bytes);
    QVERIFY(g_oWorkbook == nullptr);
}

// Refused from its size alone, one byte over MaxTextFileBytes. resize writes no data, so the file
// costs no disk space.
void TestOpenRoad::hugeFileIsRefused()
{
    FilesEnvironment env;
    makeDocument({{"keep", "", ""}});
    QFile huge(env.tab(QStringLiteral("huge.csv")));
    QVERIFY(huge.open(QIODevice::WriteOnly));
    QVERIFY(huge.resize(MaxTextFileBytes + 1)); // sparse: costs no disk
    huge.close();
    env.dialogs.queue(huge.fileName());
    bool import = false;
    QVERIFY(!OpenNewFile(import));
    QCOMPARE(prompts(env.messages), QStringList{QStringLiteral("The file: [") + huge.fileName()
                                                + QStringLiteral("] is too large to be a Vandrels file.")});
    QCOMPARE(documentLabels()[0], QStringLiteral("keep||"));
    QVERIFY(g_sFileName.isEmpty());
}

// "with" copies the 24 label lines split on '\n'. Each piece keeps its '\r', and the last piece is
// empty. Label n (counted from 1) is replaced by the given text plus '\r', and the pieces are
// joined back after the header.
void TestOpenRoad::damagedFileKeepsEveryReadableLabel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<QString>("stationery"); // as stored after the reading
    QTest::addColumn<QStringList>("damaged"); // "n=A|B|C": label n as read

    const QByteArray commas(40000, ',');
    QList<QByteArray> lines = labelLines(24).split('\n');
    const auto with = [&](const QByteArray &header, QList<QPair<int, QByteArray>> replaced) {
        QList<QByteArray> l = lines;
        for (const auto &[label, text] : replaced)
            l[label - 1] = text + '\r';
        return header + l.join('\n');
    };
    const QString loadData = QStringLiteral("Overflow\nCalled form Sub:LoadData\n");
    // 40,000 commas overflow the reading of the line. The label keeps the first three values, "Tab
    // 2", "B2" and an empty one, since a comma follows B2 directly.
    QTest::newRow("40,000 commas in the second label")
        << with(Header8, {{2, "Tab 2,B2" + commas + "lost"}})
        << QStringList{loadData + "Line 8 of the file could not be read whole; its label keeps the line's first three "
                                  "values."}
        << "DL_v" << QStringList{"2=Tab 2|B2|"};
    // Only the first bad line is named; later ones are counted in the same message.
    QTest::newRow("two bad lines, one message")
        << with(Header8, {{2, commas}, {20, "x" + commas}})
        << QStringList{loadData + "Line 8 of the file and 1 later line could not be read whole; each of their labels "
                                  "keeps its line's first three values."}
        << "DL_v" << QStringList{"2=||", "20=x||"};
    // A header value over MaxHeaderValue makes the whole header unused, so the stationery stays
    // A4. The labels are still read.
    QByteArray longPrinter = Header8;
    longPrinter.replace("PDF,", QByteArray(MaxHeaderValue + 1, 'P') + ',');
    const QString header = QStringLiteral("\nCalled form Sub:OpenFile\nLine %1 of the file cannot be a header line; no "
                                          "setting of the header is used.");
    QTest::newRow("printer longer than any real one")
        << with(longPrinter, {})
        << QStringList{QStringLiteral("A header value is longer than 1024 characters") + header.arg(2)}
        << "A4" << QStringList{};
    QByteArray manyValues = Header8;
    manyValues.replace("Times New Roman,", "Times New Roman" + commas);
    QTest::newRow("header line of 40,000 values")
        << with(manyValues, {{1, "first" + commas}})
        << QStringList{QStringLiteral("Overflow") + header.arg(5),
                       loadData + "Line 7 of the file could not be read whole; its label keeps the line's first three "
                                  "values."}
        << "A4" << QStringList{"1=first||"};
    const QString nul = QStringLiteral("The line holds a NUL byte");
    // The explicit length of 11 keeps the embedded NUL byte that would otherwise end the literal.
    // Any NUL byte empties the whole label.
    QTest::newRow("one NUL byte in a label")
        << with(Header8, {{3, QByteArray("Tab 3,B\0" "3,C", 11)}})
        << QStringList{nul + "\nCalled form Sub:LoadData\nLine 9 of the file holds a NUL byte; its label is left empty."}
        << "DL_v" << QStringList{"3=||"};
    // One message covers both kinds of damage: the long line is named, and the lines with NUL
    // bytes are named first and then counted.
    QTest::newRow("NUL bytes and a long line, one message")
        << with(Header8, {{4, commas}, {5, QByteArray(3, '\0')}, {24, QByteArray("\0", 1)}})
        << QStringList{loadData + "Line 10 of the file could not be read whole; its label keeps the line's first "
                                  "three values.\nLine 11 of the file and 1 later line hold NUL bytes; their labels are "
                                  "left empty."}
        << "DL_v" << QStringList{"4=||", "5=||", "24=||"};
    QByteArray nulFont = Header8;
    // The explicit length of 16 keeps the NUL byte inside the font name. The whole header is then
    // unused.
    nulFont.replace("Times New Roman,", QByteArray("Times\0New Roman,", 16));
    QTest::newRow("NUL byte in a header line")
        << with(nulFont, {})
        << QStringList{nul + header.arg(5)}
        << "A4" << QStringList{};
}

// A line that cannot be read costs nothing but itself: every other label is kept, the
// user hears of it once, and the document is not the file any more.
void TestOpenRoad::damagedFileKeepsEveryReadableLabel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, expected);
    QFETCH(QString, stationery);
    QFETCH(QStringList, damaged);

    FilesEnvironment env;
    RecordingProgress progress;
    FakeDocumentView window(false);
    const QString path = env.tab(QStringLiteral("damaged.csv"));
    QVERIFY(writeBytes(path, bytes));
    env.dialogs.queue(path);
    // Cleared first so that the check at the end shows the damaged read itself marks the document
    // changed.
    g_bDirty = false;

    bool import = false;
    QVERIFY(OpenNewFile(import));
    QCOMPARE(prompts(env.messages), expected);
    QCOMPARE(iniValue(env, QStringLiteral("Stationery Type")), stationery);
    QCOMPARE(iniValue(env, QStringLiteral("Printer")), QStringLiteral("PDF"));
    QVERIFY(g_lNoOfTabs >= 24);
    QStringList labels = documentLabels();
    // Each damaged label is checked against its row and then cleared, so the next loop holds every
    // other filled label to its text from labelLines.
    for (const QString &label : damaged) {
        const int n = label.section(u'=', 0, 0).toInt();
        QCOMPARE(labels[n - 1], label.section(u'=', 1));
        labels[n - 1].clear();
    }
    for (int n = 1; n <= 24; ++n)
        if (!labels[n - 1].isEmpty())
            QCOMPARE(labels[n - 1], QStringLiteral("Tab %1|B%1|C, %1").arg(n));
    QCOMPARE(window.loads, 1);
    QCOMPARE(g_sFileName, path);
    QVERIFY(g_bDirty); // a plain Save must not be needed to notice the difference
}

// Every row asks the save question, including a titled document with no changes. The question is
// followed by the Open dialog only when the save step did not cancel the open.
void TestOpenRoad::saveQuestion_data()
{
    QTest::addColumn<bool>("titled");
    QTest::addColumn<bool>("dirty");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saved");
    QTest::addColumn<bool>("dialogShown");
    QTest::newRow("titled, Cancel: nothing happens") << true << false << int(Msg::Cancel) << false << false;
    QTest::newRow("untitled with changes, Cancel") << false << true << int(Msg::Cancel) << false << false;
    QTest::newRow("titled, Yes: saved first") << true << true << int(Msg::Yes) << true << true;
    QTest::newRow("titled, No: not saved") << true << true << int(Msg::No) << false << true;
    QTest::newRow("untitled with changes, Yes, Save As cancelled") << false << true << int(Msg::Yes) << false << false;
}

void TestOpenRoad::saveQuestion()
{
    QFETCH(bool, titled);
    QFETCH(bool, dirty);
    QFETCH(int, answer);
    QFETCH(bool, saved);
    QFETCH(bool, dialogShown);

    FilesEnvironment env;
    FakeDocumentView window(true);
    makeDocument({{"edited", "page", ""}});
    const QString own = env.tab(QStringLiteral("own.csv"));
    g_sFileName = titled ? own : QString();
    g_bDirty = dirty;
    env.messages.queue(answer);
    // One queued cancel serves whichever dialog comes first: Save As for an untitled Yes,
    // otherwise Open.
    env.dialogs.queueCancel(); // Save As dialog, or the Open dialog

    bool import = false;
    const bool result = OpenNewFile(import);
    QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("Do you want to save the current document?"));
    QCOMPARE(env.messages.boxes[0].style, int(Msg::YesNoCancel) | Msg::Question);
    QCOMPARE(QFile::exists(own), saved);
    if (saved)
        QVERIFY(readBytes(own).contains("edited,page,\r\n"));

    // The Open dialog counts as shown only if it is the last dialog requested.
    const bool openDialog = !env.dialogs.requests.isEmpty() && env.dialogs.requests.last().mode == FileDialog::Mode::Open;
    QCOMPARE(openDialog, dialogShown);
    if (!dialogShown) {
        // The open did not go ahead: the document, its name and its window are as they were.
        QVERIFY(result);
        QCOMPARE(g_sFileName, titled ? own : QString());
        QCOMPARE(g_bDirty, dirty);
        QVERIFY(window.loaded);
    } else {
        // No file read: the document keeps its name and its window, and is changed unless it
        // was saved.
        QVERIFY(!result);
        // A cancelled Open dialog returns false with this message. After a No the document stays
        // changed; after a Yes it has been saved.
        QCOMPARE(env.messages.boxes.last().prompt, QStringLiteral("You have to select a valid file!"));
        QCOMPARE(g_sFileName, own);
        QCOMPARE(g_bDirty, !saved);
        QVERIFY(window.loaded);
    }
    QCOMPARE(documentLabels()[0], QStringLiteral("edited|page|"));
}

void TestOpenRoad::cancelledDialog()
{
    FilesEnvironment env;
    makeDocument({{"a", "b", "c"}});
    env.dialogs.queueCancel();
    bool import = false;
    QVERIFY(!OpenNewFile(import));
    QCOMPARE(prompts(env.messages), QStringList{QStringLiteral("You have to select a valid file!")});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Information));
    QCOMPARE(documentLabels()[0], QStringLiteral("a|b|c"));
    QVERIFY(g_sFileName.isEmpty());
}

// OpenFile on a path that does not exist sets g_bError, shows a critical message and keeps the
// loaded document and its window.
void TestOpenRoad::openFileOfMissingFile()
{
    FilesEnvironment env;
    FakeDocumentView window(true);
    makeDocument({{"a", "", ""}});
    const QString path = env.tab(QStringLiteral("gone.csv"));
    OpenFile(path, nullptr, false, false, false, false, true);
    QVERIFY(g_bError);
    QCOMPARE(prompts(env.messages), QStringList{QStringLiteral("Could not load the following file [") + path + u']'});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
    QVERIFY(window.loaded);
    QCOMPARE(documentLabels()[0], QStringLiteral("a||"));
}

void TestOpenRoad::workbookOfOneSheetIsImportedUnasked()
{
    FilesEnvironment env;
    RecordingProgress progress;
    const QString path = env.tab(QStringLiteral("one.xls"));
    QVERIFY(QFile::copy(fixture("one-sheet.xls"), path));
    env.dialogs.queue(path);
    bool import = false;
    QVERIFY(OpenNewFile(import));
    // A workbook with one sheet sets import to true, asks nothing, and releases g_oWorkbook after
    // reading.
    QVERIFY(import);
    QCOMPARE(prompts(env.messages), QStringList());
    QCOMPARE(documentLabels().mid(0, 4), (QStringList{"first|x|", "second||", "third||z", "||"}));
    QCOMPARE(g_lNoOfTabs, 24);
    QCOMPARE(g_sFileName, path);
    QVERIFY(g_oWorkbook == nullptr);
    QCOMPARE(progress.calls.mid(0, 4), (QStringList{"text Opening Excel file.  Please standby...", "no bar", "show", "hide"}));
    QVERIFY(progress.calls.contains(QStringLiteral("text Importing Microsoft Excel Worksheet.  Please standby ...")));
}

// The fixture workbook has four sheets. "Labels" shows that an A1 cell reading "Version 8" is
// still imported, with non-ASCII text and numbers kept as text. "Gaps" shows that empty rows stay
// as empty slots. "ColumnD" shows that filled rows in column D count towards the slots although
// their values are not read.
void TestOpenRoad::workbookSheetChosen_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("tabs");
    QTest::addColumn<QStringList>("firstLabels");
    QTest::newRow("A1 holding Version 8 is imported all the same")
        << "Labels" << 48 << QStringList{"Version 8|Kop|1", "Étiquette 2|Ωmega|日本", "Price|3.5|1234.5"};
    QTest::newRow("empty rows inside become empty slots")
        << "Gaps" << 24 << QStringList{"g1||", "g2||", "g3||", "g4||", "g5||", "||", "||", "g8||"};
    QTest::newRow("column D counts but is not read") << "ColumnD" << 24 << QStringList{"||", "||"};
}

void TestOpenRoad::workbookSheetChosen()
{
    QFETCH(QString, sheet);
    QFETCH(int, tabs);
    QFETCH(QStringList, firstLabels);
    FilesEnvironment env;
    const QString path = env.tab(QStringLiteral("book.xls"));
    QVERIFY(QFile::copy(fixture("workbook.xls"), path));
    env.dialogs.queue(path);
    // Set up before OpenNewFile because the chooser blocks inside that call.
    onChooser([sheet](SheetChooser &chooser) {
        QCOMPARE(chooser.windowTitle(), QStringLiteral("Select Sheet to Import"));
        QCOMPARE(sheetList(chooser)->count(), 4);
        pick(chooser, sheet);
    });
    bool import = true;
    QVERIFY(OpenNewFile(import));
    QCOMPARE(prompts(env.messages), QStringList{QStringLiteral("Please select the sheet to import")});
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Question));
    QCOMPARE(g_sSelectedSheet, sheet);
    QCOMPARE(g_lNoOfTabs, tabs);
    QCOMPARE(documentLabels().mid(0, firstLabels.size()), firstLabels);
}

void TestOpenRoad::workbookWithoutChosenSheet()
{
    FilesEnvironment env;
    makeDocument({{"stays", "", ""}});
    g_bDirty = false;
    const QString path = env.tab(QStringLiteral("book.xls"));
    QVERIFY(QFile::copy(fixture("workbook.xls"), path));
    env.dialogs.queue(path);
    // Pressing the chooser's cancel button, named cmsCancel, gives a critical message and leaves
    // the document, its clean state and its empty name as they were.
    onChooser([](SheetChooser &chooser) { chooser.findChild<QPushButton *>(QStringLiteral("cmsCancel"))->click(); });
    bool import = false;
    QVERIFY(!OpenNewFile(import));
    QCOMPARE(prompts(env.messages), (QStringList{"Please select the sheet to import",
                                                 "You have not selected a work sheet to import"}));
    QCOMPARE(env.messages.boxes[1].style, int(Msg::Critical));
    QVERIFY(!g_bDirty);
    QVERIFY(g_sFileName.isEmpty());
    QCOMPARE(documentLabels()[0], QStringLiteral("stays||"));
    QVERIFY(g_oWorkbook == nullptr);
}

void TestOpenRoad::notEnoughMemoryKeepsTheDocument_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("import");
    // A titled document is asked the save question, answered by the queued No. An untitled,
    // unchanged one is asked nothing.
    QTest::addColumn<bool>("titled"); // the document has a file: the save question, answered No
    QTest::newRow("open a document") << "doc.csv" << false << false;
    QTest::newRow("open over a titled document") << "doc.csv" << false << true;
    QTest::newRow("import a text") << "doc.csv" << true << false;
    QTest::newRow("import a workbook") << "one.xls" << true << false;
}

// Not enough memory to read the file: its message, and the document, its name, its window
// and the settings as they were.
void TestOpenRoad::notEnoughMemoryKeepsTheDocument()
{
    QFETCH(QString, name);
    QFETCH(bool, import);
    QFETCH(bool, titled);
    FilesEnvironment env;
    RecordingProgress progress;
    FakeDocumentView window(true);
    makeDocument({{"keep", "me", "safe"}});
    const QString own = env.tab(QStringLiteral("own.csv"));
    g_sFileName = titled ? own : QString();
    g_bDirty = false;
    const QStringList before = documentLabels();
    // The settings, the chooser's place aside.
    const auto settings = [&] { return env.iniText().section(QStringLiteral("[Form Position]"), 0, 0).trimmed(); };
    const QString settingsBefore = settings();
    const QString path = env.tab(name);
    if (name.endsWith(QLatin1String(".xls")))
        QVERIFY(QFile::copy(fixture("one-sheet.xls"), path));
    else
        QVERIFY(writeBytes(path, Header8 + labelLines(30)));
    env.dialogs.queue(path);
    env.messages.queue(Msg::No);

    // Every allocation marked MemoryUse::Reading fails. The fault is cleared right after the
    // command so that later code allocates normally.
    SetMemoryFaultForTests([](MemoryUse use) { return use == MemoryUse::Reading; });
    // Goes through the Open command itself rather than through OpenNewFile.
    OpenDocumentCommand(import);
    SetMemoryFaultForTests({});
    QStringList expected{NotEnoughMemoryMessage()};
    if (titled)
        expected.prepend(QStringLiteral("Do you want to save the current document?"));
    QCOMPARE(prompts(env.messages), expected);
    QCOMPARE(env.messages.boxes.last().style, int(Msg::Critical));
    QCOMPARE(documentLabels(), before);
    // 24 slots: the one-label document is still a single page of its own layout.
    QCOMPARE(g_lNoOfTabs, 24);
    QCOMPARE(g_sFileName, titled ? own : QString());
    QCOMPARE(settings(), settingsBefore);
    QVERIFY(window.loaded);
    QVERIFY(g_oWorkbook == nullptr);
}

// The file a document was imported from is the user's own: a plain Save takes the Save As
// road, offering a free name as a document, and replaces the file only when asked, with the
// question naming what the file would lose; a workbook is written only by Export.
void TestOpenRoad::saveNeverWritesTheImportedFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content"); // empty: a workbook
    QTest::addColumn<bool>("importCommand");
    QTest::addColumn<QString>("proposed");
    QTest::addColumn<QString>("prompt"); // on the imported file's name; "@" stands for its path
    const QByteArray list = "Name,Strasse,Ort,Telefon\r\nMeier,Hauptstr. 1,Bern,031 111 22 33\r\n";
    const QString replace = QStringLiteral("The file: [@] is the file these labels were imported from.\n\n"
                                           "Save writes a Vandrels document: six header lines, then three columns; "
                                           "%1 are lost.\n\nDo you want to replace it?");
    const QString columns = replace.arg(QStringLiteral("its columns after the third"));
    QTest::newRow("workbook") << "book.xls" << QByteArray() << true << "book.csv"
                              << "Workbooks are written by File, Export. Save As writes Vandrels documents (.csv).";
    QTest::newRow("csv file by Import") << "kunden-liste.csv" << list << true << "kunden-liste labels.csv" << columns;
    QTest::newRow("csv file that Open imports") << "kunden-liste.csv" << list << false << "kunden-liste labels.csv"
                                                << columns;
    QTest::newRow("text file that Open imports") << "list.txt" << list << false << "list.csv" << columns;
    QTest::newRow("a document by Import")
        << "doc.csv" << Header8 + labelLines(3) << true << "doc labels.csv"
        << replace.arg(QStringLiteral("its header lines and its columns after the third"));
}

// After an open or import, plain Save must not write the source file. The requests are: 0 the Open
// dialog, 1 the Save As offer, 2 the dialog after the refusal, which is cancelled.
void TestOpenRoad::saveNeverWritesTheImportedFile()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, importCommand);
    QFETCH(QString, proposed);
    QFETCH(QString, prompt);
    FilesEnvironment env;
    FakeDocumentView window(false);
    const QString path = env.tab(name);
    if (content.isEmpty())
        QVERIFY(QFile::copy(fixture("one-sheet.xls"), path));
    else
        QVERIFY(writeBytes(path, content));
    const QByteArray before = readBytes(path);
    env.dialogs.queue(path);
    bool import = importCommand;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!g_bError);
    QCOMPARE(g_sFileName, path);
    g_asFieldA[2] = QStringLiteral("typed");
    g_bDirty = true;
    env.messages.boxes.clear();

    // The user picks the imported file itself, refuses to replace it (or is told to export a
    // workbook), then cancels.
    env.dialogs.queue(path);
    env.dialogs.queueCancel();
    env.messages.queue(Msg::No);
    QVERIFY(!SaveDocument(nullptr, false, false));
    QCOMPARE(env.dialogs.requests.size(), 3);
    const FileDialog::Request request = env.dialogs.requests[1];
    QCOMPARE(int(request.mode), int(FileDialog::Mode::Save));
    // The proposed name gets " labels" when the source name already ends in .csv, and takes the
    // .csv extension otherwise, so it never names the imported file.
    QCOMPARE(request.fileName, proposed);
    QCOMPARE(request.folder, env.tabs());
    QCOMPARE(request.filter, QStringLiteral("Vandrels file(*.csv)|*.csv"));
    // Only one message is shown: the replace question, or for a workbook the notice about Export.
    QCOMPARE(prompts(env.messages), QStringList{prompt.replace(u'@', path)});
    QCOMPARE(readBytes(path), before);
    // No other file appears beside the source: nothing was written under any name.
    QCOMPARE(QDir(env.tabs()).entryList(QDir::Files), QStringList{name});
    QCOMPARE(g_sFileName, path);
    QVERIFY(g_bDirty);
    QCOMPARE(g_asFieldA[2], QStringLiteral("typed"));
}

// A document opened and then exported over its own file is told to use Save; it keeps its
// file, its name and its unsaved changes.
void TestOpenRoad::exportRefusesTheOpenedDocument()
{
    FilesEnvironment env;
    FakeDocumentView window(false);
    const QString path = env.tab(QStringLiteral("p3-all.csv"));
    QVERIFY(writeBytes(path, Header8 + labelLines(25)));
    env.dialogs.queue(path);
    bool import = false;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!g_bError);
    g_bDirty = true;
    env.messages.boxes.clear();

    // The user picks the open document's own path for Export, is told to use Save, and then
    // cancels the next dialog.
    env.dialogs.queue(path);
    env.dialogs.queueCancel();
    QVERIFY(!SaveDocument(nullptr, true, true));
    QCOMPARE(prompts(env.messages).size(), 1);
    QVERIFY(prompts(env.messages)[0].startsWith("The file: [" + path + "] is the open document."));
    QCOMPARE(env.dialogs.requests.size(), 3);
    // The first offer is a free name. After the refusal, the dialog offers the document's own
    // name.
    QCOMPARE(env.dialogs.requests[1].fileName, QStringLiteral("p3-all labels.csv"));
    QCOMPARE(env.dialogs.requests[2].fileName, QStringLiteral("p3-all.csv"));
    QCOMPARE(readBytes(path), Header8 + labelLines(25));
    QCOMPARE(g_sFileName, path);
    QVERIFY(g_bDirty);
}

// Save As of an imported workbook to a .csv name writes a whole document: it opens again
// with its layout and fonts.
void TestOpenRoad::saveAsOfAnImportedWorkbookKeepsTheLayout()
{
    FilesEnvironment env;
    FakeDocumentView window(false);
    // The layout and fonts come from the settings text, which LoadGlobals loads into the globals
    // before the workbook is imported.
    env.writeIni(QStringLiteral("[Settings]\nPrinter=PDF\nStationery Type=DL_v\nPage Size=DL\nOptType=4\n"
                                "No Of Fields=2\nStart with setup=False\n[Font Settings]\nFont Name 1=Courier New\n"
                                "Font Size 1=14\nFont Italic 1=True\nFont Name 2=Times New Roman\n"));
    LoadGlobals();
    const QString book = env.tab(QStringLiteral("book.xls"));
    QVERIFY(QFile::copy(fixture("one-sheet.xls"), book));
    env.dialogs.queue(book);
    bool import = true;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!g_bError);
    const QStringList labels = documentLabels();

    const QString saved = env.tab(QStringLiteral("x.csv"));
    env.dialogs.queue(saved);
    // Save As with a .csv name writes a full document, six header lines first, and makes it the
    // document's file name.
    QVERIFY(SaveDocument(nullptr, true, false));
    QCOMPARE(g_sFileName, saved);

    // Another layout and other fonts meanwhile; opening the saved file brings its own back.
    env.writeIni(QStringLiteral("[Settings]\nPrinter=PDF\nStationery Type=A4\nPage Size=A4\nOptType=0\n"
                                "No Of Fields=3\nStart with setup=False\n"));
    LoadGlobals();
    // The document is emptied and untitled so that the next open asks no save question.
    makeDocument({});
    g_sFileName.clear();
    env.messages.boxes.clear();
    env.dialogs.queue(saved);
    import = false;
    QVERIFY(OpenNewFile(import));
    QVERIFY(!g_bError);
    QCOMPARE(prompts(env.messages), QStringList());
    QCOMPARE(g_iOptType, int16_t(4));
    QCOMPARE(g_sStationeryType, QStringLiteral("DL_v"));
    QCOMPARE(g_iNoOfFields, int16_t(2));
    QCOMPARE(g_asFontName[0], QStringLiteral("Courier New"));
    QCOMPARE(g_aiFontSize[0], int16_t(14));
    QVERIFY(g_abFontItalic[0]);
    QCOMPARE(g_asFontName[1], QStringLiteral("Times New Roman"));
    // The reopened file brings back its header's layout and fonts over the A4 settings, together
    // with the same labels.
    QCOMPARE(documentLabels(), labels);
}

QTEST_MAIN(TestOpenRoad)
#include "tst_openroad.moc"
