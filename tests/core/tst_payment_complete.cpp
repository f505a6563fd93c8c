// The completion page's machine start, with writes on a real pseudo-terminal and reports to a
// real server on 127.0.0.1: the automatic start, the button, failures and their retry, the
// settings screen on top, one launch per order, and the countdown.
#include "JourneyFixtures.h"
#include "l10n/S.h"
#include "orders/OrderPaymentCompleteProvider.h"
#include "orders/IdleReports.h"
#include "orders/PaidOrders.h"
#include "orders/ResumeOrders.h"
#include "screens/CountdownTimer.h"
#include "screens/PageStates.h"

#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

class TestPaymentComplete : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    std::unique_ptr<FakeHttpServer> &server = console.server;
    SerialProvider *&serials = console.provider;
    Router router; // outlives the page states made on it
    std::unique_ptr<PageStates> states;
    std::unique_ptr<PtyPair> pty;

    void loadMachines(const QList<DeviceSerial> &machines)
    {
        server->scriptOnce("GET", "/devices/d-42/serials", ScriptedAnswer::json(200, machineList(machines)));
        waitForTask(serials->loadSerialsFromDB());
        server->clearRequests();
    }

    // The completion page for the order, as the payment follow-up opens it.
    OrderPaymentCompleteProvider *openCompletion(const OrderObject &order = paidOrder())
    {
        router.toOrderComplete(order);
        return states->completionFor(router.stack().first().key);
    }

    QStringList machineStatusReports() const
    {
        QStringList reported;
        for (const RecordedRequest &request : server->requests()) {
            if (request.method == "PATCH" && request.path == "/orders/o1/machine-status")
                reported.append(QString::fromStdString(request.json()["orderMachineStatus"].get<std::string>()));
        }
        return reported;
    }

    // A script launch that appends a line per run to a file and answers with `status` after
    // `seconds`.
    QString useScript(int status, const char *seconds = "0")
    {
        const QString runs = console.dir.filePath(QStringLiteral("runs.txt"));
        QFile::remove(runs); // the folder outlives each case
        const QString path = console.dir.filePath(QStringLiteral("start.sh"));
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return QString();
        file.write(QByteArray("echo run >> '") + runs.toLocal8Bit() + "'\nsleep " + seconds + "\nexit "
                   + QByteArray::number(status) + "\n");
        file.close();
        waitForTask(serials->saveConfig(SerialLauncherConfig{SerialConnectionMode::script, path, QStringLiteral("/bin/sh")}));
        return runs;
    }

    static QList<PaidOrderEntry> paidOnDisk() { return paidOrderJournalBesidePreferences().load().entries; }

    static int lineCount(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? int(file.readAll().count('\n')) : 0;
    }

