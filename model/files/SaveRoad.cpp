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
#include "platform/MessageBox.h"
#include "platform/XlsWriter.h"
#include "settings/SettingsStore.h"

#include <QFileInfo>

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

// The name a document read from an imported file, or named like a workbook, is first offered
// under: the file's own name as a document.
QString documentNameOf(const QString &file) { return renamed(file, QString(), QStringLiteral(".csv")); }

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
            const int answer = MsgBox(QStringLiteral("Do you want to overwrite the following file?\n[") + chosen + u']',
                                      int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, g_sAppName);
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
