#include "platform/BiffWorkbook.h"
#include "platform/BiffRecords.h"

#include <QCryptographicHash>
#include <QDate>
#include <QLocale>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace Biff;
using Reason = XlsReadError::Reason;

[[noreturn]] void fail(Reason reason) { throw XlsReadError{reason}; }

constexpr uint16_t GlobalsSubstream = 0x0005;
constexpr uint16_t WorksheetSubstream = 0x0010;
constexpr uint8_t WorksheetType = 0;

// A record's data and the data of the CONTINUE records after it; most records have none.
using Parts = QVarLengthArray<QByteArrayView, 1>;

struct Record
{
    uint16_t type;
    QByteArrayView data;
};

// The records of a stream from a position on. A record that runs past the stream's end is
// damage; fewer than four bytes left end the stream.
class Records
{
public:
    Records(QByteArrayView stream, qsizetype at) : m_stream(stream), m_at(at) {}

    qsizetype at() const { return m_at; }

    std::optional<Record> next()
    {
        if (m_stream.size() - m_at < 4)
            return std::nullopt;
        const uint16_t type = le16(m_stream.data() + m_at);
        const qsizetype size = le16(m_stream.data() + m_at + 2);
        if (m_stream.size() - m_at - 4 < size)
            fail(Reason::Damaged);
        const Record record{type, m_stream.sliced(m_at + 4, size)};
        m_at += 4 + size;
        return record;
    }

    // The record's data followed by the data of the CONTINUE records after it.
    Parts withContinues(const Record &record)
    {
        Parts parts{record.data};
        while (m_stream.size() - m_at >= 4 && le16(m_stream.data() + m_at) == CONTINUE)
            parts.push_back(next()->data);
        return parts;
    }

private:
    QByteArrayView m_stream;
    qsizetype m_at;
};

// Reads a record's fields across the record and its CONTINUE records. Characters of a
// BIFF8 string that go on in a CONTINUE record are preceded there by a new flags byte,
// which says whether they go on in one or two bytes each.
class Fields
{
public:
    explicit Fields(Parts parts) : m_parts(std::move(parts)) {}
    explicit Fields(QByteArrayView data) : m_parts{data} {}

