// The console's own repositories against the development backend: every request of the
// console, its answer decoded by the console's records.
#include "AsyncTest.h"
#include "BackendFixture.h"
#include "Seed.h"
#include "auth/AuthRepo.h"
#include "device/DeviceInfo.h"
#include "device/DeviceManagmentRepo.h"
#include "http/HttpManager.h"
#include "machines/SerialRepo.h"
#include "orders/OrderMachineRepo.h"
#include "orders/OrderPaymentRepo.h"
#include "orders/OrderRepo.h"

#include <QTest>

namespace {

// Gives the console a constant identity, so repeated registrations name the same device whatever
// computer runs the tests.
class FixedGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-console-under-test"); }
};

// The status and "message" of the backend's refusal, as the console's error carries them.
std::pair<int, QString> refusal(const std::function<void()> &call)
{
    // Only HttpError is turned into a result; other exceptions pass through and fail the calling
    // test.
    try {
        call();
    } catch (const HttpError &error) {
        // No response means that the request ended without an HTTP answer; status 0 marks that and
        // the error's own text replaces the body's message.
        if (!error.response())
            return {0, error.message()};
        return {error.response()->status, json_read::text(error.response()->body, "message")};
    }
    // Here 200 means just that the call returned without throwing; the actual status is not looked
    // at.
    return {200, QString()};
}

} // namespace

// Each test runs the console's repositories against a fresh, seeded backend with the device
// already registered. Only `http` outlives a test, so its base URL and authorization are set again
// each time.
class TestDevBackendConsole : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

    std::unique_ptr<BackendFixture> f;
    Device device;
    QString accessCode;

