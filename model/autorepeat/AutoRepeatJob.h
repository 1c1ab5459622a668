#pragma once

#include "core/LabelLimit.h"
#include "core/ProgramState.h"

#include <cstdint>

// The most labels one run may generate: a document stays below kLabelLimit labels.
constexpr int16_t kMaxAutoRepeatTabs = kLabelLimit - 1;

// N becomes the count; the three arrays are created anew with N empty texts.
void NewAutoRepeatJob(int16_t count);

void ClearRepeatFlags();

// The generated texts of field 1, 2 or 3 (A, B, C); any other number is field A's, so
// that a stray field number can never reach past the three arrays.
TextArray &AutoRepeatArrayOf(int16_t fieldNo);
