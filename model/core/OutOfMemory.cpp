#include "core/OutOfMemory.h"

#include "platform/Allocator.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <new>

namespace {
std::function<bool(MemoryUse)> g_fault;
}

QString NotEnoughMemoryMessage()
{
    return QStringLiteral("There is not enough memory to finish the process.  "
                          "The current document was kept as it was.");
}

void ShowNotEnoughMemory()
{
    // The box needs memory of its own, and the shortage that it tells of leaves none. The
    // windows behind it need some too when it closes: the next big use keeps it again.
    ReleaseMemoryReserve();
    MsgBox(NotEnoughMemoryMessage(), Msg::Critical, g_sAppName);
}

void MemoryCheckpoint(MemoryUse use)
{
    KeepMemoryReserve();
    if (g_fault && g_fault(use))
        throw std::bad_alloc();
}

void SetMemoryFaultForTests(std::function<bool(MemoryUse)> fault) { g_fault = std::move(fault); }
