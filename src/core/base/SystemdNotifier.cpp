#include "base/SystemdNotifier.h"

#include <QDebug>

#include <cstring>

#include <sys/un.h>
#include <unistd.h>

#if defined(__linux__)
#include <systemd/sd-daemon.h>
#endif

namespace {

// A NOTIFY_SOCKET the console can use: a file-system path or an abstract name ("@name") that
// fits a socket address. sd_notify refuses the others.
bool isUsableSocket(const QByteArray &socket)
{
    return (socket.startsWith('/') || socket.startsWith('@')) && socket.size() >= 2
           && size_t(socket.size()) <= sizeof(sockaddr_un::sun_path);
}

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
// (libsystemd's sd_watchdog_enabled accepts this process only, hence the reading here.)
bool watchdogIsOurs(const QByteArray &pidText)
{
    if (pidText.isEmpty())
        return true;
    bool ok = false;
    const qlonglong pid = pidText.toLongLong(&ok);
    return ok && (pid == ::getpid() || pid == ::getppid());
}

} // namespace

SystemdNotifier::SystemdNotifier(QObject *parent)
    : QObject(parent)
{
    const QByteArray socket = qgetenv("NOTIFY_SOCKET");
    m_active = isUsableSocket(socket);
    if (!m_active && !socket.isEmpty())
        qWarning().noquote() << "NOTIFY_SOCKET is no socket address this console can use:" << socket;

    const auto usec = parseUsec(qgetenv("WATCHDOG_USEC"));
    if (m_active && usec.count() > 0 && watchdogIsOurs(qgetenv("WATCHDOG_PID")))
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
#if defined(__linux__)
    // Positive: sent; zero: no NOTIFY_SOCKET (any more); negative: the error, as -errno.
    const int sent = sd_notify(0, state.constData());
    if (sent > 0)
        return true;
    qWarning().noquote() << "Cannot notify the service manager:"
                         << (sent < 0 ? std::strerror(-sent) : "NOTIFY_SOCKET is gone");
    return false;
#else
    return false;
#endif
}
