// The return to the home screen after a while without input, driven by real presses, touches
// and keys on an offscreen window: from each early customer screen, never from the payment,
// completion or settings screens, the count restarted by input, and 0 turning it off; and the
// lock of a settings screen left open.
#include "ConsoleServices.h"
#include "FakeHttpServer.h"

#include "app/InactivityReturn.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"

#include <QCoroTask>
#include <QScopeGuard>

#include <QElapsedTimer>
#include <QPointingDevice>
#include <QTest>
#include <QSignalSpy>
#include <QTimer>
#include <QWindow>

namespace {
constexpr int kTimeoutMs = 200;
}

class TestInactivityReturn : public QObject
{
    Q_OBJECT

    Router &router = mainRouter();
    std::unique_ptr<QWindow> window;
    std::unique_ptr<InactivityReturn> inactivity;
    QPointingDevice *touchScreen = QTest::createTouchDevice();

    // A customer on the screen at `location`, reached from home as the journey does.
    void openFromHome(const QString &location)
    {
        router.home();
        if (location.startsWith(QStringLiteral("/payment-complete-page")))
            router.go(location); // the completion stands alone
        else if (location != QStringLiteral("/"))
            router.push(location);
    }

    void press(const QString &kind)
    {
        if (kind == "mouse")
            QTest::mouseClick(window.get(), Qt::LeftButton, {}, QPoint(20, 20));
        else if (kind == "touch")
        {
            QTest::touchEvent(window.get(), touchScreen).press(0, QPoint(30, 30));
            QTest::touchEvent(window.get(), touchScreen).release(0, QPoint(30, 30));
        }
        else
            QTest::keyClick(window.get(), Qt::Key_5);
    }

    // A precise single-shot clock of the test, reported through clockRanOut.
    void startClock(int milliseconds)
    {
        auto *clock = new QTimer(this);
        clock->setTimerType(Qt::PreciseTimer);
        clock->setSingleShot(true);
        connect(clock, &QTimer::timeout, this, &TestInactivityReturn::clockRanOut);
        connect(clock, &QTimer::timeout, clock, &QObject::deleteLater);
        clock->start(milliseconds);
    }

signals:
    void clockRanOut();

private slots:
    void init()
    {
        router.reset();
        window = std::make_unique<QWindow>();
        window->resize(200, 200);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        inactivity = std::make_unique<InactivityReturn>(router, kTimeoutMs);
    }
    void cleanup()
    {
        inactivity.reset();
        window.reset();
        router.reset();
    }

