#include "ConsoleServices.h"
#include "AsyncTest.h"
#include "FakeHttpServer.h"

#include "app/AppProvider.h"
#include "base/PreferenceStore.h"
#include "base/ServiceRegistry.h"
#include "app/Setup.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {

const QByteArray kMachines = "/devices/d1/serials";

// The 30 s retry and the 10 min reload, shortened; a reload period this long never ticks
// within a test.
constexpr int kRetryMs = 40;
constexpr int kNoReloadMs = 60 * 60 * 1000;

// A loopback port nobody listens on: connections to it are refused.
quint16 closedPort()
{
    FakeHttpServer probe;
    return probe.port();
}

QUrl urlOf(quint16 port)
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port));
}

// The backend answers the registration with device "d1", which has one idle machine.
void scriptBackend(FakeHttpServer &server)
{
    server.script("POST", "/devices/register",
                  ScriptedAnswer::json(200, Json{{"name", "Front"}, {"active", true}, {"id", "d1"}}));
    server.script("GET", kMachines,
                  ScriptedAnswer::json(200, Json::array({Json{{"id", "s1"},
                                                              {"deviceId", "d1"},
                                                              {"serialPort", "/dev/pts/99"},
                                                              {"active", true},
                                                              {"status", "idle"},
                                                              {"modes", Json::array()},
                                                              {"name", Json::array()}}})));
}

int countOf(const FakeHttpServer &server, const QByteArray &method, const QByteArray &path)
{
    return int(std::count_if(server.requests().cbegin(), server.requests().cend(),
                             [&](const RecordedRequest &r) { return r.method == method && r.path == path; }));
}

SerialProvider &machines() { return ServiceRegistry::instance().get<SerialProvider>(); }
DeviceProvider &devices() { return ServiceRegistry::instance().get<DeviceProvider>(); }

} // namespace

