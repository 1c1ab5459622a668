#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <chrono>
#include <ctime>
#include <functional>
#include <optional>
#include <sys/types.h>

// A file written so that, whatever happens meanwhile (a full disk, a failing device, the
// program killed), the path holds either the old file whole or the new one whole: the
// bytes go to a temporary file beside it, which is synced, closed and renamed over it.
// Unlike QSaveFile, a failed sync or close fails the commit: a write that may not have
// reached the disk is never reported as done. Failures carry the system's own words.
// An existing file that this user may not write is never replaced, even where its folder
// is writable. Temporary files that an earlier write of the same file left behind when it
// was killed are removed when the next write begins.
class AtomicFile
{
public:
    explicit AtomicFile(const QString &path);
    ~AtomicFile(); // an uncommitted temporary file is removed
    AtomicFile(const AtomicFile &) = delete;
    AtomicFile &operator=(const AtomicFile &) = delete;

    // Creates the temporary file; the target is not touched.
    bool open();
    bool write(QByteArrayView bytes);
    // Syncs and closes the temporary file, then renames it over the target (which keeps its
    // permissions). False when any step failed: the target is then as it was.
    bool commit();
    // Drops what was written; the target is as it was.
    void cancel();

    // Tests make one step of writing a file fail as a device would, with an errno (0: the
    // step runs). The fault is asked with the path written and the step. Open: making the
    // temporary file in its folder; Access: whether the existing file may be written.
    enum class Step { Open, Write, Sync, Close, Rename, Access };

    // The errno of the step that failed (0 when none did) and its text.
    int error() const { return m_error; }
    QString errorString() const;
    // The failure as one sentence naming what could not be written: the file, or its
    // folder when no new file could be made there.
    QString failureText() const;
    using Fault = std::function<int(const QString &path, Step)>;
    static void SetFaultForTests(Fault fault);

    // 0 when this process may write the existing file (or there is none), else the errno
    // that says why not. Judged for the effective user, as the writes themselves are.
    static int WriteAccessError(const QString &path);

private:
    bool fail(int error, Step step);
    int injected(Step step) const;
    void closeLock();

    QString m_target;  // the path written, a symbolic link followed
    QByteArray m_temp; // encoded name of the temporary file
    int m_fd = -1;
    int m_lockFd = -1; // keeps the temporary file locked from its making to its rename
    int m_error = 0;
    Step m_failedStep = Step::Open;
};

// A file-size limit (ulimit -f) then fails a write with EFBIG, which is reported like a full
// disk, instead of ending the program with SIGXFSZ and its unsaved changes. Called at start.
void IgnoreFileSizeSignal();

// Writes the whole file atomically; on failure *error holds "Cannot write <path>: <reason>".
bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// "Cannot write <path>: <reason>" when this process may not write the existing file, else
// "": asked before the file's lock is taken, so that a file that is never written gets no
// lock file.
QString WriteRefusal(const QString &path);

// One writer at a time for a file that several programs change (read, change, write):
// an advisory lock (flock) on a lock file beside it, ".<name>.lock", held while the object
// lives. The file itself cannot carry the lock, as every write replaces it. Locks of one
// path taken again inside the same process nest. A lock that another program holds is
// waited for kLockWait at most (while the holder keeps writing the file, longer, up to
// kLockWaitWhileWritten): the object is then not locked. The lock file is never followed
// where it is a symbolic link: such a lock is not had.
class FileLock
{
public:
    explicit FileLock(const QString &path);
    ~FileLock();
    FileLock(const FileLock &) = delete;
    FileLock &operator=(const FileLock &) = delete;

    static constexpr std::chrono::milliseconds kLockWait{5000};
    // While the file keeps being written by the holder, at most this long in all.
    static constexpr std::chrono::milliseconds kLockWaitWhileWritten{60000};

    // While one lives, all the lock waits of this process share kLockWait in all, and a
    // holder that keeps writing gives no more time: a program's start waits about 5 s at
    // most, however busy another writer is.
    class Budget
    {
    public:
        Budget();
        ~Budget();
        Budget(const Budget &) = delete;
        Budget &operator=(const Budget &) = delete;
    };

    bool locked() const { return m_locked; }
    // Why the lock could not be had: its lock file (or the folder that cannot hold one),
    // with the system's reason, or that another program holds it.
    const QString &errorString() const { return m_error; }

private:
    QByteArray m_key;
    bool m_locked = false;
    QString m_error;
};

// What tells one version of a file from another without reading it: a rewrite makes a
// new file (another inode), an edit in place changes its size or times.
struct FileStamp
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified{};
    timespec changed{};
    friend bool operator==(const FileStamp &a, const FileStamp &b);
};

// Settings files are small; anything larger is no settings file of ours.
constexpr qint64 kMaxSettingsFileBytes = 16 * 1024 * 1024;

enum class FileRead { Read, Missing, Failed };
// Reads a file whole when it is a regular file of at most maxBytes, without ever blocking
// on a FIFO or reading a device. Missing: no such file. Failed: *error says
// "Cannot read <path>: <reason>". *stamp is the version read.
FileRead ReadRegularFile(const QString &path, qint64 maxBytes, QByteArray *bytes, FileStamp *stamp,
                         QString *error);
// The version of the file now on disk; nullopt when there is none.
std::optional<FileStamp> StampOf(const QString &path);
