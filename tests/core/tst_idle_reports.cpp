// The idle reports a started machine owes the backend, kept in a journal across restarts,
// against a real server on 127.0.0.1: what is due at start is sent, what is not yet due
// waits, failures are tried again, a damaged journal does not stop the console, and "idle"
// never goes before the backend has taken "running".
#include "ConsoleServices.h"
#include "JourneyFixtures.h"
#include "ManualClock.h"
#include "app/Setup.h"
#include "orders/IdleReports.h"
#include "orders/OrderPaymentCompleteProvider.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QFile>
#include <QHash>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {
constexpr int kRetryMs = 150;
constexpr int kShortStartupRetryMs = 40; // registration and the first machine load tried again

qint64 now() { return QDateTime::currentMSecsSinceEpoch(); }

PendingIdleReport owed(const char *orderId, qint64 dueAtMs)
{
    return PendingIdleReport{QString::fromLatin1(orderId), QStringLiteral("s1"), dueAtMs};
}

QByteArray statusPathOf(const QString &orderId) { return "/orders/" + orderId.toUtf8() + "/machine-status"; }

// The reports as an older build keeps them: no steady due time, boot or running time.
QList<PendingIdleReport> asAnOlderBuildKeepsThem(QList<PendingIdleReport> reports)
{
    for (PendingIdleReport &report : reports)
        report = PendingIdleReport{report.orderId, report.serialId, report.dueAtMs, report.runningOwed};
    return reports;
}

// The reports a holder sent, in order, as "order:word".
QStringList sentBy(const QSignalSpy &sending)
{
    QStringList sent;
    for (const QList<QVariant> &report : sending)
        sent.append(report.at(0).toString() + ':' + report.at(1).toString());
    return sent;
}

constexpr qint64 kDayMs = 24LL * 3600 * 1000;
} // namespace

