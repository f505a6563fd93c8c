// The console through the faults of an unattended shop: killed (SIGKILL) in the middle of
// preference and journal writes, a full disk under its preference folder, and a backend that
// answers garbage or too late at start-up. Each case ends with readable files, the owed idle
// reports sent once, and the console going on.
//
// Covered elsewhere and not repeated here: a machine's terminal closed before a launch is
// "not started" (tests/serial/tst_launch_outcome, aLineThatIsGoneIsNotStarted) and the
// completion screen then tells the customer and retries without a second start
// (tst_payment_complete, failedStarts and failureThenASuccessfulRetry); a backend that is down,
// answers 500 or 503 at start-up (tst_setup).
#include "ConsoleServices.h"
#include "FaultGenerations.h"
#include "JourneyFixtures.h"
#include "app/Setup.h"
#include "orders/IdleReports.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <csignal>
#include <sys/resource.h>

namespace {
using namespace fault_generations;

constexpr int kKillRounds = 30;
constexpr int kLeastKillRounds = 6; // however slow the machine (sanitizers, a loaded CI runner)
constexpr int kKillBudgetMs = 5000;  // for each kind of file, beyond the least rounds
constexpr int kRetryMs = 50;
constexpr const char *kProbeKey = "faultProbe";
const QByteArray kMachines = "/devices/d1/serials";

// The generations a writer said it finished before it was killed.
struct Run
{
    QList<qint64> finished;
    bool wroteAtAll = false;
};

// Lets the writer finish one write at least, then kills it at a random moment of a later one.
Run runAndKill(const char *mode, const QString &path, qint64 first, QRandomGenerator &random)
{
    QProcess writer;
    writer.start(QStringLiteral(FAULT_WRITER), {QString::fromLatin1(mode), path, QString::number(first)});
    Run run;
    if (!writer.waitForStarted(5000))
        return run;
    // A writer that cannot get going (a lock a killed one left behind) fails the test here.
    while (!writer.canReadLine() && writer.state() == QProcess::Running)
        writer.waitForReadyRead(5000);
    run.wroteAtAll = writer.canReadLine();
    QThread::usleep(random.bounded(0, 25000));
    writer.kill(); // SIGKILL
    writer.waitForFinished(5000);
    for (const QByteArray &line : writer.readAllStandardOutput().split('\n')) {
        if (!line.isEmpty())
            run.finished.append(line.toLongLong());
    }
    return run;
}

PendingIdleReport owed(const char *orderId, qint64 dueAtMs)
{
    return PendingIdleReport{QString::fromLatin1(orderId), QStringLiteral("s1"), dueAtMs};
}

int idleReportsFor(const FakeHttpServer &server, const QString &orderId)
{
    return countRequests(server, "PATCH", "/orders/" + orderId.toUtf8() + "/machine-status");
}

// A backend holding device "d1" with one idle machine, taking every machine-status report.
void scriptHealthyBackend(FakeHttpServer &server)
{
    server.script("POST", "/devices/register", ScriptedAnswer::json(200, Json{{"name", "Front"}, {"id", "d1"}}));
    DeviceSerial machine = storedMachine(QStringLiteral("s1"), QStringLiteral("/dev/pts/99"));
    machine.deviceId = QStringLiteral("d1");
    server.script("GET", kMachines, ScriptedAnswer::json(200, machineList({machine})));
    server.setFallback([](const RecordedRequest &request) {
        return request.method == "PATCH" ? ScriptedAnswer::json(200, Json::object())
                                         : ScriptedAnswer::json(404, Json{{"message", "not scripted"}});
    });
}

// Files larger than `bytes` cannot be written by this process while it lives: a full disk,
// as far as the console can tell, without privileges.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN); // a write past the limit then fails instead of killing
        getrlimit(RLIMIT_FSIZE, &m_old);
        rlimit limited = m_old;
        limited.rlim_cur = bytes;
        m_active = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit() { setrlimit(RLIMIT_FSIZE, &m_old); }
    bool active() const { return m_active; }

private:
    rlimit m_old{};
    bool m_active = false;
};
} // namespace

class TestFaultsSurvived : public QObject
{
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<FakeHttpServer> server;
    QRandomGenerator random{20261215};

    QString preferencePath() const { return dir->filePath(QStringLiteral("prefs.ini")); }
    QString journalPath() const { return dir->filePath(QString::fromLatin1(IdleReportJournal::kFileName)); }

