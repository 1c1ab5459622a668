// Any bytes as an INI text held in memory, as the settings keep it when they cannot use their
// file, with the steps and checks of IniSteps.h; then written and read again, as the file
// would be: the text must read as before.
#include "IniSteps.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz_ini::HeldText ini{IniText(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)))};
    fuzz_ini::exercise(ini);
    const fuzz_ini::HeldText reread{IniText(ini.text.toBytes())};
    QStringList sections, rereadSections;
    QList<QStringList> keys, rereadKeys;
    fuzz_ini::check(fuzz_ini::sample(ini, &sections, &keys) == fuzz_ini::sample(reread, &rereadSections, &rereadKeys)
                        && sections == rereadSections && keys == rereadKeys,
                    "the text written reads otherwise");
    return 0;
}
