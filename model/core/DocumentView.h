#pragma once

#include <QString>

// How the logic tells the windows what changed: the document window (closed, which copies
// its boxes back into the document, and loaded, which builds the boxes of the current
// page), the main window's caption and its status bar. The main window implements it;
// tests put in their own. Without one every call does nothing.
class DocumentView
{
public:
    virtual ~DocumentView() = default;

    virtual bool isDocumentWindowLoaded() const = 0;
    virtual void unloadDocumentWindow() = 0;
    virtual void loadDocumentWindow() = 0;

    virtual void setCaption(const QString &) {}
    // Whether there is a status bar to write; its panels are counted from 1.
    virtual bool hasStatusBar() const { return false; }
    virtual void setStatusPanel(int, const QString &) {}
};

void SetDocumentView(DocumentView *view);
DocumentView *GetDocumentView();

// No-ops without a view.
void UnloadDocumentWindow();
void LoadDocumentWindow();
// Closes and loads the document window without copying its boxes back: for a document
// rebuilt underneath boxes that show an old page.
void ReloadDocumentWindowWithoutCopyBack();

// The one writer of the main window's caption.
void SetMainCaption(const QString &caption);
// The caption while a document is shown: the application name with the document's file
// name, or " [Untitled]".
QString CaptionOfDocument();