    bool atEnd()
    {
        settle();
        return m_part == m_parts.size();
    }
    uint8_t u8()
    {
        settle();
        if (m_part == m_parts.size())
            fail(Reason::Damaged);
        return uint8_t(m_parts[m_part][m_at++]);
    }
    uint16_t u16()
    {
        if (m_part < m_parts.size() && m_parts[m_part].size() - m_at >= 2) {
            const uint16_t value = le16(m_parts[m_part].data() + m_at);
            m_at += 2;
            return value;
        }
        const uint16_t low = u8();
        return uint16_t(low | u8() << 8);
    }
    uint32_t u32()
    {
        if (m_part < m_parts.size() && m_parts[m_part].size() - m_at >= 4) {
            const uint32_t value = le32(m_parts[m_part].data() + m_at);
            m_at += 4;
            return value;
        }
        const uint32_t low = u16();
        return low | uint32_t(u16()) << 16;
    }
    double f64()
    {
        uint64_t bits = u32();
        bits |= uint64_t(u32()) << 32;
        double value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    void skip(uint64_t n)
    {
        while (n > 0) {
            settle();
            if (m_part == m_parts.size())
                fail(Reason::Damaged);
            const uint64_t step = std::min<uint64_t>(n, uint64_t(m_parts[m_part].size() - m_at));
            m_at += qsizetype(step);
            n -= step;
        }
    }
    QByteArray bytes(uint32_t count)
    {
        QByteArray out;
        while (count > 0) {
            settle();
            if (m_part == m_parts.size())
                fail(Reason::Damaged);
            const qsizetype n = std::min<qsizetype>(count, m_parts[m_part].size() - m_at);
            out.append(m_parts[m_part].sliced(m_at, n));
            m_at += n;
            count -= uint32_t(n);
        }
        return out;
    }
    QString unicode(uint32_t count, bool twoBytes)
    {
        QString &text = m_text;
        text.clear();
        while (count > 0) {
            // A continuation may hold its flags byte and no character; the next one goes on.
            while (m_part < m_parts.size() && m_at == m_parts[m_part].size()) {
                ++m_part;
                m_at = 0;
                if (m_part < m_parts.size() && !m_parts[m_part].isEmpty())
                    twoBytes = uint8_t(m_parts[m_part][m_at++]) & 0x01;
            }
            if (m_part == m_parts.size())
                fail(Reason::Damaged);
            const QByteArrayView part = m_parts[m_part];
            const qsizetype n = std::min<qsizetype>(count, (part.size() - m_at) / (twoBytes ? 2 : 1));
            if (n == 0) { // a stray byte, not half a character: the characters go on in the next part
                m_at = part.size();
                continue;
            }
            if (twoBytes) {
                for (qsizetype i = 0; i < n; ++i)
                    text.append(QChar(le16(part.data() + m_at + 2 * i)));
            } else {
                text.append(QString::fromLatin1(part.sliced(m_at, n)));
            }
            m_at += n * (twoBytes ? 2 : 1);
            count -= uint32_t(n);
        }
        return text;
    }

    // The characters of the last string read, as far as they were there when it failed.
    const QString &textSoFar() const { return m_text; }

    // A BIFF8 string: character count, flags, the counts of formatting runs and phonetic
    // data when the flags announce them, the characters, then the runs and data, skipped.
    QString biff8String(bool shortCount = false)
    {
        m_text.clear();
        const uint16_t count = shortCount ? u8() : u16();
        if (count == 0 && atEnd()) // some writers leave out the flags of an empty text
            return {};
        const uint8_t flags = u8();
        const uint16_t runs = flags & 0x08 ? u16() : 0;
        const uint32_t phonetic = flags & 0x04 ? u32() : 0;
        QString text = unicode(count, flags & 0x01);
        skip(uint64_t(runs) * 4);
        skip(phonetic);
        return text;
    }

private:
    // Steps over parts read to their end, except that a string's characters need to know
    // where a part ended (see unicode()).
    void settle()
    {
        while (m_part < m_parts.size() && m_at == m_parts[m_part].size()) {
            ++m_part;
            m_at = 0;
        }
    }

    Parts m_parts;
    qsizetype m_part = 0;
    qsizetype m_at = 0;
    QString m_text;
};

// The decoder of an 8-bit code page as the workbook numbers it.
QByteArray codePageName(uint16_t codePage)
{
    switch (codePage) {
    case 367: return "US-ASCII";
    case 874: return "windows-874";
    case 932: return "Shift_JIS";
    case 936: return "GBK";
    case 949: return "windows-949";
    case 950: return "Big5";
    case 10000:
    case 32768: return "macintosh";
    case 32769: return "windows-1252";
    default: break;
    }
    if (codePage >= 1250 && codePage <= 1258)
        return "windows-" + QByteArray::number(codePage);
    if (codePage >= 437 && codePage <= 869)
        return "IBM" + QByteArray::number(codePage);
    return "windows-" + QByteArray::number(codePage);
}

// An RK value: a 30-bit integer or the high 30 bits of a double, perhaps in hundredths.
double rkValue(uint32_t rk)
{
    double value;
    if (rk & 0x02) {
        value = double(int32_t(rk) >> 2);
    } else {
        const uint64_t bits = uint64_t(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 0x01 ? value / 100.0 : value;
}

// Text `index` of a pool of texts stored one after the other.
QString pooled(const std::vector<char16_t> &chars, const std::vector<uint32_t> &starts, uint32_t index)
{
    const uint32_t begin = starts[index], end = starts[index + 1];
    return QString(reinterpret_cast<const QChar *>(chars.data() + begin), qsizetype(end - begin));
}

void addToPool(std::vector<char16_t> &chars, std::vector<uint32_t> &starts, const QString &text)
{
    chars.insert(chars.end(), text.utf16(), text.utf16() + text.size());
    starts.push_back(uint32_t(chars.size()));
}

// The password Excel encrypts with when a workbook is protected without one of the user's
// own (its write-protection and read-only recommendation): Excel opens such a workbook
// without asking.
const QString DefaultPassword = QStringLiteral("VelvetSweatshop");

QByteArray utf16le(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        bytes.append(char(c.unicode() & 0xFF));
        bytes.append(char(c.unicode() >> 8));
    }
    return bytes;
}

QByteArray le32Bytes(uint32_t v)
{
    const char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
    return QByteArray(b, 4);
}

QByteArray rc4(QByteArrayView key, QByteArrayView data)
{
    uint8_t state[256];
    for (int i = 0; i < 256; ++i)
        state[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + uint8_t(key[i % key.size()])) & 0xFF;
        std::swap(state[i], state[j]);
    }
    QByteArray out(data.size(), '\0');
    for (qsizetype n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        out[n] = char(uint8_t(data[n]) ^ state[(state[i] + state[j]) & 0xFF]);
    }
    return out;
}

QByteArray hashOf(QCryptographicHash::Algorithm algorithm, QByteArrayView a, QByteArrayView b = {})
{
    QCryptographicHash hash(algorithm);
    hash.addData(a);
    hash.addData(b);
    return hash.result();
}

// The 16-bit verifier of a password in XOR obfuscation, the one of Excel's sheet protection.
uint16_t xorVerifier(const QString &password)
{
    QByteArray bytes(1, char(password.size()));
    for (const QChar c : password)
        bytes.append(char(c.unicode() & 0xFF));
    uint16_t v = 0;
    for (qsizetype i = bytes.size() - 1; i >= 0; --i)
        v = uint16_t((((v >> 14) & 1) | ((v << 1) & 0x7FFF)) ^ uint8_t(bytes[i]));
    return v ^ 0xCE4B;
}

// Whether the verifier that decrypts with this RC4 key is the one its hash names.
bool verifies(QCryptographicHash::Algorithm algorithm, QByteArrayView key, QByteArrayView encryptedVerifier,
              QByteArrayView encryptedHash)
{
    const QByteArray plain = rc4(key, encryptedVerifier.toByteArray() + encryptedHash.toByteArray());
    return hashOf(algorithm, plain.first(encryptedVerifier.size())) == plain.sliced(encryptedVerifier.size());
}

// Whether the FILEPASS record's verifier is the default password's: XOR obfuscation,
// RC4 of Excel 97 (MD5, 40 bits) or RC4 through CryptoAPI (SHA-1).
bool defaultPasswordVerifies(Fields &fields, bool biff8)
{
    const uint16_t kind = biff8 ? fields.u16() : 0;
    if (kind == 0) {
        fields.skip(2); // key
        return fields.u16() == xorVerifier(DefaultPassword);
    }
    if (kind != 1)
        return false;
    const uint16_t major = fields.u16();
    const uint16_t minor = fields.u16();
    const QByteArray password = utf16le(DefaultPassword);
    if (major == 1 && minor == 1) {
        const QByteArray salt = fields.bytes(16);
        const QByteArray verifier = fields.bytes(16);
        const QByteArray hash = fields.bytes(16);
        const QByteArray start = hashOf(QCryptographicHash::Md5, password).first(5);
        const QByteArray round = (start + salt).repeated(16);
        const QByteArray base = hashOf(QCryptographicHash::Md5, round).first(5);
        return verifies(QCryptographicHash::Md5, hashOf(QCryptographicHash::Md5, base, le32Bytes(0)), verifier, hash);
    }
    if (major >= 2 && major <= 4 && minor == 2) {
        fields.skip(4); // flags
        const uint32_t headerSize = fields.u32();
        if (headerSize < 20)
            return false;
        fields.skip(16); // flags, extra size, algorithm, hash algorithm
        const uint32_t keyBits = fields.u32();
        fields.skip(headerSize - 20); // provider type, reserved, provider name
        if (fields.u32() != 16) // salt size
            return false;
        const QByteArray salt = fields.bytes(16);
        const QByteArray verifier = fields.bytes(16);
        const uint32_t hashSize = fields.u32();
        if (hashSize != 20)
            return false;
        const QByteArray hash = fields.bytes(hashSize);
        const QByteArray key = hashOf(QCryptographicHash::Sha1, hashOf(QCryptographicHash::Sha1, salt, password), le32Bytes(0));
        const qsizetype keyBytes = keyBits == 0 ? 5 : std::min<qsizetype>(keyBits / 8, key.size());
        if (keyBytes < 5)
            return false;
        // Keys of 40 bits are given in 16 bytes by some writers, the rest zeros.
        return verifies(QCryptographicHash::Sha1, key.first(keyBytes), verifier, hash)
               || (keyBytes == 5 && verifies(QCryptographicHash::Sha1, key.first(5) + QByteArray(11, '\0'), verifier, hash));
    }
    return false;
}

bool encryptedWithDefaultPassword(QByteArrayView record, bool biff8)
{
    try {
        Fields fields(record);
        return defaultPasswordVerifies(fields, biff8);
    } catch (const XlsReadError &) { // a verifier cut short is no default password's
        return false;
    }
}

// The Windows code page of a font's character set; 0 for ANSI and the sets that name none.
uint16_t charSetCodePage(uint8_t charSet)
{
    switch (charSet) {
    case 77: return 10000;  // Macintosh
    case 128: return 932;   // Japanese
    case 129: return 949;   // Korean
    case 134: return 936;   // simplified Chinese
    case 136: return 950;   // traditional Chinese
    case 161: return 1253;  // Greek
    case 162: return 1254;  // Turkish
    case 163: return 1258;  // Vietnamese
    case 177: return 1255;  // Hebrew
    case 178: return 1256;  // Arabic
    case 186: return 1257;  // Baltic
    case 204: return 1251;  // Cyrillic
    case 222: return 874;   // Thai
    case 238: return 1250;  // Central European
    default: return 0;
    }
}

} // namespace

