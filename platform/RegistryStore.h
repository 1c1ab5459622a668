#pragma once

#include <QString>

// The older, machine-wide settings store (application key, section keys, one text value
// per setting). Not available yet: reads find nothing, and every call that would change
// the store raises RegistryUnavailable(), so callers report it like any failed write.
bool SaveRegSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// A missing value gives the default, which is stored too, except the probe default "~~~".
QString ReadRegSetting(const QString &appName, const QString &section, const QString &key,
                       const QString &defaultValue);
// An empty key deletes the section's key (an empty section: the application key).
bool DeleteRegSetting(const QString &appName, const QString &section, const QString &key);

// The probe default: asks whether a value exists without writing one.
inline const QString kRegistryProbe = QStringLiteral("~~~");
