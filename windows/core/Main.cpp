#include "core/Main.h"
#include "core/DrawnAndBusy.h"
#include "core/GlobalSettings.h"
#include "core/HeldBackClose.h"
#include "core/VandrelApplication.h"
#include "core/MainWindow.h"
#include "core/OutOfMemory.h"
#include "core/SettingsKeys.h"
#include "printing/Margins.h"
#include "printing/PrinterSetupWizard.h"
#include "autorepeat/NameTables.h"
#include "core/WindowServices.h"
#include "core/SettingsEditorDialog.h"
#include "document/FileLocator.h"
#include "document/LabelDocument.h"
#include "document/PathHelpers.h"
#include "platform/Allocator.h"
#include "platform/Application.h"
#include "platform/AtomicFile.h"
#include "platform/MessageBox.h"
#include "platform/SessionBus.h"
#include "printing/PageSetupDialog.h"
#include "services/MainWindowAccess.h"
#include "printing/PrintState.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QDBusConnection>
#include <QFont>
#include <QSemaphore>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <new>
#include <optional>
#include <system_error>
#include <thread>

namespace {

const char *const kNoThread = "there is not enough memory to start a thread";
const char *const kNoMemory = "there is not enough memory";
const char *const kSilentBus = "the desktop's session bus (DBUS_SESSION_BUS_ADDRESS) does not answer";

QString withSlash(QString folder)
{
    if (!folder.endsWith(u'/'))
        folder += u'/';
    return folder;
}

QString readFolder(PathSetting setting, const QString &defaultValue)
{
    QString folder = ReadKey(KeyOf(setting), defaultValue);
    return AddBackSlash(folder);
}

QString locate(QString &folder, const QString &probe, const QString &extension, PathSetting setting, bool createPath)
{
    QString fileName = probe;
    const SettingKey &key = KeyOf(setting);
    return GetFilePath(folder, probe, extension, key.section, key.name, QStringLiteral("OPEN"), fileName, false,
                       key.name, createPath, true);
}

bool missing(const QString &folder) { return folder.isEmpty() || !ValidatePath(folder, false); }

// The program folder is the one check that counts: after five vain attempts the user may
// give up the installation.
void checkProgramFolder()
{
    g_sApplicationPath = withSlash(App::Path());
    g_sApplicationPath = readFolder(PathSetting::Application, g_sApplicationPath);
    int16_t attempts = 0;
    while (missing(g_sApplicationPath)) {
        if (attempts == 5) {
            g_iResponse = MsgBox(QStringLiteral("Do you want to exit the installtion prosedure of Vandrels"),
                                 int(Msg::Question) | Msg::YesNo, g_sAppName);
            if (g_iResponse == Msg::Yes)
                App::End(0);
            attempts = 0;
        }
        ++attempts;
        if (g_sApplicationPath.isEmpty())
            g_sApplicationPath = readFolder(PathSetting::Application, QString());
        g_sApplicationPath = locate(g_sApplicationPath, App::ExeName(), QString(), PathSetting::Application, false);
    }
}

void checkFolder(QString &folder, PathSetting key, const QString &defaultSubfolder, const QString &probe,
                 const QString &extension)
{
    const QString defaultFolder = g_sApplicationPath + defaultSubfolder;
    folder = readFolder(key, defaultFolder);
    while (missing(folder)) {
        if (folder.isEmpty())
            folder = readFolder(key, defaultFolder);
        QString found = locate(folder, probe, extension, key, true);
        folder = AddBackSlash(found);
    }
}

// A close of the main window asked while the question was up answers it: no window opens.
void offerSetUp(const QString &question, void (*window)(), const HeldBackClose &closing)
{
    g_iResponse = MsgBox(question, int(Msg::Question) | Msg::YesNo, g_sAppName);
    if (g_iResponse == Msg::Yes && !closing.asked())
        window();
}

// Whether the main window has closed during the start: by the user while nothing was over it,
// or now, for a close that a question or window of the start held back. The close takes the
// usual road (the exit question); one refused there lets the start go on.
bool closedDuringStart(QWidget *mainWindow, HeldBackClose &closing)
{
    if (closing.take() && mainWindow->isVisible())
        mainWindow->close();
    return !mainWindow->isVisible();
}

} // namespace

void SetAppTitle()
{
    g_sAppName = App::Title();
    App::SetTitle(g_sAppName
                  + QStringLiteral(" [Version %1.%2.%3]").arg(App::Major).arg(App::Minor).arg(App::Revision));
}

bool IsPrinterSetUp()
{
    bool complete = true;
    for (Setting setting : {Setting::Printer, Setting::StationeryType, Setting::PageSize, Setting::OptType})
        if (ReadKey(KeyOf(setting), QString()).isEmpty())
            complete = false;
    return complete;
}

