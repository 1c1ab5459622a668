#include "core/Main.h"
#include "core/MainWindow.h"
#include "platform/IniFile.h"
#include "printing/PageSetupDialog.h"
#include "support/ModalCloser.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

// The first start of the program in an empty program folder, with the printers CUPS
// lists (run with a scheduler whose only queue is the default "PDF") and the real folder
// locator: the user accepts creating the picture and documents folders.
class TestFreshStart : public QObject
{
    Q_OBJECT
private slots:
    void firstStartInAnEmptyProgramFolder()
    {
        TestEnvironment env;
        Printers::ClearTestOverride();
        if (Printers::DefaultPrinter() != u"PDF"_qs)
            QSKIP("needs a CUPS scheduler whose default queue is PDF (run through tst_freshstart.sh)");
        App::SetTitle(u"Vandrels"_qs);
        App::SetCommand(QString());
        g_sIniFile.clear();
        env.messages.answerer = [](const MsgBoxRecord &box) {
            return box.prompt.endsWith(u"Do you want to create it?"_qs) ? int(Msg::Yes) : int(Msg::No);
        };
        ModalCloser closer;

        Main();

        const IniFile ini(env.iniPath());
        // Loading writes the seven first; the windows of the program add their own after them.
        QCOMPARE(ini.read()->keyNames(u"Settings"_qs).mid(0, 7),
                 (QStringList{u"Ask before delete"_qs, u"Start with setup"_qs, u"Stationery Type"_qs, u"Page Size"_qs,
                              u"OptType"_qs, u"Printer"_qs, u"No Of Fields"_qs}));
        QVERIFY2(env.iniText().startsWith(u"[Settings]\r\nAsk before delete=True\r\nStart with setup=True\r\n"
                                          "Stationery Type=A4\r\nPage Size=A4\r\nOptType=0\r\nPrinter=PDF\r\n"
                                          "No Of Fields=3\r\n"_qs),
                 qPrintable(env.iniText()));
        QCOMPARE(ini.value(u"Paths"_qs, u"Images"_qs), env.programFolder() + u"Images/"_qs);
        QCOMPARE(ini.value(u"Paths"_qs, u"Lables"_qs), env.programFolder() + u"Tabs/"_qs);
        QVERIFY(QFileInfo(env.programFolder() + u"Images"_qs).isDir());
        QVERIFY(QFileInfo(env.programFolder() + u"Tabs"_qs).isDir());
        QVERIFY(MainWindowWidget() && MainWindowWidget()->isVisible());
        QCOMPARE(closer.closed, QStringList{PageSetupDialog::kObjectName}); // "Start with setup" is on in a fresh file
        // No default margins yet: asked for, and asking stores none.
        QStringList prompts;
        for (const MsgBoxRecord &box : env.messages.boxes)
            prompts.append(box.prompt);
        QVERIFY(prompts.contains(u"You have to setup margins for the tabs.\nDo you want to do it now?"_qs));
        QVERIFY(!env.iniText().contains(u"Default Left Margin"_qs));
        QCOMPARE(App::Title(), u"Vandrels [Version 8.0.13]"_qs);
    }
};

QTEST_MAIN(TestFreshStart)
#include "tst_freshstart.moc"
