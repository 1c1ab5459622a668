/*
 * Checks WorkbookReader against workbooks built byte by byte with helpers such as record,
 * workbookFile, workbookStream and compoundFile, and against a fixture saved by LibreOffice. Each
 * test opens a workbook with open or openBytes and then asks sheetNames, usedRows, usedColumns and
 * cellText, with sheets counted from 0 and rows and columns from 1. A workbook that cannot be read
 * shows up as RuntimeError number 1004, whose text names the file and the reason. readAll turns
 * such errors into text, so damaged files can be checked for their reason, their reading time and
 * the peak memory they cost. Other tests read back what XlsWriter writes and, when soffice is
 * installed, compare the reader with LibreOffice's CSV of the same file.
 */
#include "ReaderHoldsNoBook.h"
#include "XlsBuilder.h"

#include "platform/RuntimeError.h"
#include "platform/WorkbookReader.h"
#include "platform/XlsWriter.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <cstring>
#include <functional>

using namespace xls;

namespace {

// VANDREL_TEST_DATA is joined to "/" by literal concatenation, so it must be a string literal.
QString fixture(const char *name) { return QStringLiteral(VANDREL_TEST_DATA "/") + QLatin1String(name); }

QString repeated(const QString &piece, int times) { return piece.repeated(times); }

// A figure of the process's memory in /proc/self/status ("VmHWM:", "VmRSS:") in KB; -1 where
// Linux does not tell.
qint64 memoryStatusKB(const char *field)
{
    // Only Linux has this file; elsewhere the open fails and the result is -1.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    // A line looks like "VmHWM:   20480 kB". The field name is skipped, blanks are trimmed and the
    // first word is parsed, giving 20480. A word that does not parse gives 0 rather than -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith(field))
            return line.mid(qsizetype(std::strlen(field))).trimmed().split(' ').value(0).toLongLong();
    return -1;
}

// The peak of the process's resident memory since the last reset, in MB; -1 where Linux
// does not tell (or where a sanitizer's own bookkeeping would drown the figure).
qint64 peakMemoryMB(bool reset)
{
#if defined(__SANITIZE_ADDRESS__)
    return -1;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    return -1;
#endif
#endif
    // The write resets the peak that VmHWM later reports. Success returns 0, and callers test for
    // exactly 0 before they trust a later peak.
    if (reset) {
        QFile clear(QStringLiteral("/proc/self/clear_refs"));
        if (!clear.open(QIODevice::WriteOnly) || clear.write("5") != 1)
            return -1;
        return 0;
    }
    const qint64 peak = memoryStatusKB("VmHWM:");
    // KB to MB by integer division, so 20480 KB gives 20 and anything under 1024 KB gives 0.
    return peak < 0 ? -1 : peak / 1024;
}

// Opens the bytes as the program opens a workbook and reads every cell of every sheet the
// way an import does; gives the error's text, or "" when everything read.
QString readAll(const QByteArray &bytes)
{
    // A new reader for each call, so nothing carries over from an earlier file.
    WorkbookReader reader;
    try {
        reader.openBytes(bytes, QStringLiteral("book.xls"));
        // Rows run one past usedRows and columns run from 1 to 4, so cells beyond the data are
        // asked for as well and must give text, not an error.
        for (int sheet = 0; sheet < reader.sheetNames().size(); ++sheet) {
            const int rows = reader.usedRows(sheet);
            for (int row = 1; row <= rows + 1; ++row)
                for (int column = 1; column <= 4; ++column)
                    reader.cellText(sheet, row, column);
        }
    } catch (const RuntimeError &e) {
        // 1004 is the reader's own failure for a workbook it cannot read. Any other number is
        // prefixed with "unexpected", which damagedFilesFailCleanly rejects.
        if (e.number != 1004)
            return QStringLiteral("unexpected error %1: %2").arg(e.number).arg(e.description);
        return e.description;
    }
    return {};
}

// A Shared String Table holding `texts`, cut into records of at most `size` bytes. Where
// characters go on in a new record, that record begins with a flags byte, and each run of
// characters takes one byte per character when all of its characters allow it: so both a
// cut and a change between one and two bytes are met at every place. The counts and the
// formatting data around the characters are cut anywhere.
QList<QByteArray> sharedStrings(const QStringList &texts, int size, int runs = 0, int phonetic = 0)
{
    // Starts with one empty record. room() is the number of bytes still free in the last record.
    QList<QByteArray> records{QByteArray()};
    const auto room = [&] { return size - records.last().size(); };
    const auto newRecord = [&] { records << QByteArray(); };
    // Copies byte by byte and opens a new record whenever the last one is full, so counts and
    // formatting data can be cut between any two bytes.
    const auto bytes = [&](const QByteArray &data) {
        for (char b : data) {
            if (room() == 0)
                newRecord();
            records.last().append(b);
        }
    };
    // The table opens with two 32-bit counts, both set to the number of texts.
    QByteArray head;
    put32(head, uint32_t(texts.size()));
    put32(head, uint32_t(texts.size()));
    bytes(head);
    for (const QString &text : texts) {
        QByteArray h;
        // Each string: a 16-bit count of characters, then its flags byte. Bit 0x08 is set when
        // there are runs and 0x04 when there is phonetic data; the width bit 0x01 is set further
        // down.
        put16(h, uint16_t(text.size()));
        bytes(h);
        bytes(QByteArray(1, char((runs ? 0x08 : 0) | (phonetic ? 0x04 : 0))));
        // Where the flags byte that tells the width of the next characters is.
        std::pair<qsizetype, qsizetype> flags{records.size() - 1, records.last().size() - 1};
        // The runs count (16 bits) comes before the phonetic size (32 bits), and both come before
        // the characters.
        QByteArray counts;
        if (runs)
            put16(counts, uint16_t(runs));
        if (phonetic)
            put32(counts, uint32_t(phonetic));
        bytes(counts);
        QStringView rest(text);
        while (!rest.isEmpty()) {
            // fit holds as many characters as there are bytes left in the record. If they all fit
            // one byte, all of them are written narrow; otherwise room()/2 are written two bytes
            // each. Example: 5 bytes free and "Ωmega" left, so 2 characters are written in 4 bytes
            // and 1 byte stays free.
            const QString fit = rest.first(std::min<qsizetype>(rest.size(), room())).toString();
            const bool narrow = !fit.isEmpty() && fitsOneByte(fit);
            // With 1 byte free and wide characters next, n is 0: nothing is written, and the
            // character goes to the next record, so no character is ever split.
            const qsizetype n = narrow ? fit.size() : std::min<qsizetype>(rest.size(), room() / 2);
            if (n > 0) {
                // The width bit goes into whichever flags byte covers this run: the string's own,
                // or the one at the start of the current continuation record.
                char &flag = records[flags.first][flags.second];
                flag = char(narrow ? flag & ~0x01 : flag | 0x01);
                records.last() += chars8(rest.first(n).toString(), !narrow);
                rest = rest.sliced(n);
            }
            if (!rest.isEmpty()) { // the rest goes on in a new record, behind its own flags byte
                newRecord();
                // A continuation's flags byte starts as 0. Only its width bit is set later; the
                // runs and phonetic bits appear only in the string's own flags byte.
                records.last().append('\0');
                flags = {records.size() - 1, 0};
            }
        }
        // The formatting data, 4 bytes per run plus the phonetic bytes, follows the characters and
        // is cut wherever the records end.
        bytes(QByteArray(4 * runs + phonetic, '\x5A'));
    }
    QList<QByteArray> out;
    // The first record gets type 0x00FC and every later one 0x003C, as in the hand-made tables
    // below.
    for (const QByteArray &data : records)
        out << record(out.isEmpty() ? 0x00FC : 0x003C, data);
    return out;
}

} // namespace

// Each slot ending in _data fills QTest's table for the slot of the same name, and QTest then runs
// that slot once per row.
class TestWorkbookReader : public QObject
{
    Q_OBJECT

private slots:
    void readsLibreOfficeWorkbook_data();
    void readsLibreOfficeWorkbook();
    void readsLongStringsOfLibreOffice();
    void readsStringTableSplitAnywhere_data();
    void readsStringTableSplitAnywhere();
    void readsCellsAsText_data();
    void readsCellsAsText();
    void readsNumberFormats_data();
    void readsNumberFormats();
    void readsTheStringTable_data();
    void readsTheStringTable();
    void listsWorksheetsOnly();
    void findsASheetAFewBytesAfterItsPosition_data();
    void findsASheetAFewBytesAfterItsPosition();
    void findsASheetWhosePositionMissesItsBof_data();
    void findsASheetWhosePositionMissesItsBof();
    void readsStreamInMiniStream();
    void readsAFullSheetInLittleMoreThanItsSize();
    void tellsWhyAWorkbookCannotBeRead_data();
    void tellsWhyAWorkbookCannotBeRead();
    void damagedFilesFailCleanly_data();
    void damagedFilesFailCleanly();
    void writerCutsOnACharacterBoundary_data();
    void writerCutsOnACharacterBoundary();
    void excel95WorkbookReadsAsLibreOfficeReadsIt();
};

// Row i+1 of the fixture's first sheet names its case in column A and holds the expected text in
// column B.
void TestWorkbookReader::readsLibreOfficeWorkbook_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("text"); // of column B; column A names the row
    // Numbers come back as plain text: 15 significant digits ("third") and exponent notation for
    // very large or small values. Formula errors come back empty.
    const QList<std::pair<const char *, QString>> rows{
        {"text", "plain"},
        {"empty text", ""},
        {"whole number", "42"},
        {"negative", "-17"},
        {"decimal", "3.5"},
        {"hundredths", "12.34"},
        {"large whole", "1234567890123"},
        {"huge", "1E+20"},
        {"tiny", "1E-05"},
        {"third", "0.333333333333333"},
        {"currency", "1234.5"},
        {"percent", "0.25"},
        {"date", "2024-02-29"},
        {"time", "13:45:30"},
        {"date and time", "2024-02-29 13:45:30"},
        {"true", "1"}, // LibreOffice writes a number shown as a Boolean
        {"false", "0"},
        {"formula number", "42"},
        {"formula text", "abcd"},
        {"formula empty text", ""},
        {"formula true", "True"},
        {"formula date", "2000-01-31"},
        {"formula error", ""},
        {"accents", "Étiquette Ärger ß"},
        {"Greek", "Ωmega"},
        {"Japanese", "日本語"},
        {"emoji", "😀 smile"},
        {"blanks", "  kept  "},
    };
    // Rows are numbered from 1 in the order of this list, so the list must follow the fixture's
    // rows.
    for (int i = 0; i < rows.size(); ++i)
        QTest::newRow(rows[i].first) << i + 1 << rows[i].second;
}

