#include "files/LabelFile.h"

#include "core/GlobalSettings.h"
#include "core/LabelLimit.h"
#include "core/OutOfMemory.h"
#include "core/SettingsKeys.h"
#include "document/LayoutFitting.h"
#include "files/FileErrors.h"
#include "files/FileState.h"
#include "files/Progress.h"
#include "files/SaveRoad.h"
#include "platform/MessageBox.h"
#include "platform/RuntimeError.h"
#include "platform/TextCodec.h"
#include "platform/Values.h"
#include "platform/WorkbookReader.h"
#include "printing/Margins.h"
#include "settings/SettingsStore.h"

#include <QFile>
#include <QFileInfo>

#include <limits>


namespace {

constexpr QChar Comma = u',';
constexpr QChar Quote = u'"';
const QString CrLf = QStringLiteral("\r\n");
const QString PastEndOfFile = QStringLiteral("Input past end of file");
const QString FileNotFound = QStringLiteral("File not found");
const QString NulInLine = QStringLiteral("The line holds a NUL byte");
const QString QuoteNeverClosed = QStringLiteral("A quoted value is never closed");

QString neverClosedAt(int32_t line)
{
    return QStringLiteral("Line %1 of the file opens a quoted value that is never closed; it runs to the end of the "
                          "file.")
        .arg(line);
}

// ---- values of a line ---------------------------------------------------------------

bool needsQuotes(const QString &value) { return value.contains(Comma) || value.contains(Quote); }

// A value as it can be written on one line of the file.
QString oneLine(const QString &value)
{
    // Most values hold no line break or NUL and are returned unchanged.
    if (!value.contains(u'\r') && !value.contains(u'\n') && !value.contains(QChar(0)))
        return value;
    QString text = value;
    // A CR LF pair goes first, so it becomes one space rather than two; "a\r\nb" gives "a b".
    // Every record must stay on one line of the file.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    text.remove(QChar(0));
    return text;
}

// Quotes are added only when the value holds a comma or a quote, and each quote inside is doubled:
// a,b is written "a,b" and say "hi" is written "say ""hi""", which quotedValue reads back
// unchanged.
void appendField(QString &line, const QString &value)
{
    const QString text = oneLine(value);
    if (!needsQuotes(text)) {
        line += text;
        return;
    }
    line += Quote;
    for (QChar c : text) {
        if (c == Quote)
            line += Quote;
        line += c;
    }
    line += Quote;
}

// A value in double quotes that begins at `from`: its text and the index after the
// closing quote, when the quote closes right before a comma or the end of the line. A
// value that grows beyond maxLength is not taken: the caller learns it from the length.
std::optional<std::pair<QString, qsizetype>> quotedValue(const QString &line, qsizetype from, qsizetype maxLength)
{
    QString value;
    qsizetype i = from + 1;
    // The value may grow to maxLength + 1 characters; one more than the limit is enough for the
    // caller to see it is too long.
    while (i < line.size() && value.size() <= maxLength) {
        if (line[i] == Quote) {
            // Two quotes in a row stand for one quote in the value and keep it open.
            if (i + 1 < line.size() && line[i + 1] == Quote) {
                value += Quote;
                i += 2;
                continue;
            }
            // A closing quote followed by anything other than a comma or the line's end is
            // refused, and splitFields then takes the text from the opening quote to the next
            // comma as it stands, quotes included.
            if (i + 1 == line.size() || line[i + 1] == Comma)
                return std::make_pair(value, i + 1);
            return std::nullopt;
        }
        value += line[i++];
    }
    // A too-long value is returned with the line's end as its next index, so the split stops
    // there.
    if (value.size() > maxLength)
        return std::make_pair(value, line.size());
    // The line ended with the quote still open; the caller falls back to the plain split.
    return std::nullopt;
}

// The first `count` values of a line. Only those are taken, so a line of many values costs
// no more; and a value longer than maxLength ends the split with that value cut to
// maxLength + 1 characters, so that a huge value is never copied whole.
QStringList splitFields(const QString &line, int count, qsizetype maxLength)
{
    QStringList values;
    values.reserve(count);
    const qsizetype n = line.size();
    qsizetype i = 0;
    while (values.size() < count) {
        if (i < n && line[i] == Quote) {
            if (const auto quoted = quotedValue(line, i, maxLength)) {
                values.append(quoted->first);
                i = quoted->second;
                // Stops after a quoted value that ends the line or is too long; otherwise the
                // index is on the comma after the closing quote.
                if (i >= n || quoted->first.size() > maxLength)
                    break;
                ++i; // the comma
                continue;
            }
        }
        qsizetype comma = line.indexOf(Comma, i);
        const qsizetype end = comma < 0 ? n : comma;
        // Plain values run to the next comma or the line's end and are cut to maxLength + 1
        // characters.
        values.append(line.mid(i, std::min(end - i, maxLength + 1)));
        // No comma left means the line's last value was taken.
        if (comma < 0 || end - i > maxLength)
            break;
        i = comma + 1;
    }
    // Missing values become empty strings: "a,b" split into 3 gives "a", "b" and "". An empty line
    // gives three empty values.
    values.resize(count);
    return values;
}

// ---- records ---------------------------------------------------------------------

// How a line leaves the quoted values of its record. A value is quoted when it begins with
// a double quote; inside it two quotes stand for one and a single quote closes it, and
// whatever follows the closing quote up to the next comma is still that value. Quotes and
// commas are the same bytes in UTF-8 and in Windows-1252, so the bytes are scanned as
// they stand, each once.
struct Quotes
{
    bool open = false;       // a quoted value is open at the end of the line
    bool openedHere = false; // and its opening quote is on this line
};

Quotes quotesAfter(QByteArrayView line, bool openBefore)
{
    // Only the open state carries over from the previous line; openedHere is set when a quote
    // opens on this one.
    Quotes quotes{openBefore, false};
    const qsizetype n = line.size();
    qsizetype i = 0;
    for (;;) {
        if (!quotes.open) { // a value begins at i
            // An unquoted value: skip to the next comma, or the line ends with no quote open.
            if (i >= n || line[i] != '"') {
                const qsizetype comma = line.indexOf(',', i);
                if (comma < 0)
                    return quotes;
                i = comma + 1;
                continue;
            }
            // An opening quote starts a value on this line.
            quotes = {true, true};
            ++i;
        }
        // No further quote: the value stays open past the line's end.
        const qsizetype quote = line.indexOf('"', i);
        if (quote < 0)
            return quotes;
        // A doubled quote is text inside the value; both are stepped over.
        if (quote + 1 < n && line[quote + 1] == '"') {
            i = quote + 2;
            continue;
        }
        // The closing quote ends the value, but any text up to the next comma still belongs to it,
        // so the scan goes on after that comma.
        quotes.open = false;
        const qsizetype comma = line.indexOf(',', quote + 1);
        if (comma < 0)
            return quotes;
        i = comma + 1;
    }
}

// Line counts are 64-bit; numbers beyond the int32_t range are clamped to INT32_MAX.
int32_t lineNumberOf(qint64 line) { return int32_t(std::min<qint64>(line, INT32_MAX)); }

// ---- the header --------------------------------------------------------------------

using Test = bool (*)(const QString &);

struct HeaderField
{
    // The settings section and key the value is read from or stored to.
    QString section;
    QString key;
    // What the writer uses when the key is not stored.
    QString writerDefault;
    Test writerTest;       // nullptr: written as read
    // What the writer puts in place of a value its test refuses or that is too long.
    QString writerFallback;
    Test readerTest;       // nullptr: stored as read
    // What the reader stores in place of a value its test refuses.
    QString readerFallback;
    // When set the value is trimmed and no test is applied.
    bool readerTrims = false;
};

// The section names are taken from the setting keys themselves, so header and settings cannot
// disagree on them.
const QString Settings = KeyOf(Setting::OptType).section;
const QString FontSettings = KeyOf(FontSetting::Name, 1).section;

// The fields of header line 2 to 6, in their order on the line.
QList<HeaderField> headerLine(int line)
{
    switch (line) {
    // Printer, stationery type, layout and number of fields. Layout and number of fields are
    // tested only on writing; LayoutAfterHeader checks the layout when it is used.
    case 2:
        return {
            {Settings, KeyOf(Setting::Printer).name, {}, nullptr, {}, nullptr, {}},
            {Settings, KeyOf(Setting::StationeryType).name, {}, IsValidStationeryType, {}, IsValidStationeryType,
             KeyOf(Setting::StationeryType).defaultValue},
            {Settings, KeyOf(Setting::OptType).name, {}, IsValidOptType, {}, nullptr, {}},
            {Settings, KeyOf(Setting::NoOfFields).name, {}, IsValidNoOfFields, {}, nullptr, {}},
        };
    // Left and top margins; a margin that fails IsMarginText is written and read as "0".
    case 3:
        return {
            {Settings, KeyOf(Setting::MarginValueLeft).name, QStringLiteral("0"), IsMarginText, QStringLiteral("0"),
             IsMarginText, QStringLiteral("0")},
            {Settings, KeyOf(Setting::MarginValueTop).name, QStringLiteral("0"), IsMarginText, QStringLiteral("0"),
             IsMarginText, QStringLiteral("0")},
        };
    default: {
        const int n = line - 3;
        const QString align = KeyOf(FontSetting::HorizontalAlignment, n).defaultValue;
        const QString False = QStringLiteral("False");
        auto key = [&](FontSetting setting) { return KeyOf(setting, n).name; };
        return {
            {FontSettings, key(FontSetting::Name), {}, nullptr, {}, nullptr, {}, true},
            {FontSettings, key(FontSetting::Size), {}, IsNumeric, {}, IsNumeric, QStringLiteral("10")},
            {FontSettings, key(FontSetting::Bold), {}, IsBoolean, {}, IsBoolean, False},
            {FontSettings, key(FontSetting::Italic), {}, IsBoolean, {}, IsBoolean, False},
            {FontSettings, key(FontSetting::Underline), {}, IsBoolean, {}, IsBoolean, False},
            {FontSettings, key(FontSetting::HorizontalAlignment), align, IsValidHAlign, align, IsValidHAlign, align},
            {FontSettings, key(FontSetting::VerticalAlignment), QStringLiteral("1"), IsValidVAlign, QStringLiteral("1"),
             IsValidVAlign, QStringLiteral("1")},
        };
    }
    }
}

QString readerValue(const HeaderField &field, const QString &read)
{
    // A trimming field takes whatever text it finds.
    if (field.readerTrims)
        return Trim(read);
    if (field.readerTest && !field.readerTest(read))
        return field.readerFallback;
    return read;
}

// A value the reader would refuse is never written: it would cost the whole header.
// storeDefaults: a missing key is stored with its default, as a save does.
QString writerValue(const HeaderField &field, bool storeDefaults)
{
    // With storeDefaults a missing key is read through ReadSetting, which stores it with its
    // default as a save does; otherwise the stored value or the default is taken without touching
    // the settings.
    const QString value = storeDefaults ? ReadSetting(g_sAppName, field.section, field.key, field.writerDefault)
                                        : ReadStoredSetting(g_sAppName, field.section, field.key)
                                              .value_or(field.writerDefault);
    // The length is that of the value as it will be written, after line breaks become spaces; the
    // reader marks a header bad when a value is longer than MaxHeaderValue.
    if ((field.writerTest && !field.writerTest(value)) || oneLine(value).size() > MaxHeaderValue)
        return field.writerFallback;
    return value;
}

// An invalid layout text gives layout 0.
int16_t validLayout(const QString &text) { return IsValidOptType(text) ? CInt(text) : int16_t(0); }

// ---- version test -------------------------------------------------------------------

// The first line of a text file, as bytes; nothing for an empty file.
std::optional<QByteArray> firstLineOf(QFile &file)
{
    // Bytes are taken one by one up to a line end or MaxTextFileBytes bytes, so a file with no
    // line break is never read beyond that.
    QByteArray line;
    char c = 0;
    bool any = false;
    while (line.size() < MaxTextFileBytes && file.getChar(&c)) {
        any = true;
        if (c == '\r' || c == '\n')
            break;
        line.append(c);
    }
    // Only a file with no byte at all has no first line; one starting with a line break gives an
    // empty line.
    if (!any)
        return std::nullopt;
    return line;
}

bool testVersion(int version, const QString &p_sFile, bool p_bWorkbook, bool p_bSheet, const Worksheet *p_oSheet)
{
    // Only a missing sheet or a missing file sets g_bError; the other failures show their box and
    // return false.
    g_bError = false;
    const QString calledFrom = QStringLiteral("Called form Function:TestVersion%1").arg(version);
    QString text;
    if (p_bWorkbook) {
        // A workbook without a chosen sheet leaves the text empty and answers false without a
        // message.
        if (p_bSheet) {
            if (!p_oSheet || !p_oSheet->workbook) {
                ShowTrappedError(QStringLiteral("Vandrels could not read the information."), calledFrom);
                g_bError = true;
            } else {
                try {
                    // The version is read from cell A1, trimmed and in capitals.
                    text = Trim(p_oSheet->cellText(1, 1)).toUpper();
                } catch (const RuntimeError &e) {
                    ShowTrappedError(e, calledFrom);
                }
            }
        }
    } else {
        QFile file(p_sFile);
        if (!file.exists()) {
            ShowTrappedError(FileNotFound, calledFrom);
            g_bError = true;
            return false;
        }
        if (!file.open(QIODevice::ReadOnly)) {
            ShowTrappedError(QStringLiteral("Permission denied"), calledFrom);
            return false;
        }
        const std::optional<QByteArray> line = firstLineOf(file);
        if (!line) {
            ShowTrappedError(PastEndOfFile, calledFrom);
            return false;
        }
        text = DecodeLine(*line);
    }
    return NamesVersion(text, version);
}

// A worksheet row counts as empty when its columns A to D hold nothing but blanks.
bool isEmptyRow(const Worksheet &sheet, int32_t row)
{
    // Columns 1 to 4 are looked at; any non-blank cell makes the row hold data.
    for (int column = 1; column <= 4; ++column)
        if (!Trim(sheet.cellText(row, column)).isEmpty())
            return false;
    return true;
}

// A cell's text as a label takes it: on one line.
QString labelText(const Worksheet &sheet, int32_t row, int column)
{
    try {
        return oneLine(sheet.cellText(row, column));
    } catch (const RuntimeError &) {
        // The RuntimeError is caught here, so one bad cell never stops the other fields or rows.
        return {}; // a cell that cannot be read leaves its field empty
    }
}

// Counts the slots of the text file after its header (or of the worksheet) in whole pages
// of the layout the header leaves, then reads them.
void readSlots(LabelFileContents &contents, LineReader *file, const Worksheet *sheet, bool sheetChosen,
               int16_t storedLayout)
{
    // No header for an import or a worksheet.
    const DocumentHeader *header = contents.header ? &*contents.header : nullptr;
    int32_t labelsPerPage = 0;
    // The layout the header names wins over the stored one, since the header's settings are stored
    // only after the read.
    GetLabelsPerPage(LayoutAfterHeader(header, storedLayout), labelsPerPage);
    {
        ProgressTask counting(QStringLiteral("Calculating the number of labels.  Please standby..."));
        counting.hideAtEnd();
        // With a header the first six records are not labels, hence offset -6. No reader means a
        // worksheet, passed as the workbook flag.
        contents.slotCount = GetNumberOfLables(file, header ? -6 : 0, sheet, sheetChosen, !file,
                                               int16_t(labelsPerPage), contents.pages);
    }
    // No slots (nothing to read, or a count the limits refused) leaves the arrays untouched.
    if (contents.slotCount == 0)
        return;
    for (TextArray *a : {&contents.fieldA, &contents.fieldB, &contents.fieldC})
        a->redim(1, contents.slotCount);
    MemoryCheckpoint(MemoryUse::Reading);
    const int32_t badLines = LoadData(file, sheet, !file, sheetChosen, 1, contents.fieldA, contents.fieldB,
                                      contents.fieldC, contents.slotCount);
    // Bad record lines or a header that was refused both mark the contents as read with errors.
    contents.readWithErrors = badLines > 0 || (header && header->bad);
}

} // namespace

