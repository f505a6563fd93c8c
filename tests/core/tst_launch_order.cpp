// Starting a paid order's machine: the lookups in the held machine list and the launch result.
#include "base/PreferenceStore.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "machines/NoSuchElementError.h"
#include "machines/SerialExt.h"
#include "machines/SerialProvider.h"
#include "machines/LaunchOutcomeUnknown.h"
#include "orders/OrderExt.h"

#include "MachineFixtures.h"
#include "PtySerialPortAccess.h"

#include <QFile>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {
LanguageObject named(const char *name, const char *language)
{
    return LanguageObject{QString::fromUtf8(name), QString::fromLatin1(language)};
}
} // namespace

// Each case begins with one held machine, "s1", whose port is the pseudo-terminal in pty. An
// in-app start therefore shows as bytes read from pty, and a script start as the bool made from
// its exit status.
class TestLaunchOrder : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    // References to the fixture's own pointers, so they follow whatever the fixture holds at the
    // moment; they come after console because they are initialised from it.
    std::unique_ptr<FakeHttpServer> &server = console.server;
    SerialProvider *&provider = console.provider;
    PtyPair *pty = nullptr;

    OrderObject orderFor(const QString &serialId, qint64 startingValue)
    {
        OrderObject order;
        order.serialId = serialId;
        order.startingModeValue = startingValue;
        return order;
    }

    // Writes the body to start.sh and saves a config that runs it, so the next order launch uses
    // the script. With /bin/sh as launcher the file needs no execute permission.
    void useScript(const QByteArray &body)
    {
        const QString path = console.dir.filePath(QStringLiteral("start.sh"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(body);
        file.close();
        waitForTask(provider->saveConfig(SerialLauncherConfig{SerialConnectionMode::script, path, QStringLiteral("/bin/sh")}));
    }

    // The backend's machine list: "s1" on the pseudo-terminal, and any more ids on it too.
    ScriptedAnswer machinesAnswer(const QStringList &more = {}) const
    {
        // Two modes share the value 3 under different names, which lets firstMatchingModeIsUsed()
        // see which one was picked.
        const QList<SerialStartingMode> modes{SerialStartingMode{{named("Cold", "en")}, 2},
                                              SerialStartingMode{{named("Hot", "en")}, 3},
                                              SerialStartingMode{{named("Hot again", "en")}, 3}};
        QList<DeviceSerial> machines{storedMachine("s1", pty->terminalPath(), true, "idle", modes)};
        for (const QString &id : more)
            machines.append(storedMachine(id, pty->terminalPath(), true, "idle", modes));
        return ScriptedAnswer::json(200, machineList(machines));
    }

    // Counts the requests for the machine list so far. The load in init() is one of them, so a
    // count of 2 means exactly one load within the case.
    int machineLoads() const
    {
        return int(std::count_if(server->requests().cbegin(), server->requests().cend(),
                                 [](const RecordedRequest &request) { return request.path == "/devices/d-42/serials"; }));
    }

private slots:
    void init()
    {
        console.setUp();
        pty = new PtyPair;
        // The answer must be in place before the load below asks for it; a case that triggers
        // another load scripts another answer first.
        server->scriptOnce("GET", "/devices/d-42/serials", machinesAnswer());
        waitForTask(provider->loadSerialsFromDB());
    }
    void cleanup()
    {
        delete pty;
        console.tearDown();
    }

    void inAppOrderWritesItsModeValue()
    {
        QVERIFY(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 3))));
        QCOMPARE(pty->readAvailable(), QByteArray("3"));
    }

    void firstMatchingModeIsUsed()
    {
        const DeviceSerial machine = provider->getSerialById(QStringLiteral("s1"));
        // "Hot" and "Hot again" both have the value 3, and the order of the list decides.
        QCOMPARE(DeviceSerialExt::getSerialByStartingMode(machine, 3).name, QList<LanguageObject>{named("Hot", "en")});
    }

    // A machine the held list lacks (a console restarted with a paid order before its list
    // loaded, a machine added since) is asked for once more before its start counts as failed.
    void aMachineNotYetHeldIsLoadedOnce()
    {
        // The answer for the extra load, now with "s2"; the list held since init() has only "s1".
        server->scriptOnce("GET", "/devices/d-42/serials", machinesAnswer({QStringLiteral("s2")}));
        QVERIFY(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s2", 2))));
        QCOMPARE(pty->readAvailable(), QByteArray("2"));
        // One load from init() and one for the missing "s2".
        QCOMPARE(machineLoads(), 2);
        QVERIFY(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 3)))); // held: no load
        QCOMPARE(machineLoads(), 2);
    }

    void unknownMachineOrModeFails()
    {
        // The reloaded list lacks "s9" as well, so the second lookup fails too and its error
        // reaches the caller; the count of 2 below shows there is no third attempt.
        server->scriptOnce("GET", "/devices/d-42/serials", machinesAnswer());
        QVERIFY(waitForError<NoSuchElementError>(OrderExt::launchOrderMachine(console.provider, orderFor("s9", 3))));
        QCOMPARE(machineLoads(), 2);
        // "s1" is held, so here it is the mode lookup that fails: 7 matches neither 2 nor 3.
        const auto error = waitForError<std::runtime_error>(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 7)));
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), QStringLiteral("Starting mode not avaliable for this device"));
        QCOMPARE(pty->readAvailable(50), QByteArray());
    }

    void scriptExitStatusDecidesStarted_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("started");
        // The reverse of the shell's custom: 0 means the machine did not start, while 1 and 2 mean
        // it did.
        QTest::newRow("exit 0: not started") << 0 << false;
        QTest::newRow("exit 1: started") << 1 << true;
        QTest::newRow("exit 2: started") << 2 << true;
    }
    void scriptExitStatusDecidesStarted()
    {
        QFETCH(int, status);
        QFETCH(bool, started);
        useScript("exit " + QByteArray::number(status) + "\n");
        QCOMPARE(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 2))), started);
        QCOMPARE(pty->readAvailable(50), QByteArray()); // a script launch writes nothing itself
    }

    void scriptTheShellCouldNotRunIsNotStarted_data()
    {
        QTest::addColumn<QString>("launcher");
        QTest::addColumn<QString>("script");
        // Written without execute permission, and run without a launcher: the shell says 126.
        QTest::newRow("script not executable") << "" << "start.sh";
        // A shell reports 127 for a command it cannot find. Like 126 this is not 0, so both need
        // handling apart from the rule that other statuses mean "started".
        QTest::newRow("script not found") << "" << "missing.sh";
        QTest::newRow("launcher not found") << "/nonexistent/quillomat-launcher" << "start.sh";
    }
    void scriptTheShellCouldNotRunIsNotStarted()
    {
        QFETCH(QString, launcher);
        QFETCH(QString, script);
        useScript("exit 1\n"); // it would say "started", had it run
        const QString path = console.dir.filePath(script);
        // Replaces the config useScript() has just saved but keeps the file it wrote, so the
        // launcher and path come from the row.
        waitForTask(provider->saveConfig(SerialLauncherConfig{SerialConnectionMode::script, path, launcher}));
        QCOMPARE(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 2))), false);
    }

    // The customer paid and waits: a script that hangs is stopped, and since it may have started
    // the machine before it hung, the start's outcome is unknown, not "not started".
    void hungScriptHasAnUnknownOutcome()
    {
        // Far below the script's 30 seconds of sleep, so the run is bound to hit the limit.
        SerialLauncherConfig::setScriptTimeLimitMs(200);
        // The limit is static and would carry over into later cases; the guard puts it back even
        // when a failed check leaves the function early.
        const auto restore = qScopeGuard(
            [] { SerialLauncherConfig::setScriptTimeLimitMs(SerialLauncherConfig::buildScriptTimeLimitMs()); });
        useScript("sleep 30\nexit 1\n");
        QVERIFY_THROWS_EXCEPTION(LaunchOutcomeUnknown, waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s1", 2))));
    }

    // A port name from the backend with a control character starts nothing by either method,
    // and the debug console says why.
    void controlCharacterInThePortIsAFailedStart_data()
    {
        QTest::addColumn<bool>("script");
        QTest::newRow("in app") << false;
        QTest::newRow("script") << true;
    }
    void controlCharacterInThePortIsAFailedStart()
    {
        QFETCH(bool, script);
        // $0 is the script's path, so a run would leave start.sh.ran beside it, which the last
        // check looks for.
        if (script)
            useScript("touch \"$0.ran\"\nexit 1\n");
        const QList<SerialStartingMode> modes{SerialStartingMode{{named("Cold", "en")}, 2}};
        // The terminal's own path with a NUL after it: cut at the NUL, it would reach the terminal.
        const QString port = pty->terminalPath() + QChar(0) + QStringLiteral("-other");
        server->scriptOnce("GET", "/devices/d-42/serials",
                           ScriptedAnswer::json(200, machineList({storedMachine("s2", port, true, "idle", modes)})));
        waitForTask(provider->loadSerialsFromDB());
        // The NUL has survived the JSON and the decoding, so the refusal below concerns the full
        // name and not one shortened on the way.
        QCOMPARE(provider->getSerialById(QStringLiteral("s2")).serialPort, port);

        // Has to be set before the launch; Qt Test also fails the case if no such message appears.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("refused.*control character U\\+0000")));
        // The refusal arrives here as false, whereas launchSerial() reports it as an exception in
        // tst_launch_script.cpp.
        QCOMPARE(waitForTask(OrderExt::launchOrderMachine(console.provider, orderFor("s2", 2))), false);
        // Shows that the in-app row wrote nothing; the marker file below does the same for the
        // script row.
        QCOMPARE(pty->readAvailable(50), QByteArray());
        QVERIFY(!QFile::exists(console.dir.filePath(QStringLiteral("start.sh.ran"))));
    }

    void namesFollowTheChosenLanguage_data()
    {
        QTest::addColumn<QList<LanguageObject>>("names");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("shown");
        const QList<LanguageObject> three{named("Hot", "en"), named("Caliente", "es"), named("", "fr")};
        QTest::newRow("chosen language") << three << "es" << "Caliente";
        // French has an entry, but with an empty name, so it counts as missing.
        QTest::newRow("empty name falls back to the first named") << three << "fr" << "Hot";
        QTest::newRow("missing language falls back") << three << "ar" << "Hot";
        // The fallback is the first entry with a name, not simply the first entry.
        QTest::newRow("first entry unnamed") << QList<LanguageObject>{named("", "en"), named("Chaud", "fr")} << "en"
                                             << "Chaud";
    }
    void namesFollowTheChosenLanguage()
    {
        QFETCH(QList<LanguageObject>, names);
        QFETCH(QString, code);
        QFETCH(QString, shown);
        QCOMPARE(ConsoleSerialExt::getBasedOnTheSelectedLanguage(SerialStartingMode{names, 1}, code).name, shown);
    }

    void namesOfTheChosenLanguageHolder()
    {
        const LanguageProvider languages; // English until the customer chooses
        const SerialStartingMode mode{{named("Chaud", "fr"), named("Hot", "en")}, 1};
        // "Hot" comes second in the list, so it is found by language and not by position.
        QCOMPARE(ConsoleSerialExt::getBasedOnTheSelectedLanguage(mode, languages.languageCode()).name, QStringLiteral("Hot"));
        // The only name is empty, which leaves nothing to fall back on, so the lookup throws.
        QVERIFY_THROWS_EXCEPTION(NoSuchElementError, ConsoleSerialExt::getBasedOnTheSelectedLanguage(
                                                         SerialStartingMode{{named("", "en")}, 1}, languages.languageCode()));
    }

    void forLanguageNeverFails()
    {
        // With no names at all the result is an empty name that still carries the language asked
        // for, where getBasedOnTheSelectedLanguage() would throw.
        const LanguageObject none = ConsoleSerialExt::getForLanguage(SerialStartingMode{}, QStringLiteral("ar"));
        QCOMPARE(none, (LanguageObject{QString(), QStringLiteral("ar")}));
        const SerialStartingMode twice{{named("A", "en"), named("B", "en")}, 1};
        // When a language occurs twice, its first entry wins.
        QCOMPARE(ConsoleSerialExt::getForLanguage(twice, QStringLiteral("en")).name, QStringLiteral("A"));
    }
};

QTEST_GUILESS_MAIN(TestLaunchOrder)
#include "tst_launch_order.moc"
