#pragma once

// Message boxes as QMessageBox over the active window, and the desktop's beep.
void InstallMessageBoxWidgets();
