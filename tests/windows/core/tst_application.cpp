#include "core/Main.h"
#include "core/OutOfMemory.h"
#include "core/VandrelApplication.h"
#include "support/AddressSpace.h"
#include "support/FakeSessionBus.h"
#include "support/Sanitizers.h"
#include "support/TestEnvironment.h"
#include "support/ThrownThroughQt.h"

#include <optional>

#include <QDir>
#include <QElapsedTimer>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <new>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

// Runs out of memory in its handler of the chosen event while `shortage` holds.
class Hungry : public QLineEdit
{
public:
    QEvent::Type failing = QEvent::None;
    bool shortage = true;
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() == failing) {
            ++handled;
            if (event->type() == QEvent::Timer)
                killTimer(static_cast<QTimerEvent *>(event)->timerId());
            if (shortage)
                throw std::bad_alloc();
        }
        return QLineEdit::event(event);
    }
};

// Takes every byte of the address space that is left (under a limit set just above what the
// process holds now) and keeps it: nothing is freed when the shortage is told.
void useUpMemory()
{
    const rlimit limit {rlim_t(HeldAddressSpace() + (1 << 20)), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    void *kept = nullptr; // the blocks hold the list of themselves
    // Until nothing at all is had: a failed block moves the allocator on to another arena.
    for (bool took = true; took;) {
        took = false;
        for (size_t size = 1 << 20; size >= sizeof(void *); size /= 2)
            while (void *block = std::malloc(size)) {
                *static_cast<void **>(block) = kept;
                kept = block;
                took = true;
            }
    }
}

// In a process of its own: an event handler runs out of memory when none is left at all, and
// the memory message must still be shown. Prints what the box said, once it was shown.
int showMessageWithNoMemoryLeft(int argc, char **argv)
{
    VandrelApplication app(argc, argv);
    Hungry box;
    box.failing = QEvent::User;
    box.show();
    if (!QTest::qWaitForWindowExposed(&box))
        return 2;
    QTimer closer;
    closer.setInterval(10);
    QObject::connect(&closer, &QTimer::timeout, [] {
        if (auto *message = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // What a box may take on a desktop (its picture from the icon theme, the library
            // that draws it, the window's pixels) has room while it is shown.
            void *room = std::malloc(size_t(8) << 20);
            std::printf("shown: %s\nroom: %s\n", qPrintable(message->text()), room ? "yes" : "no");
            std::free(room);
            std::fflush(stdout);
            message->done(QMessageBox::Ok);
        }
    });
    closer.start();
    QCoreApplication::postEvent(&box, new QEvent(QEvent::User));
    useUpMemory();
    QCoreApplication::sendPostedEvents(&box, QEvent::User);
    std::fflush(stdout);
    std::_Exit(box.handled == 1 ? 0 : 3); // nothing to tear down without memory
}

// In a process of its own with less room than a start needs (a thread still has room):
// the program's start.
int startWithLittleRoom(int argc, char **argv)
{
    const rlimit limit {rlim_t(HeldAddressSpace() + (size_t(52) << 20)), RLIM_INFINITY};
    setrlimit(RLIMIT_AS, &limit);
    return Main(argc, argv);
}

// In a process of its own whose threads cannot have a stack: the program's start.
int startWithoutThreads(int argc, char **argv)
{
    return Main(argc, argv);
}

// In a process of its own: the start's application object, then a window; prints how long
// the window took to show (the first window is where the desktop's accessibility reaches
// the session bus).
int startAndShowAWindow(int argc, char **argv)
{
    QElapsedTimer timer;
    timer.start();
    std::optional<VandrelApplication> app;
    StartApplication(app, argc, argv);
    QWidget window;
    window.show();
    if (!QTest::qWaitForWindowExposed(&window, 60000))
        return 2;
    std::printf("shown after %lld ms\n", timer.elapsed());
    return 0;
}

// This test program run again in `mode`, with `limits` set for it alone.
struct Child
{
    int exitCode = -1;
    bool finished = false;
    QString output, errors;
};
// `xcb`: on the X11 platform, under an X server of its own (Xvfb).
Child runChild(const QString &mode, bool noThreadStacks, const QString &sessionBus = QString(), bool xcb = false)
{
    QProcess process;
    process.setChildProcessModifier([noThreadStacks] {
        // A group of its own: the X server that xvfb-run starts goes with it.
        setpgid(0, 0);
        if (!noThreadStacks)
            return;
        // A new thread's stack is as large as the stack limit: more than the address space
        // may hold, so that no thread starts while the process itself runs as before.
        const rlimit stack {rlim_t(4) << 30, rlim_t(4) << 30};
        const rlimit space {rlim_t(3) << 30, rlim_t(3) << 30};
        setrlimit(RLIMIT_STACK, &stack);
        setrlimit(RLIMIT_AS, &space);
    });
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), xcb ? QStringLiteral("xcb") : QStringLiteral("offscreen"));
    if (!sessionBus.isEmpty())
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionBus);
    if (xcb && kAddressSanitizer) {
        // The X11 keyboard library copies a keymap name with strndup from a buffer that ends
        // at the name's length, not at a NUL: within bounds, but not what strict checks allow.
        environment.insert(QStringLiteral("ASAN_OPTIONS"),
                           environment.value(QStringLiteral("ASAN_OPTIONS")) + QStringLiteral(":strict_string_checks=0"));
    }
    if (xcb && QDir::tempPath().contains(u' ')) {
        // xvfb-run hands its authority file to Xvfb unquoted: its own folder (which it
        // removes) goes in /tmp; the child keeps the temporary folder.
        environment.insert(QStringLiteral("TMPDIR"), QStringLiteral("/tmp"));
    }
    process.setProcessEnvironment(environment);
    if (xcb)
        process.start(QStringLiteral("xvfb-run"),
                      {QStringLiteral("-a"), QStringLiteral("env"), QStringLiteral("TMPDIR=") + QDir::tempPath(),
                       QCoreApplication::applicationFilePath(), mode});
    else
        process.start(QCoreApplication::applicationFilePath(), {mode});
    Child child;
    child.finished = process.waitForFinished(60000);
    if (!child.finished && process.processId() > 0) {
        // xvfb-run ends its server when told to end.
        ::kill(-pid_t(process.processId()), SIGTERM);
        if (!process.waitForFinished(5000))
            ::kill(-pid_t(process.processId()), SIGKILL);
    }
    process.waitForFinished(5000);
    child.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    child.output = QString::fromLocal8Bit(process.readAllStandardOutput());
    child.errors = QString::fromLocal8Bit(process.readAllStandardError());
    return child;
}

