/*
 * Keeps a single mdiVandrels, made and loaded on its first show; the QPointer turns null once that
 * window is deleted, so the next show builds a new one.
 */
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
        g_mainWindow->Load();
    }
    g_mainWindow->show();
    return g_mainWindow;
}

QWidget *MainWindow() { return g_mainWindow; }
