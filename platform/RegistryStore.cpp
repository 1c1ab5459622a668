/*
 * Keeps a tree of keys and named string values in a text file: a header line, then "[path]" lines,
 * each followed by "name"="data" lines in quotes. Each call gets its own copy of the tree through
 * load, which takes it from the in-memory hold, from the cache of parsed files when the file's
 * stamp is unchanged, or by reading and parsing the file. Changes go through ChangeSettingsFile
 * with read, apply and write callbacks, and save serializes the tree and writes it atomically.
 * Names match without regard to case; subkeys are kept sorted that way, while values keep their
 * order. Results are Reg codes, with a failure's reason left in m_problem.
 */
#include "platform/RegistryStore.h"
#include "platform/AtomicFile.h"
#include "platform/Application.h"

#include "platform/ParsedFiles.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

namespace {

// The exact first line of every file, after an optional UTF-8 byte-order mark; serialize writes it
// first, and parse refuses a file that does not start with it.
const QString kHeader = QStringLiteral("Vandrels registry store 1");

bool sameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

// C0 controls and DEL: refused in key names and escaped as \x plus two hex digits inside quoted
// strings.
bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// The names of a key path; nullopt (with the code) when the path cannot name a key.
std::optional<QStringList> splitPath(const QString &keyPath, long *code)
{
    // An empty path names the root, with no parts; a change on the root itself is refused by
    // setValue and deleteKey with AccessDenied.
    if (keyPath.isEmpty())
        return QStringList();
    const QStringList parts = keyPath.split(u'\\');
    // Too many names give BadPathname, and so does an empty name, as from two backslashes in a row
    // or a backslash at either end; a control character gives InvalidParameter.
    if (parts.size() > Reg::MaxDepth) {
        *code = Reg::BadPathname;
        return std::nullopt;
    }
    for (const QString &part : parts) {
        if (part.isEmpty()) {
            *code = Reg::BadPathname;
            return std::nullopt;
        }
        if (std::any_of(part.begin(), part.end(), isControl)) {
            *code = Reg::InvalidParameter;
            return std::nullopt;
        }
    }
    return parts;
}

// Subkeys stay sorted without regard to case, so lower_bound finds where a name is or would go,
// and inserting there keeps the order.
auto subkeyPosition(std::vector<RegistryKey> &subkeys, const QString &name)
{
    return std::lower_bound(subkeys.begin(), subkeys.end(), name, [](const RegistryKey &key, const QString &n) {
        return QString::compare(key.name, n, Qt::CaseInsensitive) < 0;
    });
}

RegistryKey *findChild(RegistryKey &key, const QString &name)
{
    const auto it = subkeyPosition(key.subkeys, name);
    // lower_bound only gives a position; the name there must still match to count as found.
    return it != key.subkeys.end() && sameName(it->name, name) ? &*it : nullptr;
}

RegistryKey *findKey(RegistryKey &root, const QStringList &parts)
{
    RegistryKey *key = &root;
    for (const QString &part : parts)
        if (!(key = findChild(*key, part)))
            return nullptr;
    return key;
}

// Creates every missing key along the path and sets *created when it makes any; it never resets
// *created, so the caller starts it at false. The key is taken from the iterator returned by
// insert, because inserting may move the vector's elements.
RegistryKey &ensureKey(RegistryKey &root, const QStringList &parts, bool *created)
{
    RegistryKey *key = &root;
    for (const QString &part : parts) {
        auto it = subkeyPosition(key->subkeys, part);
        if (it == key->subkeys.end() || !sameName(it->name, part)) {
            it = key->subkeys.insert(it, RegistryKey{part, {}, {}});
            *created = true;
        }
        key = &*it;
    }
    return *key;
}

// Values are searched in order, without regard to case; -1 when the name is absent.
qsizetype valueIndex(const RegistryValues &values, const QString &name)
{
    for (qsizetype i = 0; i < values.size(); ++i)
        if (sameName(values[i].first, name))
            return i;
    return -1;
}

// The parent key and the last name of a path of at least one name.
std::pair<RegistryKey *, QString> parentOf(RegistryKey &root, QStringList parts)
{
    // The parent is null when any key above the last name is missing.
    const QString last = parts.takeLast();
    return {findKey(root, parts), last};
}

// Backslash and quote get a backslash in front of them, and a control character becomes \x with
// two uppercase hex digits (a tab becomes \x09). Every stored string therefore stays on one line
// and ends at its closing quote.
QString quoted(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += u'"';
    for (const QChar c : text) {
        if (c == u'\\' || c == u'"') {
            out += u'\\';
            out += c;
        } else if (isControl(c)) {
            out += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        } else {
            out += c;
        }
    }
    out += u'"';
    return out;
}

int hexDigit(QChar c)
{
    if (c >= u'0' && c <= u'9')
        return c.unicode() - u'0';
    if (c >= u'A' && c <= u'F')
        return c.unicode() - u'A' + 10;
    if (c >= u'a' && c <= u'f')
        return c.unicode() - u'a' + 10;
    return -1;
}

// The text of the quoted string at *pos; *pos moves past its closing quote.
std::optional<QString> unquoted(const QString &line, qsizetype *pos)
{
    qsizetype i = *pos;
    if (i >= line.size() || line[i] != u'"')
        return std::nullopt;
    QString text;
    for (++i; i < line.size(); ++i) {
        const QChar c = line[i];
        if (c == u'"') {
            *pos = i + 1;
            return text;
        }
        if (c != u'\\') {
            text += c;
            continue;
        }
        if (++i >= line.size())
            return std::nullopt;
        if (line[i] == u'\\' || line[i] == u'"') {
            text += line[i];
        } else if (line[i] == u'x' && i + 2 < line.size() && hexDigit(line[i + 1]) >= 0 && hexDigit(line[i + 2]) >= 0) {
            text += QChar(char16_t(hexDigit(line[i + 1]) * 16 + hexDigit(line[i + 2])));
            i += 2;
        } else {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

qsizetype skipBlanks(const QString &line, qsizetype pos)
{
    while (pos < line.size() && (line[pos] == u' ' || line[pos] == u'\t'))
        ++pos;
    return pos;
}

// Only spaces and tabs are trimmed; any other character at either end stays part of the line.
QString trimmedLine(const QString &line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && (line[b] == u' ' || line[b] == u'\t'))
        ++b;
    while (e > b && (line[e - 1] == u' ' || line[e - 1] == u'\t'))
        --e;
    return line.mid(b, e - b);
}

// The lines of the file's bytes: CR LF, CR and LF each end one.
QList<QByteArrayView> splitLines(QByteArrayView bytes)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    // For example "a\r\n\nb" gives "a", "" and "b"; a final line end adds no empty line.
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start));
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start));
    return lines;
}

