#include "model/printing/PrinterWizard.h"

#include "core/GlobalSettings.h"
#include "core/StatusBar.h"
#include "document/LabelDocument.h"
#include "document/LayoutFitting.h"
#include "document/SheetLayout.h"
#include "platform/Application.h"
#include "platform/MessageBox.h"
#include "platform/Printers.h"
#include "printing/CurrentPrinter.h"
#include "printing/PageSetupChoices.h"
#include "printing/PrintReport.h"
#include "settings/SettingsStore.h"

namespace {

const QString kA4 = QStringLiteral("A4");
const QString kDLv = QStringLiteral("DL_v");
const QString kDLh = QStringLiteral("DL_h");

void takeRowsAndColumns()
{
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
}

LabelTypeButton button(const char *first, const char *second, const char *picture, int width)
{
    return {true, QLatin1String(first) + u'\n' + QLatin1String(second), QLatin1String(picture), width, 1200};
}

} // namespace

std::optional<WizardPrinters> ListWizardPrinters()
{
    const QString current = CurrentPrinterName();
    if (current.isEmpty())
        return std::nullopt;
    WizardPrinters list;
    list.names = Printers::Installed();
    const int stored = int(list.names.indexOf(g_sPrinter));
    const int defaultPrinter = int(list.names.indexOf(current));
    if (stored >= 0) {
        list.selected = stored;
    } else if (defaultPrinter >= 0) {
        list.selected = defaultPrinter;
        g_sPrinter = list.names[defaultPrinter];
    }
    return list;
}

void NoPrinterForWizard()
{
    const QString text = QStringLiteral("You must have access to a printer before you can run the Printer Setup.");
    if (App::StartingUp()) {
        MsgBox(text + QStringLiteral("\nThe execution of this application will be aborted."), Msg::Critical,
               g_sAppName);
        App::End(1);
    }
    MsgBox(text, Msg::Critical, g_sAppName);
    LoadGlobals();
}

int StationeryOption(const QString &stationeryType)
{
    if (stationeryType == kA4)
        return 0;
    if (stationeryType == kDLv)
        return 1;
    if (stationeryType == kDLh)
        return 2;
    return -1;
}

void ChooseStationery(int option)
{
    switch (option) {
    case 0:
        g_sStationeryType = kA4;
        g_sPageSize = QStringLiteral("A4");
        if (g_sStationeryCode != QLatin1String("A4_8"))
            g_sStationeryCode = QStringLiteral("A4_9");
        if (g_iOptType > 3)
            g_iOptType = 0;
        break;
    case 1:
    case 2:
        g_sStationeryType = option == 1 ? kDLv : kDLh;
        g_sPageSize = QStringLiteral("DL");
        g_sStationeryCode = g_sStationeryType;
        if (g_iOptType < 4)
            g_iOptType = 5;
        break;
    default: return;
    }
    takeRowsAndColumns();
    RefreshWizardStatusBar();
}

std::optional<LabelTypePage> LabelTypePageOf(const QString &stationeryType)
{
    const QString intro = QStringLiteral("You are now ready to run your first test lables on ");
    const QString outro = QStringLiteral("would like to print, and then Press the Test Page button.");
    LabelTypePage page;
    if (stationeryType == kA4) {
        page.stationeryText = intro + QStringLiteral("A4 stationery. Please select the type of labels you ") + outro;
        page.buttons = {button("A4 Alpha ", "(8 rows, 3 cols)", "A4_alphaC.gif", 850),
                        button("A4 Numeric ", "(8 rows, 6 cols)", "A4_numC.gif", 850),
                        button("A4 Alpha ", "(9 rows, 3 cols)", "A4_alpha_newC.gif", 850),
                        button("A4 Numeric ", "(9 rows, 6 cols)", "A4_num_newC.gif", 850)};
        return page;
    }
    if (stationeryType == kDLv || stationeryType == kDLh) {
        const int width = stationeryType == kDLv ? 600 : 2400;
        page.stationeryText = intro + QStringLiteral("DL stationery. Please select the type of labels you ") + outro;
        page.buttons[0] = button("DL Numeric ", "(3 rows, 7 cols)", "dl1a_numC.gif", width);
        page.buttons[2] = button("DL Alpha ", "(3 rows, 4 cols)", "dl1a_alphaC.gif", width);
        return page;
    }
    return std::nullopt;
}

int LabelTypeButtonOfLayout(int16_t optType)
{
    if (optType >= 0 && optType <= 3)
        return optType;
    if (optType == 4)
        return 0;
    if (optType == 5)
        return 2;
    return -1;
}

int SetOptTypeButton(const QString &stationeryType, int16_t optType)
{
    if (stationeryType == kA4)
        return optType >= 0 && optType < 4 ? optType : 0;
    return optType == 5 ? 2 : 0;
}

void ChooseLabelType(int button)
{
    if (button < 0 || button > 3)
        return;
    if (g_sStationeryType == kA4)
        g_iOptType = int16_t(button);
    else if (button == 0)
        g_iOptType = 4;
    else if (button == 2)
        g_iOptType = 5;
    takeRowsAndColumns();
    RefreshWizardStatusBar();
}

void RefreshWizardStatusBar()
{
    UpdateStatusBar(g_sStationeryType, RowsColumnsText(), g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
}

QString WizardCancelQuestion(int page)
{
    return page == 1 ? QStringLiteral("If you cancel this wizard, none of the settings will be saved. Are you sure you "
                                      "want to cancel?")
                     : QStringLiteral("If you cancel this wizard, none of the settings will be saved.  Are you sure you "
                                      "want to cancel?");
}

int WizardCancelStyle(int page)
{
    return Msg::YesNo | Msg::DefaultButton2 | (page == 4 ? Msg::Question : Msg::Exclamation);
}

bool ConfirmWizardCancel(int page)
{
    g_iResponse = MsgBox(WizardCancelQuestion(page), WizardCancelStyle(page), g_sAppName);
    if (g_iResponse != Msg::Yes)
        return false;
    LoadGlobals();
    return true;
}

void StoreWizardChoices()
{
    takeRowsAndColumns();
    RefreshWizardStatusBar();
    SaveGlobals();
}

bool PrintWizardTestPage(bool allThreeFields)
{
    int32_t labelsPerPage = 0;
    GetLabelsPerPage(g_iOptType, labelsPerPage);
    SetPageRows(g_iOptType);
    SetPageCols(g_iOptType);
    SetPageSize(g_iOptType);
    const int16_t kept = g_iNoOfFields;
    if (allThreeFields)
        g_iNoOfFields = 3;
    bool printed = false;
    try {
        printed = PrintReport(QStringLiteral("TestPage"), QStringLiteral("TEST"), g_iOptType, labelsPerPage,
                              g_iNoOfFields, g_iNoOfRows, g_iNoOfCols, false);
    } catch (...) {
        g_iNoOfFields = kept;
        throw;
    }
    g_iNoOfFields = kept;
    if (printed)
        MsgBox(QStringLiteral("The test page was send to the printer."), Msg::Information, g_sAppName);
    return printed;
}
