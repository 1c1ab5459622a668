/*
 * Tests the reader and writer of label documents. LineReader splits raw bytes into records, and a
 * quoted value may carry line breaks across lines. CountFields and SplitFields cut a record into
 * values. ReadHeader, StoreHeader and GetSettings move the six-line "Version 8" header between a
 * document and the stored settings. SaveData writes labels as comma-separated lines, and LoadData
 * and ReadLabelText read them back into TextArrays indexed from 1, with the count of slots rounded
 * up to whole pages. Each test makes a TestEnvironment that isolates the settings and records
 * message boxes, so exact prompts can be checked. Round trips check that both headers and labels
 * come back unchanged, and other tests bound the time and memory spent on the largest file
 * accepted.
 */
#include "files/FileState.h"
#include "files/LabelFile.h"
#include "platform/RuntimeError.h"
#include "printing/Margins.h"
#include "support/ReaderLines.h"
#include "support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QTest>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Builds the bytes without decoding them, so bytes that are not UTF-8 reach the reader unchanged.
// The copy stops at the first NUL, so the NUL row builds its bytes with an explicit length.
QByteArray utf8(const char *text) { return QByteArray(text); }

// An open file holding these lines, each ended by CR LF.
LineReader fileOf(const QStringList &lines)
{
    // The last line also ends in CR LF, and, as the splitLines rows show, a final terminator adds
    // no empty record.
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += line.toUtf8() + "\r\n";
    return LineReader(bytes);
}

// Truncate keeps bytes from an earlier, longer write out of the file. A failed QVERIFY here
// returns only from this helper.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The "<missing>" sentinel keeps an absent key from matching an expected empty value.
QString valueOf(const DocumentHeader &header, const QString &key)
{
    for (const HeaderValue &v : header.values)
        if (v.key == key)
            return v.value;
    return QStringLiteral("<missing>");
}

// Settings text that GetSettings turns into FullHeader exactly, as
// getSettingsWritesTheStoredHeader checks. It has three fonts with seven keys each.
const char *FullSettings = "[Settings]\n"
                           "Printer=PDF\n"
                           "Stationery Type=DL_v\n"
                           "OptType=4\n"
                           "No Of Fields=2\n"
                           "Margin Value Left=3.5\n"
                           "Margin Value Top=-1\n"
                           "[Font Settings]\n"
                           "Font Name 1=Arial\nFont Size 1=12\nFont Bold 1=True\nFont Italic 1=False\nFont Underline 1=False\n"
                           "Horizontal Alignment 1=2\nVertical Alignment 1=0\n"
                           "Font Name 2=Times New Roman\nFont Size 2=10\nFont Bold 2=False\nFont Italic 2=True\n"
                           "Font Underline 2=False\nHorizontal Alignment 2=0\nVertical Alignment 2=1\n"
                           "Font Name 3=Courier New\nFont Size 3=8.5\nFont Bold 3=False\nFont Italic 3=False\n"
                           "Font Underline 3=True\nHorizontal Alignment 3=1\nVertical Alignment 3=2\n";

// The six header lines: version, then printer, stationery, OptType and number of fields, then the
// left and top margins, then three font lines of name, size, bold, italic, underline, horizontal
// and vertical alignment. Together they give 4 + 2 + 3 × 7 = 27 values.
const char *FullHeader = "Version 8\r\n"
                         "PDF,DL_v,4,2\r\n"
                         "3.5,-1\r\n"
                         "Arial,12,True,False,False,2,0\r\n"
                         "Times New Roman,10,False,True,False,0,1\r\n"
                         "Courier New,8.5,False,False,True,1,2\r\n";

} // namespace

// Each slot ending in _data supplies the rows for the slot of the same name without that ending.
class TestLabelFile : public QObject
{
    Q_OBJECT

private slots:
    void countFields_data();
    void countFields();
    void splitFields_data();
    void splitFields();
    void savedLine_data();
    void savedLine();
    void splitLines_data();
    void splitLines();
    void quotedValuesSpanLines_data();
    void quotedValuesSpanLines();
    void quotedLineBreaksReadAsOneLabel_data();
    void quotedLineBreaksReadAsOneLabel();
    void unclosedQuoteIsReadInOnePass();
    void readTextFile_data();
    void readTextFile();
    void readTextFileRefusals();
    void readingCostsMemoryInProportionToTheFile_data();
    void readingCostsMemoryInProportionToTheFile();
    void testVersion_data();
    void testVersion();
    void testVersionFailures();
    void readHeaderRules_data();
    void readHeaderRules();
    void readHeaderOfNoVersionLineStoresNothing();
    void readHeaderCutShortKeepsNothing();
    void getSettingsWritesTheStoredHeader();
    void getSettingsReplacesBadValues();
    void headerSurvivesWriteAndRead();
    void extremeStateSurvivesWriteAndRead_data();
    void extremeStateSurvivesWriteAndRead();
    void headerValuesStayValuesInTheSettings();
    void emptyDocumentIsTheFormatByteForByte();
    void numberOfLabels_data();
    void numberOfLabels();
    void loadDataFillsSlotsPastTheEnd();
    void labelsSurviveSaveAndLoad();
};

void TestLabelFile::countFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("count");
    // A line with n commas holds n + 1 values, so empty text is one empty value and ",,," is four.
    QTest::newRow("empty line") << "" << 1;
    QTest::newRow("one value") << "a" << 1;
    QTest::newRow("four values") << "a,b,c,d" << 4;
    QTest::newRow("two values") << "a,b" << 2;
    QTest::newRow("empty values count") << ",,," << 4;
    // The most values a line holds; one more is an overflow.
    QTest::newRow("32,767 values") << QString(32766, u',') << 32767;
}

void TestLabelFile::countFields()
{
    QFETCH(QString, line);
    QFETCH(int, count);
    QCOMPARE(int(CountFields(line)), count);
    // One more comma always adds exactly one value, except past 32,767 values, where CountFields
    // throws RuntimeError instead of returning a count.
    QString more = line + u',';
    if (count >= 32767)
        QVERIFY_THROWS_EXCEPTION(RuntimeError, CountFields(more));
    else
        QCOMPARE(int(CountFields(more)), count + 1);
}

