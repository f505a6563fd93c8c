// The machine list holder against a real server on 127.0.0.1, a preference file on disk and
// a pseudo-terminal for the test sends.
#include "base/PreferenceStore.h"
#include "http/HttpManager.h"
#include "l10n/MessageCatalogues.h"
#include "l10n/S.h"
#include "machines/NoSuchElementError.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "records/OrderObject.h"

#include "MachineFixtures.h"
#include "PtySerialPortAccess.h"
#include "RefusingStore.h"

#include <QDateTime>
#include <QFile>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The path contains the id of the console's own device, the same "d-42" that a saved machine must
// carry in its body.
const QByteArray kSerials = "/devices/d-42/serials";

// A mode with a single English name, for cases where just the starting value matters.
SerialStartingMode modeWith(qint64 value) { return SerialStartingMode{{{QStringLiteral("Hot"), QStringLiteral("en")}}, value}; }

const QByteArray kOrderStatus = "/orders/o1/machine-status";

// Order "o1" started on machine "s1".
OrderObject startedOn(qint64 minutes)
{
    OrderObject order;
    order.id = QStringLiteral("o1");
    order.serialId = QStringLiteral("s1");
    order.expectedTimeToBeReadyInMinutes = minutes;
    return order;
}

// Port and id are joined, as in "/dev/a#s1", because two machines may share a port and the port
// alone would not show which entry was kept. The order of the list is part of the comparison.
QStringList ports(const QList<DeviceSerial> &machines)
{
    QStringList result;
    for (const DeviceSerial &machine : machines)
        result << machine.serialPort + '#' + machine.id;
    return result;
}
} // namespace

// Runs the machine list holder with real requests, timers and devices. The fixture builds a
// console before each case and takes it down afterwards; a case scripts the server's answers
// first, then calls the provider and waits for its task, and finally compares the list, the stored
// preferences or the pending toasts. Taking the toasts also empties them, so a later count covers
// only what came after.
class TestSerialProvider : public QObject
{
    Q_OBJECT

    ConsoleFixture console;
    // These are references to the fixture's own members, not copies, so they follow whatever setUp
    // puts there for each case. The fixture has to be declared before them.
    std::unique_ptr<FakeHttpServer> &server = console.server;
    SerialProvider *&provider = console.provider;
    PtySerialPortAccess *&access = console.access;

    // Also checks that the list arrived unchanged, so it suits cases in which no machine is held
    // busy. A failed comparison here marks the case as failed but returns only from this helper.
    void loadMachines(const QList<DeviceSerial> &machines)
    {
        server->scriptOnce("GET", kSerials, ScriptedAnswer::json(200, machineList(machines)));
        waitForTask(provider->loadSerialsFromDB());
        QCOMPARE(provider->serials(), machines);
    }

    // Reloads the list, the backend answering `machines`.
    void reloadWith(const QList<DeviceSerial> &machines)
    {
        // Makes no comparison, because a machine held busy reads differently in the provider than
        // in the backend's answer.
        server->scriptOnce("GET", kSerials, ScriptedAnswer::json(200, machineList(machines)));
        waitForTask(provider->loadSerialsFromDB());
    }

    // Counts by method and path together, since other requests reach the same server during a case
    // and the last request alone would not tell.
    int requestsOf(const QByteArray &method, const QByteArray &path) const
    {
        const QList<RecordedRequest> &requests = server->requests();
        return int(std::count_if(requests.cbegin(), requests.cend(),
                                 [&](const RecordedRequest &request) { return request.method == method && request.path == path; }));
    }

    // The console's reports, kept beside the preferences, as start-up makes them.
    IdleReports &reportsHolder()
    {
        // The preference folder outlives each case: no case inherits what an earlier one owed.
        QFile::remove(idleReportJournalBesidePreferences().path());
        // The journal is removed before the holder is asked for, so that it has nothing left over
        // to pick up.
        IdleReports &reports = IdleReports::in(*console.registry);
        reports.setRetryInterval(60000); // a failed report is tried again long after the case
        return reports;
    }

private slots:
    void init() { console.setUp(); }
    void cleanup() { console.tearDown(); }

