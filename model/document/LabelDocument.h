#pragma once

// LabelDocument and DocumentSession (see ProgramState).
#include "core/ProgramState.h"

// After the document shrank, a focused label that is gone lies right after the last label:
// AutoRepeat then adds its labels at the end and overwrites none the user did not choose.
void KeepFocusedLabelInDocument();
