/*
 * Shows a fixed message that system information is unavailable.
 */
#include "core/SystemInfo.h"
#include "platform/MessageBox.h"
#include "settings/SettingsStore.h"

void StartSysInfo()
{
    MsgBox(QStringLiteral("System Information Is Unavailable At This Time"), Msg::OKOnly, g_sAppName);
}
