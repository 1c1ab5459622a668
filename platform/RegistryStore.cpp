#include "platform/RegistryStore.h"
#include "platform/RuntimeError.h"

namespace {
[[noreturn]] void unavailable(const QString &appName, const QString &call)
{
    throw RuntimeError(ErrorNumber::ObjectErrorBase + 101,
                       QStringLiteral("The registry settings store is not available in this version"),
                       appName + QStringLiteral(": ") + call);
}
}

bool SaveRegSetting(const QString &appName, const QString &, const QString &, const QString &)
{
    unavailable(appName, QStringLiteral("SaveRegSetting"));
}

QString ReadRegSetting(const QString &appName, const QString &, const QString &, const QString &defaultValue)
{
    // Nothing can be read, so every value is missing.
    if (defaultValue == kRegistryProbe)
        return defaultValue;
    unavailable(appName, QStringLiteral("ReadRegSetting"));
}

bool DeleteRegSetting(const QString &appName, const QString &, const QString &)
{
    unavailable(appName, QStringLiteral("DeleteRegSetting"));
}
