#include "files/SaveRoad.h"

#include "core/GlobalSettings.h"
#include "core/SettingsKeys.h"
#include "core/DocumentView.h"
#include "core/OutOfMemory.h"
#include "document/FileLocator.h"
#include "document/LabelDocument.h"
#include "document/PathHelpers.h"
#include "files/FileErrors.h"
#include "files/FileState.h"
#include "files/LabelFile.h"
#include "files/Progress.h"
#include "platform/AtomicFile.h"
#include "platform/FileProbe.h"
#include "platform/MessageBox.h"
#include "platform/WorkbookReader.h"
#include "platform/XlsWriter.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

const QString Saved = QStringLiteral("File saved successfully");

void showSaved() { MsgBox(Saved, Msg::Information, g_sAppName); }

// The chosen file's folder becomes the documents folder, here and in the next run.
void rememberFolder(const QString &file)
{
    QString folder = GetPath(file);
    AddBackSlash(folder);
    g_sLablesPath = folder;
    SaveKey(KeyOf(PathSetting::Lables), folder);
}

// Whether this process may write the file or folder, judged by its effective user as the
// writes themselves are.
bool writable(const QString &path) { return AtomicFile::WriteAccessError(path) == 0; }

// Whether an existing file may be replaced: the new file takes its place only once it is
// complete, so a file the user may not change, or a folder that holds no new file, refuses.
bool canReplace(const QString &path)
{
    const QFileInfo file(path);
    return !file.isDir() && writable(path) && writable(file.absolutePath());
}

// Why the file cannot be written, in the numbers and words of a run-time error.
struct WriteProblem
{
    long number = 0;
    QString description;
};

WriteProblem problemOf(const QString &path, const AtomicFile *file)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir())
        return {76, QStringLiteral("Path not found")};
    if (info.isDir())
        return {75, QStringLiteral("Path/File access error")};
    // The step that failed gives the reason: the file itself, its folder, or the write.
    int error = info.exists() ? AtomicFile::WriteAccessError(path) : 0;
    if (!error)
        error = AtomicFile::WriteAccessError(info.absolutePath());
    if (!error && file)
        error = file->error();
    if (error == EACCES || error == EPERM)
        return {70, QStringLiteral("Permission denied")};
    // Anything else in the system's own words (a read-only file system, a full disk).
    return {75, error ? QString::fromLocal8Bit(std::strerror(error)) : QStringLiteral("Path/File access error")};
}

// Opens the file for output as the write probe. The old file is not touched: it is
// replaced only when the new one is complete.
bool probe(AtomicFile &file, const QString &path, WriteProblem &problem)
{
    const QFileInfo info(path);
    if (!QFileInfo(info.absolutePath()).isDir() || info.isDir() || (info.exists() && !writable(path))) {
        problem = problemOf(path, nullptr);
        return false;
    }
    if (!file.open()) {
        problem = problemOf(path, &file);
        return false;
    }
    return true;
}

void showCaption() { SetMainCaption(CaptionOfDocument()); }

// The path with its file name's suffix replaced by `added` and `suffix`, in the same folder.
QString renamed(const QString &path, const QString &added, const QString &suffix)
{
    const qsizetype slash = path.lastIndexOf(u'/');
    const QString name = path.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(u'.');
    return path.left(slash + 1) + (dot > 0 ? name.left(dot) : name) + added + suffix;
}

// The name a document read from an imported file is first offered under: the file's own name
// as a document, or, where that is the imported file itself or another file, the first
// "<name> labels.csv", "<name> labels 2.csv"... that is free. Enter and Yes in the dialog then
// never turn the user's list into a document.
QString documentNameOf(const QString &file)
{
    QString name = renamed(file, QString(), QStringLiteral(".csv"));
    for (int n = 1; PathExists(name) || IsSameFile(name, file); ++n)
        name = renamed(file, n == 1 ? QStringLiteral(" labels") : QStringLiteral(" labels %1").arg(n),
                       QStringLiteral(".csv"));
    return name;
}

// The name an export is first offered under: never the document's own, which Enter and Yes
// would turn into labels without their header. Its suffix is that of the filter the dialog
// opens with; choosing the workbook filter turns it into ".xls".
QString exportNameOf(const QString &document)
{
    return renamed(document.isEmpty() ? QStringLiteral("Tabs") : document, QStringLiteral(" labels"),
                   QStringLiteral(".csv"));
}

// Save and Save As write documents, which a workbook name would hide from Open.
const QString WorkbooksByExport =
    QStringLiteral("Workbooks are written by File, Export. Save As writes Vandrels documents (.csv).");

// Export writes labels alone: over the open document's own file it would leave a file that
// opens without its layout, fonts, margins and printer.
QString exportOverTheDocument(const QString &path)
{
    return QStringLiteral("The file: [") + path
           + QStringLiteral("] is the open document.\n\nExport writes the labels alone, without the document's "
                            "header lines. To save the document, use File, Save; to export the labels, choose "
                            "another name.");
}

