#pragma once

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QTest>

#include <cerrno>
#include <functional>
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
