/*
 * Builds the main window: an MDI area with a single document window reused for the whole run,
 * menus whose actions the toolbar shares, and the status bar panels. The toolbar is built after
 * the menus because it finds menu actions by object name, and each button's position doubles as
 * its icon index and action data. The document window is loaded and unloaded through
 * loadDocumentWindow and unloadDocumentWindow; an unload closes the window only if no load follows
 * before the events come round. A close goes through QueryUnload and then through the end handler
 * set with SetProgramEnd, or else quits the event loop. ShowMainWindow creates the window once and
 * shows it on every call.
 */
#include "core/MainWindow.h"

#include "services/FormPosition.h"
#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "core/StatusBarPanels.h"
#include "core/ToolbarIcons.h"
#include "core/AboutBox.h"
#include "core/OptionsDialog.h"
#include "document/LabelDocument.h"
#include "document/PageOperations.h"
#include "document/SheetLayout.h"
#include "document/DocumentWindow.h"
#include "files/DocumentCommands.h"
#include "platform/Help.h"
#include "platform/MessageBox.h"
#include "platform/Screen.h"
#include "autorepeat/AutoRepeatWizard.h"
#include "printing/FontPage.h"
#include "printing/PageSetupDialog.h"
#include "printing/PrintReport.h"
#include "printing/PrinterSetupWizard.h"
#include "settings/SettingsStore.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMdiArea>
#include <QMenuBar>
#include <QScreen>
#include <QShortcut>
#include <QStyleOptionMenuItem>
#include <QToolBar>

namespace {

// One toolbar slot. A null key with separator false is an empty gap; the separator flag alone
// makes a separator line.
struct ToolbarButton
{
    int position;
    const char *key; // nullptr: a gap or a separator
    const char *tooltip;
    bool separator;
    const char *menuItem; // the menu item whose action the button is; nullptr: the toolbar's own
};

// Entries 4 and 17 are gaps and 8 and 13 are separators. Entries 16 and 18 name no menu item, so
// their clicks go to ToolbarButtonClick.
constexpr ToolbarButton ToolbarButtons[] = {
    {1, "New File", "New File", false, "mnuNew"},
    {2, "Open File", "Open File", false, "mnuOpen"},
    {3, "Save File", "Save File", false, "mnuSave"},
    {4, nullptr, nullptr, false, nullptr},
    {5, "Print Page", "Print the current page", false, "mnuPrintPage"},
    {6, "Print File", "Print File", false, "mnuPrint"},
    {7, "Preview", "Preview", false, "mnuPreview"},
    {8, nullptr, nullptr, true, nullptr},
    {9, "First Page", "First Page", false, "mnuFirstPage"},
    {10, "Previous Page", "Previous Page", false, "mnuPreviousPage"},
    {11, "Next Page", "Next Page", false, "mnuNextPage"},
    {12, "Last Page", "Last Page", false, "mnuLastPage"},
    {13, nullptr, nullptr, true, nullptr},
    {14, "Insert New Page", "Insert New Page", false, "mnuNewPage"},
    {15, "Delete Page", "Delete Page", false, "mnuDeletePage"},
    {16, "Stationery", "Stationery", false, nullptr},
    {17, nullptr, nullptr, false, nullptr},
    {18, "Font Setup", "Font Setup", false, nullptr},
    {19, "Margin Setup", "Margin Setup", false, "mnuMarginSetup"},
};

// Empty until SetProgramEnd fills it; while empty, closeEvent quits the event loop with status 0.
std::function<void()> g_endProgram;

// The title the keyboard is on after Alt alone is marked as an open menu's title is, as desktop
// programs do; the style marks only the title of an open menu.
class KeyboardMenuBar : public QMenuBar
{
public:
    using QMenuBar::QMenuBar;

protected:
    // Adds the sunken state only when the bar itself has keyboard focus and the item is selected,
    // so hover alone does not mark a title.
    void initStyleOption(QStyleOptionMenuItem *option, const QAction *action) const override
    {
        QMenuBar::initStyleOption(option, action);
        if (hasFocus() && option->state.testFlag(QStyle::State_Selected))
            option->state |= QStyle::State_Sunken;
    }
};

// Big enough on first start that the document window, placed by the screen, sits inside.
QSize designSize()
{
    // Without a primary screen the size is computed as if for a 1024 × 768 one.
    const QScreen *screen = QGuiApplication::primaryScreen();
    const QSize available = screen ? screen->availableGeometry().size() : QSize(1024, 768);
    // For 1920 × 1040 available, 90% gives 1728 × 936. Each side is raised to at least 12000 ×
    // 9000 twips in pixels and then cut to the available size, so the minimum can never push the
    // window past the screen.
    const QSize wanted(qMax(Twips::ToPixelsX(12000), available.width() * 9 / 10),
                       qMax(Twips::ToPixelsY(9000), available.height() * 9 / 10));
    return wanted.boundedTo(available);
}

} // namespace

