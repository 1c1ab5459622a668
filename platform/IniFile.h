#pragma once

#include "platform/SettingsFileChange.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// An INI file with the semantics of the Windows profile functions the settings rely on:
// - sections and keys match without regard to case (and to surrounding blanks) and keep
//   the spelling they have in the file when a value is updated;
// - comments (";" or "#"), blank lines, unknown lines and the order of everything are
//   kept; a new key goes after the last key of its section, a new section at the end;
// - values lose surrounding blanks and one pair of matching surrounding quotes;
// - several programs may share the file: a call sees the file as it is on disk (the parsed
//   text is kept only while the file is unchanged), every change reads the file again and
//   writes it under a lock beside it, one writer at a time, and every rewrite is atomic;
//   a call that changes nothing takes no lock and leaves the file untouched; a lock that
//   another program holds is waited for a bounded time;
// - only a regular file of at most 16 MiB is read; anything else fails as unreadable;
// - read line by line as UTF-8 when the line's bytes are valid UTF-8, else as
//   Windows-1252, the file's own leading byte-order mark dropped (any other U+FEFF is an
//   ordinary character); written as UTF-8 with CR LF line ends.
//
// A name or value that would change the file's structure is refused (refusalReason, asked
// before every write), never mangled: CR, LF or NUL anywhere, and a key that holds "=" or
// begins with "[", ";" or "#".
// Every failing call returns false (or nullopt) and puts the reason into *error.
// A file that cannot be written is kept in memory for the run where the caller asks for it
// (WhenUnwritable::KeepInMemory, the settings store); otherwise each call sees the disk.
class IniText;

class IniFile
{
public:
    explicit IniFile(QString path, WhenUnwritable whenUnwritable = WhenUnwritable::Fail)
        : m_path(std::move(path)), m_keep(whenUnwritable == WhenUnwritable::KeepInMemory)
    {
    }

    // nullopt when the key (or its section, or the file) is missing; an empty value is "".
    std::optional<QString> value(const QString &section, const QString &key, QString *error = nullptr) const;

    // Deleting what does not exist succeeds and leaves the file as it is.
    bool removeKey(const QString &section, const QString &key, QString *error = nullptr);
    bool removeSection(const QString &section, QString *error = nullptr);

    // The whole file as it stands; a missing file is an empty text, an unreadable one nullopt.
    std::optional<IniText> read(QString *error = nullptr) const;
    // Any number of changes in one read-modify-write under the lock: `change` answers
    // whether it changed anything, and the file is written once when it did. `change` is
    // first tried on the file as read, without the lock, so it may run twice.
    bool edit(const std::function<bool(IniText &)> &change, QString *error = nullptr);

    // Why the name or value cannot be written, or "" when it can.
    static QString refusalReason(const QString &section, const QString &key, const QString &value);

    // KeepInMemory only: whether the run keeps this file in memory; from now on it does,
    // starting from `text` (for a file that could not even be read).
    bool heldInMemory() const;
    void keepInMemory(const IniText &text);

private:
    QString m_path;
    bool m_keep;
};

// The lines of an INI file held in memory, read and changed by the same rules as the file
// (a run that cannot use its file keeps its settings this way). Changes answer whether
// they changed anything.
class IniText
{
public:
    IniText() = default;
    explicit IniText(QByteArray bytes);
    QByteArray toBytes() const;

    std::optional<QString> value(const QString &section, const QString &key) const;
    // Names as spelled in the file, in file order, each once.
    QStringList sectionNames() const;
    QStringList keyNames(const QString &section) const;
    // Whether the key holds the value as setValue would leave it (so setValue would change
    // nothing).
    bool holds(const QString &section, const QString &key, const QString &value) const;
    // The name and value must have passed IniFile::refusalReason.
    bool setValue(const QString &section, const QString &key, const QString &value);
    bool removeKey(const QString &section, const QString &key);
    bool removeSection(const QString &section);

    enum class Kind { Other, Section, Key };
    struct Line
    {
        QString text;
        Kind kind = Kind::Other;
        QString name;      // section or key name as spelled in the file, trimmed
        qsizetype eq = -1; // position of "=" in a key line
    };

private:
    template<typename F>
    void forEachInSection(const QString &section, F f) const;
    qsizetype findKey(const QString &section, const QString &key) const;

    QList<Line> m_lines;
};