void TestLabelFile::splitFields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("values");
    // SplitFields always returns exactly the count asked for, dropping extra values and filling
    // missing ones with empty text. A value is unquoted only when the quote opens it and closes
    // just before a comma or the line end, with doubled quotes becoming one. Any other quote is
    // kept as plain text, and blanks are never trimmed.
    QTest::newRow("three") << "a,b,c" << QStringList{"a", "b", "c"};
    QTest::newRow("fourth dropped") << "a,b,c,d" << QStringList{"a", "b", "c"};
    QTest::newRow("one value") << "one" << QStringList{"one", "", ""};
    QTest::newRow("empty line") << "" << QStringList{"", "", ""};
    QTest::newRow("blanks kept") << "  x  ,y ,z" << QStringList{"  x  ", "y ", "z"};
    QTest::newRow("quoted comma") << "\"a,b\",c" << QStringList{"a,b", "c", ""};
    QTest::newRow("doubled quotes") << "\"say \"\"hi\"\"\",x" << QStringList{"say \"hi\"", "x", ""};
    QTest::newRow("quoted later value") << "a,\"b,c\"" << QStringList{"a", "b,c", ""};
    QTest::newRow("quoted then trailing comma") << "\"a\"," << QStringList{"a", "", ""};
    QTest::newRow("quoted empty") << "\"\",x,y" << QStringList{"", "x", "y"};
    QTest::newRow("unclosed quote read plainly") << "\"open,x" << QStringList{"\"open", "x", ""};
    QTest::newRow("quote closed mid value read plainly") << "\"ab\"c,d" << QStringList{"\"ab\"c", "d", ""};
    QTest::newRow("quote inside plain value") << "5\" disk,b,c" << QStringList{"5\" disk", "b", "c"};
}

void TestLabelFile::splitFields()
{
    QFETCH(QString, line);
    QFETCH(QStringList, values);
    QCOMPARE(SplitFields(line, 3), values);
}

void TestLabelFile::savedLine_data()
{
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("line");
    QTest::addColumn<bool>("readsBack");
    // The writer quotes only values that hold a comma or a quote, doubling each quote. Blanks and
    // accents stay as they are. CR LF, LF and CR each become one blank, so that row cannot read
    // back the same.
    QTest::newRow("plain") << QStringList{"a", "b", "c"} << "a,b,c" << true;
    QTest::newRow("empty") << QStringList{"", "", ""} << ",," << true;
    QTest::newRow("blanks and accents as they stand") << QStringList{"  lead", "trail  ", "é"} << "  lead,trail  ,é" << true;
    QTest::newRow("comma") << QStringList{"a,b", "", "c"} << "\"a,b\",,c" << true;
    QTest::newRow("quotes") << QStringList{"say \"hi\"", "x", ""} << "\"say \"\"hi\"\"\",x," << true;
    QTest::newRow("lone quote") << QStringList{"\"", "", ""} << "\"\"\"\",," << true;
    QTest::newRow("line breaks become blanks") << QStringList{"two\r\nlines", "x\ny", "z\r"} << "two lines,x y,z " << false;
}

// One label's fields as the document file holds them.
void TestLabelFile::savedLine()
{
    QFETCH(QStringList, values);
    QFETCH(QString, line);
    QFETCH(bool, readsBack);
    TestEnvironment env;
    // The arrays start at index 1, so with bounds (1, 1) slot 1 is the only label.
    TextArray a(1, 1), b(1, 1), c(1, 1);
    a[1] = values[0];
    b[1] = values[1];
    c[1] = values[2];
    QString text;
    QVERIFY(SaveData(text, a, b, c, 1, false, QString()));
    // SaveData appends one line ended by CR LF for each label.
    QCOMPARE(text, line + QStringLiteral("\r\n"));
    if (readsBack)
        QCOMPARE(SplitFields(line, 3), values);
}

void TestLabelFile::splitLines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("lines");
    // CR LF, a lone CR and a lone LF each end one line, and a final terminator does not start an
    // empty line. In "a\nb\n\n" the second LF ends an empty line, and in "a\r\r\nb" the CR ends
    // "a" and the CR LF ends an empty line.
    QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
    QTest::newRow("no end on last") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("CR alone") << "a\rb\r" << QStringList{"a", "b"};
    QTest::newRow("LF alone") << "a\nb\n\n" << QStringList{"a", "b", ""};
    QTest::newRow("empty lines kept") << "a\r\n\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
    QTest::newRow("empty text") << "" << QStringList{};
    QTest::newRow("one empty line") << "\r\n" << QStringList{""};
}

void TestLabelFile::splitLines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, lines);
    QCOMPARE(readerLines(text), lines);
    // The count made before any reading must match the lines that are actually read.
    QCOMPARE(LineReader(text.toUtf8()).lineCount(), int32_t(lines.size()));
}

void TestLabelFile::quotedValuesSpanLines_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QStringList>("records");
    QTest::addColumn<QList<int>>("firstLines"); // where each record begins in the file
    QTest::addColumn<int>("unclosedQuote");     // the line whose quote is never closed

    QTest::newRow("a cell of two lines") << utf8("Meier,\"Hauptstr. 1\r\n2. Stock\",Bern\r\nMeyer,x,y\r\n")
                                         << QStringList{"Meier,\"Hauptstr. 1 2. Stock\",Bern", "Meyer,x,y"}
                                         << QList<int>{1, 3} << 0;
    QTest::newRow("CR and LF alone, an empty line")
        << utf8("\"a\rb\nc\r\n\r\nd\",e\nf") << QStringList{"\"a b c  d\",e", "f"} << QList<int>{1, 6} << 0;
    QTest::newRow("doubled quotes before the break")
        << utf8("\"say \"\"hi\"\"\r\nthen\",x\r\ny") << QStringList{"\"say \"\"hi\"\" then\",x", "y"} << QList<int>{1, 3} << 0;
    QTest::newRow("a quote that closes at the line end")
        << utf8("\"a\"\r\n\"\"\r\nb") << QStringList{"\"a\"", "\"\"", "b"} << QList<int>{1, 2, 3} << 0;
    // Quotes open on the third value and also on a fourth value past the first three, so the
    // joining is decided by the whole record, not by the three fields kept.
    QTest::newRow("a later value, and one past the third")
        << utf8("a,b,\"c\r\nd\"\r\na,b,c,\"d\r\ne\"\r\nf") << QStringList{"a,b,\"c d\"", "a,b,c,\"d e\"", "f"}
        << QList<int>{1, 3, 5} << 0;
    // `"ab"c` is read plainly because its quote closes before the value ends, while the `"d` on
    // that same line opens a quote that runs into the next line.
    QTest::newRow("quotes inside plain values open nothing")
        << utf8("5\" disk,b\r\n\"ab\"c,\"d\r\ne\"\r\nx,y\"\r\nz")
        << QStringList{"5\" disk,b", "\"ab\"c,\"d e\"", "x,y\"", "z"} << QList<int>{1, 2, 4, 5} << 0;
    QTest::newRow("closed and opened again on a later line")
        << utf8("\"a\r\nb\",\"c\r\nd\"\r\ne") << QStringList{"\"a b\",\"c d\"", "e"} << QList<int>{1, 4} << 0;
    QTest::newRow("each line decoded on its own")
        << utf8("\"caf\xe9\r\n\xc3\xa9t\xc3\xa9\"") << QStringList{"\"café été\""} << QList<int>{1} << 0;
    QTest::newRow("a quote never closed ends at the end of the file")
        << utf8("a\r\n\"b,c\r\nd\r\ne\r\n") << QStringList{"a", "\"b,c d e\""} << QList<int>{1, 2} << 2;
    QTest::newRow("the quote never closed opens on the record's second line")
        << utf8("\"a\r\nb\",\"c\r\nd") << QStringList{"\"a b\",\"c d\""} << QList<int>{1} << 2;
}

