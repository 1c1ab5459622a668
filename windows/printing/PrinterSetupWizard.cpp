/*
 * Runs the printer set-up wizard as a loop over pages 1 to 5, building each page afresh and
 * showing it modally until it leaves. Next moves forward, Previous moves back, and any other
 * action ends the wizard. The menu entries open the wizard and the margin set-up over the main
 * window.
 */
#include "printing/PrinterSetupWizard.h"

#include "printing/PrinterWizard.h"
#include "printing/PrinterWizardPages.h"
#include "printing/TestResultsPage.h"
#include "printing/MarginSetupDialog.h"
#include "services/MainWindowAccess.h"

#include <memory>

namespace {

std::unique_ptr<PrinterWizardPage> makePage(int page, QWidget *parent)
{
    switch (page) {
    case 1: return std::make_unique<PrinterWelcomePage>(parent);
    case 2: return std::make_unique<PrinterChoicePage>(parent);
    case 3: return std::make_unique<StationeryChoicePage>(parent);
    case 4: return std::make_unique<LabelTypeChoicePage>(parent);
    // Every number outside 1 to 4 gives the test results page; the loop only asks for 5 here.
    default: return std::make_unique<TestResultsPage>(parent);
    }
}

} // namespace

void RunPrinterSetupWizard(QWidget *parent)
{
    // Lives for the whole loop, across every page shown.
    const PrinterWizardRun run;
    int page = 1;
    // Next on page 5 gives 6 and Previous on page 1 gives 0, and both end the loop.
    while (page >= 1 && page <= 5) {
        // The page is a temporary, destroyed as soon as Run has returned its action.
        const PrinterWizardPage::Action action = makePage(page, parent)->Run();
        if (page == 5) // its marks last until the wizard leaves it
            ClearTestPageMarks();
        if (action == PrinterWizardPage::Action::Next)
            ++page;
        else if (action == PrinterWizardPage::Action::Previous)
            --page;
        else
            page = 0;
    }
}

void ShowPrinterSetupWizard() { RunPrinterSetupWizard(MainWindowWidget()); }

void ShowMarginSetup() { ShowMarginSetupWindow(MainWindowWidget()); }
