// AddressSanitizer's options for every fuzz target. Freed memory is held back
// (quarantined) so that a use after free is caught; the default of 256 MB, with the
// allocator's caches of each block size beside it, grew a long run to a gigabyte and made
// nearly every allocation touch fresh pages. One input frees far less than 16 MB, so a use
// after free within an input is still caught. ASAN_OPTIONS given at run time come on top.
extern "C" const char *__asan_default_options() { return "quarantine_size_mb=16"; }