// What a text file holds that three columns of labels do not: header lines of a document,
// values after the third of any line.
QStringList textBeyondLabels(const QString &path)
{
    TextFile text = ReadTextFile(path);
    if (text.problem != TextFile::Problem::None)
        return {QStringLiteral("anything it holds beyond three columns")};
    LineReader lines(std::move(text.bytes));
    QStringList lost;
    for (std::optional<QString> line = lines.next(); line; line = lines.next()) {
        // A document, as Open tells it by its first line.
        if (lines.lineNumber() == 1 && (NamesVersion(*line, 7) || NamesVersion(*line, 8)))
            lost << QStringLiteral("its header lines");
        const QStringList values = SplitFields(*line, CountFields(*line));
        if (std::any_of(values.cbegin() + std::min<qsizetype>(3, values.size()), values.cend(),
                        [](const QString &value) { return !value.isEmpty(); })) {
            lost << QStringLiteral("its columns after the third");
            break;
        }
    }
    return lost;
}

// The same for a workbook: worksheets besides the one written, columns after the third.
QStringList workbookBeyondLabels(const QString &path)
{
    try {
        WorkbookReader workbook;
        workbook.open(path);
        QStringList lost;
        const qsizetype sheets = workbook.sheetNames().size();
        if (sheets > 1)
            lost << QStringLiteral("its other worksheets");
        for (int sheet = 0; sheet < sheets; ++sheet)
            if (workbook.usedColumns(sheet) > 3)
                return lost << QStringLiteral("its columns after the third");
        return lost;
    } catch (const RuntimeError &) {
        return {QStringLiteral("anything it holds beyond three columns")};
    }
}

// The question before the file the labels were imported from is written over: what the
// command writes there, and what of the file would be lost.
QString replaceTheImportedFile(const QString &path, bool exportLabels)
{
    const bool workbook = exportLabels && IsSpreadsheetName(path);
    const QString written = !exportLabels ? QStringLiteral("Save writes a Vandrels document: six header lines, "
                                                           "then three columns")
                            : workbook    ? QStringLiteral("Export writes one worksheet of three columns")
                                          : QStringLiteral("Export writes three columns");
    const QStringList lost = IsSpreadsheetName(path) ? workbookBeyondLabels(path) : textBeyondLabels(path);
    return QStringLiteral("The file: [") + path + QStringLiteral("] is the file these labels were imported from.\n\n")
           + written + (lost.isEmpty() ? QStringLiteral(".") : QStringLiteral("; ") + lost.join(QStringLiteral(" and "))
                                                                   + QStringLiteral(" are lost."))
           + QStringLiteral("\n\nDo you want to replace it?");
}

} // namespace

bool SaveDocument(const LabelBoxes * /*window*/, bool p_bSaveAs, bool p_bExport)
{
    // What is written follows the command, never the name the document had: an imported
    // workbook or list is the user's own file, which only a name chosen here replaces.
    const bool exportLabels = p_bExport;
    const bool notADocument = !exportLabels && (g_bImported || IsSpreadsheetName(g_sFileName));
    const bool saveAs = p_bSaveAs || g_sFileName.isEmpty() || notADocument;
    const QString filter = exportLabels ? QStringLiteral("csv-file (*.csv)|*.csv|Excel file (*.xls)|*.xls")
                                        : QStringLiteral("Vandrels file(*.csv)|*.csv");
    bool written = false;

    if (!saveAs) {
        SaveFile(g_sFileName, exportLabels);
        if (!g_bError) {
            showSaved();
            g_bDirty = false;
            written = true;
        }
    } else {
        // Ends only by a write attempt or by cancel.
        const QString firstProposal = exportLabels ? exportNameOf(g_sFileName)
                                      : notADocument ? documentNameOf(g_sFileName)
                                                     : g_sFileName;
        QString proposal = firstProposal;
        for (;;) {
            QString proposed = proposal;
            proposal = firstProposal;
            const QString chosen = GetFile(g_sLablesPath, proposed, QStringLiteral("Tabs.csv"), filter,
                                           KeyOf(PathSetting::Lables).section, KeyOf(PathSetting::Lables).name,
                                           QStringLiteral("SAVE"),
                                           true, QStringLiteral("Tabs"), true, false,
                                           exportLabels ? QStringList() : QStringList{QStringLiteral("xls")});
            if (chosen.isEmpty())
                break;
            if (!exportLabels && IsSpreadsheetName(chosen)) {
                MsgBox(WorkbooksByExport, Msg::Information, g_sAppName);
                proposal = chosen; // the dialog comes back with the user's entry
                continue;
            }
            if (exportLabels && !g_bImported && IsSameFile(chosen, g_sFileName)) {
                MsgBox(exportOverTheDocument(chosen), Msg::Information, g_sAppName);
                proposal = chosen;
                continue;
            }
            if (!QFileInfo::exists(chosen)) {
                // The document takes the new name only once it is written there: a later
                // Save must not aim at a file that was never made.
                SaveFile(chosen, exportLabels);
                if (!g_bError) {
                    g_sFileName = chosen;
                    g_bImported = g_bImported && exportLabels;
                    rememberFolder(chosen);
                    g_bDirty = false;
                    written = true;
                }
                break;
            }
            // The file the labels were imported from is the user's own list or workbook: the
            // question says what of it the write would drop.
            const bool importedFile = g_bImported && IsSameFile(chosen, g_sFileName);
            const int answer = MsgBox(importedFile ? replaceTheImportedFile(chosen, exportLabels)
                                                   : QStringLiteral("Do you want to overwrite the following file?\n[")
                                                         + chosen + u']',
                                      int(Msg::YesNo) | (importedFile ? Msg::Exclamation : Msg::Question)
                                          | Msg::DefaultButton2,
                                      g_sAppName);
            if (answer != Msg::Yes)
                continue;
            if (!canReplace(chosen)) {
                MsgBox(QStringLiteral("You can not overwrite the following file [") + chosen
                           + QStringLiteral("]\nThe file may be open or you may not have permission to overwrite it.  "
                                            "Please select a new file name."),
                       Msg::Critical, g_sAppName);
                continue;
            }
            SaveFile(chosen, exportLabels);
            if (!g_bError) {
                g_sFileName = chosen;
                g_bImported = g_bImported && exportLabels;
                showSaved();
                rememberFolder(chosen);
                g_bDirty = false;
                written = true;
            }
            break;
        }
    }
    showCaption();
    return written;
}