MainWindow::MainWindow(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(kObjectName);
    setCaption(QStringLiteral("Vandrels"));
    setWindowIcon(ToolbarIcon(16));

    m_documentArea = new QMdiArea(this);
    m_documentArea->setObjectName(QStringLiteral("MDIClient"));
    m_documentArea->setBackground(QColor(0x5b, 0x6f, 0x84));
    // A document window taller than the area (it takes the main window's height) scrolls.
    m_documentArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_documentArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_documentArea);

    // The menu bar must exist before buildMenus, which adds its menus through menuBar().
    setMenuBar(new KeyboardMenuBar(this));
    buildMenus();
    buildToolbar();

    m_statusBar = new StatusBarPanels(this);
    setStatusBar(m_statusBar);
    // The bar is installed globally; the destructor uninstalls it only if it is still the
    // installed one.
    InstallStatusBar(m_statusBar);

    // Collects the shortcut of every action the window owns, from the menus and the toolbar, and
    // hands the list to DocumentWindow before any document window exists.
    QList<QKeySequence> shortcuts;
    for (const QAction *action : findChildren<QAction *>())
        if (!action->shortcut().isEmpty())
            shortcuts.append(action->shortcut());
    DocumentWindow::SetCommandShortcuts(shortcuts);

    resize(designSize());
    // Registers this window as the document view; the destructor clears that only while it still
    // points here.
    SetDocumentView(this);

    // Coming back to the program from another one is the user bringing the window back.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        // Ignores state changes other than becoming active, and activation while the window is
        // hidden or minimized.
        if (state != Qt::ApplicationActive || !isVisible() || isMinimized())
            return;
        Activate();
        // The document window is activated too, but only when it is the active subwindow.
        if (isDocumentWindowLoaded() && m_documentArea->activeSubWindow() == m_document)
            m_document->Activate();
    });
}

MainWindow::~MainWindow()
{
    if (GetDocumentView() == this)
        SetDocumentView(nullptr);
    if (InstalledStatusBar() == m_statusBar)
        UninstallStatusBar();
}

// The command is moved into the slot. An empty key sequence leaves the item without a shortcut.
QAction *MainWindow::addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                              std::function<void()> command)
{
    QAction *action = menu->addAction(caption);
    action->setObjectName(QLatin1String(name));
    action->setShortcut(shortcut);
    connect(action, &QAction::triggered, this, [command = std::move(command)] { command(); });
    return action;
}

void MainWindow::addSeparator(QMenu *menu, const char *name)
{
    menu->addSeparator()->setObjectName(QLatin1String(name));
}

