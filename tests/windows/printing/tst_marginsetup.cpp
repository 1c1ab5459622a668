/*
 * Qt Test cases for the margin setup dialog. Each test writes its own settings file through a
 * TestEnvironment and sets the stationery, layout and picture-folder globals through start(). It
 * then builds a MarginSetupDialog, which reads those values when constructed. The checks cover the
 * two edit boxes, the positions of the preview frames in pixels, the message boxes the environment
 * recorded, and what OK, Cancel, the default button or the close box wrote back. Some of these
 * actions also put a tick or cross on the wizard's test page. cleanup() clears those marks, so
 * that mark(1) in a later test starts blank.
 */
#include "printing/PrinterSetupWizard.h"
#include "platform/Screen.h"
#include "platform/Values.h"
#include "printing/Margins.h"
#include "printing/PrintState.h"
#include "printing/PrinterWizard.h"
#include "printing/TestResultsPage.h"
#include "printing/MarginSetupDialog.h"
#include "support/ModalScript.h"
#include "support/TestEnvironment.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Pictures folder in the source tree: the picture path start() sets, and where the expected tick
// and cross images are read from.
const QString Pictures = QStringLiteral(VANDREL_SOURCE_DIR "/Images/");
// Default margins stored under the A4_9 key; when defaults are requested,
// firstOpeningShowsTheDefaults expects 5.5 to show as "6" and -2.5 as "-2".
const QString kDefaults = u"[Margin Settings]\nDefault Left Margin - A4_9=5.5\nDefault Top Margin - A4_9=-2.5\n"_qs;

// The settings file is written before the globals are set, so the dialog sees both. Layout 2 maps
// to the A4_9 key (see okStoresAndAsksForMissingDefaults).
void start(TestEnvironment &env, const QString &ini, int layout = 2)
{
    env.writeIni(ini);
    g_sStationeryType = u"A4"_qs;
    g_iOptType = int16_t(layout);
    g_sImagesPath = Pictures;
}

QString stored(const QString &section, const QString &key)
{
    return ReadStoredSetting(g_sAppName, section, key).value_or(u"<none>"_qs);
}

QString box(MarginSetupDialog &window, const char *name) { return Child<QLineEdit>(window, QLatin1String(name))->text(); }

// The sample label's place in pixels for a place in twips.
QPoint pixels(double left, double top) { return QPoint(Twips::ToPixelsX(left), Twips::ToPixelsY(top)); }

// The tick or cross of a row of the wizard's test page, as the page shows it.
QImage mark(int image)
{
    TestResultsPage page;
    // Builds a fresh TestResultsPage and reads the pixmap of its label "Image<n>". It converts to
    // ARGB32 so that comparing with picture() compares pixels, whatever format the source had.
    // With no mark the image is null.
    return Child<QLabel>(page, QStringLiteral("Image%1").arg(image))->pixmap().toImage().convertToFormat(QImage::Format_ARGB32);
}

QImage picture(const char *file) { return QImage(Pictures + QLatin1String(file)).convertToFormat(QImage::Format_ARGB32); }

// The wizard leaving its test page.
void dropTestPage() { ClearTestPageMarks(); }

} // namespace

