/*
 * Tests the margin model through the program's globals and an INI file that TestEnvironment
 * provides. It covers stationery keys and descriptions, whether default margins exist, loading and
 * storing default and current margins, which texts count as a margin, arrow-key stepping and the
 * preview frames. Each settings case seeds the stationery type and layout with start, then
 * compares the INI text before and after to show which calls write and which only read. Default
 * margins sit in "Margin Settings" under a key ending in the stationery code, current margins in
 * "Settings", and preview frame positions in "Margin Settings" as MarginLeftN and MarginTopN.
 */
#include "core/Stationery.h"
#include "printing/Margins.h"
#include "printing/PrintState.h"
#include "support/TestEnvironment.h"

#include <QTest>

namespace {

// The settings a case starts from: the stationery in memory and the INI file as given.
void start(TestEnvironment &env, const QString &stationery, int layout, const QString &ini)
{
    env.writeIni(ini);
    g_sStationeryType = stationery;
    // The layout arrives as int so the data tables can hold numbers no layout has, such as -1 or
    // 7, and is narrowed to the 16-bit width of g_iOptType.
    g_iOptType = int16_t(layout);
}

QString stored(const QString &section, const QString &key)
{
    return ReadStoredSetting(g_sAppName, section, key).value_or(u"<none>"_qs);
}

// A fractional left and a negative top: loaded as defaults they become 6 and -2, because halves
// round to the even whole number (5.5 → 6, -2.5 → -2).
const QString kDefaultsA4_9 = u"[Margin Settings]\nDefault Left Margin - A4_9=5.5\nDefault Top Margin - A4_9=-2.5\n"_qs;
// Two different whole numbers, so a swap of left and top would show in the DL cases.
const QString kDefaultsDL_h = u"[Margin Settings]\nDefault Left Margin - DL_h=7\nDefault Top Margin - DL_h=11\n"_qs;

} // namespace

