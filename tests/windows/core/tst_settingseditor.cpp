#include "core/SettingsEditorDialog.h"
#include "platform/IniFile.h"
#include "platform/RegistryStore.h"
#include "platform/Screen.h"
#include "settings/CSetting.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QCheckBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

namespace {

const QString kAppKey = u"SOFTWARE\\Marrowfield Series\\Vandrels"_qs;

QLineEdit *text(QWidget &w, int i) { return w.findChild<QLineEdit *>(QStringLiteral("txtSet(%1)").arg(i)); }
QCheckBox *check(QWidget &w, int i) { return w.findChild<QCheckBox *>(QStringLiteral("chkSet(%1)").arg(i)); }
void press(QWidget &w, int i) { w.findChild<QPushButton *>(QStringLiteral("butSet(%1)").arg(i))->click(); }
QListWidget *list(QWidget &w) { return w.findChild<QListWidget *>(u"lstSections"_qs); }

QStringList listed(QWidget &w)
{
    QStringList lines;
    for (int i = 0; i < list(w)->count(); ++i)
        lines << list(w)->item(i)->text();
    return lines;
}

void fill(QWidget &w, const QString &section, const QString &key, const QString &defaultValue, const QString &value)
{
    text(w, 0)->setText(section);
    text(w, 1)->setText(key);
    text(w, 2)->setText(defaultValue);
    text(w, 3)->setText(value);
}

// A click on "Use INI File" as the user makes it.
void useIniFile(QWidget &w, bool ticked)
{
    if (check(w, 0)->isChecked() != ticked)
        check(w, 0)->click();
}

// The editor shown over "Printer=PDF", its boxes set as for a Save that would overwrite it.
std::unique_ptr<SettingsEditorDialog> aimedAtThePrinter(TestEnvironment &env)
{
    env.writeIni(u"[Settings]\nPrinter=PDF\n"_qs);
    auto window = std::make_unique<SettingsEditorDialog>();
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("the settings editor was not shown");
    fill(*window, u"Settings"_qs, u"Printer"_qs, u"DefaultValue"_qs, u"KeyValue"_qs);
    return window;
}

QString storedPrinter(const TestEnvironment &env)
{
    return IniFile(env.iniPath()).value(u"Settings"_qs, u"Printer"_qs).value_or(u"<none>"_qs);
}

// As the run sees it: kept in memory when the store could not be written.
RegistryValues registrySection(const QString &section)
{
    RegistryValues values;
    RegistryStore(RegistryStore::Location(), WhenUnwritable::KeepInMemory).values(kAppKey + u'\\' + section, &values);
    return values;
}

} // namespace

