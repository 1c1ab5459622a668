/*
 * Finds a file or folder the program needs, asking the user along the way; GetFile and GetFilePath
 * both run locate. Each pass builds the full name from the folder and file arguments, checks the
 * folder, and checks the file when it must exist. A missing folder may be created. A missing
 * folder or file may be searched for through the search window. A found location is saved under
 * the given section and key before the next pass starts. Answers land in g_iResponse, and the
 * search window reports through g_sFoundPath and g_sFoundFile.
 */
#include "document/FileLocator.h"
#include "core/GlobalSettings.h"
#include "core/ProgramState.h"
#include "document/FileSearch.h"
#include "document/PathHelpers.h"
#include "platform/Application.h"
#include "platform/FileDialog.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

// GetFile and GetFilePath walk the same passes; they differ in the search window, the
// question texts, what a Cancel on a search question does and what they return.

namespace {

enum class Locator { File, Folder };

int ask(const QString &question)
{
    // Offers Yes, No and Cancel with Yes as the default, and also keeps the answer in g_iResponse.
    g_iResponse = MsgBox(question, int(Msg::YesNoCancel) | Msg::Question | Msg::DefaultButton1, g_sAppName);
    return g_iResponse;
}

void tellCanceled()
{
    MsgBox(QStringLiteral("This task will be canceled."), Msg::Critical, g_sAppName);
}

// Shows the search window on the drive of the folder, ready to look for the name.
void searchFor(Locator kind, const QString &folder, const QString &name)
{
    ShowSearchWindow({kind == Locator::File ? SearchWindowKind::File : SearchWindowKind::Path, GetDrive(folder), true,
                      name});
}

// After a search question: true when a file was picked (the caller starts a new pass), false
// when the locator gives up. A Cancel on the folder locator's question ends the program.
bool searchAnswer(Locator kind, int answer)
{
    if (answer == Msg::Yes)
        return true;
    // No ends the task with a message. Cancel makes the file locator give up silently and makes
    // the folder locator end the program with status 0.
    if (answer == Msg::No)
        tellCanceled();
    else if (kind == Locator::Folder)
        App::End(0);
    return false;
}

void rememberFolder(QString &folder, const QString &found, const QString &section, const QString &key)
{
    folder = found;
    AddBackSlash(folder);
    // The found folder goes through AddBackSlash before it is saved, so the next pass can append a
    // file name to it directly.
    SaveSetting(g_sAppName, section, key, folder);
}

QString locate(Locator kind, QString &folderArg, QString &fileArg, const QString &defaultFile,
               const QString &filter, const QString &section, const QString &key, const QString &mode,
               bool showDialog, const QString &pathName, bool createPath, bool fileMustExist,
               const QStringList &keptSuffixes)
{
    for (;;) {
        // Cleared at the start of each pass.
        g_bError = false;
        if (fileArg.isEmpty())
            fileArg = defaultFile;
        // A file argument holding a slash is taken as a full name. Otherwise it is appended to the
        // folder: "C:/Data/" and "a.lbl" give "C:/Data/a.lbl".
        const QString fullName = fileArg.contains(u'/') ? fileArg : folderArg + fileArg;
        QString folder = GetPath(fullName);
        // Only the file locator adds the separator here. The folder locator adds it to the result
        // at the end.
        if (kind == Locator::File)
            AddBackSlash(folder);
        const QString name = GetFileName(fullName);

        if (!ValidatePath(folder, false)) {
            int answer = Msg::No;
            // Without createPath the answer stays No, and the search question follows straight
            // away.
            if (createPath)
                answer = ask(QStringLiteral("The '") + folder + QStringLiteral("' directory cannot be found.") + u'\n'
                             + QStringLiteral("Do you want to create it?"));
            if (answer == Msg::Cancel)
                return {};
            if (answer == Msg::Yes) {
                // Creates the folder and checks it again. A folder that still does not exist ends
                // with an empty result.
                ValidatePath(folder, true);
                if (!ValidatePath(folder, false))
                    return {};
                // Made: the file test is skipped, the new folder is empty.
            } else {
                const QString searchQuestion = QStringLiteral("Do you want the program to search for the ") + pathName
                                               + QStringLiteral(" directory?");
                // When createPath is set, the 'cannot be found' line was already part of the first
                // question, so only the search question is asked.
                answer = ask(createPath ? searchQuestion
                                        : QStringLiteral("The '") + folder
                                              + QStringLiteral("' directory cannot be found.") + u'\n'
                                              + searchQuestion);
                if (!searchAnswer(kind, answer))
                    return {};
                g_sFoundPath.clear();
                g_sFoundFile.clear();
                searchFor(kind, folder, name);
                // An empty found path ends the locate with an empty result.
                if (g_sFoundPath.isEmpty())
                    return {};
                rememberFolder(folderArg, g_sFoundPath, section, key);
                fileArg = g_sFoundFile;
                // The next pass checks the found folder and file from the start.
                continue;
            }
        } else if (fileMustExist && !FileExists(fullName)) {
            // The file is looked for where the folder says, never in the working folder.
            const QString question =
                kind == Locator::File
                    ? QStringLiteral("The '") + fileArg + QStringLiteral("' file can not be find.")
                    : QStringLiteral("The '") + folder + QStringLiteral("' directory can not be find.");
            const int answer = ask(question + u'\n' + QStringLiteral("Do you want the program to search for it?"));
            if (!searchAnswer(kind, answer))
                return {};
            g_sFoundFile.clear();
            // Looks for the bare file name on the folder's drive.
            searchFor(kind, folder, GetFileName(fileArg));
            if (g_sFoundFile.isEmpty())
                return {};
            // The folder of the found file is stored and becomes the folder argument for the next
            // pass.
            rememberFolder(folderArg, GetPath(g_sFoundFile), section, key);
            fileArg = g_sFoundFile;
            continue;
        }

        QString result;
        // The folder locator returns the folder itself. The file locator shows a dialog or returns
        // the folder plus the name.
        if (kind == Locator::Folder) {
            result = folder;
            AddBackSlash(result);
        } else if (showDialog) {
            const FileDialog::Request request {
                mode.toUpper() == QLatin1String("OPEN") ? FileDialog::Mode::Open : FileDialog::Mode::Save, filter,
                folder, name, keptSuffixes};
            // A dialog that returns nothing gives an empty result, and the folder argument is
            // still updated below.
            result = ShowFileDialog(request).value_or(QString());
        } else {
            result = folder + name;
        }
        // The folder checked goes back to the caller, with its separator in the file locator's
        // case.
        folderArg = folder;
        return result;
    }
}

} // namespace

