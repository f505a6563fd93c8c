// The settings screen's lock, device section and payment chip against a real server on
// 127.0.0.1: what each opening asks for, which requests carry the token, and what the
// operator's typing becomes on the wire.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "MachineFixtures.h"
#include "auth/MyAppAuthProvider.h"
#include "screens/DeviceSettingsState.h"
#include "screens/SettingsPageState.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"

#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {
const QByteArray kRegister = "/devices/register";
const QByteArray kAuth = "/devices/d-42/auth";
const QByteArray kSerials = "/devices/d-42/serials";
const QByteArray kRename = "/devices/d-42/update";
const QByteArray kLive = "/devices/d-42/is-live-payment";
const QString kCode = QStringLiteral("secret-4711");

Json deviceRecord(bool active, const QString &name = QStringLiteral("Front"))
{
    Device device;
    device.id = QStringLiteral("d-42");
    device.name = name;
    device.active = active;
    device.localName = QStringLiteral("Rue Haute");
    device.localId = QStringLiteral("l-3");
    return device.toMap();
}

// Every message the process prints while it lives.
QStringList &printed()
{
    static QStringList lines;
    return lines;
}
} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT

    // The test's own toasts and client; the client goes first, cancelling what it still sends.
    Notifier notifier;
    HttpManager http;
    // What start-up registers, in a registry of the test's own.
    ServiceRegistry registry;

    std::unique_ptr<FakeHttpServer> server;
    QTemporaryDir dir;
    QtMessageHandler previousHandler = nullptr;

    void registerHolders()
    {
        auto &devices = registry.registerSingleton(std::make_unique<DeviceProvider>(http, notifier));
        registry.registerSingleton(std::make_unique<SerialProvider>(http, notifier, &devices));
        registry.registerSingleton(std::make_unique<MyAppAuthProvider>(devices, http));
    }

    // Opens the screen and waits for the registration and the machine reload to finish.
    void openAndSettle(SettingsPageState &page, int expectedRequests)
    {
        server->clearRequests();
        page.open();
        QVERIFY(page.busy()); // the registration flag goes up at once
        QVERIFY(server->waitForRequests(expectedRequests));
        QTRY_VERIFY(!page.busy());
    }

    QList<QByteArray> authHeaders() const
    {
        QList<QByteArray> headers;
        for (const RecordedRequest &request : server->requests())
            headers << request.header("Authorization");
        return headers;
    }

