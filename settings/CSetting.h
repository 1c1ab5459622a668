#pragma once

#include "platform/RuntimeError.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

// Key/value pairs of one section, in file order.
using SettingPairs = QList<QPair<QString, QString>>;

// The settings store over its two back ends: the INI file (SaveMode non-zero) and the
// registry store (SaveMode 0). Values are addressed under g_sAppName.
//
// Every operation but Init and SetSaveMode raises RuntimeError on failure, numbered from the
// object-error base (CSettingError), its description wrapping the failure's own number
// and text. The rest of the program goes through SaveSetting / ReadSetting /
// DeleteSetting (SettingsStore.h), which report those errors.
class CSetting
{
public:
    void Init(const QString &p_vAppName);

    // A missing key gives DefaultValue, and a result equal to DefaultValue is stored, so
    // reading a missing key writes its default. When storeError is given, a failed store
    // of the default lands there instead of being raised: the value read is still good.
    QString GetSettingStr(const QString &Section, const QString &KeyName, const QString &DefaultValue,
                          RuntimeError *storeError = nullptr);
    // The leading integer of the value (0 when it has none), DefaultValue for a missing or
    // empty key; nothing is written. A value beyond 16 bits raises the overflow.
    int16_t GetSettingInt(const QString &Section, const QString &KeyName, int16_t DefaultValue);
    // The stored value, or nullopt when the key is missing; unlike GetSettingStr it never
    // writes, so asking does not create the setting.
    std::optional<QString> FindSettingStr(const QString &Section, const QString &KeyName);
    // INI file only. Empty when the section has no keys.
    SettingPairs GetSettingAll(const QString &Section);
    QStringList GetSectionNames();

    void SaveSettingStr(const QString &Section, const QString &KeyName, const QString &Setting);
    void SaveSettingInt(const QString &Section, const QString &KeyName, int16_t Setting);
    // INI file only; an empty KeyName deletes the whole section.
    void DeleteKey(const QString &Section, const QString &KeyName);

    void SetSaveMode(int32_t Mode) { m_saveMode = Mode; }

private:
    void initIfNeeded(bool needIniFile);
    static QString TrimNull(const QString &text);

    int32_t m_saveMode = 0;
};

namespace CSettingError {
constexpr long Write = ErrorNumber::ObjectErrorBase + 514;
constexpr long Read = ErrorNumber::ObjectErrorBase + 515;
constexpr long ReadSection = ErrorNumber::ObjectErrorBase + 516;
constexpr long Delete = ErrorNumber::ObjectErrorBase + 517;
// Numbers of the failures the INI back end wraps: the file could not be read or written,
// or a name or value was refused because it would break the file's lines.
constexpr long FileAccess = 75;
constexpr long InvalidArgument = 5;
}

// The one store object of the program.
extern CSetting g_oSetting;

class IniText;
// From now on the run keeps the INI file's settings in memory, starting from `text`, and
// never writes the file: for a caller that could not write it and has told the user why.
void KeepSettingsInMemory(const IniText &text);

// A settings file (the INI file or the registry store) that the run keeps in memory from
// now on, because `cause` kept the call from writing or reading it: told once, by the call
// that met it, as that call's error (number, prefix, source) with the store's word that the
// run goes on in memory.
void TellSettingsKeptInMemory(long number, const QString &prefix, const char *source, const RuntimeError &cause);
