#include "core/MainWindow.h"
#include "core/mdiVandrels.h"

#include <QPointer>

namespace {
QPointer<mdiVandrels> g_mainWindow;
}

QWidget *ShowMainWindow()
{
    if (!g_mainWindow) {
        g_mainWindow = new mdiVandrels;
        RegisterMainWindow(g_mainWindow);
        g_mainWindow->Load();
    }
    g_mainWindow->show();
    return g_mainWindow;
}