// Each line is decoded on its own, so without this flag a U+FEFF at the start of any line would be
// dropped; parse removes the file's own leading mark before splitting.
QString decodeUtf8(QByteArrayView bytes)
{
    // A U+FEFF inside the file is a character like any other.
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    return utf8.decode(bytes);
}

// One cache for every store in the process, holding at most two parsed files by path and file
// stamp.
ParsedFiles<RegistryKey> g_parsed(2);

// `path` is the key's path, grown and cut back in place: a copy of it for every key would
// take memory in the square of the keys' depth.
void serializeKey(const RegistryKey &key, QString &path, QString &out)
{
    for (const RegistryKey &sub : key.subkeys) {
        const qsizetype length = path.size();
        if (!path.isEmpty())
            path += u'\\';
        path += sub.name;
        // A key with subkeys and no values is implied by its subkeys.
        if (!sub.values.isEmpty() || sub.subkeys.empty()) {
            out += QStringLiteral("\r\n[");
            out += path;
            out += QStringLiteral("]\r\n");
            for (const auto &[name, data] : sub.values)
                out += quoted(name) + u'=' + quoted(data) + QStringLiteral("\r\n");
        }
        serializeKey(sub, path, out);
        path.truncate(length);
    }
}

} // namespace

RegistryStore::RegistryStore(QString path, WhenUnwritable whenUnwritable)
    : m_path(std::move(path)), m_keep(whenUnwritable == WhenUnwritable::KeepInMemory)
{
}

