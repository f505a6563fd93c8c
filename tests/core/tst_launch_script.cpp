#include "machines/ScriptLauncherRepo.h"

#include "AsyncTest.h"
#include "MachineFixtures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {
// Writes each argument it receives, NUL-terminated, to the file named in ARGS_OUT.
const char *kRecordArgs = "printf '%s\\0' \"$@\" > \"$ARGS_OUT\"\nexit \"${EXIT_WITH:-0}\"\n";

QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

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

    QString writeScript(const QString &name, const QByteArray &body, bool executable = false)
    {
        const QString path = m_dir.filePath(name);
        QFile file(path);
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
        QCOMPARE(config.scriptCommandLine(flags),
                 QStringLiteral("/bin/bash /opt/start.sh '--port=/dev/cu.usbserial-1' '--baud=9600' '--mode=2'"));
        QCOMPARE(config.scriptCommandLine({QStringLiteral("it's")}), QStringLiteral("/bin/bash /opt/start.sh 'it'\"'\"'s'"));
    }

    void eachFlagArrivesAsOneLiteralArgument_data()
    {
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("baud");
        QTest::newRow("plain") << QStringLiteral("/dev/cu.usbserial-1") << QStringLiteral("9600");
        QTest::newRow("space and quote") << QStringLiteral("/dev/my port's end") << QStringLiteral("abc");
        QTest::newRow("command substitution") << QStringLiteral("$(touch PWNED)") << QStringLiteral("`touch PWNED`");
        QTest::newRow("separators") << QStringLiteral("x; touch PWNED && echo") << QStringLiteral("1 | touch PWNED");
        QTest::newRow("quotes and escapes") << QStringLiteral("a\"b\\c'd''e") << QStringLiteral("$HOME ${PATH} *");
        QTest::newRow("new line") << QStringLiteral("first\ntouch PWNED") << QStringLiteral("'\n'");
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

        QCOMPARE(status, 0);
        QCOMPARE(nulSeparated(readFile(m_argsOut)),
                 QStringList({"--port=" + port, "--baud=" + baud, QStringLiteral("--mode=-2")}));
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("PWNED"))));
    }

    void exitStatusIsTheResult_data()
    {
        QTest::addColumn<int>("exitWith");
        QTest::newRow("zero") << 0;
        QTest::newRow("one") << 1;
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
        QCOMPARE(QString::fromUtf8(readFile(m_argsOut)), QStringLiteral("|") + QDir::currentPath());
    }

    void heavyOutputIsDrainedAndTheLoopStaysLive()
    {
        const QString script = writeScript(
            QStringLiteral("chatty.sh"),
            "head -c 4000000 /dev/zero | tr '\\0' x\nhead -c 4000000 /dev/zero | tr '\\0' y >&2\nsleep 0.2\nexit 1\n");
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start(5);
        QCOMPARE(waitForTask(config.launchScript({})), 1);
        QVERIFY(ticks > 0);
    }

    void launchSerialDispatchesToTheScript()
    {
        const QString script = writeScript(QStringLiteral("dispatch.sh"), kRecordArgs);
        const SerialLauncherConfig config{SerialConnectionMode::script, script, QStringLiteral("/bin/sh")};
        qputenv("EXIT_WITH", "1");
        const int result = waitForTask(config.launchSerial(SerialStartingMode{{}, 5}, machineOn("COM7", "19200")));
        QCOMPARE(result, 1);
        QCOMPARE(nulSeparated(readFile(m_argsOut)), QStringList({"--port=COM7", "--baud=19200", "--mode=5"}));
    }
};

QTEST_GUILESS_MAIN(TestLaunchScript)
#include "tst_launch_script.moc"
