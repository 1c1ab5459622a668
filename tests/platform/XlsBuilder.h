#pragma once

// Builds old-format workbooks byte by byte, valid or damaged on purpose: BIFF records, a
// workbook stream of globals and sheets, and the compound file around it.

#include <QByteArray>
#include <QCryptographicHash>
#include <QList>
#include <QString>
#include <QStringEncoder>

#include <cstdint>
#include <cstring>
#include <utility>

namespace xls {

inline void put8(QByteArray &b, uint8_t v) { b.append(char(v)); }
inline void put16(QByteArray &b, uint16_t v)
{
    put8(b, uint8_t(v));
    put8(b, uint8_t(v >> 8));
}
inline void put32(QByteArray &b, uint32_t v)
{
    put16(b, uint16_t(v));
    put16(b, uint16_t(v >> 16));
}
inline void putDouble(QByteArray &b, double v)
{
    uint64_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    put32(b, uint32_t(bits));
    put32(b, uint32_t(bits >> 32));
}
inline void set16(QByteArray &b, qsizetype at, uint16_t v)
{
    b[at] = char(v);
    b[at + 1] = char(v >> 8);
}
inline void set32(QByteArray &b, qsizetype at, uint32_t v)
{
    set16(b, at, uint16_t(v));
    set16(b, at + 2, uint16_t(v >> 16));
}

inline QByteArray record(uint16_t type, const QByteArray &data)
{
    QByteArray r;
    put16(r, type);
    put16(r, uint16_t(data.size()));
    return r + data;
}

// Characters of a BIFF8 string: one byte each when they all fit, else two.
inline QByteArray chars8(const QString &text, bool twoBytes)
{
    QByteArray b;
    for (QChar c : text) {
        if (twoBytes)
            put16(b, c.unicode());
        else
            put8(b, uint8_t(c.unicode()));
    }
    return b;
}
inline bool fitsOneByte(const QString &text)
{
    for (QChar c : text)
        if (c.unicode() > 0xFF)
            return false;
    return true;
}
// An XLUnicodeString: 16-bit count, flags, characters.
inline QByteArray unicodeString(const QString &text)
{
    QByteArray b;
    const bool wide = !fitsOneByte(text);
    put16(b, uint16_t(text.size()));
    put8(b, wide ? 1 : 0);
    return b + chars8(text, wide);
}
// A BIFF5 string in a code page: 8- or 16-bit count, bytes.
inline QByteArray byteString(const QByteArray &bytes, bool shortCount = false)
{
    QByteArray b;
    if (shortCount)
        put8(b, uint8_t(bytes.size()));
    else
        put16(b, uint16_t(bytes.size()));
    return b + bytes;
}

inline QByteArray cellHead(int row, int column, int xf = 15)
{
    QByteArray b;
    put16(b, uint16_t(row));
    put16(b, uint16_t(column));
    put16(b, uint16_t(xf));
    return b;
}
inline QByteArray number(int row, int column, double v, int xf = 15)
{
    QByteArray b = cellHead(row, column, xf);
    putDouble(b, v);
    return record(0x0203, b);
}
inline QByteArray rk(int row, int column, uint32_t value, int xf = 15)
{
    QByteArray b = cellHead(row, column, xf);
    put32(b, value);
    return record(0x027E, b);
}
inline QByteArray labelSst(int row, int column, uint32_t index)
{
    QByteArray b = cellHead(row, column);
    put32(b, index);
    return record(0x00FD, b);
}
inline QByteArray label8(int row, int column, const QString &text)
{
    return record(0x0204, cellHead(row, column) + unicodeString(text));
}
inline QByteArray label5(int row, int column, const QByteArray &bytes)
{
    return record(0x0204, cellHead(row, column) + byteString(bytes));
}
inline QByteArray boolErr(int row, int column, uint8_t value, bool error)
{
    QByteArray b = cellHead(row, column);
    put8(b, value);
    put8(b, error ? 1 : 0);
    return record(0x0205, b);
}
// A formula whose result is the 8 bytes given; its expression is a constant 1 unless
// other tokens are given.
inline QByteArray formula(int row, int column, const QByteArray &result, int xf = 15,
                          const QByteArray &tokens = QByteArray("\x1E\x01\x00", 3))
{
    QByteArray b = cellHead(row, column, xf) + result;
    put16(b, 0); // flags
    put32(b, 0);
    put16(b, uint16_t(tokens.size()));
    return record(0x0006, b + tokens);
}
inline QByteArray numberResult(double v)
{
    QByteArray b;
    putDouble(b, v);
    return b;
}
// A result that is no number: 0 text, 1 Boolean, 2 error, 3 empty text.
inline QByteArray otherResult(uint8_t type, uint8_t value = 0)
{
    return QByteArray(1, char(type)) + QByteArray(1, 0) + QByteArray(1, char(value)) + QByteArray(3, 0)
           + QByteArray(2, char(0xFF));
}

inline QByteArray bof(bool biff8, uint16_t substream)
{
    QByteArray b;
    put16(b, biff8 ? 0x0600 : 0x0500);
    put16(b, substream);
    put16(b, 0x0DBB);
    put16(b, 0x07CC);
    if (biff8) {
        put32(b, 0);
        put32(b, 0x0106);
    }
    return record(0x0809, b);
}
inline QByteArray eof() { return record(0x000A, {}); }
inline QByteArray xf(uint16_t format)
{
    QByteArray b;
    put16(b, 0);
    put16(b, format);
    return record(0x00E0, b + QByteArray(16, 0));
}
inline QByteArray format8(uint16_t index, const QString &code)
{
    QByteArray b;
    put16(b, index);
    return record(0x041E, b + unicodeString(code));
}
// A BIFF5 format record: the code's bytes behind an 8-bit count.
inline QByteArray format5(uint16_t index, const QByteArray &code)
{
    QByteArray b;
    put16(b, index);
    return record(0x041E, b + byteString(code, true));
}
// A BIFF5 font record: Arial of 10 points in the character set given.
inline QByteArray font5(uint8_t charSet)
{
    QByteArray b;
    put16(b, 200);
    put16(b, 0);
    put16(b, 0x7FFF);
    put16(b, 400);
    put16(b, 0);
    put8(b, 0);
    put8(b, 0);
    put8(b, charSet);
    put8(b, 0);
    return record(0x0031, b + byteString("Arial", true));
}
inline QByteArray codePage(uint16_t page)
{
    QByteArray b;
    put16(b, page);
    return record(0x0042, b);
}

// FILEPASS records as Excel writes them for a password: XOR obfuscation with its 16-bit
// verifier, RC4 of Excel 97 (MD5, 40-bit keys) and RC4 through CryptoAPI (SHA-1). The
// verifier, a random number, is encrypted with its hash by the password's key for block 0.
inline QByteArray filepassXor(uint16_t verifier, bool biff8)
{
    QByteArray b;
    if (biff8)
        put16(b, 0);
    put16(b, 0x1234); // key
    put16(b, verifier);
    return record(0x002F, b);
}
inline QByteArray rc4(const QByteArray &key, const QByteArray &data)
{
    uint8_t s[256];
    for (int i = 0; i < 256; ++i)
        s[i] = uint8_t(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + s[i] + uint8_t(key[i % key.size()])) % 256;
        std::swap(s[i], s[j]);
    }
    QByteArray out = data;
    for (int n = 0, i = 0, j = 0; n < data.size(); ++n) {
        i = (i + 1) % 256;
        j = (j + s[i]) % 256;
        std::swap(s[i], s[j]);
        out[n] = char(uint8_t(out[n]) ^ s[(s[i] + s[j]) % 256]);
    }
    return out;
}
inline QByteArray utf16(const QString &text)
{
    QByteArray b;
    for (QChar c : text)
        put16(b, c.unicode());
    return b;
}
inline QByteArray filepassRc4(const QString &password)
{
    const QByteArray salt("saltsaltsaltsalt"), verifier("0123456789abcdef");
    const auto md5 = [](const QByteArray &d) { return QCryptographicHash::hash(d, QCryptographicHash::Md5); };
    const QByteArray truncated = md5(utf16(password)).left(5);
    QByteArray round;
    for (int i = 0; i < 16; ++i)
        round += truncated + salt;
    QByteArray block = md5(round).left(5);
    put32(block, 0);
    QByteArray b;
    put16(b, 1);
    put16(b, 1);
    put16(b, 1);
    return record(0x002F, b + salt + rc4(md5(block), verifier + md5(verifier)));
}
inline QByteArray filepassCryptoApi(const QString &password, int keyBits)
{
    const QByteArray salt("SALTSALTSALTSALT"), verifier("fedcba9876543210");
    const auto sha1 = [](const QByteArray &d) { return QCryptographicHash::hash(d, QCryptographicHash::Sha1); };
    QByteArray block = sha1(salt + utf16(password));
    put32(block, 0);
    const QByteArray key = sha1(block).left(keyBits / 8);
    const QByteArray provider = utf16(QStringLiteral("Microsoft Enhanced Cryptographic Provider v1.0")) + QByteArray(2, 0);
    QByteArray header;
    put32(header, 0x04);   // flags: CryptoAPI
    put32(header, 0);      // extra size
    put32(header, 0x6801); // RC4
    put32(header, 0x8004); // SHA-1
    put32(header, uint32_t(keyBits));
    put32(header, 1); // provider type
    put32(header, 0);
    put32(header, 0);
    header += provider;
    QByteArray b;
    put16(b, 1);
    put16(b, 4);
    put16(b, 2);
    put32(b, 0x04);
    put32(b, uint32_t(header.size()));
    b += header;
    put32(b, 16);
    b += salt;
    const QByteArray encrypted = rc4(key, verifier + sha1(verifier));
    b += encrypted.left(16);
    put32(b, 20);
    b += encrypted.mid(16);
    return record(0x002F, b);
}