QString RegistryStore::Location()
{
    const QString fromEnvironment = qEnvironmentVariable("VANDREL_REGISTRY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return App::Path() + QStringLiteral("/Vandrels.registry");
}

// An empty file, or one holding only the byte-order mark, is an empty tree. Each key header may
// appear once, compared as the case-folded path, and each value belongs to the latest header.
// Value names must be unique within a header's block. An implied parent may still get its own
// header later: [A\B] followed by [A] is accepted.
std::optional<RegistryKey> RegistryStore::parse(QByteArrayView bytes, QString *error)
{
    const auto fail = [error](const QString &reason) -> std::optional<RegistryKey> {
        if (error)
            *error = reason;
        return std::nullopt;
    };
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    RegistryKey root;
    if (bytes.isEmpty())
        return root;
    const QList<QByteArrayView> lines = splitLines(bytes);
    if (lines.isEmpty() || !IsValidUtf8(lines.front()) || decodeUtf8(lines.front()) != kHeader)
        return fail(QStringLiteral("is not a Vandrels registry file"));

    QSet<QString> declared;
    QSet<QString> names; // of the values of the current key, case-folded
    RegistryKey *current = nullptr;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const auto damaged = [&](const char *what) {
            return fail(QStringLiteral("is damaged: line %1 %2").arg(n + 1).arg(QLatin1String(what)));
        };
        if (!IsValidUtf8(lines[n]))
            return damaged("is not UTF-8 text");
        const QString line = trimmedLine(decodeUtf8(lines[n]));
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
            // Needs at least one character between the brackets, so "[]" cannot name the root.
            if (line.size() < 3 || !line.endsWith(u']'))
                return damaged("is not a key, a value or a comment");
            const QString keyPath = line.mid(1, line.size() - 2);
            long code = Reg::Success;
            const auto parts = splitPath(keyPath, &code);
            if (!parts)
                return damaged("does not name a key");
            const QString folded = keyPath.toCaseFolded();
            if (declared.contains(folded))
                return damaged("names a key a second time");
            declared.insert(folded);
            bool created = false;
            // A header may name a key whose parents were never declared; they are created on the
            // way.
            current = &ensureKey(root, *parts, &created);
            names.clear();
        } else if (line.startsWith(u'"')) {
            if (!current)
                return damaged("holds a value before any key");
            qsizetype pos = 0;
            const auto name = unquoted(line, &pos);
            pos = skipBlanks(line, pos);
            // A value line is a quoted name, an "=", and a quoted value that ends the line, with
            // blanks allowed around the "=" only.
            if (!name || pos >= line.size() || line[pos] != u'=')
                return damaged("is not a value");
            pos = skipBlanks(line, pos + 1);
            const auto data = unquoted(line, &pos);
            if (!data || pos != line.size())
                return damaged("is not a value");
            const QString folded = name->toCaseFolded();
            if (names.contains(folded))
                return damaged("names a value a second time");
            names.insert(folded);
            current->values.append({*name, *data});
        } else {
            return damaged("is not a key, a value or a comment");
        }
    }
    return root;
}

// The root never gets a header or values of its own: parse gives it none and setValue refuses it.
// Lines end in CR LF and the text is written as UTF-8 without a byte-order mark.
QByteArray RegistryStore::serialize(const RegistryKey &root)
{
    QString out = kHeader + QStringLiteral("\r\n");
    QString path;
    serializeKey(root, path, out);
    return out.toUtf8();
}

// Clears the last problem, checks the path, then loads the caller's own copy of the tree into
// *root.
long RegistryStore::prepare(const QString &keyPath, RegistryKey *root, QStringList *parts)
{
    m_problem.clear();
    long code = Reg::Success;
    auto names = splitPath(keyPath, &code);
    if (!names)
        return code;
    *parts = std::move(*names);
    return load(root);
}

namespace {
HeldInMemory<RegistryKey> g_held;
}

bool RegistryStore::heldInMemory() const { return m_keep && g_held.find(m_path).has_value(); }

