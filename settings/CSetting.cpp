#include "settings/CSetting.h"
#include "platform/Application.h"
#include "platform/IniFile.h"
#include "settings/RegistrySettings.h"
#include "platform/Values.h"
#include "settings/SettingsStore.h"

CSetting g_oSetting;

namespace {

RuntimeError wrapped(long number, const QString &prefix, const RuntimeError &inner, const QString &source)
{
    return RuntimeError(number, prefix + u'(' + QString::number(inner.number) + QStringLiteral(", ")
                                    + inner.description + u')',
                        source);
}

[[noreturn]] void fileFailure(const QString &reason)
{
    throw RuntimeError(CSettingError::FileAccess, reason);
}

// Runs body; any RuntimeError leaves as the operation's own error wrapping it.
template<typename F>
auto trapped(long number, const QString &prefix, const char *source, F body) -> decltype(body())
{
    try {
        return body();
    } catch (const RuntimeError &e) {
        throw wrapped(number, prefix, e, QString::fromLatin1(source));
    }
}

// Both back ends take the same names and values, so that whatever the registry store
// holds can be moved into the INI file.
void refuseUnwritable(const QString &section, const QString &key, const QString &value)
{
    const QString refusal = IniFile::refusalReason(section, key, value);
    if (!refusal.isEmpty())
        throw RuntimeError(CSettingError::InvalidArgument, refusal);
}

void writeIni(const QString &section, const QString &key, const QString &value)
{
    refuseUnwritable(section, key, value);
    QString error;
    if (!IniFile(g_sIniFile).setValue(section, key, value, &error))
        fileFailure(error);
}

std::optional<QString> readIni(const QString &section, const QString &key)
{
    QString error;
    auto value = IniFile(g_sIniFile).value(section, key, &error);
    if (!error.isEmpty())
        fileFailure(error);
    return value;
}

// The profile service's integer reading: the leading whole number of the value, 0 when
// it does not begin with one.
int64_t leadingInteger(const QString &text)
{
    const QString s = Trim(text);
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        negative = s[i++] == u'-';
    int64_t value = 0;
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i)
        value = qMin<int64_t>(value * 10 + (s[i].unicode() - u'0'), int64_t(1) << 40);
    return negative ? -value : value;
}

} // namespace

void CSetting::Init(const QString &)
{
    if (g_sIniFile.isEmpty())
        g_sIniFile = IniFilePath();
    m_saveMode = g_lSaveMode;
}

void CSetting::initIfNeeded(bool needIniFile)
{
    if (g_sAppName.isEmpty() || (needIniFile && g_sIniFile.isEmpty()))
        Init(g_sAppName);
}

QString CSetting::TrimNull(const QString &text)
{
    QString s = Trim(text);
    const qsizetype nul = s.indexOf(QChar(0));
    return nul >= 0 ? s.left(nul) : s;
}

QString CSetting::GetSettingStr(const QString &Section, const QString &KeyName, const QString &DefaultValue,
                                RuntimeError *storeError)
{
    initIfNeeded(true);
    return trapped(CSettingError::Read, QStringLiteral("Error reading Setting "), "CSetting.GetSettingStr", [&] {
        if (m_saveMode == 0)
            return ReadRegSetting(g_sAppName, Section, KeyName, DefaultValue);
        const QString result = TrimNull(readIni(Section, KeyName).value_or(DefaultValue));
        if (result == DefaultValue) {
            try {
                SaveSettingStr(Section, KeyName, DefaultValue);
            } catch (const RuntimeError &e) {
                if (!storeError)
                    throw;
                *storeError = e;
            }
        }
        return result;
    });
}

int16_t CSetting::GetSettingInt(const QString &Section, const QString &KeyName, int16_t DefaultValue)
{
    initIfNeeded(false);
    return trapped(CSettingError::Read, QStringLiteral("Error reading Setting "), "CSetting.GetSettingInt", [&] {
        if (m_saveMode == 0) {
            const QString text = ReadRegSetting(g_sAppName, Section, KeyName, QString::number(DefaultValue));
            return IsNumeric(text) ? CInt(text) : int16_t(0);
        }
        const auto value = readIni(Section, KeyName);
        if (!value || value->isEmpty())
            return DefaultValue;
        return CInt(double(leadingInteger(*value)));
    });
}

SettingPairs CSetting::GetSettingAll(const QString &Section)
{
    initIfNeeded(false);
    return trapped(CSettingError::ReadSection, QStringLiteral("Error reading Section "), "CSetting.GetSettingAll", [&] {
        QString error;
        const QStringList keys = IniFile(g_sIniFile).keyNames(Section, &error);
        if (!error.isEmpty())
            fileFailure(error);
        SettingPairs pairs;
        for (const QString &key : keys)
            pairs.append({key, GetSettingStr(Section, key, QString())});
        return pairs;
    });
}

QStringList CSetting::GetSectionNames()
{
    initIfNeeded(false);
    return trapped(CSettingError::ReadSection, QStringLiteral("Error reading Section "), "CSetting.GetSectionNames", [&] {
        QString error;
        const QStringList names = IniFile(g_sIniFile).sectionNames(&error);
        if (!error.isEmpty())
            fileFailure(error);
        return names;
    });
}

void CSetting::SaveSettingStr(const QString &Section, const QString &KeyName, const QString &Setting)
{
    initIfNeeded(true);
    trapped(CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingStr", [&] {
        if (m_saveMode == 0) {
            refuseUnwritable(Section, KeyName, Setting);
            SaveRegSetting(g_sAppName, Section, KeyName, Setting);
        } else
            writeIni(Section, KeyName, Setting);
    });
}

void CSetting::SaveSettingInt(const QString &Section, const QString &KeyName, int16_t Setting)
{
    initIfNeeded(false);
    trapped(CSettingError::Write, QStringLiteral("Error writing Setting "), "CSetting.SaveSettingInt", [&] {
        if (m_saveMode == 0) {
            refuseUnwritable(Section, KeyName, QString());
            SaveRegSetting(g_sAppName, Section, KeyName, QString::number(Setting));
        } else
            writeIni(Section, KeyName, QString::number(Setting));
    });
}

void CSetting::DeleteKey(const QString &Section, const QString &KeyName)
{
    initIfNeeded(false);
    trapped(CSettingError::Delete, QStringLiteral("Error Deleting Key "), "CSetting.DeleteKey", [&] {
        IniFile ini(g_sIniFile);
        const bool deleted = KeyName.isEmpty() ? ini.removeSection(Section) : ini.removeKey(Section, KeyName);
        if (!deleted)
            throw RuntimeError(CSettingError::Delete, QStringLiteral("Error Deleting Key (check if file is protected)"),
                               QStringLiteral("CSetting.DeleteKey"));
    });
}
