#include "core/Main.h"
#include "core/MainWindow.h"
#include "core/SettingsEditorDialog.h"
#include "printing/MarginSetupDialog.h"
#include "printing/PageSetupDialog.h"
#include "printing/PrinterWizardPage.h"
#include "platform/RegistryStore.h"
#include "support/ModalCloser.h"
#include "support/FileBytes.h"
#include "support/ModalScript.h"
#include "support/SearchScript.h"
#include "support/TestEnvironment.h"

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {

const QString kExitQuestion = u"Do you want to exit the installtion prosedure of Vandrels"_qs;
const QString kPrinterQuestion = u"You have to configure a printer.\nDo you want to do it now?"_qs;
const QString kMarginQuestion = u"You have to setup margins for the tabs.\nDo you want to do it now?"_qs;
// Default margins of the stationery a fresh start takes (A4, 8 rows), so that start-up does
// not ask for them.
const QString kMargins = u"[Margin Settings]\nDefault Left Margin - A4_8=0\nDefault Top Margin - A4_8=0\n"_qs;

// The question of the folder locator when a folder it may not create is missing.
QString searchQuestion(const QString &folder, const QString &name)
{
    return u"The '"_qs + folder + u"' directory cannot be found.\nDo you want the program to search for the "_qs + name
           + u" directory?"_qs;
}

// A program folder with its picture and documents folders, a quiet INI file, and search
// windows that the user leaves at once unless a script says otherwise.
struct Startup
{
    TestEnvironment env;
    ScriptedSearchWindows windows;

    explicit Startup(const QStringList &printers = {u"PDF"_qs}) : env(printers)
    {
        QDir(env.programFolder()).mkpath(u"Images"_qs);
        QDir(env.programFolder()).mkpath(u"Tabs"_qs);
        env.writeIni(u"[Settings]\nStart with setup=False\n"_qs + kMargins);
        App::SetTitle(u"Vandrels"_qs);
        App::SetCommand(QString());
        g_sAppName.clear();
    }
    ~Startup()
    {
        if (QWidget *main = MainWindowWidget())
            main->hide();
    }

    void setPath(const QString &key, const QString &folder)
    {
        env.writeIni(kMargins + u"[Settings]\nStart with setup=False\n[Paths]\n"_qs + key + u'=' + folder + u'\n');
    }

    // Runs Main; the exit status when it ended the program, else -1.
    int run()
    {
        try {
            Main();
        } catch (const ProgramEnded &ended) {
            return ended.exitStatus;
        }
        return -1;
    }
};

bool mainWindowShown() { return MainWindowWidget() && MainWindowWidget()->isVisible(); }

// A copy of the program in the folder's "install", with its picture and documents folders.
void installElsewhere(const QTemporaryDir &folder)
{
    const QString install = folder.filePath(u"install/"_qs);
    QVERIFY(QDir().mkpath(install + u"Images"_qs) && QDir().mkpath(install + u"Tabs"_qs));
    QFile program(install + App::ExeName());
    QVERIFY(program.open(QIODevice::WriteOnly));
}

// When the window (or anything in it) was first painted, on the timer given; the main window
// when none is named.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(const QElapsedTimer &timer, const QString &window = QString())
        : m_timer(timer), m_window(window)
    {
        qApp->installEventFilter(this);
    }
    ~FirstPaint() override { qApp->removeEventFilter(this); }
    qint64 at = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        const auto *widget = qobject_cast<QWidget *>(object);
        if (at < 0 && event->type() == QEvent::Paint && widget
            && (m_window.isEmpty() ? MainWindowWidget() && widget->window() == MainWindowWidget()
                                   : widget->window()->objectName() == m_window))
            at = m_timer.elapsed();
        return false;
    }

private:
    const QElapsedTimer &m_timer;
    QString m_window;
};

