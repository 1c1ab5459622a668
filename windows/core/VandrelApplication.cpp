#include "core/VandrelApplication.h"

#include "core/OutOfMemory.h"

#include "platform/Allocator.h"

#include <QSemaphore>
#include <QThreadPool>

#include <memory>

#include <new>

VandrelApplication::VandrelApplication(int &argc, char **argv) : QApplication(argc, argv)
{
    // Qt's raster engine splits large fills over the global thread pool and waits for every
    // part; a pool thread that the system cannot make when memory is short would be waited
    // for forever. One pool thread, made now and kept, takes every part instead.
    QThreadPool *pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(1);
    pool->setExpiryTimeout(-1);
    // Qt does not tell when it could not make the thread: its first task then never runs.
    const auto started = std::make_shared<QSemaphore>();
    pool->start([started] { started->release(); });
    m_threadsStarted = started->tryAcquire(1, 5000);
    KeepMemoryReserve();
}

bool VandrelApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::bad_alloc &) {
        try {
            ShowNotEnoughMemory();
        } catch (const std::bad_alloc &) {
            // Not even room for the message: the event is dropped all the same.
        }
        return false;
    }
}
