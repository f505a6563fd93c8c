// When an update may end the console: home, no order followed, no machine being started.
#include "AsyncTest.h"
#include "JourneyFixtures.h"
#include "MachineFixtures.h"
#include "navigation/Router.h"
#include "navigation/Routes.h"
#include "machines/LaunchActivity.h"
#include "machines/SerialLaunch.h"
#include "screens/ConsoleQuiet.h"
#include "screens/PageStates.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

// Drives ConsoleQuiet through the three things it weighs: the router's page, the order PageStates
// follows and the launch count in LaunchActivity. The first test sets pages and a launch guard by
// hand, the second follows a pending payment against the fake backend, and the third runs a real
// script through launchSerial. LaunchActivity is one shared instance, so a launch left running in
// one test would upset the counts of the next.
class TestConsoleQuiet : public QObject
{
    Q_OBJECT
private slots:
    void quietOnlyAtHomeWithNothingUnderWay_data()
    {
        QTest::addColumn<QStringList>("pushed");
        QTest::addColumn<bool>("launching");
        QTest::addColumn<bool>("quiet");
        QTest::newRow("home") << QStringList{} << false << true;
        QTest::newRow("machine list") << QStringList{RoutesEx::getRoute(Routes::Machines)} << false << false;
        QTest::newRow("settings") << QStringList{RoutesEx::getRoute(Routes::Settings)} << false << false;
        // Stays at home, so only the launch can make this row busy.
        QTest::newRow("home, a machine starting") << QStringList{} << true << false;
    }
    void quietOnlyAtHomeWithNothingUnderWay()
    {
        QFETCH(QStringList, pushed);
        QFETCH(bool, launching);
        QFETCH(bool, quiet);
        Router router;
        ServiceRegistry registry;
        const JourneyTimings timings;
        PageStates pages(router, registry, timings);
        ConsoleQuiet shop(router, pages, LaunchActivity::instance());
        QSignalSpy changes(&shop, &QuietShop::mayBeQuiet);
        for (const QString &location : pushed)
            router.push(location);
        // Optional, so that rows can go without a launch and reset() below can end it early.
        std::optional<LaunchActivity::Guard> launch;
        if (launching)
            launch.emplace();
        QCOMPARE(shop.isQuiet(), quiet);
        // One signal for each push and one for the guard: "machine list" gives 1 + 0, "home" gives
        // 0. Changes that make the shop busy signal too, so a listener must ask isQuiet() again.
        QCOMPARE(changes.size(), qsizetype(pushed.size() + (launching ? 1 : 0)));
        // Coming home (and a launch ending) says so, and then it is quiet.
        launch.reset();
        router.go(RoutesEx::getRoute(Routes::Home));
        // In the "home" row nothing was pushed or launched, so go() must signal even for the page
        // already shown.
        QVERIFY(changes.size() > pushed.size());
        QVERIFY(shop.isQuiet());
    }

    // Home is not quiet while a payment left pending is still followed: a customer may be paying
    // on the phone. Once the follow-up ends, it is.
    void anOrderFollowedKeepsItBusy()
    {
        const JourneyTimings timings = shortJourneyTimings();
        ConsoleFixture console;
        console.setUp();
        // Also runs when a failed check returns early. The router, pages and shop are declared
        // later, so they are destroyed before the registry.
        const auto tearDown = qScopeGuard([&] { console.tearDown(); });
        Router router;
        auto pages = std::make_unique<PageStates>(router, *console.registry, timings);
        ConsoleQuiet shop(router, *pages, LaunchActivity::instance());
        console.server->script("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(200, Json{{"price", 25}}));
        console.server->script("GET", statusPath("o1"), statusAnswer("pending"));
        console.server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, createdOrder().toMap()));

        router.push(RoutesEx::getRoute(Routes::Machines));
        router.push(startingModeLocation(journeyMachine(QStringLiteral("/dev/null"))));
        OrderProvider *order = pages->orderProvider();
        QVERIFY(order);
        // Index 0 is the mode with value 12, the one createdOrder() carries.
        order->chooseMode(0);
        waitForTask(order->generateOrder());
        router.toCloseTheDoor();
        router.toPayment();
        // Leaves for home only once a poll has reached the backend, so the payment is surely being
        // followed by then.
        QTRY_VERIFY(countRequests(*console.server, "GET", statusPath("o1")) >= 1);
        router.go(RoutesEx::getRoute(Routes::Home));
        QVERIFY(pages->isFollowingInBackground());
        QVERIFY(!shop.isQuiet());

        // Created after going home, so the signals of the earlier page changes are not counted.
        QSignalSpy changes(&shop, &QuietShop::mayBeQuiet);
        // The follow-up limit is 60000 ms, far beyond QTRY_VERIFY's default 5 seconds, so this
        // answer is what ends the following.
        console.server->script("GET", statusPath("o1"), statusAnswer("failed"));
        QTRY_VERIFY(!pages->isFollowingInBackground());
        QVERIFY(!changes.isEmpty());
        QVERIFY(shop.isQuiet());
        router.reset();
        pages.reset();
        // Checked while the server and registry still exist, as tearDown runs at the end of the
        // scope.
        QVERIFY(tasksEnded());
    }

    // Every launch counts while it runs, wherever it was started: here a script that waits on
    // a pipe until the test writes to it.
    void aLaunchCountsUntilItEnds()
    {
        QTemporaryDir dir;
        const QByteArray fifo = QFile::encodeName(dir.filePath(QStringLiteral("go")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        const QString script = dir.filePath(QStringLiteral("start.sh"));
        QFile file(script);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write("read line < '" + fifo + "'\n") > 0);
        // Flushes the buffered text to disk before the shell reads the script.
        file.close();
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        QCOMPARE(LaunchActivity::instance().inFlight(), 0);
        QCoro::Task<int> launch
            = launchSerial(config, SerialStartingMode{{}, 1}, machineOn(QStringLiteral("/dev/null"), QStringLiteral("9600")));
        // The event loop has not run since the call, so the launch must be counted before
        // launchSerial first suspends.
        QCOMPARE(LaunchActivity::instance().inFlight(), 1);
        QFile go(QFile::decodeName(fifo));
        QVERIFY(go.open(QIODevice::WriteOnly)); // blocks until the script opens its end
        // A whole line makes read return 0, which becomes the script's exit code checked below;
        // end of file alone would make it non-zero.
        go.write("\n");
        go.close();
        QCOMPARE(waitForTask(std::move(launch)), 0);
        QCOMPARE(LaunchActivity::instance().inFlight(), 0);
    }
};

QTEST_GUILESS_MAIN(TestConsoleQuiet)
#include "tst_console_quiet.moc"
