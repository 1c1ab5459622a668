/*
 * Lays out a modal search dialog: drives and a FolderList on the left, the name sought and the
 * results on the right, and Search, Terminate and Exit below. Search waits for FindFiles to walk
 * the open folder, filling the results as files come. Terminate, or a close made while the search
 * runs, sets the stop flag; done holds such a close until searchFinished completes it. Picking a
 * result stores it in g_sFoundFile and g_sFoundPath and leaves through exitClicked, which
 * subclasses override. RunSearchWindow runs a window modally or through ScriptedSearchWindows,
 * then ends the program if the window asked for that.
 */
#include "document/SearchWindow.h"
#include "services/FormPosition.h"
#include "document/FileSearch.h"
#include "document/FolderList.h"
#include "document/FindFileWindow.h"
#include "document/FindPathWindow.h"
#include "document/PathHelpers.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "services/MainWindowAccess.h"
#include "settings/SettingsStore.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

namespace {
// The number a RuntimeError from setDrive carries; showSearchWindow shows its description.
constexpr long DeviceUnavailable = 68;
// Set while a ScriptedSearchWindows object exists; RunSearchWindow then hands each window to it
// instead of running it modally.
ScriptedSearchWindows *g_scripted = nullptr;

// The extension of the name sought, for the hint of what to search for instead.
QString extensionOf(const QString &name)
{
    // Example: "labels.dat" gives "dat", "archive.tar.gz" gives "gz", and a name without a dot
    // gives an empty string.
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot + 1);
}
} // namespace

SearchWindow::SearchWindow(const QString &caption, QWidget *parent)
    : QDialog(parent)
{
    setProperty("tag", QStringLiteral("SearchFile")); // both windows share one stored position
    setWindowTitle(caption);
    setModal(true);

    m_drive = new QComboBox;
    m_drive->setObjectName(QStringLiteral("Drive1"));
    m_drive->addItems(MountedVolumes());
    m_folders = new FolderList;
    m_recurse = new QCheckBox(QStringLiteral("Recurse sub-directories"));
    m_recurse->setObjectName(QStringLiteral("chkRecurse"));
    auto *pathFrame = new QGroupBox(QStringLiteral("Select search path"));
    auto *pathLayout = new QVBoxLayout(pathFrame);
    pathLayout->addWidget(m_drive);
    pathLayout->addWidget(m_folders, 1);
    pathLayout->addWidget(m_recurse);

    m_searchFor = new QLineEdit;
    m_searchFor->setObjectName(QStringLiteral("txtSearchFor"));
    auto *criteriaFrame = new QGroupBox(QStringLiteral("Search criteria"));
    (new QVBoxLayout(criteriaFrame))->addWidget(m_searchFor);

    m_results = new QListWidget;
    m_results->setObjectName(QStringLiteral("lstSearchResults"));
    m_count = new QLabel;
    m_count->setObjectName(QStringLiteral("lblSearchCount"));
    m_status = new QLabel;
    m_status->setObjectName(QStringLiteral("lblSearchStatus"));
    auto *resultsFrame = new QGroupBox(QStringLiteral("Search results"));
    auto *resultsLayout = new QGridLayout(resultsFrame);
    resultsLayout->addWidget(m_results, 0, 0, 1, 4);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Files found:")), 1, 0);
    resultsLayout->addWidget(m_count, 1, 1);
    resultsLayout->addWidget(new QLabel(QStringLiteral("Status:")), 1, 2);
    resultsLayout->addWidget(m_status, 1, 3);
    resultsLayout->setColumnStretch(1, 1);
    resultsLayout->setColumnStretch(3, 1);

    m_search = new QPushButton(QStringLiteral("&Search"));
    m_search->setObjectName(QStringLiteral("cmdSearch"));
    m_search->setDefault(true);
    m_terminate = new QPushButton(QStringLiteral("&Terminate search"));
    m_terminate->setObjectName(QStringLiteral("cmdTerminate"));
    m_exit = new QPushButton(QStringLiteral("E&xit"));
    m_exit->setObjectName(QStringLiteral("cmdExit"));
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_search);
    buttons->addWidget(m_terminate);
    buttons->addWidget(m_exit);

    auto *right = new QVBoxLayout;
    right->addWidget(criteriaFrame);
    right->addWidget(resultsFrame, 1);
    auto *columns = new QHBoxLayout;
    columns->addWidget(pathFrame, 2);
    columns->addLayout(right, 3);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(columns, 1);
    layout->addLayout(buttons);

    // The search starts where the program stands, on that folder's volume.
    const QString here = QDir::currentPath();
    // A volume missing from the list falls back to the first entry: findText gives -1 and qMax
    // turns it into 0.
    m_drive->setCurrentIndex(qMax(0, m_drive->findText(VolumeOf(here))));
    // Set before the signals are connected, so the opening folder calls no folderChanged and a
    // FindPathWindow keeps its given caption until the folder changes.
    m_folders->setPath(here);

    connect(m_drive, &QComboBox::currentIndexChanged, this, &SearchWindow::driveChanged);
    connect(m_folders, &FolderList::pathChanged, this, [this](const QString &f) { folderChanged(f); });
    connect(m_search, &QPushButton::clicked, this, &SearchWindow::search);
    connect(m_terminate, &QPushButton::clicked, this, &SearchWindow::terminate);
    connect(m_exit, &QPushButton::clicked, this, [this] { exitClicked(); });
    connect(m_results, &QListWidget::itemClicked, this, &SearchWindow::pick);
    connect(m_results, &QListWidget::itemActivated, this, &SearchWindow::pick);

    resize(720, 480);
    // The default size is set first, so it stands for whatever LoadFormPosition leaves unchanged.
    LoadFormPosition(this);
    m_count->clear();
    m_status->clear();
    m_searchFor->clear();
}

