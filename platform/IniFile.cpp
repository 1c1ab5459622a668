#include "platform/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

enum class Kind { Other, Section, Key };

struct Line
{
    QString text;
    Kind kind = Kind::Other;
    QString name;       // section or key name as spelled in the file, trimmed
    qsizetype eq = -1;  // position of "=" in a key line
};

struct Content
{
    QList<Line> lines;
};

bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

QString trimmed(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && isBlank(s[b]))
        ++b;
    while (e > b && isBlank(s[e - 1]))
        --e;
    return s.mid(b, e - b).toString();
}

bool sameName(const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) == 0; }

Line classify(QString text)
{
    Line line;
    const QString t = trimmed(text);
    if (t.startsWith(u'[')) {
        // The last "]" closes the name, so a section name may hold "]" itself.
        const qsizetype close = t.lastIndexOf(u']');
        if (close > 0) {
            line.kind = Kind::Section;
            line.name = trimmed(QStringView(t).mid(1, close - 1));
        }
    } else if (!t.startsWith(u';') && !t.startsWith(u'#')) {
        const qsizetype eq = text.indexOf(u'=');
        if (eq >= 0) {
            line.kind = Kind::Key;
            line.name = trimmed(QStringView(text).left(eq));
            line.eq = eq;
        }
    }
    line.text = std::move(text);
    return line;
}

// The value as the Windows profile reader gave it: blanks around it dropped, then one
// pair of matching quotes around the whole of it.
QString valueOf(const Line &line)
{
    QString v = trimmed(QStringView(line.text).mid(line.eq + 1));
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

QList<Line> splitLines(const QString &text)
{
    QList<Line> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(classify(text.mid(start, i - start)));
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(classify(text.mid(start)));
    return lines;
}

bool fail(QString *error, const QString &reason)
{
    if (error)
        *error = reason;
    return false;
}

// Reads the file; a missing file is an empty one.
std::optional<Content> load(const QString &path, QString *error)
{
    QFile file(path);
    if (!file.exists())
        return Content{};
    if (QFileInfo(path).isDir() || !file.open(QIODevice::ReadOnly)) {
        fail(error, QStringLiteral("Cannot read %1: %2")
                        .arg(path, QFileInfo(path).isDir() ? QStringLiteral("it is a folder") : file.errorString()));
        return std::nullopt;
    }
    return Content{splitLines(DecodeText(file.readAll()))};
}

bool save(const QString &path, const Content &content, QString *error)
{
    QString text;
    for (const Line &line : content.lines) {
        text += line.text;
        text += QStringLiteral("\r\n");
    }
    return WriteFileAtomically(path, text.toUtf8(), error);
}

// Calls f(index, line) for every line inside a section named `section`.
template<typename F>
void forEachInSection(const Content &content, const QString &section, F f)
{
    bool inside = false;
    for (qsizetype i = 0; i < content.lines.size(); ++i) {
        const Line &line = content.lines[i];
        if (line.kind == Kind::Section) {
            inside = sameName(line.name, section);
            continue;
        }
        if (inside && !f(i, line))
            return;
    }
}

qsizetype findKey(const Content &content, const QString &section, const QString &key)
{
    qsizetype found = -1;
    forEachInSection(content, section, [&](qsizetype i, const Line &line) {
        if (line.kind == Kind::Key && sameName(line.name, key)) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

} // namespace

QString IniFile::refusalReason(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLines = [](const QString &s) {
        return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
    };
    if (breaksLines(section) || breaksLines(key) || breaksLines(value))
        return QStringLiteral("A setting cannot hold a line break or a NUL character");
    const QString k = trimmed(key);
    if (k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';') || k.startsWith(u'#'))
        return QStringLiteral("A key name cannot hold \"=\" nor begin with \"[\", \";\" or \"#\": %1").arg(k);
    return {};
}

std::optional<QString> IniFile::value(const QString &section, const QString &key, QString *error) const
{
    const auto content = load(m_path, error);
    if (!content)
        return std::nullopt;
    const qsizetype i = findKey(*content, trimmed(section), trimmed(key));
    if (i < 0)
        return std::nullopt;
    return valueOf(content->lines[i]);
}

QStringList IniFile::sectionNames(QString *error) const
{
    QStringList names;
    const auto content = load(m_path, error);
    if (!content)
        return names;
    for (const Line &line : content->lines)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    return names;
}

QStringList IniFile::keyNames(const QString &section, QString *error) const
{
    QStringList names;
    const auto content = load(m_path, error);
    if (!content)
        return names;
    forEachInSection(*content, trimmed(section), [&](qsizetype, const Line &line) {
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
        return true;
    });
    return names;
}

bool IniFile::setValue(const QString &section, const QString &key, const QString &value, QString *error)
{
    const QString refusal = refusalReason(section, key, value);
    if (!refusal.isEmpty())
        return fail(error, refusal);
    auto content = load(m_path, error);
    if (!content)
        return false;
    const QString s = trimmed(section);
    const QString k = trimmed(key);
    QList<Line> &lines = content->lines;

    const qsizetype at = findKey(*content, s, k);
    if (at >= 0) {
        const QString text = lines[at].name + u'=' + value;
        if (valueOf(lines[at]) == value || lines[at].text == text)
            return true;
        lines[at] = classify(text);
        return save(m_path, *content, error);
    }

    qsizetype header = -1;
    for (qsizetype i = 0; i < lines.size() && header < 0; ++i)
        if (lines[i].kind == Kind::Section && sameName(lines[i].name, s))
            header = i;
    if (header >= 0) {
        qsizetype insertAt = header + 1;
        for (qsizetype i = header + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i)
            if (lines[i].kind == Kind::Key)
                insertAt = i + 1;
        lines.insert(insertAt, classify(k + u'=' + value));
    } else {
        if (!lines.isEmpty() && !trimmed(lines.back().text).isEmpty())
            lines.append(Line{});
        lines.append(classify(u'[' + s + u']'));
        lines.append(classify(k + u'=' + value));
    }
    return save(m_path, *content, error);
}

bool IniFile::removeKey(const QString &section, const QString &key, QString *error)
{
    auto content = load(m_path, error);
    if (!content)
        return false;
    QList<qsizetype> doomed;
    const QString k = trimmed(key);
    forEachInSection(*content, trimmed(section), [&](qsizetype i, const Line &line) {
        if (line.kind == Kind::Key && sameName(line.name, k))
            doomed.append(i);
        return true;
    });
    if (doomed.isEmpty())
        return true;
    for (qsizetype n = doomed.size() - 1; n >= 0; --n)
        content->lines.removeAt(doomed[n]);
    return save(m_path, *content, error);
}

bool IniFile::removeSection(const QString &section, QString *error)
{
    auto content = load(m_path, error);
    if (!content)
        return false;
    QList<Line> &lines = content->lines;
    const QString s = trimmed(section);
    bool removed = false;
    // A section runs from its header to its last key; comments and blank lines after
    // that last key usually introduce the next section, so they stay.
    for (qsizetype header = 0; header < lines.size();) {
        if (lines[header].kind != Kind::Section || !sameName(lines[header].name, s)) {
            ++header;
            continue;
        }
        qsizetype end = header + 1;
        for (qsizetype i = header + 1; i < lines.size() && lines[i].kind != Kind::Section; ++i)
            if (lines[i].kind == Kind::Key)
                end = i + 1;
        lines.remove(header, end - header);
        removed = true;
    }
    return !removed || save(m_path, *content, error);
}
