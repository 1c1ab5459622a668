/*
 * Keeps an INI file as a list of classified lines so that edits change only the lines they touch
 * and leave comments, blank lines and layout in place. Section and key lookups ignore letter case
 * and blanks around names, and the first matching key wins. IniFile reads through two caches: a
 * copy held in memory for the path when m_keep is set, then parsed texts keyed by path and file
 * stamp. Edits go through ChangeSettingsFile with a read and an atomic write, and the written
 * bytes are parsed again into the stamp cache.
 */
#include "platform/IniFile.h"
#include "platform/AtomicFile.h"
#include "platform/ParsedFiles.h"
#include "platform/TextCodec.h"

#include <QFile>
#include <QFileInfo>

namespace {

using Kind = IniText::Kind;
using Line = IniText::Line;

// Only space and tab count as blanks; other whitespace stays part of names and values.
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

// " [Main] " becomes section "Main"; a "[" line with no "]" after its first character, a comment,
// or a line without "=" keeps the Line's default kind.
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
        // The "=" is searched in the untrimmed text, so eq is an index into line.text as stored.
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
    // "\"abc\"" gives abc; "\"abc'" keeps its quotes because they do not match.
    if (v.size() >= 2 && (v.front() == u'"' || v.front() == u'\'') && v.back() == v.front())
        v = v.mid(1, v.size() - 2);
    return v;
}

} // namespace

// ---- the text in memory -----------------------------------------------------------------

IniText::IniText(QByteArray bytes)
{
    ByteLines lines(std::move(bytes));
    QString line;
    while (lines.next(line))
        m_lines.append(classify(line));
}

QByteArray IniText::toBytes() const
{
    QString text;
    // A first line that begins with U+FEFF would lose it as the file's own mark.
    if (!m_lines.isEmpty() && m_lines.front().text.startsWith(QChar(0xFEFF)))
        text += QChar(0xFEFF);
    for (const Line &line : m_lines) {
        text += line.text;
        // Every line, the last included, ends in CRLF, and the whole text is written as UTF-8.
        text += QStringLiteral("\r\n");
    }
    return text.toUtf8();
}

// Calls f(index, line) for every line inside a section named `section`.
template<typename F>
void IniText::forEachInSection(const QString &section, F f) const
{
    bool inside = false;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const Line &line = m_lines[i];
        if (line.kind == Kind::Section) {
            // Lines before the first header belong to no section; a repeated header enters its
            // section again, so keys under every copy of it are seen.
            inside = sameName(line.name, section);
            continue;
        }
        // The callback returns false to stop the walk early.
        if (inside && !f(i, line))
            return;
    }
}

qsizetype IniText::findKey(const QString &section, const QString &key) const
{
    qsizetype found = -1;
    forEachInSection(section, [&](qsizetype i, const Line &line) {
        if (line.kind == Kind::Key && sameName(line.name, key)) {
            found = i;
            return false;
        }
        return true;
    });
    return found;
}

std::optional<QString> IniText::value(const QString &section, const QString &key) const
{
    const qsizetype i = findKey(trimmed(section), trimmed(key));
    if (i < 0)
        return std::nullopt;
    return valueOf(m_lines[i]);
}