// A start that waits for the lock of a settings file that another program holds and keeps
// writing: the wait lasts about 5 s at most, and the start's window (the main window when
// none is named) is drawn before it, well before the box that tells of it.
struct LockWait
{
    explicit LockWait(Startup &s, const QString &window = QString()) : painted(timer, window), m_s(s)
    {
        timer.start();
        s.env.messages.answerer = [this](const MsgBoxRecord &box) {
            if (told < 0)
                told = timer.elapsed();
            return Msg::buttonsOf(box.style) == Msg::OKOnly ? Msg::OK : Msg::No;
        };
    }
    // Empty when all was so, else what was not.
    QString failure() const
    {
        const QList<MsgBoxRecord> &boxes = m_s.env.messages.boxes;
        if (timer.elapsed() >= 8000)
            return u"the start took %1 ms"_qs.arg(timer.elapsed());
        if (boxes.isEmpty() || !boxes[0].prompt.contains(u"it is being changed by another program"_qs))
            return u"the first box: "_qs + (boxes.isEmpty() ? QString() : boxes[0].prompt);
        if (painted.at < 0 || painted.at >= told - 3000)
            return u"painted at %1 ms, the box at %2 ms"_qs.arg(painted.at).arg(told);
        return QString();
    }

    QElapsedTimer timer;
    FirstPaint painted;
    qint64 told = -1;

private:
    Startup &m_s;
};

// Closes the main window as soon as it is shown, through the event queue: the close comes
// while the start still runs.
class CloseWhenShown : public QObject
{
public:
    CloseWhenShown() { qApp->installEventFilter(this); }
    ~CloseWhenShown() override { qApp->removeEventFilter(this); }
    bool asked = false;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (!asked && event->type() == QEvent::Show && MainWindowWidget() && object == MainWindowWidget()) {
            asked = true;
            QMetaObject::invokeMethod(MainWindowWidget(), &QWidget::close, Qt::QueuedConnection);
        }
        return false;
    }
};

