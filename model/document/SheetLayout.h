#pragma once

#include <QString>
#include <cstdint>

// SheetLayout: the stationery geometry of the current layout, in document-window twips.
extern int16_t g_iNoOfRows;
extern int16_t g_iNoOfCols;
extern int16_t g_iWidthA;
extern int16_t g_iWidthB;
extern int16_t g_iRowPitch;
extern int16_t g_iFieldHeight;
constexpr int16_t g_iTopOrigin = 10;
constexpr int16_t g_iLeftOrigin = 0;
constexpr int16_t g_iColGap = 30;
constexpr int16_t g_iFieldGap = 10;
extern QString g_sStationeryCode; // "A4_8", "A4_9", "DL_v" or "DL_h"