// ---- public -------------------------------------------------------------------------

std::optional<QString> LineReader::next()
{
    QByteArrayView bytes;
    if (!m_lines.nextBytes(bytes))
        return std::nullopt;
    // The record's first line number, for the messages that name a line.
    m_recordLine = lineNumberOf(m_lines.taken());
    QString record = DecodeLine(bytes);
    // Each record starts outside any quoted value.
    Quotes quotes = quotesAfter(bytes, false);
    int32_t openedOn = m_recordLine;
    // A line break inside a quoted value joins the next line with one space, as oneLine writes it.
    while (quotes.open) {
        if (!m_lines.nextBytes(bytes)) {
            m_unclosedQuote = openedOn;
            // The closing quote added here lets the split close the value; the line of the quote
            // that opened it is kept for the messages.
            record += Quote; // the end of the file closes it
            break;
        }
        record += u' ';
        record += DecodeLine(bytes);
        quotes = quotesAfter(bytes, true);
        if (quotes.openedHere)
            openedOn = lineNumberOf(m_lines.taken());
    }
    return record;
}

int32_t LineReader::lineCount() const
{
    // The count is made once, over all the bytes from their start whatever has been read, and
    // kept.
    if (m_count < 0) {
        ByteLines lines(m_bytes);
        qint64 records = 0;
        bool open = false;
        QByteArrayView bytes;
        while (lines.nextBytes(bytes)) {
            // A line is a new record only when no quote was open before it: three lines whose
            // first opens a quote closed on the second are two records.
            records += open ? 0 : 1;
            open = quotesAfter(bytes, open).open;
        }
        m_count = lineNumberOf(records);
    }
    return m_count;
}

