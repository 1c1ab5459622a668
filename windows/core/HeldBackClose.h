#pragma once

#include <QAbstractNativeEventFilter>
#include <QtGlobal>

class QWidget;

// A close of a window that the window system sends while a modal window is over it: Qt drops
// it without a trace, and the user's wish to end would be lost. Seen here before Qt drops it
// (on X11, the window manager's WM_DELETE_WINDOW message), so that the one who waits for the
// modal window can close the window once it is free to close.
class HeldBackClose : public QAbstractNativeEventFilter
{
public:
    explicit HeldBackClose(QWidget *window);
    ~HeldBackClose() override;
    HeldBackClose(const HeldBackClose &) = delete;
    HeldBackClose &operator=(const HeldBackClose &) = delete;

    // Whether such a close came; taking it forgets it.
    bool asked() const { return m_asked; }
    bool take();

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    QWidget *m_window;
    quint32 m_protocols = 0;
    quint32 m_deleteWindow = 0;
    bool m_asked = false;
};
