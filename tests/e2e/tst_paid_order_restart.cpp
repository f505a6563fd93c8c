// A paid order across a kill of the console (SIGKILL) and its restart, against the development
// backend, with the machine on a pseudo-terminal: the console runs as a process of its own
// (console_child), killed at a chosen step and started again on the same preference folder.
#include "JourneyRig.h"

#include "orders/PaidOrderJournal.h"
#include "records/OrderObject.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {
constexpr int kMinuteMs = 2000; // the order's one minute of running time
} // namespace

class TestPaidOrderRestart : public QObject
{
    Q_OBJECT

    std::unique_ptr<JourneyRig> rig;
    std::unique_ptr<QTemporaryDir> folder; // the console's preferences and journals
    std::unique_ptr<QProcess> console;
    QStringList locations; // what the running console reported, in order

    void startConsole(int autoStartMs, const OrderObject *paid = nullptr)
    {
        console = std::make_unique<QProcess>();
        locations.clear();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        console->setProcessEnvironment(env);
        console->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        connect(console.get(), &QProcess::readyReadStandardOutput, this, [this, process = console.get()] {
            while (process->canReadLine()) {
                const QString line = QString::fromUtf8(process->readLine()).trimmed();
                if (line.startsWith(QStringLiteral("location ")))
                    locations.append(line.mid(9));
            }
        });
        QStringList arguments{folder->path(), rig->baseUrl(), QString::number(autoStartMs), QString::number(kMinuteMs)};
        if (paid)
            arguments.append(paid->toJson());
        console->start(QStringLiteral(CONSOLE_CHILD), arguments);
        QVERIFY(console->waitForStarted());
    }

    void killConsole()
    {
        console->kill(); // SIGKILL: nothing of the console runs after it
        QVERIFY(console->waitForFinished(5000));
        QCOMPARE(console->exitStatus(), QProcess::CrashExit);
    }

    QString currentLocation() const { return locations.isEmpty() ? QString() : locations.last(); }

    QList<PaidOrderEntry> journal() const
    {
        return PaidOrderJournal(QDir(folder->path()).filePath(QString::fromLatin1(PaidOrderJournal::kFileName))).load().entries;
    }

    // An order for the machine, made and paid at the backend as a customer's phone would.
    OrderObject paidOrder()
    {
        const MachineRow machine = rig->backend().requireMachine(rig->machineId());
        const QString body = QStringLiteral(R"({"startingModeValue":"%1","serialId":"%2"})")
                                 .arg(JourneyRig::kStartingValue)
                                 .arg(machine.id);
        const auto made = JourneyRig::run(QStringLiteral(CURL),
                                          {QStringLiteral("-sf"), QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                                           QStringLiteral("-d"), body,
                                           rig->baseUrl() + QStringLiteral("/devices/") + machine.deviceId + QStringLiteral("/orders")});
        OrderObject order = OrderObject::fromJson(QString::fromUtf8(made.out));
        const auto paid = JourneyRig::run(QStringLiteral(CURL), {QStringLiteral("-sf"), QStringLiteral("-X"), QStringLiteral("POST"),
                                                                 QStringLiteral("-H"), QStringLiteral("Content-Type: application/json"),
                                                                 rig->baseUrl() + QStringLiteral("/_dev/orders/") + order.id
                                                                     + QStringLiteral("/pay")});
        if (paid.exitCode != 0)
            return OrderObject();
        // As the payment follow-up hands it on.
        order.paymentStatus = QStringLiteral("paid");
        order.status = QStringLiteral("checkedIn");
        return order;
    }

    // The machine-status words the backend heard for the order, in order.
    QStringList reportsFor(const QString &orderId) const
    {
        QStringList words;
        for (const JourneyRig::Seen &seen : rig->requests("PATCH", QStringLiteral("/orders/") + orderId + QStringLiteral("/machine-status")))
            words.append(seen.body.contains("running") ? QStringLiteral("running") : QStringLiteral("idle"));
        return words;
    }

private slots:
    void initTestCase()
    {
        rig = std::make_unique<JourneyRig>();
        QVERIFY2(rig->window(), "the console's window did not open");
    }
    void init() { folder = std::make_unique<QTemporaryDir>(); }
    void cleanup()
    {
        if (console && console->state() != QProcess::NotRunning) {
            console->kill();
            console->waitForFinished(5000);
        }
        console.reset();
        rig->lineReceived(50); // nothing of one case reaches the next
    }
    void cleanupTestCase() { rig.reset(); }

    // Killed once the order is seen paid, before its start: after the restart the order is
    // offered again with its button and nothing starts on its own; one press starts the machine
    // once, and the backend hears "running", then "idle".
    void killedAfterPaidBeforeTheStart()
    {
        const OrderObject order = paidOrder();
        QVERIFY(!order.id.isEmpty());
        startConsole(3600000, &order); // no automatic start before the kill
        QTRY_COMPARE_WITH_TIMEOUT(currentLocation(), QStringLiteral("/payment-complete-page"), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(journal().size(), 1, 5000);
        killConsole();
        QCOMPARE(rig->lineReceived(), QByteArray());

        startConsole(300); // an automatic start would come at once
        QTRY_COMPARE_WITH_TIMEOUT(currentLocation(), QStringLiteral("/paid-order-again"), 15000);
        QCOMPARE(rig->lineReceived(1500), QByteArray()); // the customer confirms the door first
        console->write("press startNowButton\n");
        QTRY_COMPARE_WITH_TIMEOUT(currentLocation(), QStringLiteral("/"), 10000);
        QCOMPARE(rig->lineReceived(), QByteArray::number(JourneyRig::kStartingValue));
        QTRY_COMPARE_WITH_TIMEOUT(reportsFor(order.id), (QStringList{"running", "idle"}), 15000);
        QCOMPARE(journal().first().outcome, PaidOrderOutcome::started);
    }

    // Killed right after the start: the next start launches nothing, and the backend still hears
    // "running" and "idle" for the order.
    void killedRightAfterTheStart()
    {
        const OrderObject order = paidOrder();
        QVERIFY(!order.id.isEmpty());
        rig->forgetRequests();
        startConsole(300, &order);
        QTRY_VERIFY_WITH_TIMEOUT(!journal().isEmpty() && journal().first().outcome == PaidOrderOutcome::started, 15000);
        killConsole();
        QCOMPARE(rig->lineReceived(), QByteArray::number(JourneyRig::kStartingValue));

        startConsole(300);
        QTRY_COMPARE_WITH_TIMEOUT(currentLocation(), QStringLiteral("/"), 15000);
        QTRY_VERIFY_WITH_TIMEOUT(reportsFor(order.id).contains(QStringLiteral("idle")), 15000);
        QCOMPARE(reportsFor(order.id).first(), QStringLiteral("running"));
        QCOMPARE(rig->lineReceived(1500), QByteArray()); // no second start
        QCOMPARE(rig->backend().requireMachine(rig->machineId()).status, QStringLiteral("idle"));
    }
};

QTEST_MAIN(TestPaidOrderRestart)
#include "tst_paid_order_restart.moc"
