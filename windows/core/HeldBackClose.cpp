/*
 * Watches raw X11 events for the window manager's WM_DELETE_WINDOW aimed at one window while a
 * different modal window is up, and records it in a flag that take reads and clears. The two atoms
 * are looked up once in the constructor. Without an X11 connection, or if either atom is missing,
 * the filter is never installed and the flag stays false.
 */
#include "core/HeldBackClose.h"

#include <QGuiApplication>
#include <QWidget>
#include <QWindow>

#include <cstdlib>
#include <xcb/xcb.h>

namespace {

xcb_atom_t atomReply(xcb_connection_t *connection, xcb_intern_atom_cookie_t cookie)
{
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t atom = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return atom;
}

} // namespace

HeldBackClose::HeldBackClose(QWidget *window) : m_window(window)
{
    const auto *x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection())
        return;
    xcb_connection_t *connection = x11->connection();
    // Both requests go out before either reply is awaited, so the lookup costs one round trip; 12
    // and 16 are the byte lengths of the names.
    const auto protocols = xcb_intern_atom(connection, false, 12, "WM_PROTOCOLS");
    const auto deleteWindow = xcb_intern_atom(connection, false, 16, "WM_DELETE_WINDOW");
    m_protocols = atomReply(connection, protocols);
    m_deleteWindow = atomReply(connection, deleteWindow);
    if (m_protocols != XCB_ATOM_NONE && m_deleteWindow != XCB_ATOM_NONE)
        qApp->installNativeEventFilter(this);
}

HeldBackClose::~HeldBackClose() { qApp->removeNativeEventFilter(this); }

bool HeldBackClose::take()
{
    const bool asked = m_asked;
    m_asked = false;
    return asked;
}

bool HeldBackClose::nativeEventFilter(const QByteArray &eventType, void *message, qintptr *)
{
    if (eventType != "xcb_generic_event_t")
        return false;
    const auto *event = static_cast<const xcb_generic_event_t *>(message);
    // The top bit marks an event sent by another client, which is how a window manager sends this
    // message, so it is masked off before the type is compared.
    if ((event->response_type & 0x7f) != XCB_CLIENT_MESSAGE)
        return false;
    const auto *client = static_cast<const xcb_client_message_event_t *>(message);
    const QWindow *modal = QGuiApplication::modalWindow();
    // Not held back when no modal window is over the window: Qt delivers that close itself.
    if (client->format == 32 && client->type == m_protocols && client->data.data32[0] == m_deleteWindow
        && client->window == m_window->internalWinId() && modal && modal != m_window->windowHandle())
        m_asked = true;
    // Returning false lets Qt go on handling the event as it would without the filter.
    return false;
}
