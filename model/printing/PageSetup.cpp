/*
 * Applies the page set-up's choices to the global settings in memory. ChooseLayout checks the
 * layout, then sets g_iOptType and derives the stationery, rows, columns and page size from it.
 * ChooseFieldCount sets the field count only when SetFieldLimits accepts it.
 * RestoreStoredPageSetup reloads the globals and replays both choices, and LoadNewGridLayout
 * rebuilds the document window.
 */
#include "printing/PageSetupChoices.h"
#include "core/FieldLimits.h"
#include "core/GlobalSettings.h"
#include "core/Stationery.h"
#include "core/StatusBar.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

// The pictures are looked up without regard to letter case.
QString LayoutPicture(int16_t layout)
{
    const Stationery *stationery = StationeryOf(layout);
    return stationery ? QString::fromLatin1(stationery->picture) : QString();
}

int LayoutPictureTop(int16_t layout)
{
    const Stationery *stationery = StationeryOf(layout);
    // A layout without a stationery entry gets 300 twips.
    return stationery ? stationery->pictureTop : 300;
}

bool ChooseLayout(int16_t layout)
{
    if (!IsValidOptType(QString::number(layout))) {
        MsgBox(QStringLiteral("Invalid type of stationary selected!"), Msg::Information, g_sAppName);
        return false;
    }
    // g_iOptType is set first because the following calls derive rows, columns and page size from
    // it.
    g_iOptType = layout;
    TakeStationeryOf(layout);
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
    SetPageSize(g_iOptType);
    return true;
}

bool ChooseFieldCount(int16_t noOfFields)
{
    // A refused count leaves g_iNoOfFields unchanged.
    if (!SetFieldLimits(noOfFields))
        return false;
    g_iNoOfFields = noOfFields;
    return true;
}

QString RowsColumnsText()
{
    return RowsColumnsTabType(g_iNoOfRows, g_iNoOfCols);
}

void RestoreStoredPageSetup()
{
    LoadGlobals();
    // A fresh window starts on layout 0, so only another layout runs the layout's choice.
    if (g_iOptType != 0)
        ChooseLayout(g_iOptType);
    // Results are ignored: an invalid stored layout shows its message and keeps what LoadGlobals
    // loaded.
    ChooseFieldCount(g_iNoOfFields);
}

void LoadNewGridLayout()
{
    if (!g_sFileName.isEmpty())
        g_bLoadState = true;
    g_bCanSaveLabels = true;
    // The window is closed only when it is loaded, and before SetGridLayout refits the document.
    if (DocumentView *host = GetDocumentView(); host && host->isDocumentWindowLoaded())
        host->unloadDocumentWindow();
    SetGridLayout();
    LoadDocumentWindow();
}
