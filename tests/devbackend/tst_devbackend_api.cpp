// The console's requests against the development backend, over real HTTP.
#include "BackendFixture.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>

namespace {

// Keys come in the object's own iteration order, so comparing them with a list checks the order as
// well as the names. The expected lists in these tests are not alphabetical: they match only while
// Json keeps members in the order they were written.
QStringList keysOf(const Json &object)
{
    QStringList keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys << QString::fromStdString(it.key());
    return keys;
}

// A failing check returns from this helper only: the test is marked as failed, but its caller runs
// on. The content type is compared by its beginning, which leaves room for a charset after it.
void verifyClientError(const DevClient::Reply &reply, int status)
{
    QCOMPARE(reply.status, status);
    QVERIFY(reply.contentType.startsWith("application/json"));
    const Json body = reply.json();
    // contains() must come first, because operator[] on a const Json may not be given a missing
    // key.
    QVERIFY2(body.contains("message") && body["message"].is_string(), reply.body.constData());
    QVERIFY(body.contains("error") && body["error"].is_string());
}

const QStringList kDeviceKeys{"name", "mac", "localName", "localId", "active",
                              "accessKey", "createdDate", "id", "updatedDate"};

} // namespace

// Each test builds its own BackendFixture, and with it a server on a new database, so no test
// depends on what another one stored. Most checks read the answer to the request itself; where
// that would not prove what was stored, the test asks again through a list or a /_dev route.
class TestDevBackendApi : public QObject
{
    Q_OBJECT

private slots:
    void registrationKeepsOneRecordPerIdentifier()
    {
        BackendFixture f;
        const Json first = f.send("POST", "/devices/register?mac=mac-A", Json()).json();
        const Json again = f.send("POST", "/devices/register?mac=mac-A", Json()).json();
        const Json other = f.send("POST", "/devices/register?mac=mac-B", Json()).json();
        QCOMPARE(keysOf(first), kDeviceKeys);
        // The whole records are compared, not just the ids, so a repeated registration may not
        // touch any field, updatedDate included.
        COMPARE_JSON(first, again);
        QVERIFY(other["id"] != first["id"]);
        COMPARE_JSON(first["mac"], "mac-A");
        // Nothing was seeded in this test, so there is no demo to claim and the new device starts
        // inactive.
        COMPARE_JSON(first["active"], false);
    }

    void registrationIdentifierTravelsAsOneQueryValue()
    {
        BackendFixture f;
        // Each separator would damage the value if sent bare: "&" would end it after "a", "#"
        // would cut off the rest of the URL, and "+" may be read as a space. The comparison at the
        // end therefore holds only if encoding and decoding are exact inverses.
        const QString mac = QStringLiteral("a&b=c #d+e");
        const Json device = f.send("POST", "/devices/register?mac=" + DevClient::segment(mac), Json()).json();
        QCOMPARE(QString::fromStdString(device["mac"].get<std::string>()), mac);
    }

