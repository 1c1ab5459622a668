#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

class FolderList;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

// What the two file search windows share: the drive and folder to search, the name sought,
// the results, and the search itself. A pick stores the file in g_sFoundFile and its folder
// in g_sFoundPath and closes the window. The window never closes under a running search:
// a close asked for while it runs stops the search and closes when it has stopped.
class SearchWindow : public QDialog
{
    Q_OBJECT
public:
    ~SearchWindow() override;

    // The locator's preparation. setDrive throws RuntimeError 68 for a drive that is not in
    // the drive list; the window then stays on its current drive.
    void setDrive(const QString &drive);
    void setRecurse(bool recurse);
    void setSearchFor(const QString &name);

    QString drive() const;
    QString folder() const;
    bool recurse() const;
    QString searchFor() const;

    // Leaving the window asked the program to end (the folder search left without a pick).
    bool endRequested() const { return m_endRequested; }

protected:
    SearchWindow(const QString &caption, QWidget *parent);

    virtual void exitClicked();
    virtual void folderChanged(const QString &folder);
    // The list's current text: the result that is selected, or "".
    QString selectedResult() const;
    void requestEnd();

    void done(int result) override;

private:
    void search();
    void terminate();
    void pick(QListWidgetItem *item);
    void driveChanged(int index);
    void searchFinished(int found);

    QComboBox *m_drive = nullptr;
    FolderList *m_folders = nullptr;
    QCheckBox *m_recurse = nullptr;
    QLineEdit *m_searchFor = nullptr;
    QListWidget *m_results = nullptr;
    QLabel *m_count = nullptr;
    QLabel *m_status = nullptr;
    QPushButton *m_search = nullptr;
    QPushButton *m_terminate = nullptr;
    QPushButton *m_exit = nullptr;

    bool m_searching = false;
    bool m_closePending = false;
    int m_pendingResult = 0;
    bool m_endRequested = false;
};

// Shows the window modally; when leaving it asked the program to end, ends it.
void RunSearchWindow(SearchWindow &window);

// Installs FindFileWindow and FindPathWindow, over the main window, as the search windows of the
// file and folder locator.
void InstallSearchWindows();

// Tests act in place of the user: instead of a modal run the window is shown and handed to
// the script, then closed; each run is counted.
class ScriptedSearchWindows
{
public:
    ScriptedSearchWindows();
    ~ScriptedSearchWindows();
    ScriptedSearchWindows(const ScriptedSearchWindows &) = delete;
    ScriptedSearchWindows &operator=(const ScriptedSearchWindows &) = delete;

    // Without a script the user leaves at once with the window's close box.
    std::function<void(SearchWindow &)> script;

    // How each window looked when it was handed over.
    struct Shown
    {
        QString caption;
        QString drive;
        QString folder;
        bool recurse = false;
        QString searchFor;
    };
    QList<Shown> shown;

    void run(SearchWindow &window);
};
