// The order in progress of a journey against a real server on 127.0.0.1: creation, the
// debounced contact save and its flag, the user number, the price and the texts it shows.
#include "JourneyFixtures.h"
#include "navigation/Router.h"
#include "l10n/S.h"
#include "orders/OrderProvider.h"
#include "orders/StartingModeTitle.h"

#include <QLocale>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestOrderProvider : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    std::unique_ptr<FakeHttpServer> &server = console.server;
    Router router; // outlives the providers made on it
    std::unique_ptr<OrderProvider> provider;
    JourneyTimings timings;

    // What the page states would hand the holder: the registered device, no language holder.
    JourneyServices services() { return JourneyServices{*console.http, *console.notifier, &timings, nullptr, console.devices, nullptr}; }

    // A provider for the machine with its first mode chosen.
    void makeProvider()
    {
        provider = std::make_unique<OrderProvider>(journeyMachine(QStringLiteral("/dev/null")), router, services());
        provider->setStartingMode(provider->serial()->modes.first());
    }

    void createTheOrder()
    {
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()));
        waitForTask(provider->generateOrder());
        QVERIFY(provider->hasOrder());
        server->clearRequests();
    }

private slots:
    void init()
    {
        timings = shortJourneyTimings();
        console.setUp();
        router.reset();
        makeProvider();
    }
    void cleanup()
    {
        provider.reset();
        QVERIFY(tasksEnded());
        console.tearDown();
        QLocale::setDefault(QLocale::c());
    }

    void creationRaisesItsFlagAndKeepsTheOrder()
    {
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()).after(100));
        QSignalSpy flag(provider.get(), &OrderProvider::isCreatingOrderChanged);
        auto task = provider->generateOrder();
        QVERIFY(provider->isCreatingOrder()); // at once, so the first frame shows the loading view
        waitForTask(std::move(task));
        QVERIFY(!provider->isCreatingOrder());
        QCOMPARE(flag.count(), 2);
        QCOMPARE(provider->orderOrEmpty(), createdOrder());
        QCOMPARE(server->lastRequest().body, QByteArray(R"({"startingModeValue":"12","serialId":"s1"})"));
    }

    // Each failure is a toast titled by the step, the cause under it; the order stays as it
    // was and the flag falls.
    void creationFailures_data()
    {
        QTest::addColumn<bool>("withMode");
        QTest::addColumn<QByteArray>("answer"); // empty: no request may leave
        QTest::addColumn<QString>("cause"); // empty: whatever the decoder says
        Json textValue = createdOrder().toMap();
        textValue["startingModeValue"] = "12";
        QTest::newRow("no mode chosen") << false << QByteArray() << S::current().chooseStartingModeFirst();
        QTest::newRow("starting value as a text") << true << QByteArray(textValue.dump().c_str()) << QString();
        QTest::newRow("backend message") << true << QByteArray(R"({"message":"Machine busy"})") << "Machine busy";
    }
    void creationFailures()
    {
        QFETCH(bool, withMode);
        QFETCH(QByteArray, answer);
        QFETCH(QString, cause);
        if (!withMode)
            provider = std::make_unique<OrderProvider>(journeyMachine(QStringLiteral("/dev/null")), router, services());
        if (!answer.isEmpty()) {
            const int status = cause.isEmpty() ? 200 : 500;
            server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::text(status, answer, "application/json"));
        }
        waitForTask(provider->generateOrder());
        QVERIFY(!provider->hasOrder());
        QVERIFY(!provider->isCreatingOrder());
        QCOMPARE(server->requestCount(), answer.isEmpty() ? 0 : 1);
        const QStringList toasts = takeErrorToastsWithCause(*console.notifier);
        QCOMPARE(toasts.size(), 1);
        const QString title = S::current().orderCreationFailed() + QStringLiteral(": ");
        QVERIFY2(toasts.first().startsWith(title) && toasts.first().size() > title.size(), qPrintable(toasts.first()));
        if (!cause.isEmpty())
            QCOMPARE(toasts.first(), title + cause);
    }

    // The customer went back and chose again while the first creation ran: whenever the first
    // answer lands, the order and the flag follow the latest creation, and nobody hears of
    // the first.
    void latestCreationWins_data()
    {
        QTest::addColumn<int>("firstStatus");
        QTest::addColumn<int>("firstDelay");
        QTest::addColumn<int>("latestDelay");
        QTest::newRow("first answers after the latest") << 201 << 600 << 0;
        QTest::newRow("first answers while the latest runs") << 201 << 0 << 600;
        QTest::newRow("first fails after the latest") << 500 << 600 << 0;
    }
    void latestCreationWins()
    {
        QFETCH(int, firstStatus);
        QFETCH(int, firstDelay);
        QFETCH(int, latestDelay);
        OrderObject latest = createdOrder(QStringLiteral("o2"));
        latest.startingModeValue = 40;
        // The two requests may arrive in either order: each is answered by its mode.
        server->setFallback([=](const RecordedRequest &request) {
            if (request.json()["startingModeValue"] == "40")
                return ScriptedAnswer::json(201, latest.toMap()).after(latestDelay);
            return ScriptedAnswer::json(firstStatus, firstStatus == 201 ? createdOrder().toMap() : Json{{"message", "Down"}})
                .after(firstDelay);
        });
        auto first = provider->generateOrder();
        provider->setStartingMode(provider->serial()->modes.last());
        auto second = provider->generateOrder();
        waitForTask(std::move(first));
        if (latestDelay > firstDelay) {
            QVERIFY(provider->isCreatingOrder()); // the latest still runs
            QVERIFY(!provider->hasOrder()); // the first order is not this choice's
        }
        waitForTask(std::move(second));
        QVERIFY(!provider->isCreatingOrder());
        QCOMPARE(provider->orderOrEmpty(), latest);
        QCOMPARE(server->requestCount(), 2);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // A new creation lets the held order go at once: the screens wait for the new one.
    void newCreationLetsTheHeldOrderGo()
    {
        createTheOrder();
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(500, Json{{"message", "Down"}}));
        auto task = provider->generateOrder();
        QVERIFY(!provider->hasOrder());
        waitForTask(std::move(task));
        QVERIFY(!provider->hasOrder()); // never the order of an earlier choice
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().orderCreationFailed()});
    }

    // Details typed for an order whose contact screen was left within the delay reach that
    // order, not the next one, and no toast says there is no order.
    void pendingSaveGoesToItsOrderBeforeANewCreation()
    {
        createTheOrder();
        server->script("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200));
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder("o2").toMap()));
        provider->updateContactInfo("", "Ana", "");
        waitForTask(provider->generateOrder()); // back to the modes and on again at once
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        QCOMPARE(countRequests(*server, "PUT", "/devices/d-42/orders/o1"), 1);
        for (const RecordedRequest &request : server->requests()) {
            if (request.method == "PUT")
                QVERIFY(request.json()["userFullName"] == "Ana");
        }
        QCOMPARE(provider->orderOrEmpty().id, QStringLiteral("o2"));
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // The customer left the journey: what its requests answer late goes to the debug console,
    // never to the next customer's screen.
    void failuresAfterTheHolderIsGoneAreQuiet_data()
    {
        QTest::addColumn<QString>("step");
        QTest::newRow("creation") << "creation";
        QTest::newRow("price") << "price";
        QTest::newRow("user number") << "user number";
    }
    void failuresAfterTheHolderIsGoneAreQuiet()
    {
        QFETCH(QString, step);
        const ScriptedAnswer down = ScriptedAnswer::json(500, Json{{"message", "Down"}}).after(200);
        if (step == "user number")
            createTheOrder();
        auto task = [&]() -> QCoro::Task<void> {
            if (step == "creation") {
                server->scriptOnce("POST", "/devices/d-42/orders", down);
                return provider->generateOrder();
            }
            if (step == "price") {
                server->scriptOnce("GET", "/devices/d-42/get-price/s1", down);
                return provider->getPriceCategory(QStringLiteral("d-42"));
            }
            server->scriptOnce("PUT", "/devices/d-42/orders/o1/setuser/7", down);
            return provider->setUserFromNumber(QStringLiteral("7"));
        }();
        provider.reset();
        waitForTask(std::move(task));
        QCOMPARE(server->requestCount(), 1);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    void contactChangesWithinTheDelaySendOnce()
    {
        createTheOrder();
        server->script("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200).after(100));
        QSignalSpy flag(provider.get(), &OrderProvider::isUpdatingContactChanged);
        provider->updateContactInfo("a@x.org", "Ana", "1");
        QVERIFY(provider->isUpdatingContact());
        // In one go: no turn of the event loop between them, so the delay cannot run out.
        provider->updateContactInfo("ana@x.org", "Ana B", "12");
        provider->updateContactInfo("ana@x.org", "Ana Bel", "123");
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        QCOMPARE(flag.count(), 2); // up once at the first change, down once after the one save
        QCOMPARE(server->requestCount(), 1);
        OrderObject expected = createdOrder();
        expected.userFullName = "Ana Bel";
        expected.phone = "123";
        expected.email = "ana@x.org";
        QCOMPARE(server->lastRequest().body, expected.toJson().toUtf8());
        QCOMPARE(provider->orderOrEmpty(), expected); // written into the held order
    }

    void changesAfterTheDelaySendTwice()
    {
        createTheOrder();
        server->script("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200));
        provider->updateContactInfo("", "Ana", "");
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        provider->updateContactInfo("", "Ana B", "");
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        QCOMPARE(countRequests(*server, "PUT", "/devices/d-42/orders/o1"), 2);
        QVERIFY(server->lastRequest().json()["userFullName"] == "Ana B");
    }

    // The first save comes back while a newer change still waits for its own: the flag stays up
    // until that later save has finished.
    void flagStaysUpForAChangeDuringASave()
    {
        timings.contactSaveDelayMs = 300;
        createTheOrder();
        server->scriptOnce("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200).after(50));
        server->scriptOnce("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200).after(50));
        QList<bool> flagAtArrival;
        const auto listening = connect(server.get(), &FakeHttpServer::requestReceived, this,
                                       [&](const RecordedRequest &) { flagAtArrival.append(provider->isUpdatingContact()); });
        const auto stopListening = qScopeGuard([&] { disconnect(listening); });
        provider->updateContactInfo("", "Ana", "");
        QVERIFY(server->waitForRequests(1, 3000));
        provider->updateContactInfo("", "Ana B", ""); // while the first save is on the wire
        QTRY_COMPARE_WITH_TIMEOUT(server->requestCount(), 2, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        QCOMPARE(flagAtArrival, QList<bool>({true, true}));
    }

    void pendingSaveRunsAfterTheScreensAreGone()
    {
        createTheOrder();
        server->script("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::empty(200));
        provider->updateContactInfo("e@x.org", "Eve", "5");
        provider.reset(); // the customer went back past the starting-mode screen at once
        QVERIFY(server->waitForRequests(1, 3000));
        QVERIFY(server->lastRequest().json()["userFullName"] == "Eve");
    }

    void contactSaveWithoutOrderIsAToast()
    {
        provider->updateContactInfo("", "Ana", "");
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isUpdatingContact(), 3000);
        QCOMPARE(server->requestCount(), 0);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().orderNotCreated()});
    }

    // The backend's record of the user fills the contact in (its path is in tst_http_endpoints).
    void userNumberFillsTheContactIn()
    {
        createTheOrder();
        OrderObject withUser = createdOrder();
        withUser.userFullName = "Sam";
        withUser.phone = "0600";
        withUser.email = "sam@x.org";
        withUser.userNumber = QStringLiteral("1234");
        server->scriptOnce("PUT", "/devices/d-42/orders/o1/setuser/1234", ScriptedAnswer::json(200, withUser.toMap()));
        QSignalSpy filled(provider.get(), &OrderProvider::contactFilled);
        provider->applyUserNumber(QStringLiteral("1234"));
        QVERIFY(provider->isLoadingUserNumber());
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isLoadingUserNumber(), 3000);
        QCOMPARE(countRequests(*server, "PUT", "/devices/d-42/orders/o1/setuser/1234"), 1);
        QCOMPARE(provider->orderOrEmpty(), withUser);
        QCOMPARE(filled.count(), 1);
        QCOMPARE(filled.first(), QVariantList({"Sam", "0600", "sam@x.org"}));
        QCOMPARE(countRequests(*server, "PUT", "/devices/d-42/orders/o1"), 0); // the fill-in saves nothing
    }

    void rejectedUserNumberKeepsTheOrder()
    {
        createTheOrder();
        server->scriptOnce("PUT", "/devices/d-42/orders/o1/setuser/999",
                           ScriptedAnswer::json(404, Json{{"message", "Unknown user"}}));
        QSignalSpy filled(provider.get(), &OrderProvider::contactFilled);
        provider->applyUserNumber(QStringLiteral("999"));
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isLoadingUserNumber(), 3000);
        QCOMPARE(provider->orderOrEmpty(), createdOrder());
        QCOMPARE(takeErrorToastsWithCause(*console.notifier), QStringList{S::current().userNumberNotApplied() + ": Unknown user"});
        QCOMPARE(filled.count(), 1); // the fields show the order's values again
    }

    void userNumberWithoutOrderChangesNothing()
    {
        QSignalSpy filled(provider.get(), &OrderProvider::contactFilled);
        provider->applyUserNumber(QStringLiteral("42"));
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isLoadingUserNumber(), 3000);
        QCOMPARE(server->requestCount(), 0);
        QCOMPARE(filled.count(), 0); // what the customer typed stays
        QCOMPARE(takeErrorToastsWithCause(*console.notifier), QStringList{S::current().userNumberNotApplied() + ": " + S::current().orderNotCreated()});
    }

    void priceAnswers_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("toasts");
        QTest::newRow("with price") << 200 << QByteArray(R"({"id":"p1","name":"Std","price":1234.5})") << "MAD1,234.50" << 0;
        QTest::newRow("without price") << 200 << QByteArray(R"({"id":"p1","name":"Std"})") << "MAD0.00" << 0;
        QTest::newRow("price as text") << 200 << QByteArray(R"({"id":"p1","price":"25"})") << "FREE" << 1;
        QTest::newRow("failure") << 500 << QByteArray(R"({"message":"No price"})") << "FREE" << 1;
    }
    void priceAnswers()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, shown);
        QFETCH(int, toasts);
        server->scriptOnce("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::text(status, answer, "application/json").after(50));
        provider->loadPrice(); // the device the console registered as
        QVERIFY(provider->isLoadingPrice());
        QVERIFY(!provider->canPay());
        QTRY_VERIFY_WITH_TIMEOUT(!provider->isLoadingPrice(), 3000);
        QVERIFY(provider->canPay());
        QCOMPARE(provider->priceText(), shown);
        QCOMPARE(takeErrorToasts(*console.notifier).size(), toasts);
    }

    void choosingAModeOpensTheContactPage()
    {
        auto &registered = console.registry->registerSingleton(
            std::make_unique<OrderProvider>(journeyMachine(QStringLiteral("/dev/null")), router, services()));
        registered.chooseMode(1);
        QCOMPARE(registered.startingModeOrEmpty().startingValue, qint64(40));
        QCOMPARE(router.locationRouter(), QStringLiteral("/order-contact-page"));
        QCOMPARE(registered.startingModeTitle(), QStringLiteral("Hot"));
    }

    void modeTitles_data()
    {
        QTest::addColumn<QList<LanguageObject>>("names");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("title");
        QTest::newRow("chosen language") << QList<LanguageObject>{named("Cold", "en"), named("Fría", "es")} << "es" << "Fría";
        QTest::newRow("other language") << QList<LanguageObject>{named("Froide", "fr")} << "es" << "Froide";
        QTest::newRow("empty in the chosen language") << QList<LanguageObject>{named("", "es"), named("Cold", "en")} << "es" << "Cold";
        QTest::newRow("no name at all") << QList<LanguageObject>{named("", "es")} << "es" << "Starting Value: 1234";
        QTest::newRow("no names") << QList<LanguageObject>{} << "ar" << "Starting Value: 1234";
    }
    void modeTitles()
    {
        QFETCH(QList<LanguageObject>, names);
        QFETCH(QString, code);
        QFETCH(QString, title);
        QCOMPARE(startingModeTitle(SerialStartingMode{names, 1234}, code), title);
    }

    // Arabic as Qt's default locale must not turn any number on screen into Arabic-Indic digits.
    void numbersStayWesternInArabic()
    {
        QLocale::setDefault(QLocale(QLocale::Arabic, QLocale::Egypt));
        QVERIFY(QLocale().toString(10) != QStringLiteral("10")); // the locale would change them
        DeviceSerial machine = journeyMachine(QStringLiteral("/dev/null"));
        machine.modes.append(SerialStartingMode{{}, 1234});
        OrderProvider arabic(machine, router, services());
        QCOMPARE(arabic.modeTiles().last().toMap().value("title").toString(), QStringLiteral("Starting Value: 1234"));
        QCOMPARE(arabic.modeTiles().last().toMap().value("startingValue").toString(), QStringLiteral("1234"));
        server->scriptOnce("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(200, Json{{"price", 1234.5}}));
        waitForTask(arabic.getPriceCategory(QStringLiteral("d-42")));
        QCOMPARE(arabic.priceText(), QStringLiteral("MAD1,234.50"));
    }
};

QTEST_GUILESS_MAIN(TestOrderProvider)
#include "tst_order_provider.moc"
