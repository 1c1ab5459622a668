/*
 * Tests the auto-repeat sequence generators, which write a run of label texts into a TextArray:
 * numbering with a format entry and texts around each number, cycling month and day names, and
 * trimmed, cut text. Each `_data` function builds rows, and its test fetches them, runs the
 * generator into a fresh 1-based TextArray and compares the whole array through `elements`. Tests
 * also cover reading a tab count, the field character limits and the job arrays. `initTestCase`
 * loads the month and day tables once, and `nameTables`, `names` and `upperCaseRoundTrip` read
 * `g_asMonthNames`/`g_asDayNames` afterwards, so they depend on it.
 */
#include "autorepeat/AutoRepeatJob.h"
#include "autorepeat/AutoRepeatWizardState.h"
#include "autorepeat/NameTables.h"
#include "autorepeat/Sequences.h"
#include "core/FieldLimits.h"

#include <QtTest>

namespace {

// Walks from lower() to upper() inclusive, so unwritten slots show up as empty strings and a
// refused generator can be told apart from a partial write.
QStringList elements(const TextArray &a)
{
    QStringList list;
    for (int k = a.lower(); k <= a.upper(); ++k)
        list << a[k];
    return list;
}

// Expected rows are written as one '|'-joined literal; no expected text contains '|'.
QStringList split(const char *joined) { return QString::fromUtf8(joined).split(u'|'); }

} // namespace

