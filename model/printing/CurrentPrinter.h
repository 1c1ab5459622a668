#pragma once

#include <QString>

// The application's current printer. It starts as the default printer; a print makes the
// stored printer current when that printer is installed, and it stays current for the run.
// Empty when there is no printer at all.
QString CurrentPrinterName();
// An empty name makes the default printer current again.
void SetCurrentPrinter(const QString &deviceName);
