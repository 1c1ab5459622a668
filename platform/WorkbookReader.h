#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class BiffWorkbook;

// Reads old-format (.xls) workbooks, read-only: Excel 97-2003 and Excel 5.0/95. Failures
// are RuntimeError with the number a spreadsheet application gives them (53 for a missing
// file) and a description that names the file and says what is wrong with it.
class WorkbookReader
{
public:
    // The largest file taken for a workbook.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

    WorkbookReader();
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    void open(const QString &path);
    // The same for a workbook file's bytes already in memory; `path` names it in messages.
    void openBytes(const QByteArray &bytes, const QString &path);
    void close();
    const QString &path() const { return m_path; }

    // Worksheet names in workbook order.
    const QStringList &sheetNames() const { return m_sheetNames; }

    // The cell's value as text (numbers as numbers, not as formatted on the sheet); a cell
    // outside the sheet's used area reads as empty. Sheet from 0, row and column from 1.
    QString cellText(int sheet, int row, int column);

    // The last row of the sheet's used area (from 1), 0 for an empty sheet.
    int usedRows(int sheet);
    // The last column of the sheet's used area (from 1), 0 for an empty sheet.
    int usedColumns(int sheet);

private:
    // What `read` gives from the open workbook, after the sheet's number is checked.
    template<typename Read>
    auto fromSheet(int sheet, Read read);

    std::unique_ptr<BiffWorkbook> m_book;
    QString m_path;
    QStringList m_sheetNames;
};

// One worksheet of an open workbook, as the document reader addresses it.
struct Worksheet
{
    WorkbookReader *workbook = nullptr;
    int index = 0; // from 0
    QString name;

    // Row and column from 1.
    QString cellText(int row, int column) const { return workbook->cellText(index, row, column); }
    int usedRows() const { return workbook->usedRows(index); }
};
