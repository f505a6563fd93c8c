#pragma once

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <chrono>

// Tells the service manager that runs the kiosk (deploy/quillomat.service) that the console is
// up and its event loop still turns, through libsystemd's sd_notify (on other systems than Linux
// nothing is sent). READY=1 once the window shows; then WATCHDOG=1 from a timer on the event loop
// at half the watchdog time, so a frozen screen stops the pings and the unit restarts it. The
// service manager's variables (NOTIFY_SOCKET, WATCHDOG_USEC, WATCHDOG_PID) are those of the
// process; without them it does nothing.
class SystemdNotifier : public QObject
{
    Q_OBJECT
public:
    explicit SystemdNotifier(QObject *parent = nullptr);

    // Started by a service manager that listens for notifications.
    bool isActive() const { return m_active; }
    // Time between two pings; zero when no watchdog watches this process.
    std::chrono::milliseconds watchdogInterval() const { return m_interval; }
    bool isPinging() const { return m_watchdog.isActive(); }

    // READY=1, then the pings. Called once the first frame is on screen.
    void notifyReady();
    // One notification datagram ("READY=1", "WATCHDOG=1", "STATUS=..."); false when it was not sent.
    bool send(const QByteArray &state) const;

private:
    bool m_active = false;
    std::chrono::milliseconds m_interval{0};
    QTimer m_watchdog;
};
