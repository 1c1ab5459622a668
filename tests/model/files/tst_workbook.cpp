// glib's headers use "signals" as a name, which Qt defines as a macro: include them first.
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-utils.h>

#include "files/LabelFile.h"
#include "support/ReaderLines.h"
#include "platform/ReaderHoldsNoBook.h"
#include "platform/XlsBuilder.h"
#include "platform/RuntimeError.h"
#include "platform/WorkbookReader.h"
#include "platform/XlsWriter.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <functional>

namespace {

// Builds the path of a named file inside the folder given by VANDREL_TEST_DATA.
QString fixture(const char *name) { return QStringLiteral(VANDREL_TEST_DATA "/") + QLatin1String(name); }

// Size of the Workbook stream of a compound file, or -1.
qint64 workbookStreamSize(const QByteArray &file)
{
    // The library is initialised here, on each call, before any input is made from the bytes.
    gsf_init();
    // FALSE means the input does not own the memory, so the bytes of file must outlive it; they
    // do, because file is held until this function returns.
    GsfInput *input = gsf_input_memory_new(reinterpret_cast<const guint8 *>(file.constData()), file.size(), FALSE);
    // Bytes that are no compound file give null here, and the size then stays -1.
    GsfInfile *ole = gsf_infile_msole_new(input, nullptr);
    qint64 size = -1;
    if (ole) {
        // If the file holds no stream of this name, the size also stays -1.
        if (GsfInput *stream = gsf_infile_child_by_name(ole, "Workbook")) {
            size = gsf_input_size(stream);
            g_object_unref(stream);
        }
        // References are dropped in the reverse order of creation: stream, compound file, then the
        // memory input.
        g_object_unref(ole);
    }
    g_object_unref(input);
    return size;
}

// Rows of texts, as a writer fills them and a reader must give them back.
using Rows = QList<QStringList>;

} // namespace

// Each private slot is one test, and each slot ending in _data supplies the rows that the test of
// the same name runs once per row.
class TestWorkbook : public QObject
{
    Q_OBJECT

private slots:
    void readsSheetNamesInOrder();
    void readsCellsAsText_data();
    void readsCellsAsText();
    void countsWorksheetRows_data();
    void countsWorksheetRows();
    void countsRowsBelowAGap_data();
    void countsRowsBelowAGap();
    void refusesWhatIsNoWorkbook_data();
    void refusesWhatIsNoWorkbook();
    void writtenWorkbookReadsBack_data();
    void writtenWorkbookReadsBack();
    void writtenWorkbookIsAPaddedCompoundFile();
    void laterCellReplacesEarlierOne();
    void writerRefusesWhatTheFormatCannotHold();
    void spreadsheetProgramReadsEveryLabel();
};

void TestWorkbook::readsSheetNamesInOrder()
{
    WorkbookReader reader;
    reader.open(fixture("workbook.xls"));
    // Names come back in the order of the sheets in the workbook, not sorted.
    QCOMPARE(reader.sheetNames(), (QStringList{"Labels", "Gaps", "ColumnD", "Row9"}));
    reader.close();
    // Closing must leave the reader empty, so sheetNames() gives an empty list and not the names
    // it had before.
    QVERIFY(holdsNoBook(reader));
    QVERIFY(reader.sheetNames().isEmpty());
}

void TestWorkbook::readsCellsAsText_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    // Rows and columns count from 1 for the reader, so A1 is row 1, column 1.
    QTest::newRow("A1") << 0 << 1 << 1 << "Version 8";
    QTest::newRow("whole number") << 0 << 1 << 3 << "1";
    QTest::newRow("accents") << 0 << 2 << 1 << "Étiquette 2";
    QTest::newRow("Greek") << 0 << 2 << 2 << "Ωmega";
    QTest::newRow("Japanese") << 0 << 2 << 3 << "日本";
    QTest::newRow("decimal") << 0 << 3 << 2 << "3.5";
    // A number shown with a currency format reads as its stored value, with no symbol and no
    // grouping.
    QTest::newRow("currency shown, number read") << 0 << 3 << 3 << "1234.5";
    QTest::newRow("blanks not trimmed") << 0 << 4 << 1 << "  blanks kept  ";
    QTest::newRow("comma") << 0 << 4 << 2 << "a,b";
    QTest::newRow("quotes") << 0 << 4 << 3 << "say \"hi\"";
    // Cells without content read as an empty string, both inside the data and past its last row or
    // column, and give no error.
    QTest::newRow("empty row inside") << 0 << 20 << 1 << "";
    QTest::newRow("below the data") << 0 << 36 << 1 << "";
    // Row 60000 still lies inside the 65536 rows the format holds, so it reads as empty rather
    // than failing.
    QTest::newRow("far below") << 0 << 60000 << 2 << "";
    QTest::newRow("right of the data") << 0 << 1 << 200 << "";
    QTest::newRow("another sheet") << 2 << 3 << 4 << "d3";
}