void TestWorkbookReader::readsLibreOfficeWorkbook()
{
    QFETCH(int, row);
    QFETCH(QString, text);
    WorkbookReader reader;
    reader.open(fixture("values.xls"));
    QCOMPARE(reader.sheetNames(), (QStringList{"Values", "Long"}));
    // Column A must match the data tag, so a list that has slipped by one row fails at once rather
    // than comparing the wrong cells.
    QCOMPARE(reader.cellText(0, row, 1), QString::fromUtf8(QTest::currentDataTag()));
    QCOMPARE(reader.cellText(0, row, 2), text);
    // Nothing stands right of column B.
    QCOMPARE(reader.cellText(0, row, 3), QString());
}

// The second sheet holds texts longer than one record can carry: 20000 one-byte characters, 9000
// two-byte ones, and 5000 of each so the width changes partway.
void TestWorkbookReader::readsLongStringsOfLibreOffice()
{
    WorkbookReader reader;
    reader.open(fixture("values.xls"));
    QCOMPARE(reader.cellText(1, 1, 1), repeated(QStringLiteral("a"), 20000));
    QCOMPARE(reader.cellText(1, 2, 1), repeated(QStringLiteral("Ω"), 9000));
    QCOMPARE(reader.cellText(1, 3, 1), repeated(QStringLiteral("x"), 5000) + repeated(QStringLiteral("λ"), 5000));
    // Rows 4 to 203 hold numbered texts of growing length, so the record cuts fall at many
    // different places. QFAIL names the first row that differs instead of running 400 separate
    // comparisons.
    for (int r = 1; r <= 200; ++r) {
        const int row = r + 3;
        if (reader.cellText(1, row, 1) != QStringLiteral("%1 ").arg(r) + repeated(QStringLiteral("m"), 100 + r * 7)
            || reader.cellText(1, row, 2) != QStringLiteral("é%1 ").arg(r) + repeated(QStringLiteral("ж"), r % 50 + 1))
            QFAIL(qPrintable(QStringLiteral("row %1 differs").arg(row)));
    }
    // Three long rows plus 200 numbered rows make 203.
    QCOMPARE(reader.usedRows(1), 203);
    QCOMPARE(reader.usedColumns(1), 2);
    // The numbers in a row of one record, and a cell right of blank ones.
    QCOMPARE(reader.cellText(0, 29, 2) + u'|' + reader.cellText(0, 29, 3) + u'|' + reader.cellText(0, 29, 4),
             QStringLiteral("1|2.5|300"));
    // D30 is read correctly even though the cells to its left are blank; it also makes usedColumns
    // of the first sheet 4.
    QCOMPARE(reader.cellText(0, 30, 4), QStringLiteral("D"));
    QCOMPARE(reader.usedColumns(0), 4);
}

// Record sizes from 4 bytes up to 8224, where the whole table fits into one record. Formatted rows
// add 3 runs and 5 phonetic bytes, so those counts and the trailing data are cut too.
void TestWorkbookReader::readsStringTableSplitAnywhere_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("runs");
    QTest::addColumn<int>("phonetic");
    for (int size : {4, 5, 6, 7, 9, 13, 16, 31, 64, 100, 8224})
        QTest::addRow("records of %d bytes", size) << size << 0 << 0;
    for (int size : {5, 8, 11, 17})
        QTest::addRow("formatted, records of %d bytes", size) << size << 3 << 5;
}

void TestWorkbookReader::readsStringTableSplitAnywhere()
{
    QFETCH(int, size);
    QFETCH(int, runs);
    QFETCH(int, phonetic);
    // Empty strings, narrow, wide, mixed and long texts, and surrogate pairs, so that cuts fall
    // inside each kind of text.
    const QStringList texts{QString(), QStringLiteral("plain"), QStringLiteral("Ωmega wide"),
                            QStringLiteral("mixed é then Ω and back"), QString(), QStringLiteral("x"),
                            repeated(QStringLiteral("ab日"), 40), QStringLiteral("😀 pair 😀"), QStringLiteral("end")};
    const QList<QByteArray> sst = sharedStrings(texts, size, runs, phonetic);
    QVERIFY(!sst.isEmpty());
    QList<QByteArray> cells;
    for (int i = 0; i < texts.size(); ++i)
        cells << labelSst(i, 0, uint32_t(i));
    WorkbookReader reader;
    reader.openBytes(workbookFile(true, sst, {{QStringLiteral("S"), cells}}), QStringLiteral("split.xls"));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(reader.cellText(0, i + 1, 1), texts[i]);
}

