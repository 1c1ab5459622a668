#include "platform/BiffWorkbook.h"
#include "platform/BiffRecords.h"

#include <QDate>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

using namespace Biff;
using Reason = XlsReadError::Reason;

[[noreturn]] void fail(Reason reason) { throw XlsReadError{reason}; }

constexpr uint16_t GlobalsSubstream = 0x0005;
constexpr uint8_t WorksheetType = 0;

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
    std::vector<QByteArrayView> withContinues(const Record &record)
    {
        std::vector<QByteArrayView> parts{record.data};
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
    explicit Fields(std::vector<QByteArrayView> parts) : m_parts(std::move(parts)) {}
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
        const uint16_t low = u8();
        return uint16_t(low | u8() << 8);
    }
    uint32_t u32()
    {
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
        QString text;
        while (count > 0) {
            if (m_part < m_parts.size() && m_at == m_parts[m_part].size()) {
                ++m_part;
                m_at = 0;
                twoBytes = u8() & 0x01;
            }
            if (m_part == m_parts.size())
                fail(Reason::Damaged);
            const QByteArrayView part = m_parts[m_part];
            const qsizetype n = std::min<qsizetype>(count, (part.size() - m_at) / (twoBytes ? 2 : 1));
            if (n == 0) // half a character
                fail(Reason::Damaged);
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

    // A BIFF8 string: character count, flags, the counts of formatting runs and phonetic
    // data when the flags announce them, the characters, then the runs and data, skipped.
    QString biff8String(bool shortCount = false)
    {
        const uint16_t count = shortCount ? u8() : u16();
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

    std::vector<QByteArrayView> m_parts;
    std::size_t m_part = 0;
    qsizetype m_at = 0;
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

} // namespace

BiffWorkbook::BiffWorkbook(QByteArrayView file)
{
    const CompoundFile container(file);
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

    uint16_t codePage = 1252;
    std::vector<QByteArray> names8; // BIFF5 sheet names, decoded once the code page is known
    while (const std::optional<Record> record = records.next()) {
        if (record->type == EOF_)
            break;
        switch (record->type) {
        case FILEPASS: fail(Reason::Encrypted);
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
            const QString code = m_biff8 ? fields.biff8String() : QString::fromLatin1(fields.bytes(fields.u8()));
            // Which letters the format shows decides, as it always has here: a year or
            // day with a month is a date, with an hour too a date and time; an hour or
            // second with a minute is a time.
            int y = 0, m = 0, d = 0, h = 0, s = 0;
            for (const QChar c : code) {
                switch (c.toLower().unicode()) {
                case u'y': ++y; break;
                case u'm': ++m; break;
                case u'd': ++d; break;
                case u'h': ++h; break;
                case u's': ++s; break;
                default: break;
                }
            }
            const DateKind kind = y && m && d && h ? DateKind::DateTime
                                  : (y && m) || (m && d) ? DateKind::Date
                                  : (h && m) || (m && s) ? DateKind::Time
                                                         : DateKind::None;
            m_dateFormats.insert(index, kind);
            break;
        }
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
            fields.skip(4); // references
            const uint32_t count = fields.u32();
            m_stringStarts.push_back(0);
            for (uint32_t i = 0; i < count && !fields.atEnd(); ++i) {
                const QString text = fields.biff8String();
                m_strings.insert(m_strings.end(), text.utf16(), text.utf16() + text.size());
                m_stringStarts.push_back(uint32_t(m_strings.size()));
            }
            break;
        }
        default: break;
        }
    }

    if (!m_biff8) {
        m_codePage = QStringDecoder(codePageName(codePage).constData(), QStringConverter::Flag::Stateless);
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
    try {
        if (sheet < 0 || std::size_t(sheet) >= m_sheetOffsets.size())
            fail(Reason::Damaged);
        const uint32_t offset = m_sheetOffsets[std::size_t(sheet)];
        if (offset >= uint64_t(m_stream.size()))
            fail(Reason::Damaged);
        Records records(m_stream, qsizetype(offset));
        const std::optional<Record> bof = records.next();
        if (!bof || bof->type != BOF)
            fail(Reason::Damaged);

        const auto textOf = [&](Fields &fields) {
            return m_biff8 ? fields.biff8String() : codePageText(fields.bytes(fields.u16()));
        };
        int depth = 1; // embedded charts have a BOF and EOF of their own
        constexpr uint32_t None = 0xFFFFFFFF;
        uint32_t pendingText = None; // a formula's text result, in the STRING record after it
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
                pendingText = None;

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
                c.text = uint32_t(m_texts.size());
                m_texts.push_back(textOf(fields));
                m_cells.push_back(c);
                break;
            }
            case LABELSST: {
                Cell c = cell(Kind::SharedText);
                c.text = fields.u32();
                if (uint64_t(c.text) + 1 >= m_stringStarts.size())
                    fail(Reason::Damaged);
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
            case FORMULA: {
                Cell c = cell(Kind::Number);
                const QByteArray result = fields.bytes(8);
                if (uchar(result[6]) != 0xFF || uchar(result[7]) != 0xFF) {
                    std::memcpy(&c.number, result.constData(), sizeof c.number);
                    m_cells.push_back(c);
                } else if (result[0] == 0) { // text, in the STRING record that follows
                    c.kind = Kind::Text;
                    c.text = uint32_t(m_texts.size());
                    pendingText = c.text;
                    m_texts.emplace_back();
                    m_cells.push_back(c);
                } else if (result[0] == 1) {
                    c.kind = Kind::Boolean;
                    c.number = result[2] != 0;
                    m_cells.push_back(c);
                } // an error value or an empty text reads as empty
                break;
            }
            case STRING:
                if (pendingText != None) {
                    fields = Fields(records.withContinues(*record));
                    m_texts[pendingText] = textOf(fields);
                    pendingText = None;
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
        m_cells.clear();
        m_texts.clear();
        throw;
    }

    // A later record for the same cell replaces an earlier one.
    const auto before = [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    };
    std::stable_sort(m_cells.begin(), m_cells.end(), before);
    std::vector<Cell> unique;
    unique.reserve(m_cells.size());
    for (std::size_t i = 0; i < m_cells.size(); ++i)
        if (i + 1 == m_cells.size() || before(m_cells[i], m_cells[i + 1]))
            unique.push_back(m_cells[i]);
    m_cells = std::move(unique);
}

QString BiffWorkbook::sharedString(uint32_t index) const
{
    const uint32_t begin = m_stringStarts[index], end = m_stringStarts[index + 1];
    return QString(reinterpret_cast<const QChar *>(m_strings.data() + begin), qsizetype(end - begin));
}

BiffWorkbook::DateKind BiffWorkbook::dateKindOf(uint16_t xf) const
{
    if (xf >= m_xfFormats.size())
        return DateKind::None;
    const uint16_t format = m_xfFormats[xf];
    if (format >= 14 && format <= 17)
        return DateKind::Date;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return DateKind::Time;
    if (format == 22)
        return DateKind::DateTime;
    return m_dateFormats.value(format, DateKind::None);
}

// A number as the spreadsheet application's value converts to text: up to 15 significant
// digits, no trailing zeros, "1E+20" for large and small magnitudes. A number shown as a
// date, time or both reads as "2024-02-29", "13:45:30" or "2024-02-29 13:45:30".
QString BiffWorkbook::numberText(double value, uint16_t xf) const
{
    if (!std::isfinite(value))
        return {};
    const DateKind kind = dateKindOf(xf);
    if (kind != DateKind::None) {
        const double day = std::floor(value);
        QString time;
        if (kind != DateKind::Date) {
            const long long seconds = std::llround((value - day) * 86400);
            time = QStringLiteral("%1:%2:%3")
                       .arg(seconds / 3600, 2, 10, QChar(u'0'))
                       .arg(seconds / 60 % 60, 2, 10, QChar(u'0'))
                       .arg(seconds % 60, 2, 10, QChar(u'0'));
        }
        if (kind == DateKind::Time)
            return time;
        // Day 1 is 1900-01-01 and day 60 the 29 February 1900 that the spreadsheet
        // application has always counted; from 1904 on, day 0 is 1904-01-01.
        QString date;
        if (m_1904 && day >= 0 && day <= 2957003)
            date = QDate(1904, 1, 1).addDays(qint64(day)).toString(Qt::ISODate);
        else if (!m_1904 && day >= 0 && day <= 2958465)
            date = day <= 1    ? QStringLiteral("1900-01-01")
                   : day < 60  ? QDate(1899, 12, 31).addDays(qint64(day)).toString(Qt::ISODate)
                   : day == 60 ? QStringLiteral("1900-02-29")
                               : QDate(1899, 12, 30).addDays(qint64(day)).toString(Qt::ISODate);
        if (!date.isEmpty())
            return kind == DateKind::Date ? date : date + u' ' + time;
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
    const Cell key{uint16_t(row - 1), uint16_t(column - 1), 0, Kind::Number, 0, 0};
    const auto at = std::lower_bound(m_cells.begin(), m_cells.end(), key, [](const Cell &a, const Cell &b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    if (at == m_cells.end() || at->row != key.row || at->column != key.column)
        return {};
    switch (at->kind) {
    case Kind::Number: return numberText(at->number, at->xf);
    case Kind::SharedText: return sharedString(at->text);
    case Kind::Text: return m_texts[at->text];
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
