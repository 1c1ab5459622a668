/*
 * Builds the tab report of labels and lays it out on sheets. InitArray fills one record per label,
 * taken from the document's field arrays, from the current page's arrays, or from sample texts in
 * TEST mode. PrepareTabStyle reads the layout's tab top from the settings and sets the shared
 * geometry globals, which FormatFields then reads to place and style the three text boxes, so it
 * must run first. LayOutReport drives the report's data events (DataInitialize, then FetchData
 * until eof) and places each record's visible texts on sheets of rows × columns. Out-of-range
 * arguments throw RuntimeError 5.
 */
#include "printing/TabReport.h"

#include "core/FieldStyle.h"
#include "core/SettingsKeys.h"
#include "core/Stationery.h"
#include "document/LabelDocument.h"
#include "platform/Printers.h"
#include "platform/RuntimeError.h"
#include "platform/Screen.h"
#include "platform/Values.h"
#include "printing/CurrentPrinter.h"
#include "settings/SettingsStore.h"

#include <cmath>

namespace {

constexpr double kTwipsPerMm = Twips::PerMillimetre;
constexpr long kInvalidArgument = 5;

// Raises the error that every argument check in this file uses.
[[noreturn]] void refuse()
{
    throw RuntimeError(kInvalidArgument, QStringLiteral("Invalid procedure call or argument"));
}

QString documentText(const TextArray &array, int32_t n)
{
    // A label count beyond the document reads empty labels, never past the array.
    return array.contains(n) ? array[n] : QString();
}

// LayOutReport skips a box that is hidden or has no width or height, so a box hidden here places
// no text on any label.
void hide(ReportTextBox &box)
{
    box.Top = 0;
    box.Left = 0;
    box.Height = 0;
    box.Width = 0;
    box.Visible = false;
}

// Copies the global style of field i to the box and shows it; its place and size are left to the
// caller.
void styleVisible(ReportTextBox &box, int i)
{
    box.Alignment = g_aiHorizontalAlignment[i];
    box.VerticalAlignment = g_aiVerticalAlignment[i];
    box.FontName = g_asFontName[i];
    box.FontSize = g_aiFontSize[i];
    box.FontBold = g_abFontBold[i];
    box.FontItalic = g_abFontItalic[i];
    box.FontUnderline = g_abFontUnderline[i];
    box.Visible = true;
}

// Slot f of a TabRecord, text box f and data field name f all belong together; DataInitialize
// registers these names, and FetchData and LayOutReport look values up by them.
const QString kDataFields[3] = {QStringLiteral("Field1"), QStringLiteral("Field2"), QStringLiteral("Field3")};

} // namespace

// Starts on the current printer without checking it; only SetDeviceName checks that a printer is
// installed.
ReportPrinter::ReportPrinter() : m_deviceName(CurrentPrinterName()) {}

void ReportPrinter::SetDeviceName(const QString &deviceName)
{
    if (!Printers::IsInstalled(deviceName))
        throw RuntimeError(ErrorNumber::InvalidPrinter, QStringLiteral("The printer is not valid on this workstation"));
    m_deviceName = deviceName;
}

// A name already present is ignored, so DataInitialize can run again without adding a second
// entry; each new name gets an empty value at the same index in m_values.
void ReportFields::Add(const QString &name)
{
    if (m_names.contains(name))
        return;
    m_names.append(name);
    m_values.append(QString());
}

// Names and values stay index-aligned; an unregistered name throws instead of adding a field.
void ReportFields::SetValue(const QString &name, const QString &value)
{
    const qsizetype i = m_names.indexOf(name);
    if (i < 0)
        throw RuntimeError(ErrorNumber::InvalidPropertyValue, QStringLiteral("Field not found: ") + name);
    m_values[i] = value;
}

// An unknown name gives index -1, which QList::value turns into an empty string rather than an
// error.
QString ReportFields::Value(const QString &name) const { return m_values.value(m_names.indexOf(name)); }