void MainWindow::buildMenus()
{
    QMenu *file = menuBar()->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    addItem(file, "mnuNew", QStringLiteral("&New"), QKeySequence(Qt::CTRL | Qt::Key_N), [this] { NewCommand(); });
    addItem(file, "mnuOpen", QStringLiteral("&Open"), QKeySequence(Qt::CTRL | Qt::Key_O),
            [this] { OpenCommand(false); });
    addItem(file, "mnuSave", QStringLiteral("&Save"), QKeySequence(Qt::CTRL | Qt::Key_S), [this] { SaveCommand(); });
    addItem(file, "mnuSaveAs", QStringLiteral("Save &as ..."), {}, [this] { SaveAsCommand(); });
    addSeparator(file, "mnusep1");
    addItem(file, "mnuImport", QStringLiteral("&Import"), {}, [this] { OpenCommand(true); });
    addItem(file, "mnuExport", QStringLiteral("&Export"), {}, [this] { ExportCommand(); });
    addSeparator(file, "sep7");
    // The page set-up dialog opens only through ChangeDocumentSettings, as do the other setting
    // windows in these menus.
    addItem(file, "mnuPgSetup", QStringLiteral("Page Set&up"), {},
            [this] { ChangeDocumentSettings([this] { ShowPageSetup(this); }); });
    addItem(file, "mnuPrinterSetup", QStringLiteral("P&rinter Setup"), {},
            [] { ChangeDocumentSettings(ShowPrinterSetupWizard); });
    addItem(file, "mnuMarginSetup", QStringLiteral("&Margin Setup"), QKeySequence(Qt::CTRL | Qt::Key_M),
            [] { ChangeDocumentSettings(ShowMarginSetup); });
    addSeparator(file, "sep8");
    addItem(file, "mnuPreview", QStringLiteral("Pre&view"), {}, [this] { PreviewCommand(); });
    addItem(file, "mnuPrint", QStringLiteral("&Print"), QKeySequence(Qt::CTRL | Qt::Key_P), [this] { PrintCommand(); });
    addItem(file, "mnuPrintPage", QStringLiteral("Print &Current Page"), QKeySequence(Qt::CTRL | Qt::Key_R),
            [this] { PrintPageCommand(); });
    addSeparator(file, "mnuSep2");
    addItem(file, "mnuExit", QStringLiteral("E&xit"), {}, [this] { close(); });

    QMenu *data = menuBar()->addMenu(QStringLiteral("&Data"));
    data->setObjectName(QStringLiteral("mnuData"));
    // The page moves are free functions connected directly, with no member state.
    addItem(data, "mnuFirstPage", QStringLiteral("&First Page"), {}, FirstPage);
    addItem(data, "mnuPreviousPage", QStringLiteral("&Previous Page"), {}, PreviousPage);
    addItem(data, "mnuNextPage", QStringLiteral("&Next Page"), {}, NextPage);
    addItem(data, "mnuLastPage", QStringLiteral("&Last Page"), {}, LastPage);
    addSeparator(data, "mnusep3");
    addItem(data, "mnuNewPage", QStringLiteral("Ne&w Page"), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
            [] { AddPage(g_iLabelsPerPage, g_iLabelsPerPage); });
    addItem(data, "mnuDeletePage", QStringLiteral("&Delete Page"), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
            DeletePage);

    QMenu *tools = menuBar()->addMenu(QStringLiteral("&Tools"));
    tools->setObjectName(QStringLiteral("mnuTools"));
    addItem(tools, "mnuAutoRepWiz", QStringLiteral("&AutoRepeat Wizard"), QKeySequence(Qt::CTRL | Qt::Key_W),
            [] { ChangeDocumentSettings(ShowAutoRepeatWizard); });
    addItem(tools, "mnuPrinterSetupWiz", QStringLiteral("&Printer Setup Wizard"), {},
            [] { ChangeDocumentSettings(ShowPrinterSetupWizard); });
    addItem(tools, "mnuDeleteEmpries", QStringLiteral("&Delete Empty Tabs"), QKeySequence(Qt::CTRL | Qt::Key_D),
            [this] { CleanLabels(m_document, g_iCurrentPage, g_iLabelsPerPage); });
    addSeparator(tools, "mnusep4");
    addItem(tools, "mnuOptions", QStringLiteral("&Options ..."), {}, [] { ChangeDocumentSettings(ShowOptionsPage); });

    QMenu *help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->setObjectName(QStringLiteral("mnuHelp"));
    addItem(help, "mnuVandreHelp", QStringLiteral("&Vandrelix Help"), QKeySequence(Qt::Key_F1),
            [this] { HelpCommand(); });
    addSeparator(help, "mnusep5");
    addItem(help, "mnuabout", QStringLiteral("&About ..."), {}, ShowAboutBox);

    // F10 opens the first menu, from where the arrow keys reach the others.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    // The first action is the File menu, since the menus are added in order before this shortcut
    // is made.
    connect(menuKey, &QShortcut::activated, this,
            [this] { menuBar()->setActiveAction(menuBar()->actions().constFirst()); });
}

