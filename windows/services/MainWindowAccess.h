#pragma once

class QWidget;

// The main window when it exists, else nullptr: the parent of dialogs and questions.
QWidget *MainWindowWidget();
// The main window makes itself known when it is created.
void RegisterMainWindow(QWidget *window);
