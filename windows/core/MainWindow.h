#pragma once

#include "services/MainWindowAccess.h"

class QWidget;

// The main window mdiVandrels: created on first use, shown modelessly.
QWidget *ShowMainWindow();