void TestWorkbook::readsCellsAsText()
{
    QFETCH(int, sheet);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QString, text);
    WorkbookReader reader;
    reader.open(fixture("workbook.xls"));
    QCOMPARE(reader.cellText(sheet, row, column), text);
}

void TestWorkbook::countsWorksheetRows_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("count");
    // The count is the number of the last row with content, not the number of filled rows: the
    // empty row 20 still counts, and a sheet holding only row 9 gives 9.
    QTest::newRow("rows 1-35 with an empty row 20") << 0 << 35;
    QTest::newRow("rows 1-5 and 8-12") << 1 << 12;
    QTest::newRow("only column D, rows 1-12") << 2 << 12;
    QTest::newRow("only row 9") << 3 << 9;
}

void TestWorkbook::countsWorksheetRows()
{
    QFETCH(int, sheet);
    QFETCH(int, count);
    WorkbookReader reader;
    reader.open(fixture("workbook.xls"));
    // A Worksheet is built from the reader, the sheet index and the name the reader gave for it.
    QCOMPARE(CountWorksheetRows(Worksheet{&reader, sheet, reader.sheetNames()[sheet]}), count);
}

void TestWorkbook::countsRowsBelowAGap_data()
{
    QTest::addColumn<QList<QByteArray>>("cells");
    QTest::addColumn<int>("count");
    // Texts in column `column` (from 0) of rows first to last (from 1).
    const auto rows = [](int first, int last, int column = 0) {
        QList<QByteArray> cells;
        for (int row = first; row <= last; ++row)
            cells << xls::label8(row - 1, column, QStringLiteral("r%1").arg(row));
        return cells;
    };
    // The nineteen empty rows 55 to 73 do not end the count, which reaches the last label at row
    // 97.
    QTest::newRow("rows 1-54 and 74-97") << rows(1, 54) + rows(74, 97) << 97;
    QTest::newRow("rows 1-30") << rows(1, 30) << 30;
    QTest::newRow("rows 1-3 and 300") << rows(1, 3) + rows(300, 300, 2) << 300;
    // A number cell at row index 4999, column 1 is counted like a label, giving row 5000.
    QTest::newRow("a number far below") << rows(1, 3) + QList<QByteArray>{xls::number(4999, 1, 7)} << 5000;
    // A label of only blanks in row 40 does not count, so the result stays at row 39.
    QTest::newRow("blanks below the data") << rows(1, 39) + QList<QByteArray>{xls::label8(39, 0, QStringLiteral("   "))}
                                           << 39;
    // A text at column index 3 extends the count to row 60, while the same text at index 4 on the
    // next line leaves it at 5.
    QTest::newRow("column D below the data") << rows(1, 5) + rows(60, 60, 3) << 60;
    QTest::newRow("column E below the data") << rows(1, 5) + rows(60, 60, 4) << 5;
    QTest::newRow("no rows") << QList<QByteArray>{} << 0;
}

void TestWorkbook::countsRowsBelowAGap()
{
    QFETCH(QList<QByteArray>, cells);
    QFETCH(int, count);
    WorkbookReader reader;
    // The workbook is built in memory and opened from its bytes, with a file name given beside
    // them.
    reader.openBytes(xls::workbookFile(true, {}, {{QStringLiteral("Gap"), cells}}), QStringLiteral("gap.xls"));
    QCOMPARE(CountWorksheetRows(Worksheet{&reader, 0, reader.sheetNames()[0]}), count);
}

