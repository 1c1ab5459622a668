#include "core/OutOfMemory.h"
#include "core/VandrelApplication.h"
#include "support/TestEnvironment.h"
#include "support/ThrownThroughQt.h"

#include <optional>

#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QTest>
#include <QTimer>

#include <new>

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
};

int main(int argc, char **argv)
{
    VandrelApplication app(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_application.moc"
