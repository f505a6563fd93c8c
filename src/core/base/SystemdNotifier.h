#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

// Tells the service manager that runs the kiosk (deploy/quillomat.service) that the console is
// up and its event loop still turns: the sd_notify datagram protocol, written out so the console
// needs no libsystemd. READY=1 once the window shows; then WATCHDOG=1 from a timer on the event
// loop at half the watchdog time, so a frozen screen stops the pings and the unit restarts it.
// Without the service manager's variables it does nothing.
class SystemdNotifier : public QObject
{
    Q_OBJECT
public:
    // The service manager's variables, as given to the process.
    struct Environment
    {
        QByteArray notifySocket; // NOTIFY_SOCKET: a path, or "@name" for an abstract socket
        QByteArray watchdogUsec; // WATCHDOG_USEC
        QByteArray watchdogPid;  // WATCHDOG_PID: the process the watchdog is meant for
        static Environment ofProcess();
    };

    explicit SystemdNotifier(Environment environment = Environment::ofProcess(), QObject *parent = nullptr);

    // Started by a service manager that listens for notifications.
    bool isActive() const { return !m_socket.isEmpty(); }
    // Time between two pings; zero when no watchdog watches this process.
    std::chrono::milliseconds watchdogInterval() const { return m_interval; }
    bool isPinging() const { return m_watchdog.isActive(); }

    // READY=1, then the pings. Called once the first frame is on screen.
    void notifyReady();
    // One notification datagram ("READY=1", "WATCHDOG=1", "STATUS=..."); false when it was not sent.
    bool send(const QByteArray &state) const;

private:
    QByteArray m_socket;
    std::chrono::milliseconds m_interval{0};
    QTimer m_watchdog;
};