QStringList IniText::sectionNames() const
{
    QStringList names;
    for (const Line &line : m_lines)
        if (line.kind == Kind::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
    return names;
}

QStringList IniText::keyNames(const QString &section) const
{
    QStringList names;
    forEachInSection(trimmed(section), [&](qsizetype, const Line &line) {
        if (line.kind == Kind::Key && !names.contains(line.name, Qt::CaseInsensitive))
            names.append(line.name);
        return true;
    });
    return names;
}

namespace {
bool lineHolds(const Line &line, const QString &value)
{
    // The literal test counts a value as held when the line already spells it exactly: for k="x"
    // the parsed value is x, yet asking for "x" with its quotes still matches.
    return valueOf(line) == value || line.text == line.name + u'=' + value;
}
} // namespace

bool IniText::holds(const QString &section, const QString &key, const QString &value) const
{
    const qsizetype at = findKey(trimmed(section), trimmed(key));
    return at >= 0 && lineHolds(m_lines[at], value);
}

bool IniText::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString s = trimmed(section);
    const QString k = trimmed(key);

    const qsizetype at = findKey(s, k);
    if (at >= 0) {
        // Returns false when nothing changes, so the file is not rewritten.
        if (lineHolds(m_lines[at], value))
            return false;
        // The stored spelling of the key name is kept; blanks around "=" are dropped.
        m_lines[at] = classify(m_lines[at].name + u'=' + value);
        return true;
    }

    qsizetype header = -1;
    for (qsizetype i = 0; i < m_lines.size() && header < 0; ++i)
        if (m_lines[i].kind == Kind::Section && sameName(m_lines[i].name, s))
            header = i;
    if (header >= 0) {
        qsizetype insertAt = header + 1;
        // Inserts after the last key of the first matching section, so comments trailing that
        // section stay after the new key.
        for (qsizetype i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
            if (m_lines[i].kind == Kind::Key)
                insertAt = i + 1;
        m_lines.insert(insertAt, classify(k + u'=' + value));
    } else {
        // Puts a blank line between the old text and a new section unless the text already ends in
        // one.
        if (!m_lines.isEmpty() && !trimmed(m_lines.back().text).isEmpty())
            m_lines.append(Line{});
        m_lines.append(classify(u'[' + s + u']'));
        m_lines.append(classify(k + u'=' + value));
    }
    return true;
}

bool IniText::removeKey(const QString &section, const QString &key)
{
    QList<qsizetype> doomed;
    const QString k = trimmed(key);
    forEachInSection(trimmed(section), [&](qsizetype i, const Line &line) {
        if (line.kind == Kind::Key && sameName(line.name, k))
            doomed.append(i);
        return true;
    });
    // Removes from the back so that the earlier indices stay valid.
    for (qsizetype n = doomed.size() - 1; n >= 0; --n)
        m_lines.removeAt(doomed[n]);
    return !doomed.isEmpty();
}

bool IniText::removeSection(const QString &section)
{
    const QString s = trimmed(section);
    bool removed = false;
    // A section runs from its header to its last key; comments and blank lines after
    // that last key usually introduce the next section, so they stay.
    for (qsizetype header = 0; header < m_lines.size();) {
        if (m_lines[header].kind != Kind::Section || !sameName(m_lines[header].name, s)) {
            // The index advances only past lines that are not removed, so the line moved into a
            // removed header's place is examined next and every copy of the section goes.
            ++header;
            continue;
        }
        qsizetype end = header + 1;
        for (qsizetype i = header + 1; i < m_lines.size() && m_lines[i].kind != Kind::Section; ++i)
            if (m_lines[i].kind == Kind::Key)
                end = i + 1;
        m_lines.remove(header, end - header);
        removed = true;
    }
    return removed;
}

// ---- the file ---------------------------------------------------------------------------

namespace {
ParsedFiles<IniText> g_parsed(4);
HeldInMemory<IniText> g_held;
} // namespace

std::optional<IniText> IniFile::read(QString *error) const
{
    // A text held in memory wins over the file on disk.
    if (m_keep)
        if (std::optional<IniText> held = g_held.find(m_path))
            return held;
    // The cache entry counts only while the file's stamp is the same, so a file changed on disk is
    // parsed again.
    if (const std::optional<FileStamp> stamp = StampOf(m_path))
        if (std::optional<IniText> kept = g_parsed.find(m_path, *stamp))
            return kept;
    QByteArray bytes;
    FileStamp stamp;
    switch (ReadRegularFile(m_path, kMaxSettingsFileBytes, &bytes, &stamp, error)) {
    // A missing file reads as an empty text; only a failed read returns nothing, with the error
    // filled in.
    case FileRead::Missing: return IniText{};
    case FileRead::Failed: return std::nullopt;
    case FileRead::Read: break;
    }
    IniText text(std::move(bytes));
    g_parsed.keep(m_path, stamp, text);
    return text;
}

bool IniFile::edit(const std::function<bool(IniText &)> &change, QString *error)
{
    const auto write = [this](const IniText &text, QString *problem) {
        const QByteArray bytes = text.toBytes();
        if (!WriteFileAtomically(m_path, bytes, problem))
            return false;
        // Kept as the bytes read back, so that what the next call sees is what the file holds.
        if (const std::optional<FileStamp> stamp = StampOf(m_path))
            g_parsed.keep(m_path, *stamp, IniText(bytes));
        return true;
    };
    // Returns true only when the change was made and written, not when nothing changed or the
    // write failed.
    return ChangeSettingsFile<IniText>(m_path, m_keep ? &g_held : nullptr, [&] { return read(error); }, change,
                                       write, error)
           == FileChange::Done;
}

bool IniFile::heldInMemory() const { return m_keep && g_held.find(m_path).has_value(); }

void IniFile::keepInMemory(const IniText &text)
{
    if (m_keep)
        g_held.hold(m_path, text);
}

QString IniFile::refusalReason(const QString &section, const QString &key, const QString &value)
{
    const auto breaksLines = [](const QString &s) {
        // A CR, LF or NUL in any part would split the setting across lines when written.
        return s.contains(u'\r') || s.contains(u'\n') || s.contains(QChar(0));
    };
    if (breaksLines(section) || breaksLines(key) || breaksLines(value))
        return QStringLiteral("A setting cannot hold a line break or a NUL character");
    const QString k = trimmed(key);
    // An "=" would move where the key ends on reading, and a leading "[", ";" or "#" would read
    // back as a header or comment.
    if (k.contains(u'=') || k.startsWith(u'[') || k.startsWith(u';') || k.startsWith(u'#'))
        return QStringLiteral("A key name cannot hold \"=\" nor begin with \"[\", \";\" or \"#\": %1").arg(k);
    return {};
}

std::optional<QString> IniFile::value(const QString &section, const QString &key, QString *error) const
{
    const std::optional<IniText> text = read(error);
    // Returns nothing both when the file cannot be read and when the key is absent.
    return text ? text->value(section, key) : std::nullopt;
}

bool IniFile::removeKey(const QString &section, const QString &key, QString *error)
{
    return edit([&](IniText &text) { return text.removeKey(section, key); }, error);
}

bool IniFile::removeSection(const QString &section, QString *error)
{
    return edit([&](IniText &text) { return text.removeSection(section); }, error);
}
