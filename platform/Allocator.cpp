#include "platform/Allocator.h"

#include <cstdlib> // defines __GLIBC__ on the GNU C library

#if defined(__GLIBC__)
#include <malloc.h>
#endif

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