class TestMargins : public QObject
{
    Q_OBJECT

private slots:
    // Layouts 0 and 1 give the key A4_8 whatever the stationery type, as the DL_v row with layout
    // 1 shows, and layout 3 gives A4_9. Layouts 4 and 5 give their DL code only with the matching
    // DL type. Any other pairing has no key and the description "0".
    void stationeryDescription_data()
    {
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("description");
        QTest::newRow("A4 8 rows") << "A4" << 0 << "A4_8" << "A4 (8 rows)";
        QTest::newRow("A4 8 rows, any type") << "DL_v" << 1 << "A4_8" << "A4 (8 rows)";
        QTest::newRow("A4 9 rows") << "A4" << 3 << "A4_9" << "A4 (9 rows)";
        QTest::newRow("DL upright") << "DL_v" << 4 << "DL_v" << "DL_v";
        QTest::newRow("DL across") << "DL_h" << 5 << "DL_h" << "DL_h";
        QTest::newRow("DL layout, A4 type") << "A4" << 5 << "" << "0";
        QTest::newRow("unknown layout") << "A4" << 7 << "" << "0";
        QTest::newRow("negative layout") << "DL_v" << -1 << "" << "0";
    }
    void stationeryDescription()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layout);
        QFETCH(QString, key);
        QFETCH(QString, description);
        // A missing key is compared as an empty QString through value_or, matching the "" in the
        // key column.
        QCOMPARE(StationeryKey(stationery, int16_t(layout)).value_or(QString()), key);
        QCOMPARE(GetStationeryDesc(stationery, int16_t(layout)), description);
    }

    // Asking never creates a default margin: the start-up question comes again until the
    // user saves defaults.
    void areMarginsSetUp_data()
    {
        // Layout 2 on A4 reads the A4_9 keys. It counts as set up only when both left and top are
        // stored, and a stored 0 counts. Layout 0 reads A4_8, so A4_9 defaults do not help it. A
        // DL layout on A4 stationery reports set up with nothing stored, while the unknown layout
        // 6 reports not set up even with A4_9 defaults present.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("setUp");
        QTest::newRow("nothing stored") << "A4" << 2 << "" << false;
        QTest::newRow("both stored") << "A4" << 2 << kDefaultsA4_9 << true;
        QTest::newRow("stored as 0") << "A4" << 2
                                     << "[Margin Settings]\nDefault Left Margin - A4_9=0\nDefault Top Margin - A4_9=0\n"
                                     << true;
        QTest::newRow("only the left") << "A4" << 2 << "[Margin Settings]\nDefault Left Margin - A4_9=3\n" << false;
        QTest::newRow("only the top") << "A4" << 2 << "[Margin Settings]\nDefault Top Margin - A4_9=3\n" << false;
        QTest::newRow("another stationery's") << "A4" << 0 << kDefaultsA4_9 << false;
        QTest::newRow("DL across") << "DL_h" << 4 << kDefaultsDL_h << true;
        QTest::newRow("DL layout, A4 type") << "A4" << 5 << "" << true;
        QTest::newRow("unknown layout") << "A4" << 6 << kDefaultsA4_9 << false;
    }
    void areMarginsSetUp()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layout);
        QFETCH(QString, ini);
        QFETCH(bool, setUp);
        TestEnvironment env;
        start(env, stationery, layout, ini);
        const QString before = env.iniText();
        // Asked twice, with the INI compared afterwards: a first call that wrote a default would
        // turn the second answer true and change the text.
        QCOMPARE(AreMarginsSetUp(), setUp);
        QCOMPARE(AreMarginsSetUp(), setUp);
        QCOMPARE(env.iniText(), before);
        // The check shows no message box either way.
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void defaultMargins_data()
    {
        // boxesKept true means LoadedDefaultMargins gives no value, so the dialog boxes keep what
        // they hold. left and top are the whole-millimetre texts expected both in the boxes and,
        // after SetDefaultMargins, in the current margins.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("ini");
        QTest::addColumn<bool>("boxesKept");
        QTest::addColumn<QString>("left"); // whole millimetres, for the boxes and the current margins
        QTest::addColumn<QString>("top");
        QTest::newRow("A4 9 rows, halves to even") << "A4" << 3 << kDefaultsA4_9 << false << "6" << "-2";
        QTest::newRow("nothing stored") << "A4" << 0 << "" << false << "0" << "0";
        // "abc" is not a number and loads as 0, while 4.4 rounds down to 4; each side is read on
        // its own.
        QTest::newRow("not a number") << "A4" << 1
                                      << "[Margin Settings]\nDefault Left Margin - A4_8=abc\nDefault Top Margin - A4_8=4.4\n"
                                      << false << "0" << "4";
        QTest::newRow("DL across: left in left, top in top") << "DL_h" << 5 << kDefaultsDL_h << false << "7" << "11";
        // 1e400 overflows a double and 40000 is beyond the 16-bit range, so neither is a margin
        // and both load as 0.
        QTest::newRow("no margins: beyond any number, beyond 16 bits")
            << "A4" << 1 << "[Margin Settings]\nDefault Left Margin - A4_8=1e400\nDefault Top Margin - A4_8=40000\n"
            << false << "0" << "0";
        // A DL layout on A4 stationery has no key, so the boxes are kept, yet SetDefaultMargins
        // still stores 0 and 0 as the current margins.
        QTest::newRow("DL layout, A4 type") << "A4" << 5 << kDefaultsDL_h << true << "0" << "0";
        QTest::newRow("unknown layout") << "A4" << 8 << kDefaultsA4_9 << false << "0" << "0";
    }
    void defaultMargins()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layout);
        QFETCH(QString, ini);
        QFETCH(bool, boxesKept);
        QFETCH(QString, left);
        QFETCH(QString, top);
        TestEnvironment env;

        start(env, stationery, layout, ini);
        const QString before = env.iniText();
        // Set to true first so the next check proves that loading clears the flag in every case,
        // including those that keep the boxes.
        g_bDefaultMarginsSet = true;
        const std::optional<MarginTexts> boxes = LoadedDefaultMargins();
        QVERIFY(!g_bDefaultMarginsSet);
        QCOMPARE(boxes.has_value(), !boxesKept);
        if (boxes)
            QCOMPARE(*boxes, (MarginTexts{left, top}));
        // Loading only reads; the INI text must be unchanged.
        QCOMPARE(env.iniText(), before);

        SetDefaultMargins();
        QCOMPARE(stored(u"Settings"_qs, u"Margin Value Left"_qs), left);
        QCOMPARE(stored(u"Settings"_qs, u"Margin Value Top"_qs), top);
        // Counting "Default " keys shows that SetDefaultMargins writes only the current margins
        // and adds no default entry.
        QCOMPARE(env.iniText().count(u"Default "_qs), before.count(u"Default "_qs));
    }

    void storeDefaultMargins_data()
    {
        // Default margins are stored as the text typed when it is a margin ("5.5" stays "5.5", not
        // rounded), and as 0 when it is not. For stationery and layout pairs without a key,
        // nothing at all is written.
        QTest::addColumn<QString>("stationery");
        QTest::addColumn<int>("layout");
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("key"); // "" when nothing may be stored
        QTest::addColumn<QString>("storedLeft");
        QTest::addColumn<QString>("storedTop");
        QTest::newRow("as typed") << "A4" << 0 << "5.5" << "-3" << "A4_8" << "5.5" << "-3";
        QTest::newRow("not a number stores 0") << "DL_v" << 4 << "abc" << "" << "DL_v" << "0" << "0";
        // 1e400 overflows and 10,000 digits pass the length limit, so both sides store 0.
        QTest::newRow("no margin stores 0") << "DL_v" << 4 << "1e400" << QString(10000, u'1') << "DL_v" << "0" << "0";
        QTest::newRow("DL layout, A4 type") << "A4" << 5 << "4" << "4" << "" << "" << "";
        QTest::newRow("unknown layout") << "A4" << 9 << "4" << "4" << "" << "" << "";
    }
    void storeDefaultMargins()
    {
        QFETCH(QString, stationery);
        QFETCH(int, layout);
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QString, key);
        QFETCH(QString, storedLeft);
        QFETCH(QString, storedTop);
        TestEnvironment env;
        // A current left margin of 1 is seeded so the test can show that storing defaults leaves
        // it alone.
        start(env, stationery, layout, u"[Settings]\nMargin Value Left=1\n"_qs);
        const QString before = env.iniText();

        StoreDefaultMargins({left, top});
        if (key.isEmpty()) {
            QCOMPARE(env.iniText(), before);
            return;
        }
        QCOMPARE(stored(u"Margin Settings"_qs, u"Default Left Margin - "_qs + key), storedLeft);
        QCOMPARE(stored(u"Margin Settings"_qs, u"Default Top Margin - "_qs + key), storedTop);
        // Once both defaults are stored, the start-up check sees them.
        QVERIFY(AreMarginsSetUp());
        QCOMPARE(stored(u"Settings"_qs, u"Margin Value Left"_qs), u"1"_qs);
    }

    // A missing current left margin reads as "0". StoreMargins judges each side on its own: "-3"
    // is taken, "abc" is refused and the top keeps 12. Accepted texts are kept as typed but
    // without surrounding blanks, so " 5.5" reads back as "5.5" and "1e1" stays "1e1", not 10.
    void currentMargins()
    {
        TestEnvironment env;
        start(env, u"A4"_qs, 0, u"[Settings]\nMargin Value Top=12\n"_qs);
        const QString before = env.iniText();
        QCOMPARE(StoredMargins(), (MarginTexts{u"0"_qs, u"12"_qs}));
        QCOMPARE(env.iniText(), before);

        StoreMargins({u"-3"_qs, u"abc"_qs});
        QCOMPARE(StoredMargins(), (MarginTexts{u"-3"_qs, u"12"_qs}));
        StoreMargins({u" 5.5"_qs, u"1e1"_qs});
        QCOMPARE(StoredMargins(), (MarginTexts{u"5.5"_qs, u"1e1"_qs}));
        // Numbers that are no margin leave the margins as they were.
        StoreMargins({QString(10000, u'7'), u"1e400"_qs});
        // 32767.5 rounds to 32768, one past the 16-bit top, and -32769 is below the bottom; both
        // sides therefore keep 5.5 and 1e1.
        StoreMargins({u"32767.5"_qs, u"-32769"_qs});
        QCOMPARE(StoredMargins(), (MarginTexts{u"5.5"_qs, u"1e1"_qs}));
    }

    // A margin is a number whose whole millimetres fit 16 bits, in a short text.
    void marginTexts_data()
    {
        // Rounding is half to even, so -32768.5 gives -32768 and is accepted, 32767.4 gives 32767,
        // and 32767.5 gives 32768, which is refused. Blanks around the number are allowed. 32
        // characters pass the length limit and 33 do not, even when the value would fit.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("margin");
        QTest::newRow("whole") << "5" << true;
        QTest::newRow("fraction, blanks") << " -2.5 " << true;
        QTest::newRow("exponent") << "1e1" << true;
        QTest::newRow("16-bit edges") << "-32768.5" << true;
        QTest::newRow("top edge") << "32767.4" << true;
        QTest::newRow("rounds beyond") << "32767.5" << false;
        QTest::newRow("below") << "-32769" << false;
        QTest::newRow("1e400") << "1e400" << false;
        QTest::newRow("NaN") << "NaN" << false;
        QTest::newRow("inf") << "inf" << false;
        QTest::newRow("32 characters") << QString(31, u'0') + u'5' << true;
        QTest::newRow("33 characters") << QString(32, u'0') + u'5' << false;
        QTest::newRow("10,000 digits") << QString(10000, u'9') << false;
        QTest::newRow("empty") << "" << false;
    }
    void marginTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, margin);
        QCOMPARE(IsMarginText(text), margin);
    }

    void arrowStep_data()
    {
        // StepMargin adds the step to the number and keeps any fraction (5.5 + 1 = 6.5). Text that
        // is no number counts as 0, a decimal comma included. " 2e1 " is 20, giving 19. The result
        // stops at 32767 and -32768 instead of passing the 16-bit range.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("step");
        QTest::addColumn<QString>("result");
        QTest::newRow("fraction kept") << "5.5" << 1 << "6.5";
        QTest::newRow("not a number counts as 0") << "abc" << 1 << "1";
        QTest::newRow("empty") << "" << -1 << "-1";
        QTest::newRow("below zero") << "0" << -1 << "-1";
        QTest::newRow("up to zero") << "-1" << 1 << "0";
        QTest::newRow("blanks and exponent") << " 2e1 " << -1 << "19";
        QTest::newRow("decimal comma is no number") << "5,5" << 1 << "1";
        QTest::newRow("not beyond the top") << "32767" << 1 << "32767";
        QTest::newRow("not beyond the bottom") << "-32768" << -1 << "-32768";
    }
    void arrowStep()
    {
        QFETCH(QString, text);
        QFETCH(int, step);
        QFETCH(QString, result);
        QCOMPARE(StepMargin(text, step), result);
    }

    void previewFollowsTheMargins_data()
    {
        // Each shift is the margin rounded half to even to whole millimetres, times 56.7 twips: 10
        // → 567, 12 → 680.4, 2.5 → 2 × 56.7, 3.5 → 4 × 56.7. At 251.6, which rounds to 252, the
        // left frames stay while the top ones still move. At 252 the left stays and at 300 the top
        // does.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<double>("leftShift"); // twips from the base position; NaN: the frames stay
        QTest::addColumn<double>("topShift");
        const double stay = qQNaN();
        QTest::newRow("whole millimetres") << "10" << "12" << 567.0 << 680.4;
        QTest::newRow("rounded, halves to even") << "2.5" << "3.5" << 2 * 56.7 << 4 * 56.7;
        QTest::newRow("negative") << "-3" << "-1" << -170.1 << -56.7;
        QTest::newRow("251.6: the top moves, the left stays") << "251.6" << "251.6" << stay << 252 * 56.7;
        QTest::newRow("252 and more stay") << "252" << "300" << stay << stay;
        QTest::newRow("not a number stays") << "abc" << "" << stay << stay;
        QTest::newRow("beyond 16 bits stays") << "-1e10" << "-1e10" << stay << stay;
    }
    void previewFollowsTheMargins()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(double, leftShift);
        QFETCH(double, topShift);
        MarginPreview preview;
        // Start away from the base, so that "stays" is told apart from "moves to the base".
        QVERIFY(preview.LeftMarginChanged(u"1"_qs));
        QVERIFY(preview.TopMarginChanged(u"1"_qs));

        QCOMPARE(preview.LeftMarginChanged(left), !qIsNaN(leftShift));
        QCOMPARE(preview.TopMarginChanged(top), !qIsNaN(topShift));
        // Frames that stay keep the 1 mm shift (56.7 twips) set up above.
        const double dx = qIsNaN(leftShift) ? 56.7 : leftShift;
        const double dy = qIsNaN(topShift) ? 56.7 : topShift;
        for (int frame = 1; frame <= 4; ++frame) {
            // All four frames move by the same shift from their own base positions; the base
            // arrays are indexed by frame number 1 to 4.
            QCOMPARE(preview.left(frame), float(MarginPreview::BaseLeft[size_t(frame)] + dx));
            QCOMPARE(preview.top(frame), float(MarginPreview::BaseTop[size_t(frame)] + dy));
        }
    }

    void previewBasePositions()
    {
        const MarginPreview preview;
        // Index 0 is unused filler so the frame number indexes directly. Frames 1 and 3 sit at
        // left 0 and frames 2 and 4 at left 2880; frames 1 and 2 sit at top 840 and frames 3 and 4
        // at top 2040.
        const float left[] = {0, 0, 2880, 0, 2880};
        const float top[] = {0, 840, 840, 2040, 2040};
        for (int frame = 1; frame <= 4; ++frame) {
            QCOMPARE(preview.left(frame), left[frame]);
            QCOMPARE(preview.top(frame), top[frame]);
        }
        MarginPreview moved;
        // -3 mm is -3 × 56.7 = -170.1 twips, added to every frame: 0 - 170.1 = -170.1 and 2880 -
        // 170.1 = 2709.9.
        moved.LeftMarginChanged(u"-3"_qs);
        QCOMPARE(moved.left(1), -170.1f);
        QCOMPARE(moved.left(3), -170.1f);
        QCOMPARE(moved.left(2), 2709.9f);
        QCOMPARE(moved.left(4), 2709.9f);
    }

    void previewPositionsStored()
    {
        TestEnvironment env;
        MarginPreview preview;
        preview.LeftMarginChanged(u"-3"_qs);
        preview.TopMarginChanged(u"7"_qs);
        // Store writes each frame's position as text: left of frame 2 = 2880 - 170.1 = 2709.9, and
        // top of frame 3 = 2040 + 7 × 56.7 = 2436.9.
        preview.Store();
        QCOMPARE(stored(u"Margin Settings"_qs, u"MarginLeft2"_qs), u"2709.9"_qs);
        QCOMPARE(stored(u"Margin Settings"_qs, u"MarginTop3"_qs), u"2436.9"_qs);

        MarginPreview loaded;
        // A fresh preview loaded from the store must match the moved one, frame by frame.
        loaded.LoadStored();
        for (int frame = 1; frame <= 4; ++frame) {
            QCOMPARE(loaded.left(frame), preview.left(frame));
            QCOMPARE(loaded.top(frame), preview.top(frame));
        }
    }

    // Only a hand-edited file holds such values; each one takes its base position.
    void previewPositionsThatAreNoNumbers()
    {
        TestEnvironment env;
        env.writeIni(u"[Margin Settings]\nMarginTop1=abc\nMarginLeft2=1e99\nMarginTop3=\nMarginLeft4=12.5\n"_qs);
        const QString before = env.iniText();
        MarginPreview preview;
        // The preview is moved first, so each value that loads back to its base is seen to be
        // reset rather than left alone.
        preview.LeftMarginChanged(u"9"_qs);
        preview.LoadStored();
        QCOMPARE(preview.top(1), 840.0f);
        QCOMPARE(preview.left(2), 2880.0f);
        QCOMPARE(preview.top(3), 2040.0f);
        QCOMPARE(preview.left(4), 12.5f);
        // Frame 1's left has no stored key and also returns to base 0, while frame 4 takes 12.5 as
        // stored.
        QCOMPARE(preview.left(1), 0.0f);
        // Loading never rewrites the values it could not use.
        QCOMPARE(env.iniText(), before);
    }
};

QTEST_MAIN(TestMargins)
#include "tst_margins.moc"
