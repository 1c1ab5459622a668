#include "printing/CurrentPrinter.h"

#include "platform/Printers.h"

namespace {
QString g_currentPrinter;
}

QString CurrentPrinterName()
{
    // A printer removed while the program runs is no longer current.
    if (!g_currentPrinter.isEmpty() && Printers::IsInstalled(g_currentPrinter))
        return g_currentPrinter;
    return Printers::DefaultPrinter();
}

void SetCurrentPrinter(const QString &deviceName) { g_currentPrinter = deviceName; }

void ResetCurrentPrinter() { g_currentPrinter.clear(); }
