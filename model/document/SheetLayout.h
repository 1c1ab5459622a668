#pragma once

// SheetLayout (see ProgramState).
#include "core/ProgramState.h"
