// The launch method section and the two test tools of the settings screen: the script fields
// and what they store, a test send to a pseudo-terminal and to a missing port, and the
// process test with its output, its time limit and a live event loop meanwhile.
#include "MachineFixtures.h"
#include "machines/SerialRepoConfig.h"
#include "screens/LaunchSerialConfigState.h"
#include "screens/TestToolsState.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTest>

#include <csignal>

class TestTestTools : public QObject
{
    Q_OBJECT

    ConsoleFixture console;

    Toast onlyToast()
    {
        const QList<Toast> toasts = console.notifier->takePending();
        if (toasts.size() != 1)
            qFatal("expected one toast, got %d", int(toasts.size()));
        return toasts[0];
    }

private slots:
    void init() { console.setUp(); }
    void cleanup() { console.tearDown(); }

    void scriptFieldsAndUsage()
    {
        console.provider->setScriptSaveDelay(50);
        LaunchSerialConfigState section(*console.provider);
        QVERIFY(!section.scriptMode());
        section.chooseScript();
        QTRY_VERIFY(section.scriptMode());
        QVERIFY(!section.showsUsage()); // neither launcher nor path yet

        section.setCommand(QStringLiteral("/bin/bash"));
        section.onSelect(QStringLiteral("/opt/start machine.sh"));
        QCOMPARE(section.textPath(), QStringLiteral("/opt/start machine.sh")); // at once
        QVERIFY(section.scriptLauncher().isEmpty()); // stored only after the pause
        QVERIFY(console.provider->isScriptSavePending());
        QTRY_VERIFY(section.showsUsage());
        QCOMPARE(section.scriptLauncher(), QStringLiteral("/bin/bash")); // the typed launcher survived the pick
        QVERIFY(section.usageText().endsWith(QStringLiteral("/bin/bash /opt/start machine.sh --port= --baud= --mode=")));

        // A console started afresh shows the same fields.
        const QString stored = preferences().getString(SerialRepoConfig::kPreferenceKey).value_or(QString());
        QCOMPARE(stored, QStringLiteral(R"({"mode":{"mode":0},"scriptPath":"/opt/start machine.sh","scriptLauncher":"/bin/bash"})"));
        console.registry->unregister<SerialProvider>();
        auto &restarted = console.registry->registerSingleton(std::make_unique<SerialProvider>(*console.http, *console.notifier, console.devices));
        waitForTask(restarted.loadConfig());
        LaunchSerialConfigState again(restarted);
        QVERIFY(again.scriptMode());
        QCOMPARE(again.textPath(), QStringLiteral("/opt/start machine.sh"));
        QCOMPARE(again.scriptLauncher(), QStringLiteral("/bin/bash"));
    }

    void testSendToATerminalAndToAMissingPort()
    {
        PtyPair pty;
        TestSerialDataState dialog(*console.provider);
        dialog.setPort(pty.terminalPath());
        dialog.setProperty("data", QStringLiteral("42"));
        dialog.setBaudText(QStringLiteral("fast"));
        QCOMPARE(dialog.baud(), 9600);
        dialog.setBaudText(QStringLiteral("19200"));
        QCOMPARE(dialog.baud(), 19200);
        dialog.send();
        QTRY_COMPARE(console.notifier->pending().size(), 1);
        QCOMPARE(pty.readAvailable(), QByteArray("42"));
        QCOMPARE(onlyToast().title, QStringLiteral("Searial test success with 2"));

        dialog.send(); // the dialog stays: a second send goes out too
        QTRY_COMPARE(console.notifier->pending().size(), 1);
        QCOMPARE(pty.readAvailable(), QByteArray("42"));
        console.notifier->takePending();

        const QString missing = QStringLiteral("/dev/quillomat-no-such-port");
        QVERIFY(!QFileInfo::exists(missing));
        dialog.setPort(missing);
        dialog.send();
        QTRY_COMPARE(console.notifier->pending().size(), 1);
        const Toast failed = onlyToast();
        QCOMPARE(failed.type, ToastType::error);
        QCOMPARE(failed.title, QStringLiteral("Error"));
        QVERIFY(failed.description.contains(missing));

        dialog.setPort(pty.terminalPath());
        dialog.setProperty("data", QString());
        dialog.send(); // empty data is no integer: nothing is written
        QTRY_COMPARE(console.notifier->pending().size(), 1);
        QCOMPARE(onlyToast().type, ToastType::error);
        QVERIFY(pty.readAvailable(50).isEmpty());
        QCOMPARE(console.access->writtenTo.size(), 3);
    }

    void processTestShowsPidAndOutput()
    {
        TestProcessState tool(*console.notifier);
        waitForTask(tool.launchProcess(QStringLiteral("echo hello; echo oops >&2; exit 3")));
        const Toast toast = onlyToast();
        QCOMPARE(toast.type, ToastType::info);
        QVERIFY2(QRegularExpression(QStringLiteral("^PID [1-9][0-9]*$")).match(toast.title).hasMatch(),
                 qPrintable(toast.title));
        QCOMPARE(toast.description, QStringLiteral("hello\n")); // standard error and status are not shown
        QVERIFY(!tool.running());

        waitForTask(tool.launchProcess(QStringLiteral("no-such-command-quillomat")));
        const Toast notFound = onlyToast();
        QVERIFY(notFound.title.startsWith(QStringLiteral("PID ")));
        QVERIFY(notFound.description.isEmpty());
    }

    // `yes` for the whole time limit would take the console's memory, and all of it would go
    // into one toast: the head is kept and the toast says that the rest was cut.
    void processTestCutsLongOutput()
    {
        TestProcessState tool(*console.notifier);
        waitForTask(tool.launchProcess(QStringLiteral("head -c 3000000 /dev/zero | tr '\\0' x")));
        const Toast toast = onlyToast();
        QCOMPARE(toast.type, ToastType::info);
        QVERIFY(toast.title.startsWith(QStringLiteral("PID ")));
        QVERIFY2(toast.description.startsWith(QStringLiteral("The output was longer than 64 KiB; the rest was cut\nxxx")),
                 qPrintable(toast.description.left(100)));
    }

    void processTestKeepsTheLoopLiveAndStopsAtTheLimit()
    {
        TestProcessState tool(*console.notifier);
        tool.setTimeout(300);
        int ticks = 0;
        QTimer ticker;
        connect(&ticker, &QTimer::timeout, this, [&] { ++ticks; });
        ticker.start(10);
        QElapsedTimer clock;
        clock.start();
        // The shell and what it started go together: nothing is left behind to write later.
        tool.launch(QStringLiteral("sleep 20 & sleep 20; echo late"));
        QVERIFY(tool.running());
        QTRY_VERIFY_WITH_TIMEOUT(!tool.running(), 5000);
        QVERIFY(clock.elapsed() < 5000);
        QVERIFY2(ticks >= 10, "the event loop stalled while the command ran");
        const Toast toast = onlyToast();
        QCOMPARE(toast.type, ToastType::error);
        QCOMPARE(toast.description, QStringLiteral("The process took too long and was stopped"));
        const qint64 pid = toast.title.mid(4).toLongLong();
        QVERIFY(pid > 0);
        QTRY_COMPARE(::kill(-pid_t(pid), 0), -1); // the whole group is gone
    }
};

QTEST_GUILESS_MAIN(TestTestTools)
#include "tst_test_tools.moc"