int16_t CountFields(const QString &p_sLine)
{
    // Commas inside quoted values count too, so "a,b,c" gives 3 and "\"a,b\"" gives 2. Callers use
    // it only to refuse lines of more than 32767 values, as Overflow.
    const qsizetype count = 1 + p_sLine.count(Comma);
    if (count > 32767)
        throw RuntimeError(ErrorNumber::Overflow, QStringLiteral("Overflow"));
    return int16_t(count);
}

QStringList SplitFields(const QString &line, int count)
{
    // No value is cut; the limit is one below the maximum so that maxLength + 1 does not overflow.
    return splitFields(line, count, std::numeric_limits<qsizetype>::max() - 1);
}

TextFile ReadTextFile(const QString &path, bool keepBytes)
{
    TextFile result;
    const QFileInfo info(path);
    if (!info.exists()) {
        // Each problem leaves bytes empty; only a read without a problem fills them, and only with
        // keepBytes.
        result.problem = TextFile::Problem::NotFound;
        result.errorNumber = ErrorNumber::FileNotFound;
        result.errorDescription = FileNotFound;
        return result;
    }
    // A file larger than the limit is refused before it is opened or read.
    if (info.isFile() && info.size() > MaxTextFileBytes) {
        result.problem = TextFile::Problem::TooLarge;
        return result;
    }
    QFile file(path);
    // A path that exists but is not a regular file, such as a folder, counts as unreadable.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        result.problem = TextFile::Problem::Unreadable;
        // The number and the text of the message depend on whether the open failed for
        // permissions.
        result.errorNumber = file.error() == QFileDevice::PermissionsError ? 70 : 75;
        result.errorDescription =
            result.errorNumber == 70 ? QStringLiteral("Permission denied") : QStringLiteral("Path/File access error");
        return result;
    }
    // One byte more than the limit is asked for, so a file that grew after its size was taken is
    // still seen as too large.
    QByteArray bytes = file.read(MaxTextFileBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        result.problem = TextFile::Problem::Unreadable;
        result.errorNumber = 57;
        result.errorDescription = QStringLiteral("Device I/O error");
        return result;
    }
    if (bytes.size() > MaxTextFileBytes) {
        result.problem = TextFile::Problem::TooLarge;
        return result;
    }
    if (keepBytes)
        result.bytes = std::move(bytes);
    return result;
}