void MainWindow::buildToolbar()
{
    m_toolbar = addToolBar(QStringLiteral("Toolbar2"));
    m_toolbar->setObjectName(QStringLiteral("Toolbar2"));
    m_toolbar->setMovable(false);
    m_toolbar->setIconSize(QSize(24, 24));
    // Builds the buttons in table order, so positions match the left-to-right order.
    for (const ToolbarButton &button : ToolbarButtons) {
        if (button.separator) {
            // A separator also carries its position, but the default branch of ToolbarButtonClick
            // skips it through isSeparator.
            m_toolbar->addSeparator()->setData(button.position);
            continue;
        }
        if (!button.key) { // a placeholder: an empty gap of a button's width
            auto *gap = new QWidget(m_toolbar);
            // The gap is a 12 px wide, 1 px high widget; its action has no object name, which
            // keeps it out of the default branch.
            gap->setFixedSize(12, 1);
            m_toolbar->addWidget(gap)->setData(button.position);
            continue;
        }
        // A command of the menus is the same action on the toolbar; the menu shows its text.
        QAction *action = button.menuItem ? menuBar()->findChild<QAction *>(QLatin1String(button.menuItem)) : nullptr;
        if (action) {
            // The shared action gets its toolbar icon but keeps the menu text-only, and a click
            // runs the same command as the menu item.
            action->setIcon(ToolbarIcon(button.position));
            action->setIconVisibleInMenu(false);
            m_toolbar->addAction(action);
        } else {
            // A toolbar-only action is named after its key and reports its position to
            // ToolbarButtonClick.
            action = m_toolbar->addAction(ToolbarIcon(button.position), QLatin1String(button.key));
            action->setObjectName(QLatin1String(button.key));
            const int position = button.position;
            connect(action, &QAction::triggered, this, [this, position] { ToolbarButtonClick(position); });
        }
        action->setToolTip(QLatin1String(button.tooltip));
        // Both kinds of action carry their position, which is what the default branch matches on.
        action->setData(button.position);
    }
}

void MainWindow::Load()
{
    LoadFormPosition(this);
    // No document is open yet: the page count is empty, not 0.
    StorePageCount(std::nullopt);
    RefreshStatusBar();
}

void MainWindow::Activate() { RefreshStatusBar(); }

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // A non-spontaneous show comes from show() in the program; a restore from minimized is handled
    // in changeEvent.
    if (!event->spontaneous())
        Activate();
}

void MainWindow::changeEvent(QEvent *event)
{
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange) {
        const auto *change = static_cast<QWindowStateChangeEvent *>(event);
        // Refreshes only on the change from minimized to not minimized.
        if ((change->oldState() & Qt::WindowMinimized) && !isMinimized())
            Activate();
    }
}

void MainWindow::setCaption(const QString &caption) { setWindowTitle(caption); }

bool MainWindow::hasStatusBar() const { return InstalledStatusBar() != nullptr; }

void MainWindow::setStatusPanel(int panel, const QString &text)
{
    // Does nothing when no status bar is installed.
    if (StatusBarPanels *bar = InstalledStatusBar())
        bar->setPanelText(panel, text);
}

bool MainWindow::isDocumentWindowLoaded() const { return m_document && m_document->isLoaded(); }

void MainWindow::unloadDocumentWindow()
{
    if (!isDocumentWindowLoaded())
        return;
    // A page change loads the window again at once: it closes only when it is still empty once
    // the events come round, so that the document area and the menu bar behind it are not
    // drawn again for nothing.
    m_document->Unload();
    // The close is queued. In the Font Setup case, unloadDocumentWindow is followed at once by
    // loadDocumentWindow, so the queued check finds the window loaded and leaves it open. The
    // captured pointer stays valid because the window is never deleted on close.
    QMetaObject::invokeMethod(
        m_document, [window = m_document] {
            if (!window->isLoaded())
                window->close();
        },
        Qt::QueuedConnection);
}

