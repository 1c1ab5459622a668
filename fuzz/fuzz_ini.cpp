// Any bytes as an INI file held in memory, through the INI layer the settings use, with
// the steps and checks of IniSteps.h.
#include "IniSteps.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    IniFile ini = IniFile::inMemory(&bytes);
    fuzz_ini::exercise(ini);
    return 0;
}
