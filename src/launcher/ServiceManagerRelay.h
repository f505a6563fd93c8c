#pragma once

#include <chrono>
#include <string>

#include <sys/types.h>

// Stands between systemd and the console it runs. systemd's watchdog does not know that the
// launcher swaps consoles: left alone, a console that starts after another one inherits what is
// left of the old one's last ping. So the console notifies the launcher (its NOTIFY_SOCKET is
// ours), the launcher passes each notification on, and until the running console has sent its
// own first one the launcher pings the watchdog itself: while a console starts, while none runs,
// and in the pauses between tries. Once the console has spoken, its own pings are the only ones:
// a frozen screen stops them and systemd restarts the unit.
//
// Without systemd's NOTIFY_SOCKET it does nothing and waitFor() only sleeps.
class ServiceManagerRelay
{
public:
    ServiceManagerRelay();
    ~ServiceManagerRelay();
    ServiceManagerRelay(const ServiceManagerRelay &) = delete;
    ServiceManagerRelay &operator=(const ServiceManagerRelay &) = delete;

    bool active() const { return m_listen >= 0; }
    // Pings are due every this long while the launcher feeds the watchdog; zero without one.
    std::chrono::milliseconds watchdogInterval() const { return m_interval; }

    // The NOTIFY_SOCKET a console gets, or empty when there is no service manager.
    const std::string &consoleAddress() const { return m_consoleAddress; }
    // A console process was started (or none runs any more): the launcher feeds the watchdog
    // until `console` sends a notification of its own.
    void consoleStarted(pid_t console);
    void consoleEnded() { consoleStarted(-1); }
    bool consoleHasSpoken() const { return m_spoken; }

    // Waits this long (less when a stop signal arrives), passing on what the console sends and
    // pinging when a ping is due.
    void waitFor(std::chrono::milliseconds duration);
    // A one-line STATUS= for `systemctl status`.
    void status(const std::string &text);

private:
    bool send(const std::string &message);
    void receive();
    void pingIfDue();

    std::string m_managerAddress;
    std::string m_consoleAddress;
    int m_listen = -1;
    std::chrono::milliseconds m_interval{0};
    std::chrono::steady_clock::time_point m_lastPing{};
    pid_t m_console = -1;
    bool m_spoken = false;
};