void Main()
{
    const App::StartUp startingUp;
    ResetProgramState();
    App::SetTitle(QStringLiteral("Vandrels"));
    g_lSaveMode = 1;
    SetAppTitle();

    if (App::Command().toUpper() == QLatin1String("SETTINGS")) {
        g_sIniFile = IniFilePath();
        const FileLock::Budget startWaits;
        ShowSettingsEditor();
        App::End(0);
    }

    QWidget *mainWindow = nullptr;
    // Lives until the start ends: a close asked meanwhile ends it after the step it comes in.
    std::optional<HeldBackClose> closing;
    {
        // However busy another program is with the settings files, a start waits for their
        // locks about 5 s in all.
        const FileLock::Budget startWaits;
        // A first start stores the default of every setting it reads: one write for all.
        std::optional<SettingsWriteBatch> batch(std::in_place);
        LoadGlobals(GlobalsLoad::StartUp);

        checkProgramFolder();
        checkFolder(g_sImagesPath, PathSetting::Images, QStringLiteral("Images/"),
                    QStringLiteral("A4_alpha_New.gif"), QStringLiteral("gif"));
        checkFolder(g_sLablesPath, PathSetting::Lables, QStringLiteral("Tabs/"), QStringLiteral("Tabs.csv"),
                    QStringLiteral("csv"));

        LoadMonthNames();
        LoadDayNames();

        mainWindow = ShowMainWindow();
        closing.emplace(mainWindow);
        const DrawnAndBusy waiting(mainWindow);
        batch.reset();
    }

    if (closedDuringStart(mainWindow, *closing))
        return;
    if (!IsPrinterSetUp())
        offerSetUp(QStringLiteral("You have to configure a printer.\nDo you want to do it now?"),
                   ShowPrinterSetupWizard, *closing);
    if (closedDuringStart(mainWindow, *closing))
        return;
    g_bDefaultMarginsSet = AreMarginsSetUp();
    if (!g_bDefaultMarginsSet)
        offerSetUp(QStringLiteral("You have to setup margins for the tabs.\nDo you want to do it now?"),
                   ShowMarginSetup, *closing);
    if (closedDuringStart(mainWindow, *closing))
        return;
    if (g_bStartWithSetup)
        ShowPageSetup(mainWindow);
    closedDuringStart(mainWindow, *closing);
}

namespace {

// A start that cannot have what it needs says so where a user who started it from a terminal
// sees it, and ends at once: without memory for a window there is nothing to show a box in,
// and no document to lose yet. Nothing is torn down: a thread that never started would be
// waited for.
[[noreturn]] void endStart(const char *reason)
{
    std::fprintf(stderr, "Vandrels cannot start: %s.\n", reason);
    std::fflush(stderr);
    std::_Exit(1);
}

bool threadCanStart()
{
    try {
        std::thread([] {}).join();
        return true;
    } catch (const std::system_error &) {
        return false;
    }
}

// Qt reaches the session bus (the desktop's accessibility asks it at the first window shown)
// through a thread of its own, and waits for that thread without end: one that could not
// start would hang the start. Reached here first, from a helper, for a bounded time. A bus
// that takes connections and never answers is left out before (the bus library waits 25 s
// for each call to it).
bool sessionBusAnswers()
{
    const auto reached = std::make_shared<QSemaphore>();
    try {
        std::thread([reached] {
            QDBusConnection::sessionBus();
            reached->release();
        }).detach();
    } catch (const std::system_error &) {
        return false;
    }
    return reached->tryAcquire(1, 15000);
}

} // namespace

void StartApplication(std::optional<VandrelApplication> &app, int &argc, char **argv)
{
    SetUpAllocator();
    // The window system's connection and the painting need threads; without memory for their
    // stacks, parts of Qt would wait for them forever.
    if (!threadCanStart())
        endStart(kNoThread);
    // The menus stay in the window. A desktop's own menu bar is reached through the session
    // bus, whose thread Qt waits for without end when it cannot start.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // A bus that never answers gives nothing the program needs: it starts without it (and
    // without the desktop's accessibility, which the bus carries) rather than wait for it.
    if (AskSessionBus(std::chrono::seconds(2)) == SessionBusAnswer::Silent)
        DoWithoutSessionBus();
    try {
        MemoryCheckpoint(MemoryUse::Starting);
        app.emplace(argc, argv);
    } catch (const std::bad_alloc &) {
        endStart(kNoMemory);
    }
    if (!app->threadsStarted())
        endStart(kNoThread);
    if (!sessionBusAnswers())
        endStart(threadCanStart() ? kSilentBus : kNoThread);
}

int Main(int argc, char *argv[])
{
    std::optional<VandrelApplication> app;
    StartApplication(app, argc, argv);
    try {
        QApplication::setApplicationName(QStringLiteral("Vandrels"));
        QApplication::setApplicationVersion(
            QStringLiteral("%1.%2.%3").arg(App::Major).arg(App::Minor).arg(App::Revision));
        QApplication::setOrganizationName(QStringLiteral("Marrowfield Series"));
        // The windows are laid out in twips for the 8-point dialog font of the old desktop;
        // Arial (Liberation Sans here) at that size keeps their captions inside their controls.
        QApplication::setFont(QFont(QStringLiteral("Arial"), 8));
        // Qt has taken its own options out of the arguments by now.
        QStringList words = QApplication::arguments();
        if (!words.isEmpty())
            words.removeFirst();
        App::SetCommand(words.join(u' '));

        InstallWindowServices();
    } catch (const std::bad_alloc &) {
        endStart(kNoMemory);
    }
    return RunProgram();
}

int RunProgram()
{
    try {
        Main();
    } catch (const std::bad_alloc &) {
        endStart(kNoMemory);
    }
    // Closed before the loop ran (its end was asked of a loop that did not exist yet): the
    // program ends all the same.
    if (!MainWindowWidget() || !MainWindowWidget()->isVisible())
        return 0;
    return QApplication::exec();
}
