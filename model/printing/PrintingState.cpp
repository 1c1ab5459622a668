/*
 * Defines the global style of the three label fields, one array slot per field (0, 1, 2 for A, B,
 * C), their maximum character counts and two printing flags; all start empty, zero or false.
 */
#include "core/FieldStyle.h"
#include "printing/PrintState.h"

std::array<QString, 3> g_asFontName;
std::array<int16_t, 3> g_aiFontSize {};
std::array<bool, 3> g_abFontBold {};
std::array<bool, 3> g_abFontItalic {};
std::array<bool, 3> g_abFontUnderline {};
std::array<int16_t, 3> g_aiHorizontalAlignment {};
std::array<int16_t, 3> g_aiVerticalAlignment {};

int16_t g_iFieldAMaxChars = 0;
int16_t g_iFieldBMaxChars = 0;
int16_t g_iFieldCMaxChars = 0;

bool g_bPrinterError = false;
bool g_bDefaultMarginsSet = false;