void TestWorkbookReader::readsCellsAsText_data()
{
    QTest::addColumn<bool>("biff8");
    QTest::addColumn<QList<QByteArray>>("globals");
    QTest::addColumn<QList<QByteArray>>("cells");
    QTest::addColumn<QStringList>("texts"); // of A1, B1, C1 ...

    // Adds a row whose workbook is built in the Excel 97 layout (biff8 true).
    const auto row8 = [](const char *name, QList<QByteArray> globals, QList<QByteArray> cells, QStringList texts) {
        QTest::newRow(name) << true << globals << cells << texts;
    };
    // XF 16 shows a date (built-in format 14), 17 a time (20), 18 date and time (22),
    // 19 to 21 the workbook's own formats 164 to 166.
    const QList<QByteArray> formats{xf(14), xf(20), xf(22), xf(164), xf(165), xf(166),
                                    format8(164, "dd/mm/yyyy"), format8(165, "[h]:mm"), format8(166, "[Red]0.00")};
    // The high 32 bits of the double 1.5; its low two bits are 0, the flags the row "RK values"
    // reads as a double's high half. In the same row, 0x02 marks an integer shifted left by 2
    // ("42"), and 0x03 also divides by 100 (1234 gives "12.34").
    uint32_t rkDouble = 0;
    {
        const double d = 1.5;
        uint64_t bits;
        std::memcpy(&bits, &d, sizeof bits);
        rkDouble = uint32_t(bits >> 32);
    }
    // Keeps the first four bytes of the cell head, then adds an XF of 15 and an RK value for each
    // of 7, 8 and 9. It closes with 2, the column of the last value.
    QByteArray mulrk = cellHead(0, 0).left(4);
    for (uint32_t v : {7u, 8u, 9u}) {
        put16(mulrk, 15);
        put32(mulrk, v << 2 | 0x02);
    }
    put16(mulrk, 2);

    // -0.0 shows as "0", 0.1 + 0.2 as "0.3" rather than its 17-digit form, and 1e20 as "1E+20".
    row8("numbers", {}, {number(0, 0, 3.5), number(0, 1, 1e20), number(0, 2, -0.0), number(0, 3, 0.1 + 0.2)},
         {"3.5", "1E+20", "0", "0.3"});
    row8("RK values", {}, {rk(0, 0, 42u << 2 | 0x02), rk(0, 1, 1234u << 2 | 0x03), rk(0, 2, rkDouble), rk(0, 3, uint32_t(-17) << 2 | 0x02)},
         {"42", "12.34", "1.5", "-17"});
    row8("several RK values in one record", {}, {record(0x00BD, mulrk)}, {"7", "8", "9"});
    // Serial 45351 is 2024-02-29. The fraction 0.5729166… of a day is 13:45:00. An RK value can
    // carry a date XF as well, giving day 61, 1900-03-01.
    row8("dates and times", formats,
         {number(0, 0, 45351, 16), number(0, 1, 0.5729166666666666, 17), number(0, 2, 45351.75, 18), rk(0, 3, 61u << 2 | 0x02, 16)},
         {"2024-02-29", "13:45:00", "2024-02-29 18:00:00", "1900-03-01"});
    // The 1900 count has a 29 February, day 60, so day 59 is 28 February and day 61 is 1 March.
    row8("the leap day of 1900 and the first day", formats, {number(0, 0, 60, 16), number(0, 1, 59, 16), number(0, 2, 1, 16)},
         {"1900-02-29", "1900-02-28", "1900-01-01"});
    // Format 164 (dd/mm/yyyy) makes 36556 a date. Format 165 ([h]:mm) shows 1.25 days as 30 hours.
    // Format 166 is a number format, so the cell shows the value itself.
    row8("the workbook's own formats", formats,
         {number(0, 0, 36556, 19), number(0, 1, 1.25, 20), number(0, 2, 36556, 21)}, {"2000-01-31", "30:00:00", "36556"});
    // The extra 0x0022 record holding 1 starts the count in 1904, so day 0 is 1904-01-01 and day
    // 35094 is 2000-01-31.
    row8("dates counted from 1904", formats + QList<QByteArray>{record(0x0022, QByteArray("\x01\x00", 2))},
         {number(0, 0, 0, 16), number(0, 1, 35094, 16)}, {"1904-01-01", "2000-01-31"});
    // Serials before the first day or past the calendar's end fall back to the number as text.
    row8("out of the calendar", formats, {number(0, 0, -3, 16), number(0, 1, 3e6, 16)}, {"-3", "3000000"});
    // A text result takes its text from the 0x0207 record that follows its formula. The Boolean
    // results read True and False, and the error and empty results read as empty text.
    row8("formula results", {},
         {formula(0, 0, numberResult(6.25)), formula(0, 1, otherResult(0)), record(0x0207, unicodeString("Ωtext")),
          formula(0, 2, otherResult(1, 1)), formula(0, 3, otherResult(1, 0)), formula(0, 4, otherResult(2, 7)),
          formula(0, 5, otherResult(3))},
         {"6.25", "Ωtext", "True", "False", "", ""});
    // A cell record comes between the formula and the late 0x0207 record, so the text is not
    // attached: A1 stays empty while B1 still reads 2.
    row8("a text result without its STRING record", {},
         {formula(0, 0, otherResult(0)), number(0, 1, 2), record(0x0207, unicodeString("late"))}, {"", "2"});
    // The last argument marks an error value, and error values read as empty text.
    row8("Booleans and error values", {}, {boolErr(0, 0, 1, false), boolErr(0, 1, 0, false), boolErr(0, 2, 7, true)},
         {"True", "False", ""});
    // A one-byte label, an empty label, a 0x00D6 text with its trailing data, and a 0x0201 cell
    // that reads as empty.
    row8("inline texts", {},
         {label8(0, 0, "label"), label8(0, 1, ""), record(0x00D6, cellHead(0, 2) + unicodeString("rich") + QByteArray("\x01\x00\x00\x00\x00\x00", 6)),
          record(0x0201, cellHead(0, 3))},
         {"label", "", "rich", ""});
    // Two records for one cell: the later one wins.
    row8("a later record replaces an earlier one", {}, {label8(0, 0, "first"), number(0, 0, 2)}, {"2"});
    QByteArray longLabel = cellHead(0, 0);
    // The label claims 9000 one-byte characters and fills its record to 8224 bytes. The 9 bytes
    // before the characters leave room for 8215 of them.
    put16(longLabel, 9000);
    put8(longLabel, 0);
    longLabel += QByteArray(8224 - longLabel.size(), 'q');
    const int firstPart = 8224 - 9;
    // The remaining 785 characters go on in a 0x003C record that switches to two-byte width with
    // flags byte 1.
    QByteArray rest("\x01", 1);
    rest += chars8(repeated(QStringLiteral("ж"), 9000 - firstPart), true);
    row8("a long inline text that goes on in a CONTINUE record", {}, {record(0x0204, longLabel), record(0x003C, rest)},
         {repeated(QStringLiteral("q"), firstPart) + repeated(QStringLiteral("ж"), 9000 - firstPart)});

    // Excel 95: texts in the workbook's code page.
    const auto row5 = [](const char *name, QList<QByteArray> globals, QList<QByteArray> cells, QStringList texts) {
        // Adds a row whose workbook is built in the Excel 95 layout, with texts in one-byte code
        // pages.
        QTest::newRow(name) << false << globals << cells << texts;
    };
    // With no code page record, bytes read as Windows-1252, in labels, in formula texts from
    // 0x0207 and in 0x00D6 texts alike.
    row5("Excel 95, Windows-1252 without a code page record", {},
         {label5(0, 0, "\x80 caf\xE9"), number(0, 1, 2.5), formula(0, 2, otherResult(0)), record(0x0207, byteString("t\xFC")),
          record(0x00D6, cellHead(0, 3) + byteString("rich") + QByteArray("\x00", 1))},
         {"€ café", "2.5", "tü", "rich"});
    // The code page record decides how every label's bytes are read.
    row5("Excel 95, Cyrillic", {codePage(1251)}, {label5(0, 0, "\xCF\xF0\xE8\xE2\xE5\xF2")}, {"Привет"});
    row5("Excel 95, DOS Latin", {codePage(850)}, {label5(0, 0, "\x82t\x82")}, {"été"});

    // What other writers write and other readers read.
    {
        // The characters of "abcdef" go on after a continuation that holds only its flags byte.
        QByteArray head;
        // Counts of 1 and 1, then 6 characters with flags 0. The 0x00FC record holds "abc", the
        // first 0x003C holds only a flags byte, and the second holds another flags byte before
        // "def".
        put32(head, 1);
        put32(head, 1);
        put16(head, 6);
        put8(head, 0);
        row8("a string continuation of no characters", {record(0x00FC, head + "abc"), record(0x003C, QByteArray(1, 0)),
                                                        record(0x003C, QByteArray("\x00" "def", 4))},
             {labelSst(0, 0, 0)}, {"abcdef"});
    }
    // The format claims 50 characters but holds 3, so the record is damaged. Only format 164 is
    // lost: XF 16 shows the number, while XF 17 with format 165 still shows a date.
    QByteArray badFormat;
    put16(badFormat, 164);
    put16(badFormat, 50); // 50 characters, 3 there
    put8(badFormat, 0);
    badFormat += "d-m";
    row8("a damaged format costs only itself", {xf(164), xf(165), record(0x041E, badFormat), format8(165, "dd/mm/yyyy")},
         {number(0, 0, 36556, 16), number(0, 1, 36556, 17)}, {"36556", "2000-01-31"});
    // A 0x0204 label whose length is 0 and that has no flags byte reads as empty, and B1 after it
    // still reads.
    row8("an empty text without its flags byte", {},
         {record(0x0204, cellHead(0, 0) + QByteArray(2, 0)), label8(0, 1, "next")}, {"", "next"});
    // mid(4) keeps the formula's data without its 4-byte header, and record() wraps it under type
    // 0x0406 instead.
    row8("formulas of the old record", {},
         {record(0x0406, formula(0, 0, numberResult(6.25)).mid(4)), record(0x0406, formula(0, 1, otherResult(0)).mid(4)),
          record(0x0207, unicodeString("old"))},
         {"6.25", "old"});

    // Which formats show dates: XF 16 to 25 use the formats 164 to 173.
    QList<QByteArray> codes;
    // Through XF 16 to 25, these codes map to formats 164 to 173, in this order.
    const QStringList formatCodes{"#,##0.00 \"DM\"", "yyyy",  "[Red][<0]0.00", "0\\d",   "[$-409]h:mm AM/PM",
                                  "_-* #,##0_-",      "[h]:mm:ss", "[mm]:ss",     "d-mmm", "\"Day \"dd/mm/yyyy hh:mm"};
    // The XF records must come first, one for each code, so that XF 16 to 25 get formats 164 to
    // 173.
    for (int i = 0; i < formatCodes.size(); ++i)
        codes << xf(uint16_t(164 + i));
    for (int i = 0; i < formatCodes.size(); ++i)
        codes << format8(uint16_t(164 + i), formatCodes[i]);
    // XF 16 has "DM" in quotes, XF 18 has letters inside brackets, XF 19 has an escaped d and XF
    // 21 has a padding code. None of these shows a date.
    row8("quoted, escaped and bracketed letters show no date", codes,
         {number(0, 0, 1234.5, 16), number(0, 1, 1234.5, 18), number(0, 2, 1234.5, 19), number(0, 3, 1234.5, 21)},
         {"1234.5", "1234.5", "1234.5", "1234.5"});
    // XF 17 (yyyy) and XF 24 (d-mmm) show dates. XF 20 shows a time despite the locale tag and
    // AM/PM. XF 25 shows date and time after quoted text.
    row8("formats that show dates and times", codes,
         {number(0, 0, 45351, 17), number(0, 1, 0.75, 20), number(0, 2, 45351, 24), number(0, 3, 45351.5, 25)},
         {"2024-02-29", "18:00:00", "2024-02-29", "2024-02-29 12:00:00"});
    // Elapsed formats show all hours of the value: 1.5 days is 36 hours and 100.25 days is 2406.
    // [mm]:ss shows 0.0625 days, 90 minutes, as 01:30:00.
    row8("elapsed times count every hour", codes,
         {number(0, 0, 1.5, 22), number(0, 1, 0.0625, 23), number(0, 2, 100.25, 22), number(0, 3, -0.5, 22)},
         {"36:00:00", "01:30:00", "2406:00:00", "-12:00:00"});
    // Built-in 46 counts all hours, while 45 shows only the time within the day.
    row8("the built-in elapsed time", {xf(46), xf(45)}, {number(0, 0, 1.5, 16), number(0, 1, 1.5, 17)},
         {"36:00:00", "12:00:00"});
    // Built-in ids 27, 31, 36, 50 and 58 read as dates when the workbook does not define them; 37
    // stays a number.
    row8("built-in dates of East Asian languages", {xf(27), xf(31), xf(36), xf(50), xf(58), xf(37)},
         {number(0, 0, 45351, 16), number(0, 1, 45351, 17), number(0, 2, 45351, 18), number(0, 3, 45351, 19),
          number(0, 4, 45351, 20), number(0, 5, 45351, 21)},
         {"2024-02-29", "2024-02-29", "2024-02-29", "2024-02-29", "2024-02-29", "45351"});
    // 0.6 seconds before midnight, as a fraction of a day.
    const double lastTenth = 86399.6 / 86400;
    // The time of day rounds to the nearest second. 23:59:59.6 carries into the next day, even in
    // a date-only format, while 23:59:59.4 stays.
    row8("the time of day rounds to the second", formats,
         {number(0, 0, 45351 + lastTenth, 18), number(0, 1, lastTenth, 17), number(0, 2, 45351 + 86399.4 / 86400, 18),
          number(0, 3, 45351 + lastTenth, 16)},
         {"2024-03-01 00:00:00", "00:00:00", "2024-02-29 23:59:59", "2024-03-01"});
    // Day 0 shows as "1900-01-00" in a date format. With date and time, a value below one day
    // shows only its time.
    row8("day 0 of 1900", formats, {number(0, 0, 0.5, 18), number(0, 1, 0, 18), number(0, 2, 0, 16), number(0, 3, 0.25, 16)},
         {"12:00:00", "00:00:00", "1900-01-00", "1900-01-00"});

    // Excel 95 without a code page record: the fonts' character set names it.
    row5("Excel 95, Cyrillic fonts", {font5(0), font5(204)}, {label5(0, 0, "\xCF\xF0\xE8\xE2\xE5\xF2")}, {"Привет"});
    // Font character set 161 makes the bytes Greek.
    row5("Excel 95, Greek fonts", {font5(161)}, {label5(0, 0, "\xC1\xE8\xE7\xED\xE1")}, {"Αθηνα"});
    row5("Excel 95, Central European fonts", {font5(238)}, {label5(0, 0, "\x8A\xE8")}, {"Šč"});
    // An explicit code page of 1252 wins over a Cyrillic font.
    row5("Excel 95, the code page record before the fonts", {font5(204), codePage(1252)}, {label5(0, 0, "caf\xE9")}, {"café"});
}