void ShowTextFileProblem(const TextFile &file, const QString &path, const QString &calledFrom)
{
    switch (file.problem) {
    // No problem, no box.
    case TextFile::Problem::None: return;
    case TextFile::Problem::TooLarge:
        MsgBox(QStringLiteral("The file: [") + path + QStringLiteral("] is too large to be a Vandrels file."),
               Msg::Critical, g_sAppName);
        return;
    case TextFile::Problem::NotFound:
    // The stored description is shown with the caller's place.
    case TextFile::Problem::Unreadable: ShowTrappedError(file.errorDescription, calledFrom); return;
    }
}

bool TestVersion7(const QString &p_sFile, bool p_bWorkbook, bool p_bSheet, const Worksheet *p_oSheet)
{
    return testVersion(7, p_sFile, p_bWorkbook, p_bSheet, p_oSheet);
}

bool TestVersion8(const QString &p_sFile, bool p_bWorkbook, bool p_bSheet, const Worksheet *p_oSheet)
{
    return testVersion(8, p_sFile, p_bWorkbook, p_bSheet, p_oSheet);
}

bool NamesVersion(const QString &firstLine, int version)
{
    // Case does not matter, and the version name may stand anywhere in the line, with or without a
    // space before the number.
    const QString text = firstLine.toUpper();
    const QString n = QString::number(version);
    return text.contains(QStringLiteral("VERSION") + n) || text.contains(QStringLiteral("VERSION ") + n);
}