// What each section of a number format shows, from the letters it shows: quoted text,
// escaped characters, fill and spacing characters, bracketed colours, conditions and
// locales, "General" and exponents show no date. A year (an era's year too), a day, or a
// month with no hour or second beside it is a date; an hour or a second, alone or with a
// minute, is a time, and a bracketed hour, minute or second an elapsed time. Sections
// end at the semicolons outside quotes, escapes and brackets.
BiffWorkbook::NumberFormat BiffWorkbook::numberFormatOfCode(QStringView code)
{
    using Test = FormatSection::Test;
    NumberFormat format;
    FormatSection sections[4];
    bool text[4] = {};
    int count = 0;
    int y = 0, m = 0, month = 0, d = 0, h = 0, s = 0;
    bool elapsed = false;
    const auto letters = [&] { return y || m || d || h || s || elapsed; };
    for (qsizetype i = 0; count < 4; ++i) {
        if (i >= code.size() || code[i] == u';') {
            FormatSection &section = sections[count++];
            const bool date = y || d || (month && !h && !s);
            const bool time = h || s || elapsed;
            section.kind = date   ? (time ? DateKind::DateTime : DateKind::Date)
                           : time ? (elapsed ? DateKind::Elapsed : DateKind::Time)
                                  : DateKind::None;
            if (i >= code.size())
                break;
            y = m = month = d = h = s = 0;
            elapsed = false;
            continue;
        }
        FormatSection &section = sections[count];
        const char16_t c = code[i].toLower().unicode();
        if (code.sliced(i).startsWith(u"general", Qt::CaseInsensitive)) {
            i += 6;
        } else if (c == u'e' && i + 1 < code.size() && (code[i + 1] == u'+' || code[i + 1] == u'-')) {
            ++i;
        } else if (c == u'"') {
            const qsizetype close = code.indexOf(u'"', i + 1);
            i = close < 0 ? code.size() - 1 : close;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            if (c == u'\\' && i + 1 < code.size() && code[i + 1] == u'-' && !letters())
                section.minus = true;
            ++i;
        } else if (c == u'[') {
            const qsizetype close = code.indexOf(u']', i + 1);
            const QStringView inside = code.sliced(i + 1, (close < 0 ? code.size() : close) - i - 1);
            const char16_t unit = inside.isEmpty() ? 0 : inside[0].toLower().unicode();
            const bool sameUnit = std::all_of(inside.begin(), inside.end(), [&](QChar u) { return u.toLower() == unit; });
            if ((unit == u'h' || unit == u'm' || unit == u's') && sameUnit) {
                elapsed = true;
                h += unit == u'h';
                m += unit == u'm';
                s += unit == u's';
            } else if (unit == u'<' || unit == u'>' || unit == u'=') {
                static const std::pair<QStringView, Test> tests[] = {
                    {u"<=", Test::LessOrEqual}, {u">=", Test::GreaterOrEqual}, {u"<>", Test::NotEqual},
                    {u"<", Test::Less},         {u">", Test::Greater},         {u"=", Test::Equal}};
                for (const auto &[op, test] : tests) {
                    if (!inside.startsWith(op))
                        continue;
                    bool ok = false;
                    const double limit = QLocale::c().toDouble(inside.sliced(op.size()).trimmed(), &ok);
                    if (ok && section.test == Test::None) {
                        section.test = test;
                        section.limit = limit;
                    }
                    break;
                }
            }
            i = close < 0 ? code.size() - 1 : close;
        } else if (c == u'@') {
            text[count] = true;
        } else {
            if (c == u'-' && !letters())
                section.minus = true;
            y += c == u'y' || c == u'e' || c == u'g';
            m += c == u'm';
            month += c == u'm';
            d += c == u'd';
            h += c == u'h';
            s += c == u's';
        }
    }
    // A last section that shows text is for texts only.
    if (count > 1 && text[count - 1])
        --count;
    format.count = uint8_t(std::min(count, 3));
    std::copy_n(sections, format.count, format.sections);
    return format;
}