private slots:
    void init()
    {
        f = std::make_unique<BackendFixture>();
        // Must come before registerDevice(), which sends this identity as the device's mac.
        setPlatformDeviceInfo(std::make_unique<FixedGuid>());
        http.setBaseUrl(QUrl(f->backend().baseUrl()));
        // Called without a token, so each test starts unauthorized and has to log in where a
        // request demands it.
        http.updateAuthHeader();
        accessCode = seedDemo(f->backend()).accessCode;
        // Registration comes last because it needs the base URL, the fixed identity and the seeded
        // data.
        device = waitForTask(DeviceManagmentRepo(http).registerDevice());
    }
    void cleanup()
    {
        http.updateAuthHeader();
        // The replacement is global to the process, so it is withdrawn before the next test
        // installs its own.
        setPlatformDeviceInfo(nullptr);
        f.reset();
    }

    void registrationAndDeviceRequests()
    {
        QCOMPARE(device.mac, QStringLiteral("GUID-console-under-test"));
        QVERIFY(device.active);
        QCOMPARE(device.localName, QStringLiteral("Quillomat Demo Laundry"));
        // Registering twice must give an equal record, not a second device.
        QCOMPARE(waitForTask(DeviceManagmentRepo(http).registerDevice()), device);
        QCOMPARE(waitForTask(DeviceManagmentRepo(http).getIfDeviceSetOnProduction(device.id)), false);

        // A copy is edited so that `device` keeps the registered values for the comparisons at the
        // end.
        Device renamed = device;
        renamed.name = QStringLiteral("Front desk");
        // The same update is sent twice: refused here without a token, accepted below once the
        // header carries one.
        QCOMPARE(refusal([&] { waitForTask(DeviceManagmentRepo(http).updateDevice(renamed)); }).first, 401);
        QCOMPARE(refusal([&] { waitForTask(AuthRepo(http).authApp(device.id, QStringLiteral("wrong"))); }),
                 std::pair(401, QStringLiteral("Wrong access code")));
        const QString token = waitForTask(AuthRepo(http).authApp(device.id, accessCode));
        QVERIFY(!token.isEmpty());
        // authApp() only returns the token; later requests carry it because it is put into the
        // shared client here.
        http.updateAuthHeader(token);
        const Device stored = waitForTask(DeviceManagmentRepo(http).updateDevice(renamed));
        QCOMPARE(stored.name, QStringLiteral("Front desk"));
        // The update sends the whole record, so this checks that renaming leaves the access key as
        // it was.
        QCOMPARE(stored.accessKey, device.accessKey);
    }

    void accessCodeWithSeparators()
    {
        // Each separator has a meaning in a URL: sent unescaped, the query value would end at "a"
        // and the part from "#" would not be sent at all. Login succeeds only if all eight
        // characters arrive.
        const QString code = QStringLiteral("a&b #c?d");
        f->send("PUT", "/_dev/devices/" + DevClient::segment(device.id), Json{{"accessCode", toStd(code)}});
        QVERIFY(!waitForTask(AuthRepo(http).authApp(device.id, code)).isEmpty());
    }

    void machinesLoadAndSave()
    {
        const QList<DeviceSerial> machines = waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id));
        QCOMPARE(machines.size(), 3);
        QCOMPARE(machines[1].serialName, QStringLiteral("Washer 2"));
        // Indexes count from 0 and starting values are separate data: the third mode is at index 2
        // and starts with 3.
        QCOMPARE(machines[1].modes[2].startingValue, 3);
        QCOMPARE(machines[1].modes[2].name.size(), 4);
        QCOMPARE(machines[1].modes[2].name[3].language, QStringLiteral("ar"));
        QCOMPARE(machines[1].price, std::optional<double>(25));
        QCOMPARE(machines[1].localId, std::optional<QString>(QStringLiteral("demo-local")));
        QCOMPARE(machines[1].statusEnum(), SerialMachineStatus::idle);

        // The list above loaded without a token; one is set before the save.
        http.updateAuthHeader(waitForTask(AuthRepo(http).authApp(device.id, accessCode)));
        DeviceSerial fresh = DeviceSerial::generateFromSerialPort(QStringLiteral("/dev/pts/42"));
        // The generated machine is tied to its owner by hand, so that it appears in this device's
        // list when it is loaded again.
        fresh.deviceId = device.id;
        fresh.serialName = QStringLiteral("Washer 4");
        SerialStartingMode eco;
        eco.startingValue = 7;
        eco.updateName(QStringLiteral("en"), QStringLiteral("Eco"));
        fresh.modes << eco;
        const DeviceSerial saved = waitForTask(SerialRepo(http).saveSerial(fresh));
        QVERIFY(!saved.id.isEmpty());
        QVERIFY(!saved.createdDate.isEmpty());
        // `saved` is decoded from the backend's answer, so equal modes mean that the new mode
        // survived encoding, storage and decoding.
        QCOMPARE(saved.modes, fresh.modes);
        const QList<DeviceSerial> after = waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id));
        // Three seeded machines plus the new one make 4, and the new one is listed last.
        QCOMPARE(after.size(), 4);
        QCOMPARE(after.last(), saved);
    }

    void orderJourney()
    {
        // Index 1 is Washer 2, priced at 25; its mode at index 2 has the starting value 3 that the
        // order must carry.
        const DeviceSerial machine = waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id)).at(1);
        const PriceCategory price = waitForTask(OrderRepo(http).getPriceCategory(machine.id, device.id));
        QCOMPARE(price.price, 25.0);
        QCOMPARE(price.name, QStringLiteral("Standard"));

        OrderObject order = waitForTask(OrderRepo(http).createOrder(machine, machine.modes[2]));
        QCOMPARE(order.startingModeValue, 3);
        QCOMPARE(order.serialId, machine.id);
        QCOMPARE(order.paymentStatusEnum(), PaymentStatus::pending);
        QCOMPARE(order.expectedTimeToBeReadyInMinutes, 45);
        QVERIFY(!order.userNumber);

        order.email = QStringLiteral("guest@example.com");
        waitForTask(OrderRepo(http).updateContactInfo(order));
        // The slash and question mark would split the path or start a query if sent raw. The
        // refusal repeats "1/2?3" in full, which shows that the number arrived as one path
        // segment.
        QCOMPARE(refusal([&] { waitForTask(OrderRepo(http).setUserContactByUserNumber(device.id, order.id, "1/2?3")); }),
                 std::pair(404, QStringLiteral("Unknown user number 1/2?3")));
        // Uses the same order after the failed attempt, so a refused number must not block a later
        // valid one.
        const OrderObject attached = waitForTask(OrderRepo(http).setUserContactByUserNumber(device.id, order.id, "100200"));
        QCOMPARE(attached.userNumber, std::optional<QString>(QStringLiteral("100200")));
        QCOMPARE(attached.userFullName, QStringLiteral("Lina Morel"));

        QCOMPARE(waitForTask(OrderPaymentRepo(http).getPaymentStatus(order.id)), QStringLiteral("pending"));
        // Payment is made by the test's raw client, outside the console's repositories; the
        // console learns of it only by asking for the status again, which moves from pending to
        // paid.
        f->client().sendBytes("POST", "/client-orders/" + DevClient::segment(order.id) + "/pay", "{}", "application/json");
        QCOMPARE(waitForTask(OrderPaymentRepo(http).getPaymentStatus(order.id)), QStringLiteral("paid"));

        // The call names the order, yet the status belongs to the machine: the backend finds the
        // machine through the order, and reloading the list shows the change.
        waitForTask(OrderMachineRepo(http).setDeviceSerialStatus(order.id, SerialMachineStatus::running));
        QCOMPARE(waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id)).at(1).statusEnum(),
                 SerialMachineStatus::running);
        // Setting it back to idle proves that the status follows each call and does not stick at
        // running.
        waitForTask(OrderMachineRepo(http).setDeviceSerialStatus(order.id, SerialMachineStatus::idle));
        QCOMPARE(waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id)).at(1).statusEnum(),
                 SerialMachineStatus::idle);
    }

    // What the console's error toast would read for each injected fault.
    void injectedFaultsReachTheConsole_data()
    {
        QTest::addColumn<QByteArray>("fault");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("message");
        QTest::newRow("status with JSON") << QByteArray("{\"kind\":\"status\",\"status\":503,\"body\":{\"message\":\"Payments are down\"}}")
                                          << 503 << "Payments are down";
        // The -1 is no HTTP status; it marks the row whose answer arrives but cannot be decoded,
        // so a different exception is expected.
        QTest::newRow("malformed") << QByteArray("{\"kind\":\"malformed\"}") << -1 << QString();
        QTest::newRow("close") << QByteArray("{\"kind\":\"close\",\"count\":2}") << 0 << QString();
    }
    void injectedFaultsReachTheConsole()
    {
        QFETCH(QByteArray, fault);
        QFETCH(int, status);
        QFETCH(QString, message);
        const DeviceSerial machine = waitForTask(SerialRepo(http).loadFromDBConnectedDevices(device.id)).at(0);
        // The order is created before the fault is registered, so that the status request has a
        // real order behind it.
        const OrderObject order = waitForTask(OrderRepo(http).createOrder(machine, machine.modes[0]));
        Json request = Json::parse(fault.toStdString());
        // The route is the same for each row, so it is added here and the rows describe only the
        // kind of fault.
        request["route"] = "GET /orders/:orderId/payment-status";
        f->send("POST", "/_dev/faults", request);
        // Without this flag a call that wrongly succeeds would pass through the try block
        // unnoticed.
        bool failed = false;
        try {
            waitForTask(OrderPaymentRepo(http).getPaymentStatus(order.id));
        } catch (const HttpError &error) {
            failed = true;
            QCOMPARE(error.response() ? error.response()->status : 0, status);
            QCOMPARE(json_read::text(error.response()->body, "message"), message);
        } catch (const std::exception &) {
            failed = true;
            QCOMPARE(status, -1); // an answer the console cannot read
        }
        QVERIFY(failed);
        // The same request now succeeds, so the fault is used up, and the order is still pending,
        // so the fault changed nothing in it.
        QCOMPARE(waitForTask(OrderPaymentRepo(http).getPaymentStatus(order.id)), QStringLiteral("pending"));
    }
};

QTEST_GUILESS_MAIN(TestDevBackendConsole)
#include "tst_devbackend_console.moc"
