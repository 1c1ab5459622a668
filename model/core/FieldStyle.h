#pragma once

// FieldStyle and FieldLimits (see ProgramState).
#include "core/ProgramState.h"