    void firstConsoleClaimsTheSeededDemo()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister("console-1");
        COMPARE_JSON(demo.device["active"], true);
        COMPARE_JSON(demo.device["mac"], "console-1");
        COMPARE_JSON(demo.device["localName"], "Quillomat Demo Laundry");
        QCOMPARE(demo.machines.size(), 3u);
        // The demo can be claimed once. A second identifier gets a record of its own, inactive
        // like that of any console registered without a demo.
        const Json second = f.send("POST", "/devices/register?mac=console-2", Json()).json();
        QVERIFY(second["id"] != demo.device["id"]);
        COMPARE_JSON(second["active"], false);
    }

    void accessCodeAnswersAFreshTokenAsText()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString path = "/devices/" + seg(demo.device["id"]) + "/auth?code=";
        const auto one = f.get(path + demo.accessCode);
        const auto two = f.get(path + demo.accessCode);
        QCOMPARE(one.status, 200);
        QVERIFY(one.contentType.startsWith("text/plain"));
        QVERIFY(one.body.size() >= 32);
        // The same code twice must give two different tokens, so the answer cannot be a fixed
        // value derived from the code.
        QVERIFY(one.body != two.body);
        verifyClientError(f.get(path + "000000x"), 401);
        // An empty code is answered like a wrong one, with 401, and not as a malformed request
        // with 400.
        verifyClientError(f.get(path), 401);
    }

    void accessCodeWithSeparatorsArrivesAsOneValue()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString code = QStringLiteral("1&2#3 4?5");
        // The new code replaces the seeded one, so the 200 below can only come from the full text.
        // Cut at the first "&" it would arrive as "1", which is a wrong code and gives 401.
        COMPARE_JSON(f.send("PUT", "/_dev/devices/" + seg(demo.device["id"]), Json{{"accessCode", toStd(code)}}).status, 200);
        const auto reply = f.get("/devices/" + seg(demo.device["id"]) + "/auth?code=" + DevClient::segment(code));
        QCOMPARE(reply.status, 200);
    }

    // An active device takes a rename or a machine save only with the token of its own code.
    void activeDeviceWritesNeedItsToken_data()
    {
        QTest::addColumn<QString>("whose");
        QTest::addColumn<int>("expected");
        // The first column selects the headers in the test body. "none" matches no branch there,
        // so the requests go out with empty headers.
        QTest::newRow("no token") << "none" << 401;
        QTest::newRow("made-up token") << "made-up" << 401;
        QTest::newRow("another device's token") << "other" << 401;
        QTest::newRow("own token") << "own" << 200;
    }
    void activeDeviceWritesNeedItsToken()
    {
        QFETCH(QString, whose);
        QFETCH(int, expected);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        DevClient::Headers headers;
        if (whose == u"own")
            headers = f.unlock(demo);
        if (whose == u"made-up")
            headers = {{"Authorization", "Bearer not-a-token"}};
        // This token is genuine, issued for a real device and its right code, so a refusal shows
        // that the backend ties a token to its device and does not merely check that it exists.
        // unlock() reads only the device id and the code, hence the empty Json in place of the
        // machines.
        if (whose == u"other") {
            const Json other = f.send("POST", "/devices/register?mac=other", Json()).json();
            const QString code = "654321";
            f.send("PUT", "/_dev/devices/" + seg(other["id"]), Json{{"accessCode", toStd(code)}});
            headers = f.unlock({other, code, Json()});
        }
        Json device = demo.device;
        device["name"] = "Front desk";
        const auto rename = f.send("PUT", "/devices/" + seg(device["id"]) + "/update", device, headers);
        Json machine = demo.machines[0];
        machine.erase("createdDate");
        machine.erase("updatedDate");
        const auto save = f.send("PUT", "/devices/" + seg(device["id"]) + "/serials", machine, headers);
        // Both writes are sent before either is checked, so one row covers the rename and the
        // machine save under the same headers.
        QCOMPARE(rename.status, expected);
        QCOMPARE(save.status, expected);
        if (expected == 401)
            verifyClientError(rename, 401);
        else
            COMPARE_JSON(rename.json()["name"], "Front desk");
    }

    void inactiveDeviceNeedsNoToken()
    {
        BackendFixture f;
        Json device = f.send("POST", "/devices/register?mac=plain", Json()).json();
        device["name"] = "Back room";
        // These two members go along with a legitimate rename. The request still succeeds, so they
        // must be dropped silently and not cause a refusal.
        device["active"] = true;
        device["localName"] = "Forged";
        const auto reply = f.send("PUT", "/devices/" + seg(device["id"]) + "/update", device);
        QCOMPARE(reply.status, 200);
        const Json stored = reply.json();
        QCOMPARE(keysOf(stored), kDeviceKeys);
        COMPARE_JSON(stored["name"], "Back room");
        // Activation and the local are the backend's, not the console's.
        COMPARE_JSON(stored["active"], false);
        COMPARE_JSON(stored["localName"], "");
    }

    void livePaymentFlag()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString path = "/devices/" + seg(demo.device["id"]) + "/is-live-payment";
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments.
        COMPARE_JSON(f.get(path).json(), (Json{{"livePayment", false}}));
        // This route is given the mac here and the id in other tests. "console-mac-1" is the
        // default identifier of seedAndRegister(), so the two must change together.
        f.send("PUT", "/_dev/devices/console-mac-1", Json{{"livePayment", true}});
        COMPARE_JSON(f.get(path).json(), (Json{{"livePayment", true}}));
    }

    void machineListHasTheConsoleShape()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        // Positions matter beyond this test: createOrder() takes machine 0 and its first mode, and
        // later checks expect that to be "Washer 1".
        COMPARE_JSON(demo.machines[0]["serialName"], "Washer 1");
        COMPARE_JSON(demo.machines[2]["serialName"], "Dryer 3");
        const Json &washer = demo.machines[0];
        // An idle machine's list of keys has no current order in it; those members are present
        // only while an order runs.
        QCOMPARE(keysOf(washer),
                 QStringList({"createdDate", "id", "updatedDate", "deviceId", "status", "bude", "serialPort",
                              "serialName", "active", "modes", "priceCategoryId", "price", "localId", "localName"}));
        COMPARE_JSON(washer["deviceId"], demo.device["id"]);
        COMPARE_JSON(washer["bude"], "9600");
        COMPARE_JSON(washer["modes"][2]["startingValue"], 3);
        QStringList languages;
        for (const Json &name : washer["modes"][0]["name"])
            languages << QString::fromStdString(name["language"].get<std::string>());
        QCOMPARE(languages, QStringList({"en", "es", "fr", "ar"}));
    }

    void savingAMachineWithoutIdCreatesIt()
    {
        BackendFixture f;
        const Json device = f.send("POST", "/devices/register?mac=plain", Json()).json();
        const QString path = "/devices/" + seg(device["id"]) + "/serials";
        // An empty id asks for a new machine. An id that is filled in but unknown is answered with
        // 404 instead, as a row of the bad input table shows.
        const Json fresh{{"id", ""}, {"deviceId", device["id"]}, {"status", ""}, {"bude", "9600"},
                         {"serialPort", "/dev/ttyUSB0"}, {"serialName", "Washer 9"}, {"active", false},
                         {"modes", Json::array({{{"name", Json::array({{{"name", "Eco"}, {"language", "en"}}})},
                                                 {"startingValue", 7.9}}})}};
        const Json created = f.send("PUT", path, fresh).json();
        QVERIFY(!created["id"].get<std::string>().empty());
        QVERIFY(!created["createdDate"].get<std::string>().empty());
        // 7.9 went in and 7 comes out: the fraction is cut off, where rounding would have given 8.
        COMPARE_JSON(created["modes"][0]["startingValue"], 7);

        Json edited = created;
        // The dates are left out on purpose of the second save, yet the answer must carry the
        // first createdDate. The backend therefore has to take it from its stored record, found by
        // id, and not from the body.
        edited.erase("createdDate");
        edited.erase("updatedDate");
        edited["serialName"] = "Washer 10";
        const Json updated = f.send("PUT", path, edited).json();
        COMPARE_JSON(updated["id"], created["id"]);
        COMPARE_JSON(updated["createdDate"], created["createdDate"]);
        const Json list = f.get(path).json();
        // One entry proves that the second save replaced the machine and did not add another
        // beside it.
        QCOMPARE(list.size(), 1u);
        COMPARE_JSON(list[0]["serialName"], "Washer 10");
    }

    void priceOfAMachine()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString device = seg(demo.device["id"]);
        const Json price = f.get("/devices/" + device + "/get-price/" + seg(demo.machines[1]["id"])).json();
        QCOMPARE(keysOf(price), QStringList({"createdDate", "id", "updatedDate", "name", "price"}));
        COMPARE_JSON(price["price"], 25.0);
        // The route takes a machine's id, but the record that comes back is its price category, so
        // the id in the answer is the category's.
        COMPARE_JSON(price["id"], demo.machines[1]["priceCategoryId"]);
        verifyClientError(f.get("/devices/" + device + "/get-price/nope"), 404);
    }

    void orderCreationFillsNumberPriceAndMinutes()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        QCOMPARE(keysOf(order),
                 QStringList({"createdDate", "id", "updatedDate", "deviceId", "serialId", "priceCategoryId",
                              "paidPrice", "toBePaidPrice", "status", "startingModeValue", "userFullName", "phone",
                              "email", "orderNumber", "paymentId", "paymentStatus", "checkOutDate", "checkInDate",
                              "localId", "localName", "serialName", "expectedTimeToBeReadyInMinutes"}));
        // Payment and progress are two separate fields: a new order is "pending" in paymentStatus
        // and "created" in status.
        COMPARE_JSON(order["paymentStatus"], "pending");
        COMPARE_JSON(order["status"], "created");
        // The value was sent as the text "1" and is stored as the number 1.
        COMPARE_JSON(order["startingModeValue"], 1);
        COMPARE_JSON(order["toBePaidPrice"], 25.0);
        COMPARE_JSON(order["expectedTimeToBeReadyInMinutes"], 45);
        COMPARE_JSON(order["serialName"], "Washer 1");
        const Json next = f.createOrder(demo);
        // Order numbers are text, so they are converted before comparing; as strings, "10" would
        // sort before "9". Two orders in a row must differ by exactly 1.
        QCOMPARE(std::stoi(next["orderNumber"].get<std::string>()), std::stoi(order["orderNumber"].get<std::string>()) + 1);
    }

    void contactUpdateTakesOnlyContactDetails()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        Json order = f.createOrder(demo);
        // The whole order goes back with five members changed. The three contact details must be
        // taken over, while the payment status and the price must keep the backend's values, or a
        // console could mark its own order as paid.
        order["userFullName"] = "Sam Reyes";
        order["phone"] = "+212611111111";
        order["email"] = "sam@example.com";
        order["paymentStatus"] = "paid";
        order["toBePaidPrice"] = 0;
        const QString path = "/devices/" + seg(demo.device["id"]) + "/orders/" + seg(order["id"]);
        QCOMPARE(f.send("PUT", path, order).status, 200);
        // Reads the stored order back, because the answer to the update alone would not prove what
        // was kept. Index 0 is enough, as only one order exists.
        const Json stored = f.get("/_dev/orders").json()[0];
        COMPARE_JSON(stored["userFullName"], "Sam Reyes");
        COMPARE_JSON(stored["email"], "sam@example.com");
        COMPARE_JSON(stored["paymentStatus"], "pending");
        COMPARE_JSON(stored["toBePaidPrice"], 25.0);
    }

    void knownUserNumberFillsTheContact()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const QString path = "/devices/" + seg(demo.device["id"]) + "/orders/" + seg(order["id"]) + "/setuser/";
        const Json attached = f.send("PUT", path + "100200", Json()).json();
        COMPARE_JSON(attached["userNumber"], "100200");
        COMPARE_JSON(attached["userFullName"], "Lina Morel");
        COMPARE_JSON(attached["email"], "lina.morel@example.com");
        QVERIFY(attached.contains("userId"));
        // back() is the object's last member. The user's members must be placed before
        // expectedTimeToBeReadyInMinutes, which closes a plain order too, and not be appended
        // after it.
        COMPARE_JSON(attached.back(), attached["expectedTimeToBeReadyInMinutes"]);
    }

    // Whatever the customer types stays one path segment: an unknown number, never another route.
    void userNumberIsOneSegment_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("slash") << "100/200";
        QTest::newRow("question mark") << "100?x=1";
        QTest::newRow("hash") << "100#2";
        QTest::newRow("space") << "100 200";
        // The typed percent sign must itself be encoded, giving "100%252F200". Sent as typed, it
        // would decode to "100/200", a different text with a slash in it.
        QTest::newRow("percent") << "100%2F200";
    }
    void userNumberIsOneSegment()
    {
        QFETCH(QString, typed);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const QString path = "/devices/" + seg(demo.device["id"]) + "/orders/" + seg(order["id"]) + "/setuser/";
        const auto reply = f.send("PUT", path + DevClient::segment(typed), Json());
        verifyClientError(reply, 404);
        // The status alone proves little, since an unknown route is answered with 404 as well. The
        // message names the number as the backend received it: "100?x=1" must come back whole, not
        // as "100".
        QCOMPARE(QString::fromStdString(reply.json()["message"].get<std::string>()), "Unknown user number " + typed);
    }

    void paymentStatusAndMachineStatus()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const QString orderPath = "/orders/" + seg(order["id"]);
        COMPARE_JSON(f.get(orderPath + "/payment-status").json(), (Json{{"status", "pending"}}));
        // Payment is addressed by order number here and by id in manyConsolesAtOnce(), so the
        // route has to accept both.
        f.send("POST", "/_dev/orders/" + seg(order["orderNumber"]) + "/pay", Json());
        COMPARE_JSON(f.get(orderPath + "/payment-status").json(), (Json{{"status", "paid"}}));

        QCOMPARE(f.send("PATCH", orderPath + "/machine-status", Json{{"orderMachineStatus", "running"}}).status, 200);
        // Machine 0 is the one createOrder() ordered on. The list is fetched again after each
        // report, since the earlier answer is only a copy.
        Json machine = f.get("/devices/" + seg(demo.device["id"]) + "/serials").json()[0];
        COMPARE_JSON(machine["status"], "running");
        COMPARE_JSON(machine["currentOrderNumber"], order["orderNumber"]);
        f.send("PATCH", orderPath + "/machine-status", Json{{"orderMachineStatus", "idle"}});
        machine = f.get("/devices/" + seg(demo.device["id"]) + "/serials").json()[0];
        COMPARE_JSON(machine["status"], "idle");
        // Ending the run must remove the link to the order altogether and not leave it empty, and
        // it moves the order itself on to "checkedOut".
        QVERIFY(!machine.contains("currentOrderId"));
        COMPARE_JSON(f.get("/_dev/orders").json()[0]["status"], "checkedOut");
    }

    // Only the order the machine runs can end its run: a late "idle" of an older order, or one
    // for an order never reported running, is refused and leaves the machine as it was.
    void idleOfAnOrderNotRunningIsRefused_data()
    {
        QTest::addColumn<bool>("newerOrderRuns");
        QTest::newRow("a newer order runs") << true;
        QTest::newRow("nothing runs") << false;
    }
    void idleOfAnOrderNotRunningIsRefused()
    {
        QFETCH(bool, newerOrderRuns);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json older = f.createOrder(demo);
        const Json newer = f.createOrder(demo);
        // Returns the reply unchecked, because the same report is expected to succeed at one point
        // and be refused at another.
        auto report = [&](const Json &order, const char *word) {
            return f.send("PATCH", "/orders/" + seg(order["id"]) + "/machine-status", Json{{"orderMachineStatus", word}});
        };
        QCOMPARE(report(older, "running").status, 200);
        // Both rows start with the older order running. In the first, the newer one then takes
        // over the machine; in the second, the older one ends properly. Either way the older order
        // no longer runs when its next "idle" arrives.
        if (newerOrderRuns)
            QCOMPARE(report(newer, "running").status, 200);
        else
            QCOMPARE(report(older, "idle").status, 200);

        verifyClientError(report(older, "idle"), 409);
        const Json machine = f.get("/devices/" + seg(demo.device["id"]) + "/serials").json()[0];
        COMPARE_JSON(machine["status"], newerOrderRuns ? "running" : "idle");
        if (newerOrderRuns) {
            COMPARE_JSON(machine["currentOrderNumber"], newer["orderNumber"]);
            // The refused report must not have broken the link between the machine and the newer
            // order, which can still end its own run.
            QCOMPARE(report(newer, "idle").status, 200);
        }
    }

    // A client's mistake is a 4xx with "message" and "error", never a 5xx.
    void badInputIsAClientError_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("expected");
        // DEVICE, OTHER, ORDER and MACHINE are placeholders. The table is built before a fixture
        // exists, so the test body puts in the real ids once the backend has issued them.
        const QString d = "/devices/DEVICE";
        QTest::newRow("register without mac") << QByteArray("POST") << "/devices/register" << QByteArray() << 400;
        QTest::newRow("unknown device") << QByteArray("GET") << "/devices/nope/serials" << QByteArray() << 404;
        QTest::newRow("unknown order status") << QByteArray("GET") << "/orders/nope/payment-status" << QByteArray() << 404;
        QTest::newRow("no such route") << QByteArray("GET") << "/nothing/here" << QByteArray() << 404;
        // The path exists but not for this method, hence 405, while a path that matches no route
        // gives 404.
        QTest::newRow("wrong method") << QByteArray("DELETE") << d + "/serials" << QByteArray() << 405;
        QTest::newRow("malformed JSON") << QByteArray("PUT") << d + "/serials" << QByteArray("{\"id\": ") << 400;
        QTest::newRow("body not an object") << QByteArray("PUT") << d + "/serials" << QByteArray("[1,2]") << 400;
        QTest::newRow("machine without modes") << QByteArray("PUT") << d + "/serials" << QByteArray("{\"id\":\"\"}") << 400;
        QTest::newRow("mode without name") << QByteArray("PUT") << d + "/serials"
                                           << QByteArray("{\"modes\":[{\"startingValue\":1}]}") << 400;
        // 1e300 is a valid JSON number and so passes the parser; it has to be caught before
        // conversion to an integer, where it would not fit.
        QTest::newRow("starting value beyond 64 bits") << QByteArray("PUT") << d + "/serials"
                                                       << QByteArray("{\"modes\":[{\"name\":[],\"startingValue\":1e300}]}") << 400;
        // The empty "modes" list is there so that only the baud rate is wrong: without it the row
        // would get the same 400 for the missing list and prove nothing about "bude".
        QTest::newRow("baud rate as number") << QByteArray("PUT") << d + "/serials"
                                             << QByteArray("{\"modes\":[],\"bude\":9600}") << 400;
        QTest::newRow("unknown machine id") << QByteArray("PUT") << d + "/serials"
                                            << QByteArray("{\"modes\":[],\"id\":\"nope\"}") << 404;
        QTest::newRow("device name as number") << QByteArray("PUT") << d + "/update" << QByteArray("{\"name\":5}") << 400;
        QTest::newRow("active as text") << QByteArray("PUT") << d + "/update" << QByteArray("{\"active\":\"yes\"}") << 400;
        QTest::newRow("starting value as number") << QByteArray("POST") << d + "/orders"
                                                  << QByteArray("{\"startingModeValue\":1,\"serialId\":\"MACHINE\"}") << 400;
        QTest::newRow("starting value not decimal") << QByteArray("POST") << d + "/orders"
                                                    << QByteArray("{\"startingModeValue\":\"-1\",\"serialId\":\"MACHINE\"}") << 400;
        // Twenty nines are digits only, so this passes a check for decimal text. The number is
        // about 1e20, beyond even an unsigned 64-bit integer, which ends near 1.8e19.
        QTest::newRow("starting value too large") << QByteArray("POST") << d + "/orders"
                                                  << QByteArray("{\"startingModeValue\":\"99999999999999999999\",\"serialId\":\"MACHINE\"}") << 400;
        // Here the value is well formed and in range, but none of the machine's modes starts with
        // 9, so the check has to look at the machine itself.
        QTest::newRow("mode the machine lacks") << QByteArray("POST") << d + "/orders"
                                                << QByteArray("{\"startingModeValue\":\"9\",\"serialId\":\"MACHINE\"}") << 400;
        QTest::newRow("order without machine") << QByteArray("POST") << d + "/orders"
                                               << QByteArray("{\"startingModeValue\":\"1\"}") << 400;
        QTest::newRow("order for unknown machine") << QByteArray("POST") << d + "/orders"
                                                   << QByteArray("{\"startingModeValue\":\"1\",\"serialId\":\"x\"}") << 404;
        // The words are case-sensitive: "running" is accepted elsewhere in these tests, and
        // "Running" is not.
        QTest::newRow("machine status word") << QByteArray("PATCH") << "/orders/ORDER/machine-status"
                                             << QByteArray("{\"orderMachineStatus\":\"Running\"}") << 400;
        QTest::newRow("machine status missing") << QByteArray("PATCH") << "/orders/ORDER/machine-status"
                                                << QByteArray("{}") << 400;
        QTest::newRow("contact phone as number") << QByteArray("PUT") << d + "/orders/ORDER"
                                                 << QByteArray("{\"phone\":612}") << 400;
        // Device and order both exist, but the order belongs to the demo device. It is answered
        // like an unknown one, with 404.
        QTest::newRow("order of another device") << QByteArray("PUT") << "/devices/OTHER/orders/ORDER"
                                                 << QByteArray("{}") << 404;
    }
    void badInputIsAClientError()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(int, expected);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const Json other = f.send("POST", "/devices/register?mac=other", Json()).json();
        // The demo device is active, so its writes need a token. With the right one in every row,
        // a bad body is refused for its content and not with 401 before anything looks at it.
        const DevClient::Headers unlocked = f.unlock(demo);
        // The replacement is case-sensitive, so the lower-case "devices" and "orders" of the
        // routes stay as they are.
        path.replace("DEVICE", seg(demo.device["id"])).replace("OTHER", seg(other["id"])).replace("ORDER", seg(order["id"]));
        body.replace("MACHINE", QByteArray::fromStdString(demo.machines[0]["id"].get<std::string>()));
        // Sent as raw bytes, because a body such as the truncated object could not be built as a
        // Json value.
        verifyClientError(f.client().sendBytes(method, path, body, "application/json", unlocked), expected);
        // The one order made above is still the only one, so no refused request has stored a
        // second.
        QCOMPARE(f.get("/_dev/orders").json().size(), 1u);
    }

    void manyConsolesAtOnce()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        QList<Json> orders;
        for (int i = 0; i < 20; ++i)
            orders << f.createOrder(demo);
        // Only the order at index 7 is paid, which makes an answer delivered to the wrong request
        // visible among the pending ones.
        f.send("POST", "/_dev/orders/" + seg(orders[7]["id"]) + "/pay", Json());
        // Ten consoles, each its own client and connections, twenty polls each in flight at once.
        std::vector<std::unique_ptr<QNetworkAccessManager>> consoles;
        QList<QNetworkReply *> replies;
        for (int c = 0; c < 10; ++c) {
            consoles.push_back(std::make_unique<QNetworkAccessManager>());
            for (const Json &order : orders)
                replies << consoles.back()->get(QNetworkRequest(QUrl(
                    f.backend().baseUrl() + "/orders/" + seg(order["id"]) + "/payment-status")));
        }
        // The macro keeps the event loop turning while it waits, which the replies need to make
        // any progress; a bare loop over isFinished() would never end.
        QTRY_VERIFY_WITH_TIMEOUT(std::all_of(replies.begin(), replies.end(), [](auto *r) { return r->isFinished(); }), 30000);
        for (int i = 0; i < replies.size(); ++i) {
            QCOMPARE(replies[i]->error(), QNetworkReply::NoError);
            const Json body = Json::parse(replies[i]->readAll().toStdString());
            // Replies were added console by console, twenty each, so reply i belongs to order i %
            // 20. Reply 47 is the third console asking for order 7 and must say "paid"; reply 48
            // asks for order 8 and must say "pending".
            COMPARE_JSON(body["status"], i % 20 == 7 ? "paid" : "pending");
        }
        // Each reply is a child of its manager, so the managers would delete those still left if a
        // check above returned early. Deleting them here comes before the managers go, and each
        // one leaves its parent as it is destroyed.
        qDeleteAll(replies);
    }
};

// Networking needs an application object and its event loop but no display, so these tests also
// run on a machine without a screen.
QTEST_GUILESS_MAIN(TestDevBackendApi)
#include "tst_devbackend_api.moc"