void TestWorkbookReader::readsCellsAsText()
{
    QFETCH(bool, biff8);
    QFETCH(QList<QByteArray>, globals);
    QFETCH(QList<QByteArray>, cells);
    QFETCH(QStringList, texts);
    WorkbookReader reader;
    // Each row's globals and cells go into a one-sheet workbook. Only row 1 is filled, so usedRows
    // must be 1 and row 2 must be empty.
    reader.openBytes(workbookFile(biff8, globals, {{QStringLiteral("Sheet"), cells}}), QStringLiteral("cells.xls"));
    QStringList read;
    for (int column = 1; column <= texts.size(); ++column)
        read << reader.cellText(0, 1, column);
    QCOMPARE(read, texts);
    QCOMPARE(reader.usedRows(0), 1);
    QCOMPARE(reader.cellText(0, 2, 1), QString());
}

void TestWorkbookReader::readsNumberFormats_data()
{
    QTest::addColumn<bool>("biff8");
    QTest::addColumn<int>("id");      // of the cell's format
    QTest::addColumn<QString>("code"); // the workbook's FORMAT record for the id; none when null
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    // The workbook's own formats under the ids of East Asian built-in dates.
    QTest::newRow("own format 50 is a number") << true << 50 << "0" << 215.0 << "215";
    // The reader shows numbers as plain values. The format only decides between number, date and
    // time, so 17 reads "17" and not "17.00".
    QTest::newRow("own format 52 is a number") << true << 52 << "#,##0.00_);-#,##0.00" << 17.0 << "17";
    QTest::newRow("own format 52, zero") << true << 52 << "#,##0.00_);-#,##0.00" << 0.0 << "0";
    QTest::newRow("own format 36 is a number") << true << 36 << "0.00" << 1.0 << "1";
    QTest::newRow("Excel 95, own format 50 is a number") << false << 50 << "0" << 1.0 << "1";
    QTest::newRow("own format 14 is a number") << true << 14 << "0.0" << 45351.0 << "45351";
    QTest::newRow("own format 27 is a date") << true << 27 << "yyyy/m/d" << 45351.0 << "2024-02-29";
    // With no FORMAT record for id 50, its built-in meaning as a date applies.
    QTest::newRow("format 50 the workbook does not define") << true << 50 << QString() << 45351.0 << "2024-02-29";

    // Months or days alone, and eras.
    const double december = 42339; // 2015-12-01
    // A month or a day alone, or an era, still makes a date, and it is shown in full.
    for (const char *code : {"mmm\".\"", "mmm", "mmmm", "m", "dd", "dd;\"\";\"\"", "ggge\"年\"m\"月\"", "[$-411]ge.m.d"})
        QTest::addRow("%s", code) << true << 164 << QString::fromUtf8(code) << december << "2015-12-01";
    // Excel 95 format codes are one-byte text.
    QTest::newRow("Excel 95, mmm") << false << 164 << "mmm" << december << "2015-12-01";
    // Letters of formats that show no date.
    for (const char *code : {"General", "GENERAL", "0.00E+00", "##0.0e-0", "General;-General"})
        QTest::addRow("%s", code) << true << 164 << QString::fromUtf8(code) << december << "42339";
    // After an hour or before seconds, mm means minutes, so this is a time and 0.5 shows as
    // 12:00:00.
    QTest::newRow("minutes and seconds") << true << 164 << "mm:ss" << 0.5 << "12:00:00";

    // The time of day rounds to the second, not the whole value.
    const double afternoon = 40293.57903356481; // 13:53:48.4999998
    // 48.4999998 seconds rounds down to 48, the same as with an own format below.
    QTest::newRow("time, built-in format") << true << 21 << QString() << afternoon << "13:53:48";
    QTest::newRow("time, own format") << true << 164 << "h:mm:ss" << afternoon << "13:53:48";
    QTest::newRow("date and time") << true << 164 << "yyyy-mm-dd hh:mm:ss" << afternoon << "2010-04-25 13:53:48";
    // 40293 days of 24 hours make 967032 hours; adding the 13 hours of the day gives 967045.
    QTest::newRow("elapsed time") << true << 46 << QString() << afternoon << "967045:53:48";
    // An elapsed time before day 0 keeps its minus sign.
    QTest::newRow("elapsed time before day 0") << true << 46 << QString() << -0.5 << "-12:00:00";
    // Hours alone or seconds alone show a time as well.
    for (const char *code : {"h", "hh", "ss", "hh\" Uhr\"", "[$-407]h"})
        QTest::addRow("%s", code) << true << 164 << QString::fromUtf8(code) << afternoon << "13:53:48";
    // Bracketed hours or seconds count all hours, so 1.5 days gives 36:00:00.
    for (const char *code : {"[h]", "[hh]", "[ss]"})
        QTest::addRow("%s", code) << true << 164 << QString::fromUtf8(code) << 1.5 << "36:00:00";
    // The Excel 95 format is read the same way, and 0.75 days gives 18:00:00.
    QTest::newRow("Excel 95, hh") << false << 164 << "hh" << 0.75 << "18:00:00";
    QTest::newRow("date and hour") << true << 164 << "dd.mm.yyyy hh" << afternoon << "2010-04-25 13:53:48";
    // A format without date letters leaves even a fraction of a day as a number.
    QTest::newRow("a number beside them stays a number") << true << 164 << "0.00" << 0.75 << "0.75";
    // Built-in 22 also carries the last tenth of a second into the next day.
    QTest::newRow("the last tenth of a day is the next day") << true << 22 << QString() << 45351 + 86399.6 / 86400
                                                            << "2024-03-01 00:00:00";

    // The section a value falls into decides whether it reads as a date, a time or a number,
    // as LibreOffice shows the same cells. A date or time in a section of negative numbers
    // is the value without its sign, unless the section writes a minus; a number keeps its
    // sign and none of the section's texts, whatever it shows ("none", "zero", 5.00).
    const auto section = [](const char *code, double value, const char *text) {
        // The data tag joins the code and the value, because several rows share a code.
        QTest::addRow("%s, %g", code, value) << true << 164 << QString::fromUtf8(code) << value << text;
    };
    // Conditions.
    section("[<1]hh;0.00", 5.25, "5.25");
    section("[<1]hh;0.00", 0.25, "06:00:00");
    section("[<1]hh;0.00", -0.25, "18:00:00"); // not a section of negative numbers: as a time alone
    section("[<1]hh:mm;0.00", 5.25, "5.25");
    // 150 meets [>=100] and is a number; 0.5 falls to the time section.
    section("[>=100]0;hh:mm", 150, "150");
    section("[>=100]0;hh:mm", 0.5, "12:00:00");
    // Zero meets [=0], whose section shows text; a number keeps its value without that text.
    section("[=0]\"none\";yyyy-mm-dd", 0, "0");
    section("[=0]\"none\";yyyy-mm-dd", 45351, "2024-02-29");
    // Three conditional sections, each value in its own: time, number, date.
    section("[<1]hh:mm;[<100]0.00;yyyy-mm-dd", 0.5, "12:00:00");
    section("[<1]hh:mm;[<100]0.00;yyyy-mm-dd", 50, "50");
    section("[<1]hh:mm;[<100]0.00;yyyy-mm-dd", 45351, "2024-02-29");
    section("[<1]hh:mm;[>10]0.00", 5, "5"); // no section takes it
    // 5 meets neither condition, so the third section applies. Its hh:mm shows the fraction 0 of
    // the value 5 as 00:00:00.
    section("[>10]0;[<-10]0;hh:mm", 5, "00:00:00");
    section("[<=0.5][Red]hh:mm;0.00", 0.75, "0.75");
    section("[Blue][<1]hh;0", 0.25, "06:00:00");
    // A condition that takes negative values shows the time without the sign, so -0.25 gives
    // 06:00:00.
    section("[<0]hh:mm;0", -0.25, "06:00:00");
    // Positive and zero; negative.
    section("hh:mm:ss;0.00", 0.25, "06:00:00");
    section("hh:mm:ss;0.00", 0, "00:00:00");
    // Negative values go to the second section, a number format, and keep their sign.
    section("hh:mm:ss;0.00", -0.25, "-0.25");
    section("0.00;hh:mm:ss", 0.25, "0.25");
    // A date or time in the negative section shows the value without its sign, unless the section
    // itself writes a minus, as in the next row.
    section("0.00;hh:mm:ss", -0.25, "06:00:00");
    section("0.00;-hh:mm:ss", -0.25, "-06:00:00");
    section("0.00;0.00", -5.25, "-5.25");
    section("[h]:mm;0", -1.5, "-1.5");
    section("0;[h]:mm", -1.5, "36:00:00");
    // -45351.5 in a negative date section shows as 45351.5, which is 2024-02-29 at noon.
    section("0;yyyy-mm-dd hh:mm", -45351.5, "2024-02-29 12:00:00");
    // Positive; negative; zero.
    section("0.00;0.00;hh:mm", 0, "00:00:00");
    section("0.00;0.00;hh:mm", 5, "5");
    section("0.00;0.00;hh:mm", -5, "-5");
    // Sections that only show text are numbers, so -1 and 0 keep their values and none of the
    // text.
    section("yyyy-mm-dd;\"minus\";\"zero\"", 45351, "2024-02-29");
    section("yyyy-mm-dd;\"minus\";\"zero\"", -1, "-1");
    section("yyyy-mm-dd;\"minus\";\"zero\"", 0, "0");
    section("0.00;;hh:mm", -0.25, "-0.25"); // an empty section shows nothing of a date
    // A section of text is for texts only.
    section("0.00;-0.00;\"zero\";@", 0, "0");
    // A format that is only for texts leaves a number as it is.
    section("@", 5.25, "5.25");
    // With no section for negative numbers, -0.25 is 0.75 of a day past day -1, which is 18:00:00.
    section("hh:mm;@", -0.25, "18:00:00");
    // Semicolons in quotes or escaped part nothing.
    section("\"a;b\"hh;0", 0.25, "06:00:00");
    // The escaped semicolon leaves "0\;0" as one number section, so 0.25 stays a number.
    section("0\\;0;hh", 0.25, "0.25");
}

