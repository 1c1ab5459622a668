/*
 * Answers printer questions from a test override when one is set, otherwise from the installed
 * query service. OneQuery scopes count up in g_scopes; the first systemList call inside them
 * stores the answer in g_kept, and every later call returns that copy. When the outermost scope
 * ends the copy is dropped, so the next call asks the service again. The override bypasses both
 * the service and the copy.
 */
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

// What the printer system answered inside the outermost OneQuery.
int g_scopes = 0;
std::optional<Printers::PrinterList> g_kept;

Printers::PrinterList systemList()
{
    if (g_kept)
        return *g_kept;
    // With no service installed the answer is an empty list, meaning no printers.
    Printers::PrinterList list = service().query ? service().query() : Printers::PrinterList {};
    if (g_scopes > 0)
        g_kept = list;
    return list;
}
}

namespace Printers {

QStringList Installed()
{
    if (g_override)
        return g_override->printers;
    return systemList().names;
}

QString DefaultPrinter()
{
    if (g_override) {
        if (!g_override->defaultPrinter.isEmpty())
            return g_override->defaultPrinter;
        // When no default is named, the first printer is the default; value(0) gives an empty
        // string for an empty list, which means no printer.
        return g_override->printers.value(0);
    }
    const Printers::PrinterList list = systemList();
    if (!list.defaultPrinter.isEmpty())
        return list.defaultPrinter;
    return list.names.value(0);
}

bool IsInstalled(const QString &deviceName) { return Installed().contains(deviceName); }

void InstallPrinterListService(PrinterListService system) { service() = std::move(system); }

void SetForTests(const QStringList &printers, const QString &defaultPrinter)
{
    g_override = Override{printers, defaultPrinter};
}

void ClearTestOverride() { g_override.reset(); }

OneQuery::OneQuery() { ++g_scopes; }

OneQuery::~OneQuery()
{
    // Only the end of the outermost of nested scopes drops the kept answer.
    if (--g_scopes == 0)
        g_kept.reset();
}

} // namespace Printers
