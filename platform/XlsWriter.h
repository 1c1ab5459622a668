#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <vector>

// Writes a one-sheet workbook in the old Excel format (BIFF8 records in an OLE2 compound
// file) holding text cells only: the export of the labels.
class XlsWriter
{
public:
    // The longest text a cell of the format holds, in UTF-16 units; longer texts are cut.
    static constexpr int MaxCellText = 32767;
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;

    // Throws RuntimeError 5 for a name the format refuses (empty, over 31 characters, or
    // holding one of : \ / ? * [ ]).
    void setSheetName(const QString &name);

    // Room for this many cells, when the caller knows.
    void reserve(std::size_t cells);
    // Row and column from 0. An empty text leaves the cell blank. Throws RuntimeError 5
    // outside the sheet's 65536 rows and 256 columns.
    void setCellText(int row, int column, const QString &text);

    // The workbook file's bytes.
    QByteArray toBytes() const;
    // Writes the workbook atomically: an existing file stays whole until the new one is
    // complete. Throws RuntimeError when it cannot.
    void save(const QString &path) const;

private:
    struct Cell
    {
        int32_t row;
        int32_t column;
        QString text;
    };

    QByteArray workbookStream() const;

    QString m_sheetName = QStringLiteral("Sheet1");
    std::vector<Cell> m_cells; // in the order set; a later cell replaces an earlier one
};
