#pragma once

class QWidget;

// The main window mdiVandrels: created on first use, shown modelessly.
QWidget *ShowMainWindow();
// The main window when it exists, else nullptr (the parent of start-up's questions).
QWidget *MainWindow();
