// What an in-app start tells the order flow and the operator, on the real native library: a
// machine counts as started only when its value reached the line, and the event loop keeps
// turning while a launch waits on a line that takes nothing.
#include "FlSerialPortAccess.h"
#include "PtyPair.h"
#include "hung_adapter.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"
#include "http/HttpManager.h"

#include <QCoroTask>
#include <QTest>
#include <QTimer>

#include <optional>

namespace {
// Short enough for a quick test, long enough that a launch on the UI thread would be seen.
constexpr int kWriteLimitMs = 400;

DeviceSerial machineOn(const QString &port)
{
    DeviceSerial machine = DeviceSerial::generateFromSerialPort(port);
    machine.id = QStringLiteral("s1");
    return machine;
}

SerialStartingMode modeWith(qint64 value) { return SerialStartingMode{{}, value}; }

// What the machine's line does with the value.
enum class Line {
    sends,
    full, // the machine stopped reading: the line takes nothing
    hung, // the adapter takes the value and never sends it
};
} // namespace

Q_DECLARE_METATYPE(Line)

class TestLaunchOutcome : public QObject
{
    Q_OBJECT

    // The test's own toasts and client; the client goes first, cancelling what it still sends.
    Notifier notifier;
    HttpManager http;

    std::unique_ptr<SerialProvider> provider;

private slots:
    void initTestCase()
    {
        auto access = std::make_unique<FlSerialPortAccess>();
        access->setWriteLimitMs(kWriteLimitMs);
        setSerialPortAccess(std::move(access));
        // A fresh holder launches in-app, the way a console starts before any script is set up.
        provider = std::make_unique<SerialProvider>(http, notifier, nullptr);
        QCOMPARE(provider->launcherConfig().mode, SerialConnectionMode::inApp);
    }
    void cleanupTestCase()
    {
        provider.reset();
        setSerialPortAccess(nullptr);
    }
    void init() { notifier.takePending(); }

    void startedOnlyWhenTheValueReachedTheLine_data()
    {
        QTest::addColumn<Line>("line");
        QTest::addColumn<bool>("started");
        QTest::newRow("line takes the bytes") << Line::sends << true;
        QTest::newRow("line takes nothing") << Line::full << false;
        QTest::newRow("adapter takes the bytes and never sends them") << Line::hung << false;
    }
    void startedOnlyWhenTheValueReachedTheLine()
    {
        QFETCH(Line, line);
        QFETCH(bool, started);
        PtyPair pty;
        if (line == Line::full)
            pty.fillLine();
        std::optional<HungAdapter> adapter;
        if (line == Line::hung)
            adapter.emplace(pty.slavePath());
        QCOMPARE(QCoro::waitFor(OrderSerialRepoExt::startOrder(provider->launcherConfig(), machineOn(pty.slavePath()), modeWith(3))), started);
        QCOMPARE(pty.readMaster(started ? 1 : 0, 50).endsWith('3'), started);
        if (adapter) {
            QVERIFY(adapter->queueChecks() > 0); // the launch did wait on the adapter
            QCOMPARE(adapter->held(), QByteArray()); // nothing left to go out should it come back
        }
    }

    void aLineThatIsGoneIsNotStarted_data()
    {
        QTest::addColumn<bool>("hungUp");
        QTest::newRow("other end of the line gone") << true;
        QTest::newRow("no such port") << false;
    }
    void aLineThatIsGoneIsNotStarted()
    {
        QFETCH(bool, hungUp);
        PtyPair pty;
        const QString path = hungUp ? pty.slavePath() : QStringLiteral("/dev/ttyQuillomatMissing");
        if (hungUp)
            pty.hangUp(); // the cable pulled before the start: the port cannot be opened
        QCOMPARE(QCoro::waitFor(OrderSerialRepoExt::startOrder(provider->launcherConfig(), machineOn(path), modeWith(3))), false);
    }

    void eventLoopTurnsWhileALaunchWaitsOnAStalledLine()
    {
        PtyPair pty;
        pty.fillLine();
        int turnsDuringLaunch = 0;
        auto launch = OrderSerialRepoExt::startOrder(provider->launcherConfig(), machineOn(pty.slavePath()), modeWith(3));
        QTimer ticker;
        ticker.setInterval(5);
        connect(&ticker, &QTimer::timeout, this, [&] {
            if (!launch.isReady())
                ++turnsDuringLaunch;
        });
        ticker.start();
        QVERIFY(!QCoro::waitFor(std::move(launch)));
        QVERIFY2(turnsDuringLaunch >= 3, qPrintable(QString::number(turnsDuringLaunch)));
    }

    void testSendOnALineThatTakesNothingIsAnError()
    {
        PtyPair pty;
        pty.fillLine();
        QCoro::waitFor(provider->testSerialWithData(QStringLiteral("3"), pty.slavePath()));
        const QList<Toast> toasts = notifier.takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, QStringLiteral("Error"));
        // The operator is told what happened, not the customer's apology.
        QCOMPARE(toasts[0].description, "Error: " + S::current().testSendStartedNothing());
    }
};

QTEST_GUILESS_MAIN(TestLaunchOutcome)
#include "tst_launch_outcome.moc"