class TestMarginSetup : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs cleanup after every test function, so a mark set by one test cannot reach the
    // next.
    void cleanup() { dropTestPage(); }

    void firstOpeningShowsTheDefaults()
    {
        TestEnvironment env;
        // Default Left 5.5 and Top -2.5 from kDefaults, against stored margins of 3.5 and 4 under
        // [Settings].
        start(env, kDefaults + u"[Settings]\nMargin Value Left=3.5\nMargin Value Top=4\n"_qs);
        // With this flag set, the first dialog shows the defaults instead of the stored margins.
        g_bDefaultMarginsSet = true;
        {
            MarginSetupDialog window;
            QCOMPARE(window.windowTitle(), u"Fix Margins ..."_qs);
            QCOMPARE(box(window, "txtMarLeft"), u"6"_qs);
            QCOMPARE(box(window, "txtMarTop"), u"-2"_qs);
            // Constructing the dialog cleared the flag, so the second dialog below shows the
            // stored 3.5 and 4.
            QVERIFY(!g_bDefaultMarginsSet);
        }
        MarginSetupDialog again;
        QCOMPARE(box(again, "txtMarLeft"), u"3.5"_qs);
        QCOMPARE(box(again, "txtMarTop"), u"4"_qs);
        // Frame 1 sits at base (0, 840) twips. A left margin of 3.5 places it at 4 whole
        // millimetres, 4 * 56.7 = 226.8 twips, and the top of 4 mm adds the same 226.8 to 840.
        QCOMPARE(again.findChild<QFrame *>(u"famPreview1"_qs)->pos(), pixels(4 * 56.7, 840 + 4 * 56.7));
    }

    // Typed or stepped, 56.7 twips to the millimetre; the preview stays for what it cannot show.
    void marginsMoveThePreview_data()
    {
        // The box texts are typed first, the arrows clicked after; leftAfter and topAfter are what
        // the boxes then read.
        QTest::addColumn<QString>("left");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QStringList>("arrows");
        QTest::addColumn<QString>("leftAfter");
        QTest::addColumn<QString>("topAfter");
        QTest::addColumn<double>("leftMm"); // where the preview stands, whole millimetres
        QTest::addColumn<double>("topMm");
        // In "arrows", "abc" counts as 0 for the top: two cmdDown and one cmdUp leave "1". cmdRht
        // steps 5.5 to 6.5, and the preview stands at 6 mm, while 3.5 gave 4 mm above: halves go
        // to the even millimetre.
        QTest::newRow("typed") << "10" << "12" << QStringList{} << "10" << "12" << 10.0 << 12.0;
        QTest::newRow("arrows") << "5.5" << "abc" << QStringList{"cmdRht", "cmdDown", "cmdDown", "cmdUp"} << "6.5"
                                << "1" << 6.0 << 1.0;
        // Negative margins are allowed. cmdLeft steps -3 to -4, and every frame moves 4 * 56.7 =
        // 226.8 twips left of its base.
        QTest::newRow("negative") << "-3" << "0" << QStringList{"cmdLeft"} << "-4" << "0" << -4.0 << 0.0;
        // Typed key by key, the left margin last moved the preview at "251".
        QTest::newRow("251.6") << "251.6" << "251.6" << QStringList{} << "251.6" << "251.6" << 251.0 << 252.0;
    }
    void marginsMoveThePreview()
    {
        QFETCH(QString, left);
        QFETCH(QString, top);
        QFETCH(QStringList, arrows);
        QFETCH(double, leftMm);
        QFETCH(double, topMm);
        TestEnvironment env;
        start(env, QString());
        MarginSetupDialog window;
        window.show();
        QTest::keyClicks(Child<QLineEdit>(window, u"txtMarLeft"_qs), QString()); // focus only
        // Clearing first makes the typed text replace the value the dialog opened with, instead of
        // being appended to it.
        Child<QLineEdit>(window, u"txtMarLeft"_qs)->clear();
        QTest::keyClicks(Child<QLineEdit>(window, u"txtMarLeft"_qs), left);
        Child<QLineEdit>(window, u"txtMarTop"_qs)->clear();
        QTest::keyClicks(Child<QLineEdit>(window, u"txtMarTop"_qs), top);
        // The arrows step from whatever the typed text left in the boxes.
        for (const QString &arrow : arrows)
            Child<QPushButton>(window, arrow)->click();
        QTEST(box(window, "txtMarLeft"), "leftAfter");
        QTEST(box(window, "txtMarTop"), "topAfter");
        // Base places in twips for frames 1 to 4; index 0 is unused. In the "typed" row frame 3 is
        // expected at (2880 + 567, 2040 + 680.4), since 10 mm is 567 twips and 12 mm is 680.4.
        const double baseLeft[] = {0, 0, 2880, 0, 2880};
        const double baseTop[] = {0, 840, 840, 2040, 2040};
        for (int frame = 1; frame <= 4; ++frame)
            QCOMPARE(window.findChild<QFrame *>(QStringLiteral("famPreview%1").arg(frame))->pos(),
                     pixels(baseLeft[frame] + leftMm * 56.7, baseTop[frame] + topMm * 56.7));
    }

    // A text that reads as a number but is no margin, typed or pasted: the box's message,
    // the box takes back its text, the preview stays, and OK stores the margin it had.
    void numbersThatAreNoMarginAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("paste");
        // Both 10,000-digit rows are too long to be a margin. The second is numerically 5, so
        // length alone must cause the refusal.
        QTest::newRow("10,000 digits pasted") << QString(10000, u'7') << true;
        QTest::newRow("10,000 digits, a small number, pasted") << QString(9999, u'0') + u'5' << true;
        QTest::newRow("1e400 pasted") << u"1e400"_qs << true;
        QTest::newRow("2e5 typed") << u"2e5"_qs << false;
        QTest::newRow("32768 typed") << u"32768"_qs << false;
        // 32767.5 lies inside the text range but rounds to 32768, which is past the upper limit of
        // 32767.
        QTest::newRow("32767.5 rounds beyond") << u"32767.5"_qs << false;
        QTest::newRow("-32769 typed") << u"-32769"_qs << false;
    }
    void numbersThatAreNoMarginAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, paste);
        TestEnvironment env;
        start(env, u"[Settings]\nMargin Value Left=4\nMargin Value Top=3\n"_qs);
        MarginSetupDialog window;
        window.show();
        // Both boxes get the same input, one after the other; each must show exactly one message.
        for (const char *name : {"txtMarLeft", "txtMarTop"}) {
            auto *edit = Child<QLineEdit>(window, QLatin1String(name));
            const QString before = edit->text();
            const QPoint framesBefore = window.findChild<QFrame *>(u"famPreview4"_qs)->pos();
            // Recorded boxes are cleared for each edit box, so the count of one below is per box.
            env.messages.boxes.clear();
            // Selecting all makes the insert or the keystrokes replace the old text rather than
            // add to it.
            edit->selectAll();
            if (paste)
                edit->insert(typed); // as a paste does: one edit
            else
                QTest::keyClicks(edit, typed);
            QCOMPARE(env.messages.boxes.size(), 1);
            QCOMPARE(env.messages.boxes[0].prompt, u"The value must be between -32768 and 32767"_qs);
            QCOMPARE(env.messages.boxes[0].style, int(Msg::OKOnly | Msg::Information));
            // Typed key by key, the box may keep a prefix it accepted earlier, so it only has to
            // hold a valid margin or no number at all.
            QVERIFY(!IsNumeric(edit->text()) || IsMarginText(edit->text()));
            if (paste) {
                QCOMPARE(edit->text(), before);
                QCOMPARE(window.findChild<QFrame *>(u"famPreview4"_qs)->pos(), framesBefore);
            }
        }
        // This file has no default margins, so OK asks whether to save defaults; No keeps the
        // defaults section untouched.
        env.messages.queue(Msg::No);
        Child<QPushButton>(window, u"cmdOk"_qs)->click();
        QVERIFY(IsMarginText(stored(u"Settings"_qs, u"Margin Value Left"_qs)));
        QVERIFY(IsMarginText(stored(u"Settings"_qs, u"Margin Value Top"_qs)));
        // A refused paste left the opening values in place, so OK stores the 4 and 3 the dialog
        // opened with.
        if (paste) {
            QCOMPARE(stored(u"Settings"_qs, u"Margin Value Left"_qs), u"4"_qs);
            QCOMPARE(stored(u"Settings"_qs, u"Margin Value Top"_qs), u"3"_qs);
        }
    }

    // A stored margin that is no margin (a hand-edited settings file) opens as "0", unasked,
    // and the arrows never step out of the range.
    void storedNoMarginOpensAsZero()
    {
        TestEnvironment env;
        // 1e400 overflows a double and opens as "0" without a message. 32767 is the upper limit
        // itself.
        start(env, u"[Settings]\nMargin Value Left=1e400\nMargin Value Top=32767\n"_qs);
        MarginSetupDialog window;
        window.show();
        QCOMPARE(box(window, "txtMarLeft"), u"0"_qs);
        QCOMPARE(box(window, "txtMarTop"), u"32767"_qs);
        // cmdDown raises the top margin (see the "arrows" row), so at 32767 the click must leave
        // it unchanged.
        Child<QPushButton>(window, u"cmdDown"_qs)->click();
        QCOMPARE(box(window, "txtMarTop"), u"32767"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void okStoresAndAsksForMissingDefaults_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<int>("layout");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question"); // "" when none is asked
        QTest::addColumn<QString>("defaultLeft");
        // Wording of the question OK asks when no default exists for the stationery key.
        const QString q = "Do you want to save this margin settings as the default margin settings for %1 stationery?";
        // Layout 3 names "A4 (9 rows)", layout 0 names "A4 (8 rows)", and the unknown layout 7
        // names "0". Only a Yes stores -3 as the new default.
        QTest::newRow("no defaults, yes") << "" << 3 << int(Msg::Yes) << q.arg("A4 (9 rows)") << "-3";
        QTest::newRow("no defaults, no") << "" << 0 << int(Msg::No) << q.arg("A4 (8 rows)") << "<none>";
        // A default already stored for A4_9 means no question is asked, and the 5.5 default is
        // kept.
        QTest::newRow("defaults stored") << kDefaults << 2 << int(Msg::Yes) << "" << "5.5";
        QTest::newRow("unknown layout") << "" << 7 << int(Msg::Yes) << q.arg("0") << "<none>";
    }
    void okStoresAndAsksForMissingDefaults()
    {
        QFETCH(QString, ini);
        QFETCH(int, layout);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, defaultLeft);
        TestEnvironment env;
        start(env, ini, layout);
        env.messages.queue(answer);
        MarginSetupDialog window;
        window.show();
        // setText skips the per-key check. The top "x" is no number, so OK does not save it.
        Child<QLineEdit>(window, u"txtMarLeft"_qs)->setText(u"-3"_qs);
        Child<QLineEdit>(window, u"txtMarTop"_qs)->setText(u"x"_qs);
        Child<QPushButton>(window, u"cmdOk"_qs)->click();
        QVERIFY(!window.isVisible());
        QCOMPARE(stored(u"Settings"_qs, u"Margin Value Left"_qs), u"-3"_qs);
        QCOMPARE(stored(u"Settings"_qs, u"Margin Value Top"_qs), u"<none>"_qs); // not a number: not saved
        // The stored MarginLeft2 is frame 2's base plus the left margin: 2880 + (-3 * 56.7) =
        // 2709.9 twips.
        QCOMPARE(stored(u"Margin Settings"_qs, u"MarginLeft2"_qs), u"2709.9"_qs);
        // Layouts 2 and 3 use the A4_9 key; every other layout, 0 and 7 included, uses A4_8.
        const QString key = layout == 2 ? u"A4_9"_qs : layout == 3 ? u"A4_9"_qs : u"A4_8"_qs;
        QCOMPARE(stored(u"Margin Settings"_qs, u"Default Left Margin - "_qs + key), defaultLeft);
        if (question.isEmpty()) {
            QVERIFY(env.messages.boxes.isEmpty());
        } else {
            QCOMPARE(env.messages.boxes.size(), 1);
            QCOMPARE(env.messages.boxes[0].prompt, question);
            QCOMPARE(env.messages.boxes[0].style, int(Msg::Question) | Msg::YesNo);
        }
        // The wizard's test page keeps the tick until the wizard leaves it.
        QCOMPARE(mark(1), picture("tickk2.gif"));
    }

    // Three exits are checked in turn. The defaults button writes at once, Cancel writes nothing
    // and crosses the test-page row, and the close box writes nothing and leaves no mark.
    void cancelAndCloseBox()
    {
        TestEnvironment env;
        start(env, u"[Settings]\nMargin Value Left=2\n"_qs);
        const QString before = env.iniText();
        {
            MarginSetupDialog window;
            window.show();
            Child<QLineEdit>(window, u"txtMarLeft"_qs)->setText(u"9"_qs);
            Child<QPushButton>(window, u"cmdSaveDefaults"_qs)->click();
            QCOMPARE(stored(u"Margin Settings"_qs, u"Default Left Margin - A4_9"_qs), u"9"_qs);
            // Restoring the file removes the default just saved, so the final "Default " check
            // sees only what Cancel and the close box wrote.
            env.writeIni(before);
            Child<QPushButton>(window, u"cmdCancel"_qs)->click();
        }
        QCOMPARE(mark(1), picture("cross2.gif"));
        // The cross is cleared here so that the isNull check below tests the close box alone.
        dropTestPage();
        {
            MarginSetupDialog window;
            window.show();
            Child<QLineEdit>(window, u"txtMarLeft"_qs)->setText(u"7"_qs);
            window.close();
        }
        QVERIFY(mark(1).isNull());
        QVERIFY(!env.iniText().contains(u"Margin Value Left=7"_qs));
        QVERIFY(!env.iniText().contains(u"Default "_qs));
    }

    void openedFromTheMenu()
    {
        TestEnvironment env;
        start(env, QString());
        // ModalScript runs one step per modal dialog shown, in order, and records each dialog's
        // object name in met.
        ModalScript script({[](QDialog &d) { Child<QPushButton>(d, u"cmdCancel"_qs)->click(); }});
        ShowMarginSetup();
        QCOMPARE(script.met, QStringList{MarginSetupDialog::kObjectName});
    }
};

// QTEST_MAIN supplies main(). The moc include is needed because the Q_OBJECT class is declared in
// this .cpp file.
QTEST_MAIN(TestMarginSetup)
#include "tst_marginsetup.moc"
