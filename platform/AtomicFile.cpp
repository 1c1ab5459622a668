#include "platform/AtomicFile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMutex>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

AtomicFile::Fault g_fault;

QString systemText(int error) { return QString::fromLocal8Bit(std::strerror(error)); }

// Temporary files are ".<name>.<random letters and digits>.tmp" beside the file.
QByteArray temporaryStem(const QString &target)
{
    const QFileInfo info(target);
    return QFile::encodeName(info.absolutePath() + QStringLiteral("/.") + info.fileName()) + '.';
}

bool isTemporaryOf(const char *entry, const QByteArray &stemName)
{
    const QByteArrayView name(entry);
    if (!name.startsWith(stemName) || !name.endsWith(".tmp"))
        return false;
    const QByteArrayView middle = name.sliced(stemName.size(), name.size() - stemName.size() - 4);
    if (middle.isEmpty())
        return false;
    for (char c : middle)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z')))
            return false;
    return true;
}

// A writer holds a lock on its temporary file until it is renamed or removed, so a
// temporary file that can be locked belongs to a write that was killed.
void removeStaleTemporaryFiles(const QString &target)
{
    const QByteArray stem = temporaryStem(target);
    const qsizetype slash = stem.lastIndexOf('/');
    const QByteArray folder = stem.left(slash + 1);
    const QByteArray stemName = stem.mid(slash + 1);
    DIR *dir = ::opendir(folder.constData());
    if (!dir)
        return;
    while (const dirent *entry = ::readdir(dir)) {
        if (!isTemporaryOf(entry->d_name, stemName))
            continue;
        const QByteArray path = folder + entry->d_name;
        const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0)
            continue;
        struct stat st{};
        if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
            ::unlink(path.constData());
        ::close(fd);
    }
    ::closedir(dir);
}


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

bool AtomicFile::fail(int error, Step step)
{
    m_error = error ? error : EIO;
    m_failedStep = step;
    cancel();
    return false;
}

int AtomicFile::WriteAccessError(const QString &path)
{
    if (g_fault)
        if (const int e = g_fault(finalTarget(path), Step::Access))
            return e;
    if (::faccessat(AT_FDCWD, QFile::encodeName(path).constData(), W_OK, AT_EACCESS) == 0 || errno == ENOENT)
        return 0;
    return errno;
}

bool AtomicFile::open()
{
    cancel();
    m_error = 0;
    if (const int e = WriteAccessError(m_target))
        return fail(e, Step::Access);
    if (const int e = injected(Step::Open))
        return fail(e, Step::Open);
    removeStaleTemporaryFiles(m_target);
    const QByteArray stem = temporaryStem(m_target);
    // Created with 0666 so that the user's umask decides, as for any new file.
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temp = stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
        m_fd = ::open(m_temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        if (errno != EEXIST) {
            const int e = errno;
            m_temp.clear();
            return fail(e, Step::Open);
        }
    }
    if (m_fd < 0) {
        m_temp.clear();
        return fail(EEXIST, Step::Open);
    }
    // Held until the file is renamed or removed, past the close of the file itself: the
    // mark of a write still running.
    if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0)
        m_lockFd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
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
        return m_error ? false : fail(EBADF, Step::Write);
    if (const int e = injected(Step::Write))
        return fail(e, Step::Write);
    const char *p = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t n = ::write(m_fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return fail(errno, Step::Write);
        }
        p += n;
        left -= n;
    }
    return true;
}

bool AtomicFile::commit()
{
    if (m_fd < 0)
        return m_error ? false : fail(EBADF, Step::Sync);
    int e = injected(Step::Sync);
    // EINVAL: a file that cannot be synced at all, which no later step changes.
    if (!e && ::fsync(m_fd) != 0 && errno != EINVAL)
        e = errno;
    if (e)
        return fail(e, Step::Sync);
    e = injected(Step::Close);
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR && !e)
        e = errno;
    if (e)
        return fail(e, Step::Close);
    e = injected(Step::Rename);
    if (!e && ::rename(m_temp.constData(), QFile::encodeName(m_target).constData()) != 0)
        e = errno;
    if (e)
        return fail(e, Step::Rename);
    syncFolderOf(m_temp);
    m_temp.clear();
    closeLock();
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
    closeLock();
}