    void reloadSetsTheListAndClearsTheFlag()
    {
        // Attached before the load, because the flag rises while the task runs and would be missed
        // afterwards.
        QSignalSpy loading(provider, &SerialProvider::loadingSerialsChanged);
        const QList<DeviceSerial> machines{storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b")};
        loadMachines(machines);
        QCOMPARE(server->lastRequest().method, QByteArray("GET"));
        QCOMPARE(server->lastRequest().path, kSerials);
        QVERIFY(!provider->loadingSerials());
        QCOMPARE(loading.count(), 2); // up, then down
        // Screens read the list through the property, so it is checked besides the typed getter.
        QCOMPARE(provider->property("serials").toList().size(), 2);
    }

    void failedReloadKeepsTheListAndTheFlag_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("server error") << ScriptedAnswer::json(500, Json{{"message", "down"}});
        QTest::newRow("not a list") << ScriptedAnswer::json(200, Json::object());
        // The first machine is sound and the second has no modes. One bad entry must refuse the
        // whole answer, or a machine would silently go missing from the list.
        QTest::newRow("one broken machine")
            << ScriptedAnswer::json(200, Json::parse(R"([{"id":"s9","modes":[]},{"id":"s10"}])"));
    }
    void failedReloadKeepsTheListAndTheFlag()
    {
        QFETCH(ScriptedAnswer, answer);
        const QList<DeviceSerial> machines{storedMachine("s1", "/dev/a")};
        loadMachines(machines);
        server->scriptOnce("GET", kSerials, answer);
        QVERIFY(waitForAnyError(provider->loadSerialsFromDB()));
        QCOMPARE(provider->serials(), machines);
        QVERIFY(provider->loadingSerials()); // the customer list keeps its loading view
        // An empty list is a successful answer: it replaces the kept machine and lowers the flag
        // that the failure left up.
        loadMachines({});
        QVERIFY(!provider->loadingSerials());
    }

    void reloadWithoutDeviceSendsNothing()
    {
        // The request path needs the device id, so without a device the task must fail before
        // anything is sent.
        console.registry->unregister<DeviceProvider>();
        QVERIFY(waitForAnyError(provider->loadSerialsFromDB()));
        QCOMPARE(server->requestCount(), 0);
    }

    void lookups()
    {
        // With nothing loaded yet these lookups answer false and empty instead of failing.
        QVERIFY(!provider->isSerialSet(QStringLiteral("/dev/a")));
        QVERIFY(provider->getAvailableSerialDevices().isEmpty());
        // Each machine covers one rule: s2 is switched off, s3 is running, s4 has no status and
        // still counts as available, and s5 says "Running" with a capital, which is not the status
        // word. s1 and s5 share a port on purpose.
        loadMachines({storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b", false),
                      storedMachine("s3", "/dev/c", true, "running"), storedMachine("s4", "/dev/d", true, ""),
                      storedMachine("s5", "/dev/a", true, "Running")});
        QCOMPARE(ports(provider->getAvailableSerialDevices()), QStringList({"/dev/a#s1", "/dev/d#s4", "/dev/a#s5"}));
        QCOMPARE(provider->property("availableSerialDevices").toList().size(), 3);
        QVERIFY(provider->isSerialSet(QStringLiteral("/dev/b")));
        QVERIFY(!provider->isSerialSet(QStringLiteral("/dev/z")));
        QVERIFY(!provider->isSerialSet(QString()));
        // When two machines share a port the first in the list wins, so s5 can be reached by its
        // id only.
        QCOMPARE(provider->getSerial(QStringLiteral("/dev/a")).id, QStringLiteral("s1"));
        QCOMPARE(provider->getSerialById(QStringLiteral("s5")).serialPort, QStringLiteral("/dev/a"));
        // Fetching an unknown machine throws, while isSerialSet above merely answers false for the
        // same port; callers that are unsure have to ask first.
        QVERIFY_THROWS_EXCEPTION(NoSuchElementError, provider->getSerial(QStringLiteral("/dev/z")));
        QVERIFY_THROWS_EXCEPTION(NoSuchElementError, provider->getSerialById(QStringLiteral("s9")));
    }

