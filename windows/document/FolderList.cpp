/*
 * Lists folders as an indented chain from the root down to the open folder, then that folder's
 * subfolders one level deeper. Each item keeps its full path under PathRole. Activating an item
 * sends that path to setPath, which checks the folder, refills the whole list and signals only
 * when the folder differs from the last one.
 */
#include "document/FolderList.h"

#include <QDir>
#include <QFileInfo>
#include <QStyle>

namespace {
constexpr int PathRole = Qt::UserRole;

QString indent(int depth) { return QString(depth * 2, u' '); }
}

FolderList::FolderList(QWidget *parent)
    : QListWidget(parent)
{
    setObjectName(QStringLiteral("Dir1"));
    connect(this, &QListWidget::itemActivated, this,
            [this](QListWidgetItem *item) { setPath(item->data(PathRole).toString()); });
}

bool FolderList::setPath(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    // Relative names are taken from the program's current folder; cleanPath drops "." and ".." and
    // a trailing slash, so "/usr/lib/" and "/usr/./lib" both become "/usr/lib".
    const QString absolute = QDir::cleanPath(QDir::current().absoluteFilePath(folder));
    const QFileInfo info(absolute);
    if (!info.isDir() || !info.isReadable())
        return false;
    const bool changed = absolute != m_path;
    m_path = absolute;
    fill();
    // Opening the same folder again still refills the list, picking up new subfolders, but sends
    // no signal.
    if (changed)
        emit pathChanged(m_path);
    return true;
}

void FolderList::fill()
{
    clear();
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The chain from the root down to the open folder.
    QString built = QStringLiteral("/");
    auto *root = new QListWidgetItem(open, QStringLiteral("/"), this);
    root->setData(PathRole, built);
    const QStringList names = m_path.split(u'/', Qt::SkipEmptyParts);
    int depth = 0;
    for (const QString &name : names) {
        // Example: for "/usr/lib" built goes "/", "/usr", "/usr/lib"; after the root no slash is
        // added.
        built = (built == QLatin1String("/") ? built : built + u'/') + name;
        auto *item = new QListWidgetItem(open, indent(++depth) + name, this);
        item->setData(PathRole, built);
    }
    setCurrentRow(count() - 1);

    // Then the open folder's subfolders.
    const QStringList children =
        QDir(m_path).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    // The root already ends in a slash, so its children become "/usr" and not "//usr".
    const QString prefix = m_path == QLatin1String("/") ? m_path : m_path + u'/';
    for (const QString &child : children) {
        auto *item = new QListWidgetItem(closed, indent(depth + 1) + child, this);
        item->setData(PathRole, prefix + child);
    }
}