// The stationery pictures in the program's picture folder, for windows that show them.
void copyPictures(const Startup &s)
{
    QDir images(s.env.programFolder() + u"Images"_qs);
    for (const QString &gif : QDir(QStringLiteral(VANDREL_SOURCE_DIR "/Images")).entryList({u"*.gif"_qs}))
        QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/Images/") + gif, images.filePath(gif));
}

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void titleCarriesTheVersion()
    {
        TestEnvironment env;
        App::SetTitle(u"Vandrels"_qs);
        SetAppTitle();
        QCOMPARE(g_sAppName, u"Vandrels"_qs);
        QCOMPARE(App::Title(), u"Vandrels [Version 8.0.13]"_qs);
    }

    // Another program holds the INI file's lock and keeps writing the file while the program
    // starts: the start's write waits for the lock about 5 s at most (not for as long as the
    // other program writes), and the main window is drawn before that wait, not after it.
    void startWaitsAFewSecondsWithTheWindowDrawn()
    {
        Startup s;
        const LockHolder holder(s.env.iniPath(), 90, LockHolder::Holding::Writing);
        QVERIFY(holder.holds());
        const LockWait wait(s);
        QCOMPARE(s.run(), -1);
        QVERIFY(mainWindowShown());
        QCOMPARE(s.env.messages.boxes.size(), 1);
        const QString failure = wait.failure();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // A first start on an old installation in the registry store: the move is written with
    // the start's own settings once the main window is drawn, and only then leaves the
    // registry store. While another program holds the INI file's lock, the window is drawn
    // before the move's wait, the box tells that nothing was moved, and the run goes on with
    // the installation's settings.
    void registryMoveWrittenWithTheWindowDrawn_data()
    {
        QTest::addColumn<bool>("held");
        QTest::newRow("INI file free") << false;
        QTest::newRow("INI file's lock held") << true;
    }
    void registryMoveWrittenWithTheWindowDrawn()
    {
        QFETCH(bool, held);
        Startup s;
        QVERIFY(QFile::remove(s.env.iniPath()));
        const QByteArray installation = u"Vandrels registry store 1\n"
                                        "[SOFTWARE\\Marrowfield Series\\Vandrels\\Settings]\n"
                                        "\"OptType\"=\"3\"\n\"Start with setup\"=\"False\"\n"
                                        "[SOFTWARE\\Marrowfield Series\\Vandrels\\Paths]\n\"Application\"=\""_qs
                                            .append(s.env.programFolder() + u"\"\n"_qs)
                                            .toUtf8();
        QVERIFY(writeBytes(RegistryStore::Location(), installation));
        std::optional<LockHolder> holder;
        if (held) {
            holder.emplace(s.env.iniPath(), 90, LockHolder::Holding::Writing);
            QVERIFY(holder->holds());
        }
        const LockWait wait(s);
        QCOMPARE(s.run(), -1);
        QVERIFY(mainWindowShown());
        QCOMPARE(g_iOptType, int16_t(3));
        if (!held) {
            QVERIFY2(s.env.iniText().contains(u"[Settings]\r\nOptType=3\r\nStart with setup=False\r\n"_qs),
                     qPrintable(s.env.iniText()));
            QVERIFY(s.env.iniText().contains(u"No Of Fields=3"_qs)); // a default the start stored
            QVERIFY(!readBytes(RegistryStore::Location()).contains("OptType"));
            return;
        }
        const QString failure = wait.failure();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
        QVERIFY2(s.env.messages.boxes[0].prompt.startsWith(u"Not every setting could be moved from "_qs),
                 qPrintable(s.env.messages.boxes[0].prompt));
        QVERIFY(!QFile::exists(s.env.iniPath()));
        QCOMPARE(readBytes(RegistryStore::Location()), installation);
    }

    // The settings editor with the INI file's lock held by another program: the editor is
    // drawn first, then its start waits about 5 s, then the box comes over it.
    void settingsEditorDrawnBeforeItsWait()
    {
        Startup s;
        const LockHolder holder(s.env.iniPath(), 90, LockHolder::Holding::Writing);
        QVERIFY(holder.holds());
        App::SetCommand(u"SETTINGS"_qs);
        const LockWait wait(s, SettingsEditorDialog::kObjectName);
        ModalCloser closer(500);
        QCOMPARE(s.run(), 0);
        QCOMPARE(closer.closed, QStringList{SettingsEditorDialog::kObjectName});
        const QString failure = wait.failure();
        QVERIFY2(failure.isEmpty(), qPrintable(failure));
    }

    // The main window closed while the start still runs, before the program's loop: the
    // program ends as from the loop (the end asked of a loop that does not run yet is not lost).
    void closeDuringTheStartEndsTheProgram()
    {
        Startup s;
        const CloseWhenShown closing;
        QTimer stuck; // the loop that a lost end leaves running
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
        stuck.start(5000);
        const int status = RunProgram();
        const bool ended = stuck.isActive();
        // An end asked with no loop running ends every loop after it; the next tests run some.
        if (ended) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        QVERIFY(closing.asked);
        QVERIFY(ended);
        QCOMPARE(status, 0);
        QVERIFY(!mainWindowShown());
    }

    void commandWord_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("editor");
        QTest::newRow("upper case") << "SETTINGS" << true;
        QTest::newRow("lower case") << "settings" << true;
        QTest::newRow("mixed case") << "Settings" << true;
        QTest::newRow("another word after") << "SETTINGS now" << false;
        QTest::newRow("slash before") << "/SETTINGS" << false;
        QTest::newRow("other") << "print" << false;
    }
    void commandWord()
    {
        QFETCH(QString, command);
        QFETCH(bool, editor);
        Startup s;
        const QString before = s.env.iniText();
        App::SetCommand(command);
        g_sIniFile.clear();
        ModalCloser closer;
        const int status = s.run();
        QCOMPARE(g_sIniFile, s.env.iniPath());
        if (editor) {
            // The editor alone, and the program ends when it closes: nothing of the normal
            // start-up runs (loading would have stored the global settings).
            QCOMPARE(status, 0);
            QCOMPARE(closer.closed, QStringList{SettingsEditorDialog::kObjectName});
            QVERIFY(s.env.iniText().contains(u"LastSection=Section"_qs));
            QVERIFY(!s.env.iniText().contains(u"OptType"_qs));
            QVERIFY(!mainWindowShown());
        } else {
            QCOMPARE(status, -1);
            QVERIFY(s.env.iniText() != before);
            QVERIFY(mainWindowShown());
        }
    }

    void withoutAnyPrinterNothingElseRuns()
    {
        Startup s(QStringList{});
        const int status = s.run();
        QVERIFY(status != 0 && status != -1);
        QCOMPARE(s.env.messages.boxes.size(), 1);
        QVERIFY(s.env.messages.boxes[0].prompt.startsWith(u"You must first install a default printer"_qs));
        QVERIFY(!mainWindowShown());
    }

    // The exit question comes before the 6th, 11th, ... search for the program folder; No
    // allows five more searches, Yes ends the program.
    void exitQuestionAfterEveryFiveVainAttempts()
    {
        Startup s;
        const QString gone = s.env.programFolder() + u"gone"_qs;
        s.setPath(u"Application"_qs, gone + u'/');
        const QString search = searchQuestion(gone, u"Application"_qs);
        QString events; // "S" per search question, "Q" per exit question
        int questions = 0;
        s.env.messages.answerer = [&](const MsgBoxRecord &box) {
            if (box.prompt == search) {
                events += u'S';
                return int(Msg::No);
            }
            if (box.prompt != kExitQuestion)
                return int(Msg::OK);
            events += u'Q';
            return ++questions < 3 ? int(Msg::No) : int(Msg::Yes);
        };
        QCOMPARE(s.run(), 0);
        QCOMPARE(events, u"SSSSSQSSSSSQSSSSSQ"_qs);
        const MsgBoxRecord &question = s.env.messages.boxes.last();
        QCOMPARE(question.style, int(Msg::Question) | Msg::YesNo);
        QCOMPARE(question.title, u"Vandrels"_qs);
        QCOMPARE(g_iResponse, int(Msg::Yes));
        QVERIFY(!mainWindowShown());
    }

    void programFolderFoundWithinFiveAttemptsAsksNothing()
    {
        Startup s;
        const QString gone = s.env.programFolder() + u"gone"_qs;
        s.setPath(u"Application"_qs, gone + u'/');
        QTemporaryDir elsewhere;
        installElsewhere(elsewhere);
        s.windows.script = SearchAndPick(elsewhere.path(), App::ExeName());
        int searches = 0;
        s.env.messages.answerer = [&](const MsgBoxRecord &box) {
            if (box.prompt == searchQuestion(gone, u"Application"_qs))
                return ++searches == 5 ? int(Msg::Yes) : int(Msg::No);
            return int(Msg::OK);
        };
        QCOMPARE(s.run(), -1);
        QCOMPARE(searches, 5);
        QCOMPARE(g_sApplicationPath, elsewhere.filePath(u"install/"_qs));
        for (const MsgBoxRecord &box : std::as_const(s.env.messages.boxes))
            QVERIFY2(box.prompt != kExitQuestion, "the exit question was asked");
    }

    // A missing folder is looked for under its own name and key: the program folder by a
    // search for the program (it is never made), the picture and documents folders by the
    // offer to make them.
    void missingFolderIsLocated_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("question");
        QTest::newRow("program") << "Application" << searchQuestion(u"%1"_qs, u"Application"_qs);
        QTest::newRow("pictures") << "Images" << u"The '%1' directory cannot be found.\nDo you want to create it?"_qs;
        QTest::newRow("documents") << "Lables" << u"The '%1' directory cannot be found.\nDo you want to create it?"_qs;
    }
    void missingFolderIsLocated()
    {
        QFETCH(QString, key);
        QFETCH(QString, question);
        Startup s;
        const QString missing = s.env.programFolder() + u"missing/"_qs;
        s.setPath(key, u"  "_qs + missing);
        const bool program = key == u"Application"_qs;
        QTemporaryDir elsewhere;
        installElsewhere(elsewhere);
        s.windows.script = SearchAndPick(elsewhere.path(), App::ExeName());
        s.env.messages.queue(Msg::Yes);
        QCOMPARE(s.run(), -1);
        QCOMPARE(s.env.messages.boxes[0].prompt, question.arg(missing.chopped(1)));
        const QString &folder = program ? g_sApplicationPath : key == u"Images"_qs ? g_sImagesPath : g_sLablesPath;
        if (program) {
            QCOMPARE(s.windows.shown.size(), 1);
            QCOMPARE(s.windows.shown[0].searchFor, App::ExeName());
            QCOMPARE(folder, elsewhere.filePath(u"install/"_qs));
            QCOMPARE(ReadSetting(g_sAppName, u"Paths"_qs, key, QString()), folder);
        } else {
            QCOMPARE(s.env.messages.boxes.size(), 1);
            QVERIFY(s.windows.shown.isEmpty());
            QCOMPARE(folder, missing);
            QVERIFY(QFileInfo(missing).isDir());
        }
    }

    void foldersDefaultBesideTheProgram()
    {
        Startup s;
        g_iCurrentPage = 3;
        g_iNoOfPages = 4;
        g_bDirty = true;
        QCOMPARE(s.run(), -1);
        QVERIFY(s.windows.shown.isEmpty());
        QCOMPARE(g_sApplicationPath, s.env.programFolder());
        QCOMPARE(g_sImagesPath, s.env.programFolder() + u"Images/"_qs);
        QCOMPARE(g_sLablesPath, s.env.programFolder() + u"Tabs/"_qs);
        QCOMPARE(g_iCurrentPage, int16_t(0));
        QCOMPARE(g_iNoOfPages, int16_t(0));
        QVERIFY(!g_bDirty);
        const QString ini = s.env.iniText();
        QVERIFY2(ini.contains(u"[Paths]\r\nApplication="_qs + s.env.programFolder() + u"\r\nImages="_qs
                              + s.env.programFolder() + u"Images/\r\nLables="_qs + s.env.programFolder()
                              + u"Tabs/\r\n"_qs),
                 qPrintable(ini));
        QVERIFY(mainWindowShown());
        QVERIFY(s.env.messages.boxes.isEmpty()); // a fresh file holds a complete printer set-up
    }

    // A settings file that cannot be written or read is told once; start-up then finds its
    // folders beside the program as usual, from the settings it keeps in memory.
    void unusableSettingsFileIsToldOnce_data()
    {
        QTest::addColumn<bool>("folder");
        QTest::newRow("read-only file") << false;
        QTest::newRow("a folder in its place") << true;
    }
    void unusableSettingsFileIsToldOnce()
    {
        QFETCH(bool, folder);
        Startup s;
        copyPictures(s);
        if (folder) {
            QFile::remove(s.env.iniPath());
            QVERIFY(QDir().mkdir(s.env.iniPath()));
        }
        const QString before = s.env.iniText();
        std::optional<ReadOnlyGuard> guard;
        if (!folder)
            guard.emplace(s.env.iniPath());
        ModalCloser closer; // without its file the run starts with the page set-up
        const int status = s.run();
        guard.reset();
        QCOMPARE(status, -1);
        QVERIFY(s.windows.shown.isEmpty()); // no folder search for an "Error!" folder
        for (const MsgBoxRecord &box : std::as_const(s.env.messages.boxes))
            QVERIFY2(!box.prompt.contains(u"directory"_qs), qPrintable(box.prompt));
        QCOMPARE(g_sLablesPath, s.env.programFolder() + u"Tabs/"_qs);
        QVERIFY(mainWindowShown());
        QStringList told;
        for (const MsgBoxRecord &box : std::as_const(s.env.messages.boxes))
            if (box.prompt.startsWith(u"Error getting setting: "_qs))
                told << box.prompt;
        QCOMPARE(told.size(), 1);
        QVERIFY2(told[0].contains(s.env.iniPath()), qPrintable(told[0]));
        QCOMPARE(s.env.iniText(), before);
        QDir().rmdir(s.env.iniPath());
    }

    // The printer question comes over the main window, after the folders are known.
    void printerQuestionWhenASetUpValueIsEmpty_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("stationery") << "Stationery Type";
        QTest::newRow("page size") << "Page Size";
        QTest::newRow("layout") << "OptType";
    }
    void printerQuestionWhenASetUpValueIsEmpty()
    {
        QFETCH(QString, key);
        Startup s;
        s.env.writeIni(kMargins + u"[Settings]\nStart with setup=False\n"_qs + key + u"=\n"_qs);
        bool shownFirst = false;
        s.env.messages.answerer = [&](const MsgBoxRecord &) {
            shownFirst = mainWindowShown() && !g_sLablesPath.isEmpty();
            return int(Msg::No);
        };
        const int status = s.run();
        for (const MsgBoxRecord &box : std::as_const(s.env.messages.boxes))
            qDebug() << box.prompt;
        qDebug() << s.windows.shown.size() << g_sApplicationPath;
        QCOMPARE(status, -1);
        QCOMPARE(s.env.messages.boxes.size(), 1);
        QCOMPARE(s.env.messages.boxes[0].prompt, kPrinterQuestion);
        QCOMPARE(s.env.messages.boxes[0].style, int(Msg::Question) | Msg::YesNo);
        QCOMPARE(s.env.messages.boxes[0].title, u"Vandrels"_qs);
        QVERIFY(shownFirst);
        QCOMPARE(g_iResponse, int(Msg::No));
        QVERIFY(s.env.iniText().contains(key + u"=\r\n"_qs)); // No leaves it as it is
    }

    // Yes to a set-up question opens its window over the main window; the margin question
    // comes while the current stationery has no default margins, whatever was read before.
    void setUpQuestionsOpenTheirWindows_data()
    {
        QTest::addColumn<QString>("ini");
        QTest::addColumn<QStringList>("questions");
        QTest::addColumn<QStringList>("windows");
        QTest::addColumn<bool>("marginsSet");
        QTest::newRow("printer") << kMargins + u"[Settings]\nStart with setup=False\nPage Size=\n"_qs
                                 << QStringList{kPrinterQuestion} << QStringList{PrinterWizardPage::ObjectName(1)}
                                 << true;
        QTest::newRow("margins") << u"[Settings]\nStart with setup=False\n"_qs << QStringList{kMarginQuestion}
                                 << QStringList{MarginSetupDialog::kObjectName} << false;
        QTest::newRow("other stationery's margins")
            << kMargins + u"[Settings]\nStart with setup=False\nOptType=3\n"_qs << QStringList{kMarginQuestion}
            << QStringList{MarginSetupDialog::kObjectName} << false;
    }
    void setUpQuestionsOpenTheirWindows()
    {
        QFETCH(QString, ini);
        QFETCH(QStringList, questions);
        QFETCH(QStringList, windows);
        QFETCH(bool, marginsSet);
        Startup s;
        s.env.writeIni(ini);
        s.env.messages.queue(Msg::Yes);
        ModalCloser closer;
        QCOMPARE(s.run(), -1);
        QStringList asked;
        for (const MsgBoxRecord &box : s.env.messages.boxes)
            asked.append(box.prompt);
        QCOMPARE(asked.mid(0, questions.size()), questions);
        QCOMPARE(closer.closed.mid(0, windows.size()), windows);
        QCOMPARE(g_bDefaultMarginsSet, marginsSet);
        // Asking stores no default margin: the question comes again on the next start.
        QVERIFY(!s.env.iniText().contains(u"Default Left Margin - A4_9"_qs));
    }

    // The printer wizard of start-up that reaches no printer ends the program; the same
    // wizard from a menu does not (tested with the wizard's windows).
    void printerWizardWithoutPrinterEndsStartUp()
    {
        Startup s(QStringList{});
        s.env.writeIni(kMargins + u"[Settings]\nStart with setup=False\nPrinter=PDF\nPage Size=\n"_qs);
        s.env.messages.queue(Msg::Yes);
        ModalScript script({[](QDialog &page) { Child<QPushButton>(page, u"cmdNext"_qs)->click(); }});
        QCOMPARE(s.run(), 1);
        QCOMPARE(script.met, QStringList{PrinterWizardPage::ObjectName(1)});
        QCOMPARE(s.env.messages.boxes.size(), 2);
        QCOMPARE(s.env.messages.boxes[1].prompt,
                 u"You must have access to a printer before you can run the Printer Setup.\n"
                 "The execution of this application will be aborted."_qs);
        QVERIFY(!App::StartingUp());
    }

    void pageSetUpOnlyWhenStartWithSetup_data()
    {
        QTest::addColumn<QString>("startWithSetup");
        QTest::addColumn<bool>("shown");
        QTest::newRow("True") << "True" << true;
        QTest::newRow("False") << "False" << false;
    }
    void pageSetUpOnlyWhenStartWithSetup()
    {
        QFETCH(QString, startWithSetup);
        QFETCH(bool, shown);
        Startup s;
        copyPictures(s);
        s.env.writeIni(kMargins + u"[Settings]\nStart with setup="_qs + startWithSetup + u'\n');
        ModalCloser closer;
        QCOMPARE(s.run(), -1);
        QCOMPARE(closer.closed, shown ? QStringList{PageSetupDialog::kObjectName} : QStringList());
        QVERIFY(mainWindowShown());
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