    void statusUpdateKeepsThePosition()
    {
        loadMachines({storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b")});
        QSignalSpy changed(provider, &SerialProvider::serialsChanged);
        // An unknown id changes nothing and raises no signal, so the screens are not redrawn for
        // it.
        provider->updateSerialFromListState(QStringLiteral("s9"), SerialMachineStatus::running);
        QCOMPARE(changed.count(), 0);
        provider->updateSerialFromListState(QStringLiteral("s1"), SerialMachineStatus::running);
        QCOMPARE(changed.count(), 1);
        // The record is updated where it stands. Removing and appending it would make the machines
        // change places on the screen.
        QCOMPARE(ports(provider->serials()), QStringList({"/dev/a#s1", "/dev/b#s2"}));
        QCOMPARE(provider->serials()[0].status, QStringLiteral("running"));
        // With s1 running, s2 is the one machine left to offer.
        QVERIFY(provider->getAvailableSerialDevices().size() == 1);
        provider->updateSerialFromListState(QStringLiteral("s1"), SerialMachineStatus::idle);
        QCOMPARE(provider->serials()[0].status, QStringLiteral("idle"));
    }

    void saveReplacesEveryEntryOfThePort()
    {
        // Two of the three entries sit on the port about to be saved, so replacing just the first
        // would leave s3 behind.
        loadMachines({storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b"), storedMachine("s3", "/dev/a")});
        DeviceSerial edited = machineOn(QStringLiteral("/dev/a"), QStringLiteral("19200"));
        edited.serialName = QStringLiteral("Big washer");
        edited.modes = {modeWith(4)};
        // The answer differs from the record sent by its id, which lets the checks tell which of
        // the two is returned and which is listed.
        DeviceSerial answer = edited;
        answer.id = QStringLiteral("s7");
        answer.deviceId = QStringLiteral("d-42");
        server->scriptOnce("PUT", kSerials, ScriptedAnswer::json(200, answer.toMap()));

        const DeviceSerial returned = waitForTask(provider->saveSerial(edited));

        // The device id is filled in before sending, and that is the one change the caller sees;
        // the new id s7 goes to the list alone.
        DeviceSerial expectedReturn = edited;
        expectedReturn.deviceId = QStringLiteral("d-42");
        QCOMPARE(returned, expectedReturn); // the record passed in, not the backend's
        // Both old entries of /dev/a are gone and the backend's record is appended, so the machine
        // moves to the end of the list.
        QCOMPARE(ports(provider->serials()), QStringList({"/dev/b#s2", "/dev/a#s7"}));
        const Json body = server->lastRequest().json();
        // The two dates are left out of the body although the record has members for them.
        QVERIFY(!body.contains("createdDate") && !body.contains("updatedDate"));
        QVERIFY(body.at("deviceId") == "d-42" && body.at("bude") == "19200");
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::success);
        QCOMPARE(toasts[0].title, QStringLiteral("Serial Saved Successfully"));
    }

    void failedSaveShowsTheErrorAndKeepsTheList_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<QString>("toast");
        QTest::newRow("refused") << ScriptedAnswer::json(400, Json{{"message", "Port taken"}}) << "Port taken";
        // A status of 200 is not enough: an answer that cannot be decoded counts as a failed save,
        // and the decoder's message becomes the toast.
        QTest::newRow("answer without modes") << ScriptedAnswer::json(200, Json{{"id", "s7"}})
                                              << "member \"modes\" is required";
    }
    void failedSaveShowsTheErrorAndKeepsTheList()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(QString, toast);
        const QList<DeviceSerial> machines{storedMachine("s1", "/dev/a")};
        loadMachines(machines);
        server->scriptOnce("PUT", kSerials, answer);
        const DeviceSerial edited = machineOn(QStringLiteral("/dev/a"), QStringLiteral("9600"));
        // A failed save does not throw. The caller gets its record back as after a success, so the
        // toast and the unchanged list are what tell the two apart.
        QCOMPARE(waitForTask(provider->saveSerial(edited)).serialPort, QStringLiteral("/dev/a"));
        QCOMPARE(provider->serials(), machines);
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, toast);
    }

    void activeSwitchChangesTheRecordEvenWhenTheSaveFails()
    {
        // Starts switched off, so that the value found after the failed save can only come from
        // the switch.
        loadMachines({storedMachine("s1", "/dev/a", false)});
        server->scriptOnce("PUT", kSerials, ScriptedAnswer::json(500, Json{{"error", "no"}}));
        waitForTask(provider->setSerialActive(QStringLiteral("/dev/a"), true));
        // The new value was already in the request, and it stays in the list although the backend
        // refused it.
        QVERIFY(server->lastRequest().json().at("active") == true);
        QVERIFY(provider->serials()[0].active);
        // An unknown port is an error of the call itself and does reach the caller, unlike the
        // failed save.
        QVERIFY(waitForError<NoSuchElementError>(provider->setSerialActive(QStringLiteral("/dev/z"), true)));
    }

