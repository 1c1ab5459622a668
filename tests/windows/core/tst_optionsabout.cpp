/*
 * Qt Test cases for the options dialog and the about box. Each case builds a fresh
 * TestEnvironment, seeds its INI file with writeIni, drives the dialog by object name through box
 * and click, then reads the file back with stored. The options cases check four things: the check
 * boxes load from the store, OK writes both boxes and the globals, Cancel writes nothing, and
 * Reset all Defaults clears positions and margins at once but changes options only through OK. The
 * about cases check the labels, the saved window position, and that System Info shows only a
 * message box.
 */
#include "core/SystemInfo.h"
#include "core/AboutBox.h"
#include "core/OptionsDialog.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QTest>

namespace {

// Reads the INI file on disk rather than program memory, so a case sees only what was written; an
// absent key gives std::nullopt.
std::optional<QString> stored(const TestEnvironment &env, const char *section, const char *key)
{
    return IniFile(env.iniPath()).value(QLatin1String(section), QLatin1String(key));
}

// The lookup goes by object name, so a renamed widget gives null.
QCheckBox *box(QWidget &window, const char *name) { return window.findChild<QCheckBox *>(QLatin1String(name)); }

void click(QWidget &window, const char *name)
{
    auto *button = window.findChild<QPushButton *>(QLatin1String(name));
    // On a missing button the failure is recorded with the name as its message and no click
    // happens.
    QVERIFY2(button, name);
    button->click();
}

// Installed state shared by several cases: both options False, margins 10 and 12, A4_8 defaults
// 5.5 and -2, and three form positions; resetAllDefaults expects the margins to become 6 and -2.
const QString kInstalled = u"[Settings]\nAsk before delete=False\nStart with setup=False\nPrinter=PDF\n"
                           "Stationery Type=A4\nPage Size=A4\nOptType=1\nNo Of Fields=3\n"
                           "Margin Value Left=10\nMargin Value Top=12\n"
                           "[Margin Settings]\nDefault Left Margin - A4_8=5.5\nDefault Top Margin - A4_8=-2\n"
                           "[Form Position]\nabout=1200,900,6000,4500\nFix1=1,2,3,4\nautowiz5d=5,6,7,8\n"_qs;

} // namespace

class TestOptionsAbout : public QObject
{
    Q_OBJECT

private slots:
    // Runs before every case so no registry location set in the shell or an earlier case reaches
    // the next one.
    void init() { qunsetenv("VANDREL_REGISTRY"); }