SearchWindow::~SearchWindow() = default;

void SearchWindow::setDrive(const QString &drive)
{
    // Only an exact match of a listed volume is taken; anything else throws and the current drive
    // stays.
    const int index = m_drive->findText(drive, Qt::MatchExactly);
    if (index < 0)
        throw RuntimeError(DeviceUnavailable, QStringLiteral("Device unavailable"));
    // A changed index fires driveChanged, which opens that volume in the folder list; choosing the
    // current drive again fires nothing.
    m_drive->setCurrentIndex(index);
}

void SearchWindow::setRecurse(bool recurse) { m_recurse->setChecked(recurse); }
void SearchWindow::setSearchFor(const QString &name) { m_searchFor->setText(name); }
QString SearchWindow::drive() const { return m_drive->currentText(); }
QString SearchWindow::folder() const { return m_folders->path(); }
bool SearchWindow::recurse() const { return m_recurse->isChecked(); }
QString SearchWindow::searchFor() const { return m_searchFor->text(); }

QString SearchWindow::selectedResult() const
{
    const QListWidgetItem *item = m_results->currentItem();
    return item ? item->text() : QString();
}

void SearchWindow::requestEnd() { m_endRequested = true; }

// Exit in the base window only closes the dialog; pick also leaves through here, so a subclass's
// Exit rule applies after a pick too.
void SearchWindow::exitClicked() { reject(); }

// Nothing here; FindPathWindow puts the folder into its caption.
void SearchWindow::folderChanged(const QString &) {}

void SearchWindow::driveChanged(int index)
{
    // A volume that cannot be read leaves the folder list as it was.
    m_folders->setPath(m_drive->itemText(index));
}

void SearchWindow::search()
{
    // A search already under way is not started again; the disabled Search button covers the
    // ordinary case.
    if (m_searching)
        return;
    // The stop flag, left set by Terminate or a held close, is cleared before the new search.
    SetStopSearch(false);
    m_results->clear();
    m_count->setText(QStringLiteral("0"));
    m_status->setText(QStringLiteral("Searching..."));
    setCursor(Qt::WaitCursor);
    // While this is set, done holds a close instead of closing in the middle of the search.
    m_searching = true;
    m_search->setEnabled(false);

    // FolderList paths end in a slash only at the root, so one is added when missing: "/usr"
    // becomes "/usr/", "/" stays.
    QString folder = m_folders->path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    QStringList found;
    // Each file found is shown as it comes, with the running count; the returned count goes to
    // searchFinished.
    const int32_t count = FindFiles(folder, m_searchFor->text(), found, m_recurse->isChecked(),
                                    [this](const QString &file, int32_t filesFound) {
                                        m_results->addItem(file);
                                        m_count->setText(QString::number(filesFound));
                                    });
    // Cleared before searchFinished, so the done it may call closes the dialog instead of being
    // held again.
    m_searching = false;
    m_search->setEnabled(true);
    searchFinished(count);
}

