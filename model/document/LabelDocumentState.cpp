/*
 * Defines the label document's shared state: three field arrays indexed by label number, the page
 * and layout counts, the window and save flags, and the per-page and spare arrays.
 * ResetLabelDocument puts all of it back to empty or zero, except g_sStationeryCode, which keeps
 * its value.
 */
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/SheetLayout.h"

// Room for the largest document, so that adding a page never moves the labels.
TextArray g_asFieldA(TextArray::Capacity{32767});
TextArray g_asFieldB(TextArray::Capacity{32767});
TextArray g_asFieldC(TextArray::Capacity{32767});
int32_t g_lNoOfTabs = 0;
int16_t g_iNoOfPages = 0;
int16_t g_iLabelsPerPage = 0;
int16_t g_iCurrentPage = 0;

QString g_sFileName;
bool g_bDirty = false;
bool g_bCanSaveLabels = false;
int16_t g_iCurrentLabelNo = 0;
bool g_bLoadState = false;
LabelBoxes *g_frmDoc = nullptr;
bool g_bGridLoaded = false;
bool g_bSaveAs = false;
bool g_bExport = false;

TextArray g_asPageA;
TextArray g_asPageB;
TextArray g_asPageC;

TextArray g_asTmpA;
TextArray g_asTmpB;
TextArray g_asTmpC;

int16_t g_iNoOfRows = 0;
int16_t g_iNoOfCols = 0;
int16_t g_iWidthA = 0;
int16_t g_iWidthB = 0;
int16_t g_iRowPitch = 0;
int16_t g_iFieldHeight = 0;
QString g_sStationeryCode;

void ResetLabelDocument()
{
    // The page and spare arrays are cleared along with the document's fields, so none of them
    // keeps text from the previous document.
    for (TextArray *a : {&g_asFieldA, &g_asFieldB, &g_asFieldC, &g_asPageA, &g_asPageB, &g_asPageC,
                         &g_asTmpA, &g_asTmpB, &g_asTmpC})
        a->clear();
    g_lNoOfTabs = 0;
    g_iNoOfPages = 0;
    g_iLabelsPerPage = 0;
    g_iCurrentPage = 0;
    g_sFileName.clear();
    g_bDirty = false;
    g_bCanSaveLabels = false;
    g_iCurrentLabelNo = 0;
    g_bLoadState = false;
    g_frmDoc = nullptr;
    g_bGridLoaded = false;
    g_bSaveAs = false;
    g_bExport = false;

    g_iNoOfRows = 0;
    g_iNoOfCols = 0;
    g_iWidthA = 0;
    g_iWidthB = 0;
    g_iRowPitch = 0;
    g_iFieldHeight = 0;
}

void KeepFocusedLabelInDocument()
{
    // Clamps the focused label to the document's last label: with 40 labels, label 55 becomes 40.
    if (g_iCurrentLabelNo > g_lNoOfTabs)
        g_iCurrentLabelNo = int16_t(g_lNoOfTabs);
}