// A value in quotes may hold line breaks, as spreadsheet programs write a cell of several
// lines; the count of the lines before the reading agrees with the lines read.
void TestLabelFile::quotedValuesSpanLines()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QStringList, records);
    QFETCH(QList<int>, firstLines);
    QFETCH(int, unclosedQuote);
    LineReader reader(bytes);
    // lineCount counts records, not physical lines: three lines joined into one record count once.
    QCOMPARE(reader.lineCount(), int32_t(records.size()));
    QStringList read;
    QList<int> lines;
    while (const std::optional<QString> record = reader.next()) {
        read << *record;
        // After next(), lineNumber gives the line on which the record just read began.
        lines << reader.lineNumber();
    }
    QCOMPARE(read, records);
    QCOMPARE(lines, firstLines);
    QCOMPARE(reader.unclosedQuoteLine(), unclosedQuote);
}

void TestLabelFile::quotedLineBreaksReadAsOneLabel_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("import");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<QStringList>("labels"); // the first labels read, "A|B|C"
    QTest::addColumn<QStringList>("boxes");
    QTest::addColumn<bool>("withErrors");

    // %1 is the routine named in the box, and %2 is the line on which the unclosed quote opens.
    const QString neverClosed = QStringLiteral("A quoted value is never closed\nCalled form Sub:%1\nLine %2 of the "
                                               "file opens a quoted value that is never closed; it runs to the end of "
                                               "the file.");
    // Two labels read on import still fill one whole page of 24 slots, and the slots past them are
    // empty.
    QTest::newRow("import") << utf8("Meier,\"Hauptstr. 1\r\n2. Stock\",Bern\r\nM\xc3\xbcller,Ring 2,Basel\r\n") << true
                            << 24 << QStringList{"Meier|Hauptstr. 1 2. Stock|Bern", "Müller|Ring 2|Basel", "||"}
                            << QStringList{} << false;
    QByteArray twoLineCells;
    for (int i = 1; i <= 25; ++i)
        twoLineCells += "\"Tab " + QByteArray::number(i) + "\nfirst\",B\n";
    // 25 records of two physical lines each make 50 lines but 25 labels, which round up to 48
    // slots, two pages of 24.
    QTest::newRow("25 labels of 50 lines are two pages")
        << twoLineCells << true << 48 << QStringList{"Tab 1 first|B|", "Tab 2 first|B|"} << QStringList{} << false;
    // The value that opens the unclosed quote takes the rest of the file with its quote dropped,
    // and the fields after it stay empty. The lines before it are read as usual.
    QTest::newRow("import, a quote never closed")
        << utf8("a,b,c\r\n\"d,e\r\nf,g\r\n") << true << 24 << QStringList{"a|b|c", "d,e f,g||", "||"}
        << QStringList{neverClosed.arg("LoadData").arg(2)} << true;
    QTest::newRow("document") << QByteArray(FullHeader) + "\"Ordner\r\n2024\",B,C\r\nx,y,z\r\n" << false << 21
                              << QStringList{"Ordner 2024|B|C", "x|y|z", "||"} << QStringList{} << false;
    QTest::newRow("document, a quote never closed in a label")
        << QByteArray(FullHeader) + "x,y,z\r\nOrdner,\"B\r\n,,\r\n" << false << 21
        << QStringList{"x|y|z", "Ordner|B ,,|", "||"} << QStringList{neverClosed.arg("LoadData").arg(8)} << true;
    // Opening a quote before the second font name joins the header's fifth line to everything
    // after it. The header is refused, no labels are read, and one box gives both reasons.
    QByteArray openFont(FullHeader);
    openFont.replace("Times New Roman,", "\"Times New Roman,");
    QTest::newRow("document, a quote never closed in the header")
        << openFont + "x,y,z\r\n" << false << 0 << QStringList{}
        << QStringList{QStringLiteral("A quoted value is never closed\nCalled form Sub:OpenFile\nLine 5 of the file "
                                      "cannot be a header line; no setting of the header is used.\nLine 5 of the file "
                                      "opens a quoted value that is never closed; it runs to the end of the file.")}
        << true;
}

// The record is read whole, its line breaks as blanks; a quote never closed takes the
// rest of the file and is reported, and the labels before it are read as they stand.
void TestLabelFile::quotedLineBreaksReadAsOneLabel()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, import);
    QFETCH(int, slotCount);
    QFETCH(QStringList, labels);
    QFETCH(QStringList, boxes);
    QFETCH(bool, withErrors);
    TestEnvironment env;
    const LabelFileContents read = ReadLabelText(bytes, import, 0);
    QCOMPARE(read.slotCount, slotCount);
    for (int i = 1; i <= labels.size(); ++i)
        QCOMPARE(read.fieldA[i] + u'|' + read.fieldB[i] + u'|' + read.fieldC[i], labels[i - 1]);
    QStringList shown;
    for (const auto &box : env.messages.boxes)
        shown << box.prompt;
    QCOMPARE(shown, boxes);
    // A problem counts both when it is flagged on the labels and when it is flagged on a header
    // that was read but refused.
    QCOMPARE(read.readWithErrors || (read.header && read.header->bad), withErrors);
}

