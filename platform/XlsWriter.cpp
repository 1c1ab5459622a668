// glib's headers use "signals" as a name, which Qt defines as a macro: include them first.
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-memory.h>
#include <gsf/gsf-utils.h>

#include "platform/XlsWriter.h"
#include "platform/AtomicFile.h"
#include "platform/BiffRecords.h"
#include "platform/RuntimeError.h"

#include <QHash>
#include <QSysInfo>

#include <algorithm>

namespace {

using namespace Biff;

// Error numbers raised by this writer: 5 for a bad sheet name or cell position, 57 when composing
// or saving fails.
constexpr long InvalidArgument = 5;
constexpr long DeviceIoError = 57;

// The stream is padded to this size at the end of workbookStream.
constexpr int MinStreamSize = 4096; // smaller streams would go into the compound file's mini stream
constexpr uint16_t CellFormat = 15; // the default cell XF

// All multi-byte values are written little-endian, low byte first, whatever the host's byte order.
void put8(QByteArray &b, uint8_t v) { b.append(char(v)); }
void put16(QByteArray &b, uint16_t v)
{
    b.append(char(v & 0xFF));
    b.append(char(v >> 8));
}
void put32(QByteArray &b, uint32_t v)
{
    put16(b, uint16_t(v & 0xFFFF));
    put16(b, uint16_t(v >> 16));
}
// Overwrites bytes already appended; used to fill in a length or an offset known only later.
void patch16(QByteArray &b, qsizetype at, uint16_t v)
{
    b[at] = char(v & 0xFF);
    b[at + 1] = char(v >> 8);
}
void patch32(QByteArray &b, qsizetype at, uint32_t v)
{
    patch16(b, at, uint16_t(v & 0xFFFF));
    patch16(b, at + 2, uint16_t(v >> 16));
}

void record(QByteArray &out, uint16_t type, const QByteArray &data)
{
    put16(out, type);
    // The length field is 16 bits, so data must fit in one record; only SharedStrings splits long
    // content over CONTINUE records.
    put16(out, uint16_t(data.size()));
    out += data;
}

// One character above U+00FF makes the whole string two bytes per unit; otherwise it is stored as
// Latin-1.
bool needsTwoBytes(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() > 0xFF; });
}


void putChars(QByteArray &b, QStringView text, bool twoBytes)
{
    if (!twoBytes) {
        b += text.toLatin1();
        return;
    }
    // On a little-endian host the UTF-16 buffer already has the file's byte order and is copied as
    // is; otherwise each unit goes through put16.
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        b.append(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
        return;
    }
    for (QChar c : text)
        put16(b, c.unicode());
}

// A short string (one-byte length), as sheet and font names are stored.
void putShortString(QByteArray &b, const QString &text)
{
    const bool twoBytes = needsTwoBytes(text);
    // Length in UTF-16 units in one byte, then the flag byte: 0 for Latin-1, 1 for two-byte.
    put8(b, uint8_t(text.size()));
    put8(b, twoBytes ? 1 : 0);
    putChars(b, text, twoBytes);
}

// 0x0005 selects the workbook globals and 0x0010 a worksheet, as the two calls below pass.
QByteArray bofData(uint16_t substream)
{
    QByteArray d;
    put16(d, 0x0600); // BIFF8
    put16(d, substream);
    put16(d, 0x0DBB); // build
    put16(d, 0x07CC); // year
    put32(d, 0x000100C1);
    put32(d, 0x00000106);
    return d;
}

QByteArray fontData()
{
    QByteArray d;
    put16(d, 200);    // 10 points in twentieths
    put16(d, 0);      // no attributes
    put16(d, 0x7FFF); // automatic colour
    put16(d, 400);    // normal weight
    put16(d, 0);      // no super/subscript
    put8(d, 0);       // no underline
    put8(d, 0);       // family
    put8(d, 0);       // character set
    put8(d, 0);
    putShortString(d, QStringLiteral("Arial"));
    return d;
}

