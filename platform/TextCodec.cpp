#include "platform/TextCodec.h"

#include <QStringDecoder>

namespace {

// Windows-1252 code points of the bytes 0x80 to 0x9F; the five unassigned bytes map to
// the control characters of the same number, as Windows itself converts them.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

constexpr QByteArrayView kBom("\xEF\xBB\xBF");

bool isLineEnd(char c) { return c == '\r' || c == '\n'; }

bool isAscii(QByteArrayView bytes)
{
    for (char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b <= 0x9F) ? QChar(kCp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

// Index after the line that starts at `pos`, its line end included.
qsizetype endOfLine(QByteArrayView bytes, qsizetype pos, qsizetype &contentEnd)
{
    const char *d = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = pos;
    while (i < n && !isLineEnd(d[i]))
        ++i;
    contentEnd = i;
    if (i < n) {
        if (d[i] == '\r' && i + 1 < n && d[i + 1] == '\n')
            ++i;
        ++i;
    }
    return i;
}

} // namespace

bool IsValidUtf8(QByteArrayView bytes)
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const unsigned char b = p[i];
        if (b < 0x80) {
            ++i;
            continue;
        }
        int more = 0;
        unsigned char low = 0x80, high = 0xBF; // allowed range of the second byte
        if (b >= 0xC2 && b <= 0xDF) {
            more = 1;
        } else if (b >= 0xE0 && b <= 0xEF) {
            more = 2;
            if (b == 0xE0)
                low = 0xA0; // no overlong forms
            else if (b == 0xED)
                high = 0x9F; // no surrogates
        } else if (b >= 0xF0 && b <= 0xF4) {
            more = 3;
            if (b == 0xF0)
                low = 0x90;
            else if (b == 0xF4)
                high = 0x8F; // nothing beyond U+10FFFF
        } else {
            return false;
        }
        if (n - i <= more)
            return false;
        if (p[i + 1] < low || p[i + 1] > high)
            return false;
        for (int k = 2; k <= more; ++k)
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
        i += more + 1;
    }
    return true;
}

QString DecodeLine(QByteArrayView bytes)
{
    if (isAscii(bytes))
        return QString::fromLatin1(bytes);
    if (IsValidUtf8(bytes)) {
        // Only a file's own leading mark is dropped (by the caller); a U+FEFF that begins a
        // line is text like any other (QString::fromUtf8 would drop it).
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
        return utf8.decode(bytes);
    }
    return fromWindows1252(bytes);
}

ByteLines::ByteLines(QByteArray bytes) : m_bytes(std::move(bytes))
{
    if (QByteArrayView(m_bytes).startsWith(kBom))
        m_start = kBom.size();
    m_pos = m_start;
}

bool ByteLines::next(QString &line)
{
    QByteArrayView bytes;
    if (!nextBytes(bytes))
        return false;
    line = DecodeLine(bytes);
    return true;
}

bool ByteLines::nextBytes(QByteArrayView &line)
{
    if (m_pos >= m_bytes.size())
        return false;
    qsizetype contentEnd = 0;
    const qsizetype next = endOfLine(m_bytes, m_pos, contentEnd);
    line = QByteArrayView(m_bytes).sliced(m_pos, contentEnd - m_pos);
    m_pos = next;
    ++m_taken;
    return true;
}

qint64 ByteLines::count() const
{
    if (m_count < 0) {
        qint64 lines = 0;
        qsizetype pos = m_start;
        const QByteArrayView bytes(m_bytes);
        while (pos < bytes.size()) {
            qsizetype contentEnd = 0;
            pos = endOfLine(bytes, pos, contentEnd);
            ++lines;
        }
        m_count = lines;
    }
    return m_count;
}