DocumentHeader ReadHeader(LineReader &file)
{
    const QString calledFrom = QStringLiteral("Called form Sub:OpenFile");
    DocumentHeader header;
    const std::optional<QString> first = file.next();
    // An empty file has no header; complete false stops the caller from reading labels.
    if (!first) {
        ShowTrappedError(PastEndOfFile, calledFrom);
        header.complete = false;
        return header;
    }
    // A first line whose first value does not begin with "VERSION" gives a header with no values;
    // that line has still been taken.
    if (SplitFields(*first, 1).constFirst().left(7).toUpper() != QLatin1String("VERSION"))
        return header;

    // A quote the file never closes took every line after it.
    const auto neverClosed = [&file] {
        // Adds the line of the quote that ran to the end of the file, when there is one.
        return file.unclosedQuoteLine() > 0 ? u'\n' + neverClosedAt(file.unclosedQuoteLine()) : QString();
    };
    for (int line = 2; line <= 6; ++line) {
        const std::optional<QString> text = file.next();
        if (!text) {
            // Nothing of a header cut short is kept: its values would go to the wrong keys.
            if (!header.bad || file.unclosedQuoteLine() == 0) // else its line said so
                ShowTrappedError(PastEndOfFile, calledFrom + neverClosed());
            // Values of a cut-short header would be stored under the wrong keys, so none are kept
            // and complete false stops the labels being read.
            header.values.clear();
            header.complete = false;
            return header;
        }
        if (header.bad)
            continue; // the rest of the header is only taken, so that the labels start after it
        const QList<HeaderField> fields = headerLine(line);
        QString problem;
        QStringList values;
        try {
            // A NUL makes the line a problem, but the other checks still run.
            if (text->contains(QChar(0)))
                problem = NulInLine;
            // Only the Overflow this may throw matters; the count is not used.
            CountFields(*text);
            // Values are cut at MaxHeaderValue + 1 characters, so a value that is too long shows
            // by its length.
            values = splitFields(*text, int(fields.size()), MaxHeaderValue);
            for (const QString &value : std::as_const(values))
                if (value.size() > MaxHeaderValue)
                    problem = QStringLiteral("A header value is longer than %1 characters").arg(MaxHeaderValue);
        } catch (const RuntimeError &e) {
            problem = e.description;
        }
        // A header line that took the rest of the file with an open quote is refused too.
        if (problem.isEmpty() && file.unclosedQuoteLine() > 0)
            problem = QuoteNeverClosed;
        // Any problem on any header line drops every value, even those of earlier lines: the
        // header is used whole or not at all.
        if (!problem.isEmpty()) {
            ShowTrappedError(problem, calledFrom
                                          + QStringLiteral("\nLine %1 of the file cannot be a header line; no setting "
                                                           "of the header is used.")
                                                .arg(file.lineNumber())
                                          + neverClosed());
            header.values.clear();
            header.bad = true;
            continue;
        }
        // Values go in the table's order; extra values on a line are ignored and missing ones
        // arrive empty and then meet the reader's test.
        for (qsizetype i = 0; i < fields.size(); ++i)
            header.values.append({fields[i].section, fields[i].key, readerValue(fields[i], values[i])});
    }
    return header;
}