void SearchWindow::searchFinished(int found)
{
    m_status->setText(QStringLiteral("Done"));
    unsetCursor();
    Beep();
    if (m_closePending) {
        // The user left while the search ran: the close waited for the search to stop.
        m_closePending = false;
        // done now gets past m_searching and closes with the result the user asked for; no message
        // box is shown.
        done(m_pendingResult);
        return;
    }
    // One or more files found asks the user to pick one; none suggests searching for every file
    // with the sought name's extension.
    if (found >= 1) {
        MsgBox(QStringLiteral("Please select a directory or click on [Exit] on the search screen to cancel the task."),
               Msg::Information, g_sAppName);
    } else {
        MsgBox(QStringLiteral("Please select a deferent search path and/or set the 'Search criteria' to *.")
                   + extensionOf(m_searchFor->text()) + QStringLiteral("' and click on search.") + u'\n'
                   + QStringLiteral("Click on [Exit] on the search screen to cancel the task."),
               Msg::Information, g_sAppName);
    }
}

void SearchWindow::terminate() { SetStopSearch(true); }

void SearchWindow::pick(QListWidgetItem *item)
{
    if (!item)
        return;
    // The file and its folder are kept in globals for the caller to read after the window is gone.
    g_sFoundFile = item->text();
    g_sFoundPath = GetPath(g_sFoundFile);
    // Leaves as Exit would, so FindPathWindow's rule for an empty pick is checked here too.
    exitClicked();
}

// Exit, pick and reject all arrive here to close the dialog.
void SearchWindow::done(int result)
{
    // During a search the result is kept and the search asked to stop; searchFinished completes
    // the close later.
    if (m_searching) {
        m_closePending = true;
        m_pendingResult = result;
        SetStopSearch(true);
        return;
    }
    // The position is saved only on a real close, not on one held for a running search.
    SaveFormPosition(this);
    QDialog::done(result);
}

// Runs the window modally, or through the scripted runner while one exists, and afterwards calls
// App::End(0) if the window asked for the end.
void RunSearchWindow(SearchWindow &window)
{
    if (g_scripted)
        g_scripted->run(window);
    else
        window.exec();
    // Checked after the window is closed on either path, so a scripted run ends the program just
    // as a modal one does.
    if (window.endRequested())
        App::End(0);
}

// Constructing one sends every later RunSearchWindow here; the newest object takes over from any
// older one.
ScriptedSearchWindows::ScriptedSearchWindows() { g_scripted = this; }

ScriptedSearchWindows::~ScriptedSearchWindows()
{
    // An older object destroyed after a newer one was made leaves the newer one in place.
    if (g_scripted == this)
        g_scripted = nullptr;
}

// Records the window as it opens, shows it without a modal loop, lets the script act on it, then
// closes any window still open.
void ScriptedSearchWindows::run(SearchWindow &window)
{
    shown.append({window.windowTitle(), window.drive(), window.folder(), window.recurse(), window.searchFor()});
    window.show();
    if (script)
        script(window);
    // reject goes through done, so the position is saved and a held close works as in a real run;
    // a window the script closed is left alone.
    if (window.isVisible())
        window.reject();
}

namespace {

// Builds the window kind the request names, applies its drive, recursion and name, and runs it;
// the window is destroyed when this returns.
void showSearchWindow(const SearchWindowRequest &request)
{
    std::unique_ptr<SearchWindow> window;
    if (request.kind == SearchWindowKind::File)
        window = std::make_unique<FindFileWindow>(MainWindowWidget());
    else
        window = std::make_unique<FindPathWindow>(MainWindowWidget());
    try {
        window->setDrive(request.drive);
    } catch (const RuntimeError &e) {
        // A folder without a drive: the window stays on its own drive.
        MsgBox(e.description + u'\n' + QStringLiteral("Called form Function:GetFile"), Msg::Critical, g_sAppName);
    }
    // Applied even when the drive threw, so recursion and the name sought still take the request's
    // values.
    window->setRecurse(request.recurse);
    window->setSearchFor(request.searchFor);
    RunSearchWindow(*window);
}

} // namespace

// Hands showSearchWindow to InstallSearchWindowService, so requests for a search window arrive
// there.
void InstallSearchWindows() { InstallSearchWindowService(showSearchWindow); }