void SaveFile(const QString &p_sFile, bool p_bDataOnly)
{
    g_bError = false;
    const bool workbook = p_bDataOnly && IsSpreadsheetName(p_sFile);
    const bool withHeader = !p_bDataOnly;

    for (;;) {
        AtomicFile file(p_sFile);
        WriteProblem problem;
        if (!probe(file, p_sFile, problem)) {
            const int answer = MsgBox(
                QStringLiteral("The application encountered the following error when it attempted to save "
                               "the following file: [")
                    + p_sFile + QStringLiteral("]\nError Nommer:") + QString::number(problem.number)
                    + QStringLiteral("\nError Description:") + problem.description,
                int(Msg::Critical) | Msg::RetryCancel, g_sAppName);
            if (answer == Msg::Retry)
                continue;
            g_bError = true;
            MsgBox(QStringLiteral("File was NOT saved succesfully!"), Msg::Information, g_sAppName);
            return;
        }

        bool written = false;
        try {
            MemoryCheckpoint(MemoryUse::Saving);
            if (workbook) {
                file.cancel(); // the export writes the workbook itself
                QString unused;
                written = SaveData(unused, g_asFieldA, g_asFieldB, g_asFieldC, g_lNoOfTabs, true, p_sFile);
            } else {
                QString text;
                if (withHeader)
                    GetSettings(text);
                written = SaveData(text, g_asFieldA, g_asFieldB, g_asFieldC, g_lNoOfTabs, false, p_sFile);
                if (written) {
                    // Done only when the bytes, their sync to the disk and the rename all succeeded.
                    written = file.write(text.toUtf8()) && file.commit();
                    if (!written)
                        ShowTrappedError(
                            QStringLiteral("The file [%1] could not be written: %2").arg(p_sFile, file.errorString()),
                            QStringLiteral("Called form Sub:SaveFile"));
                } else {
                    file.cancel();
                }
            }
        } catch (const std::bad_alloc &) {
            // Nothing was written over: the old file stays whole and the document changed.
            file.cancel();
            ShowNotEnoughMemory();
            g_bError = true;
            break;
        }

        // A write that did not land leaves the old file, if any, as it was.
        if (!written || !FileExists(p_sFile)) {
            const int answer = MsgBox(QStringLiteral("The file was not saved.  Do you want to retry?"),
                                      int(Msg::YesNo) | Msg::Question, g_sAppName);
            if (answer == Msg::Yes)
                continue;
            g_bError = true;
        }
        break;
    }
    if (g_bError)
        MsgBox(QStringLiteral("Could not finish process"), Msg::Information, g_sAppName);
}

void ExportToSpreadsheet(const QString &p_sFile, int32_t p_lCount)
{
    const WaitCursor wait;
    ProgressTask progress(QStringLiteral("Exporting file.  Please standby..."), 0, p_lCount - 1, 0);
    XlsWriter workbook;
    workbook.setSheetName(QStringLiteral("Vandrels"));
    workbook.reserve(std::size_t(std::max(p_lCount, 0)) * 3);
    for (int32_t r = 0; r < p_lCount; ++r) {
        workbook.setCellText(r, 0, g_asFieldA[r + 1]);
        workbook.setCellText(r, 1, g_asFieldB[r + 1]);
        workbook.setCellText(r, 2, g_asFieldC[r + 1]);
        progress.step(r);
    }
    workbook.save(p_sFile);
}
