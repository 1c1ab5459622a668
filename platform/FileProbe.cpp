/*
 * Answers questions about paths straight from POSIX calls: whether a path is a readable regular
 * file, whether anything exists there, and whether two paths reach one file, falling back to
 * comparing cleaned absolute paths.
 */
#include "platform/FileProbe.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

bool IsReadableFile(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Non-blocking, so that a FIFO in the file's place answers at once instead of hanging.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st{};
    // The type is taken from the opened descriptor, so the file checked is the one that was
    // opened.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool PathExists(const QString &path)
{
    struct stat st{};
    // A failure other than "no such entry" (permission denied, for instance) still means something
    // is there.
    return !path.isEmpty()
           && (::stat(QFile::encodeName(path).constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR));
}

bool IsSameFile(const QString &a, const QString &b)
{
    if (a.isEmpty() || b.isEmpty())
        return false;
    struct stat first{};
    struct stat second{};
    // Device and inode together identify one file on disk.
    if (::stat(QFile::encodeName(a).constData(), &first) == 0
        && ::stat(QFile::encodeName(b).constData(), &second) == 0)
        return first.st_dev == second.st_dev && first.st_ino == second.st_ino;
    // This textual comparison is case-sensitive.
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}