QString GetFile(QString &p_sPath, QString &p_sFileName, const QString &p_sDefaultFile, const QString &p_sFilter,
                const QString &p_sSection, const QString &p_sKey, const QString &p_sMode, bool p_bShowDialog,
                const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist,
                const QStringList &p_asKeptSuffixes)
{
    return locate(Locator::File, p_sPath, p_sFileName, p_sDefaultFile, p_sFilter, p_sSection, p_sKey, p_sMode,
                  p_bShowDialog, p_sPathName, p_bCreatePath, p_bFileMustExist, p_asKeptSuffixes);
}

// The probe file serves as the default file name, so the folder check also tests for it when
// p_bFileMustExist is set. The extension and dialog arguments are not used.
QString GetFilePath(QString &p_sPath, QString p_sProbeFile, QString /*p_sExtension*/, const QString &p_sSection,
                    const QString &p_sKey, const QString &p_sMode, QString &p_sFileName, bool /*p_bShowDialog*/,
                    const QString &p_sPathName, bool p_bCreatePath, bool p_bFileMustExist)
{
    // The folder checks never show a file dialog.
    return locate(Locator::Folder, p_sPath, p_sFileName, p_sProbeFile, QString(), p_sSection, p_sKey, p_sMode,
                  false, p_sPathName, p_bCreatePath, p_bFileMustExist, {});
}
