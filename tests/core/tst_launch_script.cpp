/*
 * Runs real shell scripts through the launcher configuration and checks the arguments they
 * receive, the status that comes back, and what happens to launches that are refused or hang. Most
 * cases write a small script into a temporary directory, launch it and read back the file it
 * wrote. The scripts learn that file's name from ARGS_OUT, set once in initTestCase(), and the
 * recording script takes its exit status from EXIT_WITH. Before each case or row init() deletes
 * the file and unsets EXIT_WITH, so a file found afterwards was written by that row's script.
 */
#include "machines/ScriptLauncherRepo.h"
#include "machines/SerialLaunch.h"

#include "AsyncTest.h"
#include "MachineFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QScopeGuard>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {
// Writes each argument it receives, NUL-terminated, to the file named in ARGS_OUT.
const char *kRecordArgs = "printf '%s\\0' \"$@\" > \"$ARGS_OUT\"\nexit \"${EXIT_WITH:-0}\"\n";

// Gives empty bytes for a file that cannot be opened, the same as for an empty one; a case that
// must know whether the script ran checks that the file exists.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each argument ends in a NUL, so splitting yields one empty part too many: "a", NUL, "b", NUL
// gives "a", "b" and "". Only that last part is dropped, which keeps empty arguments in between.
QStringList nulSeparated(const QByteArray &bytes)
{
    QStringList parts;
    for (const QByteArray &part : bytes.split('\0'))
        parts.append(QString::fromUtf8(part));
    parts.removeLast(); // after the last terminator
    return parts;
}
} // namespace