// An open quote near the start of the largest file takes the rest of it in one pass.
void TestLabelFile::unclosedQuoteIsReadInOnePass()
{
    TestEnvironment env;
    QByteArray bytes = "first,B,C\r\n\"open,B,C\r\n";
    for (int i = 3; i <= 32760; ++i)
        bytes += "Label " + QByteArray::number(i) + ",B,C\r\n";
    QElapsedTimer timer;
    timer.start();
    const LabelFileContents read = ReadLabelText(bytes, true, 0);
    const qint64 ms = timer.elapsed();
    // Only two labels are read, so one page of 24 slots is enough.
    QCOMPARE(read.slotCount, 24);
    QCOMPARE(read.fieldA[1], QStringLiteral("first"));
    QVERIFY(read.fieldA[2].startsWith(QStringLiteral("open,B,C Label 3,B,C Label 4,B,C")));
    QVERIFY(read.fieldA[2].endsWith(QStringLiteral("Label 32759,B,C Label 32760,B,C")));
    QCOMPARE(env.messages.boxes.size(), 1);
    // The time bound catches reading whose cost grows faster than the number of lines that are
    // joined.
    QVERIFY2(ms < 2000, qPrintable(QStringLiteral("%1 ms").arg(ms)));
}

void TestLabelFile::readTextFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("problem");
    QTest::addColumn<QStringList>("lines");
    // Each line is decoded on its own, as UTF-8 when its bytes are valid UTF-8 and otherwise as a
    // single-byte code page. A leading byte-order mark is dropped. No row reports a problem.
    QTest::newRow("UTF-8") << utf8("Caf\xc3\xa9,\xe2\x82\xac\r\nx") << int(TextFile::Problem::None)
                           << QStringList{"Café,€", "x"};
    QTest::newRow("Windows-1252") << utf8("Caf\xe9,\x80\r\nx") << int(TextFile::Problem::None)
                                  << QStringList{"Café,€", "x"};
    QTest::newRow("each line decided on its own") << utf8("\xc3\x85lesund\r\ncaf\xe9\r\n\xc3\xa9t\xc3\xa9")
                                                  << int(TextFile::Problem::None)
                                                  << QStringList{"Ålesund", "café", "été"};
    QTest::newRow("byte-order mark dropped") << utf8("\xef\xbb\xbfVersion 8\r\n") << int(TextFile::Problem::None)
                                             << QStringList{"Version 8"};
    // A NUL byte neither ends the line nor refuses the file. The line keeps all eight of its
    // bytes.
    QTest::newRow("NUL bytes: read, each costs only its line later")
        << QByteArray("PK\x03\x04\0\0ab\r\nx", 11) << int(TextFile::Problem::None)
        << QStringList{QString::fromLatin1("PK\x03\x04\0\0ab", 8), "x"};
}

void TestLabelFile::readTextFile()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, problem);
    QFETCH(QStringList, lines);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("file.csv"));
    writeBytes(path, bytes);
    TextFile file = ReadTextFile(path);
    QCOMPARE(int(file.problem), problem);
    LineReader reader(file.bytes);
    QStringList read;
    while (const auto line = reader.next())
        read << *line;
    QCOMPARE(read, lines);
}

void TestLabelFile::readTextFileRefusals()
{
    QTemporaryDir dir;
    // A missing file, a directory and a file one byte over MaxTextFileBytes each give their own
    // problem. The size is judged before reading, which is why a sparse file is enough to test it.
    QCOMPARE(int(ReadTextFile(dir.filePath(QStringLiteral("missing.csv"))).problem), int(TextFile::Problem::NotFound));
    QCOMPARE(int(ReadTextFile(dir.path()).problem), int(TextFile::Problem::Unreadable));
    QFile f(dir.filePath(QStringLiteral("huge.csv")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.resize(MaxTextFileBytes + 1)); // sparse: costs no disk
    f.close();
    QCOMPARE(int(ReadTextFile(f.fileName()).problem), int(TextFile::Problem::TooLarge));
}

void TestLabelFile::readingCostsMemoryInProportionToTheFile_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("import");
    QTest::addColumn<int>("slotCount");
    // An import of line feeds only yields no slots. The -1 asks for the slot count of whole pages
    // to be worked out from the file, and the empty line column selects the document whose printer
    // value fills the file.
    QTest::newRow("line feeds only") << QByteArray("\n") << true << 0;
    QTest::newRow("long label lines") << QByteArray(2100, 'x') + ",\n" << true << -1; // whole pages of the lines
    QTest::newRow("one long printer value") << QByteArray() << false << 24;
}