void TestWorkbookReader::readsNumberFormats()
{
    QFETCH(bool, biff8);
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(double, value);
    QFETCH(QString, text);
    QList<QByteArray> globals{xf(uint16_t(id))}; // XF 16
    // Excel 95 stores format codes as one-byte text, hence toLatin1.
    if (!code.isNull())
        globals << (biff8 ? format8(uint16_t(id), code) : format5(uint16_t(id), code.toLatin1()));
    WorkbookReader reader;
    // The single cell A1 uses XF 16, so its text depends only on the format under test.
    reader.openBytes(workbookFile(biff8, globals, {{QStringLiteral("Sheet"), {number(0, 0, value, 16)}}}),
                     QStringLiteral("formats.xls"));
    QCOMPARE(reader.cellText(0, 1, 1), text);
}

void TestWorkbookReader::readsTheStringTable_data()
{
    // Two sheets read the table's strings 0 to 3: the first in order, the second backwards.
    QTest::addColumn<QList<QByteArray>>("table");
    QTest::addColumn<QStringList>("texts"); // strings 0 to 3 as the cells read them

    // Writes the table's two counts, both set to the same value.
    const auto head = [](uint32_t count) {
        QByteArray b;
        put32(b, count);
        put32(b, count);
        return b;
    };
    const QByteArray two = unicodeString("one") + unicodeString("two");
    // A count of 0 does not stop the strings that are there from being read. Indices past the
    // strings read as empty.
    QTest::newRow("a count of 0") << QList<QByteArray>{record(0x00FC, head(0) + two)} << QStringList{"one", "two", "", ""};
    QTest::newRow("a count of 0 and no strings") << QList<QByteArray>{record(0x00FC, head(0))} << QStringList{"", "", "", ""};
    // A count below the strings present still lets every string be read.
    QTest::newRow("a count below the strings") << QList<QByteArray>{record(0x00FC, head(1) + two)}
                                               << QStringList{"one", "two", "", ""};
    // With no table at all, cells that refer to strings read as empty and raise no error.
    QTest::newRow("no string table") << QList<QByteArray>{} << QStringList{"", "", "", ""};

    // Two-byte characters of "ΩλΨΦ" go on in a CONTINUE record of its flags, two characters and
    // a stray byte.
    QByteArray wide;
    // Claims 4 characters, two bytes each, and holds only Ω before the record ends.
    put16(wide, 4);
    put8(wide, 1);
    wide += utf16(QStringLiteral("Ω"));
    // A continuation with flags byte 1, λ and Ψ, and a lone byte that cannot be a whole two-byte
    // character.
    const QByteArray stray = QByteArray(1, 1) + utf16(QStringLiteral("λΨ")) + QByteArray(1, 'z');
    // The lone byte at the end of the record is passed over, and the string takes Φ from the next
    // record before "last" follows.
    QTest::newRow("a stray byte, the string goes on")
        << QList<QByteArray>{record(0x00FC, head(3) + unicodeString("first") + wide), record(0x003C, stray),
                             record(0x003C, QByteArray(1, 1) + utf16(QStringLiteral("Φ")) + unicodeString("last"))}
        << QStringList{"first", "ΩλΨΦ", "last", ""};
    // The count is now 3, so the string ends at Ψ and the lone byte is the last thing in the
    // table.
    QByteArray three = wide;
    set16(three, 0, 3);
    QTest::newRow("a stray byte at the table's end")
        << QList<QByteArray>{record(0x00FC, head(3) + unicodeString("first") + three), record(0x003C, stray)}
        << QStringList{"first", "ΩλΨ", "", ""};
    // 4 characters are claimed but the records end after Ψ, so the string keeps the 3 that exist
    // and later strings read as empty.
    QTest::newRow("a stray byte, the string cut short")
        << QList<QByteArray>{record(0x00FC, head(3) + unicodeString("first") + wide), record(0x003C, stray)}
        << QStringList{"first", "ΩλΨ", "", ""};
    // Claims 65535 one-byte characters and holds "abc", which is all the string gets.
    QByteArray tooLong = head(1);
    put16(tooLong, 0xFFFF);
    put8(tooLong, 0);
    tooLong += "abc";
    QTest::newRow("a string longer than its records") << QList<QByteArray>{record(0x00FC, tooLong)}
                                                      << QStringList{"abc", "", "", ""};
}

void TestWorkbookReader::readsTheStringTable()
{
    QFETCH(QList<QByteArray>, table);
    QFETCH(QStringList, texts);
    // B1 of each sheet tells the sheets apart. Sheet "One" has string i in row i, and sheet "Two"
    // has it in row n-1-i, so the strings are asked for in both orders.
    QList<QByteArray> forwards{label8(0, 1, "first sheet")}, backwards{label8(0, 1, "second sheet")};
    for (int i = 0; i < texts.size(); ++i) {
        forwards << labelSst(i, 0, uint32_t(i));
        backwards << labelSst(texts.size() - 1 - i, 0, uint32_t(i));
    }
    // readAll first reads every cell the way an import does, and must end without error.
    const QString error = readAll(workbookFile(true, table, {{QStringLiteral("One"), forwards}, {QStringLiteral("Two"), backwards}}));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    WorkbookReader reader;
    reader.openBytes(workbookFile(true, table, {{QStringLiteral("One"), forwards}, {QStringLiteral("Two"), backwards}}),
                     QStringLiteral("strings.xls"));
    QStringList one, two;
    for (int i = 0; i < texts.size(); ++i) {
        one << reader.cellText(0, i + 1, 1);
        // Prepending undoes the reverse order of the second sheet, so both lists compare with
        // texts.
        two.prepend(reader.cellText(1, i + 1, 1));
    }
    QCOMPARE(one, texts);
    QCOMPARE(two, texts);
    QCOMPARE(reader.cellText(0, 1, 2), QStringLiteral("first sheet"));
    QCOMPARE(reader.cellText(1, 1, 2), QStringLiteral("second sheet"));
}

void TestWorkbookReader::listsWorksheetsOnly()
{
    // Entries with a nonzero third value, here "Chart" and "Macros", are left out of sheetNames.
    // Their cells must not shift the index of the sheets that follow.
    QList<Sheet> sheets{{QStringLiteral("First"), {label8(0, 0, "one")}},
                        {QStringLiteral("Chart"), {}, 2},
                        {QStringLiteral("Macros"), {label8(0, 0, "no")}, 1},
                        {QStringLiteral("Hidden Ω"), {label8(0, 0, "two")}, 0, 1},
                        // an embedded chart's substream inside a worksheet
                        {QStringLiteral("Third"), {bof(true, 0x0020), label8(0, 0, "chart's"), eof(), label8(1, 0, "three")}}};
    WorkbookReader reader;
    reader.openBytes(workbookFile(true, {}, sheets), QStringLiteral("sheets.xls"));
    QCOMPARE(reader.sheetNames(), (QStringList{"First", "Hidden Ω", "Third"}));
    QCOMPARE(reader.cellText(0, 1, 1), QStringLiteral("one"));
    QCOMPARE(reader.cellText(1, 1, 1), QStringLiteral("two"));
    // The embedded chart's label lies inside its own substream and is not a cell of "Third", so A1
    // stays empty and A2 reads.
    QCOMPARE(reader.cellText(2, 1, 1), QString());
    QCOMPARE(reader.cellText(2, 2, 1), QStringLiteral("three"));

    // Excel 95 stores sheet names as bytes, which are read through the workbook's code page, here
    // 1251.
    sheets[0].name8 = QByteArray("\xC0\xE1\xE2", 3);
    reader.openBytes(workbookFile(false, {codePage(1251)}, {sheets[0]}), QStringLiteral("sheets95.xls"));
    QCOMPARE(reader.sheetNames(), QStringList{QStringLiteral("Абв")});
}

void TestWorkbookReader::findsASheetAFewBytesAfterItsPosition_data()
{
    QTest::addColumn<int>("sheet");
    QTest::addColumn<int>("early"); // bytes before the sheet's BOF
    // The stored position falls short of the sheet's BOF by the 4 bytes of the EOF before it,
    // whether that EOF ends the globals or the previous sheet.
    QTest::newRow("at the globals' end") << 0 << 4;
    QTest::newRow("at the previous sheet's end") << 1 << 4;
    QTest::newRow("at the previous sheet's last cell") << 1 << 18 + 4; // a NUMBER record, then EOF
}

void TestWorkbookReader::findsASheetAFewBytesAfterItsPosition()
{
    QFETCH(int, sheet);
    QFETCH(int, early);
    QByteArray stream = workbookStream(true, {}, {{QStringLiteral("One"), {label8(0, 0, "one"), number(1, 0, 1)}},
                                                  {QStringLiteral("Two"), {label8(0, 0, "two")}}});
    qsizetype at = -1;
    // The n-th occurrence of these bytes is the entry of sheet n. The entry's position sits 4
    // bytes on and is read little-endian.
    for (int i = 0; i <= sheet; ++i)
        at = stream.indexOf(QByteArray("\x85\x00", 2), at + 1);
    const qsizetype field = at + 4;
    uint32_t offset = 0;
    for (int i = 3; i >= 0; --i)
        offset = offset << 8 | uint8_t(stream[field + i]);
    // Moves the stored position back, so the reader has to look ahead to find the BOF.
    set32(stream, field, offset - uint32_t(early));
    WorkbookReader reader;
    reader.openBytes(compoundFile({{QStringLiteral("Workbook"), stream}}).bytes, QStringLiteral("early.xls"));
    QCOMPARE(reader.cellText(sheet, 1, 1), sheet == 0 ? QStringLiteral("one") : QStringLiteral("two"));
}

