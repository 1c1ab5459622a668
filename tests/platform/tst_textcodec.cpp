/*
 * Checks that ByteLines splits bytes into lines at CR, LF or CR LF and decodes each line by
 * itself. A line is read as UTF-8 when its bytes are valid UTF-8, and otherwise as Windows-1252,
 * one character per byte. Only a byte-order mark at the very start of the text is dropped. next()
 * hands out one line per call and returns false once none remain. count() gives the number of
 * lines in the whole text, and taken() gives how many lines next() has handed out so far.
 */
#include "platform/TextCodec.h"

#include <QTest>

class TestTextCodec : public QObject
{
    Q_OBJECT

private slots:
    // Each row pairs raw bytes with the lines they must give. Because the encoding is chosen line
    // by line, a Windows-1252 line among UTF-8 lines changes only itself.
    void decodesEachLineOnItsOwn_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("ASCII") << QByteArray("a,b\r\nc") << QStringList{"a,b", "c"};
        // Valid UTF-8 with two-, three- and four-byte sequences, the last one outside the Basic
        // Multilingual Plane, so the whole line reads as UTF-8.
        QTest::newRow("UTF-8") << QByteArray("\xC3\x85lesund \xE2\x82\xAC \xF0\x9F\x98\x80") << QStringList{u"Ålesund € 😀"_qs};
        // The byte E9 followed by a blank is no valid UTF-8, so the whole line falls back and its
        // bytes above 0x7F map as the expected text shows.
        QTest::newRow("Windows-1252") << QByteArray("caf\xE9 \x80\x96") << QStringList{u"café €–"_qs};
        // Three different line ends in one text. The final lone CR only ends the last line and
        // adds no empty fourth one.
        QTest::newRow("one 1252 line between UTF-8 lines")
            << QByteArray("\xC3\x85\r\ncaf\xE9\n\xC3\x85\r") << QStringList{u"Å"_qs, u"café"_qs, u"Å"_qs};
        // The mark at the start is dropped, yet the second line is still judged by itself, as
        // Windows-1252.
        QTest::newRow("BOM dropped, later lines still by line")
            << QByteArray("\xEF\xBB\xBF\xC3\xA9\r\n\xE9") << QStringList{u"é"_qs, u"é"_qs};
        // Only the text's own leading mark is dropped; every other U+FEFF is a character.
        QTest::newRow("second mark at the start kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF" "a") << QStringList{u"\uFEFFa"_qs};
        // A mark that opens a later line belongs to that line's text and is kept, one or two of
        // them alike.
        QTest::newRow("mark at the start of a later line kept")
            << QByteArray("a\r\n\xEF\xBB\xBF\xC3\xA9\r\n\xEF\xBB\xBF\xEF\xBB\xBF" "b")
            << QStringList{u"a"_qs, u"\uFEFFé"_qs, u"\uFEFF\uFEFFb"_qs};
        // The line end splits a two-byte sequence, so neither half is valid UTF-8 alone and both
        // lines fall back to one character per byte.
        QTest::newRow("sequence cut by the line end") << QByteArray("\xC3\r\n\xA9") << QStringList{u"Ã"_qs, u"©"_qs};
        // Not UTF-8, so the line is Windows-1252 byte by byte.
        QTest::newRow("overlong slash") << QByteArray("\xC0\xAF") << QStringList{u"À¯"_qs};
        // Well-formed bit patterns that strict UTF-8 still forbids make the decoder reject the
        // line rather than produce a character.
        QTest::newRow("encoded surrogate") << QByteArray("\xED\xA0\x80") << QStringList{u"í\u00A0€"_qs};
        QTest::newRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QStringList{u"ô\u0090€€"_qs};
        // Bytes with no Windows-1252 character pass through as the code points of the same value.
        QTest::newRow("unassigned 1252 bytes") << QByteArray("\x81\x8D") << QStringList{u"\u0081\u008D"_qs};
    }
    // Collects lines until next() returns false and compares the whole list, so an extra or a
    // missing line fails as surely as a wrong one.
    void decodesEachLineOnItsOwn()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        ByteLines text(bytes);
        QStringList read;
        // One string is reused for every call, so next() must replace its content rather than
        // append to it, or every line after the first would compare unequal.
        for (QString line; text.next(line);)
            read << line;
        QCOMPARE(read, lines);
    }

    // Line splitting, plus the count of lines, which is checked before and after the text is read.
    void byteLinesReadAndCount_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("no end on last") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // A lone CR ends a line, and the final CR ends "b" without opening an empty line.
        QTest::newRow("CR alone") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        // The second LF ends an empty line of its own; the last LF only closes it.
        QTest::newRow("LF alone, empty line kept") << QByteArray("a\nb\n\n") << QStringList{"a", "b", ""};
        // CR ends "a", then the CR LF pair ends an empty line as one line end.
        QTest::newRow("CR then CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
        // A text that holds only the mark has no lines at all, just like an empty one.
        QTest::newRow("BOM only") << QByteArray("\xEF\xBB\xBF") << QStringList{};
        QTest::newRow("mixed encodings") << QByteArray("\xE9\r\n\xC3\xA9") << QStringList{"é", "é"};
        // The first mark is the text's own and is dropped. The second, and the one that opens the
        // next line, are characters.
        QTest::newRow("marks of lines kept") << QByteArray("\xEF\xBB\xBF\xEF\xBB\xBF[A]\r\n\xEF\xBB\xBFk=1")
                                             << QStringList{u"\uFEFF[A]"_qs, u"\uFEFFk=1"_qs};
    }
    // Reads one line, then asks for the count, then reads the rest, so count() is shown not to
    // depend on the reading position.
    void byteLinesReadAndCount()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        ByteLines text(bytes);
        QString line;
        // next() is true exactly when the text has at least one line.
        QVERIFY(text.next(line) == !lines.isEmpty());
        QCOMPARE(text.count(), qint64(lines.size())); // counts from the start, whatever was read
        QStringList read;
        if (!lines.isEmpty()) {
            read << line;
            while (text.next(line))
                read << line;
        }
        QCOMPARE(read, lines);
        // After every line has been read, taken() equals the number of lines.
        QCOMPARE(text.taken(), qint64(lines.size()));
    }
};

// Runs the slots without creating an application object; ByteLines needs none.
QTEST_APPLESS_MAIN(TestTextCodec)
#include "tst_textcodec.moc"