bool BiffWorkbook::FormatSection::holds(double value) const
{
    switch (test) {
    case Test::None: return true;
    case Test::Less: return value < limit;
    case Test::LessOrEqual: return value <= limit;
    case Test::Greater: return value > limit;
    case Test::GreaterOrEqual: return value >= limit;
    case Test::Equal: return value == limit;
    case Test::NotEqual: return value != limit;
    }
    return true;
}

// The section a number falls into, as spreadsheet programs choose it. Without conditions:
// one section for every number; two for positive and zero, and negative; three for
// positive, negative and zero. With conditions: the first section whose condition holds
// (a section without one takes what comes to it), the third for what neither of the first
// two takes; a number no section takes reads as a plain number. A section of negative
// numbers (the second without conditions, or one whose condition is below or at most 0)
// shows the value without its sign.
BiffWorkbook::Shown BiffWorkbook::shownIn(const NumberFormat &format, double value)
{
    using Test = FormatSection::Test;
    const FormatSection *sections = format.sections;
    const auto shown = [&](const FormatSection &section, bool negativeSection) {
        const bool withoutSign = negativeSection && value < 0;
        return Shown{section.kind, withoutSign, withoutSign && section.minus};
    };
    const bool conditions = sections[0].test != Test::None || (format.count > 1 && sections[1].test != Test::None);
    if (!conditions) {
        if (format.count == 1 || (format.count == 2 && value >= 0) || (format.count == 3 && value > 0))
            return shown(sections[0], false);
        if (value < 0)
            return shown(sections[1], true);
        return shown(sections[2], false);
    }
    const auto belowZero = [](const FormatSection &section) {
        return (section.test == Test::Less || section.test == Test::LessOrEqual) && section.limit == 0;
    };
    const auto fromZero = [](const FormatSection &section) {
        return (section.test == Test::Greater || section.test == Test::GreaterOrEqual) && section.limit == 0;
    };
    // [>0]a;b puts zero into the first section as well, as a format without conditions does.
    const bool zeroFirst = format.count == 2 && sections[0].test == Test::Greater && sections[0].limit == 0
                           && sections[1].test == Test::None && value == 0;
    if (sections[0].holds(value) || zeroFirst)
        return shown(sections[0], belowZero(sections[0]));
    if (format.count > 1 && sections[1].holds(value))
        return shown(sections[1], belowZero(sections[1]) || (sections[1].test == Test::None && fromZero(sections[0])));
    if (format.count > 2)
        return shown(sections[2], false);
    return {};
}

