/*
 * Carries out the main window's file commands on the shared program state: each command reads and
 * sets globals (file name, dirty flag, last message-box answer, save flags) and hands the work to
 * the open and save routines. Save and export copy the labels on screen back into the document
 * before writing. Export and a failed open put back the file name they found, so the document
 * being worked on keeps its name.
 */
#include "files/DocumentCommands.h"

#include "core/DocumentView.h"
#include "core/GlobalSettings.h"
#include "core/OutOfMemory.h"
#include "document/LabelDocument.h"
#include "document/PageOperations.h"
#include "files/FileState.h"
#include "files/LabelFile.h"
#include "files/OpenRoad.h"
#include "files/SaveRoad.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

namespace {
const QString SaveQuestion = QStringLiteral("Do you want to save the current document?");
}

void NewDocumentCommand()
{
    // Unsaved changes are never dropped without the question, titled document or not.
    if (!g_sFileName.isEmpty() || g_bDirty) {
        // The answer stays in g_iResponse; Yes and No both start a new document and differ only in
        // the flag passed on, while Cancel returns with nothing changed.
        g_iResponse = MsgBox(SaveQuestion, int(Msg::YesNoCancel) | Msg::Question, g_sAppName);
        if (g_iResponse == Msg::Yes)
            NewDocument(true);
        else if (g_iResponse == Msg::No)
            NewDocument(false);
        return;
    }
    NewDocument(false);
}

void OpenDocumentCommand(bool import)
{
    // The file is read whole before the document changes: without enough memory for it the
    // document, its name and its window stay as they were.
    const QString fileName = g_sFileName;
    // Taken before the open, so that after a failure the window is shown again only if it was up
    // before.
    const DocumentView *view = GetDocumentView();
    const bool windowLoaded = view && view->isDocumentWindowLoaded();
    try {
        if (!OpenNewFile(import))
            MsgBox(QStringLiteral("The file could not be opened successfully"), Msg::Information, g_sAppName);
    } catch (const std::bad_alloc &) {
        ShowNotEnoughMemory();
        g_sFileName = fileName;
        g_bError = true;
        if (windowLoaded && !GetDocumentView()->isDocumentWindowLoaded())
            LoadDocumentWindow();
    }
}

bool SaveDocumentCommand(bool saveAs, bool exportLabels)
{
    // The flags stay in the globals as well as being passed to SaveDocument.
    g_bSaveAs = saveAs;
    g_bExport = exportLabels;
    SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, false);
    return SaveDocument(g_documentWindow, g_bSaveAs, g_bExport);
}

void ExportDocumentCommand()
{
    g_bSaveAs = true;
    g_bExport = true;
    SaveLabels(g_documentWindow, g_iCurrentPage, g_iLabelsPerPage, false);
    // With no layout there are no labels per page and nothing is exported; the flags set above
    // stay set.
    if (g_iLabelsPerPage == 0)
        return;
    const QString fileName = g_sFileName;
    const bool dirty = g_bDirty;
    SaveDocument(g_documentWindow, g_bSaveAs, g_bExport);
    g_sFileName = fileName;
    g_bDirty = dirty;
    const DocumentView *view = GetDocumentView();
    // The caption is set again from the restored name, or the application name when no document
    // window is up.
    SetMainCaption(view && view->isDocumentWindowLoaded() ? CaptionOfDocument() : g_sAppName);
}

void ChangeDocumentSettings(const std::function<void()> &command)
{
    const QString before = HeaderAsSaved();
    command();
    // The whole header text is compared, so a change to any setting it carries, for instance the
    // top margin, marks an open document with pages as changed.
    if (g_iNoOfPages > 0 && HeaderAsSaved() != before)
        g_bDirty = true;
}

bool AskToSaveAtExit(bool documentWindowWasShown)
{
    if (!g_bDirty)
        return true;
    g_iResponse = MsgBox(SaveQuestion, int(Msg::YesNoCancel) | Msg::Question | Msg::DefaultButton1, g_sAppName);
    bool saved = false;
    if (g_iResponse == Msg::Yes)
        saved = SaveDocumentCommand(g_sFileName.isEmpty(), false);
    // Cancel, or a save that did not happen, keeps the program and the document.
    if (g_iResponse == Msg::Cancel || (g_iResponse == Msg::Yes && !saved)) {
        if (documentWindowWasShown)
            LoadDocumentWindow();
        return false;
    }
    return true;
}
