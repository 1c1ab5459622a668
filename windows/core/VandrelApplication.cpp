#include "core/VandrelApplication.h"

#include "core/OutOfMemory.h"

#include <new>

VandrelApplication::VandrelApplication(int &argc, char **argv) : QApplication(argc, argv) {}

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
