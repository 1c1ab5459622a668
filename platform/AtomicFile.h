#pragma once

#include <QByteArrayView>
#include <QString>

#include <functional>

// A file written so that, whatever happens meanwhile (a full disk, a failing device, the
// program killed), the path holds either the old file whole or the new one whole: the
// bytes go to a temporary file beside it, which is synced, closed and renamed over it.
// Unlike QSaveFile, a failed sync or close fails the commit: a write that may not have
// reached the disk is never reported as done. Failures carry the system's own words.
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

    // The errno of the step that failed (0 when none did), and its text.
    int error() const { return m_error; }
    QString errorString() const;

    // Tests make one step of writing a file fail as a device would, with an errno (0: the
    // step runs). The fault is asked with the path written and the step.
    enum class Step { Open, Write, Sync, Close, Rename };
    using Fault = std::function<int(const QString &path, Step)>;
    static void SetFaultForTests(Fault fault);

private:
    bool fail(int error);
    int injected(Step step) const;

    QString m_target;  // the path written, a symbolic link followed
    QByteArray m_temp; // encoded name of the temporary file
    int m_fd = -1;
    int m_error = 0;
};

// A file-size limit (ulimit -f) then fails a write with EFBIG, which is reported like a full
// disk, instead of ending the program with SIGXFSZ and its unsaved changes. Called at start.
void IgnoreFileSizeSignal();

// Writes the whole file atomically; on failure *error holds "Cannot write <path>: <reason>".
bool WriteFileAtomically(const QString &path, QByteArrayView bytes, QString *error = nullptr);