BiffWorkbook::BiffWorkbook(const QByteArray &file) : m_file(file)
{
    const CompoundFile container(m_file);
    if (std::optional<QByteArray> workbook = container.rootStream(u"Workbook")) {
        m_stream = std::move(*workbook);
    } else if (std::optional<QByteArray> book = container.rootStream(u"Book")) {
        m_stream = std::move(*book);
        m_biff8 = false;
    } else {
        fail(Reason::NoWorkbook);
    }
    readGlobals();
}

void BiffWorkbook::readGlobals()
{
    Records records(m_stream, 0);
    const std::optional<Record> bof = records.next();
    if (bof && (bof->type == BOF2 || bof->type == BOF3 || bof->type == BOF4))
        fail(Reason::TooOld);
    if (!bof || bof->type != BOF || bof->data.size() < 4)
        fail(Reason::Damaged);
    const uint16_t version = le16(bof->data.data());
    if (version == 0x0600)
        m_biff8 = true;
    else if (version == 0x0500)
        m_biff8 = false;
    if (le16(bof->data.data() + 2) != GlobalsSubstream)
        fail(Reason::Damaged);

    std::optional<uint16_t> codePage;
    uint16_t fontCodePage = 0; // of the first font in a character set other than ANSI
    std::vector<QByteArray> names8; // BIFF5 sheet names, decoded once the code page is known
    while (const std::optional<Record> record = records.next()) {
        m_globalsEnd = records.at();
        if (record->type == EOF_)
            break;
        switch (record->type) {
        case FILEPASS:
            fail(encryptedWithDefaultPassword(record->data, m_biff8) ? Reason::DefaultPassword : Reason::Encrypted);
        case CODEPAGE:
            codePage = Fields(record->data).u16();
            break;
        case DATEMODE:
            m_1904 = Fields(record->data).u16() == 1;
            break;
        case XF: {
            Fields fields(record->data);
            fields.skip(2); // font
            m_xfFormats.push_back(fields.u16());
            break;
        }
        case FORMAT: {
            Fields fields(records.withContinues(*record));
            const uint16_t index = fields.u16();
            // A damaged format costs only itself: its cells read as plain numbers.
            try {
                const QString code = m_biff8 ? fields.biff8String() : QString::fromLatin1(fields.bytes(fields.u8()));
                m_numberFormats.insert(index, numberFormatOfCode(code));
            } catch (const XlsReadError &) {
                m_numberFormats.insert(index, NumberFormat{});
            }
            break;
        }
        case FONT:
            // Excel 95 names its texts' code page by the fonts' character sets when it
            // writes no CODEPAGE record.
            if (!m_biff8 && record->data.size() > 12 && fontCodePage == 0)
                fontCodePage = charSetCodePage(uint8_t(record->data[12]));
            break;
        case BOUNDSHEET: {
            Fields fields(record->data);
            const uint32_t offset = fields.u32();
            fields.skip(1); // visibility
            const uint8_t type = fields.u8();
            if (m_biff8) {
                const QString name = fields.biff8String(true);
                if (type == WorksheetType)
                    m_sheetNames.append(name);
            } else {
                QByteArray name = fields.bytes(fields.u8());
                if (type == WorksheetType)
                    names8.push_back(std::move(name));
            }
            if (type == WorksheetType)
                m_sheetOffsets.push_back(offset);
            break;
        }
        case SST: {
            if (!m_biff8 || !m_stringStarts.empty())
                break;
            Fields fields(records.withContinues(*record));
            m_stringStarts.push_back(0);
            // The strings are read to the table's end whatever count it gives (some writers
            // give 0); one that runs past the end keeps the characters that are there.
            try {
                fields.skip(8); // references, count
                while (!fields.atEnd())
                    addToPool(m_strings, m_stringStarts, fields.biff8String());
            } catch (const XlsReadError &) {
                if (!fields.textSoFar().isEmpty())
                    addToPool(m_strings, m_stringStarts, fields.textSoFar());
            }
            break;
        }
        default: break;
        }
    }

    if (!m_biff8) {
        const uint16_t page = codePage ? *codePage : fontCodePage ? fontCodePage : 1252;
        m_codePage = QStringDecoder(codePageName(page).constData(), QStringConverter::Flag::Stateless);
        if (!m_codePage.isValid())
            fail(Reason::CharacterSet);
        for (const QByteArray &name : names8)
            m_sheetNames.append(codePageText(name));
    }
}