void TestWorkbook::refusesWhatIsNoWorkbook_data()
{
    // A null array writes no file, while QByteArray("") is not null and writes a file of zero
    // bytes.
    QTest::addColumn<QByteArray>("bytes"); // written as the file; null: no file at all
    QTest::addColumn<long>("number");
    QTest::addColumn<bool>("mayOpen"); // damage the reader cannot see opens, but must not crash it
    QFile good(fixture("workbook.xls"));
    QVERIFY(good.open(QIODevice::ReadOnly));
    const QByteArray workbook = good.readAll();
    // A file that is not there gives FileNotFound; every other bad file here gives 1004.
    QTest::newRow("missing") << QByteArray() << ErrorNumber::FileNotFound << false;
    QTest::newRow("empty") << QByteArray("") << 1004L << false;
    QTest::newRow("text renamed") << QByteArray("Version 8\r\nPDF,A4,0,3\r\n") << 1004L << false;
    // Only the first 1536 bytes of the good workbook are kept.
    QTest::newRow("cut short") << workbook.left(1536) << 1004L << false;
    QByteArray scrambled = workbook;
    // Every seventh byte from offset 512 on is flipped with 0x5A, so the first 512 bytes stay as
    // they were.
    for (qsizetype i = 512; i < scrambled.size(); i += 7)
        scrambled[i] = char(scrambled[i] ^ 0x5A);
    // A scrambled file may open, because the reader need not notice the damage, but reading its
    // sheets must still not crash.
    QTest::newRow("scrambled") << scrambled << 1004L << true;
}