// The start-up sequence against a real backend on loopback. The build-time backend address
// is replaced by the test server's once setupApp has put it in place.
class TestSetup : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        setPreferences(std::make_unique<SettingsPreferenceStore>(m_dir.filePath("prefs.ini")));
    }
    void cleanup()
    {
        ServiceRegistry::instance().clear(); // the client and the toasts too
        // A start-up retry loop still asleep notices its holders are gone when it wakes and
        // ends; let it, so no loop outlives its test (or the process, where it would leak).
        QVERIFY(tasksEnded());
    }

    // The waited step: the catalogue is usable and, with nothing stored, English; the device
    // registers with the backend set up for the console.
    void loadsTheCatalogueAndPointsAtTheBackend()
    {
        FakeHttpServer server;
        consoleHttp().setBaseHostUrl(server.baseUrl());
        QCoro::waitFor(setupApp({.retryMs = kRetryMs, .machineReloadMs = kNoReloadMs}));
        QCOMPARE(ServiceRegistry::instance().get<LanguageProvider>().languageCode(), QString("en"));
        QCOMPARE(S::current().appName(), QString("Quillomat"));
        QCOMPARE(consoleHttp().baseUrl(), server.baseUrl());
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.requests().at(0).path, QByteArray("/devices/register"));
        // Its unscripted answer raises a toast, which must not land in the next test.
        QTRY_VERIFY(!devices().isLoading());
    }

    void unreachableBackendLeavesMachinesEmptyAndShowsOneError()
    {
        consoleHttp().setBaseHostUrl(urlOf(closedPort()));
        QCoro::waitFor(setupApp({.retryMs = kRetryMs, .machineReloadMs = kNoReloadMs}));
        // Each try raises and lowers isLoading; wait for the first and two retries.
        QSignalSpy loading(&devices(), &DeviceProvider::isLoadingChanged);
        QTRY_VERIFY(loading.count() >= 5);
        QVERIFY(!devices().hasDevice());
        QVERIFY(machines().serials().isEmpty());
        QVERIFY(machines().loadingSerials()); // customers see the list loading while start-up tries
        QVERIFY(!machines().isStatusWatchActive()); // no periodic reload before a load has worked

        // The first failure is shown; the retries do not sound an error every half minute.
        const QList<Toast> toasts = consoleNotifier().pending();
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts[0].type, ToastType::error);
        QCOMPARE(toasts[0].title, QStringLiteral("Connection refused"));
        QCOMPARE(toasts[0].description, QString());
    }

    void registrationThenMachineList()
    {
        FakeHttpServer server;
        scriptBackend(server);
        consoleHttp().setBaseHostUrl(server.baseUrl());
        QCoro::waitFor(setupApp());
        auto &serials = machines();
        QTRY_COMPARE(serials.serials().size(), 1);
        QCOMPARE(devices().device()->id, QString("d1"));
        QCOMPARE(server.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(server.requests().at(1).path, kMachines);
        QVERIFY(serials.isStatusWatchActive());
    }

    // The backend is down when the console starts and comes up a while later (the 30 s
    // retry shortened): the machines appear without anybody touching the console, and the
    // periodic reload starts then and keeps going through a later failure.
    void backendThatComesUpLateFillsTheMachineList()
    {
        const quint16 port = closedPort();
        consoleHttp().setBaseHostUrl(urlOf(port));
        QCoro::waitFor(setupApp({.retryMs = kRetryMs, .machineReloadMs = 150}));
        QSignalSpy loading(&devices(), &DeviceProvider::isLoadingChanged);
        QTRY_VERIFY(loading.count() >= 5);
        QVERIFY(machines().loadingSerials());
        QVERIFY(!machines().isStatusWatchActive());

        FakeHttpServer server(port);
        QVERIFY(server.isListening());
        scriptBackend(server);
        QTRY_COMPARE(machines().serials().size(), 1);
        QVERIFY(!machines().loadingSerials());
        QVERIFY(machines().isStatusWatchActive());
        QCOMPARE(countOf(server, "POST", "/devices/register"), 1);
        QCOMPARE(consoleNotifier().pending().size(), 1); // the first failure only

        // The periodic reload runs on its own...
        QTRY_VERIFY(countOf(server, "GET", kMachines) >= 3);
        // ...and a failed one does not stop it: the flag falls again at the next tick that works.
        server.script("GET", kMachines, ScriptedAnswer::json(500, Json{{"message", "busy"}}));
        const int reloadsBefore = countOf(server, "GET", kMachines);
        QTRY_VERIFY(countOf(server, "GET", kMachines) >= reloadsBefore + 2); // one failed in full
        QVERIFY(machines().loadingSerials());
        QCOMPARE(machines().serials().size(), 1);
        scriptBackend(server);
        QTRY_VERIFY(!machines().loadingSerials());
        QCOMPARE(countOf(server, "POST", "/devices/register"), 1);
    }

    // Registration and the first load are each tried until they have worked once; the
    // periodic reload waits for a load that worked.
    void retriesUntilRegisteredAndLoaded_data()
    {
        QTest::addColumn<int>("registrationFailures");
        QTest::addColumn<int>("loadFailures");

        QTest::newRow("registration answers 503 twice") << 2 << 0;
        QTest::newRow("machine list answers 500 twice") << 0 << 2;
        QTest::newRow("both fail at first") << 1 << 2;
    }
    void retriesUntilRegisteredAndLoaded()
    {
        QFETCH(int, registrationFailures);
        QFETCH(int, loadFailures);
        FakeHttpServer server;
        for (int i = 0; i < registrationFailures; ++i)
            server.scriptOnce("POST", "/devices/register", ScriptedAnswer::json(503, Json{{"message", "starting"}}));
        for (int i = 0; i < loadFailures; ++i)
            server.scriptOnce("GET", kMachines, ScriptedAnswer::json(500, Json{{"message", "busy"}}));
        scriptBackend(server);
        // Whether the periodic reload was running when each request arrived.
        QList<bool> watchingAtRequest;
        connect(&server, &FakeHttpServer::requestReceived, this,
                [&] { watchingAtRequest << machines().isStatusWatchActive(); });
        consoleHttp().setBaseHostUrl(server.baseUrl());

        QCoro::waitFor(setupApp({.retryMs = kRetryMs, .machineReloadMs = kNoReloadMs}));
        QTRY_COMPARE(machines().serials().size(), 1);

        QVERIFY(!machines().loadingSerials());
        QVERIFY(machines().isStatusWatchActive());
        QCOMPARE(watchingAtRequest, QList<bool>(registrationFailures + 1 + loadFailures + 1, false));
        // A registration that worked is not sent again; a load without a device sends nothing.
        QCOMPARE(countOf(server, "POST", "/devices/register"), registrationFailures + 1);
        QCOMPARE(countOf(server, "GET", kMachines), loadFailures + 1);
        const QList<Toast> toasts = consoleNotifier().pending();
        QCOMPARE(toasts.size(), registrationFailures ? 1 : 0);
        if (registrationFailures)
            QCOMPARE(toasts[0].title, QStringLiteral("starting"));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
