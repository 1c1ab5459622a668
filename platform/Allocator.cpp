#include "platform/Allocator.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <sys/mman.h>

namespace {
constexpr size_t kReserveBytes = 24 * 1024 * 1024;
void *g_reserve = nullptr;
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
    mallopt(M_MMAP_THRESHOLD, kMmapThreshold);
    mallopt(M_TRIM_THRESHOLD, kTrimThreshold);
#endif
}

void KeepMemoryReserve()
{
    if (g_reserve)
        return;
    // Neither readable nor writable: the kernel gives it no memory, only the addresses.
    void *reserve = mmap(nullptr, kReserveBytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (reserve != MAP_FAILED)
        g_reserve = reserve;
}

void ReleaseMemoryReserve()
{
    if (!g_reserve)
        return;
    munmap(g_reserve, kReserveBytes);
    g_reserve = nullptr;
}

bool MemoryReserveKept() { return g_reserve != nullptr; }
