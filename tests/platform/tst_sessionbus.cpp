#include "platform/SessionBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>
#include <cstring>
#include <thread>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A bus socket in `folder`; `answers`: the first connection gets the bus's answer to an
// opening that names no mechanism, else no connection gets a word.
class FakeBus
{
public:
    FakeBus(const QString &folder, bool answers)
    {
        QDir().mkpath(folder);
        const QByteArray path = QFile::encodeName(folder + QStringLiteral("/bus"));
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 || ::listen(m_fd, 4) != 0)
            return;
        if (answers)
            m_answering = std::thread([fd = m_fd] {
                const int peer = ::accept(fd, nullptr, nullptr);
                char opening[16] {};
                if (peer >= 0 && ::read(peer, opening, sizeof opening) > 0)
                    (void)!::write(peer, "REJECTED EXTERNAL\r\n", 19);
                if (peer >= 0)
                    ::close(peer);
            });
    }
    ~FakeBus()
    {
        if (m_answering.joinable()) {
            ::shutdown(m_fd, SHUT_RDWR);
            m_answering.join();
        }
        ::close(m_fd);
    }
    FakeBus(const FakeBus &) = delete;
    FakeBus &operator=(const FakeBus &) = delete;

private:
    int m_fd = -1;
    std::thread m_answering;
};

} // namespace

class TestSessionBus : public QObject
{
    Q_OBJECT

private slots:
    // Only a bus that takes the connection and says nothing is silent; the bus library takes
    // the first address that it can connect to, as the answer does.
    void busAsked_data()
    {
        QTest::addColumn<QString>("address"); // "BUS" stands for the fake bus's escaped path
        QTest::addColumn<bool>("answers");
        QTest::addColumn<int>("expected");
        QTest::newRow("silent") << "unix:path=BUS" << false << int(SessionBusAnswer::Silent);
        QTest::newRow("answers") << "unix:path=BUS,guid=0123" << true << int(SessionBusAnswer::Answers);
        QTest::newRow("first that connects") << "unix:path=/nonexistent/bus;unix:path=BUS" << false
                                             << int(SessionBusAnswer::Silent);
        QTest::newRow("nothing listens") << "unix:path=/nonexistent/bus" << false << int(SessionBusAnswer::Answers);
        QTest::newRow("network bus") << "tcp:host=127.0.0.1,port=9" << false << int(SessionBusAnswer::Unknown);
    }
    void busAsked()
    {
        QFETCH(QString, address);
        QFETCH(bool, answers);
        QFETCH(int, expected);
        QTemporaryDir temporary;
        // A blank in the path: the address carries it escaped.
        const QString folder = temporary.path() + QStringLiteral("/a bus");
        const FakeBus bus(folder, answers);
        QString escaped = folder + QStringLiteral("/bus");
        address.replace(QStringLiteral("BUS"), escaped.replace(u' ', QStringLiteral("%20")));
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