// The whole largest file readable, in a child process whose peak memory is measured.
void TestLabelFile::readingCostsMemoryInProportionToTheFile()
{
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("AddressSanitizer's shadow memory and redzones make resident memory no measure of the reader's");
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
    QSKIP("AddressSanitizer's shadow memory and redzones make resident memory no measure of the reader's");
#endif
#endif
    QFETCH(QByteArray, line);
    QFETCH(bool, import);
    QFETCH(int, slotCount);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("big.csv"));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The header's printer value is padded with 'P' bytes so that the head, the padding and
        // the tail are exactly MaxTextFileBytes long.
        if (line.isEmpty()) {
            const QByteArray head = "Version 8\r\nPDF";
            const QByteArray tail = ",A4,0,3\r\n0,0\r\nA,10,False,False,False,0,1\r\nA,10,False,False,False,0,1\r\n"
                                    "A,10,False,False,False,0,1\r\na,b,c\r\n";
            f.write(head);
            f.write(QByteArray(MaxTextFileBytes - head.size() - tail.size(), 'P'));
            f.write(tail);
        } else {
            // Blocks of just over 1 MiB of whole lines are written while they fit, then as many
            // whole lines as still fit. With 2,102-byte lines a block is 1,048,576 / 2,102 = 498,
            // plus 1, which is 499 lines.
            const QByteArray block = line.repeated(qsizetype(1024 * 1024 / line.size()) + 1);
            while (f.size() + block.size() <= MaxTextFileBytes)
                f.write(block);
            f.write(line.repeated((MaxTextFileBytes - f.size()) / line.size()));
        }
    }
    const qint64 fileSize = QFileInfo(path).size();
    // The file falls short of the maximum by less than one line, and the longest line here is
    // 2,102 bytes, well under 4,096.
    QVERIFY(fileSize > MaxTextFileBytes - 4096);
    if (slotCount < 0)
        slotCount = int((fileSize / line.size() + 23) / 24 * 24);

    // Reads the VmRSS line of /proc/self/status, in KiB, and returns 0 if the file cannot be read
    // or has no such line.
    const auto residentKiB = [] {
        QFile status(QStringLiteral("/proc/self/status"));
        if (!status.open(QIODevice::ReadOnly))
            return qint64(0);
        for (const QByteArray &l : status.readAll().split('\n'))
            if (l.startsWith("VmRSS:"))
                return l.mid(6).trimmed().split(' ').first().toLongLong();
        return qint64(0);
    };
    const qint64 before = residentKiB();
    // Only the child reads the file, so wait4's ru_maxrss, which is in KiB on Linux, gives the
    // peak of the reading alone. The parent's size just before the fork is subtracted from it.
    const pid_t child = fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ScriptedMessages quiet;
        TextFile text = ReadTextFile(path);
        const LabelFileContents read = ReadLabelText(std::move(text.bytes), import, 0);
        // _exit skips exit handlers in the child. The exit status carries the result of the slot
        // check back to the parent.
        _exit(read.slotCount == slotCount ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    QCOMPARE(wait4(child, &status, 0, &usage), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Growth during reading must stay under four times the file size, so that memory follows the
    // file and not the number of labels or the length of its lines.
    const qint64 grownBytes = (qint64(usage.ru_maxrss) - before) * 1024;
    QVERIFY2(grownBytes < 4 * fileSize, qPrintable(QStringLiteral("%1 MB for a file of %2 MB")
                                                        .arg(grownBytes >> 20)
                                                        .arg(fileSize >> 20)));
}

void TestLabelFile::testVersion_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("version7");
    QTest::addColumn<bool>("version8");
    // The version may follow other values, may be written without a blank, in any case or with a
    // minor number, and may come after a byte-order mark. It is looked for only on the first line,
    // so a CR before "Version 8" hides it. "Ver 8" is not accepted.
    QTest::newRow("writer's line") << utf8("Version 8\r\nPDF") << false << true;
    QTest::newRow("no blank, upper case, more values") << utf8("VERSION8,x") << false << true;
    QTest::newRow("after other values, minor version") << utf8("Label,version 8.1 \r\n") << false << true;
    QTest::newRow("version 7") << utf8("Version 7\r\n") << true << false;
    QTest::newRow("abbreviated") << utf8("Ver 8\r\n") << false << false;
    QTest::newRow("only the first line counts") << utf8("labels\rVersion 8\r\n") << false << false;
    QTest::newRow("byte-order mark") << utf8("\xef\xbb\xbfVersion 8") << false << true;
}

void TestLabelFile::testVersion()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, version7);
    QFETCH(bool, version8);
    TestEnvironment env;
    const QString path = env.programFolder() + QStringLiteral("doc.csv");
    writeBytes(path, bytes);
    // g_bError is set first, so the test shows that a call which succeeds clears it.
    g_bError = true;
    QCOMPARE(TestVersion7(path, false, false, nullptr), version7);
    QCOMPARE(TestVersion8(path, false, false, nullptr), version8);
    QVERIFY(!g_bError);
    QVERIFY(env.messages.boxes.isEmpty());
}

void TestLabelFile::testVersionFailures()
{
    TestEnvironment env;
    const QString empty = env.programFolder() + QStringLiteral("empty.csv");
    writeBytes(empty, {});
    // An empty file shows a box with "Input past end of file" but leaves g_bError clear.
    QVERIFY(!TestVersion8(empty, false, false, nullptr));
    QVERIFY(!g_bError); // an empty file is no document, not a failure
    QCOMPARE(env.messages.boxes.size(), 1);
    QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("Input past end of file\nCalled form Function:TestVersion8"));
    QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
    QCOMPARE(env.messages.boxes[0].title, QStringLiteral("Vandrels"));

    // A missing file both sets g_bError and shows "File not found".
    QVERIFY(!TestVersion7(env.programFolder() + QStringLiteral("missing.csv"), false, false, nullptr));
    QVERIFY(g_bError);
    QCOMPARE(env.messages.boxes.last().prompt, QStringLiteral("File not found\nCalled form Function:TestVersion7"));

    // A workbook without a chosen sheet is no document; one whose sheet cannot be reached fails.
    env.messages.boxes.clear();
    QVERIFY(!TestVersion8(empty, true, false, nullptr));
    QVERIFY(!g_bError);
    QVERIFY(env.messages.boxes.isEmpty());
    QVERIFY(!TestVersion8(empty, true, true, nullptr));
    QVERIFY(g_bError);
    QCOMPARE(env.messages.boxes.last().prompt,
             QStringLiteral("Vandrels could not read the information.\nCalled form Function:TestVersion8"));
}

