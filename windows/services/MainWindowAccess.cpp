#include "services/MainWindowAccess.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_mainWindow;
}

QWidget *MainWindow() { return g_mainWindow; }

void RegisterMainWindow(QWidget *window) { g_mainWindow = window; }
