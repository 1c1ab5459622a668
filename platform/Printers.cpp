#include "platform/Printers.h"

#include <optional>

namespace {
struct Override { QStringList printers; QString defaultPrinter; };
std::optional<Override> g_override;
Printers::PrinterListService &service()
{
    static Printers::PrinterListService installed; // made on first use, whatever the order of static objects
    return installed;
}

QStringList systemPrinters() { return service().installed ? service().installed() : QStringList(); }
}

namespace Printers {

QStringList Installed()
{
    if (g_override)
        return g_override->printers;
    return systemPrinters();
}

QString DefaultPrinter()
{
    if (g_override) {
        if (!g_override->defaultPrinter.isEmpty())
            return g_override->defaultPrinter;
        return g_override->printers.value(0);
    }
    const QString name = service().defaultPrinter ? service().defaultPrinter() : QString();
    if (!name.isEmpty())
        return name;
    return systemPrinters().value(0);
}

bool IsInstalled(const QString &deviceName) { return Installed().contains(deviceName); }

void InstallPrinterListService(PrinterListService system) { service() = std::move(system); }

void SetForTests(const QStringList &printers, const QString &defaultPrinter)
{
    g_override = Override{printers, defaultPrinter};
}

void ClearTestOverride() { g_override.reset(); }

} // namespace Printers
