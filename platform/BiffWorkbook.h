#pragma once

#include "platform/CompoundFile.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringList>
#include <cstdint>
#include <optional>
#include <vector>

// The records of an old-format workbook: Excel 97-2003 (BIFF8) or Excel 5.0/95 (BIFF5),
// read from the workbook file's bytes. Reads what an import needs: the worksheets' names
// in order and the cells of one worksheet as text. Every record is checked against its
// stream and every string against its record; nothing is sized from a count in the file.
// Errors are XlsReadError.
class BiffWorkbook
{
public:
    // The file's bytes: a compound file holding a "Workbook" or "Book" stream. They are
    // kept, and the stream read in place where its sectors follow one another.
    explicit BiffWorkbook(const QByteArray &file);

    const QStringList &sheetNames() const { return m_sheetNames; }

    // The cell's value as text: numbers as numbers (dates and times as the reader has always
    // written them), formulas by their result, Booleans as "True" and "False"; error values
    // and cells without a value read as empty. Sheet from 0, row and column from 1.
    QString cellText(int sheet, int row, int column);

    // The highest row (from 1) that holds a cell, 0 for none.
    int usedRows(int sheet);
    // The highest column (from 1) that holds a cell in any row, 0 for none.
    int usedColumns(int sheet);

private:
    enum class Kind : uint8_t { Number, SharedText, Text, Boolean };
    // Elapsed: a time in total hours, such as [h]:mm:ss.
    enum class DateKind : uint8_t { None, Date, Time, DateTime, Elapsed };
    // One section of a number format: what it shows, the condition that chooses it (such
    // as [<1] or [>=100]), and whether it writes a minus before its date or time.
    struct FormatSection
    {
        enum class Test : uint8_t { None, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };
        DateKind kind = DateKind::None;
        Test test = Test::None;
        double limit = 0;
        bool minus = false;

        bool holds(double value) const;
    };
    // The sections that numbers use: up to three (a fourth, or a last one showing text
    // with @, is for texts).
    struct NumberFormat
    {
        FormatSection sections[3];
        uint8_t count = 1;
    };
    // How a number shows in its section: the section's kind, and for a section of
    // negative numbers the value without its sign, with the section's own minus or none.
    struct Shown
    {
        DateKind kind = DateKind::None;
        bool withoutSign = false;
        bool minus = false;
    };
    struct Cell
    {
        uint16_t row;
        uint16_t column;
        uint16_t xf;
        Kind kind;
        union {
            double number; // Number; Boolean: 0 or 1
            uint32_t text; // SharedText: index into the string table; Text: into the sheet's texts
        };
    };

    void readGlobals();
    void readSheet(int sheet);
    // Where the sheet's BOF is in the stream.
    qsizetype sheetStart(int sheet);
    QString sharedString(uint32_t index) const;
    QString numberText(double value, uint16_t xf) const;
    // The date, time or both for a kind other than None; empty when the value is no day of
    // the calendar.
    QString dateTimeText(double value, DateKind kind) const;
    QString codePageText(QByteArrayView bytes);
    Shown shownAs(double value, uint16_t xf) const;
    static NumberFormat numberFormatOfCode(QStringView code);
    static Shown shownIn(const NumberFormat &format, double value);

    QByteArray m_file;
    QByteArray m_stream;
    bool m_biff8 = true;
    bool m_1904 = false;
    QStringDecoder m_codePage; // of the 8-bit texts (BIFF5)
    QStringList m_sheetNames;
    std::vector<uint32_t> m_sheetOffsets;
    qsizetype m_globalsEnd = 0;
    std::optional<std::vector<qsizetype>> m_worksheetStarts; // found when first needed
    std::vector<uint16_t> m_xfFormats;
    QHash<uint16_t, NumberFormat> m_numberFormats; // the workbook's own
    std::vector<char16_t> m_strings;     // the shared strings one after the other
    std::vector<uint32_t> m_stringStarts; // where each begins in m_strings, and the end

    // The cells of one sheet at a time, sorted by row and column.
    int m_loadedSheet = -1;
    std::optional<XlsReadError> m_sheetError;
    std::vector<Cell> m_cells;
    std::vector<char16_t> m_texts;        // the sheet's own texts one after the other
    std::vector<uint32_t> m_textStarts;   // where each begins in m_texts, and the end
};
