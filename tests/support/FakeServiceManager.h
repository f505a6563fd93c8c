#pragma once

// systemd's end of NOTIFY_SOCKET for tests of what the kiosk's unit runs (the launcher, the
// session): it records each notification and keeps a watchdog of its own.
#include <QByteArray>
#include <QFile>
#include <QList>
#include <QObject>
#include <QSocketNotifier>
#include <QString>
#include <QTimer>

#include <memory>

#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// systemd's end of NOTIFY_SOCKET and its watchdog: armed by the first notification, it expires
// when no WATCHDOG=1 arrives within the watchdog time.
class FakeServiceManager : public QObject
{
public:
    FakeServiceManager(const QString &path, int watchdogMs)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        m_bound = ::bind(m_fd, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0;
        m_notifier = std::make_unique<QSocketNotifier>(m_fd, QSocketNotifier::Read);
        connect(m_notifier.get(), &QSocketNotifier::activated, this, [this] { receive(); });
        m_watchdog.setSingleShot(true);
        m_watchdog.setInterval(watchdogMs);
        connect(&m_watchdog, &QTimer::timeout, this, [this] { ++m_expired; });
    }
    ~FakeServiceManager() override
    {
        m_notifier.reset();
        ::close(m_fd);
    }
    bool bound() const { return m_bound; }
    int pings() const { return m_messages.count("WATCHDOG=1"); }
    bool ready() const { return m_messages.contains("READY=1"); }
    int expired() const { return m_expired; }

private:
    void receive()
    {
        char buffer[4096];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, 0)) >= 0;) {
            const QByteArray message(buffer, qsizetype(n));
            m_messages << message.split('\n');
            if (message.split('\n').contains("WATCHDOG=1") || !m_watchdog.isActive())
                m_watchdog.start();
        }
    }

    int m_fd = -1;
    bool m_bound = false;
    std::unique_ptr<QSocketNotifier> m_notifier;
    QList<QByteArray> m_messages;
    QTimer m_watchdog;
    int m_expired = 0;
};
