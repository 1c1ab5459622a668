#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// Installed printers by device name. CUPS may have printers but no default: then the
// first printer is the default; only no printer at all is "no printer".
namespace Printers {
QStringList Installed();
// Empty when there is no printer at all.
QString DefaultPrinter();
bool IsInstalled(const QString &deviceName);

// The windows layer installs the system's printer list at start-up (the list and the
// system's default printer, which may be empty); without it there are no printers.
struct PrinterListService
{
    std::function<QStringList()> installed;
    std::function<QString()> defaultPrinter;
};
void InstallPrinterListService(PrinterListService service);

// Tests replace the printer list (an empty list: a machine without printers).
void SetForTests(const QStringList &printers, const QString &defaultPrinter = QString());
void ClearTestOverride();
}
