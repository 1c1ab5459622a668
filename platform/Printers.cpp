#include "platform/Printers.h"

#include <QPrinterInfo>
#include <optional>

namespace {
struct Override { QStringList printers; QString defaultPrinter; };
std::optional<Override> g_override;
}

namespace Printers {

QStringList Installed()
{
    if (g_override)
        return g_override->printers;
    return QPrinterInfo::availablePrinterNames();
}

QString DefaultPrinter()
{
    if (g_override) {
        if (!g_override->defaultPrinter.isEmpty())
            return g_override->defaultPrinter;
        return g_override->printers.value(0);
    }
    const QString name = QPrinterInfo::defaultPrinterName();
    if (!name.isEmpty())
        return name;
    return QPrinterInfo::availablePrinterNames().value(0);
}

bool IsInstalled(const QString &deviceName) { return Installed().contains(deviceName); }

void SetForTests(const QStringList &printers, const QString &defaultPrinter)
{
    g_override = Override{printers, defaultPrinter};
}

void ClearTestOverride() { g_override.reset(); }

} // namespace Printers
