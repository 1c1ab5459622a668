#pragma once

#include <functional>

// What the main window's file commands do with the document; the window only calls them.

// New: a document with unsaved changes (or a file name) asks first whether to save it; Cancel
// keeps it.
void NewDocumentCommand();
// Open (import false) and Import; a failure is reported.
void OpenDocumentCommand(bool import);
// Save, Save As and Export with their flags: the page on screen is copied back first. True
// when a file was written.
bool SaveDocumentCommand(bool saveAs, bool exportLabels);
// Export (while a layout is set): the exported file is not the document, so its name and its
// unsaved changes stay.
void ExportDocumentCommand();
// Runs a command that may change the settings a document carries in its header (layout,
// fields, fonts, alignments, margins, printer): when the header a save would write is not
// what it was, the open document is marked changed.
void ChangeDocumentSettings(const std::function<void()> &command);
// The save question at exit, after the document window was closed. False when the program
// is to go on (Cancel, or a save that did not happen); the document window then comes back
// when it was shown.
bool AskToSaveAtExit(bool documentWindowWasShown);
