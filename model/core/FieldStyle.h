#pragma once

#include <QString>
#include <array>
#include <cstdint>

// FieldStyle: per field (0 A, 1 B, 2 C); section "Font Settings".
extern std::array<QString, 3> g_asFontName;
extern std::array<int16_t, 3> g_aiFontSize;
extern std::array<bool, 3> g_abFontBold;
extern std::array<bool, 3> g_abFontItalic;
extern std::array<bool, 3> g_abFontUnderline;
extern std::array<int16_t, 3> g_aiHorizontalAlignment; // 0 left, 1 right, 2 centre
extern std::array<int16_t, 3> g_aiVerticalAlignment;   // 0 top, 1 middle, 2 bottom

// FieldLimits: the most characters each field box accepts.
extern int16_t g_iFieldAMaxChars;
extern int16_t g_iFieldBMaxChars;
extern int16_t g_iFieldCMaxChars;