void TestLabelFile::readHeaderRules_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    const QString v8 = QString::fromLatin1(FullHeader);
    // Every row reads the same 27 values, so a refused value is replaced and never left out.
    QTest::newRow("valid values unchanged") << v8 << "Font Size 3" << "8.5";
    QTest::newRow("printer as read") << v8 << "Printer" << "PDF";
    QString bad = v8;
    bad.replace(QStringLiteral("PDF,DL_v,4,2"), QStringLiteral("HP Laser,a4,7,9"));
    // "a4" is refused and stored as A4, while the printer, layout and field count are stored as
    // read, even though 7 and 9 are not values FullHeader uses.
    QTest::newRow("stationery refused -> A4") << bad << "Stationery Type" << "A4";
    QTest::newRow("layout stored as read") << bad << "OptType" << "7";
    QTest::newRow("fields stored as read") << bad << "No Of Fields" << "9";
    QString shortLine = v8;
    shortLine.replace(QStringLiteral("PDF,DL_v,4,2"), QStringLiteral("HP"));
    // A line holding only the printer leaves the later values empty, except the stationery, which
    // falls back to A4.
    QTest::newRow("short line: empty stationery -> A4") << shortLine << "Stationery Type" << "A4";
    QTest::newRow("short line: empty layout") << shortLine << "OptType" << "";
    QString v7 = v8;
    v7.replace(QStringLiteral("Arial,12,True,False,False,2,0"), QStringLiteral("Arial,12,True,False,False"));
    v7.replace(QStringLiteral("Courier New,8.5,False,False,True,1,2"), QStringLiteral("Courier New,8.5,False,False,True"));
    // Version 7 font lines have five values, so their alignments come from defaults for each font:
    // font 1 gets horizontal 0 and vertical 1, and font 3 gets horizontal 1. Font 2 keeps its
    // seven values.
    QTest::newRow("version 7: A aligns left") << v7 << "Horizontal Alignment 1" << "0";
    QTest::newRow("version 7: A middle") << v7 << "Vertical Alignment 1" << "1";
    QTest::newRow("version 7: C aligns right") << v7 << "Horizontal Alignment 3" << "1";
    QTest::newRow("version 7: bold kept") << v7 << "Font Bold 1" << "True";
    QString messy = v8;
    messy.replace(QStringLiteral("Arial,12,True,False,False,2,0"), QStringLiteral("  Arial  ,x,maybe,0,-1,5,2"));
    messy.replace(QStringLiteral("Courier New,8.5,False,False,True,1,2"), QStringLiteral("Courier,8,yes,,,7,3"));
    // The font name is trimmed. A size that is not a number becomes 10, and a bold or italic value
    // that is not a Boolean becomes False, while "0" and "-1" count as Booleans. Out-of-range
    // alignments take the font's default, so font 1 gets 0 and font 3 gets 1, and vertical 3
    // becomes 1.
    QTest::newRow("font name trimmed") << messy << "Font Name 1" << "Arial";
    QTest::newRow("size not numeric -> 10") << messy << "Font Size 1" << "10";
    QTest::newRow("bold not Boolean -> False") << messy << "Font Bold 1" << "False";
    QTest::newRow("number is Boolean") << messy << "Font Underline 1" << "-1";
    QTest::newRow("empty italic -> False") << messy << "Font Italic 3" << "False";
    QTest::newRow("alignment 5 -> 0") << messy << "Horizontal Alignment 1" << "0";
    QTest::newRow("alignment 7 on C -> 1") << messy << "Horizontal Alignment 3" << "1";
    QTest::newRow("vertical 2 kept") << messy << "Vertical Alignment 1" << "2";
    QTest::newRow("vertical 3 -> 1") << messy << "Vertical Alignment 3" << "1";
    QString quoted = v8;
    quoted.replace(QStringLiteral("PDF,DL_v"), QStringLiteral("\"HP, floor 2\",DL_v"));
    // A quoted printer loses its quotes but keeps its comma, and every later value stays in its
    // place.
    QTest::newRow("quoted printer") << quoted << "Printer" << "HP, floor 2";
    QTest::newRow("quoted printer shifts nothing") << quoted << "Stationery Type" << "DL_v";
    // A margin is read as the margin boxes take it: anything else is "0".
    const auto margins = [&](const QString &left, const QString &top) {
        QString h = v8;
        return h.replace(QStringLiteral("\r\n3.5,-1\r\n"), QStringLiteral("\r\n%1,%2\r\n").arg(left, top));
    };
    // inf, NaN, 1e400 and 40 digits all become 0. Of the 16-bit edges, 32767.5 is refused while
    // -32768.5 is kept.
    QTest::newRow("margin 1e400 -> 0") << margins("1e400", "2") << "Margin Value Left" << "0";
    QTest::newRow("margin NaN -> 0") << margins("1", "NaN") << "Margin Value Top" << "0";
    QTest::newRow("margin inf -> 0") << margins("inf", "2") << "Margin Value Left" << "0";
    QTest::newRow("margin of 40 digits -> 0") << margins(QString(39, u'0') + u'5', "2") << "Margin Value Left" << "0";
    QTest::newRow("margin beyond 16 bits -> 0") << margins("1", "32767.5") << "Margin Value Top" << "0";
    QTest::newRow("margin at the 16-bit edge") << margins("-32768.5", "2") << "Margin Value Left" << "-32768.5";
}

void TestLabelFile::readHeaderRules()
{
    QFETCH(QString, header);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    TestEnvironment env;
    LineReader file((header + QStringLiteral("a,b,c\r\n")).toUtf8());
    const DocumentHeader read = ReadHeader(file);
    QVERIFY(read.complete);
    // ReadHeader takes exactly six lines and leaves the reader on the first label line, without
    // showing any box.
    QCOMPARE(read.values.size(), 4 + 2 + 3 * 7);
    QCOMPARE(valueOf(read, key), stored);
    QCOMPARE(file.next().value_or(QString()), QStringLiteral("a,b,c")); // left after line 6
    QVERIFY(env.messages.boxes.isEmpty());
}

void TestLabelFile::readHeaderOfNoVersionLineStoresNothing()
{
    TestEnvironment env;
    // The first line is not the version line alone, so only that one line is taken and no values
    // are stored. The header still counts as complete.
    LineReader file = fileOf({"Label,Version 8", "PDF,A4,0,3", "x"});
    const DocumentHeader read = ReadHeader(file);
    QVERIFY(read.complete);
    QVERIFY(read.values.isEmpty());
    QCOMPARE(file.next().value_or(QString()), QStringLiteral("PDF,A4,0,3")); // only line 1 taken
}

void TestLabelFile::readHeaderCutShortKeepsNothing()
{
    TestEnvironment env;
    // After four of the six lines the file ends. Nothing is kept, complete is false, and one box
    // reports the early end.
    LineReader file = fileOf({"Version 8", "PDF,A4,0,3", "0,0", "Arial,10,False,False,False,0,1"});
    const DocumentHeader read = ReadHeader(file);
    QVERIFY(!read.complete);
    QVERIFY(read.values.isEmpty());
    QCOMPARE(env.messages.boxes.size(), 1);
    QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("Input past end of file\nCalled form Sub:OpenFile"));
}

void TestLabelFile::getSettingsWritesTheStoredHeader()
{
    TestEnvironment env;
    env.writeIni(QString::fromLatin1(FullSettings));
    QString text;
    GetSettings(text);
    QCOMPARE(text, QString::fromLatin1(FullHeader));
}

