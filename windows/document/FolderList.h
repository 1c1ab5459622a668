#pragma once

#include <QListWidget>

// The folder list of the search windows: the chain of folders from the root down to the
// open folder, then the open folder's subfolders. A double click or Enter opens a folder.
class FolderList : public QListWidget
{
    Q_OBJECT
public:
    explicit FolderList(QWidget *parent = nullptr);

    // The open folder, without a trailing "/" (except the root "/").
    QString path() const { return m_path; }
    // Opens the folder; false (and the list stays as it was) when it is not a readable folder.
    bool setPath(const QString &folder);

signals:
    void pathChanged(const QString &folder);

private:
    void fill();

    QString m_path;
};