void StoreHeader(const DocumentHeader &header)
{
    // A bad or cut-short header has no values, so nothing is stored.
    for (const HeaderValue &v : header.values)
        SaveSetting(g_sAppName, v.section, v.key, v.value);
}

int16_t LayoutAfterHeader(const DocumentHeader *header, int16_t storedLayout)
{
    // Only a header that kept its values names a layout; its text is trimmed and checked, giving 0
    // when it is not a layout.
    if (header)
        for (const HeaderValue &v : header->values)
            if (v.section == Settings && v.key == KeyOf(Setting::OptType).name)
                return validLayout(Trim(v.value));
    // An import, a worksheet or a header without values uses the stored layout.
    return storedLayout;
}

int16_t StoredLayout()
{
    return validLayout(ReadKey(KeyOf(Setting::OptType)));
}

int32_t CountWorksheetRows(const Worksheet &sheet)
{
    // Every cell is at hand, so the data end at the last row that is not empty, however
    // many empty rows lie between it and the rows above.
    try {
        // Counts down from the last used row, so a sheet of only blank rows gives 0.
        for (int32_t row = sheet.usedRows(); row > 0; --row)
            if (!isEmptyRow(sheet, row))
                return row;
    } catch (const RuntimeError &) { // a sheet that cannot be read has no rows to read
    }
    return 0;
}

int32_t GetNumberOfLables(const LineReader *p_oFile, int32_t p_lOffset, const Worksheet *p_oSheet, bool p_bSheet,
                          bool p_bWorkbook, int16_t labelsPerPage, int16_t &pages)
{
    g_bError = false;
    // Every early return leaves pages 0.
    pages = 0;
    int32_t count = 0;
    // Records of the text file, rows of the chosen worksheet, or 0 when neither is there.
    if (!p_bWorkbook)
        count = p_oFile ? p_oFile->lineCount() : 0;
    else if (p_bSheet && p_oSheet)
        count = CountWorksheetRows(*p_oSheet);
    const QString calledFrom = QStringLiteral("Called form Function:GetNumberOfLables");
    // A layout with no labels per page cannot be divided into pages; the box says so and no slots
    // are read.
    if (labelsPerPage <= 0) {
        ShowTrappedError(QStringLiteral("Division by zero"), calledFrom);
        return 0;
    }
    // The offset takes out the header's records: 20 records with a header leave 14 labels.
    const double total = double(count) + p_lOffset;
    const std::optional<int16_t> whole = ToInt16(PageCountOf(total, labelsPerPage));
    // A page count outside the int16_t range, or pages times labels per page above kLabelLimit, is
    // refused as Overflow.
    if (!whole || int32_t(*whole) * labelsPerPage > kLabelLimit) {
        ShowTrappedError(QStringLiteral("Overflow"), calledFrom);
        return 0;
    }
    // Fewer records than the header takes give a negative total; the page count is kept at no less
    // than 0.
    pages = std::max<int16_t>(*whole, 0);
    // The slots fill whole pages, so the last page's spare slots read as empty records.
    return int32_t(pages) * labelsPerPage;
}

