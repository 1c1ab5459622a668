#pragma once

#include "platform/TextArray.h"

#include <QString>
#include <cstdint>

class LabelBoxes;

// LabelDocument: the labels of the open document, indexed 1 to g_lNoOfTabs.
extern TextArray g_asFieldA;
extern TextArray g_asFieldB;
extern TextArray g_asFieldC;
extern int32_t g_lNoOfTabs;
extern int16_t g_iNoOfPages;
extern int16_t g_iLabelsPerPage; // 0 = no layout chosen yet
extern int16_t g_iCurrentPage;   // 0 = no document yet

// DocumentSession: the open document and its window.
extern QString g_sFileName;
extern bool g_bDirty;
extern bool g_bCanSaveLabels;
extern int16_t g_iCurrentLabelNo;
extern bool g_bLoadState;
extern LabelBoxes *g_frmDoc;
extern bool g_bGridLoaded;
extern bool g_bSaveAs;
extern bool g_bExport;

// PageSnapshot: the page on screen, copied out for printing the current page.
extern TextArray g_asPageA;
extern TextArray g_asPageB;
extern TextArray g_asPageC;

// ResizeScratch: used only while the document arrays are rebuilt.
extern TextArray g_asTmpA;
extern TextArray g_asTmpB;
extern TextArray g_asTmpC;

// Back to the state before any document exists (start-up; tests).
void ResetLabelDocument();

// After the document shrank, the focused label falls back to its last label.
void KeepFocusedLabelInDocument();