    void configLoadsWhenStoredAndStaysOtherwise_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<SerialLauncherConfig>("expected");
        // A null text marks the row in which nothing is written to the store; the defaults must
        // then load without an error.
        QTest::newRow("nothing stored") << QString() << false << SerialLauncherConfig{};
        QTest::newRow("script") << R"({"mode":{"mode":0},"scriptPath":"/s.sh","scriptLauncher":""})" << false
                                << SerialLauncherConfig{SerialConnectionMode::script, "/s.sh", ""};
        // 0 and 1 are the modes in use, so 2 must fail instead of falling back to one of them.
        QTest::newRow("unknown mode") << R"({"mode":{"mode":2},"scriptPath":"","scriptLauncher":""})" << true
                                      << SerialLauncherConfig{};
        QTest::newRow("broken JSON") << R"({"mode":)" << true << SerialLauncherConfig{};
    }
    void configLoadsWhenStoredAndStaysOtherwise()
    {
        QFETCH(QString, stored);
        QFETCH(bool, fails);
        QFETCH(SerialLauncherConfig, expected);
        // Tests for null rather than empty, since an empty text would still be a stored value.
        if (!stored.isNull())
            preferences().setString(SerialRepoConfig::kPreferenceKey, stored);
        QCOMPARE(bool(waitForAnyError(provider->loadConfig())), fails);
        QCOMPARE(provider->launcherConfig(), expected);
        // Loading leaves the store alone: a text it cannot read stays there as it was, and no
        // defaults are written when nothing was stored.
        QCOMPARE(preferences().getString(SerialRepoConfig::kPreferenceKey).value_or(QString()), stored);
    }

    void connectionModeIsStored()
    {
        QSignalSpy changed(provider, &SerialProvider::launcherConfigChanged);
        waitForTask(provider->updateSerialConnectionMode(SerialConnectionMode::script));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(provider->launcherConfig().mode, SerialConnectionMode::script);
        // The mode is nested in an object of its own, and the unset script members are written as
        // empty texts. The exact text matters because a later start reads it back.
        QCOMPARE(preferences().getString(SerialRepoConfig::kPreferenceKey),
                 QStringLiteral(R"({"mode":{"mode":0},"scriptPath":"","scriptLauncher":""})"));
        QVERIFY(provider->connectionModeUsage(SerialConnectionMode::script).endsWith("Example:   --port= --baud= --mode="));
    }

    // A full disk: the operator's choice applies for this run, and the operator is told it will
    // not outlive a restart.
    void connectionModeThatCannotBeStoredAppliesAndSaysSo()
    {
        // The preferences take ownership of the store; the raw pointer is kept just to look into
        // it, and holds for as long as that store is the current one.
        auto *store = new RefusingStore;
        setPreferences(std::unique_ptr<PreferenceStore>(store));
        // Drops whatever toasts are already waiting, so that the count below covers this call
        // alone.
        console.notifier->takePending();
        waitForTask(provider->updateSerialConnectionMode(SerialConnectionMode::script));
        QCOMPARE(provider->launcherConfig().mode, SerialConnectionMode::script);
        QVERIFY(store->values.isEmpty());
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, S::current().launchSettingNotStored());
    }

    void scriptEditsWithinTheDelaySaveTogether()
    {
        // Short enough for a quick case, yet longer than the three edits below take, so they fall
        // into one delay.
        provider->setScriptSaveDelay(40);
        QSignalSpy changed(provider, &SerialProvider::launcherConfigChanged);
        // The launcher is the first argument and the path the second, the reverse of their order
        // in the config. An absent argument leaves that member as it is.
        provider->updateScript(QStringLiteral("/bin/ba"), std::nullopt);
        provider->updateScript(QStringLiteral("/bin/bash"), std::nullopt);
        provider->updateScript(std::nullopt, QStringLiteral("/opt/start.sh")); // a file picked right after typing
        QVERIFY(provider->isScriptSavePending());
        // Nothing is announced while the save is pending, so the screens do not see half-typed
        // text.
        QCOMPARE(changed.count(), 0);
        QTRY_VERIFY(!provider->isScriptSavePending());
        QTRY_COMPARE(changed.count(), 1);
        // The last launcher typed and the path picked after it are both kept, and "/bin/ba" is
        // gone. The mode was not touched and keeps its default.
        const SerialLauncherConfig saved{SerialConnectionMode::inApp, QStringLiteral("/opt/start.sh"),
                                         QStringLiteral("/bin/bash")};
        QCOMPARE(provider->launcherConfig(), saved);
        QCOMPARE(preferences().getString(SerialRepoConfig::kPreferenceKey),
                 QStringLiteral(R"({"mode":{"mode":1},"scriptPath":"/opt/start.sh","scriptLauncher":"/bin/bash"})"));
        // Checked again after the store was read: three edits gave one change, not three.
        QCOMPARE(changed.count(), 1);

        // The next round starts empty: a path alone keeps the stored launcher.
        provider->updateScript(std::nullopt, QStringLiteral("/opt/other.sh"));
        QTRY_COMPARE(changed.count(), 2);
        QCOMPARE(provider->launcherConfig().scriptLauncher, QStringLiteral("/bin/bash"));

        // A console started afresh reads what was saved.
        console.registry->unregister<SerialProvider>();
        // Built directly on the same services, so what it knows of the launcher can come only from
        // the stored text.
        SerialProvider restarted(*console.http, *console.notifier, console.devices);
        waitForTask(restarted.loadConfig());
        QCOMPARE(restarted.launcherConfig(),
                 (SerialLauncherConfig{SerialConnectionMode::inApp, QStringLiteral("/opt/other.sh"), QStringLiteral("/bin/bash")}));
    }

    void portsRefreshForEverAndNotifyEachTime()
    {
        access->ports = {QStringLiteral("/dev/ttyUSB0")};
        QSignalSpy changed(provider, &SerialProvider::connectedPortsChanged);
        // Ten milliseconds let the three refreshes below happen almost at once.
        provider->setPortRefreshInterval(10);
        provider->autoRefresh();
        QTRY_VERIFY(changed.count() >= 3); // the same list notifies again
        QCOMPARE(provider->connectedPorts(), access->ports);
        // The new list is deliberately out of alphabetical order, to show that the ports are
        // passed on as the access reports them, unsorted.
        access->ports = {QStringLiteral("/dev/ttyUSB1"), QStringLiteral("/dev/ttyUSB0")};
        QTRY_COMPARE(provider->connectedPorts(), access->ports);
    }

    void watcherReloadsAndPrintsItsTwoLines()
    {
        // The period prints as hours, two-digit minutes and seconds, and six decimals, so the
        // watch period reads as ten minutes.
        QCOMPARE(SerialProvider::formatPeriod(SerialProvider::kStatusWatchMs), QStringLiteral("0:10:00.000000"));
        // 3723004 ms is one hour (3600000), two minutes (120000), three seconds (3000) and 4 ms,
        // and the 4 ms print as .004000.
        QCOMPARE(SerialProvider::formatPeriod(3723004), QStringLiteral("1:02:03.004000"));

        // Static because the message handler is a plain function pointer and its lambda cannot
        // capture a local. The list outlives the case for that reason and is cleared before use.
        static QStringList lines;
        lines.clear();
        const QtMessageHandler previous = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtDebugMsg)
                lines << text;
        });
        // A failing check returns from the case early; the guard still puts the former handler
        // back, so later cases do not write into this list.
        const auto restore = qScopeGuard([previous] { qInstallMessageHandler(previous); });
        const QString started = QStringLiteral("Auto checking serials status from DB");
        const QString done = QStringLiteral("Done auto checking serials status from DB next check is after 0:00:00.030000");

        // This answer stands for every later request, as the watcher asks again and again; an
        // answer given once would run out after the first tick.
        server->script("GET", kSerials, ScriptedAnswer::json(200, machineList({storedMachine("s1", "/dev/a")})));
        provider->autoCheckFromDBEvery(30);
        QTRY_VERIFY(lines.count(done) >= 2);
        QCOMPARE(lines.first(), started);
        // A slow reply lets the next tick start before the first reload ends, so the lines of
        // two reloads may interleave; only these two lines are printed, the start first.
        QVERIFY(lines.indexOf(done) > 0);
        for (const QString &line : std::as_const(lines))
            QVERIFY2(line == started || line == done, qPrintable(line));
        QCOMPARE(provider->serials().size(), 1);

        // A failed reload prints only the first line, and the next tick runs all the same.
        server->script("GET", kSerials, ScriptedAnswer::json(500, Json{{"message", "down"}}));
        // Counted after the failing answer is in place, so the growth from here on belongs to
        // reloads that meet the error, apart from one that may already be under way.
        const qsizetype doneBefore = lines.count(done);
        const qsizetype startsBefore = lines.count(started);
        // Three more starts show that a failure does not end the watch.
        QTRY_VERIFY(lines.count(started) >= startsBefore + 3);
        QVERIFY(lines.count(done) <= doneBefore + 1); // at most the reload already in flight
        QVERIFY(provider->loadingSerials());
        QCOMPARE(provider->serials().size(), 1);
        console.registry->unregister<SerialProvider>(); // its timers go with it
        // Taken once the provider is gone, so any start counted after this would come from a timer
        // that outlived it.
        const qsizetype startsAtEnd = lines.count(started);
        QVERIFY(tasksEnded()); // the reload in flight included: nothing is left to tick
        QCOMPARE(lines.count(started), startsAtEnd);
    }

    void testSendWritesTheDigitsAndToastsTheResult()
    {
        PtyPair pty;
        waitForTask(provider->testSerialWithData(QStringLiteral("7"), pty.terminalPath()));
        // The value goes out as the digit character "7", not as a byte of value 7.
        QCOMPARE(pty.readAvailable(), QByteArray("7"));
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::success);
        // The 1 comes from the result of the send, not from the data, which was 7. The spelling is
        // part of the expected text.
        QCOMPARE(toasts[0].title, QStringLiteral("Searial test success with 1"));
    }

    void testSendFailuresBecomeErrorToasts_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("description");
        // The port in this row exists, so the error can only come from the data.
        QTest::newRow("not a number") << "7a" << "/dev/null" << "Error: Invalid number: 7a";
        // The value has to be a whole number; a fraction is refused, not cut.
        QTest::newRow("fraction") << "1.5" << "/dev/null" << "Error: Invalid number: 1.5";
        QTest::newRow("missing port") << "3" << "/dev/quillomat-none"
                                      << "Error: Port open error: /dev/quillomat-none port not exist";
    }
    void testSendFailuresBecomeErrorToasts()
    {
        QFETCH(QString, data);
        QFETCH(QString, port);
        QFETCH(QString, description);
        waitForTask(provider->testSerialWithData(data, port));
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, QStringLiteral("Error"));
        QCOMPARE(toasts[0].description, description);
        // For bad data the access must not have been asked at all. For the missing port it was
        // asked and failed, so that port is recorded.
        QCOMPARE(access->writtenTo.isEmpty(), !port.startsWith("/dev/quillomat")); // no port opened for bad data
    }
    // A test send that starts nothing says so in the operator's words: the customer's apology,
    // which sends its reader to the administrator, is not for the administrator.
    void testSendThatStartsNothingSaysSo()
    {
        // A script that answers 0 started nothing.
        waitForTask(provider->saveConfig(SerialLauncherConfig{SerialConnectionMode::script, "/bin/true", ""}));
        // Clears what saving the config may have shown, so the count below is that of the test
        // send.
        console.notifier->takePending();
        // The script here is /bin/true, which exits with 0 whatever it is given, so the send ends
        // without an error and still counts as not started.
        waitForTask(provider->testSerialWithData(QStringLiteral("7"), QStringLiteral("/dev/null")));
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].description, S::current().errorWith(S::current().testSendStartedNothing()));
        QVERIFY(!toasts[0].description.contains(
            S::current().weAreSorryButWeCouldNotStartTheMachinePleaseContactTheAdministratorForAssistance()));
    }

    // The test send's toasts read in the language of the screens, like every other text.
    void testSendToastsReadInTheScreensLanguage_data()
    {
        QTest::addColumn<QString>("data");
        QTest::addColumn<bool>("succeeds");
        QTest::newRow("written") << "7" << true;
        QTest::newRow("not a number") << "7a" << false;
    }
    void testSendToastsReadInTheScreensLanguage()
    {
        QFETCH(QString, data);
        QFETCH(bool, succeeds);
        // Without the French catalogue the texts would stay English and the checks below would
        // fail for a reason that has nothing to do with the toasts.
        if (!MessagesAll::translatedLocales().contains(QLatin1String("fr")))
            QSKIP("built without translations");
        QCoro::waitFor(S::load(Locale(QStringLiteral("fr"))));
        // The current language is process-wide. The guard brings English back even when a check
        // fails, since other cases compare English texts.
        const auto english = qScopeGuard([] { QCoro::waitFor(S::load(Locale(QStringLiteral("en")))); });
        PtyPair pty;
        waitForTask(provider->testSerialWithData(data, pty.terminalPath()));
        const QList<Toast> toasts = console.notifier->takePending();
        QCOMPARE(toasts.size(), 1);
        if (succeeds) {
            QCOMPARE(toasts[0].title, S::current().serialTestSucceeded(QStringLiteral("1")));
            // The comparison above would also hold if both sides were still English, so this line
            // proves that the language really changed.
            QVERIFY(!toasts[0].title.startsWith(QLatin1String("Searial")));
        } else {
            QCOMPARE(toasts[0].title, S::current().error());
            // The message is made of two translated parts, the inner one carrying the data as
            // typed, and neither may stay in English.
            QCOMPARE(toasts[0].description, S::current().errorWith(S::current().invalidNumber(data)));
            QVERIFY(toasts[0].title != QLatin1String("Error"));
        }
    }

    // A machine the console started, or may have, reads running and is not offered to the
    // customers, whatever a reload says, until the backend has taken its "idle": while its
    // "running" is still owed (the backend answers the list but not the report), after its
    // "running" was refused (it runs all the same), while its "idle" is not yet taken, and
    // after a restart that finds the reports in the journal.
    void aMachineHeldBusyIsNotOffered_data()
    {
        // The row's name is repeated as its value, because the case picks its answers and its way
        // of starting by that text.
        QTest::addColumn<QString>("held");
        QTest::newRow("running owed") << QStringLiteral("running owed");
        QTest::newRow("running refused") << QStringLiteral("running refused");
        QTest::newRow("idle not yet taken") << QStringLiteral("idle not yet taken");
        QTest::newRow("running owed at a restart") << QStringLiteral("running owed at a restart");
        QTest::newRow("idle owed at a restart") << QStringLiteral("idle owed at a restart");
    }
    void aMachineHeldBusyIsNotOffered()
    {
        QFETCH(QString, held);
        const QList<DeviceSerial> machines{storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b")};
        loadMachines(machines);
        const bool refused = held == QStringLiteral("running refused");
        // 409 is a refusal that settles the report, while 503 leaves it owed and due for another
        // try.
        server->script("PATCH", kOrderStatus, ScriptedAnswer::json(refused ? 409 : 503, Json{{"message", "no"}}));
        // A single answer is used up before the standing one: "running" gets this 200 and the
        // "idle" after it gets the 503.
        if (held == QStringLiteral("idle not yet taken"))
            server->scriptOnce("PATCH", kOrderStatus, ScriptedAnswer::json(200, Json::object())); // "running" taken
        if (held.endsWith(QStringLiteral("at a restart"))) {
            // Describes what an earlier run left behind: the order, its machine, the time its
            // "idle" is due and whether "running" is still owed. An hour ahead keeps the "idle"
            // from being sent during the case.
            PendingIdleReport owed{QStringLiteral("o1"), QStringLiteral("s1"), QDateTime::currentMSecsSinceEpoch() + 3600000,
                                   held.startsWith(QStringLiteral("running"))};
            QFile::remove(idleReportJournalBesidePreferences().path());
            QVERIFY(idleReportJournalBesidePreferences().save({owed}));
            // Set before resume, so that a first attempt which fails is not repeated while the
            // requests are being counted.
            IdleReports::in(*console.registry).setRetryInterval(60000);
            IdleReports::in(*console.registry).resume();
        } else {
            IdleReports &reports = reportsHolder();
            QSignalSpy settled(&reports, &IdleReports::reportSettled);
            // Zero minutes make the "idle" due at once, which the row about an untaken "idle"
            // needs; 60 minutes keep it well out of the other rows.
            reportMachineStarted(reports, startedOn(held == QStringLiteral("idle not yet taken") ? 0 : 60), JourneyTimings::kMinuteMs);
            // Only a refusal settles here. In the other rows the report stays owed and waiting for
            // the signal would run into the timeout.
            if (refused)
                QVERIFY(settled.wait(3000));
        }
        // Two requests when "running" was taken and "idle" then failed, none when just an "idle"
        // due in an hour is owed, and one in the remaining rows, where "running" is tried once.
        const int reports = held == QStringLiteral("idle not yet taken") ? 2 : held == QStringLiteral("idle owed at a restart") ? 0 : 1;
        // Waiting for the requests first puts the reports into the state that the row names before
        // the list is reloaded.
        QTRY_COMPARE(requestsOf("PATCH", kOrderStatus), reports);

        reloadWith(machines); // the backend says both are idle
        QCOMPARE(ports(provider->getAvailableSerialDevices()), QStringList{"/dev/b#s2"});
        // The provider shows the held state over the backend's "idle", so a lookup by id agrees
        // with the list of machines on offer.
        QCOMPARE(provider->getSerialById(QStringLiteral("s1")).status, QStringLiteral("running"));
        QCOMPARE(provider->property("availableSerialDevices").toList().size(), 1);
    }

    // Once the backend has taken "idle", the machine is offered at once, though the list the
    // backend sent after the start says it runs, also when that list was asked for before the
    // "idle" and arrives after it; a list asked for after the "idle" is the backend's word again.
    void aMachineIsOfferedOnceItsIdleIsTaken_data()
    {
        QTest::addColumn<QString>("list");
        QTest::newRow("loaded before the idle") << QStringLiteral("before");
        QTest::newRow("asked before the idle, answered after") << QStringLiteral("across");
        QTest::newRow("asked after the idle") << QStringLiteral("after");
    }
    void aMachineIsOfferedOnceItsIdleIsTaken()
    {
        QFETCH(QString, list);
        loadMachines({storedMachine("s1", "/dev/a"), storedMachine("s2", "/dev/b")});
        // The same two machines, with s1 as the backend sees it while it still believes the
        // machine is running.
        const QList<DeviceSerial> s1Running{storedMachine("s1", "/dev/a", true, "running"), storedMachine("s2", "/dev/b")};
        // "running" taken at once; "idle", due at once, taken after the list's reload when it comes before it.
        server->scriptOnce("PATCH", kOrderStatus, ScriptedAnswer::json(200, Json::object()));
        // The 400 ms in the "before" row leave time for the list to be loaded while the "idle" is
        // still on its way.
        server->scriptOnce("PATCH", kOrderStatus, ScriptedAnswer::json(200, Json::object()).after(list == QStringLiteral("before") ? 400 : 0));
        // The reload after the start, the backend still saying the machine runs.
        server->scriptOnce("GET", kSerials, ScriptedAnswer::json(200, machineList(s1Running)).after(list == QStringLiteral("across") ? 600 : 0));
        // Asked for after the answers are scripted, since the first report may go out as soon as
        // the machine is reported started.
        IdleReports &reports = reportsHolder();
        QSignalSpy settled(&reports, &IdleReports::reportSettled);
        // Both spies have to exist before the start is reported, or a quick answer could pass
        // unseen and the waits would time out.
        QSignalSpy runningTaken(&reports, &IdleReports::runningAccepted);
        reportMachineStarted(reports, startedOn(0), JourneyTimings::kMinuteMs);
        // No answer has come yet, so the machine is withheld by the report itself and not by
        // anything the backend said.
        QVERIFY(provider->getAvailableSerialDevices().size() == 1); // busy from the start
        QVERIFY(runningTaken.wait(3000));
        // The second GET is the reload after the start, the first being the one made by
        // loadMachines. Both conditions are needed, as the flag is also down before that reload
        // begins.
        if (list == QStringLiteral("before"))
            QTRY_VERIFY(!provider->loadingSerials() && requestsOf("GET", kSerials) == 2);

        QVERIFY(settled.wait(3000));
        // The second argument tells whether the backend took the report; a settled report may also
        // be a refused one.
        QCOMPARE(settled.at(0).at(1).toBool(), true);
        QCOMPARE(ports(provider->getAvailableSerialDevices()), QStringList({"/dev/a#s1", "/dev/b#s2"})); // at once
        // In the "across" row the late list arrives during this wait, and the checks after it show
        // that its "running" for s1 is overruled.
        QTRY_VERIFY(!provider->loadingSerials() && requestsOf("GET", kSerials) == 2);
        QCOMPARE(ports(provider->getAvailableSerialDevices()), QStringList({"/dev/a#s1", "/dev/b#s2"}));
        QCOMPARE(provider->getSerialById(QStringLiteral("s1")).status, QStringLiteral("idle"));
        if (list == QStringLiteral("after")) {
            // This request is made after the "idle" was taken, so its "running" is news, perhaps
            // from another start, and takes s1 off the offer again.
            reloadWith(s1Running);
            QCOMPARE(ports(provider->getAvailableSerialDevices()), QStringList{"/dev/b#s2"});
        }
    }
};

// Runs the cases under a core application without a display; its event loop serves the timers and
// network replies that the waits depend on.
QTEST_GUILESS_MAIN(TestSerialProvider)
#include "tst_serial_provider.moc"