class TestSequences : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before any test; without it the name tables read by later tests would not be
    // filled.
    void initTestCase()
    {
        LoadMonthNames();
        LoadDayNames();
    }

    void numbering_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        // Entry 0 adds no padding, and entry 1 pads to at least 2 digits: "8" gives 08, 09, 10,
        // 11, and "98" grows to 100 instead of being cut.
        QTest::newRow("plain, texts around kept") << "1" << 0 << "Nr. " << "A" << 3 << split("Nr. 1A|Nr. 2A|Nr. 3A");
        QTest::newRow("two digits with text before") << "8" << 1 << "No. " << "" << 4 << split("No. 08|No. 09|No. 10|No. 11");
        QTest::newRow("digits never cut") << "98" << 1 << "" << "" << 3 << split("98|99|100");
        // With a width, the sign comes first and the zeros pad the digits after it: -2 at entry 2
        // (3 digits) gives -002, then zero becomes 000.
        QTest::newRow("negative: sign, then zeros") << "-2" << 2 << "" << "" << 4 << split("-002|-001|000|001");
        QTest::newRow("negative without width") << "-2" << 0 << "" << "" << 3 << split("-2|-1|0");
        QTest::newRow("negative without width, texts kept") << "-1" << 0 << "(" << ")" << 2 << split("(-1)|(0)");
        // A first value that is not a number (letters, empty) starts the count at 1.
        QTest::newRow("letters start at 1") << "abc" << 0 << "" << "" << 2 << split("1|2");
        QTest::newRow("empty starts at 1") << "" << 1 << "" << "" << 2 << split("01|02");
        // Halves go to the even neighbour: 7.5 starts at 8 and 6.5 at 6.
        QTest::newRow("7.5 starts at 8") << "7.5" << 0 << "" << "" << 2 << split("8|9");
        QTest::newRow("6.5 starts at 6") << "6.5" << 0 << "" << "" << 2 << split("6|7");
        QTest::newRow("fifteen digits") << "1" << 14 << "" << "" << 1 << split("000000000000001");
        QTest::newRow("blanks of the texts kept") << "5" << 1 << " <" << "> " << 1 << split(" <05> ");
        // Only the first number must fit 32 bits; counting goes on past 2147483647 without
        // wrapping.
        QTest::newRow("past the 32-bit top") << "2147483646" << 0 << "" << "" << 3
                                             << split("2147483646|2147483647|2147483648");
        // The lowest 32-bit number has 10 digits, so entry 11 (12 digits) adds two zeros after the
        // sign.
        QTest::newRow("lowest 32-bit number") << "-2147483648" << 11 << "" << "" << 2
                                              << split("-002147483648|-002147483647");
    }
    void numbering()
    {
        QFETCH(QString, first);
        QFETCH(int, entry);
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, count);
        QFETCH(QStringList, expected);

        // Indexes 1..count, one slot per label of the run.
        TextArray out(1, count);
        QVERIFY(GenerateNumbering(first, NumberFormatEntries().at(entry), before, after, int16_t(count), out));
        QCOMPARE(elements(out), expected);
    }

    // A first number beyond 32 bits is refused and nothing is written.
    void numberingFirstOutOfRange_data()
    {
        QTest::addColumn<QString>("first");
        QTest::newRow("one above") << "2147483648";
        QTest::newRow("one below") << "-2147483649";
        // "1e12" is read as a number, but it lies beyond 32 bits and is refused like the rows
        // above; "1e400" cannot even be held in a double.
        QTest::newRow("exponent") << "1e12";
        QTest::newRow("beyond a double") << "1e400";
    }
    void numberingFirstOutOfRange()
    {
        QFETCH(QString, first);
        TextArray out(1, 2);
        out[1] = QStringLiteral("kept");
        // The refused call must leave slot 1's "kept" and slot 2's empty text as they were.
        QVERIFY(!GenerateNumbering(first, NumberFormatEntries().at(1), {}, {}, 2, out));
        QCOMPARE(elements(out), QStringList({"kept", ""}));
    }

    void formatEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");

        const char *const texts[] = {
            "No, I donot require any number formatting.",
            "Make each number at least 2 digits long - eg 01",
            "Make each number at least 3 digits long - eg 001",
            "Make each number at least 4 digits long - eg 0001",
            "Make each number at least 5 digits long - eg 00001",
            "Make each number at least 6 digits long - eg 000001",
            "Make each number at least 7 digits long - eg 0000001",
            "Make each number at least 8 digits long - eg 00000001",
            "Make each number at least 9 digits long - eg 000000001",
            "Make each number at least 10 digits long - eg 0000000001",
            "Make each number at least 11 digits long - eg 00000000001",
            "Make each number at least 12 digits long - eg 000000000001",
            "Make each number at least 13 digits long - eg 0000000000001",
            "Make each number at least 14 digits long - eg 00000000000001",
            "Make each number at least 15 digits long - eg 000000000000001",
        };
        // Entry 0 has width 0 and entry i has width i+1, so entry 1 is 2 digits and entry 14 is
        // 15.
        for (int i = 0; i < 15; ++i)
            QTest::addRow("entry %d", i) << i << QString::fromLatin1(texts[i]) << (i == 0 ? 0 : i + 1);
    }
    void formatEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, text);
        QFETCH(int, width);
        const QStringList entries = NumberFormatEntries();
        QCOMPARE(entries.size(), 15);
        QCOMPARE(entries.at(entry), text);
        // The width is read back from the entry's own text, so the list and the width reader must
        // agree.
        QCOMPARE(NumberWidthOf(text), width);
    }

    void tabCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("value");

        // A tab count is rounded first, then held to 1..32766: 0.5 rounds to 0 and 32767 is one
        // too many, so both are OutOfRange. Non-numeric text, including a decimal comma, is
        // NotNumeric.
        QTest::newRow("12") << "12" << int(WholeNumber::InRange) << 12;
        QTest::newRow("blanks around") << " 25 " << int(WholeNumber::InRange) << 25;
        QTest::newRow("12.5 is 12") << "12.5" << int(WholeNumber::InRange) << 12;
        QTest::newRow("1.5 is 2") << "1.5" << int(WholeNumber::InRange) << 2;
        QTest::newRow("32766") << "32766" << int(WholeNumber::InRange) << 32766;
        QTest::newRow("32766.5 is 32766") << "32766.5" << int(WholeNumber::InRange) << 32766;
        QTest::newRow("0") << "0" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("0.5 is 0") << "0.5" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("-3") << "-3" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("32767") << "32767" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("40000") << "40000" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("9e99") << "9e99" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("1e400") << "1e400" << int(WholeNumber::OutOfRange) << 0;
        QTest::newRow("letters") << "abc" << int(WholeNumber::NotNumeric) << 0;
        QTest::newRow("empty") << "" << int(WholeNumber::NotNumeric) << 0;
        QTest::newRow("decimal comma") << "1,5" << int(WholeNumber::NotNumeric) << 0;
    }
    void tabCount()
    {
        QFETCH(QString, text);
        QFETCH(int, kind);
        QFETCH(int, value);
        const WholeNumber n = ReadTabCount(text);
        QCOMPARE(int(n.kind), kind);
        // The value is compared only for InRange; the other kinds carry no meaningful value.
        if (n.kind == WholeNumber::InRange)
            QCOMPARE(n.value, value);
    }

    void nameTables_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<int>("style");
        QTest::addColumn<QStringList>("names");

        // Style numbers 1 to 4 are English full, Afrikaans full, English abbreviated and Afrikaans
        // abbreviated, matching `styleCaptions`.
        QTest::newRow("months English full") << true << 1
            << split("January|February|March|April|May|June|July|August|September|October|November|December");
        QTest::newRow("months Afrikaans full") << true << 2
            << split("Januarie|Februarie|Maart|April|Mei|Junie|Julie|Augustus|September|Oktober|November|Desember");
        QTest::newRow("months English abbreviated") << true << 3
            << split("Jan.|Feb.|Mar.|Apr.|May|Jun.|Jul.|Aug.|Sep.|Oct.|Nov.|Dec.");
        QTest::newRow("months Afrikaans abbreviated") << true << 4
            << split("Jan.|Feb.|Mrt.|Apr.|Mei|Jun.|Jul.|Aug.|Sep.|Okt.|Nov.|Des.");
        QTest::newRow("days English full") << false << 1
            << split("Monday|Tuesday|Wednesday|Thursday|Friday|Saturday|Sunday");
        QTest::newRow("days Afrikaans full") << false << 2
            << split("Maandag|Dinsdag|Woensdag|Donderdag|Vrydag|Saterdag|Sondag");
        QTest::newRow("days English abbreviated") << false << 3 << split("Mon.|Tues.|Wed.|Thur.|Fri.|Sat.|Sun.");
        QTest::newRow("days Afrikaans abbreviated") << false << 4 << split("Ma.|Di.|Wo.|Do.|Vr.|Sat.|Son.");
    }
    void nameTables()
    {
        QFETCH(bool, months);
        QFETCH(int, style);
        QFETCH(QStringList, names);
        QStringList stored;
        // The tables are 1-based: months use 1..12 and days 1..7, so index 0 is never read.
        for (int i = 1; i <= (months ? 12 : 7); ++i)
            stored << (months ? g_asMonthNames[style][i] : g_asDayNames[style][i]);
        QCOMPARE(stored, names);
    }

    void styleCaptions()
    {
        QCOMPARE(NameStyleCaption(1), QStringLiteral("English Full Word"));
        QCOMPARE(NameStyleCaption(2), QStringLiteral("Afrikaans Full Word"));
        QCOMPARE(NameStyleCaption(3), QStringLiteral("English Abbreviated"));
        QCOMPARE(NameStyleCaption(4), QStringLiteral("Afrikaans Abbreviated"));
    }

    void names_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<int>("style");
        QTest::addColumn<QList<int>>("ticked");
        QTest::addColumn<bool>("upperCase");
        QTest::addColumn<int>("count");
        QTest::addColumn<QStringList>("expected");

        // The ticked names repeat in order until every label has one: four quarters over 6 labels
        // give Jan., Apr., Jul., Oct., Jan., Apr.
        QTest::newRow("quarters, English abbreviated") << true << 3 << QList<int>{1, 4, 7, 10} << false << 6
                                                       << split("Jan.|Apr.|Jul.|Oct.|Jan.|Apr.");
        QTest::newRow("all days, Afrikaans full") << false << 2 << QList<int>{1, 2, 3, 4, 5, 6, 7} << false << 9
            << split("Maandag|Dinsdag|Woensdag|Donderdag|Vrydag|Saterdag|Sondag|Maandag|Dinsdag");
        // Capitals come from converting the captions before picking, so Sat. and Son. become SAT.
        // and SON.
        QTest::newRow("weekend in capitals, Afrikaans abbreviated") << false << 4 << QList<int>{6, 7} << true << 3
                                                                    << split("SAT.|SON.|SAT.");
        QTest::newRow("only May") << true << 1 << QList<int>{5} << false << 3 << split("May|May|May");
        QTest::newRow("more names than labels") << true << 1 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}
                                                << false << 5 << split("January|February|March|April|May");
    }
    void names()
    {
        QFETCH(bool, months);
        QFETCH(int, style);
        QFETCH(QList<int>, ticked);
        QFETCH(bool, upperCase);
        QFETCH(int, count);
        QFETCH(QStringList, expected);

        QStringList captions;
        for (int i = 1; i <= (months ? 12 : 7); ++i)
            captions << (months ? g_asMonthNames[style][i] : g_asDayNames[style][i]);
        // The return value counts the captions that changed; here every shown caption changes.
        if (upperCase)
            QCOMPARE(ConvertNameCaptions(captions, true, int(captions.size())), int(captions.size()));
        QStringList tickedNames;
        // Ticked numbers are 1-based box positions, hence the i - 1.
        for (int i : ticked)
            tickedNames << captions.at(i - 1);

        TextArray out(1, count);
        QVERIFY(GenerateNames(tickedNames, int16_t(count), out));
        QCOMPARE(elements(out), expected);
    }

    void nothingTicked()
    {
        TextArray out(1, 2);
        out[2] = QStringLiteral("kept");
        // With nothing ticked, the generator refuses and writes nothing, so slot 2 keeps "kept".
        QVERIFY(!GenerateNames({}, 2, out));
        QCOMPARE(elements(out), QStringList({"", "kept"}));
    }

    // Capitals and back give every stored name exactly; other captions are left alone.
    void upperCaseRoundTrip_data()
    {
        QTest::addColumn<bool>("months");
        QTest::addColumn<int>("style");
        for (int style = 1; style <= 4; ++style) {
            QTest::addRow("months %d", style) << true << style;
            QTest::addRow("days %d", style) << false << style;
        }
    }
    void upperCaseRoundTrip()
    {
        QFETCH(bool, months);
        QFETCH(int, style);
        const int shown = months ? 12 : 7;
        QStringList captions;
        for (int i = 1; i <= shown; ++i)
            captions << (months ? g_asMonthNames[style][i] : g_asDayNames[style][i]);
        const QStringList stored = captions;
        // Captions past the shown count stand for other controls and must come through both
        // conversions unchanged.
        captions << QStringLiteral("Select All") << QStringLiteral("Upper Case all text") << QString();

        QCOMPARE(ConvertNameCaptions(captions, true, shown), shown);
        for (int i = 0; i < shown; ++i)
            QCOMPARE(captions.at(i), stored.at(i).toUpper());
        // The count is of captions actually changed, so converting captions that are already in
        // capitals gives 0.
        QCOMPARE(ConvertNameCaptions(captions, true, shown), 0); // already in capitals
        // Converting back restores each stored name exactly, including mixed forms such as "Tues."
        // and "Ma.", not just a first capital.
        QCOMPARE(ConvertNameCaptions(captions, false, shown), shown);
        QCOMPARE(captions.mid(0, shown), stored);
        QCOMPARE(captions.mid(shown), QStringList({"Select All", "Upper Case all text", ""}));
    }

    void upperCaseStopsAfterTheShownBoxes()
    {
        QStringList captions{"Jan.", "Feb.", "Mar."};
        // Only the first `shown` captions are converted ("Mar." stays). A shown count larger than
        // the list stops at its end, as the days case returns 3.
        QCOMPARE(ConvertNameCaptions(captions, true, 2), 2);
        QCOMPARE(captions, QStringList({"JAN.", "FEB.", "Mar."}));
        QStringList days{"MA.", "SAT.", "TUES."};
        QCOMPARE(ConvertNameCaptions(days, false, 7), 3);
        QCOMPARE(days, QStringList({"Ma.", "Sat.", "Tues."}));
    }

    void text_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("expected");

        // Outer blanks are trimmed before the cut, so leading spaces do not use up the limit: "
        // 123456789012" keeps its first 10 digits.
        QTest::newRow("outer blanks go, inner stay") << "  File  one " << 20 << "File  one";
        QTest::newRow("cut to field C") << "12345678901234567890" << 10 << "1234567890";
        QTest::newRow("cut after trimming") << "   123456789012" << 10 << "1234567890";
        QTest::newRow("shorter unchanged") << "Tax" << 20 << "Tax";
        QTest::newRow("empty") << "" << 20 << "";
    }
    void text()
    {
        QFETCH(QString, input);
        QFETCH(int, limit);
        QFETCH(QString, expected);
        TextArray out(1, 3);
        // The same trimmed text goes to each of the 3 labels.
        GenerateText(input, int16_t(limit), 3, out);
        QCOMPARE(elements(out), QStringList({expected, expected, expected}));
    }

    void fieldLimits_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<int>("fields");
        QTest::addColumn<int>("limit");
        // Field A allows 20 characters. B allows 20 with two fields and 10 with three, and C
        // allows 10.
        QTest::newRow("A of 1") << 1 << 1 << 20;
        QTest::newRow("A of 3") << 1 << 3 << 20;
        QTest::newRow("B of 2") << 2 << 2 << 20;
        QTest::newRow("B of 3") << 2 << 3 << 10;
        QTest::newRow("C of 3") << 3 << 3 << 10;
    }
    void fieldLimits()
    {
        QFETCH(int, field);
        QFETCH(int, fields);
        QFETCH(int, limit);
        QCOMPARE(FieldCharLimit(int16_t(field), int16_t(fields)), limit);
    }

    void jobArrays()
    {
        // A new job sets the label count and sizes the three job arrays to it. `AutoRepeatArrayOf`
        // maps 1..3 to the A, B and C arrays themselves, not to copies.
        NewAutoRepeatJob(3);
        AutoRepeatArrayOf(2)[3] = QStringLiteral("b3");
        QCOMPARE(g_iAutoRepNoOfTabs, 3);
        QCOMPARE(g_asAutoRepFieldB[3], QStringLiteral("b3"));
        QCOMPARE(&AutoRepeatArrayOf(1), &g_asAutoRepFieldA);
        QCOMPARE(&AutoRepeatArrayOf(3), &g_asAutoRepFieldC);
        // A second job clears the earlier contents: B's "b3" is gone and only two empty slots
        // remain.
        NewAutoRepeatJob(2);
        QCOMPARE(elements(g_asAutoRepFieldB), QStringList({"", ""}));
    }
};

// No application object is created; these tests need none.
QTEST_APPLESS_MAIN(TestSequences)
#include "tst_sequences.moc"