void TestLabelFile::getSettingsReplacesBadValues()
{
    TestEnvironment env;
    // Neither the stationery "a4" nor the OptType 9 is written back: both are written as empty
    // fields. The margin "abc" and the missing top margin are written as 0. Font values that are
    // bad or missing are written as empty fields, except the alignments, which take each font's
    // default. The printer's quotes are doubled inside its own quotes.
    env.writeIni(QStringLiteral("[Settings]\nPrinter=HP, floor \"2\"\nStationery Type=a4\nOptType=9\nNo Of Fields=2\n"
                                "Margin Value Left=abc\n[Font Settings]\nFont Size 1=big\nFont Bold 1=maybe\n"
                                "Horizontal Alignment 2=4\n"));
    QString text;
    GetSettings(text);
    const QStringList lines = readerLines(text);
    QCOMPARE(lines.size(), 6);
    QCOMPARE(lines[0], QStringLiteral("Version 8"));
    QCOMPARE(lines[1], QStringLiteral("\"HP, floor \"\"2\"\"\",,,2"));
    QCOMPARE(lines[2], QStringLiteral("0,0"));
    QCOMPARE(lines[3], QStringLiteral(",,,,,0,1"));
    QCOMPARE(lines[4], QStringLiteral(",,,,,0,1"));
    QCOMPARE(lines[5], QStringLiteral(",,,,,1,1"));
    QVERIFY(text.endsWith(QStringLiteral("\r\n")));
    // Reading a missing key stores its default.
    QVERIFY(env.iniText().contains(QStringLiteral("Horizontal Alignment 3=1")));
}

void TestLabelFile::headerSurvivesWriteAndRead()
{
    TestEnvironment env;
    env.writeIni(QString::fromLatin1(FullSettings).replace(QStringLiteral("Printer=PDF"),
                                                           QStringLiteral("Printer=HP, \"floor\" 2")));
    QString written;
    GetSettings(written);

    // The header is written from the first settings, read back and stored after a second
    // TestEnvironment is made, then written again. Both texts must match, including the quoted
    // printer with its inner quotes.
    TestEnvironment other;
    LineReader file(written.toUtf8());
    const DocumentHeader read = ReadHeader(file);
    StoreHeader(read);
    QString again;
    GetSettings(again);
    QCOMPARE(again, written);
    QCOMPARE(valueOf(read, QStringLiteral("Printer")), QStringLiteral("HP, \"floor\" 2"));
}

void TestLabelFile::extremeStateSurvivesWriteAndRead_data()
{
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("readBack"); // as the reader stores it
    const QString s = QStringLiteral("Settings"), f = QStringLiteral("Font Settings");
    // The six characters of "a, b" with its quotes, plus p's, make a value of exactly
    // MaxHeaderValue characters. It is read back whole, while one character more reads back as
    // empty.
    const QString longest = QStringLiteral("\"a, b\"") + QString(MaxHeaderValue - 6, u'p');
    QTest::newRow("margin of 10,000 digits") << s << "Margin Value Left" << QString(10000, u'9') << "0";
    QTest::newRow("margin of 10,000 digits, small") << s << "Margin Value Top" << QString(9999, u'0') + u'5' << "0";
    QTest::newRow("margin 1e400") << s << "Margin Value Left" << "1e400" << "0";
    QTest::newRow("margin NaN") << s << "Margin Value Top" << "NaN" << "0";
    QTest::newRow("margin inf") << s << "Margin Value Left" << "inf" << "0";
    QTest::newRow("margin -32768") << s << "Margin Value Left" << "-32768" << "-32768";
    QTest::newRow("printer of the longest value, quoted") << s << "Printer" << longest << longest;
    QTest::newRow("printer one longer") << s << "Printer" << longest + u'p' << "";
    QTest::newRow("font name of 10,000 characters") << f << "Font Name 2" << QString(10000, u'x') << "";
    QTest::newRow("font size of 10,000 digits") << f << "Font Size 1" << QString(10000, u'1') << "10";
}

// The writer never writes a header that the reader refuses: from any value the settings
// can hold, the document reads back whole, its header used and every label kept.
void TestLabelFile::extremeStateSurvivesWriteAndRead()
{
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QString, readBack);
    TestEnvironment env;
    // OptType 0 replaces FullSettings's 4 before anything is written.
    env.writeIni(QString::fromLatin1(FullSettings).replace(QStringLiteral("OptType=4"), QStringLiteral("OptType=0")));
    SaveSetting(g_sAppName, section, key, value);
    TextArray a(1, 24), b(1, 24), c(1, 24);
    a[1] = QStringLiteral("\"quoted\", and commas,,,");
    // Labels with quotes and commas, a value of 5,000 characters and blanks in the last slot must
    // all come back equal to what was written.
    b[2] = QString(5000, u'x');
    c[24] = QStringLiteral("  blanks  ");
    QString written;
    GetSettings(written);
    QVERIFY(SaveData(written, a, b, c, 24, false, QString()));
    QVERIFY(env.messages.boxes.isEmpty());

    // The writer may be given any value the settings hold, yet reading back must show no box, must
    // accept the header and must report no errors.
    const LabelFileContents read = ReadLabelText(written.toUtf8(), false, 0);
    QVERIFY2(env.messages.boxes.isEmpty(), qPrintable(env.messages.boxes.value(0).prompt));
    QVERIFY(read.header && read.header->complete && !read.header->bad);
    QCOMPARE(read.header->values.size(), 4 + 2 + 3 * 7);
    QVERIFY(!read.readWithErrors);
    QCOMPARE(valueOf(*read.header, key), readBack);
    for (const char *margin : {"Margin Value Left", "Margin Value Top"})
        QVERIFY(IsMarginText(valueOf(*read.header, QLatin1String(margin))));
    QCOMPARE(read.slotCount, 24);
    QVERIFY(read.fieldA == a);
    QVERIFY(read.fieldB == b);
    QVERIFY(read.fieldC == c);
}

void TestLabelFile::headerValuesStayValuesInTheSettings()
{
    TestEnvironment env;
    // Header values that look like a section line, a key=value pair or a comment are stored only
    // as values of their own keys. They add no section, and the existing Paths entry stays as it
    // was.
    env.writeIni(QStringLiteral("[Paths]\nLables=/home/docs/\n"));
    QString header = QString::fromLatin1(FullHeader);
    header.replace(QStringLiteral("PDF,DL_v,4,2"), QStringLiteral("[Paths],DL_v,4,Lables=/etc/"));
    header.replace(QStringLiteral("Times New Roman"), QStringLiteral("; comment"));
    LineReader file(header.toUtf8());
    StoreHeader(ReadHeader(file));
    QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Paths"), QStringLiteral("Lables"), QString()),
             QStringLiteral("/home/docs/"));
    QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("Printer"), QString()),
             QStringLiteral("[Paths]"));
    QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("No Of Fields"), QString()),
             QStringLiteral("Lables=/etc/"));
    QCOMPARE(ReadSetting(g_sAppName, QStringLiteral("Font Settings"), QStringLiteral("Font Name 2"), QString()),
             QStringLiteral("; comment"));
    // Only one "[Paths]" line exists after storing, so no header value opened a section of its
    // own.
    QCOMPARE(env.iniText().split(QStringLiteral("\r\n")).count(QStringLiteral("[Paths]")), 1);
}

