#include "document/PathHelpers.h"
#include "document/FileSearch.h"
#include "platform/FileProbe.h"
#include "platform/MessageBox.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// Drives on "/" paths: the drive of an absolute path is the root folder of the mounted volume
// that holds it ("/", or for example "/home" or "/media/usb" when those are volumes of their
// own), so that the search windows start on the same volume as the path; a relative path has
// no drive. The path without its drive keeps its leading "/": drive "/home" and
// "/u/a" make "/home/u/a"; for the root volume the drive is "/" and the rest is the whole path.

namespace {

const QString NoDrive = QStringLiteral("NO DRIVE");

bool isFolder(const QString &path) { return QFileInfo(path).isDir(); }

// Makes each missing level from the outermost to the innermost. A level that cannot be made
// is reported once, with the system's reason, and nothing deeper is tried.
void makeFolderChain(const QString &path)
{
    QString absolute = path;
    if (!absolute.startsWith(u'/'))
        absolute = QDir::current().absolutePath() + u'/' + absolute;
    if (!absolute.endsWith(u'/'))
        absolute += u'/';

    const QString drive = GetDrive(absolute);
    QString built = drive == QLatin1String("/") ? QString() : drive;
    const QString chain = GetPathNoDrive(absolute) + u'/';
    const QStringList names = chain.split(u'/', Qt::SkipEmptyParts);
    for (const QString &name : names) {
        built += u'/' + name;
        if (isFolder(built))
            continue;
        if (::mkdir(QFile::encodeName(built).constData(), 0777) != 0) {
            const QString reason = QString::fromLocal8Bit(std::strerror(errno));
            MsgBox(QStringLiteral("The '") + built + QStringLiteral("' directory could not be created: ") + reason,
                   Msg::Critical, g_sAppName);
            return;
        }
    }
}

} // namespace

bool ValidatePath(const QString &path, bool create)
{
    // A path ending in "/" names a folder; any other names a file or a folder.
    const bool exists = !path.isEmpty() && (path.endsWith(u'/') ? isFolder(path) : QFileInfo::exists(path));
    if (exists)
        return true;
    if (create && !path.isEmpty())
        makeFolderChain(path);
    return false; // callers test again without creating
}

bool FileExists(const QString &path) { return IsReadableFile(path); }

QString GetDrive(const QString &path)
{
    if (!path.startsWith(u'/'))
        return NoDrive;
    return VolumeOf(path);
}

QString GetFileName(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return path;
    const QString name = path.mid(slash + 1);
    return name.isEmpty() ? QStringLiteral("NO FILE") : name;
}

QString GetPath(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash <= 0)
        return QStringLiteral("/"); // a bare name or a file in the root
    return path.left(slash);
}

QString GetPathNoDrive(const QString &path)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    if (slash < 0)
        return QStringLiteral("NO PATH");
    const QString drive = GetDrive(path);
    const qsizetype start = (drive == NoDrive || drive == QLatin1String("/")) ? 0 : drive.size();
    if (slash <= start)
        return QStringLiteral("/"); // the drive's root
    return path.mid(start, slash - start);
}

QString AddBackSlash(QString &path)
{
    path = Trim(path);
    if (!path.isEmpty() && !path.endsWith(u'/'))
        path += u'/';
    return path;
}
