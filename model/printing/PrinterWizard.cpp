#include "model/printing/PrinterWizard.h"

#include "core/CancelQuestion.h"
#include "core/DocumentView.h"
#include "core/GlobalSettings.h"
#include "core/Stationery.h"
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

#include <algorithm>

namespace {

void takeRowsAndColumns()
{
    SetPageCols(g_iOptType);
    SetPageRows(g_iOptType);
}

// The button of a layout: its name, rows and columns, and its picture.
LabelTypeButton button(int16_t layout, int width)
{
    const Stationery *s = StationeryOf(layout);
    return {true,
            QStringLiteral("%1\n(%2 rows, %3 cols)").arg(QLatin1String(s->labelTypeName)).arg(s->rows).arg(s->cols),
            QLatin1String(s->labelTypePicture), width, 1200};
}

// Whether a layout is not one of the paper's; a value that is no layout answers noLayout.
bool offPaper(int16_t layout, const QString &paper, bool noLayout)
{
    const Stationery *stationery = StationeryOf(layout);
    return stationery ? paper != QLatin1String(stationery->pageSize) : noLayout;
}

// A layout of the other paper gives way to the page size's fallback layout; a number beyond
// the table counts as the layout at that end of it.
void fitLayoutToPageSize()
{
    if (offPaper(std::clamp<int16_t>(g_iOptType, 0, LayoutCount - 1), g_sPageSize, true))
        g_iOptType = FallbackLayoutOfPaper(g_sPageSize);
}

// What the wizard may change, as it stands now.
PrintState::WizardStart wizardState()
{
    return {g_state.settings, g_state.sheet, g_state.style, g_state.print.currentPrinter};
}

// The document and its window take the layout by the page set-up's road, the boxes copied
// back first. A document not on screen is fitted all the same, since a print lays it out by
// its pages; with no document (the wizard of the start) no window is made.
void takeLayoutIntoDocument()
{
    const DocumentView *view = GetDocumentView();
    if (view && view->isDocumentWindowLoaded())
        LoadNewGridLayout();
    else if (g_lNoOfTabs > 0)
        SetGridLayout();
}

} // namespace

PrinterWizardRun::PrinterWizardRun() : m_outer(std::move(g_state.print.wizardStart))
{
    g_state.print.wizardStart = wizardState();
}

PrinterWizardRun::~PrinterWizardRun() { g_state.print.wizardStart = std::move(m_outer); }

void DropWizardChanges()
{
    const std::optional<PrintState::WizardStart> &start = g_state.print.wizardStart;
    if (!start) {
        LoadGlobals();
        return;
    }
    // The settings reloaded from the store would leave the rows and columns the pages set,
    // which print the document's labels on another sheet's grid.
    const int response = g_iResponse; // the answer to the Cancel question stays
    g_state.settings = start->settings;
    g_iResponse = response;
    g_state.sheet = start->sheet;
    g_state.style = start->style;
    g_state.print.currentPrinter = start->currentPrinter;
    RefreshStatusBar();
}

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
    DropWizardChanges();
}

int StationeryOption(const QString &stationeryType) { return StationeryTypeIndex(stationeryType); }

void ChooseStationery(int option)
{
    if (option < 0 || option >= int(kStationeryTypes.size()))
        return;
    g_sStationeryType = kStationeryTypes[size_t(option)];
    g_sPageSize = PaperOfStationeryType(g_sStationeryType);
    if (g_sStationeryType != kStationeryA4)
        g_sStationeryCode = g_sStationeryType;
    else if (g_sStationeryCode != QLatin1String("A4_8"))
        g_sStationeryCode = QStringLiteral("A4_9");
    fitLayoutToPageSize();
    takeRowsAndColumns();
    RefreshWizardStatusBar();
}

std::optional<LabelTypePage> LabelTypePageOf(const QString &stationeryType)
{
    const QString intro = QStringLiteral("You are now ready to run your first test lables on ");
    const QString outro = QStringLiteral("would like to print, and then Press the Test Page button.");
    if (StationeryOption(stationeryType) < 0)
        return std::nullopt;
    const QString paper = PaperOfStationeryType(stationeryType);
    const int width = stationeryType == kStationeryA4 ? 850 : stationeryType == kStationeryDLv ? 600 : 2400;
    LabelTypePage page;
    page.stationeryText = intro + paper + QStringLiteral(" stationery. Please select the type of labels you ") + outro;
    for (int16_t layout = 0; layout < LayoutCount; ++layout)
        if (!offPaper(layout, paper, true))
            page.buttons[size_t(StationeryOf(layout)->labelTypeButton)] = button(layout, width);
    return page;
}

int LabelTypeButtonOfLayout(int16_t optType)
{
    const Stationery *stationery = StationeryOf(optType);
    return stationery ? stationery->labelTypeButton : -1;
}

int SetOptTypeButton(const QString &stationeryType, int16_t optType)
{
    return offPaper(optType, PaperOfStationeryType(stationeryType), true) ? 0 : StationeryOf(optType)->labelTypeButton;
}

void ChooseLabelType(int button)
{
    if (button < 0 || button > 3)
        return;
    const int16_t layout = LayoutOfLabelTypeButton(PaperOfStationeryType(g_sStationeryType), button);
    if (layout >= 0)
        g_iOptType = layout;
    takeRowsAndColumns();
    RefreshWizardStatusBar();
}

void RefreshWizardStatusBar()
{
    UpdateStatusBar(g_sStationeryType, RowsColumnsText(), g_iNoOfFields, g_iCurrentPage, g_iNoOfPages, g_lNoOfTabs);
}

QString WizardCancelQuestion(int page)
{
    return page == 1 ? CancelQuestion::OneBlankNoSpace : CancelQuestion::TwoBlanksNoSpace;
}

int WizardCancelIcon(int page) { return page == 4 ? Msg::Question : Msg::Exclamation; }

bool ConfirmWizardCancel(int page)
{
    if (!AskCancelQuestion(WizardCancelQuestion(page), WizardCancelIcon(page)))
        return false;
    DropWizardChanges();
    return true;
}

void StoreWizardChoices()
{
    takeRowsAndColumns();
    RefreshWizardStatusBar();
    SaveGlobals();
    takeLayoutIntoDocument();
    // What is stored is what a later Cancel or close box of this run leaves.
    if (g_state.print.wizardStart)
        g_state.print.wizardStart = wizardState();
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

void MarkTestPageRow(int row, TestPageMark mark)
{
    if (row >= 1 && row <= 4)
        g_state.print.testPageMarks[size_t(row)] = mark;
}

TestPageMark TestPageRowMark(int row)
{
    return row >= 1 && row <= 4 ? g_state.print.testPageMarks[size_t(row)] : TestPageMark::None;
}

void ClearTestPageMarks() { g_state.print.testPageMarks = {}; }
