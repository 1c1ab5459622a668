#include "core/OutOfMemory.h"

#include "platform/Allocator.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

#include <new>

namespace {
std::function<bool(MemoryUse)> g_fault;

// Qt's own code cannot stop cleanly when memory runs out inside it (it draws into images it
// could not make, or leaves its locks taken), so what needs Qt for long starts only with room
// for all of it. A start to its first window and the first typing takes about 45 MB of
// address space; a first print about 34 MB more (the printer system's libraries and the print
// engine), and the windows behind it must still be drawn afterwards.
constexpr size_t kRoomToStart = size_t(56) << 20;
constexpr size_t kRoomToPrint = size_t(40) << 20;

size_t roomNeeded(MemoryUse use)
{
    switch (use) {
    case MemoryUse::Starting: return kRoomToStart;
    case MemoryUse::PrintingStart: return kRoomToPrint;
    default: return 0;
    }
}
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
    if ((g_fault && g_fault(use)) || !AddressSpaceFree(roomNeeded(use)))
        throw std::bad_alloc();
}

void SetMemoryFaultForTests(std::function<bool(MemoryUse)> fault) { g_fault = std::move(fault); }
