#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTest>

#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// A file's bytes as they stand ("" when it cannot be read).
inline QByteArray readBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

inline bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Something that is no settings file put in a file's place: "fifo", "link to /dev/zero",
// or "too large" (a sparse regular file of 16 MiB and one byte).
inline bool makeOddFile(const QString &path, const QString &kind)
{
    const QByteArray name = QFile::encodeName(path);
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(name.constData(), 0644) == 0;
    if (kind == QLatin1String("link to /dev/zero"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.resize(16 * 1024 * 1024 + 1);
}

// The lock file of a settings file: ".<name>.lock" beside it.
inline QString lockFileOf(const QString &file)
{
    const qsizetype slash = file.lastIndexOf(u'/');
    return file.left(slash + 1) + u'.' + file.mid(slash + 1) + QStringLiteral(".lock");
}

// The lock files there are for a settings file: beside it, and beside what it links to. A
// test compares them before and after, as another run may have left one beside a device.
inline QStringList lockFilesFor(const QString &path)
{
    QStringList found;
    for (const QString &file : {path, QFile::symLinkTarget(path)})
        if (!file.isEmpty() && QFile::exists(lockFileOf(file)))
            found.append(lockFileOf(file));
    return found;
}

// The rows of a table test over the kinds of makeOddFile, each with the reason it is
// refused for (columns "kind" and "reason").
inline void addOddFileRows()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::newRow("fifo") << QStringLiteral("fifo") << QStringLiteral("it is not a regular file");
    QTest::newRow("link to /dev/zero") << QStringLiteral("link to /dev/zero") << QStringLiteral("it is not a regular file");
    QTest::newRow("too large") << QStringLiteral("too large") << QStringLiteral("it is larger than 16 MiB");
}

// Runs work(0) … work(count − 1) in as many child processes, all released at the same
// moment; the exit status of each (as waitpid gives it), in order. A child's work answers
// whether it succeeded (exit status 0 or 1).
inline QList<int> runInProcessesAtOnce(int count, const std::function<bool(int)> &work)
{
    int go[2];
    if (::pipe(go) != 0)
        return {};
    QList<pid_t> children;
    for (int i = 0; i < count; ++i) {
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(go[1]);
            char c;
            while (::read(go[0], &c, 1) < 0 && errno == EINTR) {
            }
            ::_exit(work(i) ? 0 : 1);
        }
        children.append(pid);
    }
    ::close(go[0]);
    ::close(go[1]); // end of file releases every child at once
    QList<int> statuses;
    for (const pid_t pid : std::as_const(children)) {
        int status = -1;
        while (pid > 0 && ::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        statuses.append(status);
    }
    return statuses;
}

inline bool allSucceeded(const QList<int> &statuses)
{
    for (int status : statuses)
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            return false;
    return !statuses.isEmpty();
}

// Another program that holds the lock of a settings file (its ".<name>.lock" beside it) for
// a number of seconds, or until the object ends. A busy one writes the file all that time:
// it lets go of the lock after each write and takes it again at once. A writing one keeps
// the lock all that time and changes the file meanwhile (a write that goes on and on).
class LockHolder
{
public:
    enum class Holding { Still, Busy, Writing };

    LockHolder(const QString &file, int seconds, Holding holding = Holding::Still)
    {
        const QByteArray lock = QFile::encodeName(lockFileOf(file));
        const QByteArray target = QFile::encodeName(file);
        int held[2];
        if (::pipe(held) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(held[0]);
            const int fd = ::open(lock.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
            const char ok = fd >= 0 && ::flock(fd, LOCK_EX) == 0 ? 1 : 0;
            if (::write(held[1], &ok, 1) != 1 || !ok)
                ::_exit(1);
            if (holding == Holding::Still) {
                ::sleep(unsigned(seconds));
                ::_exit(0);
            }
            for (const time_t end = ::time(nullptr) + seconds; ::time(nullptr) < end;) {
                ::utimensat(AT_FDCWD, target.constData(), nullptr, 0); // a write
                ::usleep(holding == Holding::Busy ? 5000 : 50000);
                if (holding == Holding::Busy) {
                    ::flock(fd, LOCK_UN);
                    ::flock(fd, LOCK_EX);
                }
            }
            ::_exit(0);
        }
        ::close(held[1]);
        char ok = 0;
        while (m_pid > 0 && ::read(held[0], &ok, 1) < 0 && errno == EINTR) {
        }
        ::close(held[0]);
        m_holds = ok == 1;
    }
    ~LockHolder()
    {
        if (m_pid <= 0)
            return;
        ::kill(m_pid, SIGKILL);
        while (::waitpid(m_pid, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    LockHolder(const LockHolder &) = delete;
    LockHolder &operator=(const LockHolder &) = delete;

    bool holds() const { return m_holds; }

private:
    pid_t m_pid = -1;
    bool m_holds = false;
};
