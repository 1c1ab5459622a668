#pragma once

// PrintState (see ProgramState).
#include "core/ProgramState.h"
