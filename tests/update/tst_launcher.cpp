// The launcher as the kiosk's unit runs it (deploy/quillomat.service's command line), with the
// stand-in console: what it does when a build does not come up, when the wall clock jumps, when
// a new build brings its own launcher, and how it keeps systemd's watchdog fed while a console
// starts.
#include "FakeServiceManager.h"
#include "Kiosk.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <csignal>
#include <unistd.h>

using namespace kiosk;

namespace {

constexpr int kWaitMs = 30000;

// The process id the stand-in console printed when it started.
qint64 consolePid(const Log &log, const QString &version)
{
    const QRegularExpression started(QStringLiteral("Probe build %1 started, process (\\d+)")
                                         .arg(QRegularExpression::escape(version)));
    QRegularExpressionMatchIterator it = started.globalMatch(log.text());
    qint64 pid = 0;
    while (it.hasNext())
        pid = it.next().captured(1).toLongLong();
    return pid;
}

} // namespace

class TestLauncher : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(launcherBinary()).isExecutable(), "QUILLOMAT_LAUNCHER is not set");
        QVERIFY(!unitCommand(QStringLiteral("/home")).isEmpty());
    }

    // A first install whose only build comes up too slowly (a late display) has nothing to go
    // back to: it is started again and again, the pause doubling up to the longest one, until it
    // comes up.
    void keepsStartingABuildItCannotRollBack()
    {
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), /*neverHealthy=*/true}));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.installLauncher());
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {"--health-timeout", "0.3", "--retry-pause", "0.1", "--longest-retry-pause", "0.4"});
        const QString pause = QStringLiteral("no healthy build to go back to; starting it again in %1 s");
        QTRY_VERIFY_WITH_TIMEOUT(log.count(pause.arg(QStringLiteral("0.4"))) >= 2, kWaitMs);
        QCOMPARE(log.count(pause.arg(QStringLiteral("0.1"))), 1);
        QCOMPARE(log.count(pause.arg(QStringLiteral("0.2"))), 1);
        QVERIFY(!log.says(pause.arg(QStringLiteral("0.8"))));
        QVERIFY(log.count(QStringLiteral("Probe build 1.0.0+0 started")) >= 6);

        // The display is there now: the next start comes up and the counting ends.
        QVERIFY(QFile::remove(kiosk.versionFolder(QStringLiteral("1.0.0+0/NEVER_HEALTHY"))));
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("build 1.0.0+0 is healthy")), kWaitMs);
        QVERIFY(!QFileInfo::exists(kiosk.path(QStringLiteral("state/tries/1.0.0+0"))));
        QVERIFY(!QFileInfo::exists(kiosk.path(QStringLiteral("state/bad-versions"))));
        stop(unit);
    }

    // The health timer measures time passed, whatever NTP does to the wall clock meanwhile.
    void healthTimerIgnoresWallClockJumps_data()
    {
        QTest::addColumn<int>("jumpSeconds");
        QTest::addColumn<bool>("comesUp");
        QTest::addColumn<QString>("healthTimeout");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("never");
        QTest::newRow("a day forward: a slow start is not cut short")
            << 86400 << true << "30" << "build 1.0.0+0 is healthy" << "did not report a healthy start";
        QTest::newRow("a day back: a hanging start is still counted")
            << -86400 << false << "1" << "did not report a healthy start within 1 s (1 of 3)" << "is healthy";
    }
    void healthTimerIgnoresWallClockJumps()
    {
        QFETCH(int, jumpSeconds);
        QFETCH(bool, comesUp);
        QFETCH(QString, healthTimeout);
        QFETCH(QString, expected);
        QFETCH(QString, never);
        Folder kiosk;
        const QString go = kiosk.scratch(QStringLiteral("display-ready"));
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), !comesUp, go}));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.installLauncher());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("LD_PRELOAD"), qEnvironmentVariable("QUILLOMAT_WALL_CLOCK_JUMP_LIB"));
        environment.insert(QStringLiteral("QUILLOMAT_WALL_CLOCK_JUMP"), QString::number(jumpSeconds));
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {"--health-timeout", healthTimeout}, environment);
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build 1.0.0+0 started")), kWaitMs);
        QVERIFY(writeFile(go, {}));
        QTRY_VERIFY_WITH_TIMEOUT(log.says(expected), kWaitMs);
        stop(unit);
        QVERIFY2(!log.says(never), qPrintable(log.text()));
    }

    // The unit runs the launcher from outside every build. A new build's launcher is adopted
    // once that build came up; a build that never comes up, its launcher broken, is still rolled
    // back by the one in place.
    void launcherOfAHealthyBuildTakesOverOthersNever_data()
    {
        QTest::addColumn<bool>("newComesUp");
        QTest::addColumn<QString>("runningAfter");
        QTest::newRow("new build comes up") << true << "1.1.0+0";
        QTest::newRow("new build never comes up, its launcher broken") << false << "1.0.0+0";
    }
    void launcherOfAHealthyBuildTakesOverOthersNever()
    {
        QFETCH(bool, newComesUp);
        QFETCH(QString, runningAfter);
        Folder kiosk;
        // As the updater leaves it: previous is the build that was running, current the new one.
        const QByteArray newLauncher = newComesUp ? readFile(launcherBinary()) + "\n# the launcher of 1.1.0+0\n"
                                                  : QByteArray("#!/bin/sh\nexit 1\n");
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, {}, {}, /*knownHealthy=*/true}));
        QVERIFY(kiosk.add({QStringLiteral("1.1.0+0"), !newComesUp, {}, newLauncher}));
        QVERIFY(kiosk.link(QStringLiteral("previous"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        const QByteArray installed = readFile(kiosk.path(QStringLiteral("bin/quillomat-launch")));

        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {"--health-timeout", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build %1 is up").arg(runningAfter)), kWaitMs);
        QCOMPARE(kiosk.currentLink(), kiosk.versionFolder(runningAfter));
        if (newComesUp) {
            const QString adopted = kiosk.path(QStringLiteral("bin/quillomat-launch.adopted"));
            QTRY_COMPARE_WITH_TIMEOUT(readFile(adopted), newLauncher, kWaitMs);
            QVERIFY(QFileInfo(adopted).isExecutable());
        } else {
            QVERIFY(log.says(QStringLiteral("rolled back from build 1.1.0+0 to 1.0.0+0")));
        }
        stop(unit);
        QCOMPARE(unit.exitStatus(), QProcess::NormalExit);

        // The unit starts again (a power cut, a log-in): it runs the launcher now in place.
        QProcess again;
        Log againLog(again);
        kiosk.startUnit(again, {"--health-timeout", "1"});
        QTRY_VERIFY_WITH_TIMEOUT(againLog.says(QStringLiteral("Probe build %1 is up").arg(runningAfter)), kWaitMs);
        stop(again);
        QCOMPARE(againLog.says(QStringLiteral("handing over to the adopted launcher")), newComesUp);
        QCOMPARE(readFile(kiosk.path(QStringLiteral("bin/quillomat-launch"))), installed);
    }

    // A launcher is adopted only once it read the unit's arguments and the kiosk's state without
    // fault; one that passes that check and then fails to start is handed the kiosk twice, then
    // the installed launcher runs it again. The unit is started again as systemd does.
    void launcherThatCannotRunTheKioskIsNotKept_data()
    {
        QTest::addColumn<QByteArray>("launcher");
        QTest::addColumn<QString>("said");
        QTest::addColumn<bool>("adopted");
        QTest::newRow("fails its self-check") << QByteArray("#!/bin/sh\nexit 2\n")
                                              << "failed its self-check (exit status 2); keeping the one in place" << false;
        QTest::newRow("passes it, then fails to start")
            << QByteArray("#!/bin/sh\n[ \"$1\" = --self-check ] && exit 0\nexit 3\n")
            << "was started 2 times without running a build; running the installed launcher instead" << true;
    }
    void launcherThatCannotRunTheKioskIsNotKept()
    {
        QFETCH(QByteArray, launcher);
        QFETCH(QString, said);
        QFETCH(bool, adopted);
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.1.0+0"), false, {}, launcher}));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        QString all;
        {
            QProcess unit;
            Log log(unit);
            kiosk.startUnit(unit);
            QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("build 1.1.0+0 is healthy")), kWaitMs);
            QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("self-check")) || log.says(QStringLiteral("is now")), kWaitMs);
            stop(unit);
            all += log.text();
        }
        QCOMPARE(QFileInfo::exists(kiosk.path(QStringLiteral("bin/quillomat-launch.adopted"))), adopted);
        bool up = false;
        for (int start = 0; start <= 3 && !up; ++start) {
            QProcess unit;
            Log log(unit);
            kiosk.startUnit(unit);
            QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build 1.1.0+0 is up")) || unit.state() == QProcess::NotRunning,
                                     kWaitMs);
            up = log.says(QStringLiteral("Probe build 1.1.0+0 is up"));
            stop(unit);
            all += log.text();
        }
        QVERIFY2(up, qPrintable(all));
        QVERIFY2(all.contains(said), qPrintable(all));
    }

    // Each start of a build not yet proven is counted before it begins: a power cut or a frozen
    // computer during three tries (launcher and console killed at once) sends the fourth start back.
    void countsEachTryBeforeItStarts()
    {
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, {}, {}, /*knownHealthy=*/true}));
        QVERIFY(kiosk.add({QStringLiteral("1.1.0+0"), false, kiosk.scratch(QStringLiteral("never"))}));
        QVERIFY(kiosk.link(QStringLiteral("previous"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        for (int attempt = 1; attempt <= 3; ++attempt) {
            QProcess unit;
            Log log(unit);
            kiosk.startUnit(unit);
            QTRY_VERIFY_WITH_TIMEOUT(consolePid(log, QStringLiteral("1.1.0+0")) > 0, kWaitMs);
            unit.kill();
            QVERIFY(unit.waitForFinished(kWaitMs));
            QCOMPARE(::kill(pid_t(consolePid(log, QStringLiteral("1.1.0+0"))), SIGKILL), 0);
            QVERIFY(log.says(QStringLiteral("attempt %1").arg(attempt)));
        }
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit);
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build 1.0.0+0 is up")), kWaitMs);
        stop(unit);
        QVERIFY(log.says(QStringLiteral("rolled back from build 1.1.0+0 to 1.0.0+0")));
        QVERIFY(!log.says(QStringLiteral("Probe build 1.1.0+0 started")));
        QCOMPARE(readFile(kiosk.path(QStringLiteral("state/bad-versions"))), QByteArray("1.1.0+0\n"));
    }

    // A build that draws and then falls over is not healthy: a crash during its probation counts
    // as a failed try, and a proven build that crashes again and again goes back all the same.
    void buildThatKeepsCrashingGoesBack_data()
    {
        QTest::addColumn<bool>("proven");
        QTest::addColumn<QString>("said");
        QTest::newRow("crashes during its probation") << false << "ended during its probation (3 of 3)";
        QTest::newRow("proven, then crashes over and over") << true << "crashed 5 times within 10 minutes";
    }
    void buildThatKeepsCrashingGoesBack()
    {
        QFETCH(bool, proven);
        QFETCH(QString, said);
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, {}, {}, /*knownHealthy=*/true}));
        Build crashing{QStringLiteral("1.1.0+0"), false, {}, {}, proven};
        crashing.crashWhenUp = true;
        QVERIFY(kiosk.add(crashing));
        QVERIFY(kiosk.link(QStringLiteral("previous"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {"--probation", "60"});
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build 1.0.0+0 is up")), 2 * kWaitMs);
        stop(unit);
        QVERIFY2(log.says(said), qPrintable(log.text()));
        QVERIFY(log.says(QStringLiteral("rolled back from build 1.1.0+0 to 1.0.0+0")));
        QCOMPARE(kiosk.currentLink(), kiosk.versionFolder(QStringLiteral("1.0.0+0")));
        QCOMPARE(readFile(kiosk.path(QStringLiteral("state/bad-versions"))), QByteArray("1.1.0+0\n"));
    }

    // A `current` the launcher cannot use does not leave the kiosk dark: a trailing slash is read
    // through, a missing build falls back to `previous`, then to the newest proven build, and a
    // build whose program is gone is rolled back.
    void findsABuildWhenCurrentCannotBeUsed_data()
    {
        QTest::addColumn<QString>("currentText");
        QTest::addColumn<QString>("previous");
        QTest::addColumn<bool>("programGone");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QByteArray>("bad");
        QTest::newRow("trailing slash") << "versions/1.1.0+0/" << "1.0.0+0" << false << "1.1.0+0" << QByteArray();
        QTest::newRow("missing build") << "versions/2.0.0+0" << "1.0.0+0" << false << "1.0.0+0" << QByteArray();
        QTest::newRow("missing build, no previous") << "versions/2.0.0+0" << "" << false << "1.1.0+0" << QByteArray();
        QTest::newRow("program gone") << "versions/1.1.0+0" << "1.0.0+0" << true << "1.0.0+0"
                                      << QByteArray("1.1.0+0\n");
    }
    void findsABuildWhenCurrentCannotBeUsed()
    {
        QFETCH(QString, currentText);
        QFETCH(QString, previous);
        QFETCH(bool, programGone);
        QFETCH(QString, runs);
        QFETCH(QByteArray, bad);
        Folder kiosk;
        for (const char *version : {"0.9.0+0", "1.0.0+0", "1.1.0+0"})
            QVERIFY(kiosk.add({QString::fromLatin1(version), false, {}, {}, /*knownHealthy=*/true}));
        if (programGone)
            QVERIFY(QFile::remove(kiosk.versionFolder(QStringLiteral("1.1.0+0/bin/quillomat"))));
        if (!previous.isEmpty())
            QVERIFY(kiosk.link(QStringLiteral("previous"), previous));
        QVERIFY(kiosk.linkAs(QStringLiteral("current"), currentText));
        QVERIFY(kiosk.installLauncher());
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit);
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("Probe build %1 is up").arg(runs)), kWaitMs);
        stop(unit);
        QCOMPARE(QFileInfo(kiosk.currentLink()).canonicalFilePath(),
                 QFileInfo(kiosk.versionFolder(runs)).canonicalFilePath());
        QCOMPARE(readFile(kiosk.path(QStringLiteral("state/bad-versions"))), bad);
    }

    // The roll-back is recorded on disk before the switch, or there is none: with the record
    // unwritten, the next update check would install the bad build again, for ever.
    void noRollBackWithoutItsRecord_data()
    {
        QTest::addColumn<bool>("fullDisk");
        QTest::newRow("a folder in the way") << false;
        QTest::newRow("a full disk") << true;
    }
    void noRollBackWithoutItsRecord()
    {
        QFETCH(bool, fullDisk);
        if (fullDisk && !QFileInfo::exists(QStringLiteral("/dev/full")))
            QSKIP("no /dev/full here");
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, {}, {}, /*knownHealthy=*/true}));
        QVERIFY(kiosk.add({QStringLiteral("1.1.0+0"), /*neverHealthy=*/true}));
        QVERIFY(kiosk.link(QStringLiteral("previous"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        const QString record = kiosk.path(QStringLiteral("state/bad-versions"));
        QVERIFY(QDir().mkpath(fullDisk ? kiosk.path(QStringLiteral("state")) : record));
        QVERIFY(!fullDisk || QFile::link(QStringLiteral("/dev/full"), record));
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {"--health-timeout", "0.3", "--retry-pause", "0.1"});
        const QString refused = QStringLiteral("build 1.1.0+0: cannot record it in %1").arg(record);
        QTRY_VERIFY_WITH_TIMEOUT(log.count(refused) >= 2, kWaitMs);
        stop(unit);
        QVERIFY(!log.says(QStringLiteral("rolled back from")));
        QVERIFY(!log.says(QStringLiteral("Probe build 1.0.0+0 started")));
        QCOMPARE(kiosk.currentLink(), kiosk.versionFolder(QStringLiteral("1.1.0+0")));
    }

    // The unit confines what it can, and systemd reads every line of it without a complaint
    // (an unknown key or a bad value is only a warning to systemd: the unit would run without it).
    void unitConfinesWhatItCan()
    {
        const QByteArray unit = readFile(qEnvironmentVariable("QUILLOMAT_SOURCE_DIR") + QStringLiteral("/deploy/quillomat.service"));
        for (const char *line : {"NoNewPrivileges=yes", "ProtectSystem=full", "PrivateTmp=yes", "MemoryMax=", "TasksMax="})
            QVERIFY2(unit.contains('\n' + QByteArray(line)), line);
        const QString analyze = QStandardPaths::findExecutable(QStringLiteral("systemd-analyze"));
        if (analyze.isEmpty())
            QSKIP("systemd-analyze is not installed");
        Folder kiosk;
        QVERIFY(kiosk.installLauncher());
        const QString home = QFileInfo(kiosk.root()).path();
        const QString copy = kiosk.scratch(QStringLiteral("quillomat.service"));
        QVERIFY(writeFile(copy, QByteArray(unit).replace("%h", QFile::encodeName(home))));
        const QString runtime = kiosk.scratch(QStringLiteral("runtime"));
        QVERIFY(QDir().mkpath(runtime));
        QVERIFY(QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        QProcess verify;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
        verify.setProcessEnvironment(environment);
        verify.setProcessChannelMode(QProcess::MergedChannels);
        verify.start(analyze, {QStringLiteral("verify"), QStringLiteral("--user"), copy});
        QVERIFY(verify.waitForFinished(60000));
        const QString said = QString::fromUtf8(verify.readAll());
        QVERIFY2(verify.exitCode() == 0, qPrintable(said));
        QVERIFY2(!said.contains(QStringLiteral("quillomat.service")), qPrintable(said));
    }

    // A new build that starts slowly after an update: the launcher keeps systemd's watchdog fed
    // until the console sends its own first notification; from then on only the console's pings
    // count, so a console that freezes is still caught.
    void feedsTheWatchdogUntilTheConsoleNotifies()
    {
        Folder kiosk;
        const QString go = kiosk.scratch(QStringLiteral("screens-built"));
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, {}, {}, /*knownHealthy=*/true}));
        QVERIFY(kiosk.add({QStringLiteral("1.1.0+0"), false, go}));
        QVERIFY(kiosk.link(QStringLiteral("previous"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.1.0+0")));
        QVERIFY(kiosk.installLauncher());
        constexpr int watchdogMs = 2000;
        FakeServiceManager manager(kiosk.scratch(QStringLiteral("notify")), watchdogMs);
        QVERIFY(manager.bound());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NOTIFY_SOCKET"), kiosk.scratch(QStringLiteral("notify")));
        environment.insert(QStringLiteral("WATCHDOG_USEC"), QString::number(watchdogMs * 1000));
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {}, environment);

        // Still building its screens: the pings go on without it.
        QTRY_VERIFY_WITH_TIMEOUT(manager.pings() >= 3, kWaitMs);
        QVERIFY(!manager.ready());
        QVERIFY(log.says(QStringLiteral("Probe build 1.1.0+0 started")));
        QVERIFY(writeFile(go, {}));
        QTRY_VERIFY_WITH_TIMEOUT(manager.ready(), kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(log.says(QStringLiteral("build 1.1.0+0 is healthy")), kWaitMs);

        // The screen freezes: nobody pings for it.
        const qint64 console = consolePid(log, QStringLiteral("1.1.0+0"));
        QVERIFY(console > 0);
        const int expiredBefore = manager.expired();
        QCOMPARE(::kill(pid_t(console), SIGSTOP), 0);
        QTRY_VERIFY_WITH_TIMEOUT(manager.expired() > expiredBefore, kWaitMs);
        ::kill(pid_t(console), SIGCONT);
        stop(unit);
    }

    // The launcher feeds the watchdog only while a console starts: a known build that hangs
    // before its first notification is started again when the watchdog time is up, as systemd
    // would, and the start is not counted against it.
    void restartsAKnownBuildThatNeverNotifies()
    {
        Folder kiosk;
        QVERIFY(kiosk.add({QStringLiteral("1.0.0+0"), false, kiosk.scratch(QStringLiteral("never")), {},
                           /*knownHealthy=*/true}));
        QVERIFY(kiosk.link(QStringLiteral("current"), QStringLiteral("1.0.0+0")));
        QVERIFY(kiosk.installLauncher());
        FakeServiceManager manager(kiosk.scratch(QStringLiteral("notify")), 1000);
        QVERIFY(manager.bound());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("NOTIFY_SOCKET"), kiosk.scratch(QStringLiteral("notify")));
        environment.insert(QStringLiteral("WATCHDOG_USEC"), QStringLiteral("1000000"));
        QProcess unit;
        Log log(unit);
        kiosk.startUnit(unit, {}, environment);
        const QString again = QStringLiteral("did not notify the service manager within the watchdog time; starting it again");
        QTRY_VERIFY_WITH_TIMEOUT(log.count(again) >= 2, kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(log.count(QStringLiteral("Probe build 1.0.0+0 started")) >= 3, kWaitMs);
        stop(unit);
        QVERIFY(!log.says(QStringLiteral("did not report a healthy start")));
        QVERIFY(!QFileInfo::exists(kiosk.path(QStringLiteral("state/tries/1.0.0+0"))));
    }
};

QTEST_GUILESS_MAIN(TestLauncher)
#include "tst_launcher.moc"