void TestWorkbookReader::findsASheetWhosePositionMissesItsBof_data()
{
    QTest::addColumn<bool>("biff8");
    QTest::addColumn<int>("sheet"); // the worksheet whose position is wrong
    // An offset from the sheet's BOF, not a position in the stream.
    QTest::addColumn<qint64>("by"); // bytes from its BOF; 0: past the stream
    for (const bool biff8 : {true, false}) {
        const char *version = biff8 ? "" : "Excel 95, ";
        // The whole BOF record is 20 bytes in Excel 97 and 12 in Excel 95, so bofSize points at
        // the record after it.
        const int bofSize = biff8 ? 20 : 12;
        QTest::addRow("%sthe record after the first sheet's BOF", version) << biff8 << 0 << qint64(bofSize);
        QTest::addRow("%sthe record after the last sheet's BOF", version) << biff8 << 2 << qint64(bofSize);
        // Sheet 1 is "Two", the worksheet that follows the chart. Its position is moved 3 bytes
        // into its BOF header, or into its first cell in the next row.
        QTest::addRow("%sinside the BOF of a sheet after a chart", version) << biff8 << 1 << qint64(3);
        QTest::addRow("%sinside a cell of a sheet after a chart", version) << biff8 << 1 << qint64(bofSize + 7);
        // 0 means the position is set 100 bytes past the stream's end.
        QTest::addRow("%spast the stream", version) << biff8 << 1 << qint64(0);
    }
}

