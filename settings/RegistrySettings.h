#pragma once

#include "platform/RegistryStore.h"
#include "settings/CSetting.h"

#include <QString>
#include <QStringList>

// Settings in the registry store: one key per application under
// "SOFTWARE\Marrowfield Series\", one subkey per section, one text value per setting.

// The probe default: asks whether a value exists without writing one.
inline const QString kRegistryProbe = QStringLiteral("~~~");

// "SOFTWARE\Marrowfield Series\" and the trimmed application name.
QString ApplicationKeyPath(const QString &appName);

// Raises RuntimeError (object-error base + 101) when the key or the value cannot be written.
bool SaveRegSetting(const QString &appName, const QString &section, const QString &key, const QString &value);
// A missing or empty value gives the default, which is stored too, except the probe
// default. Raises RuntimeError when the store's file cannot be read (never writes then).
QString ReadRegSetting(const QString &appName, const QString &section, const QString &key,
                       const QString &defaultValue);
// An empty key deletes the section's key (an empty section: the application key).
// Failures are shown (exclamation box) and give false.
bool DeleteRegSetting(const QString &appName, const QString &section, const QString &key);

// Settings moved elsewhere, deleted in one change of the store: each value only while it
// still holds the text given (one changed meanwhile stays), then each of the sections'
// keys left empty. "" when done, else why not (the store's file and its problem): the
// caller tells it, once for the whole move.
QString DeleteRegSettings(const QString &appName, const QList<std::pair<QString, SettingPairs>> &sections);

// Key level. Write: the disposition (Reg::CreatedNewKey or Reg::OpenedExistingKey), or a
// raised RuntimeError. Read: the value with leading blanks removed, "" when missing.
int SetKeyValue(long root, const QString &keyPath, const QString &data, const QString &valueName,
                int valueType = Reg::REG_SZ);
int WriteKeyValue(long root, const QString &keyPath, const QString &data, const QString &valueName,
                  int valueType = Reg::REG_SZ);
QString QueryKeyValue(long root, const QString &keyPath, const QString &defaultValue, const QString &valueName,
                      int valueType = Reg::REG_SZ);
QString ReadKeyValue(long root, const QString &keyPath, const QString &valueName, int valueType = Reg::REG_SZ);
bool DeleteKeyValue(long root, const QString &keyPath, const QString &valueName);
bool DeleteRegKey(long root, const QString &keyPath);

// Results of the last listing.
extern QStringList g_vSectionList;
extern SettingPairs g_vKeyList;

// Without a section: the section names into g_vSectionList; with one: its key/value pairs
// into g_vKeyList; from the INI file or the registry store as g_lSaveMode says. `key`
// only goes into messages. The INI listing raises the store's errors.
void ListSettings(const QString &appName, const QString &section, const QString &key);