    void startConsole()
    {
        setPreferences(std::make_unique<SettingsPreferenceStore>(preferencePath()));
        consoleHttp().setBaseHostUrl(server->baseUrl());
        QCoro::waitFor(setupApp({.retryMs = kRetryMs, .machineReloadMs = 3600000, .idleReportRetryMs = kRetryMs}));
    }

private slots:
    void init()
    {
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(dir->isValid());
        server = std::make_unique<FakeHttpServer>();
        scriptHealthyBackend(*server);
        consoleNotifier().takePending();
    }
    void cleanup()
    {
        // The start-up loops and the reports in flight end before their holders go; a retry loop
        // left asleep would wake to find them gone.
        QVERIFY(tasksEnded());
        ServiceRegistry::instance().clear();
        QVERIFY(tasksEnded());
        server.reset();
        dir.reset(); // the client and the toasts went with the registry
    }

    // Killed at random moments of its writes, again and again: the preference file and the
    // journal always read whole, holding the last generation finished or the one after it,
    // and the next writer gets going at once. At the next start the journal's due reports go,
    // each once.
    void killedWhileWriting()
    {
        QElapsedTimer clock;
        clock.start();
        int rounds = 0;
        for (const char *mode : {"preferences", "journal"}) {
            QElapsedTimer modeClock;
            modeClock.start();
            const bool preferences = QByteArray(mode) == "preferences";
            const QString path = preferences ? preferencePath() : journalPath();
            qint64 stored = -1; // the generation on disk
            for (int round = 0; round < kKillRounds && (round < kLeastKillRounds || modeClock.elapsed() < kKillBudgetMs);
                 ++round, ++rounds) {
                const Run run = runAndKill(mode, path, stored + 1, random);
                QVERIFY2(run.wroteAtAll, "the writer did not get to write after the previous one was killed");
                const qint64 finished = run.finished.isEmpty() ? stored : run.finished.last();
                qint64 found = -1;
                if (preferences) {
                    QSettings file(path, QSettings::IniFormat);
                    QCOMPARE(file.status(), QSettings::NoError);
                    const std::optional<QString> text = SettingsPreferenceStore(path).getString(QString::fromLatin1(kProbeKey));
                    QVERIFY2(text, "the preference is gone");
                    const std::optional<qint64> generation = preferenceGeneration(*text);
                    QVERIFY2(generation, "a torn preference");
                    found = *generation;
                } else {
                    const IdleReportJournal::Contents contents = IdleReportJournal(path).load();
                    QCOMPARE(contents.unreadableLines, 0);
                    QVERIFY(!contents.reports.isEmpty());
                    found = contents.reports.first().orderId.section(QLatin1Char('-'), 0, 0).mid(1).toLongLong();
                    QCOMPARE(contents.reports, journalReports(found)); // one whole generation
                }
                QVERIFY2(found == finished || found == finished + 1,
                         qPrintable(QStringLiteral("generation %1 on disk after %2 finished").arg(found).arg(finished)));
                stored = found;
            }
            QVERIFY(stored >= kLeastKillRounds - 1); // each round finished one generation at least
        }
        qInfo("%d kill rounds in %lld ms", rounds, static_cast<long long>(clock.elapsed()));

        const QList<PendingIdleReport> owedReports = IdleReportJournal(journalPath()).load().reports;
        startConsole();
        QTRY_VERIFY_WITH_TIMEOUT(IdleReports::in(ServiceRegistry::instance()).pending().isEmpty(), 5000);
        for (const PendingIdleReport &report : owedReports)
            QCOMPARE(idleReportsFor(*server, report.orderId), 1);
        QCOMPARE(IdleReportJournal(journalPath()).load().reports, QList<PendingIdleReport>());
        QVERIFY(preferenceGeneration(*preferences().getString(QString::fromLatin1(kProbeKey))));
        QTRY_COMPARE(ServiceRegistry::instance().get<SerialProvider>().serials().size(), 1); // usable
    }