    void returnsHomeFromTheEarlyScreens_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("machine list") << "/machines";
        QTest::newRow("starting modes") << "/machine-starting-mode?deviceSerial=%7B%22id%22%3A%22s1%22%7D";
        QTest::newRow("contact") << "/order-contact-page";
        QTest::newRow("door") << "/close-page";
        // Offered after a restart to whoever stands there: it stays in the operator's list.
        QTest::newRow("a paid order from before a restart") << "/paid-order-again?order=%7B%7D";
    }
    void returnsHomeFromTheEarlyScreens()
    {
        QFETCH(QString, location);
        router.home();
        router.push(QStringLiteral("/machines"));
        if (location != QStringLiteral("/machines"))
            router.push(location);
        QCOMPARE(router.locationRouter(), location);
        QVERIFY(inactivity->isCounting());
        QElapsedTimer clock;
        clock.start();
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 3000);
        QVERIFY(clock.elapsed() >= kTimeoutMs - 20);
        QCOMPARE(router.depth(), 1); // a fresh start, nothing to go back to
        QVERIFY(!inactivity->isCounting());
    }

    void staysOnTheOtherScreens_data()
    {
        QTest::addColumn<QString>("location");
        QTest::newRow("home") << "/";
        QTest::newRow("payment") << "/payment-page";
        QTest::newRow("completion") << "/payment-complete-page?order=%7B%7D";
        QTest::newRow("settings over the machine list") << "/settings";
        QTest::newRow("no such page") << "/nowhere";
    }
    void staysOnTheOtherScreens()
    {
        QFETCH(QString, location);
        router.home();
        if (location.startsWith(QStringLiteral("/payment-complete-page"))) {
            router.go(location);
        } else if (location != QStringLiteral("/")) {
            router.push(QStringLiteral("/machines"));
            router.push(location);
        }
        QVERIFY(!inactivity->isCounting()); // nothing to take it home
        QCOMPARE(router.stack().last().location, location);
    }

    // Leaving the settings screen back to the machine list starts the count again there.
    void countsAgainOnceSettingsClose()
    {
        openFromHome(QStringLiteral("/machines"));
        router.push(QStringLiteral("/settings"));
        QVERIFY(!inactivity->isCounting());
        QVERIFY(router.pop());
        QCOMPARE(router.locationRouter(), QStringLiteral("/machines"));
        QVERIFY(inactivity->isCounting());
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 3000);
    }

    // An unlocked settings screen left alone is locked and left for home; a rename still waiting
    // goes out first, with the token.
    void settingsLeftAloneLockAndGoHome()
    {
        FakeHttpServer server;
        server.script("POST", "/devices/register",
                      ScriptedAnswer::json(200, Json{{"id", "d-1"}, {"name", "Front"}, {"active", true}}));
        server.script("GET", "/devices/d-1/auth", ScriptedAnswer::text(200, "tok-7"));
        server.script("PUT", "/devices/d-1/update",
                      ScriptedAnswer::json(200, Json{{"id", "d-1"}, {"name", "Back"}, {"active", true}}));
        consoleHttp().setBaseUrl(server.baseUrl());
        auto &registry = ServiceRegistry::instance();
        const auto forget = qScopeGuard([&registry] { registry.clear(); }); // the client with its token too
        auto &devices = registry.registerSingleton(std::make_unique<DeviceProvider>(consoleHttp(), consoleNotifier()));
        auto &auth = registry.registerSingleton(std::make_unique<MyAppAuthProvider>(devices, consoleHttp()));
        QCoro::waitFor(devices.registerDevice());
        inactivity->watchSettings(&auth, kTimeoutMs);

        openFromHome(QStringLiteral("/settings"));
        auth.lockDevice(); // as the screen does once the device is known
        QCoro::waitFor(auth.authApp(QStringLiteral("1234")));
        QVERIFY(inactivity->isCounting());
        devices.setNameUpdateDelay(60 * 1000);
        devices.updateDeviceName(QStringLiteral("Back"));
        server.clearRequests();

        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 3000);
        QVERIFY(auth.isLocked());
        QVERIFY(!consoleHttp().authHeader());
        QVERIFY(server.waitForRequests(1));
        QCOMPARE(server.requests()[0].path, QByteArray("/devices/d-1/update"));
        QCOMPARE(server.requests()[0].header("Authorization"), QByteArray("Bearer tok-7"));
        QTRY_COMPARE(devices.device()->name, QStringLiteral("Back"));
    }

    // The code form left standing goes home after the same time: the next person at the screen
    // must not find it, with whatever was typed or is still being checked.
    void lockedSettingsLeftAloneGoHome()
    {
        DeviceProvider devices(consoleHttp(), consoleNotifier());
        MyAppAuthProvider auth(devices, consoleHttp());
        inactivity->watchSettings(&auth, kTimeoutMs);
        openFromHome(QStringLiteral("/settings"));
        auth.lockDevice(); // as the screen does once the device is known
        QVERIFY(inactivity->isCounting());
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 3000);
        QVERIFY(auth.isLocked());
        QVERIFY(!inactivity->isCounting());
    }

    void settingsLockTimeZeroLeavesThemOpen_data()
    {
        QTest::addColumn<int>("lockAfterMs");
        QTest::addColumn<bool>("counting");
        QTest::newRow("off") << 0 << false;
        QTest::newRow("on") << 60 * 1000 << true;
    }
    void settingsLockTimeZeroLeavesThemOpen()
    {
        QFETCH(int, lockAfterMs);
        QFETCH(bool, counting);
        DeviceProvider devices(consoleHttp(), consoleNotifier());
        MyAppAuthProvider auth(devices, consoleHttp());
        inactivity->watchSettings(&auth, lockAfterMs);
        openFromHome(QStringLiteral("/settings"));
        QCOMPARE(inactivity->isCounting(), counting);
    }

    void inputStartsTheCountAgain_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("mouse press") << "mouse";
        QTest::newRow("touch") << "touch";
        QTest::newRow("key") << "key";
    }
    void inputStartsTheCountAgain()
    {
        QFETCH(QString, kind);
        // Timers that run out together fire in the order they were due, so the clocks below tell
        // which count runs without asking how fast the machine is.
        constexpr int timeoutMs = 2000;
        inactivity->setTimeout(timeoutMs);
        openFromHome(QStringLiteral("/order-contact-page")); // the count starts
        QVERIFY(inactivity->isCounting());
        QSignalSpy halfway(this, &TestInactivityReturn::clockRanOut);
        startClock(timeoutMs / 2);
        QVERIFY(halfway.wait(timeoutMs * 10));
        QCOMPARE(router.locationRouter(), QStringLiteral("/order-contact-page"));

        press(kind);
        // Due after the first count would have run out and before the count started again runs out.
        QSignalSpy past(this, &TestInactivityReturn::clockRanOut);
        startClock(timeoutMs / 2 + timeoutMs / 5);
        QVERIFY(past.wait(timeoutMs * 10));
        QCOMPARE(router.locationRouter(), QStringLiteral("/order-contact-page")); // the customer is still there
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), timeoutMs * 10);
    }

    void zeroTurnsItOff()
    {
        inactivity->setTimeout(0);
        openFromHome(QStringLiteral("/machines"));
        QVERIFY(!inactivity->isCounting());
        press(QStringLiteral("mouse"));
        QVERIFY(!inactivity->isCounting()); // input does not start it
        QCOMPARE(router.locationRouter(), QStringLiteral("/machines"));
        inactivity->setTimeout(kTimeoutMs); // on again: the count starts on the current screen
        QTRY_COMPARE_WITH_TIMEOUT(router.locationRouter(), QStringLiteral("/"), 3000);
    }
};

QTEST_MAIN(TestInactivityReturn)
#include "tst_inactivity_return.moc"
