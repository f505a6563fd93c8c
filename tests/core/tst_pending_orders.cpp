// Orders whose payment code was shown, followed until they settle whoever comes to the kiosk
// after their customer and whatever restarts: against a real server on 127.0.0.1, with the
// machines on real pseudo-terminals and the journals on disk.
#include "JourneyFixtures.h"
#include "ManualClock.h"
#include "orders/IdleReports.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "orders/PaidOrders.h"
#include "orders/PendingOrders.h"
#include "orders/ResumeOrders.h"
#include "screens/PageStates.h"

#include <QFile>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

namespace {
const QString kOtherMachine = QStringLiteral("s2");

DeviceSerial otherMachine(const QString &port)
{
    DeviceSerial machine = journeyMachine(port);
    machine.id = kOtherMachine;
    machine.serialName = QStringLiteral("Machine s2");
    return machine;
}

OrderObject orderOn(const QString &id, const QString &serialId)
{
    OrderObject order = createdOrder(id);
    order.serialId = serialId;
    return order;
}
} // namespace

class TestPendingOrders : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    std::unique_ptr<FakeHttpServer> &server = console.server;
    SerialProvider *&serials = console.provider;
    JourneyTimings timings;
    Router router; // outlives the page states made on it
    std::unique_ptr<PageStates> states;
    std::unique_ptr<PtyPair> pty;
    std::unique_ptr<PtyPair> otherPty;
    ManualClock clock; // outlives every holder that reads it

    QByteArray m_received;

    quint64 topKey() const { return router.stack().last().key; }
    // What reached the machine's line so far; reading again adds what came since, so a
    // QTRY_ that evaluates it once more at the end sees the same bytes.
    const QByteArray &received() { return m_received += pty->readAvailable(50); }
    OrderProvider *journey() const { return console.registry->find<OrderProvider>(); }
    PendingOrders &pending() const { return states->pendingOrders(); }

    void loadMachines(const QList<DeviceSerial> &machines)
    {
        server->scriptOnce("GET", "/devices/d-42/serials", ScriptedAnswer::json(200, machineList(machines)));
        waitForTask(serials->loadSerialsFromDB());
    }

    // A customer chooses the machine and its first mode, leaves contact details (the order is
    // made) and reaches the payment page; returns its holder.
    OrderPaymentProvider *payFor(const DeviceSerial &machine, const QString &orderId)
    {
        router.go(RoutesEx::getRoute(Routes::Machines));
        router.push(startingModeLocation(machine));
        journey()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders",
                           ScriptedAnswer::json(201, orderOn(orderId, machine.id).toMap()));
        waitForTask(journey()->generateOrder());
        router.toCloseTheDoor();
        router.toPayment();
        return states->paymentFor(topKey());
    }

    static QStringList idsOf(const QList<PendingOrderEntry> &entries)
    {
        QStringList ids;
        for (const PendingOrderEntry &entry : entries)
            ids.append(entry.order.id);
        return ids;
    }
    static QStringList pendingOnDisk() { return idsOf(pendingOrderJournalBesidePreferences().load().entries); }

    static std::optional<PaidOrderOutcome> outcomeOnDisk(const QString &orderId)
    {
        for (const PaidOrderEntry &entry : paidOrderJournalBesidePreferences().load().entries) {
            if (entry.order.id == orderId)
                return entry.outcome;
        }
        return std::nullopt;
    }

    // The console stops at once and starts again on the same folder: what it held in memory is
    // gone, the journals stay.
    void restart()
    {
        router.reset();
        states.reset();
        auto &registry = *console.registry;
        registry.take<PendingOrders>().reset();
        registry.take<PaidOrders>().reset();
        registry.take<IdleReports>().reset();
        states = std::make_unique<PageStates>(router, registry, timings);
        resumeOrders(IdleReports::in(*console.registry), PaidOrders::in(registry, timings), pending());
    }

