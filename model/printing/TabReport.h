#pragma once

#include "core/ProgramState.h"

#include <QList>
#include <QRectF>
#include <QString>
#include <array>
#include <cstdint>

// The tab geometry of the last PrepareTabStyle (g_dBandHeight ... g_dDetailHeight in
// ProgramState) outlives each report (all 0 until the first print).

// Printer values the report is given.
namespace PaperSize {
constexpr int16_t A4 = 9;
constexpr int16_t DL = 27;
}
namespace PaperOrientation {
constexpr int16_t Portrait = 1;
constexpr int16_t Landscape = 2;
}

// The texts of one label for the data fields "Field1", "Field2" and "Field3".
using TabRecord = std::array<QString, 3>;

// A text box of the detail section, in twips from the top left corner of its label.
struct ReportTextBox
{
    float Left = 0;
    float Top = 0;
    float Width = 0;
    float Height = 0;
    int16_t Alignment = 0;         // 0 left, 1 right, 2 centre
    int16_t VerticalAlignment = 0; // 0 top, 1 middle, 2 bottom
    QString FontName;
    float FontSize = 10;
    bool FontBold = false;
    bool FontItalic = false;
    bool FontUnderline = false;
    bool Visible = false;
};

// The detail section: one label. Its columns share the print width equally; records run
// across a row of columns before the next row starts.
struct ReportDetail
{
    float Height = 0;
    int16_t ColumnCount = 1;
};

// The printer the report prints on. It starts as the application's current printer.
class ReportPrinter
{
public:
    ReportPrinter();
    const QString &DeviceName() const { return m_deviceName; }
    // A name that is not an installed printer is refused (RuntimeError 5707) and the
    // printer stays as it was.
    void SetDeviceName(const QString &deviceName);

private:
    QString m_deviceName;
};

// Paper, orientation and margins (twips from the paper's edge) of the printed pages: the
// printer, the preview and the PDF all take their pages from these (0: the printer's own
// paper or orientation). The labels need no right or bottom margin: they run from the top
// left ones at their own pitch.
struct ReportPageSettings
{
    int16_t PaperSize = 0;
    int16_t Orientation = 0;
    float LeftMargin = 0;
    float TopMargin = 0;
};

// The report's data fields by name, holding the record the engine fetched last.
class ReportFields
{
public:
    void Add(const QString &name);
    void SetValue(const QString &name, const QString &value);
    QString Value(const QString &name) const;
    int Count() const { return int(m_names.size()); }

private:
    QList<QString> m_names;
    QList<QString> m_values;
};

// The tab report. A new one is made for each print, filled by InitArray,
// PrepareTabStyle and FormatFields, then laid out by the engine through its data events.
class TabReport
{
public:
    void InitArray(const QString &p_sMode, int32_t p_lLables, int16_t p_iSetRowNo, int16_t p_iSetColNo,
                   int16_t p_iNoOfFields, bool p_bCurrentPage);
    void PrepareTabStyle(int16_t p_iType);
    void FormatFields(int16_t p_iNoOfFileds, int16_t p_iNoOfCols, int16_t p_iType = 0);

    void ActiveReport_DataInitialize();
    void ActiveReport_FetchData(bool &eof);

    int32_t RecordCount() const { return int32_t(m_records.size()); }
    // Record n, 1 to RecordCount().
    const TabRecord &Record(int32_t n) const { return m_records.at(n - 1); }
    // Label rows of one sheet, as InitArray was given them.
    int16_t RowsPerSheet() const { return m_rowsPerSheet; }

    QString Caption;
    float PrintWidth = 0;
    ReportPrinter Printer;
    ReportPageSettings PageSettings;
    ReportDetail Detail;
    ReportFields Fields;
    // Bound to the data fields "Field1", "Field2" and "Field3".
    ReportTextBox fldField1;
    ReportTextBox fldField2;
    ReportTextBox fldField3;

    std::array<const ReportTextBox *, 3> TextBoxes() const { return {&fldField1, &fldField2, &fldField3}; }

private:
    QList<TabRecord> m_records;
    int32_t m_cursor = 1;
    int16_t m_rowsPerSheet = 0;
};

// What the engine makes of a report: text placed on sheets, in twips from the paper's top
// left corner.
struct PlacedText
{
    int16_t field = 0; // 0, 1, 2 for fields A, B, C
    QRectF box;
    QString text;
};

struct FieldLook
{
    QString fontName;
    float fontSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int16_t alignment = 0;
    int16_t verticalAlignment = 0;
};

struct ReportLayout
{
    int16_t paperSize = 0;   // as the page settings hold it; 0 keeps the device's paper
    int16_t orientation = 0; // likewise
    std::array<FieldLook, 3> looks;
    QList<QList<PlacedText>> pages;
};

// Pulls the records through the report's data events and places them: rows × columns
// labels to a sheet, a new sheet after each full one; an empty text keeps its slot.
ReportLayout LayOutReport(TabReport &report);

// The same report holding only the given sheets (counted from 0), in the order given.
ReportLayout SheetsOf(const ReportLayout &layout, const QList<qsizetype> &sheets);
