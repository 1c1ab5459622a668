#pragma once

// GlobalSettings and AppPaths (see ProgramState).
#include "core/ProgramState.h"

#include <QString>

void LoadGlobals();
void SaveGlobals();

bool IsBoolean(const QString &value);
bool IsValidOptType(const QString &value);
bool IsValidStationeryType(const QString &value);
bool IsValidNoOfFields(const QString &value);
bool IsValidPageSize(const QString &value);
bool IsValidHAlign(const QString &value);
bool IsValidVAlign(const QString &value);
// The Boolean a text converts to (IsBoolean must hold).
bool ToBoolean(const QString &value);
