#pragma once

#include "platform/TextArray.h"

#include <cstdint>

// AutoRepeatJob: what the wizard pages generate and the hub's Finish writes into the
// document. The count page fixes N and creates the three arrays anew (1 to N, empty);
// a generator page fills the whole array of the field being set up.
extern int16_t g_iAutoRepNoOfTabs; // N, 1 to 32766
extern TextArray g_asAutoRepFieldA;
extern TextArray g_asAutoRepFieldB;
extern TextArray g_asAutoRepFieldC;
// A field takes part in the run (is written) when its hub button was pressed.
extern bool g_bRepeatA;
extern bool g_bRepeatB;
extern bool g_bRepeatC;

// The most labels one run may generate: a document stays below 32767 labels.
constexpr int16_t kMaxAutoRepeatTabs = 32766;

// N becomes the count; the three arrays are created anew with N empty texts.
void NewAutoRepeatJob(int16_t count);

void ClearRepeatFlags();

// The generated texts of field 1, 2 or 3 (A, B, C); any other number is field A's, so
// that a stray field number can never reach past the three arrays.
TextArray &AutoRepeatArrayOf(int16_t fieldNo);

// No job at all (start-up; tests).
void ResetAutoRepeatJob();
