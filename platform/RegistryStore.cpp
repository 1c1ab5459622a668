#include "platform/RegistryStore.h"
#include "platform/AtomicFile.h"
#include "platform/Application.h"

#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QStringDecoder>

#include <algorithm>
#include <cstdlib>

namespace {

const QString kHeader = QStringLiteral("Vandrels registry store 1");

bool sameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

bool isControl(QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; }

// The names of a key path; nullopt (with the code) when the path cannot name a key.
std::optional<QStringList> splitPath(const QString &keyPath, long *code)
{
    if (keyPath.isEmpty())
        return QStringList();
    const QStringList parts = keyPath.split(u'\\');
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

auto subkeyPosition(std::vector<RegistryKey> &subkeys, const QString &name)
{
    return std::lower_bound(subkeys.begin(), subkeys.end(), name, [](const RegistryKey &key, const QString &n) {
        return QString::compare(key.name, n, Qt::CaseInsensitive) < 0;
    });
}

RegistryKey *findChild(RegistryKey &key, const QString &name)
{
    const auto it = subkeyPosition(key.subkeys, name);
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
    const QString last = parts.takeLast();
    return {findKey(root, parts), last};
}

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

QString trimmedLine(const QString &line)
{
    qsizetype b = 0, e = line.size();
    while (b < e && (line[b] == u' ' || line[b] == u'\t'))
        ++b;
    while (e > b && (line[e - 1] == u' ' || line[e - 1] == u'\t'))
        --e;
    return line.mid(b, e - b);
}

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] != u'\r' && text[i] != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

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

RegistryStore::RegistryStore(QString path) : m_path(std::move(path)) {}

QString RegistryStore::Location()
{
    const QString fromEnvironment = qEnvironmentVariable("VANDREL_REGISTRY");
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
    return App::Path() + QStringLiteral("/Vandrels.registry");
}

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
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    const QStringList lines = splitLines(text);
    if (utf8.hasError() || lines.isEmpty() || lines.front() != kHeader)
        return fail(QStringLiteral("is not a Vandrels registry file"));

    QSet<QString> declared;
    RegistryKey *current = nullptr;
    for (qsizetype n = 1; n < lines.size(); ++n) {
        const QString line = trimmedLine(lines[n]);
        const auto damaged = [&](const char *what) {
            return fail(QStringLiteral("is damaged: line %1 %2").arg(n + 1).arg(QLatin1String(what)));
        };
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[')) {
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
            current = &ensureKey(root, *parts, &created);
        } else if (line.startsWith(u'"')) {
            if (!current)
                return damaged("holds a value before any key");
            qsizetype pos = 0;
            const auto name = unquoted(line, &pos);
            pos = skipBlanks(line, pos);
            if (!name || pos >= line.size() || line[pos] != u'=')
                return damaged("is not a value");
            pos = skipBlanks(line, pos + 1);
            const auto data = unquoted(line, &pos);
            if (!data || pos != line.size())
                return damaged("is not a value");
            if (valueIndex(current->values, *name) >= 0)
                return damaged("names a value a second time");
            current->values.append({*name, *data});
        } else {
            return damaged("is not a key, a value or a comment");
        }
    }
    return root;
}

QByteArray RegistryStore::serialize(const RegistryKey &root)
{
    QString out = kHeader + QStringLiteral("\r\n");
    QString path;
    serializeKey(root, path, out);
    return out.toUtf8();
}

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

long RegistryStore::load(RegistryKey *root)
{
    const QFileInfo info(m_path);
    if (!info.exists()) {
        *root = RegistryKey{};
        return Reg::Success;
    }
    QFile file(m_path);
    if (info.isDir() || !file.open(QIODevice::ReadOnly)) {
        m_problem = QStringLiteral("Cannot read %1: %2")
                        .arg(m_path, info.isDir() ? QStringLiteral("it is a folder") : file.errorString());
        return Reg::CantRead;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_problem = QStringLiteral("Cannot read %1: %2").arg(m_path, file.errorString());
        return Reg::CantRead;
    }
    QString error;
    auto parsed = parse(bytes, &error);
    if (!parsed) {
        m_problem = QStringLiteral("The registry file %1 %2.").arg(m_path, error);
        return Reg::BadDb;
    }
    *root = std::move(*parsed);
    return Reg::Success;
}

long RegistryStore::save(const RegistryKey &root)
{
    if (!WriteFileAtomically(m_path, serialize(root), &m_problem))
        return Reg::CantWrite;
    return Reg::Success;
}

long RegistryStore::createKey(const QString &keyPath, int *disposition)
{
    RegistryKey root;
    QStringList parts;
    if (long code = prepare(keyPath, &root, &parts))
        return code;
    bool created = false;
    ensureKey(root, parts, &created);
    if (created) {
        if (long code = save(root))
            return code;
    }
    if (disposition)
        *disposition = created ? Reg::CreatedNewKey : Reg::OpenedExistingKey;
    return Reg::Success;
}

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
    RegistryKey root, *key = nullptr;
    if (long code = find(keyPath, &root, &key))
        return code;
    if (key == &root)
        return Reg::AccessDenied;
    const qsizetype i = valueIndex(key->values, valueName);
    if (i < 0)
        key->values.append({valueName, data});
    else if (key->values[i].second == data)
        return Reg::Success;
    else
        key->values[i].second = data;
    return save(root);
}

long RegistryStore::deleteValue(const QString &keyPath, const QString &valueName)
{
    RegistryKey root, *key = nullptr;
    if (long code = find(keyPath, &root, &key))
        return code;
    const qsizetype i = valueIndex(key->values, valueName);
    if (i < 0)
        return Reg::FileNotFound;
    key->values.removeAt(i);
    return save(root);
}

long RegistryStore::deleteKey(const QString &keyPath)
{
    RegistryKey root;
    QStringList parts;
    if (long code = prepare(keyPath, &root, &parts))
        return code;
    if (parts.isEmpty())
        return Reg::AccessDenied;
    const auto [parent, name] = parentOf(root, parts);
    RegistryKey *key = parent ? findChild(*parent, name) : nullptr;
    if (!key)
        return Reg::FileNotFound;
    if (!key->subkeys.empty())
        return Reg::AccessDenied;
    parent->subkeys.erase(parent->subkeys.begin() + (key - parent->subkeys.data()));
    return save(root);
}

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
