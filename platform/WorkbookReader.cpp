#include "platform/WorkbookReader.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

#include <freexl.h>


namespace {

// What the spreadsheet application reported for a workbook it could not read.
constexpr long WorkbookUnreadable = 1004;
constexpr long PermissionDenied = 70;

QString reasonOf(int code)
{
    switch (code) {
    case FREEXL_INSUFFICIENT_MEMORY: return QStringLiteral("there is not enough memory to read it");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_INVALID_SECTOR_SIZE:
        return QStringLiteral("the file is not an Excel 97-2003 workbook");
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
    case FREEXL_CFBF_EMPTY_FAT_CHAIN:
    case FREEXL_CFBF_ILLEGAL_FAT_ENTRY:
    case FREEXL_INVALID_MINI_STREAM:
    case FREEXL_CFBF_ILLEGAL_MINI_FAT_ENTRY:
        return QStringLiteral("the file is damaged or cut short");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
    case FREEXL_BIFF_INVALID_BOF:
        return QStringLiteral("the file holds no Excel workbook");
    case FREEXL_BIFF_INVALID_SST:
    case FREEXL_BIFF_ILLEGAL_SST_INDEX:
    case FREEXL_CRAFTED_FILE:
        return QStringLiteral("the workbook is damaged");
    case FREEXL_INVALID_CHARACTER:
    case FREEXL_UNSUPPORTED_CHARSET:
        return QStringLiteral("the workbook uses a character set that cannot be read");
    default: return QStringLiteral("error %1 of the workbook reader").arg(code);
    }
}

[[noreturn]] void fail(int code, const QString &path)
{
    throw RuntimeError(WorkbookUnreadable,
                       QStringLiteral("The workbook [%1] cannot be read: %2.").arg(path, reasonOf(code)),
                       QStringLiteral("WorkbookReader"));
}

// A number as the spreadsheet application's value converts to text: up to 15 significant
// digits, no trailing zeros, "1E+20" for large and small magnitudes.
QString numberText(double value)
{
    if (value == 0)
        return QStringLiteral("0");
    QString text = QString::number(value, 'g', 15);
    return text.replace(u'e', u'E');
}

} // namespace

WorkbookReader::~WorkbookReader() { close(); }

void WorkbookReader::open(const QString &path)
{
    close();
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("File not found"), QStringLiteral("WorkbookReader"));
    if (!info.isFile() || !info.isReadable())
        throw RuntimeError(PermissionDenied, QStringLiteral("Permission denied"), QStringLiteral("WorkbookReader"));

    // FreeXL reports a file too short for its header as cut short; a text or a newer
    // workbook under this name is no old-format workbook at all.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw RuntimeError(PermissionDenied, QStringLiteral("Permission denied"), QStringLiteral("WorkbookReader"));
    if (file.read(8) != QByteArray::fromHex("d0cf11e0a1b11ae1"))
        fail(FREEXL_INVALID_CFBF_HEADER, path);
    file.close();

    const void *handle = nullptr;
    const int opened = freexl_open(QFile::encodeName(path).constData(), &handle);
    if (opened != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        fail(opened, path);
    }
    m_handle = handle;
    m_path = path;

    unsigned int info32 = 0;
    if (freexl_get_info(m_handle, FREEXL_BIFF_PASSWORD, &info32) != FREEXL_OK) {
        close();
        fail(FREEXL_INVALID_HANDLE, path);
    }
    if (info32 == FREEXL_BIFF_OBFUSCATED) {
        close();
        throw RuntimeError(WorkbookUnreadable,
                           QStringLiteral("The workbook [%1] cannot be read: it is protected by a password.").arg(path),
                           QStringLiteral("WorkbookReader"));
    }
    unsigned int sheets = 0;
    const int counted = freexl_get_info(m_handle, FREEXL_BIFF_SHEET_COUNT, &sheets);
    if (counted != FREEXL_OK) {
        close();
        fail(counted, path);
    }
    for (unsigned int i = 0; i < sheets; ++i) {
        const char *name = nullptr;
        const int named = freexl_get_worksheet_name(m_handle, static_cast<unsigned short>(i), &name);
        if (named != FREEXL_OK) {
            close();
            fail(named, path);
        }
        m_sheetNames.append(QString::fromUtf8(name ? name : ""));
    }
}

void WorkbookReader::close()
{
    if (m_handle)
        freexl_close(m_handle);
    m_handle = nullptr;
    m_path.clear();
    m_sheetNames.clear();
    m_activeSheet = -1;
    m_rows = 0;
    m_columns = 0;
}

void WorkbookReader::selectSheet(int sheet)
{
    if (!m_handle)
        throw RuntimeError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set"),
                           QStringLiteral("WorkbookReader"));
    if (sheet == m_activeSheet)
        return;
    if (sheet < 0 || sheet >= m_sheetNames.size())
        throw RuntimeError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                           QStringLiteral("WorkbookReader"));
    const int selected = freexl_select_active_worksheet(m_handle, static_cast<unsigned short>(sheet));
    if (selected != FREEXL_OK)
        fail(selected, m_path);
    unsigned int rows = 0;
    unsigned short columns = 0;
    const int measured = freexl_worksheet_dimensions(m_handle, &rows, &columns);
    if (measured != FREEXL_OK)
        fail(measured, m_path);
    m_activeSheet = sheet;
    m_rows = rows;
    m_columns = columns;
}

QString WorkbookReader::cellText(int sheet, int row, int column)
{
    selectSheet(sheet);
    if (row < 1 || column < 1 || unsigned(row) > m_rows || unsigned(column) > m_columns)
        return {};
    FreeXL_CellValue cell;
    const int read = freexl_get_cell_value(m_handle, unsigned(row - 1), static_cast<unsigned short>(column - 1), &cell);
    if (read != FREEXL_OK)
        fail(read, m_path);
    switch (cell.type) {
    case FREEXL_CELL_INT: return QString::number(cell.value.int_value);
    case FREEXL_CELL_DOUBLE: return numberText(cell.value.double_value);
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
    default: return {};
    }
}
