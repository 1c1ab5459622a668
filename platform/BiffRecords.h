#pragma once

#include <cstdint>

// What the old Excel formats (BIFF5 and BIFF8) and their compound-file container share
// between the workbook reader and writer: record types and little-endian fields.
namespace Biff {

enum RecordType : uint16_t {
    FORMULA = 0x0006,
    EOF_ = 0x000A,
    DATEMODE = 0x0022,
    FILEPASS = 0x002F,
    FONT = 0x0031,
    WINDOW1 = 0x003D,
    CONTINUE = 0x003C,
    CODEPAGE = 0x0042,
    BOUNDSHEET = 0x0085,
    MULRK = 0x00BD,
    RSTRING = 0x00D6,
    XF = 0x00E0,
    SST = 0x00FC,
    LABELSST = 0x00FD,
    EXTSST = 0x00FF,
    DIMENSIONS = 0x0200,
    NUMBER = 0x0203,
    LABEL = 0x0204,
    BOOLERR = 0x0205,
    STRING = 0x0207,
    ARRAY = 0x0221,
    TABLE = 0x0236,
    WINDOW2 = 0x023E,
    RK = 0x027E,
    STYLE = 0x0293,
    FORMULA_OLD = 0x0406, // as Excel 4.0 wrote it, in workbooks of some later writers
    FORMAT = 0x041E,
    SHRFMLA = 0x04BC,
    BOF = 0x0809,
    BOF2 = 0x0009, // Excel 2.x
    BOF3 = 0x0209, // Excel 3.0
    BOF4 = 0x0409, // Excel 4.0
};

// The longest record data of BIFF8; longer data goes on in CONTINUE records.
constexpr int MaxRecordData = 8224;

inline uint16_t le16(const char *p)
{
    const auto *b = reinterpret_cast<const unsigned char *>(p);
    return uint16_t(b[0] | b[1] << 8);
}
inline uint32_t le32(const char *p) { return uint32_t(le16(p)) | uint32_t(le16(p + 2)) << 16; }
inline uint64_t le64(const char *p) { return uint64_t(le32(p)) | uint64_t(le32(p + 4)) << 32; }

} // namespace Biff