class TestIdleReports : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeHttpServer> server;

    QString journalPath() const { return dir->filePath(QString::fromLatin1(IdleReportJournal::kFileName)); }

    void writeJournal(const QByteArray &bytes)
    {
        QFile file(journalPath());
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
    }

    QList<PendingIdleReport> journalOnDisk() const { return IdleReportJournal(journalPath()).load().reports; }

    // The machine-status words the backend received, in arrival order, as "order:word".
    QStringList statusReports() const
    {
        QStringList reports;
        for (const RecordedRequest &request : server->requests()) {
            const QStringList segments = request.segments();
            if (request.method == "PATCH" && segments.size() == 3 && segments[2] == "machine-status")
                reports.append(segments[1] + ':'
                               + QString::fromStdString(request.json()["orderMachineStatus"].get<std::string>()));
        }
        return reports;
    }

    // The reports of these orders the backend received, in arrival order.
    QStringList statusReportsOf(const QString &orderId) const
    {
        return statusReports().filter(QRegularExpression(QStringLiteral("^%1:").arg(QRegularExpression::escape(orderId))));
    }

    // Waits until a report of another machine, due `delayMs` from now, is taken, and every send
    // has ended: whatever was armed earlier (a retry, an "idle" due sooner) has gone by then,
    // since timers fire in the order they are due.
    void waitForALaterReport(IdleReports &reports, int delayMs)
    {
        QVERIFY(tasksEnded());
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        reports.add(PendingIdleReport{QStringLiteral("o-later-proof"), QStringLiteral("s-other"), now() + delayMs});
        QTRY_VERIFY_WITH_TIMEOUT(!settled.isEmpty() && settled.last().first().toString() == QStringLiteral("o-later-proof"), 10000);
        QVERIFY(tasksEnded());
    }

    // A holder as start-up makes it: the journal beside the preference file.
    IdleReports &startedHolder()
    {
        IdleReports &reports = IdleReports::in(ServiceRegistry::instance());
        reports.setRetryInterval(kRetryMs);
        reports.resume();
        return reports;
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        setPreferences(std::make_unique<SettingsPreferenceStore>(dir->filePath(QStringLiteral("prefs.ini"))));
        server = std::make_unique<FakeHttpServer>();
        server->setFallback([](const RecordedRequest &request) {
            return request.method == "PATCH" ? ScriptedAnswer::json(200, Json::object())
                                             : ScriptedAnswer::json(404, Json{{"message", "not scripted"}});
        });
        consoleHttp().setBaseUrl(server->baseUrl());
        useShortJourneyTimings();
    }
    void cleanup()
    {
        ServiceRegistry::instance().clear();
        // A start-up retry loop still asleep ends when it wakes to find its holders gone: let
        // it, so none outlives its test (or the process, where it would count as a leak).
        QVERIFY(tasksEnded());
        server.reset();
        dir.reset();
        JourneyTimings::reset(); // the client and the toasts went with the registry
    }

    // The console was stopped while machines ran: at the next start the reports whose time
    // has passed go at once, the others when they are due; each leaves the journal once taken.
    void startUpSendsWhatIsDueAndSchedulesTheRest()
    {
        // Counted from before the due time is set: writing the journal may take a while on a busy disk.
        QElapsedTimer clock;
        clock.start();
        const qint64 later = now() + 700;
        IdleReportJournal(journalPath()).save({owed("o-past", now() - 60000), owed("o-later", later)});
        server->script("POST", "/devices/register", ScriptedAnswer::json(503, Json{{"message", "down"}}));
        QHash<QString, QStringList> journalAtSettle; // the orders on disk when each was taken
        const auto listening = connect(&IdleReports::in(ServiceRegistry::instance()), &IdleReports::reportSettled, this, [&](const QString &orderId) {
            for (const PendingIdleReport &report : journalOnDisk())
                journalAtSettle[orderId].append(report.orderId);
            journalAtSettle[orderId].append(QString()); // taken, even with nothing left
        });
        const auto stopListening = qScopeGuard([&] { disconnect(listening); });
        consoleHttp().setBaseHostUrl(server->baseUrl());
        QCoro::waitFor(setupApp({.retryMs = kShortStartupRetryMs, .machineReloadMs = 3600000, .idleReportRetryMs = kRetryMs}));

        // The overdue report goes first, without waiting for the registration (refused here)
        // nor for the later one's time, and leaves the journal once taken.
        QTRY_VERIFY_WITH_TIMEOUT(!statusReports().isEmpty(), 3000);
        QCOMPARE(statusReports().first(), QStringLiteral("o-past:idle"));
        QTRY_VERIFY(journalAtSettle.contains(QStringLiteral("o-past")));
        QVERIFY(!journalAtSettle.value(QStringLiteral("o-past")).contains(QStringLiteral("o-past")));

        QTRY_COMPARE_WITH_TIMEOUT(statusReports(), (QStringList{"o-past:idle", "o-later:idle"}), 3000);
        QVERIFY2(clock.elapsed() >= 650, "the report went before its time");
        QTRY_COMPARE(journalAtSettle.value(QStringLiteral("o-later")), QStringList{QString()});
        QVERIFY(journalOnDisk().isEmpty());
        // The journal alone: nothing half-written left beside it.
        const QFileInfo journal(journalPath());
        QCOMPARE(journal.dir().entryList({journal.fileName() + '*'}, QDir::Files), QStringList{journal.fileName()});
    }

    // A report the backend did not take is tried again after the retry interval, and stays in
    // the journal until it is taken; one the backend refuses for good is dropped.
    void failedReportsAreTriedAgain_data()
    {
        QTest::addColumn<QList<int>>("answers"); // statuses before the report settles
        QTest::addColumn<bool>("accepted");
        QTest::newRow("server error, then taken") << QList<int>{500, 200} << true;
        QTest::newRow("unavailable twice, then taken") << QList<int>{503, 503, 204} << true;
        QTest::newRow("too many requests, then taken") << QList<int>{429, 200} << true;
        QTest::newRow("no answer within the time-out, then taken") << QList<int>{0, 200} << true;
        QTest::newRow("server error three times, then taken") << QList<int>{500, 502, 503, 200} << true;
        // Something in the way answers, not the backend: a proxy, or a deploy under way.
        QTest::newRow("unauthorised at a proxy, then taken") << QList<int>{401, 200} << true;
        QTest::newRow("forbidden at a proxy, then taken") << QList<int>{403, 200} << true;
        QTest::newRow("not found during a deploy, then taken") << QList<int>{404, 404, 200} << true;
        QTest::newRow("method not allowed during a deploy, then taken") << QList<int>{405, 200} << true;
        // The backend's own refusals.
        QTest::newRow("bad request: dropped") << QList<int>{400} << false;
        QTest::newRow("not the current order: dropped") << QList<int>{409} << false;
        QTest::newRow("order gone: dropped") << QList<int>{410} << false;
        QTest::newRow("cannot be applied: dropped") << QList<int>{422} << false;
    }
    void failedReportsAreTriedAgain()
    {
        QFETCH(QList<int>, answers);
        QFETCH(bool, accepted);
        for (int status : answers) {
            server->scriptOnce("PATCH", statusPathOf("o1"),
                               status ? ScriptedAnswer::json(status, Json{{"message", "no"}}) : ScriptedAnswer::noAnswer());
        }
        if (answers.contains(0))
            consoleHttp().setTransferTimeout(100);
        QList<qint64> arrivals;
        QElapsedTimer clock;
        clock.start();
        connect(server.get(), &FakeHttpServer::requestReceived, this, [&] { arrivals.append(clock.elapsed()); });
        IdleReports &reports = startedHolder();
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        reports.add(owed("o1", now()));

        QVERIFY(settled.wait(5000));
        QCOMPARE(settled.at(0).at(1).toBool(), accepted);
        QCOMPARE(server->requestCount(), int(answers.size()));
        // Each pause twice the one before, from the retry interval on (a coarse timer may fire
        // up to 5 % early).
        for (int i = 1; i < arrivals.size(); ++i)
            QVERIFY2(arrivals[i] - arrivals[i - 1] >= IdleReports::retryDelay(i, kRetryMs, IdleReports::kMaxRetryMs) * 95 / 100 - 20,
                     qPrintable(QStringLiteral("try %1 came %2 ms after the one before").arg(i + 1).arg(arrivals[i] - arrivals[i - 1])));
        QVERIFY(journalOnDisk().isEmpty());
        QVERIFY(reports.pending().isEmpty());
        waitForALaterReport(reports, 2 * kRetryMs);
        QCOMPARE(countRequests(*server, "PATCH", statusPathOf("o1")), int(answers.size())); // nothing more once settled
    }

    // While a report fails it stays in the journal: a restart then still sends it.
    void aFailingReportSurvivesARestart()
    {
        server->script("PATCH", statusPathOf("o1"), ScriptedAnswer::json(500, Json{{"message", "down"}}));
        startedHolder().add(owed("o1", now()));
        QVERIFY(server->waitForRequests(2));
        QCOMPARE(journalOnDisk().size(), 1);

        ServiceRegistry::instance().clear(); // the console stops
        server->clearScripts(); // the fallback too: the backend is back, and takes it
        server->script("PATCH", statusPathOf("o1"), ScriptedAnswer::json(200, Json::object()));
        server->clearRequests();
        consoleHttp().setBaseUrl(server->baseUrl()); // and starts again, at the same backend
        IdleReports &again = startedHolder();
        QSignalSpy settled(&again, &IdleReports::reportSettled);
        QVERIFY(settled.wait(3000));
        QCOMPARE(settled.at(0).at(1).toBool(), true);
        QCOMPARE(statusReports(), QStringList{"o1:idle"});
        QVERIFY(journalOnDisk().isEmpty());
    }

    // Adds and removals rewrite the whole file; what is read back is what was kept, in order,
    // and nothing is left beside it.
    void journalSurvivesRewrites()
    {
        server->script("PATCH", statusPathOf("o2"), ScriptedAnswer::json(200, Json::object()).after(200));
        IdleReports &reports = startedHolder();
        const qint64 later = now() + 3600000;
        reports.add(owed("o1", later));
        reports.add(owed("o2", now()));
        reports.add(PendingIdleReport{QStringLiteral("o3 ü/\"x\""), QStringLiteral("s\n2"), later + 1});
        QCOMPARE(journalOnDisk().size(), 3);
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        QVERIFY(settled.wait(3000));
        const QList<PendingIdleReport> expected{owed("o1", later),
                                                PendingIdleReport{QStringLiteral("o3 ü/\"x\""), QStringLiteral("s\n2"), later + 1}};
        QCOMPARE(asAnOlderBuildKeepsThem(journalOnDisk()), expected);
        QCOMPARE(asAnOlderBuildKeepsThem(reports.pending()), expected);
        reports.add(owed("o1", later + 5)); // the same order again replaces its entry
        QCOMPARE(journalOnDisk().size(), 2);
        QCOMPARE(journalOnDisk().at(0).dueAtMs, later + 5);
        // No temporary file of the journal's is left beside it.
        const QString journalName = QString::fromLatin1(IdleReportJournal::kFileName);
        QCOMPARE(QDir(dir->path()).entryList({journalName + u'*'}, QDir::Files | QDir::Hidden), QStringList{journalName});
    }

    // A damaged journal costs its damaged lines only: start-up goes on, what reads is sent,
    // and the file is written clean again.
    void damagedJournalIsTolerated_data()
    {
        const QByteArray good = IdleReportJournal::encode({owed("o1", 1000)});
        // Objects this build cannot read may be a newer build's: they stay in the file.
        const QByteArray wrongTypes = "{\"orderId\":7,\"serialId\":\"s1\",\"dueAtMs\":1}\n"
                                      "{\"orderId\":\"o4\",\"dueAtMs\":\"soon\"}\n";
        const QByteArray noOrderId = "{\"serialId\":\"s1\",\"dueAtMs\":1}\n";
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("sent");
        QTest::addColumn<QByteArray>("left"); // the file once the reports are taken
        QTest::newRow("empty file") << QByteArray() << QStringList() << QByteArray();
        QTest::newRow("cut in the last line") << good + good.left(good.size() / 2).replace("o1", "o2") << QStringList{"o1:idle"}
                                              << QByteArray();
        QTest::newRow("garbage between good lines")
            << good + QByteArray("\x00\xff{{{\n", 6) + IdleReportJournal::encode({owed("o3", 2000)})
            << QStringList{"o1:idle", "o3:idle"} << QByteArray();
        QTest::newRow("wrong types") << wrongTypes + "[1,2]\n\"text\"\n" + good << QStringList{"o1:idle"} << wrongTypes;
        QTest::newRow("no order id") << noOrderId << QStringList() << noOrderId;
        QTest::newRow("not text at all") << QByteArray(4096, '\0') << QStringList() << QByteArray();
    }
    void damagedJournalIsTolerated()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, sent);
        QFETCH(QByteArray, left);
        writeJournal(bytes);
        server->script("POST", "/devices/register", ScriptedAnswer::json(200, Json{{"id", "d1"}, {"name", "Front"}}));
        server->script("GET", "/devices/d1/serials", ScriptedAnswer::json(200, machineList({})));
        consoleHttp().setBaseHostUrl(server->baseUrl());
        QCoro::waitFor(setupApp({.retryMs = kShortStartupRetryMs, .machineReloadMs = 3600000, .idleReportRetryMs = kRetryMs}));
        QVERIFY(ServiceRegistry::instance().isRegistered<SerialProvider>()); // start-up went on
        // Reports due together go side by side: their order of arrival is not fixed.
        auto sorted = [](QStringList list) {
            list.sort();
            return list;
        };
        QTRY_COMPARE_WITH_TIMEOUT(sorted(statusReports()), sent, 3000);
        QTRY_VERIFY(IdleReports::in(ServiceRegistry::instance()).pending().isEmpty());
        QFile file(journalPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), left); // rewritten from what read, then emptied by the reports
        QVERIFY(tasksEnded()); // start-up is over before the registry goes
    }

    // "running" goes until its answer is definite: a time-out, a dropped connection or a 5xx may
    // or may not have been applied, so it goes again. "idle" follows once "running" is settled
    // (even for an order without an expected time, due at once) and never overtakes it; a
    // "running" the backend refuses for good ends the order's reports.
    void runningIsSentUntilItsAnswerIsDefinite_data()
    {
        QTest::addColumn<QList<int>>("runningAnswers"); // 0: answered only after the time-out
        QTest::addColumn<QStringList>("sent");
        const QString running = QStringLiteral("o1:running"), idle = QStringLiteral("o1:idle");
        QTest::newRow("taken") << QList<int>{200} << QStringList{running, idle};
        QTest::newRow("server error, then taken") << QList<int>{500} << QStringList{running, running, idle};
        QTest::newRow("bad gateway twice, then taken") << QList<int>{502, 502} << QStringList{running, running, running, idle};
        QTest::newRow("applied, answered after the time-out") << QList<int>{0} << QStringList{running, running, idle};
        QTest::newRow("too many requests, then taken") << QList<int>{429} << QStringList{running, running, idle};
        QTest::newRow("not found during a deploy, then taken") << QList<int>{404} << QStringList{running, running, idle};
        QTest::newRow("forbidden at a proxy, then taken") << QList<int>{403} << QStringList{running, running, idle};
        QTest::newRow("order gone: refused for good") << QList<int>{410} << QStringList{running};
        QTest::newRow("conflict: refused for good") << QList<int>{409} << QStringList{running};
    }
    void runningIsSentUntilItsAnswerIsDefinite()
    {
        QFETCH(QList<int>, runningAnswers);
        QFETCH(QStringList, sent);
        consoleHttp().setTransferTimeout(100);
        for (int status : runningAnswers) {
            server->scriptOnce("PATCH", statusPathOf("o1"),
                               status ? ScriptedAnswer::json(status, Json{{"message", "no"}})
                                      : ScriptedAnswer::json(200, Json::object()).after(300));
        }
        IdleReports &reports = startedHolder();
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        OrderObject order = paidOrder();
        order.expectedTimeToBeReadyInMinutes = 0;
        bool runningSettledBeforeIdle = true;
        QSignalSpy runningTaken(&reports, &IdleReports::runningAccepted);
        connect(server.get(), &FakeHttpServer::requestReceived, this, [&](const RecordedRequest &request) {
            if (request.json().value("orderMachineStatus", "") == "idle" && runningTaken.isEmpty())
                runningSettledBeforeIdle = false;
        });
        reportMachineStarted(reports, order, JourneyTimings::current().minuteMs);

        QVERIFY(settled.wait(5000));
        QCOMPARE(statusReports(), sent);
        QVERIFY2(runningSettledBeforeIdle, "idle went before the backend had taken running");
        QCOMPARE(settled.at(0).at(1).toBool(), sent.contains("o1:idle"));
        QVERIFY(reports.pending().isEmpty());
        QVERIFY(journalOnDisk().isEmpty());
        waitForALaterReport(reports, 2 * kRetryMs);
        QCOMPARE(statusReportsOf(QStringLiteral("o1")), sent); // nothing more once settled
    }

    // The journal is written before anything is sent: when "running" reaches the backend, both
    // reports of the order are on disk, even when "idle" is due much later; once "running" is
    // taken only "idle" is owed.
    void reportsAreJournalledBeforeRunningIsSent()
    {
        OrderObject order = paidOrder();
        order.expectedTimeToBeReadyInMinutes = 90;
        JourneyTimings::current().minuteMs = 60000;
        const qint64 before = now();
        IdleReports &reports = startedHolder();
        QList<PendingIdleReport> onDiskAtRunning;
        connect(server.get(), &FakeHttpServer::requestReceived, this,
                [&] { onDiskAtRunning = journalOnDisk(); });
        QSignalSpy runningTaken(&reports, &IdleReports::runningAccepted);
        reportMachineStarted(reports, order, JourneyTimings::current().minuteMs);
        QVERIFY(runningTaken.wait(3000));
        QCOMPARE(onDiskAtRunning.size(), 1);
        QVERIFY(onDiskAtRunning.first().runningOwed);
        QCOMPARE(journalOnDisk().size(), 1);
        const PendingIdleReport kept = journalOnDisk().first();
        QCOMPARE(kept.orderId, QStringLiteral("o1"));
        QCOMPARE(kept.serialId, QStringLiteral("s1"));
        QVERIFY(!kept.runningOwed);
        QVERIFY(kept.dueAtMs >= before + 90 * 60000 && kept.dueAtMs <= now() + 90 * 60000);
        QCOMPARE(statusReports(), QStringList{"o1:running"});
    }

    // A kill before the backend answered "running": the next start sends it, then "idle".
    void aRunningOwedAtAKillIsSentAtTheNextStart()
    {
        PendingIdleReport killed = owed("o1", now() - 1000);
        killed.runningOwed = true;
        IdleReportJournal(journalPath()).save({killed});
        IdleReports &reports = startedHolder();
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        QVERIFY(settled.wait(3000));
        QCOMPARE(statusReports(), (QStringList{"o1:running", "o1:idle"}));
        QVERIFY(journalOnDisk().isEmpty());
    }

    // A new order on a machine drops what older orders still owe on it, whether their "running"
    // is still being tried or their "idle" waits: a late "idle" never frees a machine that runs
    // a newer order. An older "running" answered late may have been applied after the newer
    // one, leaving the older order current at the backend (which would then refuse the newer
    // "idle"): the newer "running" goes again after that answer.
    void aNewOrderOnTheMachineDropsOlderReports_data()
    {
        QTest::addColumn<bool>("olderRunningAnswered");
        QTest::newRow("older running still tried") << false;
        QTest::newRow("older idle waiting") << true;
    }
    void aNewOrderOnTheMachineDropsOlderReports()
    {
        QFETCH(bool, olderRunningAnswered);
        constexpr int kLateMs = 300;
        if (!olderRunningAnswered)
            server->script("PATCH", statusPathOf("o-old"), ScriptedAnswer::json(503, Json::object()).after(kLateMs));
        QElapsedTimer clock;
        clock.start();
        QHash<QString, QList<qint64>> arrivals; // per report, as "order:word"
        connect(server.get(), &FakeHttpServer::requestReceived, this, [&](const RecordedRequest &request) {
            const QStringList segments = request.segments();
            if (segments.size() == 3 && segments[2] == QStringLiteral("machine-status"))
                arrivals[segments[1] + ':' + QString::fromStdString(request.json().value("orderMachineStatus", ""))]
                    .append(clock.elapsed());
        });
        IdleReports &reports = startedHolder();
        reports.machineStarted(QStringLiteral("o-other"), QStringLiteral("s2"), now() + 3600000);
        reports.machineStarted(QStringLiteral("o-old"), QStringLiteral("s1"), now() + 200);
        QSignalSpy runningTaken(&reports, &IdleReports::runningAccepted);
        if (olderRunningAnswered)
            QTRY_COMPARE(runningTaken.size(), 2);
        else
            QVERIFY(server->waitForRequests(2)); // the older "running" is in flight
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        reports.machineStarted(QStringLiteral("o-new"), QStringLiteral("s1"), now() + 3600000);

        QCOMPARE(settled.size(), 1);
        QCOMPARE(settled.at(0).at(0).toString(), QStringLiteral("o-old"));
        QStringList onDisk;
        for (const PendingIdleReport &report : journalOnDisk())
            onDisk.append(report.orderId);
        QCOMPARE(onDisk, (QStringList{"o-other", "o-new"}));
        // Past the dropped "idle"'s time, the late answer and a retry of the dropped "running".
        waitForALaterReport(reports, kLateMs + kRetryMs);
        QVERIFY(!statusReports().contains("o-old:idle"));
        QCOMPARE(statusReports().count("o-old:running"), 1);
        QCOMPARE(reports.pending().size(), 2);
        // The last "running" the machine's orders sent is the newer order's; after a late older
        // answer it reached the backend only once the backend had answered the older one.
        const QStringList machineRunning = statusReports().filter(QRegularExpression(QStringLiteral("^o-(old|new):running$")));
        QCOMPARE(machineRunning.last(), QStringLiteral("o-new:running"));
        if (!olderRunningAnswered) {
            const qint64 olderAnswered = arrivals.value(QStringLiteral("o-old:running")).first() + kLateMs;
            QVERIFY2(arrivals.value(QStringLiteral("o-new:running")).last() >= olderAnswered,
                     "the newer order's running went only before the older one's late answer");
        } else {
            QCOMPARE(statusReports().count("o-new:running"), 1); // nothing answered late: nothing to mend
        }
    }

    // The pause before each try again: doubling from the retry interval, five minutes at most.
    void retryPausesGrowToACap_data()
    {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("pauseMs");
        QTest::newRow("first") << 1 << qint64(30000);
        QTest::newRow("second") << 2 << qint64(60000);
        QTest::newRow("fourth") << 4 << qint64(240000);
        QTest::newRow("fifth: capped") << 5 << qint64(300000);
        QTest::newRow("after a day of failures") << 3000 << qint64(300000);
    }
    void retryPausesGrowToACap()
    {
        QFETCH(int, failures);
        QFETCH(qint64, pauseMs);
        QCOMPARE(IdleReports::retryDelay(failures, IdleReports::kRetryMs, IdleReports::kMaxRetryMs), pauseMs);
    }

    // The machine runs for the order's time whatever the date does meanwhile: a date set days
    // forward or back neither sends "idle" while it runs nor holds it back beyond its time,
    // while it waits, across a restart in the same boot, and after a reboot (when only the wall
    // due time is left, and the wait is bounded by the running time).
    void idleWaitsForTheRunningTimeWhateverTheDate_data()
    {
        QTest::addColumn<qint64>("jumpMs");
        QTest::addColumn<bool>("beforeRunningTaken");
        QTest::addColumn<QString>("restart"); // "", "same boot", "reboot"
        QTest::addColumn<qint64>("waitLeftMs"); // after the restart, of a one-hour run a quarter gone
        constexpr qint64 kRun = 3600000, kLeft = kRun * 3 / 4;
        QTest::newRow("days forward while idle waits") << 5 * kDayMs << false << QString() << kLeft;
        QTest::newRow("days back while idle waits") << -5 * kDayMs << false << QString() << kLeft;
        QTest::newRow("days forward before running is taken") << 5 * kDayMs << true << QString() << kLeft;
        QTest::newRow("days back before running is taken") << -5 * kDayMs << true << QString() << kLeft;
        QTest::newRow("days forward, restart in the boot") << 5 * kDayMs << false << QStringLiteral("same boot") << kLeft;
        QTest::newRow("days back, restart in the boot") << -5 * kDayMs << false << QStringLiteral("same boot") << kLeft;
        QTest::newRow("no jump, reboot") << qint64(0) << false << QStringLiteral("reboot") << kLeft;
        QTest::newRow("days back, reboot: the running time at most") << -5 * kDayMs << false << QStringLiteral("reboot") << kRun;
        QTest::newRow("days forward, reboot: at once") << 5 * kDayMs << false << QStringLiteral("reboot") << qint64(0);
    }
    void idleWaitsForTheRunningTimeWhateverTheDate()
    {
        QFETCH(qint64, jumpMs);
        QFETCH(bool, beforeRunningTaken);
        QFETCH(QString, restart);
        QFETCH(qint64, waitLeftMs);
        constexpr qint64 kRun = 3600000;
        ManualClock clock;
        auto reports = std::make_unique<IdleReports>(IdleReportJournal(journalPath()), consoleHttp(), clock);
        if (beforeRunningTaken)
            server->scriptOnce("PATCH", statusPathOf("o1"), ScriptedAnswer::json(200, Json::object()).after(100));
        QSignalSpy runningTaken(reports.get(), &IdleReports::runningAccepted);
        reports->machineStarted(QStringLiteral("o1"), QStringLiteral("s1"), clock.wall + kRun);
        clock.advance(kRun / 4);
        if (beforeRunningTaken)
            clock.setWall(clock.wall + jumpMs); // "running" is in flight
        QVERIFY(runningTaken.wait(3000));
        if (!beforeRunningTaken)
            clock.setWall(clock.wall + jumpMs);

        auto sending = std::make_unique<QSignalSpy>(reports.get(), &IdleReports::reportSending);
        if (!restart.isEmpty()) {
            reports.reset(); // the console stops
            if (restart == QStringLiteral("reboot"))
                clock.reboot("boot-2");
            reports = std::make_unique<IdleReports>(IdleReportJournal(journalPath()), consoleHttp(), clock);
            sending = std::make_unique<QSignalSpy>(reports.get(), &IdleReports::reportSending);
            reports->resume();
        }
        QSignalSpy settled(reports.get(), &IdleReports::reportSettled);
        if (waitLeftMs > 0) {
            clock.advance(waitLeftMs - 1);
            reports->checkDue();
            QCOMPARE(sentBy(*sending), QStringList());
            clock.advance(1);
            reports->checkDue();
            QCOMPARE(sentBy(*sending), QStringList{"o1:idle"});
        }
        QVERIFY(settled.wait(3000));
        QCOMPARE(sentBy(*sending), QStringList{"o1:idle"});
        QCOMPARE(settled.at(0).at(1).toBool(), true);
        QCOMPARE(statusReports(), (QStringList{"o1:running", "o1:idle"}));
    }

    // A journal line an older build wrote has only the wall due time: it is waited for as before.
    void anOlderBuildsLineWaitsForItsWallTime()
    {
        ManualClock clock;
        IdleReportJournal(journalPath()).save({owed("o1", clock.wall + 2 * kDayMs)});
        IdleReports reports(IdleReportJournal(journalPath()), consoleHttp(), clock);
        QSignalSpy sending(&reports, &IdleReports::reportSending);
        reports.resume();
        clock.advance(2 * kDayMs - 1);
        reports.checkDue();
        QCOMPARE(sentBy(sending), QStringList());
        clock.advance(1);
        reports.checkDue();
        QCOMPARE(sentBy(sending), QStringList{"o1:idle"});
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        QVERIFY(settled.wait(3000));
    }
};

QTEST_GUILESS_MAIN(TestIdleReports)
#include "tst_idle_reports.moc"