void AtomicFile::closeLock()
{
    if (m_lockFd >= 0) {
        ::close(m_lockFd);
        m_lockFd = -1;
    }
}

QString AtomicFile::errorString() const { return m_error ? systemText(m_error) : QString(); }

QString AtomicFile::failureText() const
{
    if (m_failedStep == Step::Open)
        return QStringLiteral("no file can be made in its folder %1: %2")
            .arg(QFileInfo(m_target).absolutePath(), errorString());
    return errorString();
}

bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error)
{
    AtomicFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return true;
    if (error)
        *error = QStringLiteral("Cannot write %1: %2").arg(path, file.failureText());
    return false;
}

QString WriteRefusal(const QString &path)
{
    if (const int e = AtomicFile::WriteAccessError(path))
        return QStringLiteral("Cannot write %1: %2").arg(path, systemText(e));
    return QString();
}

// ---- one writer at a time ---------------------------------------------------------------

namespace {

struct HeldLock
{
    int fd = -1;
    int count = 0;
};

QMutex g_locksMutex;
QHash<QByteArray, HeldLock> g_locks; // lock files this process holds
int g_budgets = 0;                   // Budget objects alive
std::chrono::milliseconds g_budgetLeft{0};

} // namespace

FileLock::Budget::Budget()
{
    QMutexLocker guard(&g_locksMutex);
    if (g_budgets++ == 0)
        g_budgetLeft = kLockWait;
}

FileLock::Budget::~Budget()
{
    QMutexLocker guard(&g_locksMutex);
    --g_budgets;
}

FileLock::FileLock(const QString &path)
{
    const QFileInfo target(finalTarget(path));
    m_key = QFile::encodeName(target.absolutePath() + QStringLiteral("/.") + target.fileName() + QStringLiteral(".lock"));
    QMutexLocker guard(&g_locksMutex);
    if (auto it = g_locks.find(m_key); it != g_locks.end()) {
        ++it->count;
        m_locked = true;
        return;
    }
    const QString lockName = QFile::decodeName(m_key);
    // Non-blocking open: a FIFO put in its place must not hang the program. A link put in
    // its place must not make this program (maybe run by root) create or open a file
    // elsewhere.
    int fd = ::open(m_key.constData(), O_RDWR | O_CREAT | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno == ELOOP) {
        m_error = QStringLiteral("its lock file %1 is a symbolic link").arg(lockName);
        return;
    }
    if (fd < 0) {
        const int makeError = errno;
        // flock needs no write access: a lock file that another user made still serves.
        fd = ::open(m_key.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) {
            m_error = errno == ENOENT ? QStringLiteral("no file can be made in its folder %1: %2")
                                            .arg(target.absolutePath(), systemText(makeError))
                                      : QStringLiteral("its lock file %1 cannot be opened: %2")
                                            .arg(lockName, systemText(errno));
            return;
        }
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        m_error = QStringLiteral("its lock file %1 is not a regular file").arg(lockName);
        return;
    }
    // A holder that never lets go (a hung or stopped program, a lock on a network file
    // system) must not freeze this one: the lock is polled for a bounded time. Polling is
    // not fair, so a program that is busy writing (the file keeps changing) may take the lock
    // again and again; its changes give more time, up to a limit, so that two writers at
    // once both finish.
    const QByteArray targetName = QFile::encodeName(target.absoluteFilePath());
    const auto stampOfTarget = [&targetName] {
        struct stat st{};
        if (::stat(targetName.constData(), &st) != 0)
            return QByteArray();
        return QByteArray::number(qulonglong(st.st_ino)) + ' ' + QByteArray::number(qlonglong(st.st_size)) + ' '
               + QByteArray::number(qlonglong(st.st_mtim.tv_sec)) + '.'
               + QByteArray::number(qlonglong(st.st_mtim.tv_nsec));
    };
    const auto start = std::chrono::steady_clock::now();
    const bool budgeted = g_budgets > 0;
    const auto firstWait = budgeted ? std::min(kLockWait, g_budgetLeft) : kLockWait;
    auto deadline = start + firstWait;
    // The budget is held to account however the wait ends.
    struct Spent
    {
        bool budgeted;
        std::chrono::steady_clock::time_point start;
        ~Spent()
        {
            if (budgeted)
                g_budgetLeft = std::max(std::chrono::milliseconds(0),
                                        g_budgetLeft - std::chrono::duration_cast<std::chrono::milliseconds>(
                                                           std::chrono::steady_clock::now() - start));
        }
    } spent{budgeted, start};
    QByteArray stamp = stampOfTarget();
    std::chrono::milliseconds pause(1);
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int e = errno;
        if (e == EINTR)
            continue;
        const auto now = std::chrono::steady_clock::now();
        if (e == EWOULDBLOCK && !budgeted && now < start + kLockWaitWhileWritten) {
            if (QByteArray seen = stampOfTarget(); seen != stamp) {
                stamp = seen;
                deadline = std::max(deadline, now + kLockWait);
            }
        }
        if (e != EWOULDBLOCK) {
            m_error = QStringLiteral("it cannot be locked: %1").arg(systemText(e));
        } else if (now >= deadline) {
            const long long waited = qRound64(std::chrono::duration<double>(now - start).count());
            m_error = waited > 0 ? QStringLiteral("it is being changed by another program (its lock file %1 stayed "
                                                  "locked for %2 seconds)")
                                       .arg(lockName)
                                       .arg(waited)
                                 : QStringLiteral("it is being changed by another program (its lock file %1 is "
                                                  "locked)")
                                       .arg(lockName);
        } else {
            std::this_thread::sleep_for(pause);
            pause = std::min(pause * 2, std::chrono::milliseconds(10));
            continue;
        }
        ::close(fd);
        return;
    }
    g_locks.insert(m_key, HeldLock{fd, 1});
    m_locked = true;
}