// The in-memory hold (KeepInMemory only) is checked before the cache, and the cache only when the
// file's current stamp matches. A missing file is an empty tree with Success; a read failure
// leaves its reason in m_problem.
long RegistryStore::load(RegistryKey *root)
{
    if (m_keep) {
        if (std::optional<RegistryKey> held = g_held.find(m_path)) {
            *root = std::move(*held);
            return Reg::Success;
        }
    }
    if (const std::optional<FileStamp> stamp = StampOf(m_path)) {
        if (std::optional<RegistryKey> kept = g_parsed.find(m_path, *stamp)) {
            *root = std::move(*kept);
            return Reg::Success;
        }
    }
    QByteArray bytes;
    FileStamp stamp;
    switch (ReadRegularFile(m_path, kMaxSettingsFileBytes, &bytes, &stamp, &m_problem)) {
    case FileRead::Missing: *root = RegistryKey{}; return Reg::Success;
    case FileRead::Failed: return Reg::CantRead;
    case FileRead::Read: break;
    }
    QString error;
    auto parsed = parse(bytes, &error);
    if (!parsed) {
        m_problem = QStringLiteral("The registry file %1 %2.").arg(m_path, error);
        return Reg::BadDb;
    }
    // Cached under the stamp that ReadRegularFile returned with these bytes.
    g_parsed.keep(m_path, stamp, *parsed);
    *root = std::move(*parsed);
    return Reg::Success;
}

// The cache entry is stamped after the write; when the stamp cannot be taken nothing is cached,
// and the next load reads the file.
bool RegistryStore::save(const RegistryKey &root, QString *problem)
{
    const QByteArray bytes = serialize(root);
    if (!WriteFileAtomically(m_path, bytes, problem))
        return false;
    // Kept as the bytes read back, so that what the next call sees is what the file holds.
    if (const std::optional<FileStamp> stamp = StampOf(m_path))
        if (auto parsed = parse(bytes))
            g_parsed.keep(m_path, *stamp, *parsed);
    return true;
}

// A bad path returns its code before any file access. `code` is shared by the callbacks and ends
// as the last result load or the change gave. apply reports a change only when the change
// succeeded and altered the tree. NotWritten becomes CantWrite whatever `code` holds.
long RegistryStore::change(const QString &keyPath, const Change &change)
{
    m_problem.clear();
    long code = Reg::Success;
    const std::optional<QStringList> parts = splitPath(keyPath, &code);
    if (!parts)
        return code;
    const auto read = [&]() -> std::optional<RegistryKey> {
        RegistryKey root;
        code = load(&root);
        return code == Reg::Success ? std::optional<RegistryKey>(std::move(root)) : std::nullopt;
    };
    const auto apply = [&](RegistryKey &root) {
        bool changed = false;
        code = change(root, *parts, changed);
        return code == Reg::Success && changed;
    };
    const auto write = [this](const RegistryKey &root, QString *problem) { return save(root, problem); };
    if (ChangeSettingsFile<RegistryKey>(m_path, m_keep ? &g_held : nullptr, read, apply, write, &m_problem)
        == FileChange::NotWritten)
        return Reg::CantWrite;
    return code;
}

long RegistryStore::createKey(const QString &keyPath, int *disposition)
{
    bool created = false;
    const long code = change(keyPath, [&](RegistryKey &root, const QStringList &parts, bool &changed) {
        // Reset on every run of the change, so the disposition reflects the tree the last run saw.
        created = false;
        ensureKey(root, parts, &created);
        changed = created;
        return Reg::Success;
    });
    // A key kept in memory is made all the same.
    if ((code == Reg::Success || (code == Reg::CantWrite && heldInMemory())) && disposition)
        *disposition = created ? Reg::CreatedNewKey : Reg::OpenedExistingKey;
    return code;
}

// *key points into *root and is valid only while the caller's root lives.
long RegistryStore::find(const QString &keyPath, RegistryKey *root, RegistryKey **key)
{
    QStringList parts;
    if (long code = prepare(keyPath, root, &parts))
        return code;
    *key = findKey(*root, parts);
    return *key ? Reg::Success : Reg::FileNotFound;
}

long RegistryStore::openKey(const QString &keyPath)
{
    RegistryKey root, *key = nullptr;
    return find(keyPath, &root, &key);
}

long RegistryStore::queryValue(const QString &keyPath, const QString &valueName, QString *data)
{
    RegistryKey root, *key = nullptr;
    if (long code = find(keyPath, &root, &key))
        return code;
    const qsizetype i = valueIndex(key->values, valueName);
    if (i < 0)
        return Reg::FileNotFound;
    *data = key->values[i].second;
    return Reg::Success;
}

