#include "base/SystemdNotifier.h"

#include <QTemporaryDir>
#include <QTest>
#include <QUuid>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>

namespace {

// A real notification socket, as the service manager opens it: AF_UNIX datagrams, bound to a
// path or to an abstract name ("@..."), read without blocking.
class NotifySocket
{
public:
    explicit NotifySocket(const QByteArray &address)
        : m_address(address)
    {
        m_fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        sockaddr_un addr{};
        addr.sun_family = AF_UNIX;
        std::memcpy(addr.sun_path, address.constData(), size_t(address.size()));
        if (addr.sun_path[0] == '@')
            addr.sun_path[0] = '\0';
        const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + size_t(address.size()));
        m_bound = m_fd >= 0 && ::bind(m_fd, reinterpret_cast<sockaddr *>(&addr), length) == 0;
    }
    ~NotifySocket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool bound() const { return m_bound; }

    // Every datagram that has arrived since the last call.
    QList<QByteArray> received()
    {
        QList<QByteArray> messages;
        char buffer[512];
        for (ssize_t n; (n = ::recv(m_fd, buffer, sizeof buffer, 0)) >= 0;)
            messages << QByteArray(buffer, qsizetype(n));
        return messages;
    }

private:
    QByteArray m_address;
    int m_fd = -1;
    bool m_bound = false;
};

QByteArray abstractName() { return "@quillomat-test-" + QUuid::createUuid().toByteArray(QUuid::Id128); }

// The service manager's variables as the process gets them, for the life of one notifier; an
// empty value is an unset variable.
class ServiceManagerVariables
{
public:
    ServiceManagerVariables(const QByteArray &socket, const QByteArray &usec, const QByteArray &pid)
    {
        set("NOTIFY_SOCKET", socket);
        set("WATCHDOG_USEC", usec);
        set("WATCHDOG_PID", pid);
    }
    ~ServiceManagerVariables()
    {
        for (const char *name : {"NOTIFY_SOCKET", "WATCHDOG_USEC", "WATCHDOG_PID"})
            qunsetenv(name);
    }
    ServiceManagerVariables(const ServiceManagerVariables &) = delete;
    ServiceManagerVariables &operator=(const ServiceManagerVariables &) = delete;

private:
    static void set(const char *name, const QByteArray &value)
    {
        if (value.isEmpty())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
};

} // namespace

class TestSystemdNotifier : public QObject
{
    Q_OBJECT
private slots:
    void readyOnceThenPingsAtHalfTheWatchdogTime_data()
    {
        QTest::addColumn<bool>("abstract");
        QTest::newRow("socket file") << false;
        QTest::newRow("abstract socket") << true;
    }
    void readyOnceThenPingsAtHalfTheWatchdogTime()
    {
        QFETCH(bool, abstract);
        QTemporaryDir dir;
        const QByteArray address = abstract ? abstractName() : QFile::encodeName(dir.filePath(QStringLiteral("notify")));
        NotifySocket socket(address);
        QVERIFY(socket.bound());

        const ServiceManagerVariables variables(address, "200000", {});
        SystemdNotifier notifier;
        QVERIFY(notifier.isActive());
        QCOMPARE(int(notifier.watchdogInterval().count()), 100);
        QVERIFY(socket.received().isEmpty()); // nothing before the window shows

        notifier.notifyReady();
        QCOMPARE(socket.received(), (QList<QByteArray>{"READY=1", "WATCHDOG=1"}));
        // The pings keep coming from the event loop, and READY=1 is not repeated.
        QList<QByteArray> later;
        QTRY_VERIFY_WITH_TIMEOUT((later += socket.received()).size() >= 3, 5000);
        QCOMPARE(later.count("WATCHDOG=1"), later.size());
    }

    // Which watchdog settings make the console ping, and how often.
    void watchdogInterval_data()
    {
        QTest::addColumn<QByteArray>("usec");
        QTest::addColumn<QByteArray>("pid");
        QTest::addColumn<int>("intervalMs");
        const QByteArray own = QByteArray::number(::getpid());
        const QByteArray parent = QByteArray::number(::getppid());
        QTest::newRow("no watchdog") << QByteArray() << QByteArray() << 0;
        QTest::newRow("three seconds") << QByteArray("3000000") << QByteArray() << 1500;
        QTest::newRow("meant for this process") << QByteArray("3000000") << own << 1500;
        // The unit's main process is the launcher; the console it runs takes the watchdog over.
        QTest::newRow("meant for the launcher") << QByteArray("3000000") << parent << 1500;
        QTest::newRow("meant for another process") << QByteArray("3000000") << QByteArray("999999999") << 0;
        QTest::newRow("pid not a number") << QByteArray("3000000") << QByteArray("launcher") << 0;
        QTest::newRow("zero") << QByteArray("0") << QByteArray() << 0;
        QTest::newRow("not a number") << QByteArray("30s") << QByteArray() << 0;
        QTest::newRow("negative") << QByteArray("-3000000") << QByteArray() << 0;
        QTest::newRow("below a millisecond") << QByteArray("1") << QByteArray() << 1;
    }
    void watchdogInterval()
    {
        QFETCH(QByteArray, usec);
        QFETCH(QByteArray, pid);
        QFETCH(int, intervalMs);
        const QByteArray address = abstractName();
        NotifySocket socket(address);
        const ServiceManagerVariables variables(address, usec, pid);
        SystemdNotifier notifier;
        QCOMPARE(int(notifier.watchdogInterval().count()), intervalMs);

        notifier.notifyReady();
        QCOMPARE(notifier.isPinging(), intervalMs > 0);
        const QList<QByteArray> sent = socket.received();
        QCOMPARE(sent.value(0), QByteArray("READY=1")); // ready is told whatever the watchdog
        QCOMPARE(sent.contains("WATCHDOG=1"), intervalMs > 0);
    }

    // Outside the service manager, or with an address the console cannot use, nothing is sent.
    void inactiveWithoutAUsableSocket_data()
    {
        QTest::addColumn<QByteArray>("socket");
        QTest::newRow("no variable") << QByteArray();
        QTest::newRow("relative path") << QByteArray("run/notify");
        QTest::newRow("bare @") << QByteArray("@");
        QTest::newRow("longer than an address") << ("/tmp/" + QByteArray(200, 'x'));
    }
    void inactiveWithoutAUsableSocket()
    {
        QFETCH(QByteArray, socket);
        const ServiceManagerVariables variables(socket, "3000000", {});
        SystemdNotifier notifier;
        QVERIFY(!notifier.isActive());
        QCOMPARE(int(notifier.watchdogInterval().count()), 0);
        notifier.notifyReady();
        QVERIFY(!notifier.isPinging());
        QVERIFY(!notifier.send("READY=1"));
    }

    // The service manager gone (its socket removed): the console carries on.
    void aMissingListenerIsReportedNotFatal()
    {
        QTemporaryDir dir;
        const ServiceManagerVariables variables(QFile::encodeName(dir.filePath(QStringLiteral("gone"))), "200000", {});
        SystemdNotifier notifier;
        QVERIFY(notifier.isActive());
        QVERIFY(!notifier.send("READY=1"));
        notifier.notifyReady();
        QVERIFY(notifier.isPinging());
    }
};

QTEST_GUILESS_MAIN(TestSystemdNotifier)
#include "tst_systemd_notifier.moc"
