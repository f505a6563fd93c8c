#include "base/SystemdNotifier.h"

#include <QDebug>

#include <cerrno>
#include <cstddef>
#include <cstring>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// WATCHDOG_USEC as a whole positive number of microseconds; anything else is no watchdog.
std::chrono::microseconds parseUsec(const QByteArray &text)
{
    bool ok = false;
    const qulonglong usec = text.toULongLong(&ok);
    return ok ? std::chrono::microseconds(usec) : std::chrono::microseconds(0);
}

// The watchdog is meant for this process when no WATCHDOG_PID narrows it, or when it names this
// process or its parent: the unit's main process is the launcher (quillomat-launch), which runs
// the console as its child, hands it its own NOTIFY_SOCKET and passes its notifications on.
bool watchdogIsOurs(const QByteArray &pidText)
{
    if (pidText.isEmpty())
        return true;
    bool ok = false;
    const qlonglong pid = pidText.toLongLong(&ok);
    return ok && (pid == ::getpid() || pid == ::getppid());
}

} // namespace

SystemdNotifier::Environment SystemdNotifier::Environment::ofProcess()
{
    return {qgetenv("NOTIFY_SOCKET"), qgetenv("WATCHDOG_USEC"), qgetenv("WATCHDOG_PID")};
}

SystemdNotifier::SystemdNotifier(Environment environment, QObject *parent)
    : QObject(parent)
{
    const QByteArray &socket = environment.notifySocket;
    // Only file-system and abstract sockets are ours to use, and the name must fit an address.
    if ((socket.startsWith('/') || socket.startsWith('@')) && socket.size() >= 2
        && size_t(socket.size()) <= sizeof(sockaddr_un::sun_path))
        m_socket = socket;
    else if (!socket.isEmpty())
        qWarning().noquote() << "NOTIFY_SOCKET is no socket address this console can use:" << socket;

    const auto usec = parseUsec(environment.watchdogUsec);
    if (isActive() && usec.count() > 0 && watchdogIsOurs(environment.watchdogPid))
        m_interval = std::max(std::chrono::milliseconds(1),
                              std::chrono::duration_cast<std::chrono::milliseconds>(usec / 2));

    m_watchdog.setInterval(m_interval);
    connect(&m_watchdog, &QTimer::timeout, this, [this] { send(QByteArrayLiteral("WATCHDOG=1")); });
}

void SystemdNotifier::notifyReady()
{
    if (!isActive())
        return;
    send(QByteArrayLiteral("READY=1"));
    if (m_interval.count() > 0) {
        send(QByteArrayLiteral("WATCHDOG=1"));
        m_watchdog.start();
    }
}

bool SystemdNotifier::send(const QByteArray &state) const
{
    if (!isActive())
        return false;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, m_socket.constData(), size_t(m_socket.size()));
    if (address.sun_path[0] == '@')
        address.sun_path[0] = '\0'; // abstract: the name is the bytes after the leading NUL, no terminator
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(m_socket.size()));

    const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    const ssize_t sent = ::sendto(fd, state.constData(), size_t(state.size()), MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&address), length);
    const int error = errno;
    ::close(fd);
    if (sent != state.size()) {
        qWarning().noquote() << "Cannot notify the service manager:" << std::strerror(error);
        return false;
    }
    return true;
}
