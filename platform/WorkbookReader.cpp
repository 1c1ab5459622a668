/*
 * Opens an old-format workbook from a path or from bytes already in memory, keeps its sheet names
 * and path, and answers cell and used-area queries through one guard. open checks that the file
 * exists, can be opened and fits the size limit, then hands its bytes to openBytes. Both close the
 * previous workbook first, so a failed open leaves the reader closed. Every XlsReadError from the
 * parser, whether on opening or on a later read, becomes RuntimeError 1004 with a message that
 * names the file and gives a reason.
 */
#include "platform/WorkbookReader.h"
#include "platform/BiffWorkbook.h"
#include "platform/RuntimeError.h"

#include <QFile>
#include <QFileInfo>

namespace {

// What the spreadsheet application reported for a workbook it could not read.
constexpr long WorkbookUnreadable = 1004;
// Raised when the path is not a regular file or cannot be opened for reading.
constexpr long PermissionDenied = 70;

// Gives the clause that follows "cannot be read:"; the return after the switch covers a value
// outside the listed reasons.
QString reasonOf(XlsReadError::Reason reason)
{
    using Reason = XlsReadError::Reason;
    switch (reason) {
    case Reason::NotWorkbook: return QStringLiteral("the file is not an Excel 97-2003 workbook");
    case Reason::NewerFormat:
        return QStringLiteral("it is a workbook of Excel 2007 or later (.xlsx); save it as an Excel 97-2003 workbook first");
    case Reason::TooOld:
        return QStringLiteral("it was saved by Excel 4.0 or older, a format too old to be read; save it as an Excel "
                              "97-2003 workbook first");
    case Reason::Encrypted: return QStringLiteral("it is encrypted with a password");
    case Reason::DefaultPassword:
        return QStringLiteral("it is protected with Excel's default password; open it in Excel and save it again "
                              "without protection first");
    case Reason::NoWorkbook: return QStringLiteral("the file holds no Excel workbook");
    case Reason::CutShort: return QStringLiteral("the file is damaged or cut short");
    case Reason::Damaged: return QStringLiteral("the workbook is damaged");
    case Reason::CharacterSet: return QStringLiteral("the workbook uses a character set that cannot be read");
    case Reason::TooLarge: return QStringLiteral("the file is too large to be an Excel 97-2003 workbook");
    }
    return QStringLiteral("the workbook is damaged");
}

// Example: TooLarge for "a.xls" gives "The workbook [a.xls] cannot be read: the file is too large
// to be an Excel 97-2003 workbook."
RuntimeError unreadable(const QString &path, XlsReadError::Reason reason)
{
    return RuntimeError(WorkbookUnreadable,
                        QStringLiteral("The workbook [%1] cannot be read: %2.").arg(path, reasonOf(reason)),
                        QStringLiteral("WorkbookReader"));
}

} // namespace

WorkbookReader::WorkbookReader() = default;
WorkbookReader::~WorkbookReader() = default;

void WorkbookReader::open(const QString &path)
{
    // Closing first means any throw below leaves no workbook open, not the previous one.
    close();
    const QFileInfo info(path);
    if (!info.exists())
        throw RuntimeError(ErrorNumber::FileNotFound, QStringLiteral("File not found"), QStringLiteral("WorkbookReader"));
    QFile file(path);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        throw RuntimeError(PermissionDenied, QStringLiteral("Permission denied"), QStringLiteral("WorkbookReader"));
    // Checked before reading, so an oversized file is never loaded; openBytes checks again for
    // callers that pass bytes directly.
    if (file.size() > MaxFileBytes)
        throw unreadable(path, XlsReadError::Reason::TooLarge);
    openBytes(file.read(file.size()), path);
}

void WorkbookReader::openBytes(const QByteArray &bytes, const QString &path)
{
    close();
    if (bytes.size() > MaxFileBytes)
        throw unreadable(path, XlsReadError::Reason::TooLarge);
    try {
        // Built in a local and moved in only after sheetNames succeeds, so m_book, m_path and
        // m_sheetNames are either all set or all empty.
        auto book = std::make_unique<BiffWorkbook>(bytes);
        m_sheetNames = book->sheetNames();
        m_book = std::move(book);
        m_path = path;
    } catch (const XlsReadError &e) {
        // Uses the caller's path, because m_path is still empty at this point.
        throw unreadable(path, e.reason);
    }
}

void WorkbookReader::close()
{
    m_book.reset();
    m_path.clear();
    m_sheetNames.clear();
}

template<typename Read>
auto WorkbookReader::fromSheet(int sheet, Read read)
{
    if (!m_book)
        throw RuntimeError(ErrorNumber::ObjectVariableNotSet, QStringLiteral("Object variable or With block variable not set"),
                           QStringLiteral("WorkbookReader"));
    // Sheet numbers run from 0 to the cached name count minus 1; row and column are not checked
    // here.
    if (sheet < 0 || sheet >= m_sheetNames.size())
        throw RuntimeError(ErrorNumber::SubscriptOutOfRange, QStringLiteral("Subscript out of range"),
                           QStringLiteral("WorkbookReader"));
    try {
        // Errors that the parser raises while reading a sheet are mapped with the path that was
        // stored at open.
        return read(*m_book);
    } catch (const XlsReadError &e) {
        throw unreadable(m_path, e.reason);
    }
}

QString WorkbookReader::cellText(int sheet, int row, int column)
{
    return fromSheet(sheet, [&](BiffWorkbook &book) { return book.cellText(sheet, row, column); });
}

int WorkbookReader::usedRows(int sheet)
{
    return fromSheet(sheet, [&](BiffWorkbook &book) { return book.usedRows(sheet); });
}

int WorkbookReader::usedColumns(int sheet)
{
    return fromSheet(sheet, [&](BiffWorkbook &book) { return book.usedColumns(sheet); });
}