QString BiffWorkbook::codePageText(QByteArrayView bytes) { return m_codePage.decode(bytes); }

void BiffWorkbook::readSheet(int sheet)
{
    m_loadedSheet = sheet;
    m_sheetError.reset();
    m_cells.clear();
    m_texts.clear();
    m_textStarts.assign(1, 0);
    try {
        if (sheet < 0 || std::size_t(sheet) >= m_sheetOffsets.size())
            fail(Reason::Damaged);
        const qsizetype offset = sheetStart(sheet);
        // Room for as many cells as the rest of the stream can hold in records of one
        // cell, the smallest of 14 bytes; memory not written to is never taken.
        m_cells.reserve(std::size_t(std::min<uint64_t>(uint64_t(m_stream.size() - offset) / 14 + 16, 0x10000 * 0x100)));
        Records records(m_stream, offset);
        records.next(); // the BOF

        const auto textOf = [&](Fields &fields) {
            return m_biff8 ? fields.biff8String() : codePageText(fields.bytes(fields.u16()));
        };
        int depth = 1; // embedded charts have a BOF and EOF of their own
        bool pendingText = false; // a formula's text result, in the STRING record after it, is the last text
        while (const std::optional<Record> record = records.next()) {
            if (record->type == BOF) {
                ++depth;
                continue;
            }
            if (record->type == EOF_) {
                if (--depth == 0)
                    break;
                continue;
            }
            if (depth != 1)
                continue;
            if (record->type != STRING && record->type != SHRFMLA && record->type != ARRAY && record->type != TABLE)
                pendingText = false;

            Fields fields(record->data);
            const auto cell = [&](Kind kind) {
                Cell c{};
                c.row = fields.u16();
                c.column = fields.u16();
                c.xf = fields.u16();
                c.kind = kind;
                return c;
            };
            switch (record->type) {
            case LABEL:
            case RSTRING: {
                fields = Fields(records.withContinues(*record));
                Cell c = cell(Kind::Text);
                c.text = uint32_t(m_textStarts.size() - 1);
                addToPool(m_texts, m_textStarts, textOf(fields));
                m_cells.push_back(c);
                break;
            }
            case LABELSST: {
                Cell c = cell(Kind::SharedText);
                c.text = fields.u32();
                if (uint64_t(c.text) + 1 < m_stringStarts.size()) // a string the table does not hold reads as empty
                    m_cells.push_back(c);
                break;
            }
            case NUMBER: {
                Cell c = cell(Kind::Number);
                c.number = fields.f64();
                m_cells.push_back(c);
                break;
            }
            case RK: {
                Cell c = cell(Kind::Number);
                c.number = rkValue(fields.u32());
                m_cells.push_back(c);
                break;
            }
            case MULRK: {
                const qsizetype values = (record->data.size() - 6) / 6;
                if (values < 1 || (record->data.size() - 6) % 6 != 0)
                    fail(Reason::Damaged);
                const uint16_t row = fields.u16();
                const uint16_t first = fields.u16();
                if (first + values - 1 > 0xFFFF)
                    fail(Reason::Damaged);
                for (qsizetype i = 0; i < values; ++i) {
                    Cell c{};
                    c.row = row;
                    c.column = uint16_t(first + i);
                    c.xf = fields.u16();
                    c.kind = Kind::Number;
                    c.number = rkValue(fields.u32());
                    m_cells.push_back(c);
                }
                break;
            }
            case FORMULA:
            case FORMULA_OLD: {
                Cell c = cell(Kind::Number);
                const QByteArray result = fields.bytes(8);
                if (uchar(result[6]) != 0xFF || uchar(result[7]) != 0xFF) {
                    std::memcpy(&c.number, result.constData(), sizeof c.number);
                    m_cells.push_back(c);
                } else if (result[0] == 0) { // text, in the STRING record that follows
                    c.kind = Kind::Text;
                    c.text = uint32_t(m_textStarts.size() - 1);
                    pendingText = true;
                    m_textStarts.push_back(uint32_t(m_texts.size()));
                    m_cells.push_back(c);
                } else if (result[0] == 1) {
                    c.kind = Kind::Boolean;
                    c.number = result[2] != 0;
                    m_cells.push_back(c);
                } // an error value or an empty text reads as empty
                break;
            }
            case STRING:
                if (pendingText) {
                    fields = Fields(records.withContinues(*record));
                    m_textStarts.pop_back();
                    addToPool(m_texts, m_textStarts, textOf(fields));
                    pendingText = false;
                }
                break;
            case BOOLERR: {
                Cell c = cell(Kind::Boolean);
                c.number = fields.u8() != 0;
                if (fields.u8() == 0) // not an error value
                    m_cells.push_back(c);
                break;
            }
            default: break;
            }
        }
    } catch (const XlsReadError &e) {
        m_sheetError = e;
        m_cells = {};
        m_texts = {};
        m_textStarts = {};
        throw;
    }

    // A later record for the same cell replaces an earlier one. Sheets are written in
    // order, so that sorting is mostly not needed.
    const auto before = [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    if (!std::is_sorted(m_cells.begin(), m_cells.end(), before))
        std::stable_sort(m_cells.begin(), m_cells.end(), before);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (i + 1 == m_cells.size() || before(m_cells[i], m_cells[i + 1]))
            m_cells[kept++] = m_cells[i];
    m_cells.resize(kept);
}

qsizetype BiffWorkbook::sheetStart(int sheet)
{
    const uint32_t offset = m_sheetOffsets[std::size_t(sheet)];
    if (offset < uint64_t(m_stream.size())) {
        try {
            const std::optional<Record> record = Records(m_stream, qsizetype(offset)).next();
            if (record && record->type == BOF)
                return qsizetype(offset);
        } catch (const XlsReadError &) { // a position inside a record reads as no record
        }
    }
    // Some writers give a position a few bytes before the sheet's BOF, others one inside the
    // sheet or past it: the sheet is then the n-th worksheet of the stream, as its substreams
    // follow one another.
    if (!m_worksheetStarts) {
        m_worksheetStarts.emplace();
        Records records(m_stream, m_globalsEnd);
        int depth = 0; // embedded charts have a BOF and EOF of their own
        try {
            for (qsizetype at = records.at(); const std::optional<Record> record = records.next(); at = records.at()) {
                if (record->type == BOF) {
                    if (depth++ == 0 && record->data.size() >= 4 && le16(record->data.data() + 2) == WorksheetSubstream)
                        m_worksheetStarts->push_back(at);
                } else if (record->type == EOF_ && depth > 0) {
                    --depth;
                }
            }
        } catch (const XlsReadError &) { // the substreams before the damage are kept
        }
    }
    if (std::size_t(sheet) >= m_worksheetStarts->size())
        fail(Reason::Damaged);
    return (*m_worksheetStarts)[std::size_t(sheet)];
}

QString BiffWorkbook::sharedString(uint32_t index) const { return pooled(m_strings, m_stringStarts, index); }

BiffWorkbook::Shown BiffWorkbook::shownAs(double value, uint16_t xf) const
{
    if (xf >= m_xfFormats.size())
        return {};
    const uint16_t format = m_xfFormats[xf];
    // The workbook's own format for an id wins over what the id means when it has none.
    if (const auto own = m_numberFormats.constFind(format); own != m_numberFormats.cend())
        return shownIn(*own, value);
    if (format >= 14 && format <= 17)
        return {DateKind::Date};
    if (format == 46) // [h]:mm:ss
        return {DateKind::Elapsed};
    if ((format >= 18 && format <= 21) || format == 45 || format == 47)
        return {DateKind::Time};
    if (format == 22)
        return {DateKind::DateTime};
    if ((format >= 27 && format <= 36) || (format >= 50 && format <= 58)) // the built-in formats of East Asian languages
        return {DateKind::Date};
    return {};
}

QString BiffWorkbook::dateTimeText(double value, DateKind kind) const
{
    // The day and the time of day part first, and only the time rounds to the second
    // (the whole value times 86,400 would round 13:53:48.4999998 up); 23:59:59.6 is
    // 00:00:00 of the next day.
    long long day = static_cast<long long>(std::floor(value));
    long long second = static_cast<long long>(std::round((value - std::floor(value)) * 86400));
    if (second == 86400) {
        ++day;
        second = 0;
    }
    const long long total = day * 86400 + second;
    const auto clock = [](long long hours, long long second) {
        return QStringLiteral("%1:%2:%3")
            .arg(hours, 2, 10, QChar(u'0'))
            .arg(second / 60 % 60, 2, 10, QChar(u'0'))
            .arg(second % 60, 2, 10, QChar(u'0'));
    };
    if (kind == DateKind::Elapsed) // the hours of every day, as [h]:mm:ss shows them
        return (total < 0 ? QStringLiteral("-") : QString()) + clock(std::llabs(total) / 3600, std::llabs(total));
    const QString time = clock(second / 3600, second);
    if (kind == DateKind::Time)
        return time;
    // Day 1 is 1900-01-01 and day 60 the 29 February 1900 that the spreadsheet
    // application has always counted; from 1904 on, day 0 is 1904-01-01. Day 0 of 1900
    // is no day of the calendar: the spreadsheet application shows it as the 0th of
    // January, and a time on it as the time alone.
    QString date;
    if (m_1904 && day >= 0 && day <= 2957003)
        date = QDate(1904, 1, 1).addDays(day).toString(Qt::ISODate);
    else if (!m_1904 && day == 0)
        return kind == DateKind::Date ? QStringLiteral("1900-01-00") : time;
    else if (!m_1904 && day > 0 && day <= 2958465)
        date = day < 60    ? QDate(1899, 12, 31).addDays(day).toString(Qt::ISODate)
               : day == 60 ? QStringLiteral("1900-02-29")
                           : QDate(1899, 12, 30).addDays(day).toString(Qt::ISODate);
    if (date.isEmpty())
        return {};
    return kind == DateKind::Date ? date : date + u' ' + time;
}

// A number as the spreadsheet application's value converts to text: up to 15 significant
// digits, no trailing zeros, "1E+20" for large and small magnitudes. A number that its
// format's section shows as a date, time or both reads as "2024-02-29", "13:45:30" or
// "2024-02-29 13:45:30", an elapsed time as "36:00:00"; in a section of negative numbers
// as the section shows it, without the sign unless the section writes a minus. A plain
// number keeps its sign whatever the section shows.
QString BiffWorkbook::numberText(double value, uint16_t xf) const
{
    if (!std::isfinite(value))
        return {};
    const Shown shown = shownAs(value, xf);
    if (shown.kind != DateKind::None && std::fabs(value) < 1e10) {
        const QString text = dateTimeText(shown.withoutSign ? -value : value, shown.kind);
        if (!text.isEmpty())
            return shown.minus ? u'-' + text : text;
    }
    if (value == 0)
        return QStringLiteral("0");
    return QString::number(value, 'g', 15).replace(u'e', u'E');
}

QString BiffWorkbook::cellText(int sheet, int row, int column)
{
    if (sheet != m_loadedSheet)
        readSheet(sheet);
    if (m_sheetError)
        throw *m_sheetError;
    if (row < 1 || column < 1 || row > 0x10000 || column > 0x10000)
        return {};
    Cell key{};
    key.row = uint16_t(row - 1);
    key.column = uint16_t(column - 1);
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    if (at == m_cells.end() || at->row != key.row || at->column != key.column)
        return {};
    switch (at->kind) {
    case Kind::Number: return numberText(at->number, at->xf);
    case Kind::SharedText: return sharedString(at->text);
    case Kind::Text: return pooled(m_texts, m_textStarts, at->text);
    case Kind::Boolean: return at->number != 0 ? QStringLiteral("True") : QStringLiteral("False");
    }
    return {};
}

int BiffWorkbook::usedRows(int sheet)
{
    if (sheet != m_loadedSheet)
        readSheet(sheet);
    if (m_sheetError)
        throw *m_sheetError;
    return m_cells.empty() ? 0 : m_cells.back().row + 1;
}

int BiffWorkbook::usedColumns(int sheet)
{
    if (sheet != m_loadedSheet)
        readSheet(sheet);
    if (m_sheetError)
        throw *m_sheetError;
    int columns = 0;
    for (const Cell &cell : m_cells)
        columns = std::max(columns, cell.column + 1);
    return columns;
}