    void optionsStartFromTheStoredOptions_data()
    {
        QTest::addColumn<QString>("askBeforeDelete");
        QTest::addColumn<QString>("startWithSetup");
        QTest::newRow("both on") << "True" << "True";
        QTest::newRow("both off") << "False" << "False";
        // Numeric text is accepted as a boolean too; the expected box state is ToBoolean of each
        // string.
        QTest::newRow("one of each") << "0" << "-1";
    }
    void optionsStartFromTheStoredOptions()
    {
        QFETCH(QString, askBeforeDelete);
        QFETCH(QString, startWithSetup);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nPrinter=PDF\nAsk before delete="_qs + askBeforeDelete + u"\nStart with setup="_qs
                     + startWithSetup + u'\n');
        // The global is set before the dialog is built, so boxes that match ToBoolean of the INI
        // text show that the dialog read the file.
        g_bAskBeforeDelete = !IsBoolean(askBeforeDelete); // memory differs from the store
        OptionsDialog window;
        window.show();
        QCOMPARE(box(window, "chkDelete")->isChecked(), ToBoolean(askBeforeDelete));
        QCOMPARE(box(window, "chkSetup")->isChecked(), ToBoolean(startWithSetup));
        // Closing with reject, not OK, leaves the INI file as written.
        window.reject();
    }

    // Untick both, OK: both stored as False, and the program runs on with them.
    void okStoresTheBoxes()
    {
        TestEnvironment env;
        env.writeIni(kInstalled);
        // Both options are stored True first, so the boxes start ticked and the False values can
        // only come from OK.
        SaveSetting(g_sAppName, u"Settings"_qs, u"Ask before delete"_qs, u"True"_qs);
        SaveSetting(g_sAppName, u"Settings"_qs, u"Start with setup"_qs, u"True"_qs);
        OptionsDialog window;
        window.show();
        QVERIFY(window.isVisible());
        box(window, "chkDelete")->setChecked(false);
        box(window, "chkSetup")->setChecked(false);
        click(window, "cmdOk");
        QVERIFY(!window.isVisible());
        QCOMPARE(stored(env, "Settings", "Ask before delete"), u"False"_qs);
        QCOMPARE(stored(env, "Settings", "Start with setup"), u"False"_qs);
        QCOMPARE(g_bAskBeforeDelete, false);
        QCOMPARE(g_bStartWithSetup, false);
        // OK also saves the dialog's position under Form Position.
        QVERIFY(stored(env, "Form Position", "Options").has_value());
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void cancelStoresNothing()
    {
        TestEnvironment env;
        env.writeIni(kInstalled);
        const QString before = env.iniText();
        {
            OptionsDialog window;
            window.show();
            box(window, "chkDelete")->setChecked(true);
            click(window, "cmdCancel");
        }
        // Still kInstalled's False, although the box was ticked before Cancel.
        QCOMPARE(stored(env, "Settings", "Ask before delete"), u"False"_qs);
        OptionsDialog again;
        again.show();
        QVERIFY(!box(again, "chkDelete")->isChecked());
        again.reject();
    }

    // Reset all Defaults ticks both boxes; margins and window positions are reset at once,
    // the options only through OK.
    void resetAllDefaults_data()
    {
        QTest::addColumn<QString>("closeWith");
        QTest::addColumn<QString>("options");
        QTest::newRow("then Cancel") << "cmdCancel" << "False";
        QTest::newRow("then OK") << "cmdOk" << "True";
    }
    void resetAllDefaults()
    {
        QFETCH(QString, closeWith);
        QFETCH(QString, options);
        TestEnvironment env;
        env.writeIni(kInstalled);
        OptionsDialog window;
        window.show();
        click(window, "Command1");
        QVERIFY(box(window, "chkDelete")->isChecked());
        QVERIFY(box(window, "chkSetup")->isChecked());
        // Resetting ticks the boxes but leaves the global untouched until OK.
        QCOMPARE(g_bAskBeforeDelete, false); // the store's value again, until OK
        // qPrintable's buffer lives until the end of the full expression, which covers the click.
        click(window, qPrintable(closeWith));
        // False after Cancel is kInstalled's value; True after OK is the reset written by OK.
        QCOMPARE(stored(env, "Settings", "Ask before delete"), options);
        QCOMPARE(stored(env, "Settings", "Start with setup"), options);
        QCOMPARE(stored(env, "Settings", "Margin Value Left"), u"6"_qs);
        QCOMPARE(stored(env, "Settings", "Margin Value Top"), u"-2"_qs);
        // The about and Fix1 positions are removed, while autowiz5d is left as it was.
        QCOMPARE(stored(env, "Form Position", "about"), std::nullopt);
        QCOMPARE(stored(env, "Form Position", "Fix1"), std::nullopt);
        QCOMPARE(stored(env, "Form Position", "autowiz5d"), u"5,6,7,8"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void aboutBox()
    {
        TestEnvironment env;
        AboutBox window;
        // The labels are checked before show, so they are set while the box is constructed.
        QCOMPARE(window.windowTitle(), u"About MyApp"_qs);
        QCOMPARE(window.findChild<QLabel *>(u"lblTitle"_qs)->text(), u"Vandrels"_qs);
        QCOMPARE(window.findChild<QLabel *>(u"lblVersion"_qs)->text(), u"Version number:8.0.13"_qs);
        QCOMPARE(window.findChild<QLabel *>(u"lblAbout"_qs)->text(), u"BRENTOAK Customer Care"_qs);
        QCOMPARE(window.findChild<QPushButton *>(u"cmdSysInfo"_qs)->text(), u"&System Info..."_qs);
        window.show();
        click(window, "cmdOk");
        QVERIFY(!window.isVisible());
        QVERIFY(stored(env, "Form Position", "about").has_value());
    }

    // Whatever the registry store names as the tool, nothing is started.
    void systemInformationIsUnavailable_data()
    {
        QTest::addColumn<QString>("registry");
        QTest::newRow("no registry store") << QString();
        QTest::newRow("a tool named") << u"Vandrels registry store 1\n[SOFTWARE\\Microsoft\\Shared Tools\\MSINFO]\n"
                                         "\"PATH\"=\"/tmp/not-started\"\n"_qs;
    }
    void systemInformationIsUnavailable()
    {
        QFETCH(QString, registry);
        TestEnvironment env;
        if (!registry.isEmpty())
            writeBytes(RegistryStore::Location(), registry.toUtf8());
        AboutBox window;
        window.show();
        click(window, "cmdSysInfo");
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt, u"System Information Is Unavailable At This Time"_qs);
        QCOMPARE(env.messages.boxes[0].style, int(Msg::OKOnly));
        QCOMPARE(env.messages.boxes[0].title, u"Vandrels"_qs);
        // The path named as the tool was never created, so no tool was started.
        QVERIFY(!QFile::exists(u"/tmp/not-started"_qs));
        window.reject();
    }
};

// QTEST_MAIN creates the application and runs each private slot; the moc include is needed because
// the Q_OBJECT class lives in this .cpp.
QTEST_MAIN(TestOptionsAbout)
#include "tst_optionsabout.moc"
