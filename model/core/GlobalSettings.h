#pragma once

// GlobalSettings, with section "Paths" (see ProgramState).
#include "core/ProgramState.h"

#include <QString>

// Only the load at start-up may end the program for want of a printer; a later load keeps
// the printer in use when the stored one is empty.
enum class GlobalsLoad { StartUp, Later };
void LoadGlobals(GlobalsLoad when = GlobalsLoad::Later);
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
