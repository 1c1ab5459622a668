#include "platform/Allocator.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/mman.h>
#include <unistd.h>

namespace {
constexpr size_t kReserveBytes = 24 * 1024 * 1024;
void *g_reserve = nullptr; // the main thread's alone

// The main thread's id is the process's. Asked of the kernel, not of Qt: tests and the start
// keep the reserve before any application object exists.
bool onMainThread() { return gettid() == getpid(); }
}

void SetUpAllocator()
{
#if defined(__GLIBC__)
    // Blocks up to this size (the largest the C library takes) come from the heap, not from
    // a mapping of their own that every free unmaps again.
    constexpr int kMmapThreshold = 32 * 1024 * 1024;
    // The top of the heap is given back only once this much lies free there: in effect
    // never, so the heap stays at its peak instead of shrinking and growing page by page.
    constexpr int kTrimThreshold = 1024 * 1024 * 1024;
    // Every thread that allocates would otherwise reserve 64 MB of address space for a heap
    // of its own, most of it never used; under an address-space limit those reservations
    // leave the main thread short long before memory is. One heap is shared by the other
    // threads, which allocate little, so the main thread and the print's shaping thread
    // still do not wait for each other.
    constexpr int kArenas = 2;
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
    mallopt(M_ARENA_MAX, kArenas);
#endif
}

void KeepMemoryReserve()
{
    if (!onMainThread() || g_reserve)
        return;
    // Neither readable nor writable: the kernel gives it no memory, only the addresses.
    void *reserve = mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserve != MAP_FAILED)
        g_reserve = reserve;
}

void ReleaseMemoryReserve()
{
    if (!onMainThread() || !g_reserve)
        return;
    munmap(g_reserve, kReserveBytes);
    g_reserve = nullptr;
}

bool AddressSpaceFree(size_t bytes)
{
    if (bytes == 0)
        return true;
    void *room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        return false;
    munmap(room, bytes);
    return true;
}