void TestWorkbookReader::findsASheetWhosePositionMissesItsBof()
{
    QFETCH(bool, biff8);
    QFETCH(int, sheet);
    QFETCH(qint64, by);
    const auto text = [&](const char *t) { return biff8 ? label8(0, 0, t) : label5(0, 0, t); };
    // Worksheets "One", "Two" (after a chart, with an embedded chart of its own) and "Three".
    QByteArray stream = workbookStream(biff8, {},
                                       {{QStringLiteral("One"), {text("one"), number(1, 0, 1)}},
                                        {QStringLiteral("Chart"), {}, 2},
                                        {QStringLiteral("Two"), {text("two"), bof(biff8, 0x0020), text("chart's"), eof()}},
                                        {QStringLiteral("Three"), {text("three")}}});
    qsizetype field = -1;
    for (int i = 0; i <= sheet + (sheet > 0 ? 1 : 0); ++i) // the chart's entry comes before "Two"
        field = stream.indexOf(QByteArray("\x85\x00", 2), field + 1);
    field += 4;
    uint32_t offset = 0;
    for (int i = 3; i >= 0; --i)
        offset = offset << 8 | uint8_t(stream[field + i]);
    // Either pushes the position past the stream or moves it by bytes forward, inside or past the
    // BOF.
    set32(stream, field, by == 0 ? uint32_t(stream.size() + 100) : offset + uint32_t(by));
    const QByteArray file = compoundFile({{biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"), stream}}).bytes;
    // Reading every cell must succeed, and then each worksheet must still be found, named and
    // read.
    const QString error = readAll(file);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    WorkbookReader reader;
    reader.openBytes(file, QStringLiteral("late.xls"));
    QCOMPARE(reader.sheetNames(), (QStringList{"One", "Two", "Three"}));
    QStringList texts;
    for (int i = 0; i < 3; ++i)
        texts << reader.cellText(i, 1, 1);
    QCOMPARE(texts, (QStringList{"one", "two", "three"}));
    // A2 of "One" shows that the first sheet's later records are read as well, not only its first
    // label.
    QCOMPARE(reader.cellText(0, 2, 1), QStringLiteral("1"));
}

void TestWorkbookReader::readsStreamInMiniStream()
{
    // Workbooks under 4096 bytes may lie in the compound file's mini stream, here beside
    // a stream of full sectors.
    const QByteArray stream = workbookStream(true, {}, {{QStringLiteral("Small"), {label8(0, 0, "tiny"), number(1, 0, 9)}}});
    // Under 4096 bytes, so the stream lies in the mini stream, while "Big" needs full sectors. The
    // lowercase name "workbook" is found all the same.
    QVERIFY(stream.size() < 4096);
    const Compound file = compoundFile({{QStringLiteral("Big"), QByteArray(5000, 'b')}, {QStringLiteral("workbook"), stream}});
    WorkbookReader reader;
    reader.openBytes(file.bytes, QStringLiteral("mini.xls"));
    QCOMPARE(reader.cellText(0, 1, 1), QStringLiteral("tiny"));
    QCOMPARE(reader.cellText(0, 2, 1), QStringLiteral("9"));
}

void TestWorkbookReader::readsAFullSheetInLittleMoreThanItsSize()
{
    // A sheet of nearly half a million cells in a file of 6.4 MB: the stream is read where it
    // lies and each cell takes 16 bytes, so that the read takes little more than the file.
    QList<QByteArray> rows;
    // 65536 rows of 7 cells each, 458752 in all. Each row has a shared string in column 0 and the
    // RK integer r+c in columns 1 to 6.
    for (int r = 0; r < 65536; ++r) {
        QByteArray row = labelSst(r, 0, uint32_t(r % 2));
        for (int c = 1; c < 7; ++c)
            row += rk(r, c, uint32_t(r + c) << 2 | 0x02);
        rows << row;
    }
    // Two strings: rows with even r read "even" and rows with odd r read "odd".
    QByteArray sst;
    put32(sst, 2);
    put32(sst, 2);
    sst += unicodeString("even") + unicodeString("odd");
    const QByteArray file = workbookFile(true, {record(0x00FC, sst)}, {{QStringLiteral("Full"), rows}});
    // The built rows are dropped before measuring, so only the file itself stays in memory as a
    // given.
    rows.clear();
    const qint64 before = memoryStatusKB("VmRSS:");
    // peakMemoryMB(true) resets the peak and gives 0 only when that worked; without it, or without
    // a baseline, there is nothing to measure.
    if (peakMemoryMB(true) != 0 || before < 0)
        QSKIP("the process's peak memory cannot be measured here");
    WorkbookReader reader;
    reader.openBytes(file, QStringLiteral("full.xls"));
    QCOMPARE(reader.usedRows(0), 65536);
    QCOMPARE(reader.cellText(0, 65536, 1), QStringLiteral("odd"));
    // Row 65536 is r = 65535 and column 7 is c = 6, so the value is 65541; 65535 is odd, so A65536
    // reads "odd".
    QCOMPARE(reader.cellText(0, 65536, 7), QStringLiteral("65541"));
    // The peak while reading minus the memory before, which must stay under the file's size plus 4
    // MB.
    const qint64 grown = memoryStatusKB("VmHWM:") - before;
    QVERIFY2(grown * 1024 < file.size() + 4 * 1024 * 1024,
             qPrintable(QStringLiteral("%1 KB for a file of %2 KB").arg(grown).arg(file.size() / 1024)));
}

void TestWorkbookReader::tellsWhyAWorkbookCannotBeRead_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray valid = workbookFile(true, {}, {{QStringLiteral("S"), {label8(0, 0, "x")}}});
    // Text files and empty files get the same general reason.
    QTest::newRow("empty") << QByteArray() << "the file is not an Excel 97-2003 workbook";
    QTest::newRow("text") << QByteArray("Version 8\r\nPDF,A4,0,3\r\n") << "the file is not an Excel 97-2003 workbook";
    // A file starting with the zip signature gets its own reason, which asks for the file to be
    // saved in the older format.
    QTest::newRow("xlsx") << QByteArray("PK\x03\x04\x14\x00\x06\x00", 8) + QByteArray(100, 0)
                          << "it is a workbook of Excel 2007 or later (.xlsx); save it as an Excel 97-2003 workbook first";
    QByteArray biff4 = record(0x0409, QByteArray("\x00\x00\x10\x00\x00\x00", 6)) + eof();
    QTest::newRow("Excel 4.0") << biff4
                               << "it was saved by Excel 4.0 or older, a format too old to be read; save it as an Excel "
                                  "97-2003 workbook first";
    // The same old records inside a compound file, padded past 4096 bytes, give the same reason.
    QTest::newRow("Excel 4.0 in a compound file")
        << compoundFile({{QStringLiteral("Book"), biff4 + QByteArray(5000, 0)}}).bytes
        << "it was saved by Excel 4.0 or older, a format too old to be read; save it as an Excel 97-2003 workbook first";
    // A record of type 0x002F in the globals is enough to make the workbook count as encrypted.
    QTest::newRow("encrypted") << workbookFile(true, {record(0x002F, QByteArray(54, 1))}, {{QStringLiteral("S"), {}}})
                               << "it is encrypted with a password";
    // Excel opens a workbook protected with its default password without asking.
    const QString protectedByDefault = QStringLiteral(
        "it is protected with Excel's default password; open it in Excel and save it again without protection first");
    // Builds a one-sheet workbook whose globals hold only the given record.
    const auto locked = [](bool biff8, const QByteArray &filepass) {
        return workbookFile(biff8, {filepass}, {{QStringLiteral("S"), {}}});
    };
    const QString defaultPassword = QStringLiteral("VelvetSweatshop");
    // Each kind of protection under the default password is recognised and gets the "save again"
    // reason.
    QTest::newRow("default password, XOR") << locked(true, filepassXor(0x9A0A, true)) << protectedByDefault;
    QTest::newRow("default password, XOR, Excel 95") << locked(false, filepassXor(0x9A0A, false)) << protectedByDefault;
    QTest::newRow("default password, RC4") << locked(true, filepassRc4(defaultPassword)) << protectedByDefault;
    QTest::newRow("default password, CryptoAPI, 128 bits") << locked(true, filepassCryptoApi(defaultPassword, 128))
                                                           << protectedByDefault;
    QTest::newRow("default password, CryptoAPI, 40 bits") << locked(true, filepassCryptoApi(defaultPassword, 40))
                                                          << protectedByDefault;
    // The verifier of "secret" is DAA7.
    QTest::newRow("own password, XOR") << locked(true, filepassXor(0xDAA7, true)) << "it is encrypted with a password";
    // Any other password gives the plain encrypted reason.
    QTest::newRow("own password, RC4") << locked(true, filepassRc4(QStringLiteral("secret"))) << "it is encrypted with a password";
    QTest::newRow("own password, CryptoAPI") << locked(true, filepassCryptoApi(QStringLiteral("secret"), 128))
                                             << "it is encrypted with a password";
    // 20 bytes are dropped and the record's length field at offset 2 is set to match. The default
    // password can then no longer be checked, so the reason falls back to plain encryption.
    QByteArray cut = filepassRc4(defaultPassword);
    cut.chop(20);
    set16(cut, 2, uint16_t(cut.size() - 4));
    QTest::newRow("default password's verifier cut short") << locked(true, cut) << "it is encrypted with a password";
    // A compound file holding only a stream of another name.
    QTest::newRow("no workbook stream") << compoundFile({{QStringLiteral("WordDocument"), QByteArray(5000, 'w')}}).bytes
                                        << "the file holds no Excel workbook";
    // The first 1500 bytes of a valid file.
    QTest::newRow("cut short") << valid.left(1500) << "the file is damaged or cut short";
    // Code page 1361 is one the reader cannot decode.
    QTest::newRow("unknown code page") << workbookFile(false, {codePage(1361)}, {{QStringLiteral("S"), {}}})
                                       << "the workbook uses a character set that cannot be read";
}

void TestWorkbookReader::tellsWhyAWorkbookCannotBeRead()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // The file goes to disk because open() is under test and the message names the path.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("book.xls"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    WorkbookReader reader;
    try {
        reader.open(path);
        QFAIL("opened");
    } catch (const RuntimeError &e) {
        // The number is compared as a long, the type it is declared with.
        QCOMPARE(e.number, 1004L);
        QCOMPARE(e.description, QStringLiteral("The workbook [%1] cannot be read: %2.").arg(path, reason));
        // A failed open leaves the reader holding no workbook.
        QVERIFY(holdsNoBook(reader));
    }
}

void TestWorkbookReader::damagedFilesFailCleanly_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason"); // "" when the damage may go unseen

    const QByteArray damaged = QStringLiteral("The workbook [book.xls] cannot be read: the workbook is damaged.").toUtf8();
    const QByteArray cut = QStringLiteral("The workbook [book.xls] cannot be read: the file is damaged or cut short.").toUtf8();
    const QList<QByteArray> cells{label8(0, 0, "a"), number(1, 0, 1)};
    // 9000 zero bytes are added so the stream spans many sectors, giving its chain room for
    // damage.
    const QByteArray stream = workbookStream(true, {}, {{QStringLiteral("S"), cells}}) + QByteArray(9000, 0);
    const Compound good = compoundFile({{QStringLiteral("Workbook"), stream}});
    // Copies the good file and overwrites one 32-bit value at a byte offset. fatEntry, entry and
    // sector give such offsets for an allocation-table entry, a directory entry and a sector.
    const auto patched = [&](qsizetype at, uint32_t value) {
        QByteArray b = good.bytes;
        set32(b, at, value);
        return b;
    };
    // The first sector of the workbook stream, the start of the chains damaged below.
    const uint32_t first = good.streamStart[0];
    QTest::newRow("chain loops on itself") << patched(good.fatEntry(first + 3), first + 3) << QString(damaged);
    QTest::newRow("chain loops back") << patched(good.fatEntry(first + 5), first) << QString(damaged);
    // A next sector far past the file's end counts as cut short rather than damaged.
    QTest::newRow("chain runs past the file") << patched(good.fatEntry(first + 1), 0x00FFFFFF) << QString(cut);
    QTest::newRow("chain ends early") << patched(good.fatEntry(first + 1), 0xFFFFFFFE) << QString(damaged);
    QTest::newRow("chain into a free sector") << patched(good.fatEntry(first + 1), 0xFFFFFFFF) << QString(damaged);
    // Offset 120 of directory entry 1 is the size patched here, as the row name says.
    QTest::newRow("stream of 4 GB") << patched(good.entry(1) + 120, 0xFFFFFFF0) << QString(cut);
    QTest::newRow("directory chain loops") << patched(good.fatEntry(good.directorySector), good.directorySector) << QString(damaged);
    // Header fields at fixed offsets; each row name tells what the patch makes of the field.
    QTest::newRow("directory past the file") << patched(48, 0x7FFFFFFF) << QString(cut);
    QTest::newRow("allocation table past the file") << patched(76, 0x10000000) << QString(cut);
    QTest::newRow("no allocation table") << patched(76, 0xFFFFFFFF) << QString(damaged);
    QTest::newRow("root is no root") << patched(good.entry(0) + 64, 0x00020016) << QString(damaged);
    // Sector sizes outside what the reader accepts.
    QTest::newRow("sectors of 128 bytes") << patched(28, 0x0007FFFE) << QString(damaged);
    QTest::newRow("sectors of 64 KB") << patched(28, 0x0010FFFE) << QString(damaged);

    // Damage in the directory before the walk reaches the workbook stream.
    const Compound two = compoundFile({{QStringLiteral("A"), QByteArray(5000, 'a')}, {QStringLiteral("Workbook"), stream}});
    // A second stream "A" is placed before the workbook, so the walk meets damage in entry 1
    // before it finds the stream. sibling overwrites a field of that entry.
    const auto sibling = [&](int offset, uint32_t value) {
        QByteArray b = two.bytes;
        set32(b, two.entry(1) + offset, value);
        return b;
    };
    QTest::newRow("sibling is itself") << sibling(72, 1) << QString(damaged);
    QTest::newRow("sibling past the directory") << sibling(72, 4000) << QString(damaged);
    // Entry 1 points at entry 2 and entry 2 points back at entry 1, a cycle.
    QByteArray each = two.bytes;
    set32(each, two.entry(1) + 72, 2);
    set32(each, two.entry(2) + 68, 1);
    set16(each, two.entry(2) + 2, 'x'); // "Wxrkbook": not found on the first visit
    QTest::newRow("siblings point at each other") << each << QString(damaged);

    // A directory thousands of entries deep: walked without recursion, each entry once.
    {
        // 5000 empty streams before the workbook make the directory deep.
        QList<std::pair<QString, QByteArray>> streams;
        for (int i = 0; i < 5000; ++i)
            streams.append({QStringLiteral("s%1").arg(i), QByteArray()});
        streams.append({QStringLiteral("Workbook"), stream});
        // No reason is expected: only the time and memory limits, and the absence of any
        // unexpected error, are checked.
        QTest::newRow("directory 5000 entries deep") << compoundFile(streams).bytes << QString();
    }

    // The mini stream.
    {
        // Under 4096 bytes, so this workbook lies in the mini stream.
        const QByteArray small = workbookStream(true, {}, {{QStringLiteral("S"), cells}});
        const Compound mini = compoundFile({{QStringLiteral("Workbook"), small}});
        QByteArray loop = mini.bytes;
        // The mini allocation table's second entry (4 bytes each) points at itself.
        set32(loop, mini.sector(mini.miniFatSector) + 4, 1);
        QTest::newRow("mini chain loops") << loop << QString(damaged);
        QByteArray huge = mini.bytes;
        // The root entry's size field, at the same offset as a stream's, claims 2 GB.
        set32(huge, mini.entry(0) + 120, 0x7FFFFFFF);
        QTest::newRow("mini stream of 2 GB") << huge << QString(cut);
        QByteArray lost = mini.bytes;
        set32(lost, 60, 0xFFFFFFFE);
        QTest::newRow("no mini allocation table") << lost << QString(damaged);
    }

    // More allocation-table sectors than the header lists, through a chain that loops.
    {
        // A stream of about 7.4 MB needs enough allocation-table sectors that the header's list
        // alone does not cover them.
        const Compound big = compoundFile({{QStringLiteral("Workbook"), stream + QByteArray(7400000, 0)}});
        QByteArray b = big.bytes;
        // The file has size/512 - 1 sectors after the 512-byte header, so size/512 - 2 is the
        // index of the last one.
        const uint32_t last = uint32_t(b.size() / 512 - 2);
        set32(b, 68, last);
        // The last 4 bytes of that sector point at the sector itself, so the chain never ends.
        set32(b, big.sector(last) + 508, last);
        QTest::newRow("extension chain loops") << b << QString(damaged);
    }

    // Records.
    const auto book = [&](const QList<QByteArray> &globals, const QList<QByteArray> &sheet) {
        return workbookFile(true, globals, {{QStringLiteral("S"), sheet}});
    };
    QByteArray runsPast = workbookStream(true, {}, {{QStringLiteral("S"), cells}});
    // The last two bytes of the stream belong to the final record.
    set16(runsPast, runsPast.size() - 2, 0xFFFF); // the last EOF claims 64 KB
    QTest::newRow("record runs past the stream") << compoundFile({{QStringLiteral("Workbook"), runsPast}}).bytes
                                                 << QString(damaged);
    QByteArray sst;
    put32(sst, 1);
    put32(sst, 0xFFFFFFFF); // four thousand million strings, one there
    sst += unicodeString("only");
    // Every limit of damagedFilesFailCleanly applies; the reader must not go by the count alone.
    QTest::newRow("string count of 4 G") << book({record(0x00FC, sst)}, {labelSst(0, 0, 0)}) << QString();
    // Index 5 with only one string reads as empty rather than failing.
    QTest::newRow("string index past the table") << book({record(0x00FC, sst)}, {labelSst(0, 0, 5)}) << QString();
    QByteArray tooLong;
    put32(tooLong, 1);
    put32(tooLong, 1);
    put16(tooLong, 0xFFFF);
    // Flags 1: 65535 two-byte characters claimed, with only 3 bytes there.
    put8(tooLong, 1);
    tooLong += "abc";
    QTest::newRow("string longer than its records") << book({record(0x00FC, tooLong)}, {}) << QString();
    QByteArray runs;
    put32(runs, 1);
    put32(runs, 1);
    put16(runs, 1);
    // Flags 0x0C, the runs and phonetic bits that sharedStrings uses, followed by the largest
    // counts of both.
    put8(runs, 0x0C);
    put16(runs, 0xFFFF);
    put32(runs, 0xFFFFFFFF);
    runs += "a";
    QTest::newRow("formatting runs past the records") << book({record(0x00FC, runs)}, {}) << QString();
    // The string that claims 65535 characters is followed by 20000 empty continuations, none of
    // which adds a character. The 3-second limit bounds the time they take.
    QList<QByteArray> continues{record(0x00FC, tooLong)};
    for (int i = 0; i < 20000; ++i)
        continues << record(0x003C, {});
    QTest::newRow("20000 empty CONTINUE records") << book(continues, {}) << QString();
    // A 0x0203 record holding only the cell head is too short for its value.
    QTest::newRow("cell record too short") << book({}, {record(0x0203, cellHead(0, 0))}) << QString(damaged);
    // A 0x00BD record with no values at all.
    QTest::newRow("several RK values of no length") << book({}, {record(0x00BD, cellHead(0, 0))}) << QString(damaged);
    // The label claims 65535 characters but holds two.
    QTest::newRow("label longer than its record") << book({}, {record(0x0204, cellHead(0, 0) + QByteArray("\xFF\xFF\x00zz", 5))})
                                                  << QString(damaged);
    // A sheet whose position misses its BOF is the stream's first worksheet: here a chart.
    QByteArray far = workbookStream(true, {}, {{QStringLiteral("S"), cells}});
    // The position field of the stream's only sheet entry.
    const qsizetype sheetAt = far.indexOf(QByteArray("\x85\x00", 2)) + 4;
    set32(far, sheetAt, 0x7FFFFFF0);
    // The last record with these header bytes, the sheet's BOF, gets the substream type 0x0020
    // that bof() gives embedded charts, so no worksheet remains to fall back to.
    set16(far, far.lastIndexOf(QByteArray("\x09\x08\x10\x00", 4)) + 6, 0x0020);
    QTest::newRow("sheet past the stream") << compoundFile({{QStringLiteral("Workbook"), far + QByteArray(5000, 0)}}).bytes
                                           << QString(damaged);
    QByteArray nowhere = far;
    // Offset 8 lies inside the globals, where no sheet starts.
    set32(nowhere, sheetAt, 8);
    QTest::newRow("sheet offset not at a sheet") << compoundFile({{QStringLiteral("Workbook"), nowhere + QByteArray(5000, 0)}}).bytes
                                                 << QString(damaged);
    // 30000 BOFs that are never closed must end in a plain 1004 error or none, and within the time
    // limit.
    QList<QByteArray> deep;
    for (int i = 0; i < 30000; ++i)
        deep << bof(true, 0x0020);
    QTest::newRow("30000 nested substreams") << book({}, deep) << QString();
}

