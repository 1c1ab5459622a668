#pragma once

// Qt is built without exception support: an exception that passes through its frames skips
// their clean-up, and what those frames held is lost. That is Qt's part of a shortage, not a
// leak of the program's, so the leak checker is told to leave out what is allocated while
// such an exception is made to pass.
#if defined(__SANITIZE_ADDRESS__)
#define VANDREL_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VANDREL_LEAK_CHECKER 1
#endif
#endif

#ifdef VANDREL_LEAK_CHECKER
#include <sanitizer/lsan_interface.h>
#endif

class ThrownThroughQt
{
public:
    ThrownThroughQt()
    {
#ifdef VANDREL_LEAK_CHECKER
        __lsan_disable();
#endif
    }
    ~ThrownThroughQt()
    {
#ifdef VANDREL_LEAK_CHECKER
        __lsan_enable();
#endif
    }
    ThrownThroughQt(const ThrownThroughQt &) = delete;
    ThrownThroughQt &operator=(const ThrownThroughQt &) = delete;
};