void MainWindow::loadDocumentWindow()
{
    if (!m_document) {
        m_document = new DocumentWindow;
        m_document->setWindowIcon(windowIcon());
        m_documentArea->addSubWindow(m_document);
        // One window for the whole run: closing it unloads the page, not the window.
        m_document->setAttribute(Qt::WA_DeleteOnClose, false);
    }
    // An already loaded window is only shown and made active, without reloading or moving the
    // focus.
    if (m_document->isLoaded()) {
        m_document->show();
        m_documentArea->setActiveSubWindow(m_document);
        return;
    }
    // Load runs before the window is shown; Activate and the label focus run once it is the active
    // subwindow.
    m_document->Load();
    m_document->show();
    m_documentArea->setActiveSubWindow(m_document);
    m_document->Activate();
    m_document->FocusCurrentLabel();
}

void MainWindow::NewCommand() { NewDocumentCommand(); }
void MainWindow::OpenCommand(bool import) { OpenDocumentCommand(import); }
void MainWindow::SaveCommand() { SaveDocumentCommand(false, false); }
void MainWindow::SaveAsCommand() { SaveDocumentCommand(true, false); }
void MainWindow::ExportCommand() { ExportDocumentCommand(); }

// The mode strings pick preview, whole print or current page; only the current-page command passes
// true.
void MainWindow::PreviewCommand() { PrintDocumentCommand(QStringLiteral("VIEW"), false); }
void MainWindow::PrintCommand() { PrintDocumentCommand(QStringLiteral("PRINT"), false); }
void MainWindow::PrintPageCommand() { PrintDocumentCommand(QStringLiteral("PrintPage"), true); }

void MainWindow::HelpCommand() { Help::ShowHelpFile(); }

void MainWindow::ToolbarButtonClick(int position)
{
    switch (position) {
    // Stationery: saves the page and goes to the first one. The grid window, if loaded, is
    // unloaded without saving again, and reloaded at page 1 after the set-up; g_bGridLoaded is
    // then cleared.
    case 16:
        ChangeDocumentSettings([this] {
            // The page is copied back here, so the closing before the page set-up must not.
            SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, false);
            FirstPage();
            if (g_bGridLoaded) {
                g_bCanSaveLabels = false;
                unloadDocumentWindow();
                g_bCanSaveLabels = true;
            }
            ShowPageSetup(this);
            if (g_bGridLoaded) {
                g_iCurrentPage = 1;
                loadDocumentWindow();
                g_bGridLoaded = false;
            }
        });
        break;
    // Font Setup: once the font page finishes, the document window is reloaded. It is also loaded
    // when none was loaded before, because the unload returns early and the load then creates and
    // loads it.
    case 18:
        ChangeDocumentSettings(ShowFontPageFinishOnly);
        // The boxes take the new fonts and alignments.
        g_bCanSaveLabels = true;
        unloadDocumentWindow();
        loadDocumentWindow();
        break;
    // Every toolbar-only button in the table has position 16 or 18, so this branch serves calls
    // made with any other position, triggering the action that carries it.
    default:
        // The buttons that are menu commands run them.
        for (QAction *action : m_toolbar->actions())
            if (action->data().toInt() == position && !action->isSeparator() && !action->objectName().isEmpty())
                action->trigger();
        break;
    }
}

bool MainWindow::QueryUnload()
{
    // Read before the unload clears it, so the exit question knows whether a document was on
    // screen; the position is saved even if the close is then refused.
    const bool documentShown = isDocumentWindowLoaded();
    unloadDocumentWindow();
    SaveFormPosition(this);
    return AskToSaveAtExit(documentShown);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (!QueryUnload()) {
        // A refused close keeps the window open and the program running.
        event->ignore();
        return;
    }
    event->accept();
    // The end handler, when set, replaces quitting the event loop.
    if (g_endProgram)
        g_endProgram();
    else
        QCoreApplication::exit(0);
}

void MainWindow::SetProgramEnd(std::function<void()> end) { g_endProgram = std::move(end); }

namespace {
// The QPointer becomes null once the window is destroyed, so a later ShowMainWindow builds a new
// one.
QPointer<MainWindow> g_mainWindow;
}

QWidget *ShowMainWindow()
{
    if (!g_mainWindow) {
        // Registration and Load happen only when the window is created; show happens on every
        // call.
        g_mainWindow = new MainWindow;
        RegisterMainWindow(g_mainWindow);
        g_mainWindow->Load();
    }
    g_mainWindow->show();
    return g_mainWindow;
}