long RegistryStore::setValue(const QString &keyPath, const QString &valueName, const QString &data)
{
    return change(keyPath, [&](RegistryKey &root, const QStringList &parts, bool &changed) {
        RegistryKey *key = findKey(root, parts);
        if (!key)
            return Reg::FileNotFound;
        // The root takes no values.
        if (key == &root)
            return Reg::AccessDenied;
        const qsizetype i = valueIndex(key->values, valueName);
        // Setting the same data again changes nothing, so nothing is written.
        if (i < 0)
            key->values.append({valueName, data});
        else if (key->values[i].second != data)
            key->values[i].second = data;
        else
            return Reg::Success;
        changed = true;
        return Reg::Success;
    });
}

long RegistryStore::deleteValue(const QString &keyPath, const QString &valueName)
{
    return change(keyPath, [&](RegistryKey &root, const QStringList &parts, bool &changed) {
        RegistryKey *key = findKey(root, parts);
        if (!key)
            return Reg::FileNotFound;
        const qsizetype i = valueIndex(key->values, valueName);
        // A missing value is FileNotFound, not a silent success.
        if (i < 0)
            return Reg::FileNotFound;
        key->values.removeAt(i);
        changed = true;
        return Reg::Success;
    });
}

long RegistryStore::deleteKey(const QString &keyPath)
{
    return change(keyPath, [&](RegistryKey &root, const QStringList &parts, bool &changed) {
        if (parts.isEmpty())
            return Reg::AccessDenied;
        const auto [parent, name] = parentOf(root, parts);
        RegistryKey *key = parent ? findChild(*parent, name) : nullptr;
        if (!key)
            return Reg::FileNotFound;
        // Only a key without subkeys is deleted; its values go with it. The pointer difference
        // turns the found key into its position for erase.
        if (!key->subkeys.empty())
            return Reg::AccessDenied;
        parent->subkeys.erase(parent->subkeys.begin() + (key - parent->subkeys.data()));
        changed = true;
        return Reg::Success;
    });
}

// All removals happen in one change and are written once. A value is removed only while it still
// holds the given data. Keys are handled after the values, so a key that the first loop emptied
// can be removed too. A key is removed only when it has neither values nor subkeys. Bad paths,
// missing keys and the root are skipped silently, and the result is always Success unless loading
// or writing fails.
long RegistryStore::deleteValues(const QList<ValueAt> &values, const QStringList &keys)
{
    return change(QString(), [&](RegistryKey &root, const QStringList &, bool &changed) {
        for (const ValueAt &value : values) {
            long code = Reg::Success;
            const auto parts = splitPath(value.keyPath, &code);
            RegistryKey *key = parts ? findKey(root, *parts) : nullptr;
            if (!key)
                continue;
            const qsizetype i = valueIndex(key->values, value.name);
            if (i >= 0 && key->values[i].second == value.data) {
                key->values.removeAt(i);
                changed = true;
            }
        }
        for (const QString &keyPath : keys) {
            long code = Reg::Success;
            const auto parts = splitPath(keyPath, &code);
            if (!parts || parts->isEmpty())
                continue;
            const auto [parent, name] = parentOf(root, *parts);
            RegistryKey *key = parent ? findChild(*parent, name) : nullptr;
            if (key && key->values.isEmpty() && key->subkeys.empty()) {
                parent->subkeys.erase(parent->subkeys.begin() + (key - parent->subkeys.data()));
                changed = true;
            }
        }
        return Reg::Success;
    });
}

// Names come out in the sorted order the subkeys are kept in.
long RegistryStore::subkeyNames(const QString &keyPath, QStringList *names)
{
    RegistryKey root, *key = nullptr;
    if (long code = find(keyPath, &root, &key))
        return code;
    names->clear();
    for (const RegistryKey &sub : key->subkeys)
        names->append(sub.name);
    return Reg::Success;
}

long RegistryStore::values(const QString &keyPath, RegistryValues *values)
{
    RegistryKey root, *key = nullptr;
    if (long code = find(keyPath, &root, &key))
        return code;
    *values = key->values;
    return Reg::Success;
}
