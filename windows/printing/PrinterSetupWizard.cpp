#include "printing/PrinterSetupWizard.h"

#include "printing/PrinterWizard.h"
#include "printing/frmAutoPrtWiz.h"
#include "printing/frmAutoPrtWiz5.h"
#include "printing/frmFix3.h"
#include "services/MainWindowAccess.h"

#include <memory>

namespace {

std::unique_ptr<WizardPage> makePage(int page, QWidget *parent)
{
    switch (page) {
    case 1: return std::make_unique<frmAutoPrtWiz1>(parent);
    case 2: return std::make_unique<frmAutoPrtWiz2>(parent);
    case 3: return std::make_unique<frmAutoPrtWiz3>(parent);
    case 4: return std::make_unique<frmAutoPrtWiz4>(parent);
    default: return std::make_unique<frmAutoPrtWiz5>(parent);
    }
}

} // namespace

void RunPrinterSetupWizard(QWidget *parent)
{
    int page = 1;
    while (page >= 1 && page <= 5) {
        const WizardPage::Action action = makePage(page, parent)->Run();
        if (page == 5) // its marks last until the wizard leaves it
            ClearTestPageMarks();
        if (action == WizardPage::Action::Next)
            ++page;
        else if (action == WizardPage::Action::Previous)
            --page;
        else
            page = 0;
    }
}

void ShowPrinterSetupWizard() { RunPrinterSetupWizard(MainWindow()); }

void ShowMarginSetup() { ShowMarginSetupWindow(MainWindow()); }