private slots:
    void initTestCase()
    {
        previousHandler = qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &text) {
            printed() << text;
        });
    }
    void cleanupTestCase() { qInstallMessageHandler(previousHandler); }

    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        http.setBaseUrl(server->baseUrl());
        setPreferences(std::make_unique<SettingsPreferenceStore>(dir.filePath(QStringLiteral("prefs.ini"))));
        setPlatformDeviceInfo(std::make_unique<FixedGuidInfo>());
        setSerialPortAccess(std::make_unique<PtySerialPortAccess>());
        server->script("GET", kSerials, ScriptedAnswer::json(200, Json::array()));
        server->script("GET", kLive, ScriptedAnswer::json(200, Json{{"livePayment", true}}));
        registerHolders();
        printed().clear();
        notifier.takePending();
    }

    void cleanup()
    {
        // No line the process printed, and no toast, ever shows the code or the token.
        for (const QString &line : std::as_const(printed()))
            QVERIFY2(!line.contains(kCode) && !line.contains(QStringLiteral("tok-9")), qPrintable(line));
        for (const Toast &toast : notifier.takePending())
            QVERIFY(!(toast.title + toast.description).contains(kCode));
        registry.clear();
        http.updateAuthHeader();
        setSerialPortAccess(nullptr);
        setPlatformDeviceInfo(nullptr);
        server.reset();
    }

    void activeDeviceAsksAtEveryOpening()
    {
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(true)));
        server->script("GET", kAuth, ScriptedAnswer::text(200, "tok-9"));

        auto page = std::make_unique<SettingsPageState>(registry);
        QVERIFY(!page->isLocked()); // nothing is decided before the registration
        openAndSettle(*page, 2);
        QCOMPARE(server->requests()[0].path, kRegister); // registration first, then the reload
        QCOMPARE(server->requests()[1].path, kSerials);
        QVERIFY(page->isLocked());
        QVERIFY(page->deviceActive());

        QSignalSpy checking(page.get(), &SettingsPageState::checkingCodeChanged);
        page->login(kCode);
        QVERIFY(page->checkingCode());
        page->login(kCode); // a second press while the first check runs is refused
        QTRY_VERIFY(!page->isLocked());
        QCOMPARE(checking.count(), 2);
        const QList<RecordedRequest> codeChecks = [&] {
            QList<RecordedRequest> found;
            for (const RecordedRequest &request : server->requests())
                if (request.path == kAuth)
                    found << request;
            return found;
        }();
        QCOMPARE(codeChecks.size(), 1);
        QCOMPARE(codeChecks[0].queryValue("code"), kCode);

        // While open, every request carries the token.
        server->clearRequests();
        auto &devices = registry.get<DeviceProvider>();
        auto &serials = registry.get<SerialProvider>();
        waitForTask(serials.loadSerialsFromDB());
        waitForTask(devices.checkIfSetOnProduction());
        QCOMPARE(authHeaders(), QList<QByteArray>(2, "Bearer tok-9"));

        // Leaving locks again and drops the token; the next opening asks again.
        page.reset();
        QVERIFY(registry.get<MyAppAuthProvider>().isLocked());
        server->clearRequests();
        waitForTask(serials.loadSerialsFromDB());
        QCOMPARE(authHeaders(), QList<QByteArray>{QByteArray()});
        page = std::make_unique<SettingsPageState>(registry);
        QVERIFY(page->isLocked());
        openAndSettle(*page, 2);
        QVERIFY(page->isLocked());
    }

    // Until this opening has decided the lock, the body shows neither the form nor the sections,
    // even on the first opening, when nothing is locked yet; then the form, whatever the device.
    void bodyWaitsForTheLock_data()
    {
        QTest::addColumn<bool>("active");
        QTest::newRow("active device") << true;
        QTest::newRow("inactive device") << false;
    }
    void bodyWaitsForTheLock()
    {
        QFETCH(bool, active);
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(active)));
        SettingsPageState page(registry);
        QVERIFY(page.busy());
        QVERIFY(!page.showCodeForm() && !page.showSections());
        QList<QPair<bool, bool>> bodies;
        connect(&page, &SettingsPageState::bodyChanged, this,
                [&] { bodies << qMakePair(page.showCodeForm(), page.showSections()); });
        page.open();
        QTRY_VERIFY(!page.busy());
        QCOMPARE(bodies, (QList<QPair<bool, bool>>{{true, false}}));
    }

    // Once open, a reload (the periodic one, a machine start, a registration retry) shows only
    // in the small indicator: the body, and what was typed in it, stays.
    void laterReloadsLeaveTheBody_data()
    {
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("code form") << false;
        QTest::newRow("sections") << true;
    }
    void laterReloadsLeaveTheBody()
    {
        QFETCH(bool, unlocked);
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(false)));
        server->script("GET", kAuth, ScriptedAnswer::text(200, "tok-9"));
        SettingsPageState page(registry);
        openAndSettle(page, 2);
        if (unlocked) {
            page.login(kCode);
            QTRY_VERIFY(page.showSections());
        }
        QSignalSpy busy(&page, &SettingsPageState::busyChanged);
        QSignalSpy body(&page, &SettingsPageState::bodyChanged);
        QSignalSpy reloading(&page, &SettingsPageState::reloadingChanged);

        auto machines = registry.get<SerialProvider>().loadSerialsFromDB();
        QVERIFY(page.reloading());
        waitForTask(std::move(machines));
        auto device = registry.get<DeviceProvider>().registerDevice();
        QVERIFY(page.reloading());
        waitForTask(std::move(device));

        QVERIFY(!page.reloading());
        QCOMPARE(reloading.count(), 4);
        QCOMPARE(busy.count(), 0);
        QCOMPARE(body.count(), 0);
        QCOMPARE(page.showCodeForm(), !unlocked);
        QCOMPARE(page.showSections(), unlocked);
    }

    // A screen closed while its registration was slow, and the next one opened with a code
    // meanwhile: the late registration neither locks the open screen nor drops its token.
    void lateRegistrationOfAClosedScreenLeavesTheNextAlone()
    {
        server->scriptOnce("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(true, "Slow")).after(1000));
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(true)));
        server->script("GET", kAuth, ScriptedAnswer::text(200, "tok-9"));
        QSignalSpy records(&registry.get<DeviceProvider>(), &DeviceProvider::deviceChanged);
        auto first = std::make_unique<SettingsPageState>(registry);
        first->open();
        QVERIFY(server->waitForRequests(1));
        first.reset();

        SettingsPageState second(registry);
        second.open();
        QTRY_VERIFY(!second.busy());
        second.login(kCode);
        QTRY_VERIFY(!second.isLocked());
        QTRY_COMPARE(records.count(), 2); // both registrations are in, whichever came first
        QVERIFY(!second.isLocked());
        QCOMPARE(http.authHeader(), std::optional<QByteArray>("Bearer tok-9"));
    }

    // An inactive device (a kiosk not yet activated, or switched off at the backend) asks for its
    // code like any other: what shows before it is the device's identity, for the operator.
    void inactiveDeviceAsksToo()
    {
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(false)));
        server->script("GET", kAuth, ScriptedAnswer::text(200, "tok-9"));
        SettingsPageState page(registry);
        openAndSettle(page, 2);
        QVERIFY(page.isLocked());
        QVERIFY(page.showCodeForm());
        QVERIFY(!page.showSections());
        QVERIFY(!page.deviceActive());
        QCOMPARE(page.deviceId(), QStringLiteral("d-42"));
        QCOMPARE(page.deviceName(), QStringLiteral("Front"));
        for (const RecordedRequest &request : server->requests())
            QVERIFY(!request.hasHeader("Authorization"));

        page.login(kCode);
        QTRY_VERIFY(page.showSections());
        QCOMPARE(server->lastRequest().queryValue(QStringLiteral("code")), kCode);
        page.close();
        QVERIFY(page.isLocked());
        QVERIFY(!http.authHeader());
    }

    void withoutDeviceRecordStaysLockedAndBusy()
    {
        server->script("POST", kRegister, ScriptedAnswer::json(503, Json{{"message", "down"}}));
        SettingsPageState page(registry);
        server->clearRequests();
        page.open();
        QVERIFY(server->waitForRequests(1));
        QTRY_VERIFY(page.isLocked());
        QVERIFY(page.busy()); // the reload cannot run without a device, so its flag stays up
        page.login(kCode);
        QTRY_VERIFY(!page.checkingCode());
        QVERIFY(page.isLocked());
        QVERIFY(tasksEnded());
        QCOMPARE(server->requestCount(), 1); // nothing but the registration went out
    }

    void refusedCodeChangesNothing_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        // A wrong code and an empty token are the authorisation's own rows (tst_auth_provider).
        QTest::newRow("backend unreachable") << ScriptedAnswer::closeConnection();
    }
    void refusedCodeChangesNothing()
    {
        QFETCH(ScriptedAnswer, answer);
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(true)));
        server->script("GET", kAuth, answer);
        SettingsPageState page(registry);
        openAndSettle(page, 2);
        QSignalSpy locked(&page, &SettingsPageState::isLockedChanged);
        page.login(kCode);
        QTRY_VERIFY(!page.checkingCode());
        QVERIFY(page.isLocked());
        QCOMPARE(locked.count(), 0);
        QVERIFY(!http.authHeader());
        QVERIFY(notifier.pending().isEmpty()); // a refusal is not announced
    }

    // A rename still waiting for its delay when the screen closes goes out with the token,
    // before the lock drops it; afterwards nothing carries the token.
    void pendingRenameGoesBeforeTheToken()
    {
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(true)));
        server->script("GET", kAuth, ScriptedAnswer::text(200, "tok-9"));
        server->script("PUT", kRename, ScriptedAnswer::json(200, deviceRecord(true, "Front desk")));
        auto page = std::make_unique<SettingsPageState>(registry);
        openAndSettle(*page, 2);
        page->login(kCode);
        QTRY_VERIFY(!page->isLocked());
        auto &devices = registry.get<DeviceProvider>();
        devices.setNameUpdateDelay(60 * 1000); // only the closing can send it in time
        DeviceSettingsState section(registry.get<DeviceProvider>(), notifier);
        section.setNameText(QStringLiteral("Front desk"));
        server->clearRequests();

        page.reset();
        QVERIFY(!http.authHeader());
        QVERIFY(!devices.isNameUpdatePending());
        QVERIFY(server->waitForRequests(1));
        QCOMPARE(server->requests()[0].path, kRename);
        QCOMPARE(server->requests()[0].header("Authorization"), QByteArray("Bearer tok-9"));
        QVERIFY(server->requests()[0].json().at("name") == Json("Front desk"));
        QTRY_COMPARE(devices.device()->name, QStringLiteral("Front desk"));
        QVERIFY(notifier.pending().isEmpty());
    }

    void renameWaitsAndKeepsTheTypedText()
    {
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(false)));
        auto &devices = registry.get<DeviceProvider>();
        waitForTask(devices.registerDevice());
        devices.setNameUpdateDelay(60);

        DeviceSettingsState section(registry.get<DeviceProvider>(), notifier);
        QCOMPARE(section.nameText(), QStringLiteral("Front"));
        QCOMPARE(section.localName(), QStringLiteral("Rue Haute"));
        // The backend answers slowly: the operator goes on typing while the rename is on its way.
        server->scriptOnce("PUT", kRename, ScriptedAnswer::json(200, deviceRecord(false, "Front desk")).after(150));
        Json second = deviceRecord(false, "Front desk 2");
        second["updatedDate"] = "2026-12-15T06:00:00.000Z";
        server->scriptOnce("PUT", kRename, ScriptedAnswer::json(200, second));
        server->clearRequests();
        for (const QString &text : {"F", "Fr", "Front d", "Front desk"})
            section.setNameText(text);
        QVERIFY(devices.isNameUpdatePending());
        QVERIFY(server->waitForRequests(1));
        section.setNameText(QStringLiteral("Front desk 2"));
        QSignalSpy replaced(&section, &DeviceSettingsState::deviceChanged);
        QTRY_COMPARE(replaced.count(), 1);
        QCOMPARE(section.nameText(), QStringLiteral("Front desk 2")); // the returning record left the field alone
        QVERIFY(server->requests()[0].json().at("name") == Json("Front desk"));
        QTRY_VERIFY(!devices.isNameUpdatePending());
        QVERIFY(server->waitForRequests(2));
        QVERIFY(server->requests()[1].json().at("name") == Json("Front desk 2"));
        QCOMPARE(server->requestCount(), 2); // one rename per pause, not one per key
        QTRY_COMPARE(replaced.count(), 2); // the second answer is in before the server goes
        QCOMPARE(section.nameText(), QStringLiteral("Front desk 2"));
    }

    void paymentChipStates_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::addColumn<bool>("live");
        QTest::newRow("live") << ScriptedAnswer::json(200, Json{{"livePayment", true}}) << true;
        QTest::newRow("test") << ScriptedAnswer::json(200, Json{{"livePayment", false}}) << false;
        QTest::newRow("unreachable") << ScriptedAnswer::closeConnection() << false;
    }
    void paymentChipStates()
    {
        QFETCH(ScriptedAnswer, answer);
        QFETCH(bool, live);
        server->script("POST", kRegister, ScriptedAnswer::json(200, deviceRecord(false)));
        waitForTask(registry.get<DeviceProvider>().registerDevice());
        server->script("GET", kLive, answer.after(80));
        server->clearRequests();

        PaymentDeviceState chip(registry.get<DeviceProvider>());
        QVERIFY(chip.querying()); // the shimmer shows while the query runs
        QVERIFY(!chip.isLivePayment());
        QTRY_VERIFY(!chip.querying());
        QCOMPARE(chip.isLivePayment(), live);
        QVERIFY(server->requestCount() >= 1);
        QVERIFY2(notifier.pending().isEmpty(), qPrintable(notifier.pending().value(0).title)); // a failed query is not reported

        // A rebuilt section (after a rename) asks again.
        Json renamed = deviceRecord(false, "Other");
        renamed["updatedDate"] = "2026-12-15T06:00:00.000Z"; // the backend stamps the change
        server->script("PUT", kRename, ScriptedAnswer::json(200, renamed));
        const int before = server->requestCount();
        registry.get<DeviceProvider>().setNameUpdateDelay(1);
        QSignalSpy querying(&chip, &PaymentDeviceState::queryingChanged);
        registry.get<DeviceProvider>().updateDeviceName(QStringLiteral("Other"));
        QTRY_COMPARE(querying.count(), 2); // up, then down
        QVERIFY(!chip.querying());
        QCOMPARE(server->requests().last().path, kLive);
        QVERIFY(server->requestCount() >= before + 2);
    }

    void chipWithoutDeviceShowsTest()
    {
        PaymentDeviceState chip(registry.get<DeviceProvider>());
        QTRY_VERIFY(!chip.querying());
        QVERIFY(!chip.isLivePayment());
        QCOMPARE(server->requestCount(), 0);
        DeviceSettingsState section(registry.get<DeviceProvider>(), notifier);
        QVERIFY(!section.hasDevice());
        QVERIFY(section.nameText().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
