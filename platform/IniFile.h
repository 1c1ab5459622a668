#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// An INI file with the semantics of the Windows profile functions the settings rely on:
// - sections and keys match without regard to case (and to surrounding blanks) and keep
//   the spelling they have in the file when a value is updated;
// - comments (";" or "#"), blank lines, unknown lines and the order of everything are
//   kept; a new key goes after the last key of its section, a new section at the end;
// - values lose surrounding blanks and one pair of matching surrounding quotes;
// - the file is read again on every call (several programs may share it) and every
//   rewrite is atomic; a write that changes nothing leaves the file untouched;
// - read line by line as UTF-8 when the line's bytes are valid UTF-8, else as
//   Windows-1252, a leading byte-order mark dropped; written as UTF-8 with CR LF line ends.
//
// A name or value that would change the file's structure is refused, never mangled:
// CR, LF or NUL anywhere, and a key that holds "=" or begins with "[", ";" or "#".
// Every failing call returns false (or nullopt) and puts the reason into *error.
class IniFile
{
public:
    explicit IniFile(QString path) : m_path(std::move(path)) {}

    const QString &path() const { return m_path; }

    // nullopt when the key (or its section, or the file) is missing; an empty value is "".
    std::optional<QString> value(const QString &section, const QString &key, QString *error = nullptr) const;

    // Names as spelled in the file, in file order, each once.
    QStringList sectionNames(QString *error = nullptr) const;
    QStringList keyNames(const QString &section, QString *error = nullptr) const;

    bool setValue(const QString &section, const QString &key, const QString &value, QString *error = nullptr);
    // Deleting what does not exist succeeds and leaves the file as it is.
    bool removeKey(const QString &section, const QString &key, QString *error = nullptr);
    bool removeSection(const QString &section, QString *error = nullptr);

    // Why the name or value cannot be written, or "" when it can.
    static QString refusalReason(const QString &section, const QString &key, const QString &value);

private:
    QString m_path;
};
