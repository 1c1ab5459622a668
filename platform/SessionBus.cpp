#include "platform/SessionBus.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;

// The value of `key` in one address ("unix:path=/run/user/1000/bus,guid=…"), its %XX escapes
// undone; empty when the address has no such key.
std::string addressValue(std::string_view address, std::string_view key)
{
    const size_t colon = address.find(':');
    if (colon == std::string_view::npos)
        return {};
    std::string_view pairs = address.substr(colon + 1);
    while (!pairs.empty()) {
        const size_t comma = pairs.find(',');
        const std::string_view pair = pairs.substr(0, comma);
        pairs = comma == std::string_view::npos ? std::string_view() : pairs.substr(comma + 1);
        if (pair.size() <= key.size() || pair.substr(0, key.size()) != key || pair[key.size()] != '=')
            continue;
        std::string value;
        const std::string_view escaped = pair.substr(key.size() + 1);
        for (size_t i = 0; i < escaped.size(); ++i) {
            if (escaped[i] == '%' && i + 2 < escaped.size()) {
                const char hex[3] = {escaped[i + 1], escaped[i + 2], 0};
                char *end = nullptr;
                const long byte = std::strtol(hex, &end, 16);
                if (end == hex + 2) {
                    value += char(byte);
                    i += 2;
                    continue;
                }
            }
            value += escaped[i];
        }
        return value;
    }
    return {};
}

bool waitFor(int fd, short events, Clock::time_point deadline)
{
    for (;;) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
        pollfd watched {fd, events, 0};
        const int ready = ::poll(&watched, 1, int(std::max<long long>(left, 0)));
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

enum class Reached { Answered, Silent, NotConnected };

// One bus at `where`: connected, it is sent the opening of a connection (a nul byte, then an
// authentication request that names no mechanism), which every bus answers with its list of
// mechanisms.
Reached askBus(int family, const sockaddr *where, socklen_t length, Clock::time_point deadline)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Reached::NotConnected;
    Reached reached = Reached::NotConnected;
    if (::connect(fd, where, length) == 0 || (errno == EINPROGRESS && waitFor(fd, POLLOUT, deadline))) {
        int error = 0;
        socklen_t size = sizeof error;
        if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0 && error == 0) {
            static const char opening[] = "\0AUTH\r\n";
            reached = Reached::Answered; // a bus that lets go of the connection fails at once
            if (::send(fd, opening, sizeof opening - 1, MSG_NOSIGNAL) == ssize_t(sizeof opening - 1)
                && !waitFor(fd, POLLIN, deadline))
                reached = Reached::Silent;
        }
    }
    ::close(fd);
    return reached;
}

Reached askUnixBus(const std::string &name, bool abstract, Clock::time_point deadline)
{
    sockaddr_un where {};
    where.sun_family = AF_UNIX;
    const size_t offset = abstract ? 1 : 0;
    if (name.empty() || name.size() + offset >= sizeof where.sun_path)
        return Reached::NotConnected;
    std::memcpy(where.sun_path + offset, name.data(), name.size());
    const socklen_t length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + name.size() + (abstract ? 0 : 1));
    return askBus(AF_UNIX, reinterpret_cast<const sockaddr *>(&where), length, deadline);
}

// A network bus named by its address in figures (a host name would be looked up, which may
// take long itself); nullopt for one named otherwise.
std::optional<Reached> askNetworkBus(const std::string &host, const std::string &port, Clock::time_point deadline)
{
    addrinfo hints {};
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = AI_NUMERICHOST | AI_NUMERICSERV;
    addrinfo *found = nullptr;
    if (host.empty() || port.empty() || ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found) != 0)
        return std::nullopt;
    const Reached reached = askBus(found->ai_family, found->ai_addr, found->ai_addrlen, deadline);
    ::freeaddrinfo(found);
    return reached;
}

} // namespace

SessionBusAnswer AskSessionBus(std::chrono::milliseconds wait)
{
    const Clock::time_point deadline = Clock::now() + wait;
    std::string addresses;
    if (const char *set = std::getenv("DBUS_SESSION_BUS_ADDRESS"); set && *set) {
        addresses = set;
    } else {
        // The bus library's own default before it would launch a bus.
        const char *runtime = std::getenv("XDG_RUNTIME_DIR");
        if (!runtime || !*runtime)
            return SessionBusAnswer::Unknown;
        const std::string bus = std::string(runtime) + "/bus";
        struct stat st {};
        if (::stat(bus.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode))
            return SessionBusAnswer::Unknown;
        addresses = "unix:path=" + bus;
    }
    // The library takes the first address that it can connect to.
    std::string_view left = addresses;
    while (!left.empty()) {
        const size_t semicolon = left.find(';');
        const std::string_view address = left.substr(0, semicolon);
        left = semicolon == std::string_view::npos ? std::string_view() : left.substr(semicolon + 1);
        if (address.empty())
            continue;
        std::optional<Reached> reached;
        if (address.substr(0, 5) == "unix:") {
            const std::string path = addressValue(address, "path");
            const std::string abstract = addressValue(address, "abstract");
            if (!path.empty() || !abstract.empty())
                reached = askUnixBus(path.empty() ? abstract : path, path.empty(), deadline);
        } else if (address.substr(0, 4) == "tcp:") {
            reached = askNetworkBus(addressValue(address, "host"), addressValue(address, "port"), deadline);
        }
        if (!reached)
            return SessionBusAnswer::Unknown;
        switch (*reached) {
        case Reached::Answered: return SessionBusAnswer::Answers;
        case Reached::Silent: return SessionBusAnswer::Silent;
        case Reached::NotConnected: break;
        }
    }
    return SessionBusAnswer::Answers; // none can be connected to: the library fails at once too
}

void DoWithoutSessionBus()
{
    // No socket can be made below a file, so the connection is refused at once; without an
    // address, the library would look for a bus to launch.
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=/dev/null/no-bus", 1);
}