// styleXf chooses between a style XF and a cell XF whose parent is style 0; unusedAttributes is
// written as the attribute byte.
QByteArray xfData(bool styleXf, uint8_t unusedAttributes)
{
    QByteArray d;
    put16(d, 0);                           // font
    put16(d, 0);                           // number format "General"
    put16(d, styleXf ? 0xFFF5 : 0x0001);   // locked; style XF or cell XF of style 0
    put8(d, 0x20);                         // general alignment, bottom
    put8(d, 0);                            // no rotation
    put8(d, 0);                            // no indent
    put8(d, unusedAttributes);
    put32(d, 0);                           // no borders
    put32(d, 0);
    put16(d, 0x20C0);                      // default pattern colours
    return d;
}

// Writes the shared string table, continued over as many records as it needs, and
// notes where every eighth-or-so string starts for the index record that follows it.
class SharedStrings
{
public:
    SharedStrings(QByteArray &out, const QStringList &texts, uint32_t references) : m_out(out)
    {
        // Bucket size grows so the index stays at no more than about 128 entries: 1000 strings
        // give max(8, 8) = 8, and 2000 give max(8, 16) = 16.
        m_bucketSize = std::max<qsizetype>(8, (texts.size() + 127) / 128);
        begin(SST);
        // Total count of cells that refer to the table, including repeats, then the count of
        // distinct strings.
        put32(m_out, references);
        put32(m_out, uint32_t(texts.size()));
        for (qsizetype i = 0; i < texts.size(); ++i)
            add(texts[i], i % m_bucketSize == 0);
        finish();
    }

    QByteArray indexRecordData() const
    {
        QByteArray d;
        put16(d, uint16_t(m_bucketSize));
        for (const auto &[streamPos, recordOffset] : m_buckets) {
            put32(d, streamPos);
            put16(d, recordOffset);
            put16(d, 0);
        }
        return d;
    }

private:
    void begin(uint16_t type)
    {
        m_recordStart = m_out.size();
        put16(m_out, type);
        put16(m_out, 0);
    }
    // Writes the record's data length into the placeholder that begin left, 2 bytes past the
    // record's start.
    void finish() { patch16(m_out, m_recordStart + 2, uint16_t(used())); }
    int used() const { return int(m_out.size() - m_recordStart - 4); }
    // Space left in the current record's data.
    int room() const { return MaxRecordData - used(); }

    void add(const QString &text, bool startsBucket)
    {
        const bool twoBytes = needsTwoBytes(text);
        const int charSize = twoBytes ? 2 : 1;
        // The length and flags never part from the first character.
        if (room() < 3 + charSize) {
            finish();
            begin(CONTINUE);
        }
        if (startsBucket)
            m_buckets.push_back({uint32_t(m_out.size()), uint16_t(m_out.size() - m_recordStart)});
        put16(m_out, uint16_t(text.size()));
        put8(m_out, twoBytes ? 1 : 0);
        QStringView rest(text);
        while (!rest.isEmpty()) {
            // Takes as many whole characters as fit: with 10 bytes of room and two-byte text, n =
            // 5.
            qsizetype n = std::min<qsizetype>(rest.size(), room() / charSize);
            // A surrogate pair stays in one record.
            if (n > 0 && n < rest.size() && rest[n - 1].isHighSurrogate())
                --n;
            putChars(m_out, rest.first(n), twoBytes);
            rest = rest.sliced(n);
            if (!rest.isEmpty()) {
                finish();
                begin(CONTINUE);
                // Every continuation of a string starts with its option byte again, before the
                // remaining characters.
                put8(m_out, twoBytes ? 1 : 0);
            }
        }
    }

    QByteArray &m_out;
    qsizetype m_recordStart = 0;
    qsizetype m_bucketSize = 8;
    std::vector<std::pair<uint32_t, uint16_t>> m_buckets;
};

// Runs gsf_init once, through the function-local static in toBytes.
struct GsfReady
{
    GsfReady() { gsf_init(); }
};

} // namespace

void XlsWriter::setSheetName(const QString &name)
{
    // Also refused: an empty name or one longer than 31 units.
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    if (name.isEmpty() || name.size() > 31
        || std::any_of(name.begin(), name.end(), [](QChar c) { return forbidden.contains(c); }))
        throw RuntimeError(InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                           QStringLiteral("XlsWriter.setSheetName"));
    m_sheetName = name;
}

void XlsWriter::reserve(std::size_t cells) { m_cells.reserve(cells); }