void TestWorkbookReader::damagedFilesFailCleanly()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    // 0 means the peak was reset and the later figure can be trusted.
    const qint64 before = peakMemoryMB(true);
    QElapsedTimer clock;
    clock.start();
    const QString error = readAll(bytes);
    const qint64 elapsed = clock.elapsed();
    const qint64 peak = peakMemoryMB(false);
    // Whatever the damage, only the reader's 1004 error may come out.
    QVERIFY2(!error.startsWith(QStringLiteral("unexpected")), qPrintable(error));
    if (!reason.isEmpty())
        QCOMPARE(error, reason);
    // Each damaged file must be dealt with in under 3 seconds.
    QVERIFY2(elapsed < 3000, qPrintable(QStringLiteral("took %1 ms").arg(elapsed)));
    if (before == 0 && peak >= 0) // the file itself, a copy of its stream and some tables
        QVERIFY2(peak * 1024 * 1024 < 200 * 1024 * 1024 + 3 * bytes.size(), qPrintable(QStringLiteral("peak %1 MB").arg(peak)));
}

void TestWorkbookReader::writerCutsOnACharacterBoundary_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("kept");
    // The kept sizes show a limit of 32767 UTF-16 units per cell.
    const QString a32766 = repeated(QStringLiteral("a"), 32766);
    // The pair would take units 32767 and 32768, so it is dropped whole and 32766 units remain.
    QTest::newRow("pair across the limit") << a32766 + QStringLiteral("😀") << a32766;
    QTest::newRow("pair across the limit, more after") << a32766 + QStringLiteral("😀b") << a32766;
    // 32765 units plus a pair make exactly 32767, so the pair stays.
    QTest::newRow("pair ends at the limit") << a32766.left(32765) + QStringLiteral("😀") << a32766.left(32765) + QStringLiteral("😀");
    QTest::newRow("pair ends at the limit, more after") << a32766.left(32765) + QStringLiteral("😀c")
                                                        << a32766.left(32765) + QStringLiteral("😀");
    // 32767 two-byte characters fill the limit.
    QTest::newRow("plain text over the limit") << repeated(QStringLiteral("ж"), 40000) << repeated(QStringLiteral("ж"), 32767);
    // 16383 pairs are 32766 units; one more pair would make 32768.
    QTest::newRow("pairs only") << repeated(QStringLiteral("😀"), 20000) << repeated(QStringLiteral("😀"), 16383);
}

void TestWorkbookReader::writerCutsOnACharacterBoundary()
{
    QFETCH(QString, text);
    QFETCH(QString, kept);
    XlsWriter writer;
    writer.setCellText(0, 0, text);
    writer.setCellText(0, 1, QStringLiteral("next"));
    WorkbookReader reader;
    reader.openBytes(writer.toBytes(), QStringLiteral("cut.xls"));
    const QString read = reader.cellText(0, 1, 1);
    // No lone surrogate is left where the text was cut.
    QVERIFY(read.isValidUtf16());
    QCOMPARE(read.size(), kept.size());
    QCOMPARE(read, kept);
    // B1 still reads, so the cut did not break the records that follow.
    QCOMPARE(reader.cellText(0, 1, 2), QStringLiteral("next"));
}

void TestWorkbookReader::excel95WorkbookReadsAsLibreOfficeReadsIt()
{
    // LibreOffice no longer writes Excel 95 workbooks, so the test builds one; LibreOffice
    // reading it the same way shows that what the test builds is what Excel 95 wrote.
    const QString office = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    // Without soffice on the path there is nothing to compare with.
    if (office.isEmpty())
        QSKIP("LibreOffice is not installed");
    QList<QByteArray> cells;
    const QList<QByteArray> texts{"Gr\xFC\xDF" "e", "\x80 5", "na\xEF" "ve", "plain text", "  blanks  "};
    // Each row has a Windows-1252 label, the RK integer r*10+1 and the number r+0.25.
    for (int r = 0; r < texts.size(); ++r)
        cells << label5(r, 0, texts[r]) << rk(r, 1, uint32_t(r * 10 + 1) << 2 | 0x02) << number(r, 2, r + 0.25);
    // Formulas of constants, so that their results are the same when LibreOffice works
    // them out again.
    cells << formula(5, 0, otherResult(0), 15, QByteArray("\x17\x06r\xE9sult", 8)) << record(0x0207, byteString("r\xE9sult"))
          << formula(5, 1, numberResult(7.5), 15, QByteArray("\x1F", 1) + numberResult(7.5));
    const QByteArray bytes = workbookFile(false, {codePage(1252)}, {{QStringLiteral("Old"), cells}});
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("old.xls")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();

    // A URL: a folder whose path holds a blank is named encoded, or LibreOffice never finishes.
    const QString profile = QUrl::fromLocalFile(dir.filePath(QStringLiteral("profile"))).toString(QUrl::FullyEncoded);
    // The run works in the temporary folder, so old.csv is written next to old.xls.
    QProcess convert;
    convert.setWorkingDirectory(dir.path());
    // The user profile is kept inside the temporary folder, and the sheet is converted to CSV
    // without a window.
    convert.start(office, {QStringLiteral("-env:UserInstallation=") + profile,
                           QStringLiteral("--headless"), QStringLiteral("--convert-to"),
                           QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76"), QStringLiteral("old.xls")});
    // Waits up to 180 seconds, since a first start with a new profile can be slow.
    QVERIFY(convert.waitForFinished(180000));
    QFile csv(dir.filePath(QStringLiteral("old.csv")));
    // When no CSV was written, the failure shows what LibreOffice printed on its error output.
    QVERIFY2(csv.open(QIODevice::ReadOnly), qPrintable(QString::fromLocal8Bit(convert.readAllStandardError())));
    QStringList expected;
    WorkbookReader reader;
    reader.openBytes(bytes, file.fileName());
    // Builds the lines the reader gives, in the same shape the CSV has: cells joined by commas,
    // with the empty cells at the end dropped.
    for (int row = 1; row <= reader.usedRows(0); ++row) {
        QStringList line;
        for (int column = 1; column <= 3; ++column)
            line << reader.cellText(0, row, column);
        while (!line.isEmpty() && line.back().isEmpty())
            line.removeLast();
        expected << line.join(u',');
    }
    // Carriage returns and trailing commas are removed so both sides have the same shape.
    QStringList lines = QString::fromUtf8(csv.readAll()).split(QStringLiteral("\n"), Qt::SkipEmptyParts);
    for (QString &line : lines) {
        line.remove(u'\r');
        while (line.endsWith(u','))
            line.chop(1);
    }
    QCOMPARE(lines, expected);
    // The first line is fixed by hand, so both sides cannot agree on a wrong decoding of the
    // label.
    QCOMPARE(expected.first(), QStringLiteral("Grüße,1,0.25"));
}

// Creates a QCoreApplication before running the slots, unlike the application-less main of the
// other tests.
QTEST_GUILESS_MAIN(TestWorkbookReader)
#include "tst_workbookreader.moc"
