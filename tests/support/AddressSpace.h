#pragma once

#include <cstddef>
#include <cstdio>

#include <sys/resource.h>
#include <unistd.h>

// The address space the process holds now (what `ulimit -v` counts).
inline size_t HeldAddressSpace()
{
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1)
            pages = 0;
        std::fclose(statm);
    }
    return size_t(pages) * size_t(sysconf(_SC_PAGESIZE));
}

// While it lives, the process may take only `room` bytes of address space more than it holds.
class AddressSpaceLimit
{
public:
    explicit AddressSpaceLimit(size_t room)
    {
        getrlimit(RLIMIT_AS, &m_before);
        const rlimit limit {rlim_t(HeldAddressSpace() + room), m_before.rlim_max};
        setrlimit(RLIMIT_AS, &limit);
    }
    ~AddressSpaceLimit() { setrlimit(RLIMIT_AS, &m_before); }
    AddressSpaceLimit(const AddressSpaceLimit &) = delete;
    AddressSpaceLimit &operator=(const AddressSpaceLimit &) = delete;

private:
    rlimit m_before {};
};