// Clears the records and keeps the row count even when nothing is printed: a label count below 1
// returns an empty report before rows or columns are checked. Only the column count's range is
// checked; it is not stored.
void TabReport::InitArray(const QString &p_sMode, int32_t p_lLables, int16_t p_iSetRowNo, int16_t p_iSetColNo,
                           int16_t p_iNoOfFields, bool p_bCurrentPage)
{
    m_records.clear();
    m_rowsPerSheet = p_iSetRowNo;
    if (p_lLables < 1)
        return;
    if (p_iSetRowNo < 1 || p_iSetColNo < 1)
        refuse();

    const bool test = p_sMode == QLatin1String("TEST");
    const std::array<const TextArray *, 3> source = p_bCurrentPage
        ? std::array<const TextArray *, 3>{&g_asPageA, &g_asPageB, &g_asPageC}
        : std::array<const TextArray *, 3>{&g_asFieldA, &g_asFieldB, &g_asFieldC};
    // A field count outside 1 to 3 fills no field at all; fields beyond the count stay empty, so 2
    // fields leave record[2] empty in every record.
    const int fieldsUsed = p_iNoOfFields >= 1 && p_iNoOfFields <= 3 ? p_iNoOfFields : 0;

    // Sheets are laid down row by row, left to right, so records follow the label numbers;
    // a count that is not whole sheets ends with the last label.
    m_records.resize(p_lLables);
    // In TEST mode every record reads "Field 1", "Field 2" and so on up to the field count,
    // whatever the label.
    for (int32_t n = 1; n <= p_lLables; ++n) {
        TabRecord &record = m_records[n - 1];
        for (int f = 0; f < fieldsUsed; ++f)
            record[f] = test ? QStringLiteral("Field %1").arg(f + 1) : documentText(*source[f], n);
    }
}

// Sets the geometry globals that FormatFields and LayOutReport use next. Band and text heights are
// both 10 mm, so their difference is 0 and the type 5 and detail-height corrections subtract
// nothing.
void TabReport::PrepareTabStyle(int16_t p_iType)
{
    // The previous print's geometry is never reused for a layout that does not exist.
    if (p_iType < 0 || p_iType > 5)
        refuse();

    g_dBandHeight = 10.0;
    g_dTextHeight = 10.0;

    const Stationery &style = *StationeryOf(p_iType);
    const SettingKey tabTopKey = TabTopKeyOf(p_iType);
    const QString &defaultText = tabTopKey.defaultValue;
    const QString stored = ReadKey(tabTopKey);
    // A hand-edited value that is no number falls back to the layout's default.
    const std::optional<double> value = NumericValue(stored);
    // Example: a stored "12.5" gives 12.5 mm, which at 1440 twips per inch becomes about 708.7
    // twips of tab top.
    const double tabTopMm = value && std::isfinite(*value) ? *value : defaultText.toDouble();

    g_dTabTop = tabTopMm * kTwipsPerMm;
    if (p_iType == 5)
        g_dTabTop -= (g_dBandHeight - g_dTextHeight) / 2 * kTwipsPerMm;
    g_dTabLeft = 0;
    g_dTabWidth = style.tabWidth;
    g_dTabHeight = g_dBandHeight * kTwipsPerMm;
    g_dFieldCGap = style.fieldCGap;

    // The detail height, which is the label pitch, is the band plus the tab top: a 12.5 mm tab top
    // gives 22.5 mm, about 1275.6 twips.
    g_dDetailHeight = g_dTabHeight + g_dTabTop - (g_dBandHeight - g_dTextHeight) * kTwipsPerMm;
}

// Field counts other than 1 to 3 leave the three boxes as they were and only set the widths and
// heights.
void TabReport::FormatFields(int16_t p_iNoOfFileds, int16_t p_iNoOfCols, int16_t /*p_iType*/)
{
    if (p_iNoOfCols < 1)
        refuse();

    // Example: 3 columns of a 4000-twip tab give a print width of 12000, which LayOutReport splits
    // back into three equal columns.
    PrintWidth = float(p_iNoOfCols * g_dTabWidth);
    Detail.Height = float(g_dDetailHeight);

    // The band top equals the tab top, because the detail height is the tab top plus one band;
    // spare is half the band/text difference.
    const double bandTop = g_dDetailHeight - g_dBandHeight * kTwipsPerMm;
    const double spare = (g_dBandHeight - g_dTextHeight) / 2 * kTwipsPerMm;
    ReportTextBox &a = fldField1;
    ReportTextBox &b = fldField2;
    ReportTextBox &c = fldField3;

    switch (p_iNoOfFileds) {
    case 1:
        a.Top = float(bandTop);
        a.Left = float(g_dTabLeft);
        a.Height = float(g_dTabHeight);
        a.Width = float(g_dTabWidth);
        styleVisible(a, 0);
        hide(b);
        hide(c);
        break;
    case 2:
    case 3:
        a.Top = float(bandTop);
        a.Left = float(g_dTabLeft);
        // With two or three fields the band is split into a top half for A and a bottom half for B
        // (and C).
        a.Height = float(g_dTabHeight / 2);
        a.Width = float(g_dTabWidth);
        styleVisible(a, 0);
        // B and C build on what A holds, in the boxes' own precision.
        b.Top = float(a.Height + bandTop - spare);
        b.Left = a.Left;
        b.Height = a.Height;
        if (p_iNoOfFileds == 2) {
            b.Width = a.Width;
            styleVisible(b, 1);
            hide(c);
        } else {
            // Three fields share the bottom half. Example with width 4000 and gap 100: B is 1900
            // wide at 0, and C starts at 1900 and is 4000 − 1900 − 100 = 2000 wide.
            b.Width = float(a.Width / 2.0 - g_dFieldCGap);
            styleVisible(b, 1);
            c.Top = b.Top;
            c.Left = b.Width + a.Left;
            c.Height = a.Height;
            c.Width = float(g_dTabWidth - b.Width - g_dFieldCGap);
            styleVisible(c, 2);
        }
        break;
    default:
        break;
    }

    Detail.Height = float(g_dDetailHeight);
    // ColumnCount is the number of labels that LayOutReport places across each row.
    Detail.ColumnCount = p_iNoOfCols;
}

