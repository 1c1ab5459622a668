#include "services/SystemPrinters.h"
#include "platform/Printers.h"

#include <cups/cups.h>

namespace {

// The scheduler's queues and its default in one question, named as Qt's printers name them
// ("queue" or "queue/instance").
Printers::PrinterList askScheduler()
{
    cups_dest_t *dests = nullptr;
    const int count = cupsGetDests(&dests);
    Printers::PrinterList list;
    for (int i = 0; i < count; ++i) {
        QString name = QString::fromLocal8Bit(dests[i].name);
        if (dests[i].instance)
            name += u'/' + QString::fromLocal8Bit(dests[i].instance);
        if (dests[i].is_default && list.defaultPrinter.isEmpty())
            list.defaultPrinter = name;
        list.names.append(name);
    }
    cupsFreeDests(count, dests);
    return list;
}

} // namespace

void InstallSystemPrinters() { Printers::InstallPrinterListService({askScheduler}); }
