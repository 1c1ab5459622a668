/*
 * Keeps the one registered DocumentView and passes the logic's window requests to it. Without a
 * view each call does nothing, while CaptionOfDocument builds its text from the globals alone.
 */
#include "core/DocumentView.h"
#include "core/ProgramState.h"
#include "settings/SettingsStore.h"

namespace {
DocumentView *g_view = nullptr;
}

void SetDocumentView(DocumentView *view) { g_view = view; }
DocumentView *GetDocumentView() { return g_view; }

void UnloadDocumentWindow()
{
    if (g_view)
        g_view->unloadDocumentWindow();
}

void LoadDocumentWindow()
{
    if (g_view)
        g_view->loadDocumentWindow();
}

void ReloadDocumentWindowWithoutCopyBack()
{
    // Clearing the flag for the unload alone keeps the old boxes from being written back. It is
    // set again before loading, so later closes copy back as usual.
    g_bCanSaveLabels = false;
    UnloadDocumentWindow();
    g_bCanSaveLabels = true;
    LoadDocumentWindow();
}

void SetMainCaption(const QString &caption)
{
    if (g_view)
        g_view->setCaption(caption);
}

QString CaptionOfDocument()
{
    return g_sFileName.isEmpty() ? g_sAppName + QStringLiteral(" [Untitled]")
                                 : g_sAppName + QStringLiteral(" [") + g_sFileName + u']';
}
