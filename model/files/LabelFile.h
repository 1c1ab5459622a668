#pragma once

#include "platform/TextArray.h"
#include "platform/TextCodec.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <optional>

struct Worksheet;

// The label document file: comma-separated text, six header lines ("Version 8", printer
// and stationery, margins, the style of fields A, B and C) and one line of three field
// texts per label slot. Version 7 files differ only in style lines without alignments.
//
// A value holding a comma or a double quote is written in double quotes, inner quotes
// doubled, so that it survives; every other value is written as it stands. On reading, a
// value that begins with a double quote is read that way, line breaks inside it included
// (LineReader), every other one is split at the commas, so the Windows program's files
// read as they always did.

// 1 plus the number of commas in the text.
int16_t CountFields(const QString &p_sLine);

// The first `count` values of a line, missing ones empty.
QStringList SplitFields(const QString &line, int count);

// The lines of an open text file, read front to back. A line is one record: a value in
// double quotes may hold line breaks, as spreadsheet programs write such a cell, and then
// the record goes on over the lines that follow, each line break becoming a blank (a label
// is one line). A quote the file never closes ends at the end of the file. Only the file's
// bytes are held; each line of the file is decoded when it is taken (UTF-8 when valid,
// else Windows-1252), so that reading costs memory in proportion to the file, whatever
// its number of lines.
class LineReader
{
public:
    LineReader() = default;
    explicit LineReader(QByteArray bytes) : m_bytes(bytes), m_lines(std::move(bytes)) {}
    // The next record; nothing past the end of the file.
    std::optional<QString> next();
    // Every record of the file, whatever has been read.
    int32_t lineCount() const;
    // The line of the file (from 1) where the record next() gave last begins.
    int32_t lineNumber() const { return m_recordLine; }
    // The line of the file where the quote opened that the file never closes, once the
    // record holding it has been read; 0 for none.
    int32_t unclosedQuoteLine() const { return m_unclosedQuote; }

private:
    QByteArray m_bytes;
    ByteLines m_lines;
    int32_t m_recordLine = 0;
    int32_t m_unclosedQuote = 0;
    mutable int32_t m_count = -1;
};

// A text file as the reader takes it. Files beyond MaxTextFileBytes are refused; a NUL byte
// costs only its own line (see LoadData).
struct TextFile
{
    enum class Problem { None, NotFound, Unreadable, TooLarge };
    Problem problem = Problem::None;
    long errorNumber = 0;
    QString errorDescription;
    QByteArray bytes;
};
constexpr qint64 MaxTextFileBytes = 64 * 1024 * 1024;
// Without `keepBytes` only the checks run and the bytes are dropped.
TextFile ReadTextFile(const QString &path, bool keepBytes = true);
// Tells the user why the file was refused; calledFrom names the procedure for the boxes
// of run-time errors.
void ShowTextFileProblem(const TextFile &file, const QString &path, const QString &calledFrom);

// True when the first line of the text file, or cell A1 of the chosen worksheet, names
// version 7 (version 8).
bool TestVersion7(const QString &p_sFile, bool p_bWorkbook, bool p_bSheet, const Worksheet *p_oSheet);
bool TestVersion8(const QString &p_sFile, bool p_bWorkbook, bool p_bSheet, const Worksheet *p_oSheet);
// The test itself, on the first line's text: "VERSION7" or "VERSION 7" anywhere, any case.
bool NamesVersion(const QString &firstLine, int version);

// The settings a document's header carries, as the reader stores them.
struct HeaderValue
{
    QString section;
    QString key;
    QString value;
};
struct DocumentHeader
{
    QList<HeaderValue> values; // in the order they are stored
    bool complete = true;      // false when the file ends inside the header
    bool bad = false;          // a header line could not be read: none of its values is used
};

// No printer, font or number is this long; a longer header value is no value of a
// document, and storing it would burden every later start.
constexpr int MaxHeaderValue = 1024;

// Reads header lines 1 to 6 with the reader's tests and fallbacks; stores nothing. A first
// value that is not "Version..." ends the header after line 1 with no values. A line that
// cannot be read (a value longer than MaxHeaderValue, more values than can be counted),
// a line holding a NUL byte or a quote never closed makes the header bad: its message is
// shown, the six lines are still taken, and no value is kept.
DocumentHeader ReadHeader(LineReader &file);
void StoreHeader(const DocumentHeader &header);
// The layout the settings will hold once the header is stored: its "OptType" when valid,
// else the default layout, or storedLayout when the header has none.
int16_t LayoutAfterHeader(const DocumentHeader *header, int16_t storedLayout);
// The layout "OptType" holds now, or the default layout.
int16_t StoredLayout();

// The number of label slots: the lines of the text file (or the data rows of the chosen
// worksheet) plus p_lOffset, made whole pages of labelsPerPage. Answers 0, after the
// overflow message, for a document of more than kLabelLimit labels. Changes no state.
int32_t GetNumberOfLables(const LineReader *p_oFile, int32_t p_lOffset, const Worksheet *p_oSheet, bool p_bSheet,
                          bool p_bWorkbook, int16_t labelsPerPage, int16_t &pages);
// The worksheet's data rows: up to the last row whose columns A to D hold more than blanks.
int32_t CountWorksheetRows(const Worksheet &sheet);

// Fills slots 1 to p_lCount of the arrays (sized so by the caller) from the next lines of
// the file or from worksheet rows p_lLine on. A line that cannot be read whole (more
// values than can be counted) keeps its first three values, a line holding a NUL byte
// leaves its label empty, and the reading goes on; one message for the file names the
// first line of each kind, and the line of a quote never closed. Answers the number of
// such lines.
int32_t LoadData(LineReader *p_oFile, const Worksheet *p_oSheet, bool p_bWorkbook, bool p_bSheet, int32_t p_lLine,
                 TextArray &p_asFieldA, TextArray &p_asFieldB, TextArray &p_asFieldC, int32_t p_lCount);

// A text file's contents as the open road takes them, read from its bytes before anything
// is stored: the header (documents only), the slots in whole pages of the layout the
// header leaves (storedLayout when it names none) and their texts. The reading's own
// boxes are shown; nothing else changes. The program's files and the fuzzing of the
// reader go through this one function.
struct LabelFileContents
{
    std::optional<DocumentHeader> header;
    int16_t pages = 0;
    int32_t slotCount = 0; // 0: nothing to read
    TextArray fieldA, fieldB, fieldC;
    bool readWithErrors = false; // a line or the header could not be read
};
LabelFileContents ReadLabelText(QByteArray bytes, bool p_bImport, int16_t storedLayout);
// The same for the chosen worksheet of a workbook (always an import).
LabelFileContents ReadLabelSheet(const Worksheet *p_oSheet, bool p_bSheet, int16_t storedLayout);

// Appends header lines 1 to 6, each ended by CR LF, from the settings store.
void GetSettings(QString &p_oFile);
// The header lines a save would write now; reads the settings store only.
QString HeaderAsSaved();
// Appends label lines 1 to p_lCount, each ended by CR LF; for a spreadsheet name exports
// the labels to p_sFile instead. False when the export failed (the error was shown).
bool SaveData(QString &p_oFile, const TextArray &p_asFieldA, const TextArray &p_asFieldB,
              const TextArray &p_asFieldC, int32_t p_lCount, bool p_bWorkbook, const QString &p_sFile);

// A file name whose last four characters, upper-cased, are ".XLS".
bool IsSpreadsheetName(const QString &fileName);
