#pragma once

#include "core/DocumentView.h"
#include "document/DocumentWindow.h"
#include "services/MainWindowAccess.h"

#include <QMainWindow>
#include <QPointer>
#include <functional>

class QAction;
class QMdiArea;
class QMenu;
class QToolBar;
class StatusBarPanels;

// The main window: menus, toolbar and status bar around the document window. Its handlers
// set a few flags of the open document and call the code that does the work.
class MainWindow : public QMainWindow, public DocumentView
{
    Q_OBJECT
public:
    static constexpr QLatin1StringView kObjectName{"mdiVandrels"};

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The window's load: position, no open document's page count, status bar.
    void Load();
    // Runs when the window is shown or brought back by the user.
    void Activate();

    // DocumentView: closing the document window copies its page back; loading it
    // builds the boxes of the current page. The caption is the window's title; the status
    // bar is the one installed.
    bool isDocumentWindowLoaded() const override;
    void unloadDocumentWindow() override;
    void loadDocumentWindow() override;
    void setCaption(const QString &caption) override;
    bool hasStatusBar() const override;
    void setStatusPanel(int panel, const QString &text) override;


    // The commands of the menus and the toolbar.
    void NewCommand();
    void OpenCommand(bool import);
    void SaveCommand();
    void SaveAsCommand();
    void ExportCommand();
    void PreviewCommand();
    void PrintCommand();
    void PrintPageCommand();
    void HelpCommand();
    // A click on the toolbar reports the button's position, 1 to 19. The buttons that are
    // commands of the menus are the menu items' own actions.
    void ToolbarButtonClick(int position);

    // The exit steps: the page on screen is copied back, the position stored and the
    // save question asked. False when the program is to go on (Cancel, or a save that did
    // not happen).
    bool QueryUnload();

    // What ends the program once the main window has closed (by default the event loop
    // ends); tests put their own in its place.
    static void SetProgramEnd(std::function<void()> end);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void buildMenus();
    void buildToolbar();
    QAction *addItem(QMenu *menu, const char *name, const QString &caption, const QKeySequence &shortcut,
                     std::function<void()> command);
    void addSeparator(QMenu *menu, const char *name);

    QMdiArea *m_documentArea = nullptr;
    QToolBar *m_toolbar = nullptr;
    StatusBarPanels *m_statusBar = nullptr;
    QPointer<DocumentWindow> m_document;
};

// The main window: created on first use, shown modelessly.
QWidget *ShowMainWindow();
