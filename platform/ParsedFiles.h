#pragma once

#include "platform/AtomicFile.h"

#include <QList>
#include <QMutex>
#include <QString>

#include <optional>

// What was parsed from the files read last, each with the version of the file it came
// from: a call on a file that has not changed since reuses it instead of reading and
// parsing the file again. Files are only ever replaced whole, so the version tells, and
// what was parsed from an older version of a file is dropped as soon as it is seen.
template<typename Parsed>
class ParsedFiles
{
public:
    explicit ParsedFiles(qsizetype capacity) : m_capacity(capacity) {}

    std::optional<Parsed> find(const QString &path, const FileStamp &stamp)
    {
        QMutexLocker guard(&m_mutex);
        for (qsizetype i = 0; i < m_files.size(); ++i) {
            if (m_files[i].path != path)
                continue;
            if (m_files[i].stamp == stamp)
                return m_files[i].parsed;
            m_files.removeAt(i);
            break;
        }
        return std::nullopt;
    }

    void keep(const QString &path, const FileStamp &stamp, const Parsed &parsed)
    {
        QMutexLocker guard(&m_mutex);
        m_files.removeIf([&](const Entry &file) { return file.path == path; });
        m_files.prepend(Entry{path, stamp, parsed});
        if (m_files.size() > m_capacity)
            m_files.removeLast();
    }

private:
    struct Entry
    {
        QString path;
        FileStamp stamp;
        Parsed parsed;
    };
    mutable QMutex m_mutex;
    QList<Entry> m_files; // the latest first
    qsizetype m_capacity;
};
