#include "document/LayoutFitting.h"

#include "core/GlobalSettings.h"
#include "core/LabelLimit.h"
#include "core/Stationery.h"
#include "document/LabelDocument.h"
#include "document/PageOperations.h"
#include "document/SheetLayout.h"
#include "settings/SettingsStore.h"

#include <cmath>

namespace {

// The layout whose pages hold this many labels; -1 when none does.
int16_t layoutWithLabelsPerPage(int16_t labelsPerPage)
{
    for (int16_t layout = 0; layout < LayoutCount; ++layout)
        if (StationeryOf(layout)->labelsPerPage == labelsPerPage)
            return layout;
    return -1;
}

// Puts the layout back together with the stationery it implies, as the page set-up
// chooses them.
void takeLayout(int16_t layout)
{
    g_iOptType = layout;
    SetPageSize(layout);
    TakeStationeryOf(layout);
}

} // namespace

int16_t MaxPagesOf(int16_t labelsPerPage)
{
    return labelsPerPage > 0 ? int16_t(kLabelLimit / labelsPerPage) : 0;
}

void SetGridLayout()
{
    // The stored layout is validated on load; anything else is drawn as layout 0.
    const Stationery &g = StationeryOf(g_iOptType) ? *StationeryOf(g_iOptType) : *StationeryOf(0);
    g_iNoOfRows = g.rows;
    g_iNoOfCols = g.cols;
    g_iWidthA = g.widthA;
    g_iRowPitch = g.rowPitch;
    g_iWidthB = g.widthB;
    g_iFieldHeight = g.fieldHeight;
    // Whatever road brought the layout (open, import, new, page set-up), the paper is the
    // layout's: screen, preview and print agree.
    SetPageSize(g_iOptType);
    const int32_t perPage = g.labelsPerPage;

    if (g_lNoOfTabs < 1) {
        g_lNoOfTabs = perPage;
        for (TextArray *field : {&g_asFieldA, &g_asFieldB, &g_asFieldC})
            field->redim(1, perPage);
    }
    if (g_iCurrentPage < 1)
        g_iCurrentPage = 1;

    int32_t pages = int32_t(PageCountOf(g_lNoOfTabs, perPage));
    if (pages * perPage >= kLabelLimit) {
        // Whole pages of the new layout would pass the label limit. Empty slots at the end
        // may go; a label with text may not.
        const int16_t maxPages = MaxPagesOf(int16_t(perPage));
        const int16_t previous = layoutWithLabelsPerPage(g_iLabelsPerPage);
        if (LastLabelWithText() > maxPages * perPage && previous >= 0 && previous != g_iOptType) {
            TellMaximumPages(maxPages);
            takeLayout(previous);
            SetGridLayout();
            return;
        }
        pages = maxPages;
    }
    const int32_t total = pages * perPage;

    if (g_iCurrentPage > pages)
        g_iCurrentPage = int16_t(pages);
    if (g_lNoOfTabs != total)
        ResizeDocument(g_lNoOfTabs, total); // labels keep their numbers

    g_iLabelsPerPage = int16_t(perPage);
    g_iNoOfPages = int16_t(pages);
    g_lNoOfTabs = total;
    KeepFocusedLabelInDocument();

    StorePageCount(int16_t(pages));
    SaveGlobals();
}

void SetLabelsPerPage()
{
    if (const Stationery *g = StationeryOf(g_iOptType))
        g_iLabelsPerPage = g->labelsPerPage;
}

void GetLabelsPerPage(int16_t layout, int32_t &labelsPerPage)
{
    if (const Stationery *g = StationeryOf(layout))
        labelsPerPage = g->labelsPerPage;
}

void SetPageRows(int16_t layout)
{
    if (const Stationery *g = StationeryOf(layout)) {
        g_iNoOfRows = g->rows;
        SetPageSize(layout);
    }
}

void SetPageCols(int16_t layout)
{
    if (const Stationery *g = StationeryOf(layout))
        g_iNoOfCols = g->cols;
}
