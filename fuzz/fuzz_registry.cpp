// Reads arbitrary bytes as a registry store file. Whatever is accepted must write back
// to a file that reads as the same hierarchy and writes back to the same bytes.
#include "platform/RegistryStore.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    const auto root = RegistryStore::parse(bytes, &error);
    if (!root) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    const QByteArray written = RegistryStore::serialize(*root);
    const auto again = RegistryStore::parse(written, &error);
    if (!again || *again != *root || RegistryStore::serialize(*again) != written)
        std::abort();
    return 0;
}
