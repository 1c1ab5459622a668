#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstring>
#include <thread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// A session bus for tests: a socket in a folder whose name holds a blank, and one on this
// machine's loopback address. `answers`: the first connection to the folder's socket gets
// what a bus answers to an opening that names no mechanism; else no connection gets a word.
class FakeSessionBus
{
public:
    explicit FakeSessionBus(bool answers = false)
    {
        QDir().mkpath(folder());
        const QByteArray path = QFile::encodeName(folder() + QStringLiteral("/bus"));
        sockaddr_un where {};
        where.sun_family = AF_UNIX;
        if (size_t(path.size()) >= sizeof where.sun_path)
            return;
        std::memcpy(where.sun_path, path.constData(), size_t(path.size()));
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_fd, reinterpret_cast<const sockaddr *>(&where), sizeof where) != 0 || ::listen(m_fd, 16) != 0)
            return;
        sockaddr_in loopback {};
        loopback.sin_family = AF_INET;
        loopback.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof loopback;
        m_network = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (::bind(m_network, reinterpret_cast<const sockaddr *>(&loopback), sizeof loopback) != 0
            || ::listen(m_network, 16) != 0
            || ::getsockname(m_network, reinterpret_cast<sockaddr *>(&loopback), &length) != 0)
            return;
        m_port = ntohs(loopback.sin_port);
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
    ~FakeSessionBus()
    {
        if (m_answering.joinable()) {
            ::shutdown(m_fd, SHUT_RDWR);
            m_answering.join();
        }
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_network >= 0)
            ::close(m_network);
    }
    FakeSessionBus(const FakeSessionBus &) = delete;
    FakeSessionBus &operator=(const FakeSessionBus &) = delete;

    bool listens() const { return m_port != 0; }
    // The folder's socket as a bus address names it (the blank escaped).
    QString path() const { return QString(folder() + QStringLiteral("/bus")).replace(u' ', QStringLiteral("%20")); }
    QString address() const { return QStringLiteral("unix:path=") + path(); }
    int port() const { return m_port; }

private:
    QString folder() const { return m_temporary.path() + QStringLiteral("/a bus"); }

    QTemporaryDir m_temporary;
    int m_fd = -1;
    int m_network = -1;
    int m_port = 0;
    std::thread m_answering;
};
