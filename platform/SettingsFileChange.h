#pragma once

#include "platform/AtomicFile.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <functional>
#include <optional>

// What the settings files (the INI file and the registry store) share: one road for every
// change, and what a run does with a file it cannot write.

// How a settings file that cannot be written is used. Fail: every change that needs the
// file fails (the file is always read as it is on disk). KeepInMemory: the first change that
// cannot be written fails and is kept, with what the file held, in memory for the rest of
// the run; from then on every call of that file in the run, read or change, works on that
// memory at once (no second wait for its lock, no second failure to tell), and the file is
// left alone.
enum class WhenUnwritable { Fail, KeepInMemory };

// The contents kept in memory for files this run could not write, by path.
template<typename Parsed>
class HeldInMemory
{
public:
    std::optional<Parsed> find(const QString &path) const
    {
        QMutexLocker guard(&m_mutex);
        const auto it = m_held.constFind(path);
        return it == m_held.cend() ? std::nullopt : std::optional<Parsed>(*it);
    }
    void hold(const QString &path, Parsed parsed)
    {
        QMutexLocker guard(&m_mutex);
        m_held.insert(path, std::move(parsed));
    }

private:
    mutable QMutex m_mutex;
    QHash<QString, Parsed> m_held;
};

enum class FileChange { Done, ReadFailed, NotWritten };

// One change of a settings file, read-modify-write under its lock so that no other writer's
// change is lost. `change` answers whether it changed anything; it is first tried on the file
// as read, without the lock, so that a change the file does not need (most calls store what
// is there already) takes no lock and writes nothing, then again on the file read anew under
// the lock: it may run twice. `read` gives nullopt when the file cannot be read (the caller
// keeps why), `write` writes the whole file atomically or puts why not into its error.
// NotWritten puts "Cannot write <path>: <reason>" into *error; with `held`, the changed
// contents are then kept there (WhenUnwritable::KeepInMemory), and a file held already is
// changed there alone.
template<typename Parsed>
FileChange ChangeSettingsFile(const QString &path, HeldInMemory<Parsed> *held,
                              const std::function<std::optional<Parsed>()> &read,
                              const std::function<bool(Parsed &)> &change,
                              const std::function<bool(const Parsed &, QString *error)> &write, QString *error)
{
    if (held) {
        if (std::optional<Parsed> kept = held->find(path)) {
            if (change(*kept))
                held->hold(path, std::move(*kept));
            return FileChange::Done;
        }
    }
    std::optional<Parsed> parsed = read();
    if (!parsed)
        return FileChange::ReadFailed;
    if (!change(*parsed))
        return FileChange::Done;
    QString problem = WriteRefusal(path);
    if (problem.isEmpty()) {
        const FileLock lock(path);
        if (!lock.locked()) {
            problem = QStringLiteral("Cannot write %1: %2").arg(path, lock.errorString());
        } else {
            parsed = read(); // another program may have written it meanwhile
            if (!parsed)
                return FileChange::ReadFailed;
            if (!change(*parsed))
                return FileChange::Done;
            if (write(*parsed, &problem))
                return FileChange::Done;
        }
    }
    if (held)
        held->hold(path, std::move(*parsed));
    if (error)
        *error = problem;
    return FileChange::NotWritten;
}