// Must run before FetchData: it registers the names that SetValue requires and rewinds to record
// 1, so each LayOutReport starts from the first record.
void TabReport::ActiveReport_DataInitialize()
{
    for (const QString &name : kDataFields)
        Fields.Add(name);
    m_cursor = 1;
}

// Past the last record it sets eof and leaves Fields holding the previous record's values.
void TabReport::ActiveReport_FetchData(bool &eof)
{
    if (m_cursor > RecordCount()) {
        eof = true;
        return;
    }
    const TabRecord &record = Record(m_cursor);
    for (int f = 0; f < 3; ++f)
        Fields.SetValue(kDataFields[f], record[f]);
    eof = false;
    ++m_cursor;
}

ReportLayout LayOutReport(TabReport &report)
{
    ReportLayout layout;
    layout.paperSize = report.PageSettings.PaperSize;
    layout.orientation = report.PageSettings.Orientation;

    const std::array<const ReportTextBox *, 3> boxes = report.TextBoxes();
    for (int f = 0; f < 3; ++f) {
        const ReportTextBox &box = *boxes[f];
        layout.looks[f] = {box.FontName, box.FontSize, box.FontBold, box.FontItalic, box.FontUnderline,
                           box.Alignment, box.VerticalAlignment};
    }

    // Columns and rows below 1 count as 1; example: 8 rows × 3 columns gives 24 labels per sheet.
    const int columns = qMax<int>(1, report.Detail.ColumnCount);
    const int rows = qMax<int>(1, report.RowsPerSheet());
    const int perSheet = rows * columns;
    const double columnWidth = double(report.PrintWidth) / columns;
    const double left = report.PageSettings.LeftMargin;
    const double top = report.PageSettings.TopMargin;
    const double pitch = report.Detail.Height;

    report.ActiveReport_DataInitialize();
    // Rounds the page count up: 25 records at 24 per sheet reserve 2 pages.
    layout.pages.reserve((report.RecordCount() + perSheet - 1) / perSheet);
    for (int32_t slot = 0;; ++slot) {
        bool eof = true;
        report.ActiveReport_FetchData(eof);
        if (eof)
            break;
        // Example on a 3-column sheet: slot 4 is column 1, row 1, so its label sits at left +
        // columnWidth, top + pitch.
        const int onSheet = slot % perSheet;
        if (onSheet == 0) {
            layout.pages.append(QList<PlacedText>());
            layout.pages.last().reserve(perSheet * 3);
        }
        const double x = left + (onSheet % columns) * columnWidth;
        const double y = top + (onSheet / columns) * pitch;
        for (int f = 0; f < 3; ++f) {
            const ReportTextBox &box = *boxes[f];
            // A skipped box or empty text still uses up its slot, so the following labels keep
            // their places.
            if (!box.Visible || box.Width <= 0 || box.Height <= 0)
                continue;
            QString text = report.Fields.Value(kDataFields[f]);
            if (text.isEmpty())
                continue;
            layout.pages.last().append(
                PlacedText{int16_t(f), QRectF(x + box.Left, y + box.Top, box.Width, box.Height), std::move(text)});
        }
    }
    return layout;
}

// Sheet indices outside the layout are skipped, and a repeated index gives that sheet twice.
ReportLayout SheetsOf(const ReportLayout &layout, const QList<qsizetype> &sheets)
{
    ReportLayout chosen;
    chosen.paperSize = layout.paperSize;
    chosen.orientation = layout.orientation;
    chosen.looks = layout.looks;
    chosen.pages.reserve(sheets.size());
    for (const qsizetype sheet : sheets)
        if (sheet >= 0 && sheet < layout.pages.size())
            chosen.pages.append(layout.pages[sheet]); // shared, not copied
    return chosen;
}
