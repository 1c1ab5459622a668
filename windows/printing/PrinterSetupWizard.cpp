#include "printing/PrinterSetupWizard.h"

#include "core/PendingCommands.h"
#include "printing/Margins.h"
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
    default: return std::unique_ptr<WizardPage>(frmAutoPrtWiz5::Take(parent));
    }
}

} // namespace

void RunPrinterSetupWizard(QWidget *parent)
{
    int page = 1;
    while (page >= 1 && page <= 5) {
        const WizardPage::Action action = makePage(page, parent)->Run();
        if (action == WizardPage::Action::Next)
            ++page;
        else if (action == WizardPage::Action::Previous)
            --page;
        else
            page = 0;
    }
}

void InstallPrinterSetupWindows()
{
    InstallCommand(PendingCommand::PrinterSetupWizard, [] {
        RunPrinterSetupWizard(MainWindow());
        return true;
    });
    InstallCommand(PendingCommand::MarginSetup, [] {
        ShowMarginSetupWindow(MainWindow());
        return true;
    });
    InstallCommand(PendingCommand::AreMarginsSetUp, [] { return AreMarginsSetUp(); });
}
