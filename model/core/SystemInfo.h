#pragma once

#include <QString>

// The about box's system information button: this platform has no such tool, so the
// button always says it is unavailable. No program named by a settings store is started.
void StartSysInfo();

// Reads the text value SubKeyRef of the key KeyName under KeyRoot from the registry store.
// False, with KeyVal emptied, when the key or the value cannot be read.
bool GetKeyValue(long KeyRoot, const QString &KeyName, const QString &SubKeyRef, QString &KeyVal);