void XlsWriter::setCellText(int row, int column, const QString &text)
{
    if (row < 0 || row >= MaxRows || column < 0 || column >= MaxColumns)
        throw RuntimeError(InvalidArgument, QStringLiteral("Invalid procedure call or argument"),
                           QStringLiteral("XlsWriter.setCellText"));
    // A cut never separates the halves of a surrogate pair.
    qsizetype keep = std::min<qsizetype>(text.size(), MaxCellText);
    // Example: for a text longer than 32767 units whose unit 32766 (index 32766 minus one) is a
    // high surrogate, keep drops to 32766, so the pair is not cut.
    if (keep < text.size() && text[keep - 1].isHighSurrogate())
        --keep;
    m_cells.push_back({row, column, text.left(keep)});
}

QByteArray XlsWriter::workbookStream() const
{
    // The cells in sheet order, the last one set at a place winning; blank cells dropped.
    std::vector<const Cell *> cells;
    cells.reserve(m_cells.size());
    for (const Cell &c : m_cells)
        cells.push_back(&c);
    const auto before = [](const Cell *a, const Cell *b) {
        return a->row != b->row ? a->row < b->row : a->column < b->column;
    };
    // stable_sort keeps cells with the same position in the order they were set, so the loop below
    // keeps the last one.
    if (!std::is_sorted(cells.begin(), cells.end(), before)) // cells usually come in order
        std::stable_sort(cells.begin(), cells.end(), before);
    std::vector<const Cell *> placed;
    placed.reserve(cells.size());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        // A cell is dropped when the next one has the same row and column; an empty final text
        // leaves that position blank.
        const bool replaced = i + 1 < cells.size() && cells[i + 1]->row == cells[i]->row
                              && cells[i + 1]->column == cells[i]->column;
        if (!replaced && !cells[i]->text.isEmpty())
            placed.push_back(cells[i]);
    }

    QStringList texts;
    QHash<QString, uint32_t> textIndex;
    textIndex.reserve(qsizetype(placed.size()));
    std::vector<uint32_t> cellText;
    cellText.reserve(placed.size());
    // Deduplicates texts: each distinct text gets the index of its first appearance, and cellText
    // holds one index per placed cell.
    for (const Cell *c : placed) {
        auto it = textIndex.constFind(c->text);
        if (it == textIndex.constEnd()) {
            it = textIndex.insert(c->text, uint32_t(texts.size()));
            texts.append(c->text);
        }
        cellText.push_back(*it);
    }

    QByteArray out;
    // About 14 bytes for each LABELSST record, plus room for the globals.
    out.reserve(qsizetype(placed.size()) * 14 + 4096);
    record(out, BOF, bofData(0x0005));
    {
        QByteArray d;
        put16(d, 1200); // UTF-16
        record(out, CODEPAGE, d);
    }
    {
        QByteArray d;
        put16(d, 0);
        put16(d, 0);
        put16(d, 0x3A5C);
        put16(d, 0x2328);
        put16(d, 0x0038);
        put16(d, 0); // first sheet active
        put16(d, 0);
        put16(d, 1); // one sheet selected
        put16(d, 0x0258);
        record(out, WINDOW1, d);
    }
    // Five identical FONT records.
    for (int i = 0; i < 5; ++i)
        record(out, FONT, fontData());
    // Fifteen style XFs (indexes 0 to 14), then the cell XF at index 15 that CellFormat refers to.
    record(out, XF, xfData(true, 0x00));
    for (int i = 1; i < 15; ++i)
        record(out, XF, xfData(true, 0xF4));
    record(out, XF, xfData(false, 0x00));
    {
        QByteArray d;
        put16(d, 0x8000); // built-in style of XF 0
        put8(d, 0);       // "Normal"
        put8(d, 0xFF);
        record(out, STYLE, d);
    }
    qsizetype sheetOffsetAt = 0;
    {
        QByteArray d;
        put32(d, 0); // where the sheet begins, filled in below
        put8(d, 0);  // visible
        put8(d, 0);  // worksheet
        putShortString(d, m_sheetName);
        // Skips the 4-byte record header so that it points at the offset field in the BOUNDSHEET
        // data.
        sheetOffsetAt = out.size() + 4;
        record(out, BOUNDSHEET, d);
    }
    const SharedStrings strings(out, texts, uint32_t(placed.size()));
    record(out, EXTSST, strings.indexRecordData());
    record(out, EOF_, {});

    // The sheet's BOF starts at the current end of the stream, which is the value the BOUNDSHEET
    // offset needs.
    patch32(out, sheetOffsetAt, uint32_t(out.size()));
    record(out, BOF, bofData(0x0010));
    {
        QByteArray d;
        // After sorting, the last placed cell has the highest row; the highest column has to be
        // searched over every cell.
        const uint32_t rows = placed.empty() ? 0 : uint32_t(placed.back()->row + 1);
        int32_t columns = 0;
        for (const Cell *c : placed)
            columns = std::max(columns, c->column + 1);
        put32(d, 0);
        put32(d, rows);
        put16(d, 0);
        put16(d, uint16_t(columns));
        put16(d, 0);
        record(out, DIMENSIONS, d);
    }
    {
        QByteArray d;
        put16(d, 0x06B6); // grid, headers, zeros, outline symbols; selected, shown
        put16(d, 0);
        put16(d, 0);
        put32(d, 0x40);   // default grid colour
        put16(d, 0);
        put16(d, 0);
        put32(d, 0);
        record(out, WINDOW2, d);
    }
    for (std::size_t i = 0; i < placed.size(); ++i) {
        const uint16_t row = uint16_t(placed[i]->row), column = uint16_t(placed[i]->column);
        const uint32_t text = cellText[i];
        // A complete LABELSST record built in place: type, data length 10, row, column, XF 15,
        // then the 32-bit shared-string index.
        const char cell[14] = {char(LABELSST & 0xFF), char(LABELSST >> 8), 10, 0,
                               char(row & 0xFF), char(row >> 8), char(column & 0xFF), char(column >> 8),
                               char(CellFormat & 0xFF), char(CellFormat >> 8),
                               char(text & 0xFF), char((text >> 8) & 0xFF), char((text >> 16) & 0xFF), char(text >> 24)};
        out.append(cell, sizeof cell);
    }
    record(out, EOF_, {});
    // Streams below 4096 bytes would go into the mini stream, so short workbooks are zero-padded
    // to exactly 4096.
    if (out.size() < MinStreamSize)
        out.append(QByteArray(MinStreamSize - out.size(), '\0'));
    return out;
}

