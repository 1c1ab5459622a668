#include "services/SystemPrinters.h"
#include "platform/Printers.h"

#include <QPrinterInfo>

void InstallSystemPrinters()
{
    Printers::InstallPrinterListService({[] { return QPrinterInfo::availablePrinterNames(); },
                               [] { return QPrinterInfo::defaultPrinterName(); }});
}