int32_t LoadData(LineReader *p_oFile, const Worksheet *p_oSheet, bool p_bWorkbook, bool p_bSheet, int32_t p_lLine,
                 TextArray &p_asFieldA, TextArray &p_asFieldB, TextArray &p_asFieldC, int32_t p_lCount)
{
    g_bError = false;
    const WaitCursor wait;
    ProgressTask progress(QStringLiteral("Loading data.  Please standby..."), 1, p_lCount, 1);

    if (p_bWorkbook) {
        progress.setText(QStringLiteral("Importing Microsoft Excel Worksheet.  Please standby ..."));
        const bool sheet = p_bSheet && p_oSheet && p_oSheet->workbook;
        for (int32_t i = 1; i <= p_lCount; ++i) {
            // Slot i reads row p_lLine + i - 1: from row 1, slot 1 is row 1.
            const int32_t row = p_lLine + i - 1;
            try {
                // Without a readable sheet every field is left empty.
                p_asFieldA[i] = sheet ? labelText(*p_oSheet, row, 1) : QString();
                p_asFieldB[i] = sheet ? labelText(*p_oSheet, row, 2) : QString();
                p_asFieldC[i] = sheet ? labelText(*p_oSheet, row, 3) : QString();
            } catch (const RuntimeError &) {
            }
            progress.step(i);
        }
        // A worksheet read never counts bad lines.
        return 0;
    }

    // A line that cannot be read whole costs its own label nothing more than what it
    // cannot hold, a line holding a NUL byte (no text) costs its own label, and the labels
    // after them nothing at all.
    struct BadLines
    {
        int32_t count = 0;
        int32_t first = 0;
        QString problem;
        // Only the first line and its problem are kept for the message; count goes on for every
        // line.
        void note(int32_t line, const QString &what)
        {
            if (count++ == 0) {
                first = line;
                problem = what;
            }
        }
    } unreadable, withNul, unclosed;
    // An unclosed quote the header already met was reported by ReadHeader and is not reported
    // again here.
    const bool quoteOpenBefore = p_oFile && p_oFile->unclosedQuoteLine() > 0; // the header's, reported with it
    const QString emptySlot = QStringLiteral(",,");
    for (int32_t i = 1; i <= p_lCount; ++i) {
        // Past the end of the file, each remaining slot reads as ",", giving three empty values.
        const std::optional<QString> line = p_oFile ? p_oFile->next() : std::nullopt;
        const QString &text = line ? *line : emptySlot;
        // Only a line read from the file can hold a NUL, so p_oFile is set whenever this branch
        // runs.
        if (text.contains(QChar(0))) {
            withNul.note(p_oFile->lineNumber(), NulInLine);
            p_asFieldA[i].clear();
            p_asFieldB[i].clear();
            p_asFieldC[i].clear();
            progress.step(i);
            continue;
        }
        try {
            // A line of more than 32767 values is noted, but its first three values are still
            // taken below.
            CountFields(text);
        } catch (const RuntimeError &e) {
            unreadable.note(p_oFile->lineNumber(), e.description);
        }
        // Values after the third are dropped.
        const QStringList fields = SplitFields(text, 3);
        p_asFieldA[i] = fields[0];
        p_asFieldB[i] = fields[1];
        p_asFieldC[i] = fields[2];
        progress.step(i);
    }
    // The quote the last record opened and never closed is reported at the line where it opened.
    if (p_oFile && !quoteOpenBefore && p_oFile->unclosedQuoteLine() > 0)
        unclosed.note(p_oFile->unclosedQuoteLine(), QuoteNeverClosed);
    // "Line 7 of the file and 2 later lines <verb>", or the first line alone.
    const auto lines = [](const BadLines &bad, const char *one, const char *many) {
        if (bad.count == 1)
            return QStringLiteral("Line %1 of the file ").arg(bad.first) + QLatin1String(one);
        return QStringLiteral("Line %1 of the file and %2 later %3 ")
                   .arg(bad.first)
                   .arg(bad.count - 1)
                   .arg(bad.count == 2 ? QStringLiteral("line") : QStringLiteral("lines"))
               + QLatin1String(many);
    };
    QStringList which;
    if (unreadable.count > 0)
        which << lines(unreadable, "could not be read whole; its label keeps the line's first three values.",
                       "could not be read whole; each of their labels keeps its line's first three values.");
    if (withNul.count > 0)
        which << lines(withNul, "holds a NUL byte; its label is left empty.",
                       "hold NUL bytes; their labels are left empty.");
    if (unclosed.count > 0)
        which << neverClosedAt(unclosed.first);
    if (!which.isEmpty()) {
        // The box's description is the problem of the kind whose first line comes earliest; all
        // kinds are listed below it.
        const BadLines *first = nullptr;
        for (const BadLines *kind : {&unreadable, &withNul, &unclosed})
            if (kind->count > 0 && (!first || kind->first < first->first))
                first = kind;
        ShowTrappedError(first->problem, QStringLiteral("Called form Sub:LoadData\n") + which.join(u'\n'));
    }
    // The total decides whether readSlots marks the contents as read with errors.
    return unreadable.count + withNul.count + unclosed.count;
}

