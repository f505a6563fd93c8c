// One shell run: how much of its output is kept, and the guard on the process-group kill.
#include "base/ShellCommand.h"

#include "AsyncTest.h"

#include <QTest>

#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

class TestShellCommand : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheHeadOfTheOutput_data()
    {
        QTest::addColumn<int>("written");
        QTest::addColumn<int>("kept");
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << 10 << 10 << false;
        QTest::newRow("exactly the limit") << 65536 << 65536 << false;
        QTest::newRow("one byte over") << 65537 << 65536 << true;
        QTest::newRow("far over") << 8000000 << 65536 << true;
    }
    void keepsTheHeadOfTheOutput()
    {
        QFETCH(int, written);
        QFETCH(int, kept);
        QFETCH(bool, cut);
        const ShellCommand command{QStringLiteral("head -c %1 /dev/zero | tr '\\0' x; echo noise >&2").arg(written), 0,
                                   65536};
        const ShellRun run = waitForTask(runShell(command));
        QCOMPARE(run.output.size(), kept);
        QCOMPARE(run.output.count('x'), kept);
        QCOMPARE(run.outputCut, cut);
        QVERIFY(!run.timedOut);
        QCOMPARE(run.exitCode, 0);
    }

    // kill(0) reaches the caller's own group and kill(-1) every process it may signal: neither
    // may come out of a process id that is not there. Tried in a child with a group of its own,
    // so that a fault takes only the child with it.
    void groupKillRefusesPidsThatAreNoProcess_data()
    {
        QTest::addColumn<bool>("ownPidNegated"); // else 0
        QTest::newRow("zero") << false;
        QTest::newRow("negative") << true;
    }
    void groupKillRefusesPidsThatAreNoProcess()
    {
        QFETCH(bool, ownPidNegated);
        const pid_t child = ::fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::setpgid(0, 0);
            // -pid negated again is the child itself: a fault would kill it.
            const bool killed = killProcessGroup(ownPidNegated ? -qint64(::getpid()) : 0);
            ::_exit(killed ? 1 : 0);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFEXITED(status), "the child was killed by its own group kill");
        QCOMPARE(WEXITSTATUS(status), 0);
    }
};

QTEST_GUILESS_MAIN(TestShellCommand)
#include "tst_shell_command.moc"
