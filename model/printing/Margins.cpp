#include "printing/Margins.h"
#include "core/GlobalSettings.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

#include <optional>

namespace {

std::optional<QString> stationeryKey()
{
    switch (g_iOptType) {
    case 0:
    case 1: return QStringLiteral("A4_8");
    case 2:
    case 3: return QStringLiteral("A4_9");
    case 4:
    case 5:
        if (g_sStationeryType == QLatin1String("DL_v") || g_sStationeryType == QLatin1String("DL_h"))
            return g_sStationeryType;
        return std::nullopt;
    default: return std::nullopt;
    }
}

QString wholeMillimetres(const QString &text)
{
    const auto number = NumericValue(text);
    const auto whole = number ? ToInt16(*number) : std::nullopt;
    return QString::number(whole.value_or(0));
}

} // namespace

void SetDefaultMargins()
{
    QString left = QStringLiteral("0"), top = QStringLiteral("0");
    if (const auto key = stationeryKey()) {
        const QString section = QStringLiteral("Margin Settings");
        left = wholeMillimetres(ReadSetting(g_sAppName, section, QStringLiteral("Default Left Margin - ") + *key, u"0"_qs));
        top = wholeMillimetres(ReadSetting(g_sAppName, section, QStringLiteral("Default Top Margin - ") + *key, u"0"_qs));
    }
    SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("Margin Value Left"), left);
    SaveSetting(g_sAppName, QStringLiteral("Settings"), QStringLiteral("Margin Value Top"), top);
}
