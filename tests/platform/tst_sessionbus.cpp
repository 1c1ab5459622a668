#include "platform/SessionBus.h"
#include "support/FakeSessionBus.h"

#include <QTest>

class TestSessionBus : public QObject
{
    Q_OBJECT

private slots:
    // Only a bus that takes the connection and says nothing is silent; the bus library takes
    // the first address that it can connect to, as the answer does.
    void busAsked_data()
    {
        // "BUS" stands for the fake bus's path (a blank in it escaped), "PORT" for its port
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("expected");
        QTest::newRow("silent") << "unix:path=BUS" << false << int(SessionBusAnswer::Silent);
        QTest::newRow("answers") << "unix:path=BUS,guid=0123" << true << int(SessionBusAnswer::Answers);
        QTest::newRow("first that connects") << "unix:path=/nonexistent/bus;unix:path=BUS" << false
                                             << int(SessionBusAnswer::Silent);
        QTest::newRow("nothing listens") << "unix:path=/nonexistent/bus" << false << int(SessionBusAnswer::Answers);
        QTest::newRow("silent network bus") << "tcp:host=127.0.0.1,port=PORT" << false << int(SessionBusAnswer::Silent);
        QTest::newRow("network bus named") << "tcp:host=localhost,port=PORT" << false << int(SessionBusAnswer::Unknown);
    }
    void busAsked()
    {
        QFETCH(QString, address);
        QFETCH(bool, answers);
        QFETCH(int, expected);
        const FakeSessionBus bus(answers);
        QVERIFY(bus.listens());
        address.replace(QStringLiteral("BUS"), bus.path());
        address.replace(QStringLiteral("PORT"), QString::number(bus.port()));
        const QByteArray before = qgetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toLocal8Bit());
        const SessionBusAnswer answer = AskSessionBus(std::chrono::milliseconds(300));
        if (before.isEmpty())
            qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        else
            qputenv("DBUS_SESSION_BUS_ADDRESS", before);
        QCOMPARE(int(answer), expected);
    }
};

QTEST_GUILESS_MAIN(TestSessionBus)
#include "tst_sessionbus.moc"
