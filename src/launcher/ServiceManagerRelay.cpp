/*
 * Relays service-manager notifications through two datagram paths: an abstract socket bound here
 * receives what the console sends, and a fresh socket per message carries it on to the manager's
 * address. The constructor sets up both from the environment, and a negative m_listen turns the
 * rest off. waitFor() is the engine: datagrams are read and repeat pings sent only while it runs,
 * so the launcher has to spend its idle time there. consoleStarted() and receive() share m_console
 * and m_spoken, which decide whose messages pass and who feeds the watchdog.
 */
#include "ServiceManagerRelay.h"

#include "StopSignal.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A NOTIFY_SOCKET address: a path, or "@name" for an abstract socket.
bool toAddress(const std::string &text, sockaddr_un &address, socklen_t &length)
{
    address = {};
    address.sun_family = AF_UNIX;
    // A path may fill sun_path completely, without a terminating zero, because the length travels
    // with the address.
    if (text.size() < 2 || text.size() > sizeof address.sun_path || (text[0] != '/' && text[0] != '@'))
        return false;
    std::memcpy(address.sun_path, text.data(), text.size());
    if (text[0] == '@')
        address.sun_path[0] = '\0';
    // Only the bytes in use count: in an abstract name trailing zeros are significant, so passing
    // the size of the whole struct would name a different socket.
    length = socklen_t(offsetof(sockaddr_un, sun_path) + text.size());
    return true;
}

std::string environment(const char *name)
{
    const char *value = std::getenv(name);
    return value ? value : "";
}

bool hasLine(const std::string &message, const char *line)
{
    // Newlines around both sides make only whole lines match: "READY=1" is found in
    // "STATUS=up\nREADY=1" but not in "READY=10".
    const std::string text = "\n" + message + "\n";
    return text.find("\n" + std::string(line) + "\n") != std::string::npos;
}

} // namespace

ServiceManagerRelay::ServiceManagerRelay()
{
    m_managerAddress = environment("NOTIFY_SOCKET");
    sockaddr_un probe{};
    socklen_t probeLength = 0;
    if (!toAddress(m_managerAddress, probe, probeLength))
        return;

    // The watchdog is ours when systemd set it for this process (the unit's main one).
    const std::string usec = environment("WATCHDOG_USEC");
    const std::string pid = environment("WATCHDOG_PID");
    const long long micro = std::atoll(usec.c_str());
    // WATCHDOG_USEC is the full timeout in microseconds, and dividing by 2000 gives half of it in
    // milliseconds: 30000000 becomes 15000, a ping every 15 s. The floor of 1 ms keeps a tiny
    // timeout from becoming zero, which means no watchdog. The pid still matches after main.cpp
    // hands over, since execv keeps it.
    if (micro > 0 && (pid.empty() || std::atoll(pid.c_str()) == ::getpid()))
        m_interval = std::max(milliseconds(1), milliseconds(micro / 2000));

    // An abstract socket: nothing is left on disk after a kill -9.
    m_consoleAddress = "@quillomat-launch-" + std::to_string(::getpid());
    sockaddr_un address{};
    socklen_t length = 0;
    toAddress(m_consoleAddress, address, length);
    m_listen = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    const int on = 1;
    // SO_PASSCRED makes the kernel attach the sender's pid, which receive() relies on; it is set
    // before bind() so that no datagram can arrive without it.
    if (m_listen < 0 || ::setsockopt(m_listen, SOL_SOCKET, SO_PASSCRED, &on, sizeof on) != 0
        || ::bind(m_listen, reinterpret_cast<sockaddr *>(&address), length) != 0) {
        std::fprintf(stderr, "quillomat-launch: cannot open a notification socket for the console: %s\n",
                     std::strerror(errno));
        if (m_listen >= 0)
            ::close(m_listen);
        m_listen = -1;
        m_consoleAddress.clear();
    }
}

