#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

AtomicFile::Fault g_fault;


// The file a path finally names: a symbolic link is written through, not replaced.
QString finalTarget(const QString &path)
{
    const QFileInfo info(path);
    if (!info.isSymLink())
        return path;
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? info.symLinkTarget() : canonical;
}

// The folder's entry of the rename reaches the disk too; where a folder cannot be synced
// the rename itself still stands, so this is only tried.
void syncFolderOf(const QByteArray &file)
{
    const QByteArray folder = QFile::encodeName(QFileInfo(QFile::decodeName(file)).absolutePath());
    const int fd = ::open(folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

void AtomicFile::SetFaultForTests(Fault fault) { g_fault = std::move(fault); }

void IgnoreFileSizeSignal() { std::signal(SIGXFSZ, SIG_IGN); }

int AtomicFile::injected(Step step) const { return g_fault ? g_fault(m_target, step) : 0; }

AtomicFile::AtomicFile(const QString &path) : m_target(finalTarget(path)) {}

AtomicFile::~AtomicFile() { cancel(); }

bool AtomicFile::fail(int error)
{
    m_error = error ? error : EIO;
    cancel();
    return false;
}

bool AtomicFile::open()
{
    cancel();
    m_error = 0;
    if (const int e = injected(Step::Open))
        return fail(e);
    const QFileInfo target(m_target);
    const QByteArray stem = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName());
    // Created with 0666 so that the user's umask decides, as for any new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temp = stem + '.' + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        if (errno != EEXIST) {
            const int e = errno;
            m_temp.clear();
            return fail(e);
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(EEXIST);
    }
    struct stat old{};
    if (::stat(QFile::encodeName(m_target).constData(), &old) == 0) {
        // The new file takes the old one's place and keeps what the user set on it.
        ::fchmod(m_fd, old.st_mode & 07777);
        if (::geteuid() == 0 && ::fchown(m_fd, old.st_uid, old.st_gid) != 0) {
            // The owner then stays the writer; the file is whole all the same.
        }
    }
    return true;
}

bool AtomicFile::write(QByteArrayView bytes)
{
    if (m_fd < 0)
        return m_error ? false : fail(EBADF);
    if (const int e = injected(Step::Write))
        return fail(e);
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno);
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return m_error ? false : fail(EBADF);
    int e = injected(Step::Sync);
    // EINVAL: a file that cannot be synced at all, which no later step changes.
    if (!e && ::fsync(m_fd) != 0 && errno != EINVAL)
        e = errno;
    if (e)
        return fail(e);
    e = injected(Step::Close);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR && !e)
        e = errno;
    if (e)
        return fail(e);
    e = injected(Step::Rename);
    if (!e && ::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        e = errno;
    if (e)
        return fail(e);
    syncFolderOf(m_temp);
    m_temp.clear();
    return true;
}

void AtomicFile::cancel()
{
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temp.isEmpty()) {
        ::unlink(m_temp.constData());
        m_temp.clear();
    }
}

QString AtomicFile::errorString() const { return m_error ? QString::fromLocal8Bit(std::strerror(m_error)) : QString(); }

bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error)
{
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.errorString());
    return false;
}
