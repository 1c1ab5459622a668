#pragma once

// FileState (see ProgramState).
#include "core/ProgramState.h"

#include <functional>

// The worksheet chooser, which the windows layer installs: shown modally, it lists the
// worksheets of g_oWorkbook and leaves the pick in g_sSelectedSheet. Without it no
// worksheet is picked.
using SheetChooserService = std::function<void()>;
void InstallSheetChooser(SheetChooserService service);
void ChooseSheet();
