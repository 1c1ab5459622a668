#include "core/SystemInfo.h"
#include "platform/MessageBox.h"
#include "platform/RegistryStore.h"
#include "settings/SettingsStore.h"

void StartSysInfo()
{
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Msg::OKOnly, g_sAppName);
}

bool GetKeyValue(long KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal)
{
    KeyVal.clear();
    if (KeyRoot != Reg::HKEY_LOCAL_MACHINE)
        return false;
    QString value;
    if (RegistryStore().queryValue(KeyName, SubKeyRef, &value) != Reg::Success)
        return false;
    // A value ends at its first NUL, as the old store's texts did.
    const qsizetype nul = value.indexOf(QChar(0));
    KeyVal = nul >= 0 ? value.left(nul) : value;
    return true;
}
