#pragma once

// Installs what the logic needs of the windows: message boxes and the beep, the file
// dialog, the printer list, the search windows, the worksheet chooser, the progress
// window and the printed and previewed report. The program does it before start-up, and
// the tests of the windows before each test program runs.
void InstallWindowServices();