LabelFileContents ReadLabelText(QByteArray bytes, bool p_bImport, int16_t storedLayout)
{
    LabelFileContents contents;
    LineReader file(std::move(bytes));
    // An import has no header; its labels start on the first line.
    if (!p_bImport) {
        contents.header = ReadHeader(file);
        // A header cut short leaves the contents with no slots read.
        if (!contents.header->complete)
            return contents;
    }
    readSlots(contents, &file, nullptr, false, storedLayout);
    return contents;
}

LabelFileContents ReadLabelSheet(const Worksheet *p_oSheet, bool p_bSheet, int16_t storedLayout)
{
    LabelFileContents contents;
    readSlots(contents, nullptr, p_oSheet, p_bSheet, storedLayout);
    return contents;
}

namespace {

void appendHeader(QString &text, bool storeDefaults)
{
    text += QStringLiteral("Version 8");
    text += CrLf;
    for (int line = 2; line <= 6; ++line) {
        const QList<HeaderField> fields = headerLine(line);
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i > 0)
                text += Comma;
            appendField(text, writerValue(fields[i], storeDefaults));
        }
        text += CrLf;
    }
}

} // namespace

void GetSettings(QString &p_oFile)
{
    // Defaults are stored in the settings for keys not yet stored, as a save does.
    g_bError = false;
    try {
        appendHeader(p_oFile, true);
    } catch (const RuntimeError &e) {
        ShowTrappedError(e, QStringLiteral("Called form Sub:GetSettings"));
    }
}

QString HeaderAsSaved()
{
    QString header;
    // Nothing is stored, so comparing this text before and after a command changes no setting.
    appendHeader(header, false);
    return header;
}

bool SaveData(QString &p_oFile, const TextArray &p_asFieldA, const TextArray &p_asFieldB,
              const TextArray &p_asFieldC, int32_t p_lCount, bool p_bWorkbook, const QString &p_sFile)
{
    const QString calledFrom = QStringLiteral("Called form Sub:SaveData");
    // A worksheet export writes from elsewhere; the three arrays and p_oFile are not used in that
    // case.
    if (p_bWorkbook) {
        try {
            ExportToSpreadsheet(p_sFile, p_lCount);
            return true;
        } catch (const RuntimeError &e) {
            ShowTrappedError(e, calledFrom);
            return false;
        }
    }

    const WaitCursor wait;
    ProgressTask progress(QStringLiteral("Saving file.  Please standby..."), 1, p_lCount, 1);
    g_bError = false;
    bool written = true;
    // Room for about 16 characters per label is reserved up front.
    p_oFile.reserve(p_oFile.size() + qsizetype(p_lCount) * 16);
    // Each label becomes one record, its three values separated by commas and ended by CR LF.
    for (int32_t i = 1; i <= p_lCount; ++i) {
        try {
            const QString &a = p_asFieldA[i];
            const QString &b = p_asFieldB[i];
            const QString &c = p_asFieldC[i];
            appendField(p_oFile, a);
            p_oFile += Comma;
            appendField(p_oFile, b);
            p_oFile += Comma;
            appendField(p_oFile, c);
            p_oFile += CrLf;
        } catch (const RuntimeError &e) {
            ShowTrappedError(e, calledFrom);
            // Records appended before the error stay in p_oFile; the false result tells the caller
            // not to use it.
            written = false;
            break;
        }
        progress.step(i);
    }
    return written;
}

// The last four characters are compared without regard to case, so "book.XLS" matches and
// "book.xlsx" does not.
bool IsSpreadsheetName(const QString &fileName) { return fileName.right(4).toUpper() == QLatin1String(".XLS"); }