private slots:
    void init()
    {
        timings = shortJourneyTimings();
        timings.autoStartMs = 60000; // the completion page's own start is not what this is about
        useShortJourneyTimings();
        console.setUp();
        // Each case starts with no journal from the one before.
        for (const char *name : {PendingOrderJournal::kFileName, PaidOrderJournal::kFileName, IdleReportJournal::kFileName})
            QFile::remove(journalPathBesidePreferences(name));
        router.reset();
        m_received.clear();
        pty = std::make_unique<PtyPair>();
        otherPty = std::make_unique<PtyPair>();
        states = std::make_unique<PageStates>(router, *console.registry, timings);
        server->script("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(200, Json{{"price", 25}}));
        server->script("GET", "/devices/d-42/get-price/s2", ScriptedAnswer::json(200, Json{{"price", 25}}));
        server->script("PATCH", "/orders/o1/machine-status", ScriptedAnswer::json(200, Json::object()));
        for (const char *id : {"o1", "o2"})
            server->script("GET", statusPath(QString::fromLatin1(id)), statusAnswer("pending"));
        loadMachines({journeyMachine(pty->terminalPath()), otherMachine(otherPty->terminalPath())});
    }
    void cleanup()
    {
        router.reset();
        states.reset();
        QVERIFY(tasksEnded());
        pty.reset();
        otherPty.reset();
        console.tearDown();
        JourneyTimings::reset();
    }

    // On disk as soon as its code shows, before any answer: a kill from then on loses nothing.
    void anOrderIsJournalledWhenItsCodeShows()
    {
        OrderPaymentProvider *payment = payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o1"));
        QVERIFY(payment && payment->hasOrder());
        QCOMPARE(pendingOnDisk(), QStringList{"o1"});
        QVERIFY(!states->isFollowingInBackground()); // its screen follows it
    }

    // Customer 1 leaves the payment screen (or walks away) and pays on the phone while
    // customer 2 uses the kiosk. Whether the machine starts by itself depends on what the
    // kiosk is doing with that machine; either way the order is journalled paid at once,
    // leaves the awaiting orders and moves no screen.
    void aLatePayment_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<bool>("starts");
        QTest::addColumn<QString>("movesTo"); // empty: the screen stays
        QTest::newRow("nobody at the kiosk") << "home" << true << "";
        QTest::newRow("the next customer on another machine") << "other machine" << true << "";
        QTest::newRow("the next customer chose the same machine") << "same machine" << false << "";
        QTest::newRow("a newer order for the machine was paid") << "newer paid" << false << "";
        QTest::newRow("the machine runs") << "running" << false << "";
        // Its completion page then starts it after the door check, as if the customer had stayed.
        QTest::newRow("its customer stepped back to the door") << "stepped back" << false << "/payment-complete-page";
    }
    void aLatePayment()
    {
        QFETCH(QString, meanwhile);
        QFETCH(bool, starts);
        QFETCH(QString, movesTo);
        payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o1"));
        QVERIFY(server->waitForRequests(server->requestCount() + 1));
        if (meanwhile == "stepped back")
            QVERIFY(router.pop());
        else
            router.go(RoutesEx::getRoute(Routes::Home)); // customer 1 walks away
        QVERIFY(states->isFollowingInBackground());
        if (meanwhile == "other machine") {
            payFor(otherMachine(otherPty->terminalPath()), QStringLiteral("o2"));
        } else if (meanwhile == "same machine") {
            payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o2"));
        } else if (meanwhile == "newer paid") {
            PaidOrders::in(*console.registry, timings).recordPaid(paidOrder(QStringLiteral("o2")));
        } else if (meanwhile == "running") {
            serials->updateSerialFromListState(QStringLiteral("s1"), SerialMachineStatus::running);
        }
        const QString screen = router.locationRouterOriginal();
        QSignalSpy found(&pending(), &PendingOrders::paidAfterItsScreen);
        server->script("GET", statusPath("o1"), statusAnswer("paid"));
        QVERIFY(found.wait(5000));
        QCOMPARE(outcomeOnDisk("o1").has_value(), true);
        QVERIFY(!pendingOnDisk().contains("o1"));
        if (starts) {
            QTRY_COMPARE_WITH_TIMEOUT(received(), QByteArray("12"), 5000);
            QTRY_COMPARE(outcomeOnDisk("o1"), std::optional(PaidOrderOutcome::started));
        } else {
            // Decided as the answer came: a launch would have written "launching" by now.
            QCOMPARE(pty->readAvailable(100), QByteArray());
            QCOMPARE(outcomeOnDisk("o1"), std::optional(PaidOrderOutcome::notStarted)); // the operator's to start
        }
        // Whoever else is at the kiosk stays where they are.
        QCOMPARE(router.locationRouterOriginal(), movesTo.isEmpty() ? screen : movesTo);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // The follow-up ends only when the payment settles or its time is over; a new order, the
    // payment screen again, or a date set forward end nothing.
    void followUpEndsOnlyWhenThePaymentSettles_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("followed");
        QTest::newRow("refunded") << "refunded" << false;
        QTest::newRow("failed") << "failed" << false;
        QTest::newRow("the next customer's order") << "new order" << true;
        QTest::newRow("the date set days ahead") << "date ahead" << true;
        QTest::newRow("just within its time") << "within" << true;
        QTest::newRow("its time is over") << "over" << false;
    }
    void followUpEndsOnlyWhenThePaymentSettles()
    {
        QFETCH(QString, how);
        QFETCH(bool, followed);
        auto &registry = *console.registry;
        states.reset();
        registry.take<PendingOrders>().reset();
        registry.registerSingleton(
            std::make_unique<PendingOrders>(PendingOrderJournal(journalPathBesidePreferences(PendingOrderJournal::kFileName)),
                                            PaidOrders::in(registry, timings), timings, *console.http, clock));
        states = std::make_unique<PageStates>(router, registry, timings);
        payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o1"));
        router.go(RoutesEx::getRoute(Routes::Home));
        QVERIFY(states->isFollowingInBackground());
        if (how == "refunded" || how == "failed")
            server->script("GET", statusPath("o1"), statusAnswer(how.toLatin1().constData()));
        else if (how == "new order")
            payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o2"));
        else if (how == "date ahead")
            clock.setWall(clock.wall + 5LL * 24 * 3600 * 1000);
        else
            clock.advance(timings.followUpLimitMs + (how == "over" ? 1 : -1000));
        const int before = countRequests(*server, "GET", statusPath("o1"));
        if (followed) {
            QTRY_VERIFY_WITH_TIMEOUT(countRequests(*server, "GET", statusPath("o1")) >= before + 2, 5000);
            QCOMPARE(idsOf(pending().entries()).first(), QStringLiteral("o1"));
            QVERIFY(pendingOnDisk().contains("o1"));
        } else {
            QTRY_VERIFY_WITH_TIMEOUT(!pendingOnDisk().contains("o1"), 5000);
            QVERIFY(!states->isFollowingInBackground());
        }
    }

    // Killed while the payment screen shows, or after the order was found paid and before it
    // left the awaiting orders: after the restart it is asked about again and started once.
    void aRestartLosesNoShownOrder_data()
    {
        QTest::addColumn<bool>("alreadyPaid");
        QTest::newRow("killed on the payment screen") << false;
        QTest::newRow("killed between the two journal writes") << true;
    }
    void aRestartLosesNoShownOrder()
    {
        QFETCH(bool, alreadyPaid);
        payFor(journeyMachine(pty->terminalPath()), QStringLiteral("o1"));
        QCOMPARE(pendingOnDisk(), QStringList{"o1"});
        if (alreadyPaid)
            QVERIFY(paidOrderJournalBesidePreferences().save({PaidOrderEntry{paidOrder(), 1, PaidOrderOutcome::notStarted}}));
        server->script("GET", statusPath("o1"), statusAnswer("paid"));
        restart();
        if (alreadyPaid) {
            QCOMPARE(pendingOnDisk(), QStringList()); // the paid orders have it
            QVERIFY(!states->isFollowingInBackground());
            QCOMPARE(outcomeOnDisk("o1"), std::optional(PaidOrderOutcome::notStarted));
            return;
        }
        QVERIFY(states->isFollowingInBackground());
        QTRY_COMPARE_WITH_TIMEOUT(received(), QByteArray("12"), 5000);
        QTRY_COMPARE(outcomeOnDisk("o1"), std::optional(PaidOrderOutcome::started));
        QCOMPARE(pendingOnDisk(), QStringList());
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/"));
    }

    // Many customers walked away unpaid: the backend sees at most a few requests at once, and
    // the orders left longest are asked less often.
    void theBackendLoadStaysBounded()
    {
        auto &registry = *console.registry;
        PendingOrders followUp(PendingOrderJournal(), PaidOrders::in(registry, timings), timings, *console.http, clock);
        QStringList ids;
        for (int n = 0; n < PendingOrders::kAtOnce + 2; ++n) {
            ids.append(QStringLiteral("slow%1").arg(n));
            server->script("GET", statusPath(ids.last()), statusAnswer("pending").after(4000));
            followUp.shown(createdOrder(ids.last()));
            followUp.left(ids.last());
        }
        server->clearRequests();
        QTRY_COMPARE_WITH_TIMEOUT(int(server->requestCount()), PendingOrders::kAtOnce, 5000);
        const int requestsBefore = int(server->requestCount());
        // Several rounds later none of the answers has come: nothing more was sent.
        for (int round = 0; round < 3; ++round)
            QVERIFY(QSignalSpy(&followUp, &PendingOrders::roundEnded).wait(5000));
        QCOMPARE(int(server->requestCount()), requestsBefore);
    }
    void olderOrdersAreAskedLessOften()
    {
        auto &registry = *console.registry;
        PendingOrders followUp(PendingOrderJournal(), PaidOrders::in(registry, timings), timings, *console.http, clock);
        server->script("GET", statusPath("old"), statusAnswer("pending"));
        server->script("GET", statusPath("new"), statusAnswer("pending"));
        followUp.shown(createdOrder(QStringLiteral("old")));
        followUp.left(QStringLiteral("old"));
        clock.advance(PendingOrders::kRecentMs + 1000);
        followUp.shown(createdOrder(QStringLiteral("new")));
        followUp.left(QStringLiteral("new"));
        QSignalSpy rounds(&followUp, &PendingOrders::roundEnded);
        const int kRounds = 3 * PendingOrders::kOlderEvery;
        QTRY_VERIFY_WITH_TIMEOUT(rounds.count() >= kRounds, 20000);
        const int oldAsked = countRequests(*server, "GET", statusPath("old"));
        const int newAsked = countRequests(*server, "GET", statusPath("new"));
        QVERIFY2(oldAsked <= rounds.count() / PendingOrders::kOlderEvery + 1,
                 qPrintable(QStringLiteral("old %1 in %2 rounds").arg(oldAsked).arg(rounds.count())));
        QVERIFY2(newAsked > oldAsked, qPrintable(QStringLiteral("new %1, old %2").arg(newAsked).arg(oldAsked)));
    }
};

QTEST_GUILESS_MAIN(TestPendingOrders)
#include "tst_pending_orders.moc"