FileLock::~FileLock()
{
    if (!m_locked)
        return;
    QMutexLocker guard(&g_locksMutex);
    auto it = g_locks.find(m_key);
    if (it != g_locks.end() && --it->count == 0) {
        ::close(it->fd); // closing releases the lock
        g_locks.erase(it);
    }
}

// ---- reading ----------------------------------------------------------------------------

namespace {

bool sameTime(const timespec &a, const timespec &b) { return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec; }

FileStamp stampOf(const struct stat &st)
{
    return FileStamp{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

} // namespace

bool operator==(const FileStamp &a, const FileStamp &b)
{
    return a.device == b.device && a.inode == b.inode && a.size == b.size && sameTime(a.modified, b.modified)
           && sameTime(a.changed, b.changed);
}

std::optional<FileStamp> StampOf(const QString &path)
{
    struct stat st{};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return std::nullopt;
    return stampOf(st);
}

FileRead ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, FileStamp *stamp, QString *error)
{
    const auto failed = [&](const QString &reason) {
        if (error)
            *error = QStringLiteral("Cannot read %1: %2").arg(path, reason);
        return FileRead::Failed;
    };
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno == ENOENT ? FileRead::Missing : failed(systemText(errno));
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat st{};
    if (::fstat(fd, &st) != 0)
        return failed(systemText(errno));
    if (S_ISDIR(st.st_mode))
        return failed(QStringLiteral("it is a folder"));
    if (!S_ISREG(st.st_mode))
        return failed(QStringLiteral("it is not a regular file"));
    const QString tooLarge = QStringLiteral("it is larger than %1 MiB").arg(maxBytes / (1024 * 1024));
    if (st.st_size > maxBytes)
        return failed(tooLarge);
    QByteArray data;
    data.resize(qsizetype(st.st_size) + 1); // one more byte shows a file that grew meanwhile
    qsizetype filled = 0;
    for (;;) {
        if (filled == data.size()) {
            if (filled > maxBytes)
                return failed(tooLarge);
            data.resize(qMin<qsizetype>(data.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, data.data() + filled, size_t(data.size() - filled));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return failed(systemText(errno));
        }
        if (n == 0)
            break;
        filled += n;
    }
    if (filled > maxBytes)
        return failed(tooLarge);
    data.truncate(filled);
    *bytes = std::move(data);
    if (stamp)
        *stamp = stampOf(st);
    return FileRead::Read;
}
