#pragma once

#include <QString>
#include <QStringList>

// Reads old-format (.xls) workbooks, read-only, through FreeXL. Failures are RuntimeError
// with the number a spreadsheet application gives them (53 for a missing file) and a
// description the user can act on.
class WorkbookReader
{
public:
    WorkbookReader() = default;
    ~WorkbookReader();
    WorkbookReader(const WorkbookReader &) = delete;
    WorkbookReader &operator=(const WorkbookReader &) = delete;

    void open(const QString &path);
    void close();
    bool isOpen() const { return m_handle != nullptr; }
    const QString &path() const { return m_path; }

    // Worksheet names in workbook order.
    const QStringList &sheetNames() const { return m_sheetNames; }

    // The cell's value as text (numbers as numbers, not as formatted on the sheet); a cell
    // outside the sheet's used area reads as empty. Sheet from 0, row and column from 1.
    QString cellText(int sheet, int row, int column);

private:
    void selectSheet(int sheet);

    const void *m_handle = nullptr;
    QString m_path;
    QStringList m_sheetNames;
    int m_activeSheet = -1;
    unsigned int m_rows = 0;
    unsigned short m_columns = 0;
};

// One worksheet of an open workbook, as the document reader addresses it.
struct Worksheet
{
    WorkbookReader *workbook = nullptr;
    int index = 0; // from 0
    QString name;

    // Row and column from 1.
    QString cellText(int row, int column) const { return workbook->cellText(index, row, column); }
};
