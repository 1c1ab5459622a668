#include "printing/PageSetupChoices.h"
#include "core/GlobalSettings.h"
#include "document/LabelBoxes.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "platform/MessageBox.h"
#include "core/FieldLimits.h"
#include "settings/SettingsStore.h"

#include <array>

namespace {
// The picture files, by layout; the pictures are looked up without regard to letter case.
const std::array<const char *, 6> kPictures = {
    "A4_alpha.gif", "A4_num.gif", "A4_alpha_new.gif", "A4_num_new.gif", "DL1a_num.gif", "DL1a_alpha.gif",
};

bool isLayout(int16_t layout) { return layout >= 0 && layout < int16_t(kPictures.size()); }
} // namespace

QString LayoutPicture(int16_t layout)
{
    return isLayout(layout) ? QString::fromLatin1(kPictures[size_t(layout)]) : QString();
}

int LayoutPictureTop(int16_t layout) { return layout >= 4 ? 1200 : 300; }

bool ChooseLayout(int16_t layout)
{
    if (!IsValidOptType(QString::number(layout))) {
        MsgBox(QStringLiteral("Invalid type of stationary selected!"), Msg::Information, g_sAppName);
        return false;
    }
    g_iOptType = layout;
    switch (layout) {
    case 0:
    case 1:
        g_sStationeryCode = QStringLiteral("A4_8");
        g_sStationeryType = QStringLiteral("A4");
        break;
    case 2:
    case 3:
        g_sStationeryCode = QStringLiteral("A4_9");
        g_sStationeryType = QStringLiteral("A4");
        break;
    default:
        // A DL stationery, upright or on its side, stays as it is.
        if (!g_sStationeryType.startsWith(QLatin1String("DL"))) {
            g_sStationeryCode = QStringLiteral("DL_v");
            g_sStationeryType = QStringLiteral("DL_v");
        }
        break;
    }
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
    SetPageSize(g_iOptType);
    return true;
}

bool ChooseFieldCount(int16_t noOfFields)
{
    if (!SetFieldLimits(noOfFields))
        return false;
    g_iNoOfFields = noOfFields;
    return true;
}

QString RowsColumnsText()
{
    return QString::number(g_iNoOfRows) + QStringLiteral(" Rows, ") + QString::number(g_iNoOfCols)
           + QStringLiteral(" Colums");
}

void RestoreStoredPageSetup()
{
    LoadGlobals();
    // A fresh window starts on layout 0, so only another layout runs the layout's choice.
    if (g_iOptType != 0)
        ChooseLayout(g_iOptType);
    ChooseFieldCount(g_iNoOfFields);
}

void LoadNewGridLayout()
{
    if (!g_sFileName.isEmpty())
        g_bLoadState = true;
    g_bCanSaveLabels = true;
    if (DocumentView *host = GetDocumentView(); host && host->isDocumentWindowLoaded())
        host->unloadDocumentWindow();
    SetGridLayout();
    LoadDocumentWindow();
}
