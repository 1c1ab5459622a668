#include "core/Main.h"
#include "core/MainWindow.h"
#include "printing/PageSetupDialog.h"
#include "support/FileBytes.h"
#include "support/TestEnvironment.h"

#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <cstring>
#include <optional>
#include <xcb/xcb.h>

namespace {

const QString kLockBox = u"it is being changed by another program"_qs;
const QString kPrinterQuestion = u"You have to configure a printer."_qs;
const QString kMarginQuestion = u"You have to setup margins for the tabs."_qs;

xcb_connection_t *connection() { return qApp->nativeInterface<QNativeInterface::QX11Application>()->connection(); }

xcb_atom_t atom(const char *name)
{
    xcb_intern_atom_reply_t *reply =
        xcb_intern_atom_reply(connection(), xcb_intern_atom(connection(), false, std::strlen(name), name), nullptr);
    const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return found;
}

// The user closes the window with the window manager's close button: the manager sends the
// window WM_DELETE_WINDOW through the X server, and the program sees it come back in its own
// time. Seen tells when it has come back.
class WindowManagerClose : public QAbstractNativeEventFilter
{
public:
    WindowManagerClose() { qApp->installNativeEventFilter(this); }
    ~WindowManagerClose() override { qApp->removeNativeEventFilter(this); }

    void send(QWidget *window)
    {
        xcb_client_message_event_t event;
        std::memset(&event, 0, sizeof event);
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = xcb_window_t(window->winId());
        event.type = m_protocols;
        event.data.data32[0] = m_deleteWindow;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection(), false, event.window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&event));
        xcb_flush(connection());
    }
    bool seen = false;

    bool nativeEventFilter(const QByteArray &type, void *message, qintptr *) override
    {
        const auto *event = static_cast<const xcb_client_message_event_t *>(message);
        if (type == "xcb_generic_event_t" && (event->response_type & 0x7f) == XCB_CLIENT_MESSAGE
            && event->type == m_protocols && event->data.data32[0] == m_deleteWindow)
            seen = true;
        return false;
    }

private:
    xcb_atom_t m_protocols = atom("WM_PROTOCOLS");
    xcb_atom_t m_deleteWindow = atom("WM_DELETE_WINDOW");
};

// The user at the start's modal windows: every one that comes is met and left (rejected); at
// the one named, the user first closes the main window and leaves the modal window only once
// the close has come back. From then on, a loop that still runs after 3 s ends with 1.
class StartUser
{
public:
    explicit StartUser(const QString &closeAt) : m_closeAt(closeAt)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
        m_timer.start(20);
        stuck.setSingleShot(true);
        QObject::connect(&stuck, &QTimer::timeout, [] { QCoreApplication::exit(1); });
    }

    QStringList before, after; // what was met before the close and after it
    bool mainShownWhenLeft = false;
    QTimer stuck;

private:
    void tick()
    {
        auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!modal)
            return;
        if (!m_sent && modal->objectName().contains(m_closeAt)) {
            m_sent = true;
            m_close.send(MainWindowWidget());
            m_waited.start();
            return;
        }
        if (m_sent && !m_left) {
            if (!m_close.seen && m_waited.elapsed() < 3000)
                return;
            m_left = true;
            mainShownWhenLeft = MainWindowWidget()->isVisible();
            stuck.start(3000);
        } else {
            (m_left ? after : before).append(modal->objectName());
        }
        modal->reject();
    }

    QString m_closeAt;
    QTimer m_timer;
    WindowManagerClose m_close;
    QElapsedTimer m_waited;
    bool m_sent = false;
    bool m_left = false;
};

} // namespace

class TestStartClose : public QObject
{
    Q_OBJECT
private slots:
    // A close of the main window while a question or window of the start is over it: Qt holds
    // it back (a window behind a modal one does not close), and the start ends once the user
    // leaves that question, as from the main window's own close, with nothing after it. The
    // questions are answered Yes, as a user who closed the window and then clicked at once.
    void closeBehindAStartQuestionEndsTheProgram_data()
    {
        QTest::addColumn<QString>("closeAt");
        QTest::newRow("lock box") << kLockBox;
        QTest::newRow("printer question") << kPrinterQuestion;
        QTest::newRow("margins question") << kMarginQuestion;
        QTest::newRow("page set-up") << QString(PageSetupDialog::kObjectName);
    }
    void closeBehindAStartQuestionEndsTheProgram()
    {
        QFETCH(QString, closeAt);
        QVERIFY2(qApp->nativeInterface<QNativeInterface::QX11Application>(), "needs the X11 platform");
        TestEnvironment env;
        QDir(env.programFolder()).mkpath(u"Tabs"_qs);
        QDir images(env.programFolder() + u"Images"_qs);
        images.mkpath(u"."_qs);
        for (const QString &gif : QDir(QStringLiteral(VANDREL_SOURCE_DIR "/Images")).entryList({u"*.gif"_qs}))
            QFile::copy(QStringLiteral(VANDREL_SOURCE_DIR "/Images/") + gif, images.filePath(gif));
        // Every question of the start comes: no printer set-up, no margins, the page set-up.
        env.writeIni(u"[Settings]\nStart with setup=True\nPage Size=\n"_qs);
        App::SetTitle(u"Vandrels"_qs);
        App::SetCommand(QString());
        g_sAppName.clear();
        std::optional<LockHolder> holder;
        if (closeAt == kLockBox) {
            holder.emplace(env.iniPath(), 90, LockHolder::Holding::Writing);
            QVERIFY(holder->holds());
        }
        // Each box is a modal window over the main window while it waits for its answer.
        env.messages.answerer = [&](const MsgBoxRecord &box) {
            QDialog shown(QApplication::activeWindow());
            shown.setObjectName(box.prompt);
            shown.exec();
            return Msg::buttonsOf(box.style) == Msg::OKOnly ? int(Msg::OK) : int(Msg::Yes);
        };
        StartUser user(closeAt);

        const int status = RunProgram();
        const bool loopRan = !user.stuck.isActive();
        // An end asked with no loop running ends the next loop at once: that one, not a test's.
        if (!loopRan) {
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            QCoreApplication::exec();
        }
        if (QWidget *main = MainWindowWidget())
            main->hide();

        QVERIFY2(user.mainShownWhenLeft, "the close was not held back");
        QCOMPARE(user.after, QStringList());
        QVERIFY(!loopRan);
        QCOMPARE(status, 0);
        QVERIFY(!MainWindowWidget()->isVisible());
        for (const QString &met : std::as_const(user.before))
            QVERIFY2(!met.contains(closeAt), qPrintable(met));
    }
};

QTEST_MAIN(TestStartClose)
#include "tst_startclose.moc"
