#pragma once

#include <QString>
#include <cstdint>

// GlobalSettings: section "Settings" held in memory.
extern bool g_bAskBeforeDelete;
extern bool g_bStartWithSetup;
extern QString g_sStationeryType; // "A4", "DL_h" or "DL_v"
extern QString g_sPageSize;       // "A4" or "DL"
extern int16_t g_iOptType;        // layout 0 to 5
extern QString g_sPrinter;
extern int16_t g_iNoOfFields;     // 1 to 3

// AppPaths: section "Paths"; each folder ends in the separator.
extern QString g_sApplicationPath;
extern QString g_sImagesPath;
extern QString g_sLablesPath;

// The answer of the last question box (6 Yes, 7 No, 2 Cancel).
extern int g_iResponse;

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
