#pragma once

// Tells the C library's allocator to keep freed memory for reuse instead of handing it back
// to the kernel at every free. Without it, painting a long report spends most of its time
// taking the same pages from the kernel again, and how long depends on where the heap
// happens to end (even the length of the executable's path moves it). Called once at
// start-up, before anything allocates much.
void SetUpAllocator();
