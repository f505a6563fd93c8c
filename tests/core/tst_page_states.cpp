// The journey's page states as the router's stack moves: the registered order holder, the
// payment follow-up with its polling, and a payment followed on quietly after its screen was
// left (what becomes of it is tst_pending_orders').
#include "JourneyFixtures.h"
#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/OrderPaymentProvider.h"
#include "orders/OrderProvider.h"
#include "l10n/S.h"
#include "screens/PageStates.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestPageStates : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    std::unique_ptr<FakeHttpServer> &server = console.server;
    JourneyTimings timings;
    Router router; // outlives the page states made on it
    std::unique_ptr<PageStates> states;


    quint64 topKey() const { return router.stack().last().key; }

    OrderProvider *registered() const { return console.registry->find<OrderProvider>(); }

    // Home, machines, the machine's modes, the first mode: the contact page with its order.
    void reachContactPage(const QString &orderId = QStringLiteral("o1"))
    {
        router.push(RoutesEx::getRoute(Routes::Machines));
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        QVERIFY(registered());
        registered()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder(orderId).toMap()));
        waitForTask(registered()->generateOrder());
        QVERIFY(registered()->hasOrder());
    }

    // ... then the door and the payment page; returns the payment page's holder.
    OrderPaymentProvider *reachPaymentPage()
    {
        router.toCloseTheDoor();
        router.toPayment();
        return states->paymentFor(topKey());
    }