    // A full disk under the preference folder: writes say they failed and leave the old files
    // whole; the owed idle report still goes from memory and the failure is logged; once
    // there is room again the next writes succeed.
    void fullDiskUnderThePreferences()
    {
        startConsole();
        QVERIFY(preferences().setString(QString::fromLatin1(kProbeKey), QStringLiteral("before")));
        IdleReports &reports = IdleReports::in(ServiceRegistry::instance());
        reports.setMaxRetryInterval(4 * kRetryMs); // tried again soon once the backend is back
        server->script("PATCH", "/orders/o1/machine-status", ScriptedAnswer::json(500, Json{{"message", "busy"}}));
        reports.add(owed("o1", 0)); // stays owed while the backend refuses
        QVERIFY(server->waitForRequests(3));
        const QByteArray journalBefore = IdleReportJournal::encode(reports.pending()); // o1 as the holder keeps it
        server->script("PATCH", "/orders/o2/machine-status", ScriptedAnswer::json(200, Json::object()));
        {
            FileSizeLimit full(64);
            QVERIFY(full.active());
            QVERIFY(!preferences().setString(QString::fromLatin1(kProbeKey), preferenceText(1)));
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("idle report journal .* could not be written: write: "));
            QSignalSpy settled(&reports, &IdleReports::reportSettled);
            reports.add(owed("o2", 0));
            QVERIFY(settled.wait(3000));
            QCOMPARE(settled.first().first().toString(), QStringLiteral("o2"));
            QCOMPARE(idleReportsFor(*server, QStringLiteral("o2")), 1);
        }
        // On disk, as the next start reads it (this process's own store still holds the
        // unwritten value, to try again at its next write).
        QFile stored(preferencePath());
        QVERIFY(stored.open(QIODevice::ReadOnly));
        const QByteArray storedText = stored.readAll();
        QVERIFY(storedText.contains("\nfaultProbe=before\n"));
        QVERIFY(!storedText.contains("gen="));
        QFile journal(journalPath());
        QVERIFY(journal.open(QIODevice::ReadOnly));
        QCOMPARE(journal.readAll(), journalBefore);

        QVERIFY(preferences().setString(QString::fromLatin1(kProbeKey), QStringLiteral("after")));
        server->script("PATCH", "/orders/o1/machine-status", ScriptedAnswer::json(200, Json::object()));
        QTRY_VERIFY(reports.pending().isEmpty());
        QCOMPARE(IdleReportJournal(journalPath()).load().reports, QList<PendingIdleReport>());
        QTRY_COMPARE(ServiceRegistry::instance().get<SerialProvider>().serials().size(), 1);
    }

    // Start-up against a backend that answers garbage or too late, once, with an idle report
    // owed from before: the console keeps trying, fills its machine list once the backend
    // answers properly, tells the customer only about the failed registration, and the owed
    // report is taken exactly once. (Down, 500 and 503 are in tst_setup.)
    void startUpAgainstAMisbehavingBackend_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QString>("fault");
        QTest::newRow("registration not JSON") << QByteArray("POST") << QByteArray("/devices/register") << "not json";
        QTest::newRow("registration of another shape") << QByteArray("POST") << QByteArray("/devices/register") << "shape";
        QTest::newRow("registration too late") << QByteArray("POST") << QByteArray("/devices/register") << "late";
        QTest::newRow("machine list not JSON") << QByteArray("GET") << kMachines << "not json";
        QTest::newRow("machine list of another shape") << QByteArray("GET") << kMachines << "shape";
        QTest::newRow("machine list too late") << QByteArray("GET") << kMachines << "late";
        QTest::newRow("idle report too late") << QByteArray("PATCH") << QByteArray("/orders/o9/machine-status") << "late";
        QTest::newRow("idle report answer not JSON") << QByteArray("PATCH") << QByteArray("/orders/o9/machine-status") << "not json";
    }
    void startUpAgainstAMisbehavingBackend()
    {
        QFETCH(QByteArray, method);
        QFETCH(QByteArray, path);
        QFETCH(QString, fault);
        if (fault == "late")
            server->scriptOnce(method, path, ScriptedAnswer::noAnswer());
        else if (fault == "shape")
            server->scriptOnce(method, path, ScriptedAnswer::json(200, method == "GET" ? Json{{"items", 1}} : Json::array({1, 2})));
        else
            server->scriptOnce(method, path, ScriptedAnswer::text(200, "{\"id\": \"d1\", <html>", "application/json"));
        consoleHttp().setTransferTimeout(300);
        QVERIFY(IdleReportJournal(journalPath()).save({owed("o9", 0)}));

        startConsole();
        QTRY_COMPARE_WITH_TIMEOUT(ServiceRegistry::instance().get<SerialProvider>().serials().size(), 1, 5000);
        QTRY_VERIFY_WITH_TIMEOUT(IdleReports::in(ServiceRegistry::instance()).pending().isEmpty(), 5000);
        QCOMPARE(countRequests(*server, method, path), fault == "late" || method != "PATCH" ? 2 : 1);
        // A report whose answer is unreadable was still taken: the answer is not read.
        QCOMPARE(idleReportsFor(*server, QStringLiteral("o9")), method == "PATCH" && fault == "late" ? 2 : 1);
        QCOMPARE(countRequests(*server, "POST", "/devices/register"), method == "POST" ? 2 : 1);
        const QStringList toasts = takeErrorToasts(consoleNotifier());
        QCOMPARE(toasts.size(), method == "POST" ? 1 : 0);
        QVERIFY(ServiceRegistry::instance().get<SerialProvider>().isStatusWatchActive());
    }
};

QTEST_GUILESS_MAIN(TestFaultsSurvived)
#include "tst_faults_survived.moc"
