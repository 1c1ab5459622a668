#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// Why a workbook file cannot be read. Thrown by the compound-file and workbook readers;
// the workbook reader turns it into a message for the user.
struct XlsReadError
{
    enum class Reason {
        NotWorkbook,  // no compound file at all
        NewerFormat,  // a zip container: an Excel 2007 or later workbook
        TooOld,       // Excel 2.x to 4.x
        Encrypted,
        DefaultPassword, // encrypted with the password Excel opens without asking
        NoWorkbook,   // a compound file without a workbook stream
        CutShort,     // the file refers to parts past its end
        Damaged,
        CharacterSet, // an 8-bit workbook in a code page that cannot be decoded
        TooLarge,
    };
    Reason reason;
};

// A read-only OLE2 compound file held in memory (the container of old-format workbooks).
// Nothing in it is trusted: every table is sized from the file's real size, never from a
// count in its header; chains are followed only through sectors that exist, each sector
// once; the directory is walked without recursion; a stream is never larger than its
// chain and the file can hold. Time and memory are linear in the file's size.
class CompoundFile
{
public:
    // The bytes must outlive the object. Throws XlsReadError.
    explicit CompoundFile(QByteArrayView file);

    // The stream of this name (any letter case) directly in the root storage, or nullopt;
    // a stream whose sectors follow one another refers to the file's bytes.
    // Throws XlsReadError when the stream's chain is broken.
    std::optional<QByteArray> rootStream(QStringView name) const;

private:
    struct Entry
    {
        QString name;
        uint8_t type = 0;
        uint32_t left = 0, right = 0, child = 0;
        uint32_t start = 0;
        uint64_t size = 0;
    };

    Entry entry(uint32_t id) const;
    std::vector<uint32_t> chain(uint32_t start, const std::vector<uint32_t> &table, std::size_t needed) const;
    QByteArray readSectors(const std::vector<uint32_t> &sectors, qsizetype size) const;
    std::vector<uint32_t> readTable(const std::vector<uint32_t> &sectors, std::size_t entries) const;
    void loadMiniStream() const;

    QByteArrayView m_file;
    qsizetype m_sectorSize = 512;
    uint32_t m_sectorCount = 0; // sectors the file holds, a cut last one included
    std::vector<uint32_t> m_fat;
    QByteArray m_directory;
    uint32_t m_miniFatStart = 0;

    mutable bool m_miniLoaded = false;
    mutable QByteArray m_miniStream;
    mutable std::vector<uint32_t> m_miniFat;
};