int threadsOfTheProcess()
{
    return int(QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
}

} // namespace

class TestApplication : public QObject
{
    Q_OBJECT

private slots:
    // Large fills, which Qt splits over its thread pool, make no new thread: one that the
    // system could not make when memory is short would be waited for forever.
    void largeFillsMakeNoThread()
    {
        QImage image(1600, 1600, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QLinearGradient gradient(0, 0, 1600, 1600);
        gradient.setColorAt(0, Qt::white);
        gradient.setColorAt(1, QColor(0, 0, 255, 128));
        const int before = threadsOfTheProcess();
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillRect(QRectF(0.5, 0.5, 1500, 1500), gradient);
        painter.fillRect(QRect(0, 0, 1600, 1600), QColor(255, 0, 0, 100));
        painter.end();
        QCOMPARE(threadsOfTheProcess(), before);
        QCOMPARE(image.pixelColor(1599, 1599).red(), 255); // the fills were done
        QVERIFY(image.pixelColor(1000, 1000).blue() > 0);
    }

    // A shortage that an event handler lets out is the memory message, once, and the
    // program goes on: the next events are delivered as before.
    void shortageInAnEventHandlerIsTheMessage_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("posted event") << int(QEvent::User);
        QTest::newRow("key press") << int(QEvent::KeyPress);
        QTest::newRow("timer") << int(QEvent::Timer);
    }
    void shortageInAnEventHandlerIsTheMessage()
    {
        QFETCH(int, failing);
        // Also the references that the skipped frames took to objects made before.
        std::optional<ThrownThroughQt> lostInQt(std::in_place);
        TestEnvironment env;
        Hungry box;
        box.failing = QEvent::Type(failing);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const auto deliver = [&] {
            switch (box.failing) {
            case QEvent::User:
                QCoreApplication::postEvent(&box, new QEvent(QEvent::User));
                QCoreApplication::sendPostedEvents(&box, QEvent::User);
                break;
            case QEvent::KeyPress: QTest::keyClick(&box, Qt::Key_A); break;
            default:
                box.startTimer(0);
                QTRY_VERIFY(box.handled > 0);
            }
        };
        deliver();
        lostInQt.reset();
        QCOMPARE(box.handled, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        QCOMPARE(env.messages.boxes[0].prompt, NotEnoughMemoryMessage());
        QCOMPARE(env.messages.boxes[0].style, int(Msg::Critical));
        box.shortage = false;
        box.handled = 0;
        deliver();
        QCOMPARE(box.handled, 1);
        QCOMPARE(env.messages.boxes.size(), 1);
        if (box.failing == QEvent::KeyPress)
            QCOMPARE(box.text(), QStringLiteral("a"));
    }

    // The memory message is shown when a handler ran out of memory and nothing was freed: what
    // the box needs was kept aside for it.
    void memoryMessageWithNoMemoryLeft()
    {
        if constexpr (kAddressSanitizer)
            QSKIP("an address-space limit leaves AddressSanitizer no room for its shadow memory");
        const Child child = runChild(QStringLiteral("--memory-message-with-no-memory-left"), false);
        QVERIFY2(child.finished, "the message hung");
        QVERIFY2(child.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode).arg(child.errors)));
        QCOMPARE(child.output.trimmed(), QStringLiteral("shown: ") + NotEnoughMemoryMessage() + QStringLiteral("\nroom: yes"));
    }

    // A start that cannot have its threads, or the room that it needs, ends with a message on
    // standard error before the window system is reached, instead of waiting for threads that
    // never start or running short inside Qt, which cannot stop cleanly.
    void startWithoutWhatItNeedsEndsWithAMessage_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("noThreadStacks");
        QTest::addColumn<bool>("silentNetworkBus");
        QTest::addColumn<QString>("message");
        QTest::newRow("no thread can start")
            << "--start-without-threads" << true << false
            << "Vandrels cannot start: there is not enough memory to start a thread.";
        QTest::newRow("little room") << "--start-with-little-room" << false << false
                                     << "Vandrels cannot start: there is not enough memory.";
        // Named by a host's name, which is not looked up before the bus library does.
        QTest::newRow("a silent bus not asked before")
            << "--start-and-show-a-window" << false << true
            << "Vandrels cannot start: the desktop's session bus (DBUS_SESSION_BUS_ADDRESS) does not answer.";
    }
    void startWithoutWhatItNeedsEndsWithAMessage()
    {
        if constexpr (kAddressSanitizer)
            QSKIP("an address-space limit leaves AddressSanitizer no room for its shadow memory");
        QFETCH(QString, mode);
        QFETCH(bool, noThreadStacks);
        QFETCH(bool, silentNetworkBus);
        QFETCH(QString, message);
        const FakeSessionBus bus;
        const QString busByName = QStringLiteral("tcp:host=localhost,port=%1").arg(bus.port());
        const Child child = runChild(mode, noThreadStacks, silentNetworkBus ? busByName : QString());
        QVERIFY2(child.finished, "the start hung");
        QCOMPARE(child.exitCode, 1);
        QCOMPARE(child.errors.trimmed().split(u'\n').constLast(), message);
        QVERIFY(child.output.isEmpty());
    }

    // A session bus that takes the connection and never answers gives the program nothing it
    // needs: it starts without the bus (and the desktop's accessibility, which Qt's X11
    // platform asks it for at the first window) and shows its window within a few seconds.
    void startWithASilentSessionBus_data()
    {
        QTest::addColumn<bool>("xcb");
        QTest::newRow("offscreen") << false;
        QTest::newRow("X11 under Xvfb") << true;
    }
    void startWithASilentSessionBus()
    {
        QFETCH(bool, xcb);
        if (xcb && QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty())
            QSKIP("no xvfb-run to give the X11 platform a server");
        const FakeSessionBus bus;
        QVERIFY(bus.listens());
        const Child child = runChild(QStringLiteral("--start-and-show-a-window"), false, bus.address(), xcb);
        QVERIFY2(child.finished, "the start hung");
        QVERIFY2(child.exitCode == 0, qPrintable(QStringLiteral("exit %1: %2").arg(child.exitCode).arg(child.errors)));
        const QRegularExpressionMatch shown =
            QRegularExpression(QStringLiteral("^shown after (\\d+) ms$")).match(child.output.trimmed());
        QVERIFY2(shown.hasMatch(), qPrintable(child.output));
        QVERIFY2(shown.captured(1).toInt() < 6000, qPrintable(child.output));
    }
};

int main(int argc, char **argv)
{
    if (argc > 1 && qstrcmp(argv[1], "--memory-message-with-no-memory-left") == 0)
        return showMessageWithNoMemoryLeft(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--start-with-little-room") == 0)
        return startWithLittleRoom(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--start-without-threads") == 0)
        return startWithoutThreads(argc, argv);
    if (argc > 1 && qstrcmp(argv[1], "--start-and-show-a-window") == 0)
        return startAndShowAWindow(argc, argv);
    VandrelApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
