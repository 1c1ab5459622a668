#pragma once

// The Open and Save dialogs as QFileDialog, over the main window when there is one.
void InstallFileDialogWidget();