class TestSettingsEditor : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("VANDREL_REGISTRY"); }

    void opensOnANewInstallation()
    {
        TestEnvironment env;
        SettingsEditorDialog window;
        QCOMPARE(window.windowTitle(), u"Application Settings - Marrowfield Series"_qs);
        QVERIFY(check(window, 0)->isChecked());
        QVERIFY(!check(window, 1)->isChecked());
        QCOMPARE((QStringList{text(window, 0)->text(), text(window, 1)->text(), text(window, 2)->text(),
                              text(window, 3)->text()}),
                 (QStringList{u"Section"_qs, u"KeyName"_qs, u"DefaultValue"_qs, u"KeyValue"_qs}));
        QCOMPARE(env.iniText(), u"[Settings]\r\nLastSection=Section\r\nLastKeyName=KeyName\r\n"
                                "LastDefault=DefaultValue\r\nLastKeyValue=KeyValue\r\n"_qs);
        window.reject();
    }

    void reopensWithTheIniFilesEntries()
    {
        TestEnvironment env;
        env.writeIni(u"[Settings]\nSettingType=1\nLastSection=Paths\nLastKeyName=Images\nLastDefault=/x/\n"
                     "LastKeyValue=/y/\n"_qs);
        SettingsEditorDialog window;
        QVERIFY(check(window, 1)->isChecked());
        QCOMPARE(text(window, 0)->text(), u"Paths"_qs);
        QCOMPARE(text(window, 3)->text(), u"/y/"_qs);
        window.reject();
    }

    // Save, Get, Delete and both listings, on the INI file and on the registry store.
    void buttonsWorkInBothStores_data()
    {
        QTest::addColumn<bool>("ini");
        QTest::newRow("INI file") << true;
        QTest::newRow("registry") << false;
    }
    void buttonsWorkInBothStores()
    {
        QFETCH(bool, ini);
        TestEnvironment env;
        SettingsEditorDialog window;
        window.show();
        useIniFile(window, ini);
        QCOMPARE(g_lSaveMode, ini ? 1 : 0);
        check(window, 1)->click(); // Integer Value
        fill(window, u"Settings"_qs, u"OptType"_qs, u"0"_qs, u"3"_qs);
        press(window, 0);
        text(window, 3)->clear();
        press(window, 1);
        QCOMPARE(text(window, 3)->text(), u"3"_qs);
        check(window, 1)->click();
        fill(window, u"Paths"_qs, u"Application"_qs, u"/opt/vandrels/"_qs, QString());
        press(window, 1); // a missing value: its default, stored
        QCOMPARE(text(window, 3)->text(), u"/opt/vandrels/"_qs);

        press(window, 3);
        QVERIFY2(listed(window).contains(u"Paths"_qs) && listed(window).contains(u"Settings"_qs),
                 qPrintable(listed(window).join(u'|')));
        fill(window, u"Paths"_qs, QString(), QString(), QString());
        press(window, 4);
        QCOMPARE(listed(window), QStringList{u"Application=/opt/vandrels/"_qs});

        // A listed line goes into the section box, the other boxes empty.
        list(window)->setCurrentRow(0);
        emit list(window)->itemClicked(list(window)->item(0));
        QCOMPARE(text(window, 0)->text(), u"Application=/opt/vandrels/"_qs);
        QCOMPARE(text(window, 1)->text() + text(window, 2)->text() + text(window, 3)->text(), QString());

        fill(window, u"Paths"_qs, u"Application"_qs, QString(), QString());
        press(window, 2);
        fill(window, u"Paths"_qs, QString(), QString(), QString());
        press(window, 4);
        QCOMPARE(listed(window), QStringList());
        QVERIFY(env.messages.boxes.isEmpty());
        if (ini) {
            QCOMPARE(IniFile(env.iniPath()).value(u"Settings"_qs, u"OptType"_qs), u"3"_qs);
        } else {
            QCOMPARE(registrySection(u"Settings"_qs), (RegistryValues{{u"OptType"_qs, u"3"_qs}}));
            QCOMPARE(IniFile(env.iniPath()).value(u"Settings"_qs, u"OptType"_qs), std::nullopt);
        }
        window.reject();
    }

    // Enter runs no button, wherever the focus is: the stored setting stays as it was and
    // the editor stays open. Only a button's own key (Space on it) or a click runs it.
    void enterRunsNoButton_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        for (const char *focus : {"txtSet(0)", "txtSet(1)", "txtSet(2)", "txtSet(3)", "butSet(0)", "butSet(2)"}) {
            QTest::addRow("Return in %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Return);
            QTest::addRow("Enter in %s", focus) << QString::fromLatin1(focus) << int(Qt::Key_Enter);
        }
    }
    void enterRunsNoButton()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        TestEnvironment env;
        const std::unique_ptr<SettingsEditorDialog> window = aimedAtThePrinter(env);
        for (QPushButton *button : window->findChildren<QPushButton *>())
            QVERIFY2(!button->isDefault() && !button->autoDefault(), qPrintable(button->objectName()));
        QWidget *target = window->findChild<QWidget *>(focus);
        target->setFocus();
        QTest::keyClick(target, Qt::Key(key), key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
        QVERIFY(window->isVisible());
        QCOMPARE(storedPrinter(env), u"PDF"_qs);
        QCOMPARE(text(*window, 3)->text(), u"KeyValue"_qs);
        QVERIFY(env.messages.boxes.isEmpty());

        // The button's own key still runs it.
        if (focus == u"butSet(0)"_qs) {
            QTest::keyClick(target, Qt::Key_Space);
            QCOMPARE(storedPrinter(env), u"KeyValue"_qs);
        }
        window->reject();
    }

    // Escape closes the editor and runs no button: the stored setting is unchanged.
    void escapeClosesWithoutSaving()
    {
        TestEnvironment env;
        const std::unique_ptr<SettingsEditorDialog> window = aimedAtThePrinter(env);
        text(*window, 3)->setFocus();
        QTest::keyClick(text(*window, 3), Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(storedPrinter(env), u"PDF"_qs);
        QVERIFY(env.messages.boxes.isEmpty());
    }

    void getWithIntegerValueAndATextDefault()
    {
        TestEnvironment env;
        SettingsEditorDialog window;
        window.show();
        check(window, 1)->click();
        fill(window, u"Settings"_qs, u"OptType"_qs, u"three"_qs, u"KeyValue"_qs);
        press(window, 1);
        QCOMPARE(text(window, 3)->text(), u"Error!"_qs);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt, u"You must enter a numeric value in the Default value field."_qs);
        window.reject();
    }

    // A listing whose INI file cannot be read: the store tells it once, with the file's path
    // and the reason, and lists what it keeps in memory.
    void listingErrorsAreReported()
    {
        TestEnvironment env;
        SettingsEditorDialog window;
        window.show();
        QFile::remove(env.iniPath());
        QVERIFY(QDir().mkdir(env.iniPath()));
        press(window, 3);
        QCOMPARE(env.messages.beeps, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        const QString told = env.messages.boxes[0].prompt;
        QVERIFY2(told.startsWith(u"Error getting setting: "_qs) && told.contains(env.iniPath())
                     && told.contains(u"it is a folder"_qs),
                 qPrintable(told));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        QDir().rmdir(env.iniPath());
        window.reject();
    }

    // Closing writes the eight keys into the registry store, whatever the box says; a
    // window far to the right or below still gives numbers that fit.
    void closingWritesItsOwnKeysToTheRegistry_data()
    {
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QString>("top");
        QTest::addColumn<QString>("left");
        QTest::newRow("on the screen") << QPoint(100, 50) << "750" << "1500";
        QTest::newRow("beyond 16 bits") << QPoint(3000, 2500) << "32767" << "32767";
        QTest::newRow("beyond 16 bits, negative") << QPoint(-3000, -2500) << "-32768" << "-32768";
    }
    void closingWritesItsOwnKeysToTheRegistry()
    {
        QFETCH(QPoint, position);
        QFETCH(QString, top);
        QFETCH(QString, left);
        if (Twips::FromPixelsX(1) != 15.0 || Twips::FromPixelsY(1) != 15.0)
            QSKIP("needs a screen of 96 DPI");
        TestEnvironment env;
        {
            SettingsEditorDialog window;
            window.show();
            window.move(position);
            fill(window, u"Paths"_qs, u"Images"_qs, u"/i/"_qs, u"/j/"_qs);
            window.close();
            QVERIFY(!window.isVisible());
        }
        const RegistryValues expected{{u"MainTop"_qs, top},          {u"MainLeft"_qs, left},
                                      {u"SaveMode"_qs, u"1"_qs},     {u"SettingType"_qs, u"0"_qs},
                                      {u"LastSection"_qs, u"Paths"_qs}, {u"LastKeyName"_qs, u"Images"_qs},
                                      {u"LastDefault"_qs, u"/i/"_qs}, {u"LastKeyValue"_qs, u"/j/"_qs}};
        QCOMPARE(registrySection(u"Settings"_qs), expected);
        QVERIFY(env.messages.boxes.isEmpty());
        // The store itself writes to the registry store from now on.
        g_oSetting.SaveSettingStr(u"Probe"_qs, u"Key"_qs, u"x"_qs);
        QCOMPARE(registrySection(u"Probe"_qs), (RegistryValues{{u"Key"_qs, u"x"_qs}}));
        QVERIFY(!env.iniText().contains(u"[Probe]"_qs));
    }

    // Another program holds a settings file's lock and does not let go: the first change of
    // that file waits a few seconds and is told; every later change of it in the run (three
    // Saves, the eight keys of the closing) stays in memory at once, without a word.
    void heldLockIsWaitedForOnce_data()
    {
        QTest::addColumn<bool>("ini");
        QTest::newRow("INI file") << true;
        QTest::newRow("registry store") << false;
    }
    void heldLockIsWaitedForOnce()
    {
        QFETCH(bool, ini);
        TestEnvironment env;
        env.writeIni(u"[Settings]\nLastSection=Settings\nLastKeyName=Printer\nLastDefault=PDF\nLastKeyValue=PDF\n"_qs);
        writeBytes(RegistryStore::Location(), "Vandrels registry store 1\r\n");
        const QString file = ini ? env.iniPath() : RegistryStore::Location();
        const QByteArray before = readBytes(file);
        const LockHolder holder(file, 60);
        QVERIFY(holder.holds());
        QElapsedTimer timer;
        timer.start();
        {
            SettingsEditorDialog window;
            window.show();
            useIniFile(window, ini);
            for (const QString &value : {u"Office Laser"_qs, u"Label Printer"_qs, u"PDF 2"_qs}) {
                fill(window, u"Settings"_qs, u"Printer"_qs, QString(), value);
                press(window, 0);
            }
            text(window, 3)->clear();
            press(window, 1);
            QCOMPARE(text(window, 3)->text(), u"PDF 2"_qs);
            window.close();
            QVERIFY(!window.isVisible());
        }
        const qint64 elapsed = timer.elapsed();
        QVERIFY2(elapsed < 7000, qPrintable(QString::number(elapsed)));
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(file + u": it is being changed by another program (its lock file "_qs
                                                       + lockFileOf(file) + u" stayed locked for "_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(readBytes(file), before);
        if (!ini) // the closing's keys are kept for the run as well
            QCOMPARE(registrySection(u"Settings"_qs).size(), 9);
    }

    // A registry store the user may not write: the first Save is told, and from then on the
    // run's changes, a Delete included, are kept in memory and read back; a second Save and
    // the closing tell nothing more. The file stays as it was.
    void unwritableRegistryStoreIsToldOnce()
    {
        TestEnvironment env;
        writeBytes(RegistryStore::Location(), "Vandrels registry store 1\r\n[" + kAppKey.toUtf8()
                                                  + "\\Settings]\r\n\"Printer\"=\"PDF\"\r\n");
        const QByteArray before = readBytes(RegistryStore::Location());
        QStringList shown;
        {
            ReadOnlyGuard readOnly(RegistryStore::Location());
            SKIP_UNLESS_ACTIVE(readOnly);
            SettingsEditorDialog window;
            window.show();
            useIniFile(window, false);
            fill(window, u"Settings"_qs, u"Printer"_qs, u"Default"_qs, u"Office"_qs);
            press(window, 0);
            press(window, 0);
            text(window, 3)->clear();
            press(window, 1);
            shown << text(window, 3)->text();
            press(window, 2);
            press(window, 1);
            shown << text(window, 3)->text();
            press(window, 4);
            shown << listed(window);
            window.close();
            QVERIFY(!window.isVisible());
        }
        QCOMPARE(shown, (QStringList{u"Office"_qs, u"Default"_qs, u"Printer=Default"_qs}));
        QCOMPARE(readBytes(RegistryStore::Location()), before);
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(RegistryStore::Location() + u": Permission denied"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(registrySection(u"Settings"_qs).size(), 9); // the closing's keys, in memory
    }

    void closingWritesThatFailAreReportedOnce()
    {
        TestEnvironment env;
        const QByteArray foreign = "[Settings]\r\nnot a registry store\r\n";
        writeBytes(RegistryStore::Location(), foreign);
        SettingsEditorDialog window;
        window.show();
        window.close();
        QVERIFY(!window.isVisible());
        QCOMPARE(readBytes(RegistryStore::Location()), foreign);
        QCOMPARE(env.messages.boxes.size(), 1);
        QVERIFY2(env.messages.boxes[0].prompt.contains(u"is not a Vandrels registry file"_qs),
                 qPrintable(env.messages.boxes[0].prompt));
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
    }
};

QTEST_MAIN(TestSettingsEditor)
#include "tst_settingseditor.moc"
