#include "platform/FileProbe.h"

#include <QFile>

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
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular;
}

bool PathExists(const QString &path)
{
    struct stat st{};
    return !path.isEmpty()
           && (::stat(QFile::encodeName(path).constData(), &st) == 0 || (errno != ENOENT && errno != ENOTDIR));
}