ServiceManagerRelay::~ServiceManagerRelay()
{
    if (m_listen >= 0)
        ::close(m_listen);
}

void ServiceManagerRelay::consoleStarted(pid_t console)
{
    m_console = console;
    // Cleared before the ping, which pingIfDue() would otherwise skip because the previous console
    // had spoken.
    m_spoken = false;
    pingIfDue();
}

void ServiceManagerRelay::waitFor(milliseconds duration)
{
    const auto end = Clock::now() + duration;
    while (!stopRequested()) {
        pingIfDue();
        const auto left = std::chrono::duration_cast<milliseconds>(end - Clock::now());
        if (left.count() <= 0)
            return;
        // Sleeps no longer than until the next ping is due, and at least 1 ms so that an overdue
        // ping does not turn the loop into a busy one.
        milliseconds slice = left;
        if (m_interval.count() > 0 && !m_spoken)
            slice = std::min(slice, std::max(milliseconds(1), std::chrono::duration_cast<milliseconds>(
                                                                  m_lastPing + m_interval - Clock::now())));
        if (!active()) {
            timespec wait{time_t(slice.count() / 1000), long(slice.count() % 1000) * 1000000L};
            ::nanosleep(&wait, nullptr); // a stop signal cuts it short
            continue;
        }
        pollfd watched{m_listen, POLLIN, 0};
        if (::poll(&watched, 1, int(slice.count())) > 0)
            receive();
    }
}

void ServiceManagerRelay::status(const std::string &text)
{
    if (active())
        send("STATUS=" + text);
}

// Passes on what the running console sent; a datagram from any other process is dropped, so
// nothing else can keep the watchdog quiet on the console's behalf.
void ServiceManagerRelay::receive()
{
    for (;;) {
        char buffer[4096];
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(ucred))];
        iovec part{buffer, sizeof buffer};
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof control;
        const ssize_t size = ::recvmsg(m_listen, &message, MSG_DONTWAIT | MSG_CMSG_CLOEXEC);
        // The socket does not block, so an empty queue ends the loop here.
        if (size < 0)
            return;
        pid_t sender = -1;
        for (cmsghdr *c = CMSG_FIRSTHDR(&message); c; c = CMSG_NXTHDR(&message, c)) {
            if (c->cmsg_level == SOL_SOCKET && c->cmsg_type == SCM_CREDENTIALS) {
                ucred credentials{};
                std::memcpy(&credentials, CMSG_DATA(c), sizeof credentials);
                sender = credentials.pid;
            }
        }
        // Without the second test, a datagram lacking credentials (sender -1) would match when no
        // console runs (m_console -1).
        if (sender != m_console || m_console <= 0)
            continue;
        const std::string text(buffer, size_t(size));
        // Other messages, such as a lone STATUS=, are passed on too but leave the launcher
        // pinging.
        if (!m_spoken && (hasLine(text, "READY=1") || hasLine(text, "WATCHDOG=1"))) {
            m_spoken = true;
            std::fprintf(stderr, "quillomat-launch: the console notifies the service manager itself now\n");
        }
        send(text);
    }
}

void ServiceManagerRelay::pingIfDue()
{
    if (!active() || m_interval.count() == 0 || m_spoken)
        return;
    const auto now = Clock::now();
    // A zero m_lastPing means no ping was sent yet, so the first goes out at once.
    if (m_lastPing != Clock::time_point{} && now - m_lastPing < m_interval)
        return;
    m_lastPing = now;
    send("WATCHDOG=1");
}

bool ServiceManagerRelay::send(const std::string &message)
{
    // Sent from this process's own socket, so the manager sees the launcher's pid as the sender
    // even for the console's messages.
    sockaddr_un address{};
    socklen_t length = 0;
    if (!toAddress(m_managerAddress, address, length))
        return false;
    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const ssize_t sent = ::sendto(fd, message.data(), message.size(), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&address), length);
    ::close(fd);
    return sent == ssize_t(message.size());
}
