/*
 * Kept in a QPointer: null again once the registered window is destroyed.
 */
#include "services/MainWindowAccess.h"

#include <QPointer>
#include <QWidget>

namespace {
QPointer<QWidget> g_mainWindow;
}

QWidget *MainWindowWidget() { return g_mainWindow; }

void RegisterMainWindow(QWidget *window) { g_mainWindow = window; }
