/*
 * Reads streams out of an OLE2 compound file held in memory, checking every table and chain
 * against the file's real size before using it. The constructor checks the header, gathers the
 * allocation table from the header's list and the extension chain, loads the directory and
 * confirms entry 0 is the root. rootStream walks the root's child tree of entries and reads a
 * matching stream either through the main table or, below MiniStreamCutoff, through the mini
 * stream. The mini stream and its table are loaded only on the first small stream and then kept in
 * mutable members. Every broken structure throws XlsReadError.
 */
#include "platform/CompoundFile.h"
#include "platform/BiffRecords.h"

#include <QString>

#include <algorithm>

namespace {

using Biff::le16;
using Biff::le32;
using Biff::le64;
using Reason = XlsReadError::Reason;

constexpr uint32_t EndOfChain = 0xFFFFFFFE;
constexpr uint32_t LastSectorNumber = 0xFFFFFFF9; // higher numbers mark free or special sectors
constexpr uint32_t NoEntry = 0xFFFFFFFF;
constexpr qsizetype HeaderSize = 512;
constexpr int HeaderFatEntries = 109;
constexpr qsizetype EntrySize = 128;
constexpr qsizetype MiniSectorSize = 64;
constexpr uint64_t MiniStreamCutoff = 4096;
// Far beyond any workbook's directory; a walk that gets here is going round a crafted tree.
constexpr uint32_t MaxVisitedEntries = 1 << 16;

enum EntryType : uint8_t { StreamEntry = 2, RootEntry = 5 };

[[noreturn]] void fail(Reason reason) { throw XlsReadError{reason}; }

// Rounds up: 1000 bytes in 512-byte sectors is 2 sectors, 0 bytes is 0.
std::size_t sectorsFor(uint64_t bytes, uint64_t sectorSize) { return std::size_t((bytes + sectorSize - 1) / sectorSize); }

// Files that are workbooks of another kind, so that the user is told what they have.
Reason notCompound(QByteArrayView file)
{
    // The start of a file that is reported as NewerFormat rather than as not a workbook.
    if (file.startsWith("PK\x03\x04"))
        return Reason::NewerFormat;
    // A bare BIFF2, BIFF3 or BIFF4 stream begins with its BOF record.
    if (file.size() >= 4 && (file[1] == 0x00 || file[1] == 0x02 || file[1] == 0x04) && file[0] == 0x09
        && le16(file.data() + 2) >= 4 && le16(file.data() + 2) <= 16)
        return Reason::TooOld;
    return Reason::NotWorkbook;
}

} // namespace

