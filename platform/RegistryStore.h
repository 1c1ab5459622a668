#pragma once

#include "platform/SettingsFileChange.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

// The machine-wide key store of the old desktop (HKEY_LOCAL_MACHINE), kept in one file.
//
// Keys form a hierarchy addressed by paths of names joined with "\" (relative to the
// root), each key holding named text values. Key and value names match without regard to
// case and keep the spelling they were created with. Values keep their order of creation;
// subkeys are listed in name order, as the old store listed them. Names never become file
// names: the whole hierarchy lives in the one file.
//
// Every call sees the file as it is on disk (the parsed hierarchy is kept only while the
// file is unchanged); every change reads the file again and rewrites it atomically under a
// lock beside it, one writer at a time, so a crash leaves the old or the new file and two
// programs never lose each other's changes; a call that changes nothing takes no lock. A
// file that cannot be read (also one that is no regular file or is larger than 16 MiB),
// is damaged or is not ours fails every call (with a code and a clear text) and is never
// overwritten; so is a file this user may not write, whose changes are kept in memory for
// the run where the caller asks for it (WhenUnwritable). A missing file is an empty store,
// created by the first change.
//
// File format (UTF-8, CR LF):
//     Vandrels registry store 1
//     [SOFTWARE\Marrowfield Series\Vandrels\Paths]
//     "Application"="/opt/vandrels/"
// Names and data are quoted, with \\, \" and \xHH (control characters) as escapes.
// Blank lines and lines beginning with ";" are skipped.

namespace Reg {
// Result codes as the old store returned them.
constexpr long Success = 0;
constexpr long FileNotFound = 2;      // no such key or value
constexpr long AccessDenied = 5;      // a key that has subkeys, or a value on the root
constexpr long InvalidHandle = 6;     // a root other than HKEY_LOCAL_MACHINE
constexpr long InvalidParameter = 87; // a key name with a control character
constexpr long BadPathname = 161;     // an empty name in a key path, or a path too deep
constexpr long BadDb = 1009;          // the file is damaged or not a store file
constexpr long CantRead = 1012;       // the file cannot be read
constexpr long CantWrite = 1013;      // the file cannot be written

constexpr long HKEY_LOCAL_MACHINE = static_cast<long>(static_cast<int32_t>(0x80000002u));
constexpr int REG_SZ = 1;
// Dispositions of createKey.
constexpr int CreatedNewKey = 1;
constexpr int OpenedExistingKey = 2;

constexpr int MaxDepth = 512;
}

using RegistryValues = QList<QPair<QString, QString>>;

struct RegistryKey
{
    QString name;
    RegistryValues values;            // in order of creation
    std::vector<RegistryKey> subkeys; // in name order, without regard to case

    friend bool operator==(const RegistryKey &, const RegistryKey &) = default;
};

class RegistryStore
{
public:
    explicit RegistryStore(QString path = Location(), WhenUnwritable whenUnwritable = WhenUnwritable::Fail);

    // The store's file: $VANDREL_REGISTRY when set, else "Vandrels.registry" in the
    // program folder, beside the INI file.
    static QString Location();

    const QString &path() const { return m_path; }

    // Creates the key and any missing parents; *disposition tells which it was.
    long createKey(const QString &keyPath, int *disposition = nullptr);
    // Success when the key exists.
    long openKey(const QString &keyPath);
    long queryValue(const QString &keyPath, const QString &valueName, QString *data);
    // The key must exist.
    long setValue(const QString &keyPath, const QString &valueName, const QString &data);
    long deleteValue(const QString &keyPath, const QString &valueName);
    // Deletes the key with its values; a key with subkeys is refused (AccessDenied).
    long deleteKey(const QString &keyPath);
    long subkeyNames(const QString &keyPath, QStringList *names);
    long values(const QString &keyPath, RegistryValues *values);

    // In one change: deletes each value that still holds the data given (one changed
    // meanwhile stays), then each of `keys` that is left without values and subkeys.
    struct ValueAt
    {
        QString keyPath, name, data;
    };
    long deleteValues(const QList<ValueAt> &values, const QStringList &keys);

    // Why the last call failed when the file itself was the cause ("" otherwise).
    const QString &fileProblem() const { return m_problem; }
    // Whether the run keeps this store in memory (WhenUnwritable::KeepInMemory): so it does
    // after a call that failed with CantWrite, the run's one failure of the file, whose
    // change is then kept all the same.
    bool heldInMemory() const;

    // The hierarchy held by file bytes; nullopt with *error set when they are not a store.
    static std::optional<RegistryKey> parse(QByteArrayView bytes, QString *error = nullptr);
    static QByteArray serialize(const RegistryKey &root);

private:
    // Clears the last problem, splits the path and reads the file.
    long prepare(const QString &keyPath, RegistryKey *root, QStringList *parts);
    // As prepare, then finds the key (FileNotFound when it is not there).
    long find(const QString &keyPath, RegistryKey *root, RegistryKey **key);
    long load(RegistryKey *root);
    bool save(const RegistryKey &root, QString *problem);
    // Lets `change` work on the store as read (setting `changed`); when it changed
    // anything, does so again under the lock on the store read anew, and writes it
    // (ChangeSettingsFile). `change` may thus run twice.
    using Change = std::function<long(RegistryKey &root, const QStringList &parts, bool &changed)>;
    long change(const QString &keyPath, const Change &change);

    QString m_path;
    QString m_problem;
    bool m_keep;
};