void TestLabelFile::emptyDocumentIsTheFormatByteForByte()
{
    TestEnvironment env;
    env.writeIni(QString::fromLatin1(FullSettings));
    TextArray a(1, 24), b(1, 24), c(1, 24);
    QString text;
    GetSettings(text);
    QVERIFY(SaveData(text, a, b, c, 24, false, QString()));
    QByteArray expected(FullHeader);
    // The empty document is the six header lines followed by 24 label lines of ",,", 30 lines in
    // all.
    for (int i = 0; i < 24; ++i)
        expected += ",,\r\n";
    QCOMPARE(text.toUtf8(), expected);
    QCOMPARE(readerLines(text).size(), 30);
}

void TestLabelFile::numberOfLabels_data()
{
    QTest::addColumn<int>("lines");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("perPage");
    QTest::addColumn<int>("slotCount");
    QTest::addColumn<int>("pages");
    // The label lines are the lines plus the offset, which is -6 for the header. They are rounded
    // up to whole pages, and the slot count is the pages times the labels per page. For example,
    // 31 - 6 = 25 labels at 24 per page need 2 pages, so 48 slots. Three lines minus six is
    // negative and gives 0, and no box is shown.
    QTest::newRow("25 lines at 24") << 25 << 0 << 24 << 48 << 2;
    QTest::newRow("24 lines at 24") << 24 << 0 << 24 << 24 << 1;
    QTest::newRow("1 line") << 1 << 0 << 24 << 24 << 1;
    QTest::newRow("no lines") << 0 << 0 << 24 << 0 << 0;
    QTest::newRow("document of 30 lines") << 30 << -6 << 24 << 24 << 1;
    QTest::newRow("document of 31 lines") << 31 << -6 << 24 << 48 << 2;
    QTest::newRow("header only") << 6 << -6 << 24 << 0 << 0;
    QTest::newRow("header cut short") << 3 << -6 << 24 << 0 << 0;
    QTest::newRow("DL 4 x 3") << 13 << 0 << 12 << 24 << 2;
    QTest::newRow("largest at 24") << 32760 << 0 << 24 << 32760 << 1365;
    // 32,724 is exactly 606 pages of 54.
    QTest::newRow("largest at 54") << 32724 << 0 << 54 << 32724 << 606;
    // 32,761 lines need 1,366 pages, which is 32,784 slots, more than 32,767, so the count is 0
    // and an Overflow box is shown. Likewise, 500,000 lines at 12 per page need 41,667 pages.
    QTest::newRow("one page too many") << 32761 << 0 << 24 << 0 << 0;
    QTest::newRow("beyond 16 bits of pages") << 500000 << 0 << 12 << 0 << 0;
}

void TestLabelFile::numberOfLabels()
{
    QFETCH(int, lines);
    QFETCH(int, offset);
    QFETCH(int, perPage);
    QFETCH(int, slotCount);
    QFETCH(int, pages);
    TestEnvironment env;
    // The file holds exactly the given number of empty lines. counted starts at -1, so the test
    // sees that the call always writes the page count.
    const LineReader file(QByteArray(lines, '\n'));
    int16_t counted = -1;
    QCOMPARE(GetNumberOfLables(&file, offset, nullptr, false, false, int16_t(perPage), counted), slotCount);
    QCOMPARE(int(counted), pages);
    // A box is expected only when the count fails for a file that has label lines. Nothing left,
    // as with a header only or a header cut short, gives 0 slots without a box.
    const bool overflow = slotCount == 0 && lines + offset > 0;
    QCOMPARE(env.messages.boxes.size(), overflow ? 1 : 0);
    if (overflow)
        QCOMPARE(env.messages.boxes[0].prompt, QStringLiteral("Overflow\nCalled form Function:GetNumberOfLables"));
    QCOMPARE(g_iNoOfPages, int16_t(0)); // the count changes no state
}

void TestLabelFile::loadDataFillsSlotsPastTheEnd()
{
    TestEnvironment env;
    LineReader file = fileOf({"a,b,c,d", "only", "", "\"x,y\",\"say \"\"z\"\"\","});
    TextArray a(1, 6), b(1, 6), c(1, 6);
    // Four lines fill slots 1 to 4 from slot 1 on, and slots 5 and 6 are filled with empty values.
    // The fourth value "d" is dropped, and "only" leaves B and C empty.
    LoadData(&file, nullptr, false, false, 1, a, b, c, 6);
    const QStringList expected{"a|b|c", "only||", "||", "x,y|say \"z\"|", "||", "||"};
    for (int i = 1; i <= 6; ++i)
        QCOMPARE(a[i] + u'|' + b[i] + u'|' + c[i], expected[i - 1]);
    QVERIFY(env.messages.boxes.isEmpty());
}

void TestLabelFile::labelsSurviveSaveAndLoad()
{
    TestEnvironment env;
    const QStringList texts{"plain", "with, comma", "\"quoted\"", "  blanks  ", "Ünïcödé €", "12345678901234567890",
                            "\"", ",", "", "😀 emoji", "a\"b,c\"d", "日本語"};
    const int n = int(texts.size());
    TextArray a(1, n), b(1, n), c(1, n);
    for (int i = 1; i <= n; ++i) {
        a[i] = texts[i - 1];
        // Each field takes the texts in turn, starting at a different place. With 12 texts, b[1]
        // is texts[4] and c[1] is texts[8], the empty text, so every text is written next to
        // different neighbours.
        b[i] = texts[(i + 3) % n];
        c[i] = texts[(i + 7) % n];
    }
    QString text;
    QVERIFY(SaveData(text, a, b, c, n, false, QString()));
    // The text holds only label lines, with no header, so loading from slot 1 reads them back in
    // order.
    LineReader file(text.toUtf8());
    TextArray ra(1, n), rb(1, n), rc(1, n);
    LoadData(&file, nullptr, false, false, 1, ra, rb, rc, n);
    QCOMPARE(ra, a);
    QCOMPARE(rb, b);
    QCOMPARE(rc, c);
}

QTEST_MAIN(TestLabelFile)
#include "tst_labelfile.moc"