struct Sheet
{
    Sheet(QString n, QList<QByteArray> r = {}, uint8_t t = 0, uint8_t v = 0)
        : name(std::move(n)), records(std::move(r)), type(t), visibility(v) {}

    QString name;
    QList<QByteArray> records;
    uint8_t type = 0;       // 0 worksheet, 1 macro sheet, 2 chart
    uint8_t visibility = 0; // 0 visible, 1 hidden
    QByteArray name8;       // the name's bytes in a BIFF5 workbook
};

// A workbook stream: the globals (BOF, the records given, one BOUNDSHEET per sheet, EOF),
// then each sheet's substream. The XF records of the globals come first, sixteen of
// them with format 0, so that cells may use XF 15.
inline QByteArray workbookStream(bool biff8, const QList<QByteArray> &globals, const QList<Sheet> &sheets)
{
    QByteArray out = bof(biff8, 0x0005);
    for (int i = 0; i < 16; ++i)
        out += xf(0);
    for (const QByteArray &r : globals)
        out += r;
    QList<qsizetype> offsets;
    for (const Sheet &s : sheets) {
        QByteArray d;
        put32(d, 0);
        put8(d, s.visibility);
        put8(d, s.type);
        if (biff8) {
            put8(d, uint8_t(s.name.size()));
            const bool wide = !fitsOneByte(s.name);
            put8(d, wide ? 1 : 0);
            d += chars8(s.name, wide);
        } else {
            d += byteString(s.name8.isNull() ? s.name.toLatin1() : s.name8, true);
        }
        offsets << out.size() + 4;
        out += record(0x0085, d);
    }
    out += eof();
    for (qsizetype i = 0; i < sheets.size(); ++i) {
        set32(out, offsets[i], uint32_t(out.size()));
        out += bof(biff8, sheets[i].type == 2 ? 0x0020 : 0x0010);
        for (const QByteArray &r : sheets[i].records)
            out += r;
        out += eof();
    }
    return out;
}