void TestWorkbook::refusesWhatIsNoWorkbook()
{
    QFETCH(QByteArray, bytes);
    QFETCH(long, number);
    QFETCH(bool, mayOpen);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    if (!bytes.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    WorkbookReader reader;
    try {
        // If the open succeeds, the row must have allowed it, and rows are then counted on every
        // sheet so that damaged data is read too.
        reader.open(path);
        QVERIFY2(mayOpen, "opened what is no workbook");
        for (int sheet = 0; sheet < reader.sheetNames().size(); ++sheet)
            CountWorksheetRows(Worksheet{&reader, sheet, {}});
    } catch (const RuntimeError &e) {
        // A refusal must carry the expected number and a description, and must leave the reader
        // holding no book.
        QCOMPARE(e.number, number);
        QVERIFY(!e.description.isEmpty());
        QVERIFY(holdsNoBook(reader));
    }
}

void TestWorkbook::writtenWorkbookReadsBack_data()
{
    QTest::addColumn<Rows>("rows");
    Rows labels;
    for (int r = 0; r < 500; ++r)
        labels << QStringList{QStringLiteral("Label %1").arg(r + 1), QStringLiteral("b,\"%1\"").arg(r), r % 3 ? QString() : QStringLiteral("é %1").arg(r)};
    QTest::newRow("labels with commas, quotes, accents, blanks") << labels;

    // Texts long enough to run over several records of the string table, in both of its
    // character sizes, and a surrogate pair on every boundary a split could fall on.
    Rows longTexts;
    for (int r = 0; r < 40; ++r)
        longTexts << QStringList{QString(1000 + 380 * r, QChar(u'a' + r % 26)), QString(500 + 173 * r, QChar(0x3A9)),
                                 QString(2000 + 31 * r, QChar(0x263A)).replace(7 * r, 2, QStringLiteral("😀"))};
    longTexts << QStringList{QString(16000, u'x'), QString(8000, QChar(0x5B57)), QStringLiteral("end")};
    QTest::newRow("long texts across records") << longTexts;

    Rows many;
    // 32760 rows of three distinct texts make 98280 strings, more than a 16-bit count can hold.
    for (int r = 0; r < 32760; ++r)
        many << QStringList{QStringLiteral("A%1").arg(r), QStringLiteral("B%1").arg(r), QStringLiteral("C%1").arg(r)};
    QTest::newRow("32760 rows, more distinct texts than 16 bits count") << many;

    QTest::newRow("no labels") << Rows{};
}

void TestWorkbook::writtenWorkbookReadsBack()
{
    QFETCH(Rows, rows);
    XlsWriter writer;
    writer.setSheetName(QStringLiteral("Vandrels"));
    // The writer counts rows and columns from 0, and the reader below counts them from 1.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            writer.setCellText(r, c, rows[r][c]);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("export.xls"));
    writer.save(path);

    WorkbookReader reader;
    reader.open(path);
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Vandrels")});
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            if (reader.cellText(0, r + 1, c + 1) != rows[r][c])
                QFAIL(qPrintable(QStringLiteral("row %1, column %2 differs").arg(r).arg(c)));
    // The row just after the written data must read as empty.
    QCOMPARE(reader.cellText(0, int(rows.size()) + 1, 1), QString());
}

void TestWorkbook::writtenWorkbookIsAPaddedCompoundFile()
{
    XlsWriter writer;
    writer.setCellText(0, 0, QStringLiteral("x"));
    const QByteArray file = writer.toBytes();
    // The file must begin with the compound file signature.
    QVERIFY(file.startsWith(QByteArray::fromHex("d0cf11e0a1b11ae1")));
    // Even a workbook of one cell must have a Workbook stream of at least 4096 bytes.
    QVERIFY(workbookStreamSize(file) >= 4096);
}

void TestWorkbook::laterCellReplacesEarlierOne()
{
    XlsWriter writer;
    // Writing a cell again replaces its text, and writing an empty text leaves the cell empty when
    // it is read back.
    writer.setCellText(2, 1, QStringLiteral("first"));
    writer.setCellText(0, 0, QStringLiteral("top"));
    writer.setCellText(2, 1, QStringLiteral("second"));
    writer.setCellText(0, 0, QString());
    QTemporaryDir dir;
    writer.save(dir.filePath(QStringLiteral("b.xls")));
    WorkbookReader reader;
    reader.open(dir.filePath(QStringLiteral("b.xls")));
    // When no sheet name is set, the sheet is named Sheet1.
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Sheet1")});
    // Cell (2, 1) of the writer is read back as row 3, column 2.
    QCOMPARE(reader.cellText(0, 3, 2), QStringLiteral("second"));
    QCOMPARE(reader.cellText(0, 1, 1), QString());
}

void TestWorkbook::writerRefusesWhatTheFormatCannotHold()
{
    // Each call runs on a new writer and must throw error number 5: an empty sheet name, a
    // 32-character name, a name with '/', row -1, row 65536 or column 256.
    const QList<std::function<void(XlsWriter &)>> refused{
        [](XlsWriter &w) { w.setSheetName(QString()); },
        [](XlsWriter &w) { w.setSheetName(QString(32, u'n')); },
        [](XlsWriter &w) { w.setSheetName(QStringLiteral("a/b")); },
        [](XlsWriter &w) { w.setCellText(-1, 0, QStringLiteral("x")); },
        [](XlsWriter &w) { w.setCellText(65536, 0, QStringLiteral("x")); },
        [](XlsWriter &w) { w.setCellText(0, 256, QStringLiteral("x")); },
    };
    for (const auto &call : refused) {
        XlsWriter writer;
        try {
            call(writer);
            QFAIL("accepted");
        } catch (const RuntimeError &e) {
            QCOMPARE(e.number, 5L);
        }
    }
    XlsWriter writer;
    QTemporaryDir dir;
    try {
        // Saving into a folder that does not exist must fail, with the path named in the
        // description.
        writer.save(dir.filePath(QStringLiteral("missing/folder/b.xls")));
        QFAIL("saved into a missing folder");
    } catch (const RuntimeError &e) {
        QVERIFY(e.description.contains(QStringLiteral("missing/folder/b.xls")));
    }
}

void TestWorkbook::spreadsheetProgramReadsEveryLabel()
{
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // The test is skipped when soffice cannot be found on the search path.
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");
    Rows rows;
    for (int r = 0; r < 300; ++r)
        rows << QStringList{QStringLiteral("Label %1, \"quoted\"").arg(r + 1), QStringLiteral("Ωmega é %1").arg(r),
                            r == 150 ? QString(9000, u'z') : QStringLiteral("c%1").arg(r)};
    XlsWriter writer;
    writer.setSheetName(QStringLiteral("Vandrels"));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < 3; ++c)
            writer.setCellText(r, c, rows[r][c]);
    QTemporaryDir dir;
    writer.save(dir.filePath(QStringLiteral("export.xls")));

    // A URL: a folder whose path holds a blank is named encoded, or LibreOffice never finishes.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    QProcess convert;
    // The working directory is the temporary folder, so the relative file name is found there and
    // export.csv is written next to it.
    convert.setWorkingDirectory(dir.path());
    // The run is given its own profile folder inside the temporary directory.
    convert.start(office, {QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("export.xls")});
    // The conversion gets up to 180 seconds to finish.
    QVERIFY(convert.waitForFinished(180000));
    QFile csv(dir.filePath(QStringLiteral("export.csv")));
    // If no CSV file appeared, the message shows what the program wrote to its error output.
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(QString::fromLocal8Bit(convert.readAllStandardError())));
    const QStringList lines = readerLines(QString::fromUtf8(csv.readAll()));
    // The CSV must hold one line per written row and nothing more, with no header line.
    QCOMPARE(lines.size(), rows.size());
    for (int r = 0; r < rows.size(); ++r)
        QCOMPARE(SplitFields(lines[r], 3), rows[r]);
}

// The tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestWorkbook)
#include "tst_workbook.moc"