private slots:
    void init()
    {
        timings = shortJourneyTimings();
        timings.autoStartMs = 60000; // no start here: the completion tests own that
        console.setUp();
        router.reset();
        states = std::make_unique<PageStates>(router, *console.registry, timings);
        server->script("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(200, Json{{"price", 25}}));
        server->script("GET", statusPath("o1"), statusAnswer("pending"));
    }
    void cleanup()
    {
        router.reset();
        states.reset();
        QVERIFY(tasksEnded()); // loops of released holders wake, see them gone and end
        console.tearDown();
    }

    void orderProviderLivesWithTheStartingModePage()
    {
        QSignalSpy changed(states.get(), &PageStates::orderProviderChanged);
        router.push(RoutesEx::getRoute(Routes::Machines));
        QVERIFY(!registered());
        const DeviceSerial machine = journeyMachine(QStringLiteral("/dev/null"));
        router.push(startingModeLocation(machine));
        QPointer<OrderProvider> first = registered();
        QVERIFY(first);
        QCOMPARE(states->orderProvider(), first.data());
        QCOMPARE(states->orderProviderFor(topKey()), first.data());
        QCOMPARE(first->serialOrEmpty(), machine); // as sent, through the query
        first->chooseMode(0); // the contact page above keeps it
        QCOMPARE(registered(), first.data());
        QVERIFY(router.pop());
        QCOMPARE(registered(), first.data());
        QVERIFY(router.pop()); // back to the machines: gone from the registry, then destroyed
        QVERIFY(!registered());
        QTRY_VERIFY(!first);
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        QVERIFY(registered());
        QVERIFY(!registered()->hasStartingMode()); // a fresh, empty order state
        QCOMPARE(changed.count(), 3);
    }

    // The customer leaves while the order is being created: the holder goes, the answer that
    // arrives later finds nothing to write into (clean under AddressSanitizer).
    void leavingWhileTheOrderIsCreated()
    {
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        registered()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()).after(200));
        QPointer<OrderProvider> provider = registered();
        provider->createOrder();
        QVERIFY(provider->isCreatingOrder());
        router.go(RoutesEx::getRoute(Routes::Home));
        QTRY_VERIFY(!provider);
        QVERIFY(server->waitForRequests(1));
        QVERIFY(tasksEnded()); // the answer has come
        QVERIFY(!registered());
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // Each row: the status answers in turn (a standing "pending" follows), the page the
    // journey ends on, and how many requests and error toasts it took.
    void polling_data()
    {
        QTest::addColumn<QList<ScriptedAnswer>>("answers");
        QTest::addColumn<QString>("endsOn");
        QTest::addColumn<int>("requests");
        QTest::addColumn<int>("toasts");
        const ScriptedAnswer pending = statusAnswer("pending"), paid = statusAnswer("paid");
        QTest::newRow("pending twice, then paid") << QList{pending, pending, paid} << "/payment-complete-page" << 3 << 0;
        QTest::newRow("paid at once") << QList{paid} << "/payment-complete-page" << 1 << 0;
        QTest::newRow("refunded stops") << QList{pending, statusAnswer("refunded")} << "/payment-page" << 2 << 0;
        QTest::newRow("failed stops") << QList{statusAnswer("failed")} << "/payment-page" << 1 << 0;
        QTest::newRow("other letter case is pending") << QList{statusAnswer("Paid"), paid} << "/payment-complete-page" << 2 << 0;
        QTest::newRow("server error: toast and retry")
            << QList{ScriptedAnswer::json(500, Json{{"message", "Down"}}), paid} << "/payment-complete-page" << 2 << 1;
        QTest::newRow("no status: toast and retry")
            << QList{ScriptedAnswer::json(200, Json::object()), paid} << "/payment-complete-page" << 2 << 1;
        QTest::newRow("malformed body: toast and retry")
            << QList{ScriptedAnswer::text(200, "{status", "application/json"), paid} << "/payment-complete-page" << 2 << 1;
    }
    void polling()
    {
        QFETCH(QList<ScriptedAnswer>, answers);
        QFETCH(QString, endsOn);
        QFETCH(int, requests);
        QFETCH(int, toasts);
        reachContactPage();
        for (const ScriptedAnswer &answer : answers)
            server->scriptOnce("GET", statusPath("o1"), answer);
        console.notifier->takePending();
        OrderPaymentProvider *payment = reachPaymentPage();
        QVERIFY(payment);
        QVERIFY(payment->isChecking()); // the first request leaves at once
        QTRY_COMPARE_WITH_TIMEOUT(countRequests(*server, "GET", statusPath("o1")), requests, 5000);
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouterOriginal(), endsOn, 3000);
        QVERIFY(tasksEnded()); // the polling is over
        QCOMPARE(countRequests(*server, "GET", statusPath("o1")), requests); // and asked no more
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList(toasts, S::current().paymentStatusNotChecked()));
        if (endsOn == QStringLiteral("/payment-complete-page")) {
            QCOMPARE(router.depth(), 1); // the history is replaced
            QVERIFY(!registered());
            const OrderObject carried = OrderObject::fromJson(router.queryParameter(kOrderParameter));
            QCOMPARE(carried, paidOrder());
            QVERIFY(states->completionFor(topKey()));
        }
    }

    // A slow reply delays the next request: it leaves a full period after the reply, never
    // while one is in flight.
    void slowReplyStretchesThePeriod()
    {
        reachContactPage();
        const int slow = 400;
        server->scriptOnce("GET", statusPath("o1"), statusAnswer("pending").after(slow));
        QElapsedTimer clock;
        QList<qint64> arrivals;
        const auto listening = connect(server.get(), &FakeHttpServer::requestReceived, this, [&](const RecordedRequest &request) {
            if (request.path == statusPath("o1"))
                arrivals.append(clock.elapsed());
        });
        const auto stopListening = qScopeGuard([&] { disconnect(listening); });
        clock.start();
        OrderPaymentProvider *payment = reachPaymentPage();
        QTRY_VERIFY_WITH_TIMEOUT(arrivals.size() >= 2, 5000);
        QVERIFY2(arrivals[1] - arrivals[0] >= slow + timings.paymentPollMs - 20,
                 qPrintable(QStringLiteral("second request %1 ms after the first").arg(arrivals[1] - arrivals[0])));
        QVERIFY(payment);
    }

    void noOrderOffersARetry()
    {
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        registered()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(500, Json{{"message", "Down"}}));
        waitForTask(registered()->generateOrder());
        OrderPaymentProvider *payment = reachPaymentPage();
        QVERIFY(payment && !payment->hasOrder());
        QVERIFY(tasksEnded()); // nothing to follow
        QCOMPARE(countRequests(*server, "GET", statusPath("o1")), 0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()));
        server->scriptOnce("GET", statusPath("o1"), statusAnswer("paid"));
        payment->retryOrder();
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouterOriginal(), QStringLiteral("/payment-complete-page"), 5000);
        QCOMPARE(countRequests(*server, "POST", "/devices/d-42/orders"), 2);
    }

    // The customer is quicker than the backend: the payment screen shows the order loading,
    // takes it up when it arrives and follows it; no second order is made meanwhile.
    void paymentWaitsForTheOrderBeingCreated()
    {
        router.push(RoutesEx::getRoute(Routes::Machines));
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        registered()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()).after(300));
        registered()->createOrder(); // as the contact page does when it opens
        OrderPaymentProvider *payment = reachPaymentPage();
        QVERIFY(payment);
        QVERIFY(payment->isWaitingForOrder());
        QVERIFY(!payment->hasOrder());
        payment->retryOrder(); // "Try again" is not offered, and would not create another
        QTRY_VERIFY_WITH_TIMEOUT(payment->hasOrder(), 5000);
        QVERIFY(!payment->isWaitingForOrder());
        QCOMPARE(payment->orderNumber(), QStringLiteral("N-o1"));
        QTRY_VERIFY_WITH_TIMEOUT(countRequests(*server, "GET", statusPath("o1")) >= 1, 5000);
        QCOMPARE(countRequests(*server, "POST", "/devices/d-42/orders"), 1);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // The first order answers after the customer went back and chose another mode: the
    // payment screen shows, encodes and polls the order of the mode on its summary only.
    void lateFirstOrderStaysOffThePaymentScreen()
    {
        server->script("GET", statusPath("o2"), statusAnswer("pending"));
        router.push(RoutesEx::getRoute(Routes::Machines));
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        registered()->chooseMode(0);
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()).after(600));
        auto first = registered()->generateOrder();
        QVERIFY(server->waitForRequests(1)); // its answer is taken: the next POST gets the next
        QVERIFY(router.pop()); // back to the modes
        registered()->chooseMode(1);
        OrderObject second = createdOrder(QStringLiteral("o2"));
        second.startingModeValue = 40;
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, second.toMap()));
        waitForTask(registered()->generateOrder());
        OrderPaymentProvider *payment = reachPaymentPage();
        QVERIFY(payment);
        waitForTask(std::move(first)); // the first answer lands
        QCOMPARE(registered()->orderOrEmpty(), second);
        QCOMPARE(payment->orderOrEmpty().id, QStringLiteral("o2"));
        QVERIFY(payment->qrCodeData().endsWith(QStringLiteral("/client-orders/o2")));
        QCOMPARE(registered()->startingModeOrEmpty().startingValue, qint64(40)); // the summary's mode
        QTRY_VERIFY_WITH_TIMEOUT(countRequests(*server, "GET", statusPath("o2")) >= 2, 5000);
        QCOMPARE(countRequests(*server, "GET", statusPath("o1")), 0);
    }

    // A payment followed after its screen was left fails quietly: the next customer sees no
    // toast of it, however long the backend is down.
    void backgroundFollowUpIsQuiet()
    {
        reachContactPage();
        reachPaymentPage();
        QVERIFY(server->waitForRequests(server->requestCount() + 1));
        server->script("GET", statusPath("o1"), ScriptedAnswer::json(500, Json{{"message", "Down"}}));
        router.go(RoutesEx::getRoute(Routes::Home));
        QVERIFY(states->isFollowingInBackground());
        console.notifier->takePending();
        const int before = countRequests(*server, "GET", statusPath("o1"));
        QTRY_VERIFY_WITH_TIMEOUT(countRequests(*server, "GET", statusPath("o1")) >= before + 3, 5000);
        QVERIFY(states->isFollowingInBackground()); // it goes on
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestPageStates)
#include "tst_page_states.moc"