private slots:
    void init()
    {
        useShortJourneyTimings();
        console.setUp();
        router.reset();
        pty = std::make_unique<PtyPair>();
        states = std::make_unique<PageStates>(router, *console.registry, JourneyTimings::current());
        server->script("PATCH", "/orders/o1/machine-status", ScriptedAnswer::json(200, Json::object()));
        loadMachines({journeyMachine(pty->terminalPath())});
        DeviceSerial running = journeyMachine(pty->terminalPath());
        running.status = QStringLiteral("running");
        server->script("GET", "/devices/d-42/serials", ScriptedAnswer::json(200, machineList({running})));
    }
    void cleanup()
    {
        router.reset();
        QVERIFY(tasksEnded()); // the starts and reports of the case are over
        states.reset();
        pty.reset();
        console.tearDown();
        JourneyTimings::reset();
    }

    // No touch: the start after the delay, the machine shown running, the backend told, the
    // list reloaded, home again, and the machine idle after the order's expected minutes.
    void startsByItself()
    {
        JourneyTimings::current().minuteMs = 500; // the idle report comes well after the list reload
        QPointer<OrderPaymentCompleteProvider> completion = openCompletion();
        QVERIFY(completion);
        QCOMPARE(router.depth(), 1);
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 5000);
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QCOMPARE(serials->getSerialById("s1").status, QStringLiteral("running"));
        QVERIFY(serials->getAvailableSerialDevices().isEmpty()); // no longer offered to customers
        QTRY_VERIFY_WITH_TIMEOUT(countRequests(*server, "GET", "/devices/d-42/serials") == 1, 3000);
        QTRY_VERIFY(!completion); // left with its page
        // One minute of the order later (shortened), the idle report and the list follow.
        QTRY_COMPARE_WITH_TIMEOUT(machineStatusReports(), (QStringList{"running", "idle"}), 3000);
        QTRY_COMPARE_WITH_TIMEOUT(serials->getSerialById("s1").status, QStringLiteral("idle"), 3000);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // The button before the automatic start: the machine starts at once; the automatic start,
    // once its time has come, does nothing more.
    void buttonBeforeTheAutomaticStart()
    {
        OrderPaymentCompleteProvider *completion = openCompletion();
        QVERIFY(waitForTask(completion->startMachine()));
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QVERIFY(tasksEnded());
        QCOMPARE(pty->readAvailable(50), QByteArray());
        QCOMPARE(machineStatusReports().count("running"), 1);
    }

    // Every way a launch can go wrong is a failed start: toast at once, apology later, no report.
    void failedStarts_data()
    {
        QTest::addColumn<QString>("why");
        QTest::newRow("machine no longer listed") << "machine";
        QTest::newRow("no mode with the value") << "mode";
        QTest::newRow("port cannot open") << "port";
        QTest::newRow("script says not started") << "script";
    }
    void failedStarts()
    {
        QFETCH(QString, why);
        OrderObject order = paidOrder();
        if (why == "machine") {
            order.serialId = QStringLiteral("s9");
            // Asked for once more before the start counts as failed: the backend lists it no longer.
            server->scriptOnce("GET", "/devices/d-42/serials",
                               ScriptedAnswer::json(200, machineList({journeyMachine(pty->terminalPath())})));
        }
        else if (why == "mode")
            order.startingModeValue = 99;
        else if (why == "port")
            loadMachines({journeyMachine(console.dir.filePath(QStringLiteral("no-such-tty")))});
        else
            useScript(0);
        OrderPaymentCompleteProvider *completion = openCompletion(order);
        QSignalSpy apology(completion, &OrderPaymentCompleteProvider::startFailedChanged);
        QVERIFY(!completion->canGoHome());
        QVERIFY(!waitForTask(completion->startMachine()));
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().machineDidNotStart()});
        QVERIFY(!completion->startFailed()); // not yet: the apology comes later
        QVERIFY(!completion->machineStarted());
        QVERIFY(!completion->isStarting());
        QVERIFY(apology.wait(3000));
        QVERIFY(completion->startFailed());
        QVERIFY(completion->canGoHome());
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/payment-complete-page"));
        QCOMPARE(machineStatusReports(), QStringList());
        QCOMPARE(serials->getSerialById("s1").status, QStringLiteral("idle")); // the list is not touched
    }

    // A launch script stopped at its time limit may have started the machine: the customer is
    // warned and sent to the administrator, never offered the start again, and the backend
    // hears "running" so the machine is not sold meanwhile.
    void aScriptStoppedAtItsLimitIsUnknown()
    {
        SerialLauncherConfig::setScriptTimeLimitMs(300);
        const auto restore = qScopeGuard(
            [] { SerialLauncherConfig::setScriptTimeLimitMs(SerialLauncherConfig::buildScriptTimeLimitMs()); });
        const QString runs = useScript(1, "30");
        OrderPaymentCompleteProvider *completion = openCompletion();
        QVERIFY(!waitForTask(completion->startMachine()));
        QVERIFY(completion->outcomeUnknown());
        QVERIFY(!completion->startFailed());
        QVERIFY(completion->canGoHome());
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
        QCOMPARE(paidOnDisk().first().outcome, PaidOrderOutcome::unknown);
        QTRY_COMPARE_WITH_TIMEOUT(machineStatusReports().count("running"), 1, 3000);
        QVERIFY(!waitForTask(completion->startMachine())); // a second press launches nothing
        OrderPaymentCompleteProvider *again = openCompletion(); // nor does the page opened again
        QVERIFY(again->outcomeUnknown());
        QVERIFY(!waitForTask(again->startMachine()));
        QCOMPARE(lineCount(runs), 1);
    }

    void failureThenASuccessfulRetry()
    {
        loadMachines({journeyMachine(console.dir.filePath(QStringLiteral("no-such-tty")))});
        OrderPaymentCompleteProvider *completion = openCompletion();
        QVERIFY(!waitForTask(completion->startMachine()));
        QTRY_VERIFY_WITH_TIMEOUT(completion->startFailed(), 3000);
        loadMachines({journeyMachine(pty->terminalPath())}); // the operator fixed the port
        QVERIFY(waitForTask(completion->startMachine()));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
    }

    // The settings screen is current when the delay is over: the machine starts, the settings
    // stay, and home lies under them, so closing them never shows a page whose machine runs.
    void settingsCurrentAtTheAutomaticStart()
    {
        QPointer<OrderPaymentCompleteProvider> completion = openCompletion();
        router.push(RoutesEx::getRoute(Routes::Settings));
        QTRY_COMPARE_WITH_TIMEOUT(router.stack().first().path, QStringLiteral("/"), 5000);
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/settings"));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QVERIFY(router.pop());
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QTRY_VERIFY(!completion); // left with its page
        QTRY_COMPARE_WITH_TIMEOUT(machineStatusReports().count("running"), 1, 3000); // sent without waiting
        QCOMPARE(pty->readAvailable(50), QByteArray());
    }

    // After a failed start the customer goes home before the automatic start: it still tries
    // once at its time, moving no screen, and a second failure reaches only the debug console.
    void leftAfterAFailedStart_data()
    {
        QTest::addColumn<bool>("portFixed");
        QTest::newRow("the try starts the machine") << true;
        QTest::newRow("the try fails quietly") << false;
    }
    void leftAfterAFailedStart()
    {
        QFETCH(bool, portFixed);
        loadMachines({journeyMachine(console.dir.filePath(QStringLiteral("no-such-tty")))});
        QPointer<OrderPaymentCompleteProvider> completion = openCompletion();
        QVERIFY(!waitForTask(completion->startMachine()));
        QTRY_VERIFY_WITH_TIMEOUT(completion->canGoHome(), 3000);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().machineDidNotStart()});
        if (portFixed)
            loadMachines({journeyMachine(pty->terminalPath())});
        completion->goHome();
        router.push(RoutesEx::getRoute(Routes::Machines)); // the next customer
        QVERIFY(completion);
        QVERIFY(completion->isPageLeft());
        QTRY_VERIFY_WITH_TIMEOUT(!completion, 5000); // released once its one try has run
        QCOMPARE(router.locationRouterOriginal(), QStringLiteral("/machines"));
        QCOMPARE(pty->readAvailable(50), portFixed ? QByteArray("12") : QByteArray());
        if (portFixed) { // "running" once; "idle" may follow, the order's minutes being short here
            QTRY_VERIFY_WITH_TIMEOUT(!machineStatusReports().isEmpty(), 3000);
            QCOMPARE(machineStatusReports().first(), QStringLiteral("running"));
            QCOMPARE(machineStatusReports().count("running"), 1);
        }
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // One payment, one start: presses while the launch is in flight are ignored.
    void doublePressLaunchesOnce()
    {
        const QString runs = useScript(1, "0.3");
        OrderPaymentCompleteProvider *completion = openCompletion();
        completion->startNow();
        QVERIFY(completion->isStarting());
        completion->startNow();
        QVERIFY(!waitForTask(completion->startMachine())); // ignored, not a second launch
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 5000);
        QVERIFY(tasksEnded()); // the automatic start's time included
        QCOMPARE(lineCount(runs), 1);
        QCOMPARE(machineStatusReports().count("running"), 1);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // A paid order is on disk from the moment its completion page opens, "launching" while its
    // launch runs, then with the outcome of its start.
    void paidOrderIsJournalledWithItsOutcome_data()
    {
        QTest::addColumn<int>("scriptStatus");
        QTest::addColumn<PaidOrderOutcome>("outcome");
        QTest::newRow("started") << 1 << PaidOrderOutcome::started;
        QTest::newRow("not started") << 0 << PaidOrderOutcome::startFailed;
    }
    void paidOrderIsJournalledWithItsOutcome()
    {
        QFETCH(int, scriptStatus);
        QFETCH(PaidOrderOutcome, outcome);
        useScript(scriptStatus, "0.2");
        OrderPaymentCompleteProvider *completion = openCompletion();
        QCOMPARE(paidOnDisk().size(), 1);
        QCOMPARE(paidOnDisk().first().order, paidOrder());
        QCOMPARE(paidOnDisk().first().outcome, PaidOrderOutcome::notStarted);
        completion->startNow();
        QCOMPARE(paidOnDisk().first().outcome, PaidOrderOutcome::launching);
        QTRY_COMPARE_WITH_TIMEOUT(paidOnDisk().first().outcome, outcome, 5000);
        QCOMPARE(paidOnDisk().size(), 1);
    }

    // After a restart, a paid order that did not start and is younger than the offer time is
    // offered on its page: nothing starts on its own, the button starts it once. A launch the
    // stop cut short is started when its reports were journalled (they are written once the
    // value reached the machine); without them it is unknown: never offered, reported running
    // so the backend does not sell the machine, and listed for the operator.
    void aPaidOrderFromBeforeARestart_data()
    {
        QTest::addColumn<PaidOrderOutcome>("outcome");
        QTest::addColumn<qint64>("ageMs");
        QTest::addColumn<bool>("reportsOwed");
        QTest::addColumn<bool>("offered");
        QTest::addColumn<PaidOrderOutcome>("resumedAs");
        QTest::addColumn<int>("runningReports");
        const qint64 minute = 60000;
        QTest::newRow("paid, not started") << PaidOrderOutcome::notStarted << minute << false << true
                                           << PaidOrderOutcome::notStarted << 0;
        QTest::newRow("killed during its launch") << PaidOrderOutcome::launching << minute << false << false
                                                  << PaidOrderOutcome::unknown << 1;
        QTest::newRow("killed after the value reached the machine")
            << PaidOrderOutcome::launching << minute << true << false << PaidOrderOutcome::started << 1;
        QTest::newRow("script stopped at its limit") << PaidOrderOutcome::unknown << minute << false << false
                                                     << PaidOrderOutcome::unknown << 0;
        QTest::newRow("start failed") << PaidOrderOutcome::startFailed << minute << false << true
                                      << PaidOrderOutcome::startFailed << 0;
        QTest::newRow("started") << PaidOrderOutcome::started << minute << false << false << PaidOrderOutcome::started << 0;
        QTest::newRow("paid too long ago") << PaidOrderOutcome::notStarted << PaidOrders::kOfferAgainMs + minute << false
                                           << false << PaidOrderOutcome::notStarted << 0;
    }
    void aPaidOrderFromBeforeARestart()
    {
        QFETCH(PaidOrderOutcome, outcome);
        QFETCH(qint64, ageMs);
        QFETCH(bool, reportsOwed);
        QFETCH(bool, offered);
        QFETCH(PaidOrderOutcome, resumedAs);
        QFETCH(int, runningReports);
        const qint64 paidAtMs = QDateTime::currentMSecsSinceEpoch() - ageMs;
        QVERIFY(paidOrderJournalBesidePreferences().save({PaidOrderEntry{paidOrder(), paidAtMs, outcome}}));
        if (reportsOwed)
            QVERIFY(IdleReportJournal(journalPathBesidePreferences(IdleReportJournal::kFileName))
                        .save({PendingIdleReport{QStringLiteral("o1"), QStringLiteral("s1"), paidAtMs + 3600000, true}}));
        PaidOrders &paid = PaidOrders::in(*console.registry, JourneyTimings::current());
        const QList<OrderObject> again = resumeOrders(IdleReports::in(*console.registry), paid, states->pendingOrders());
        QCOMPARE(paid.recent(), (QList<PaidOrderEntry>{PaidOrderEntry{paidOrder(), paidAtMs, resumedAs}}));
        QCOMPARE(paidOnDisk().first().outcome, resumedAs);
        QTRY_COMPARE_WITH_TIMEOUT(machineStatusReports().count("running"), runningReports, 3000);
        QCOMPARE(again.size(), offered ? 1 : 0);
        if (!offered) {
            QCOMPARE(pty->readAvailable(50), QByteArray()); // nothing started on its own
            return;
        }
        router.toPaidOrderAgain(again.first());
        OrderPaymentCompleteProvider *completion = states->completionFor(router.stack().first().key);
        QVERIFY(completion->resumedAfterRestart());
        QCOMPARE(completion->order().orderNumber, QStringLiteral("N-o1"));
        QCOMPARE(completion->modeName(), QStringLiteral("Cold")); // as the customer chose it
        QVERIFY(tasksEnded()); // nothing waits to start it
        QCOMPARE(pty->readAvailable(50), QByteArray()); // the customer confirms the door first
        QVERIFY(waitForTask(completion->startMachine()));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
        QCOMPARE(router.locationRouter(), QStringLiteral("/"));
        QCOMPARE(paidOnDisk().first().outcome, PaidOrderOutcome::started);
        QTRY_COMPARE_WITH_TIMEOUT(machineStatusReports().count("running"), 1, 3000);
    }

    // Several paid orders were waiting when the console stopped: the newest is offered, the
    // others are reachable from it, newest first, and the page goes home when left alone.
    void everyUnstartedOrderIsReachableAfterARestart()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        OrderObject older = paidOrder(QStringLiteral("o0"));
        OrderObject oldest = paidOrder(QStringLiteral("o-1"));
        QVERIFY(paidOrderJournalBesidePreferences().save({PaidOrderEntry{oldest, now - 9 * 60000, PaidOrderOutcome::startFailed},
                                                          PaidOrderEntry{older, now - 5 * 60000, PaidOrderOutcome::notStarted},
                                                          PaidOrderEntry{paidOrder(), now - 60000, PaidOrderOutcome::notStarted}}));
        const QList<OrderObject> again = resumeOrders(IdleReports::in(*console.registry), PaidOrders::in(*console.registry, JourneyTimings::current()), states->pendingOrders());
        QCOMPARE(again, (QList<OrderObject>{paidOrder(), older, oldest}));
        router.toPaidOrderAgain(again.first());
        QVERIFY(RoutesEx::returnsHomeWhenIdle(*router.stack().first().route));
        OrderPaymentCompleteProvider *completion = states->completionFor(router.stack().first().key);
        const QVariantList others = completion->otherOrders();
        QCOMPARE(others.size(), 2);
        QCOMPARE(others[0].toMap()["orderNumber"].toString(), QStringLiteral("N-o0"));
        QCOMPARE(others[1].toMap()["orderNumber"].toString(), QStringLiteral("N-o-1"));
        completion->showOtherOrder(1);
        QCOMPARE(router.depth(), 1);
        QCOMPARE(OrderObject::fromJson(router.stack().first().query.value(kOrderParameter)).id, QStringLiteral("o-1"));
        OrderPaymentCompleteProvider *shown = states->completionFor(router.stack().first().key);
        QVERIFY(shown->resumedAfterRestart());
        QCOMPARE(shown->otherOrders().size(), 2); // the first one is among the others now
        QVERIFY(waitForTask(shown->startMachine()));
        QCOMPARE(pty->readAvailable(), QByteArray("12"));
    }

    // A press after a restart before the registration answered (the shop's router restarts
    // with the power): the start waits for the machine list, busy, and starts once it comes.
    void aPressBeforeTheMachinesAreKnownWaitsForThem()
    {
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        QVERIFY(paidOrderJournalBesidePreferences().save({PaidOrderEntry{paidOrder(), now - 60000, PaidOrderOutcome::notStarted}}));
        const QList<OrderObject> again = resumeOrders(IdleReports::in(*console.registry), PaidOrders::in(*console.registry, JourneyTimings::current()), states->pendingOrders());
        QVERIFY(!again.isEmpty());
        loadMachines({}); // as after a restart: no list yet
        // The registration has not answered: no device is held yet.
        std::unique_ptr<DeviceProvider> devices = console.registry->take<DeviceProvider>();
        router.toPaidOrderAgain(again.first());
        QPointer<OrderPaymentCompleteProvider> completion = states->completionFor(router.stack().first().key);
        completion->startNow();
        QVERIFY(completion->isStarting()); // busy, not the apology
        QVERIFY(!completion->startFailed());
        QCOMPARE(pty->readAvailable(50), QByteArray());
        // The registration answers and the start-up loads the machines.
        console.registry->registerSingleton(std::move(devices));
        loadMachines({journeyMachine(pty->terminalPath())}); // the start-up's own load answers
        QByteArray received;
        QTRY_COMPARE_WITH_TIMEOUT(received += pty->readAvailable(50), QByteArray("12"), 5000);
        QTRY_VERIFY(!completion || !completion->isStarting());
        QCOMPARE(paidOnDisk().first().outcome, PaidOrderOutcome::started);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    // One payment, one start, whoever asks: a launch asked while another is in flight launches
    // nothing, and a new page for an order that started launches nothing either.
    void oneStartPerPaidOrderWhoeverAsks()
    {
        const QString runs = useScript(1, "0.3");
        openCompletion()->startNow();
        QCOMPARE(waitForTask(PaidOrders::in(*console.registry, JourneyTimings::current()).launch(paidOrder())), PaidOrders::Launch::inFlight);
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 5000);
        QCOMPARE(waitForTask(PaidOrders::in(*console.registry, JourneyTimings::current()).launch(paidOrder())), PaidOrders::Launch::alreadyStarted);
        OrderPaymentCompleteProvider *again = openCompletion();
        QVERIFY(waitForTask(again->startMachine())); // started before: home without a launch
        QVERIFY(tasksEnded());
        QCOMPARE(lineCount(runs), 1);
        QCOMPARE(machineStatusReports().count("running"), 1);
    }

    void unpaidOrderIsNotStarted()
    {
        OrderPaymentCompleteProvider *completion = openCompletion(createdOrder());
        QVERIFY(!waitForTask(completion->startMachine()));
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList{S::current().paymentNotCompleted()});
        QCOMPARE(pty->readAvailable(50), QByteArray());
        QVERIFY(!completion->isStarting());
        // Left before its automatic start: that start tells the debug console only.
        QPointer<OrderPaymentCompleteProvider> left = completion;
        router.go(RoutesEx::getRoute(Routes::Home));
        QTRY_VERIFY_WITH_TIMEOUT(!left, 5000);
        QCOMPARE(takeErrorToasts(*console.notifier), QStringList());
    }

    void countdownTicksDownToZero()
    {
        CountdownTimer countdown;
        countdown.setTickInterval(20);
        QSignalSpy ticks(&countdown, &CountdownTimer::ticked);
        QStringList texts;
        QList<double> progress;
        connect(&countdown, &CountdownTimer::remainingChanged, this, [&] {
            texts.append(countdown.text());
            progress.append(countdown.progress());
        });
        countdown.setDuration(3000);
        QVERIFY(countdown.running());
        QTRY_VERIFY_WITH_TIMEOUT(!countdown.running(), 3000);
        QCOMPARE(texts, QStringList({"00:03", "00:02", "00:01", "00:00"}));
        QCOMPARE(progress.first(), 0.0);
        QCOMPARE(progress.last(), 1.0);
        QCOMPARE(ticks.count(), 3); // the fourth tick ends it without a pulse
    }

    void durationTexts_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("ten seconds") << qint64(10000) << "00:10";
        QTest::newRow("fraction dropped") << qint64(9999) << "00:09";
        QTest::newRow("minutes") << qint64(65000) << "01:05";
        QTest::newRow("hours") << qint64(3909000) << "01:05:09";
        QTest::newRow("zero") << qint64(0) << "00:00";
    }
    void durationTexts()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(CountdownTimer::formatDuration(milliseconds), text);
    }
};

QTEST_GUILESS_MAIN(TestPaymentComplete)
#include "tst_payment_complete.moc"
