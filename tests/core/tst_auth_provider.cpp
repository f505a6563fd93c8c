#include "FakeHttpServer.h"

#include "base/PreferenceStore.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"

#include <QTemporaryDir>
#include <QTest>

class TestAuthProvider : public QObject
{
    Q_OBJECT

    // The test's own toasts and client; the client goes first, cancelling what it still sends.
    Notifier notifier;
    HttpManager http;

    FakeHttpServer m_server;
    QTemporaryDir m_dir;
    std::unique_ptr<DeviceProvider> m_devices;

    DeviceProvider &registerDevice(bool active)
    {
        m_server.script("POST", "/devices/register",
                        ScriptedAnswer::json(200, Json{{"name", "Front"}, {"active", active}, {"id", "dev 1/x"}}));
        m_devices = std::make_unique<DeviceProvider>(http, notifier);
        QCoro::waitFor(m_devices->registerDevice());
        return *m_devices;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        setPreferences(std::make_unique<SettingsPreferenceStore>(m_dir.filePath("prefs.ini")));
        http.setBaseUrl(m_server.baseUrl());
    }

    void cleanup()
    {
        m_devices.reset();
        http.updateAuthHeader();
        notifier.takePending();
        m_server.clearScripts();
        m_server.clearRequests();
    }

    // An inactive device locks too: "inactive" is the backend's word (or the word of whoever
    // rewrote its answer), and the settings behind the lock start machines.
    void everyDeviceLocks_data()
    {
        QTest::addColumn<bool>("registered");
        QTest::addColumn<bool>("active");
        QTest::newRow("active device") << true << true;
        QTest::newRow("inactive device") << true << false;
        QTest::newRow("no device known") << false << false;
    }
    void everyDeviceLocks()
    {
        QFETCH(bool, registered);
        QFETCH(bool, active);
        if (registered)
            registerDevice(active);
        else
            m_devices = std::make_unique<DeviceProvider>(http, notifier);
        http.updateAuthHeader("earlier");
        MyAppAuthProvider auth(*m_devices, http);
        auth.lockDevice();
        QVERIFY(auth.isLocked());
        // The token never outlives a lock.
        QVERIFY(!http.authHeader());
    }

    void codeCheckUnlocksOnlyWithAToken_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("unlocked");
        QTest::newRow("accepted") << 200 << QByteArray("tok-123") << true;
        QTest::newRow("empty token") << 200 << QByteArray() << false;
        QTest::newRow("wrong code") << 401 << QByteArray(R"({"message":"wrong code"})") << false;
    }
    void codeCheckUnlocksOnlyWithAToken()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, unlocked);
        registerDevice(true);
        m_server.script("GET", "/devices/dev%201%2Fx/auth",
                        status == 200 ? ScriptedAnswer::text(200, body)
                                      : ScriptedAnswer::text(status, body, "application/json"));
        MyAppAuthProvider auth(*m_devices, http);
        auth.lockDevice();
        QCoro::waitFor(auth.authApp("12 & 34"));

        QCOMPARE(m_server.lastRequest().queryValue("code"), QString("12 & 34"));
        QCOMPARE(auth.isLocked(), !unlocked);
        QVERIFY(!auth.isLoading());
        QCOMPARE(http.authHeader(),
                 unlocked ? std::optional<QByteArray>("Bearer tok-123") : std::nullopt);
        // A refused code is not announced on the customer's screen.
        QVERIFY(notifier.pending().isEmpty());
    }

    // An answer that comes after the settings were locked again (the screen closed meanwhile)
    // belongs to a screen that is gone: it neither unlocks nor sets the token.
    void lateAnswerIsDropped_data()
    {
        QTest::addColumn<bool>("turnsInactive");
        QTest::newRow("active device") << false;
        QTest::newRow("device turned inactive before the lock") << true;
    }
    void lateAnswerIsDropped()
    {
        QFETCH(bool, turnsInactive);
        auto &devices = registerDevice(true);
        MyAppAuthProvider auth(*m_devices, http);
        auth.lockDevice();
        if (turnsInactive) {
            m_server.script("POST", "/devices/register",
                            ScriptedAnswer::json(200, Json{{"name", "Front"}, {"active", false}, {"id", "dev 1/x"}}));
            QCoro::waitFor(devices.registerDevice());
        }
        m_server.script("GET", "/devices/dev%201%2Fx/auth", ScriptedAnswer::text(200, "tok-late"));
        // The request is on its way; its answer cannot come before the event loop runs again.
        auto check = auth.authApp("1234");
        auth.lockDevice();
        QVERIFY(!auth.isLoading());
        QCoro::waitFor(std::move(check));
        QCOMPARE(m_server.lastRequest().queryValue("code"), QString("1234"));
        QVERIFY(auth.isLocked());
        QVERIFY(!auth.isLoading());
        QVERIFY(!http.authHeader());
    }

    // The dropped answer must not end the busy state of a check typed after the lock either.
    void lateAnswerLeavesTheNextCheckBusy()
    {
        registerDevice(true);
        MyAppAuthProvider auth(*m_devices, http);
        auth.lockDevice();
        m_server.scriptOnce("GET", "/devices/dev%201%2Fx/auth", ScriptedAnswer::text(200, "tok-late"));
        m_server.scriptOnce("GET", "/devices/dev%201%2Fx/auth", ScriptedAnswer::noAnswer());
        auto late = auth.authApp("1111");
        auth.lockDevice();
        auto next = auth.authApp("2222");
        QCoro::waitFor(std::move(late));
        QVERIFY(auth.isLoading());
        QVERIFY(auth.isLocked());
        QVERIFY(m_server.waitForRequests(2));
        m_server.dropConnections(); // the held answer fails: the form is free again
        QCoro::waitFor(std::move(next));
        QVERIFY(!auth.isLoading());
        QVERIFY(!http.authHeader());
    }

    void codeCheckWithoutDeviceSendsNothing()
    {
        m_devices = std::make_unique<DeviceProvider>(http, notifier);
        MyAppAuthProvider auth(*m_devices, http);
        auth.lockDevice();
        QCoro::waitFor(auth.authApp("1234"));
        QCOMPARE(m_server.requestCount(), 0);
        QVERIFY(auth.isLocked());
        QVERIFY(!auth.isLoading());
    }
};

QTEST_GUILESS_MAIN(TestAuthProvider)
#include "tst_auth_provider.moc"
