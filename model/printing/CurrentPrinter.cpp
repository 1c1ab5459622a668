#include "printing/CurrentPrinter.h"

#include "core/ProgramState.h"
#include "platform/Printers.h"

QString CurrentPrinterName()
{
    // A printer removed while the program runs is no longer current.
    const QString &current = g_state.print.currentPrinter;
    if (!current.isEmpty() && Printers::IsInstalled(current))
        return current;
    return Printers::DefaultPrinter();
}

void SetCurrentPrinter(const QString &deviceName) { g_state.print.currentPrinter = deviceName; }