QByteArray XlsWriter::toBytes() const
{
    static const GsfReady gsf;

    const QByteArray stream = workbookStream();
    GsfOutput *sink = gsf_output_memory_new();
    GsfOutfile *container = sink ? gsf_outfile_msole_new(sink) : nullptr;
    GsfOutput *workbook = container ? gsf_outfile_new_child(container, "Workbook", FALSE) : nullptr;
    // Each object is created only if the one before it was, and written stays false as soon as any
    // step fails.
    bool written = workbook
                   && gsf_output_write(workbook, gsize(stream.size()), reinterpret_cast<const guint8 *>(stream.constData()));
    // The child is closed before the container, and the container before the memory bytes are
    // taken, so the compound file is complete before it is copied.
    if (workbook) {
        written = gsf_output_close(workbook) && written;
        g_object_unref(workbook);
    }
    if (container) {
        written = gsf_output_close(GSF_OUTPUT(container)) && written;
        g_object_unref(container);
    }
    QByteArray file;
    if (sink) {
        if (written) {
            const guint8 *bytes = gsf_output_memory_get_bytes(GSF_OUTPUT_MEMORY(sink));
            file = QByteArray(reinterpret_cast<const char *>(bytes), qsizetype(gsf_output_size(sink)));
        }
        g_object_unref(sink);
    }
    // An empty result counts as a failure too.
    if (!written || file.isEmpty())
        throw RuntimeError(DeviceIoError, QStringLiteral("The workbook could not be composed"),
                           QStringLiteral("XlsWriter.save"));
    return file;
}

void XlsWriter::save(const QString &path) const
{
    const QByteArray bytes = toBytes();
    // AtomicFile leaves any existing file untouched until commit succeeds.
    AtomicFile file(path);
    if (!file.open() || !file.write(bytes) || !file.commit())
        throw RuntimeError(DeviceIoError, QStringLiteral("The file [%1] could not be written: %2").arg(path, file.errorString()),
                           QStringLiteral("XlsWriter.save"));
}
