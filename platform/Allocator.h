#pragma once

#include <cstddef>

// Tells the C library's allocator to keep freed memory for reuse instead of handing it back
// to the kernel at every free. Without it, painting a long report spends most of its time
// taking the same pages from the kernel again, and how long depends on where the heap
// happens to end (even the length of the executable's path moves it). Called once at
// start-up, before anything allocates much.
void SetUpAllocator();

// Address space kept free for the memory message: when memory runs out, the message box,
// its picture and the libraries they load need room that the shortage leaves to nobody.
// Keeping it costs no memory, only room in the address space (the part that `ulimit -v`
// limits). Kept at start-up; the memory message gives it up just before it is shown, and the
// next big use of memory keeps it again where there is room (a no-op while it is kept).
// The reserve is the main thread's: called on any other thread (the print's shaping thread
// passes the same checkpoints), both do nothing, so that no thread takes back the room that
// the main thread has just given to the message, and no two calls race.
void KeepMemoryReserve();
void ReleaseMemoryReserve();

// Whether this much address space could be had now, besides the reserve. Nothing is kept:
// a road that would run short halfway asks first, while stopping is still clean.
bool AddressSpaceFree(size_t bytes);
