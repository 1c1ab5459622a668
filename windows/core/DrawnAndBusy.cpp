/*
 * Waits up to 2 s for the window to be exposed, handling only non-input events in 20 ms slices. It
 * then sets a wait cursor, paints at once and flushes to the window system; destruction restores
 * the cursor.
 */
#include "core/DrawnAndBusy.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <QWidget>
#include <QWindow>

DrawnAndBusy::DrawnAndBusy(QWidget *window) : m_window(window)
{
    constexpr auto kDrawing = QEventLoop::ExcludeUserInputEvents;
    QWindow *handle = window->windowHandle();
    QElapsedTimer waited;
    waited.start();
    while (handle && !handle->isExposed() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(kDrawing, 20);
        if (!handle->isExposed())
            QThread::msleep(5);
    }
    window->setCursor(Qt::WaitCursor);
    window->repaint();
    QCoreApplication::processEvents(kDrawing);
    QGuiApplication::sync();
}

DrawnAndBusy::~DrawnAndBusy() { m_window->unsetCursor(); }
