// What an in-app start tells the order flow and the operator, on the real native library: a
// machine counts as started only when its value reached the line, and the event loop keeps
// turning while a launch waits on a line that takes nothing.
#include "FlSerialPortAccess.h"
#include "PtyPair.h"
#include "base/ServiceRegistry.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"

#include <QCoroTask>
#include <QTest>
#include <QTimer>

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
} // namespace

class TestLaunchOutcome : public QObject
{
    Q_OBJECT

    SerialProvider *provider = nullptr;

private slots:
    void initTestCase()
    {
        auto access = std::make_unique<FlSerialPortAccess>();
        access->setWriteLimitMs(kWriteLimitMs);
        setSerialPortAccess(std::move(access));
        // A fresh holder launches in-app, the way a console starts before any script is set up.
        provider = &ServiceRegistry::instance().registerSingleton(std::make_unique<SerialProvider>());
        QCOMPARE(provider->launcherConfig().mode, SerialConnectionMode::inApp);
    }
    void cleanupTestCase()
    {
        ServiceRegistry::instance().unregister<SerialProvider>();
        setSerialPortAccess(nullptr);
    }
    void init() { Notifier::instance().takePending(); }

    void startedOnlyWhenTheValueReachedTheLine_data()
    {
        QTest::addColumn<bool>("stalled");
        QTest::addColumn<bool>("started");
        QTest::newRow("line takes the bytes") << false << true;
        QTest::newRow("line takes nothing") << true << false;
    }
    void startedOnlyWhenTheValueReachedTheLine()
    {
        QFETCH(bool, stalled);
        QFETCH(bool, started);
        PtyPair pty;
        if (stalled)
            pty.fillLine();
        QCOMPARE(QCoro::waitFor(OrderSerialRepoExt::startOrder(machineOn(pty.slavePath()), modeWith(3))), started);
        QCOMPARE(pty.readMaster(started ? 1 : 0, 50).endsWith('3'), started);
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
        QCOMPARE(QCoro::waitFor(OrderSerialRepoExt::startOrder(machineOn(path), modeWith(3))), false);
    }

    void eventLoopTurnsWhileALaunchWaitsOnAStalledLine()
    {
        PtyPair pty;
        pty.fillLine();
        int turnsDuringLaunch = 0;
        auto launch = OrderSerialRepoExt::startOrder(machineOn(pty.slavePath()), modeWith(3));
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
        const QList<Toast> toasts = Notifier::instance().takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, QStringLiteral("Error"));
        QCOMPARE(toasts[0].description,
                 "Error: " + S::current().weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance());
    }
};

QTEST_GUILESS_MAIN(TestLaunchOutcome)
#include "tst_launch_outcome.moc"
