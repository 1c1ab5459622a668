#pragma once

#include <QString>

// The about box's system information button: this platform has no such tool, so the
// button always says it is unavailable. No program named by a settings store is started.
void StartSysInfo();