CompoundFile::CompoundFile(QByteArrayView file) : m_file(file)
{
    static const QByteArrayView signature("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    if (!file.startsWith(signature))
        fail(notCompound(file));
    if (file.size() < HeaderSize)
        fail(Reason::CutShort);
    const char *header = file.data();
    const uint16_t sectorShift = le16(header + 30);
    // Only 512- and 4096-byte sectors are accepted, and the field at offset 32 must hold 6.
    if ((sectorShift != 9 && sectorShift != 12) || le16(header + 32) != 6)
        fail(Reason::Damaged);
    m_sectorSize = qsizetype(1) << sectorShift;
    // The header takes the whole first sector.
    if (file.size() < m_sectorSize)
        fail(Reason::CutShort);
    // Counts the sectors after the header sector, a cut last one included: a 1300-byte file with
    // 512-byte sectors leaves 788 bytes, so 2 sectors.
    m_sectorCount = uint32_t(sectorsFor(uint64_t(file.size() - m_sectorSize), uint64_t(m_sectorSize)));

    // The allocation table: as many of its sectors as the file's sectors need, listed in
    // the header and then in the chain of extension sectors.
    const std::size_t perSector = std::size_t(m_sectorSize / 4);
    // Each table sector holds perSector entries, so 3 file sectors need only one 512-byte table
    // sector of 128 entries.
    const std::size_t fatSectorsNeeded = sectorsFor(m_sectorCount, perSector);
    std::vector<uint32_t> fatSectors;
    fatSectors.reserve(fatSectorsNeeded);
    const auto take = [&](uint32_t sector) {
        // Free or special markers are skipped and extra entries are ignored once enough table
        // sectors are known; a sector past the file's end means the file was cut.
        if (sector > LastSectorNumber || fatSectors.size() == fatSectorsNeeded)
            return;
        if (sector >= m_sectorCount)
            fail(Reason::CutShort);
        fatSectors.push_back(sector);
    };
    for (int i = 0; i < HeaderFatEntries; ++i)
        take(le32(header + 76 + 4 * i));
    // Marks extension sectors already read, so a chain that loops back is reported as damage
    // instead of being read forever.
    std::vector<bool> visited(m_sectorCount);
    for (uint32_t extension = le32(header + 68);
         fatSectors.size() < fatSectorsNeeded && extension <= LastSectorNumber;) {
        if (extension >= m_sectorCount)
            fail(Reason::CutShort);
        if (visited[extension])
            fail(Reason::Damaged);
        visited[extension] = true;
        const QByteArray sector = readSectors({extension}, m_sectorSize);
        // The last entry of an extension sector links to the next one, so only the entries before
        // it name table sectors.
        for (std::size_t i = 0; i + 1 < perSector; ++i)
            take(le32(sector.constData() + 4 * i));
        extension = le32(sector.constData() + m_sectorSize - 4);
    }
    // The table holds at most one entry per file sector, so chain() rejects any link to a sector
    // the file cannot hold.
    m_fat = readTable(fatSectors, m_sectorCount);

    // The table's own size caps the directory chain, which chain() also keeps to each sector once.
    const std::vector<uint32_t> directory = chain(le32(header + 48), m_fat, m_fat.size());
    if (directory.empty())
        fail(Reason::Damaged);
    m_directory = readSectors(directory, qsizetype(directory.size()) * m_sectorSize);
    if (entry(0).type != RootEntry)
        fail(Reason::Damaged);
    // Only stored here; loadMiniStream reads the mini table when a small stream is first asked
    // for.
    m_miniFatStart = le32(header + 60);
}

CompoundFile::Entry CompoundFile::entry(uint32_t id) const
{
    // The directory is read in whole sectors, so the entry count is its byte size divided by 128.
    if (id >= uint64_t(m_directory.size()) / EntrySize)
        fail(Reason::Damaged);
    const char *p = m_directory.constData() + qsizetype(id) * EntrySize;
    Entry e;
    const uint16_t nameBytes = le16(p + 64);
    // A name count outside 2 to 64 or odd leaves the name empty; the last UTF-16 unit of the count
    // is left out, so 18 bytes give 8 characters.
    if (nameBytes >= 2 && nameBytes <= 64 && nameBytes % 2 == 0)
        for (int i = 0; i < nameBytes / 2 - 1; ++i)
            e.name.append(QChar(le16(p + 2 * i)));
    e.type = uint8_t(p[66]);
    e.left = le32(p + 68);
    e.right = le32(p + 72);
    e.child = le32(p + 76);
    e.start = le32(p + 116);
    // Files with 512-byte sectors may hold rubbish in the size's high half.
    e.size = m_sectorSize == 512 ? le32(p + 120) : le64(p + 120);
    return e;
}

// The sectors of the chain from `start`, at most `needed` of them: only sectors the table
// covers, each at most once, so that a loop or a chain into nowhere ends the reading.
std::vector<uint32_t> CompoundFile::chain(uint32_t start, const std::vector<uint32_t> &table, std::size_t needed) const
{
    std::vector<uint32_t> sectors;
    std::vector<bool> visited(table.size());
    // The table is indexed only after the bounds check below, and `needed` caps the result even
    // when the chain runs on.
    for (uint32_t sector = start; sector != EndOfChain && sectors.size() < needed; sector = table[sector]) {
        if (sector >= table.size())
            fail(sector <= LastSectorNumber && sector >= m_sectorCount ? Reason::CutShort : Reason::Damaged);
        if (visited[sector])
            fail(Reason::Damaged);
        visited[sector] = true;
        sectors.push_back(sector);
    }
    return sectors;
}

// The sectors' bytes one after the other, `size` of them; a cut last sector of the file
// reads as if filled with zeros.
QByteArray CompoundFile::readSectors(const std::vector<uint32_t> &sectors, qsizetype size) const
{
    QByteArray bytes(size, '\0');
    qsizetype at = 0;
    for (const uint32_t sector : sectors) {
        if (at >= size)
            break;
        // Sector n lies at (n + 1) × sector size because the header takes the first sector: sector
        // 0 of a 512-byte file is at byte 512.
        const qsizetype from = (qsizetype(sector) + 1) * m_sectorSize;
        const qsizetype n = std::min({m_sectorSize, size - at, std::max<qsizetype>(0, m_file.size() - from)});
        if (n > 0)
            std::copy_n(m_file.data() + from, n, bytes.data() + at);
        // Advances a full sector even when fewer bytes were copied, so later sectors land at their
        // own offsets and the gap stays zero.
        at += m_sectorSize;
    }
    return bytes;
}

std::vector<uint32_t> CompoundFile::readTable(const std::vector<uint32_t> &sectors, std::size_t entries) const
{
    // Caps the entries at what the sectors can hold: two 512-byte sectors give at most 256
    // entries.
    entries = std::min(entries, sectors.size() * std::size_t(m_sectorSize / 4));
    const QByteArray bytes = readSectors(sectors, qsizetype(entries) * 4);
    std::vector<uint32_t> table(entries);
    for (std::size_t i = 0; i < entries; ++i)
        table[i] = le32(bytes.constData() + 4 * i);
    return table;
}

void CompoundFile::loadMiniStream() const
{
    if (m_miniLoaded)
        return;
    const Entry root = entry(0);
    // Checking against the file's size first keeps a huge declared size from sizing the buffers
    // below.
    if (root.size > uint64_t(m_file.size()))
        fail(Reason::CutShort);
    const std::size_t needed = sectorsFor(root.size, uint64_t(m_sectorSize));
    const std::vector<uint32_t> sectors = chain(root.start, m_fat, needed);
    if (sectors.size() < needed)
        fail(Reason::Damaged);
    m_miniStream = readSectors(sectors, qsizetype(root.size));
    // With 64-byte mini sectors a 300-byte mini stream holds 5 of them, and its table needs
    // sectorsFor(5, 128) = 1 sector.
    const std::size_t miniSectors = sectorsFor(root.size, MiniSectorSize);
    const std::vector<uint32_t> tableSectors
        = chain(m_miniFatStart, m_fat, sectorsFor(miniSectors, uint64_t(m_sectorSize / 4)));
    m_miniFat = readTable(tableSectors, miniSectors);
    // Set only after every step succeeded, so a throw above leaves the next call to try again.
    m_miniLoaded = true;
}

std::optional<QByteArray> CompoundFile::rootStream(QStringView name) const
{
    // Only the root's child tree is walked; children of other storages are never pushed, so only
    // streams directly in the root are found.
    std::vector<uint32_t> pending{entry(0).child};
    std::vector<bool> visited(std::size_t(m_directory.size() / EntrySize));
    uint32_t count = 0;
    while (!pending.empty()) {
        const uint32_t id = pending.back();
        pending.pop_back();
        if (id == NoEntry)
            continue;
        // Each entry is visited once, and the count caps the walk even when the bounds above do
        // not.
        if (id >= visited.size() || visited[id] || ++count > MaxVisitedEntries)
            fail(Reason::Damaged);
        visited[id] = true;
        const Entry e = entry(id);
        pending.push_back(e.left);
        pending.push_back(e.right);
        if (e.type != StreamEntry || QStringView(e.name).compare(name, Qt::CaseInsensitive) != 0)
            continue;

        if (e.size > uint64_t(m_file.size()))
            fail(Reason::CutShort);
        const qsizetype size = qsizetype(e.size);
        // Streams of 4096 bytes or more live in the main sectors; smaller ones are pieces of the
        // mini stream.
        if (e.size >= MiniStreamCutoff) {
            const std::size_t needed = sectorsFor(e.size, uint64_t(m_sectorSize));
            const std::vector<uint32_t> sectors = chain(e.start, m_fat, needed);
            if (sectors.size() < needed)
                fail(Reason::Damaged);
            // A stream in sectors one after the other is read where it lies.
            const qsizetype from = (qsizetype(sectors.front()) + 1) * m_sectorSize;
            // Sectors 3, 4, 5 with 512-byte sectors start at (3 + 1) × 512 = 2048; the size check
            // keeps the whole stream inside the file before handing out a view of the file's
            // bytes.
            if (from <= m_file.size() - size
                && std::adjacent_find(sectors.begin(), sectors.end(), [](uint32_t a, uint32_t b) { return b != a + 1; })
                       == sectors.end())
                return QByteArray::fromRawData(m_file.data() + from, size);
            return readSectors(sectors, size);
        }
        // An empty stream returns before the mini stream is loaded at all.
        if (size == 0)
            return QByteArray();
        loadMiniStream();
        const std::size_t needed = sectorsFor(e.size, MiniSectorSize);
        const std::vector<uint32_t> pieces = chain(e.start, m_miniFat, needed);
        if (pieces.size() < needed)
            fail(Reason::Damaged);
        QByteArray bytes(size, '\0');
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            const qsizetype at = qsizetype(i) * MiniSectorSize;
            // Mini sector numbers count from the start of the mini stream itself, with no header
            // to skip.
            const qsizetype from = qsizetype(pieces[i]) * MiniSectorSize;
            const qsizetype n = std::min({MiniSectorSize, size - at, std::max<qsizetype>(0, m_miniStream.size() - from)});
            if (n > 0)
                std::copy_n(m_miniStream.constData() + from, n, bytes.data() + at);
        }
        return bytes;
    }
    return std::nullopt;
}