class TestLaunchScript : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_dir;
    QString m_argsOut;

    // Writes the script with a #!/bin/sh line in front, which matters when it is run without a
    // launcher. The execute permission is added only on request, since a launcher merely reads the
    // file.
    QString writeScript(const QString &name, const QByteArray &body, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
        // QVERIFY returns without a value and so cannot be used in a function that returns a
        // QString.
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(path));
        file.write("#!/bin/sh\n" + body);
        file.close();
        if (executable)
            file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        return path;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_argsOut = m_dir.filePath(QStringLiteral("args"));
        // Child processes inherit the environment, which is how the scripts get the name.
        qputenv("ARGS_OUT", m_argsOut.toLocal8Bit());
    }

    void init()
    {
        QFile::remove(m_argsOut);
        qunsetenv("EXIT_WITH");
    }

    void commandLineQuotesEachFlag()
    {
        const SerialLauncherConfig config{SerialConnectionMode::script, QStringLiteral("/opt/start.sh"),
                                          QStringLiteral("/bin/bash")};
        const QStringList flags = ScriptLauncherRepo::serialPortsAndStartModeWithFlags(
            machineOn(QStringLiteral("/dev/cu.usbserial-1"), QStringLiteral("9600")), SerialStartingMode{{}, 2});
        // The flags are quoted even when they hold nothing special to the shell.
        QCOMPARE(config.scriptCommandLine(flags),
                 QStringLiteral("/bin/bash /opt/start.sh '--port=/dev/cu.usbserial-1' '--baud=9600' '--mode=2'"));
        // A single quote cannot stand inside single quotes, so the quoting closes, adds the quote
        // within double quotes and opens again: 'it', then "'", then 's'.
        QCOMPARE(config.scriptCommandLine({QStringLiteral("it's")}), QStringLiteral("/bin/bash /opt/start.sh 'it'\"'\"'s'"));
    }

    void eachFlagArrivesAsOneLiteralArgument_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::newRow("plain") << QStringLiteral("/dev/cu.usbserial-1") << QStringLiteral("9600");
        QTest::newRow("space and quote") << QStringLiteral("/dev/my port's end") << QStringLiteral("abc");
        // Were the flags to reach the shell unquoted, this row and the next would create the file
        // PWNED, whose absence is checked at the end.
        QTest::newRow("command substitution") << QStringLiteral("$(touch PWNED)") << QStringLiteral("`touch PWNED`");
        QTest::newRow("separators") << QStringLiteral("x; touch PWNED && echo") << QStringLiteral("1 | touch PWNED");
        QTest::newRow("quotes and escapes") << QStringLiteral("a\"b\\c'd''e") << QStringLiteral("$HOME ${PATH} *");
        // Empty values must still arrive as "--port=" and "--baud=", not vanish from the list.
        QTest::newRow("empty") << QString() << QString();
    }
    void eachFlagArrivesAsOneLiteralArgument()
    {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QDir::setCurrent(m_dir.path()); // where an injected "touch PWNED" would land
        const QString script = writeScript(QStringLiteral("record.sh"), kRecordArgs);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/bash")};

        const int status = waitForTask(ScriptLauncherRepo().startScript(config, machineOn(port, baud), SerialStartingMode{{}, -2}));

        // EXIT_WITH is unset here, so the recording script ends with its default of 0.
        QCOMPARE(status, 0);
        QCOMPARE(nulSeparated(readFile(m_argsOut)),
                 QStringList({"--port=" + port, "--baud=" + baud, QStringLiteral("--mode=-2")}));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("PWNED"))));
    }

    // A NUL would end the shell's text early (an open quote: status 2, "started"); a line break
    // or an escape has no place in a device path or a baud rate either.
    void controlCharactersRefuseTheLaunch_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::addColumn<QString>("named"); // what the refusal names
        QTest::newRow("NUL in the port") << QStringLiteral("/dev/ttyUSB0") + QChar(0) + QStringLiteral("x")
                                         << QStringLiteral("9600") << QStringLiteral("--port U+0000");
        QTest::newRow("new line in the port") << QStringLiteral("first\ntouch PWNED") << QStringLiteral("9600")
                                              << QStringLiteral("--port U+000a");
        QTest::newRow("escape in the baud") << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("96\x1b[2J00")
                                            << QStringLiteral("--baud U+001b");
        QTest::newRow("DEL in the baud") << QStringLiteral("/dev/ttyUSB0") << QStringLiteral("9600\x7f")
                                         << QStringLiteral("--baud U+007f");
        // U+0085 lies beyond ASCII, so a check that stopped at DEL would let it pass.
        QTest::newRow("C1 next line in the port") << QStringLiteral("/dev/tty\u0085S1") << QStringLiteral("9600")
                                                  << QStringLiteral("--port U+0085");
    }
    void controlCharactersRefuseTheLaunch()
    {
        QFETCH(QString, port);
        QFETCH(QString, baud);
        QFETCH(QString, named);
        QDir::setCurrent(m_dir.path());
        qputenv("EXIT_WITH", "1"); // it would say "started", had it run
        const QString script = writeScript(QStringLiteral("refused.sh"), kRecordArgs);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};

        // The refusal comes out of the task as invalid_argument, so the caller gets no exit status
        // that could be read as "started".
        const auto error = waitForError<std::invalid_argument>(
            launchSerial(config, SerialStartingMode{{}, 1}, machineOn(port, baud)));

        QVERIFY(error);
        const QString reason = QString::fromUtf8(error->what());
        // The column holds the flag and the code point separated by a space; the message must
        // contain both, in whatever wording.
        for (const QString &word : named.split(' '))
            QVERIFY2(reason.contains(word), qPrintable(reason));
        QVERIFY(!QFile::exists(m_argsOut)); // the script never ran
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("PWNED"))));
    }

    // A script that never ends is stopped at the limit with everything it started, and the
    // launch fails rather than waiting for ever.
    void hungScriptIsStoppedWithItsGroup()
    {
        // Long enough for the script to note its process ids on a loaded machine.
        SerialLauncherConfig::setScriptTimeLimitMs(1000);
        // The limit is static, so it is put back for the later cases even when a check below
        // fails.
        const auto restore = qScopeGuard(
            [] { SerialLauncherConfig::setScriptTimeLimitMs(SerialLauncherConfig::buildScriptTimeLimitMs()); });
        // Notes $$, the script's own process id, and $!, that of the background sleep, before it
        // hangs in the second sleep.
        const QString script = writeScript(QStringLiteral("hung.sh"),
                                           "sleep 30 &\necho $$ $! > \"$ARGS_OUT\"\nsleep 30\nexit 1\n");
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};

        const auto error = waitForError<std::runtime_error>(config.launchScript({}));

        QVERIFY(error);
        QVERIFY2(QString::fromUtf8(error->what()).contains(QStringLiteral("1000 ms")), error->what());
        // The script and what it left running in the background are both gone.
        const QList<QByteArray> pids = readFile(m_argsOut).trimmed().split(' ');
        QCOMPARE(pids.size(), 2);
        for (const QByteArray &pid : pids) {
            // Text that is no number converts to 0, and kill() takes 0 as the caller's whole
            // process group, so the probe below would say nothing about the script.
            QVERIFY(pid.toInt() > 0);
            // Signal 0 sends nothing and only asks whether the process exists; -1 means it is
            // gone. The check is repeated because a stopped process can stay listed for a moment
            // until it is reaped.
            QTRY_COMPARE(::kill(pid_t(pid.toInt()), 0), -1);
        }
    }

    void exitStatusIsTheResult_data()
    {
        QTest::addColumn<int>("exitWith");
        QTest::newRow("zero") << 0;
        QTest::newRow("one") << 1;
        // The status comes back as it is, not reduced to 0 or 1; launchScript() does not judge
        // whether the machine started.
        QTest::newRow("high") << 42;
    }
    void exitStatusIsTheResult()
    {
        QFETCH(int, exitWith);
        qputenv("EXIT_WITH", QByteArray::number(exitWith)); // the environment is handed on
        const QString script = writeScript(QStringLiteral("exit.sh"), kRecordArgs);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        QCOMPARE(waitForTask(config.launchScript({QStringLiteral("--mode=1")})), exitWith);
    }

    void runsWithoutLauncherWhenTheScriptIsExecutable()
    {
        // With no launcher the shell runs the file itself, which takes both the execute permission
        // and the #!/bin/sh line.
        const QString script = writeScript(QStringLiteral("direct.sh"), kRecordArgs, true);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QString()};
        QCOMPARE(waitForTask(config.launchScript({QStringLiteral("--port=p")})), 0);
        QCOMPARE(nulSeparated(readFile(m_argsOut)), QStringList({"--port=p"}));
    }

    void inputIsClosedAndDirectoryInherited()
    {
        QDir::setCurrent(m_dir.path());
        // Without closed input `cat` would wait for ever.
        const QString script = writeScript(QStringLiteral("stdin.sh"),
                                           "input=$(cat)\nprintf '%s|%s' \"$input\" \"$(pwd)\" > \"$ARGS_OUT\"\nexit 3\n");
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        QCOMPARE(waitForTask(config.launchScript({})), 3);
        // Nothing stands before the bar because cat met the end of its input at once; after it
        // comes the directory the script inherited.
        QCOMPARE(QString::fromUtf8(readFile(m_argsOut)), QStringLiteral("|") + QDir::currentPath());
    }

    void heavyOutputIsDrainedAndTheLoopStaysLive()
    {
        // About 4 MB to each of the two outputs is far more than a pipe holds, so the script would
        // block for good if either were left unread. The short sleep leaves time for the 5 ms
        // ticker to fire.
        const QString script = writeScript(
            QStringLiteral("chatty.sh"),
            "head -c 4000000 /dev/zero | tr '\\0' x\nhead -c 4000000 /dev/zero | tr '\\0' y >&2\nsleep 0.2\nexit 1\n");
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(5);
        QCOMPARE(waitForTask(config.launchScript({})), 1);
        // The ticker fires only when the event loop runs, so a single tick shows that waiting for
        // the script did not block it.
        QVERIFY(ticks > 0);
    }

    void launchSerialDispatchesToTheScript()
    {
        const QString script = writeScript(QStringLiteral("dispatch.sh"), kRecordArgs);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        qputenv("EXIT_WITH", "1");
        // The port need not exist: for a script the port and baud are only text to hand on, and
        // the result is the script's exit status.
        const int result = waitForTask(launchSerial(config, SerialStartingMode{{}, 5}, machineOn("COM7", "19200")));
        QCOMPARE(result, 1);
        QCOMPARE(nulSeparated(readFile(m_argsOut)), QStringList({"--port=COM7", "--baud=19200", "--mode=5"}));
    }
};

QTEST_GUILESS_MAIN(TestLaunchScript)
#include "tst_launch_script.moc"
