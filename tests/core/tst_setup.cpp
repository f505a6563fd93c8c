#include "FakeHttpServer.h"

#include "app/AppProvider.h"
#include "app/PreferenceStore.h"
#include "app/ServiceRegistry.h"
#include "app/Setup.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"

#include <QTemporaryDir>
#include <QTest>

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
        HttpManager::instance().setBaseHostUrl(QUrl(QStringLiteral(QUILLOMAT_BACKEND_URL)));
        ServiceRegistry::instance().clear();
        Notifier::instance().takePending();
    }

    void registersTheHoldersAndPointsAtTheBackend()
    {
        FakeHttpServer server;
        HttpManager::instance().setBaseHostUrl(server.baseUrl());
        QCoro::waitFor(setupApp());
        auto &registry = ServiceRegistry::instance();
        QVERIFY(registry.isRegistered<MyAppAuthProvider>());
        QVERIFY(registry.isRegistered<AppProvider>());
        QVERIFY(registry.isRegistered<MyThemeModeProvider>());
        QVERIFY(registry.isRegistered<SerialProvider>());
        QVERIFY(registry.isRegistered<DeviceProvider>());
        // The waited step: the catalogue is usable and, with nothing stored, English.
        QCOMPARE(registry.get<LanguageProvider>().languageCode(), QString("en"));
        QCOMPARE(S::current().appName(), QString("Quillomat"));
        QCOMPARE(HttpManager::instance().baseUrl(), server.baseUrl());
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.requests().at(0).path, QByteArray("/devices/register"));
    }

    void unreachableBackendLeavesMachinesEmptyAndShowsOneError()
    {
        // A port nobody listens on: registration fails, and the machine load after it.
        QUrl closed;
        {
            FakeHttpServer probe;
            closed = probe.baseUrl();
        }
        HttpManager::instance().setBaseHostUrl(closed);
        QCoro::waitFor(setupApp());
        auto &devices = ServiceRegistry::instance().get<DeviceProvider>();
        QTRY_VERIFY(!devices.isLoading());
        QVERIFY(!devices.hasDevice());
        QVERIFY(ServiceRegistry::instance().get<SerialProvider>().serials().isEmpty());
        QTRY_VERIFY(!Notifier::instance().pending().isEmpty());
        QCOMPARE(Notifier::instance().pending().first().type, ToastType::error);
    }

    void registrationThenMachineList()
    {
        FakeHttpServer server;
        server.script("POST", "/devices/register",
                      ScriptedAnswer::json(200, Json{{"name", "Front"}, {"active", true}, {"id", "d1"}}));
        server.script("GET", "/devices/d1/serials",
                      ScriptedAnswer::json(200, Json::array({Json{{"id", "s1"},
                                                                  {"deviceId", "d1"},
                                                                  {"serialPort", "/dev/pts/99"},
                                                                  {"active", true},
                                                                  {"status", "idle"},
                                                                  {"modes", Json::array()},
                                                                  {"name", Json::array()}}})));
        HttpManager::instance().setBaseHostUrl(server.baseUrl());
        QCoro::waitFor(setupApp());
        auto &serials = ServiceRegistry::instance().get<SerialProvider>();
        QTRY_COMPARE(serials.serials().size(), 1);
        QCOMPARE(ServiceRegistry::instance().get<DeviceProvider>().device()->id, QString("d1"));
        QCOMPARE(server.requests().at(0).method, QByteArray("POST"));
        QCOMPARE(server.requests().at(1).path, QByteArray("/devices/d1/serials"));
    }
};

QTEST_GUILESS_MAIN(TestSetup)
#include "tst_setup.moc"