// A compound file (512-byte sectors) and where its parts lie, for damaging them.
struct Compound
{
    QByteArray bytes;
    QList<uint32_t> streamStart; // first sector (mini sector for small streams)
    uint32_t directorySector = 0;
    uint32_t miniStreamStart = 0;
    uint32_t miniFatSector = 0;
    uint32_t fatSector = 0;
    qsizetype sector(uint32_t n) const { return (qsizetype(n) + 1) * 512; }
    qsizetype fatEntry(uint32_t n) const { return sector(fatSector) + 4 * qsizetype(n); }
    qsizetype entry(int id) const { return sector(directorySector) + 128 * id; }
};

// Streams of 4096 bytes and more take sectors of their own, smaller ones the mini stream.
// The directory lists the streams in a chain of right siblings under the root.
inline Compound compoundFile(const QList<std::pair<QString, QByteArray>> &streams)
{
    constexpr uint32_t End = 0xFFFFFFFE, Free = 0xFFFFFFFF;
    Compound c;
    QList<uint32_t> fat;
    QByteArray body;
    const auto place = [&](const QByteArray &data) {
        const uint32_t first = uint32_t(fat.size());
        const qsizetype n = (data.size() + 511) / 512;
        for (qsizetype i = 0; i < n; ++i)
            fat << (i + 1 < n ? first + uint32_t(i) + 1 : End);
        body += data + QByteArray(n * 512 - data.size(), 0);
        return n ? first : End;
    };
    QByteArray mini;
    QList<uint32_t> miniFat;
    for (const auto &[name, data] : streams) {
        if (data.size() >= 4096) {
            c.streamStart << place(data);
        } else {
            const uint32_t first = uint32_t(miniFat.size());
            const qsizetype n = (data.size() + 63) / 64;
            for (qsizetype i = 0; i < n; ++i)
                miniFat << (i + 1 < n ? first + uint32_t(i) + 1 : End);
            mini += data + QByteArray(n * 64 - data.size(), 0);
            c.streamStart << (n ? first : End);
        }
    }
    c.miniStreamStart = mini.isEmpty() ? End : place(mini);
    QByteArray miniFatBytes;
    for (uint32_t v : miniFat)
        put32(miniFatBytes, v);
    c.miniFatSector = miniFat.isEmpty() ? End : place(miniFatBytes);

    QByteArray directory;
    const auto entry = [&](const QString &name, uint8_t type, uint32_t right, uint32_t child, uint32_t start, uint32_t size) {
        QByteArray e(128, 0);
        for (qsizetype i = 0; i < name.size(); ++i)
            set16(e, 2 * i, name[i].unicode());
        set16(e, 64, uint16_t((name.size() + 1) * 2));
        e[66] = char(type);
        e[67] = 1; // black
        set32(e, 68, Free);
        set32(e, 72, right);
        set32(e, 76, child);
        set32(e, 116, start);
        set32(e, 120, size);
        directory += e;
    };
    entry(QStringLiteral("Root Entry"), 5, Free, streams.isEmpty() ? Free : 1, c.miniStreamStart, uint32_t(mini.size()));
    for (qsizetype i = 0; i < streams.size(); ++i)
        entry(streams[i].first, 2, i + 1 < streams.size() ? uint32_t(i) + 2 : Free, Free, c.streamStart[i],
              uint32_t(streams[i].second.size()));
    c.directorySector = place(directory);

    // The allocation table covers every sector, its own included.
    const qsizetype others = fat.size();
    qsizetype fatSectors = 1;
    while ((others + fatSectors + 127) / 128 > fatSectors)
        ++fatSectors;
    c.fatSector = uint32_t(others);
    for (qsizetype i = 0; i < fatSectors; ++i)
        fat << 0xFFFFFFFD;
    while (fat.size() % 128)
        fat << Free;
    QByteArray fatBytes;
    for (uint32_t v : fat)
        put32(fatBytes, v);
    body += fatBytes;

    QByteArray header(512, 0);
    header.replace(0, 8, QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
    set16(header, 24, 0x003E);
    set16(header, 26, 3);
    set16(header, 28, 0xFFFE);
    set16(header, 30, 9);
    set16(header, 32, 6);
    set32(header, 44, uint32_t(fatSectors));
    set32(header, 48, c.directorySector);
    set32(header, 56, 4096);
    set32(header, 60, c.miniFatSector);
    set32(header, 64, miniFat.isEmpty() ? 0 : uint32_t((miniFatBytes.size() + 511) / 512));
    set32(header, 68, End);
    for (int i = 0; i < 109; ++i)
        set32(header, 76 + 4 * i, i < fatSectors ? uint32_t(others + i) : Free);
    c.bytes = header + body;
    return c;
}

inline QByteArray workbookFile(bool biff8, const QList<QByteArray> &globals, const QList<Sheet> &sheets)
{
    QByteArray stream = workbookStream(biff8, globals, sheets);
    return compoundFile({{biff8 ? QStringLiteral("Workbook") : QStringLiteral("Book"), stream}}).bytes;
}

} // namespace xls
