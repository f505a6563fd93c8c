// The pay page, the operator and test controls, injected faults, auto-pay, published builds
// and what a restart keeps.
#include "BackendFixture.h"

#include <QDir>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QTest>

// Tests a development backend over HTTP, with a new BackendFixture in each test so that no order,
// fault or token passes from one to another. Most tests seed and register a demo device, change
// something through one route and read the outcome through a different one, so a reply alone is
// not taken as proof. Routes under /_dev/ are the controls; the others are those used by the
// console or the pay page. Slots ending in _data fill a table, and Qt runs the slot of the same
// name once for each row. Backend options have to be filled in before the fixture is constructed
// with them.
class TestDevBackendControls : public QObject
{
    Q_OBJECT

private slots:
    // Follows one order from the unpaid page through the button press to the paid page. Payment is
    // confirmed twice, by the payment-status route and by the page itself, where the element with
    // id "pay" gives way to one with id "paid".
    void payPageButtonPaysTheOrder()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const QString page = "/client-orders/" + seg(order["id"]);
        const auto before = f.get(page);
        QCOMPARE(before.status, 200);
        QVERIFY(before.contentType.startsWith("text/html"));
        const QString html = QString::fromUtf8(before.body);
        QVERIFY(html.contains(QString::fromStdString(order["orderNumber"].get<std::string>())));
        QVERIFY(html.contains("Washer 1"));
        QVERIFY(html.contains("Cotton 60°"));
        QVERIFY(html.contains("MAD25.00"));
        const QString action = "/client-orders/" + seg(order["id"]) + "/pay";
        // The action written in the page has to equal the path posted below; otherwise the press
        // could succeed here while the real button led elsewhere.
        QVERIFY(html.contains("data-action=\"" + action + "\""));

        // What the page's button sends (JSON, never a form), then the page it is sent to.
        const auto press = f.client().sendBytes("POST", action, "{}", "application/json");
        // A 303 makes a browser fetch the Location with GET, so reloading the page afterwards does
        // not send the payment again. The client hands back the redirect itself, which is why
        // status and location can be compared.
        QCOMPARE(press.status, 303);
        QCOMPARE(QString::fromLatin1(press.location), page);
        COMPARE_JSON(f.get("/orders/" + seg(order["id"]) + "/payment-status").json()["status"], "paid");
        const QString after = QString::fromUtf8(f.get(page).body);
        QVERIFY(!after.contains("id=\"pay\""));
        QVERIFY(after.contains("id=\"paid\""));
        // A second press changes nothing and does not fail.
        QCOMPARE(f.client().sendBytes("POST", action, "{}", "application/json").status, 303);
        // Read after both presses: the price is still 25.0, the amount shown as MAD25.00, and not
        // 50.0. The order's own status is a separate field from its payment status.
        const Json stored = f.get("/_dev/orders").json()[0];
        COMPARE_JSON(stored["paidPrice"], 25.0);
        COMPARE_JSON(stored["status"], "checkedIn");
    }

    void payPageShowsOperatorTextsAsText()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        // The whole machine is copied and sent back with one field changed. The rename comes
        // before the order is created, so the page for that order has the markup as its machine
        // name.
        Json machine = demo.machines[0];
        machine["serialName"] = "<script>alert(1)</script>";
        f.send("PUT", "/devices/" + seg(demo.device["id"]) + "/serials", machine, f.unlock(demo));
        Json order = f.createOrder(demo);
        const QString html = QString::fromUtf8(f.get("/client-orders/" + seg(order["id"])).body);
        // Both checks are needed. The first would also pass if the name were absent from the page;
        // the second shows that it is there, in escaped form.
        QVERIFY(!html.contains("<script>alert(1)</script>"));
        QVERIFY(html.contains("&lt;script&gt;"));
    }

    // It listens on the loopback only, but a page open in a browser of the same computer can
    // still send it forms, and a page whose name was rebound to 127.0.0.1 can read what it
    // answers (the access codes): neither reaches it, while the operator's own tools do.
    void browserPagesCannotReachIt_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("route"); // "pay": the order's pay route; "page pay": the pay page's
        QTest::addColumn<QByteArray>("contentType");
        // The port is known only once a backend listens, after this table is built, so %1 in the
        // host and origin columns stands for it until the test fills it in.
        QTest::addColumn<QByteArray>("host"); // empty: as the client sends it
        QTest::addColumn<QByteArray>("origin");
        QTest::addColumn<int>("status");
        QTest::newRow("operator pays") << QByteArray("POST") << "pay" << QByteArray("application/json") << QByteArray()
                                       << QByteArray() << 200;
        QTest::newRow("operator as localhost") << QByteArray("POST") << "pay" << QByteArray("application/json; charset=utf-8")
                                               << QByteArray("localhost:%1") << QByteArray() << 200;
        QTest::newRow("own pay page") << QByteArray("POST") << "page pay" << QByteArray("application/json") << QByteArray()
                                      << QByteArray("http://127.0.0.1:%1") << 303;
        // Browsers let a page post url-encoded, multipart and plain-text bodies to another site
        // without asking that site first, while a JSON body needs its consent. Refusing everything
        // but JSON with 415 therefore shuts out plain forms, and a request that names no type is
        // refused as well.
        QTest::newRow("form to the controls") << QByteArray("POST") << "pay" << QByteArray("application/x-www-form-urlencoded")
                                              << QByteArray() << QByteArray() << 415;
        QTest::newRow("plain text to the controls") << QByteArray("POST") << "pay" << QByteArray("text/plain")
                                                    << QByteArray() << QByteArray() << 415;
        QTest::newRow("nothing said to the controls") << QByteArray("POST") << "pay" << QByteArray() << QByteArray()
                                                      << QByteArray() << 415;
        QTest::newRow("form to the pay page") << QByteArray("POST") << "page pay" << QByteArray("multipart/form-data; boundary=x")
                                              << QByteArray() << QByteArray() << 415;
        // Here the content type is acceptable, so the refusal rests on the Origin header alone:
        // 403 instead of 415.
        QTest::newRow("another site's page") << QByteArray("POST") << "pay" << QByteArray("application/json") << QByteArray()
                                             << QByteArray("http://shop.example") << 403;
        // An origin includes its port, so the same address with port 1 is a different site from
        // the backend's own page and gets 403.
        QTest::newRow("page on another local port") << QByteArray("POST") << "pay" << QByteArray("application/json")
                                                    << QByteArray() << QByteArray("http://127.0.0.1:1") << 403;
        // A GET carries no body type and here no origin either, which leaves the Host header as
        // the only sign that the page was loaded under a foreign name.
        QTest::newRow("rebound name reads the codes") << QByteArray("GET") << "devices" << QByteArray()
                                                      << QByteArray("rebound.example:%1") << QByteArray() << 403;
        QTest::newRow("rebound name looking local") << QByteArray("GET") << "devices" << QByteArray()
                                                    << QByteArray("127.0.0.1.rebound.example") << QByteArray() << 403;
        QTest::newRow("operator reads the codes") << QByteArray("GET") << "devices" << QByteArray() << QByteArray("[::1]:%1")
                                                  << QByteArray() << 200;
    }
    void browserPagesCannotReachIt()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, route);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, host);
        QFETCH(QByteArray, origin);
        QFETCH(int, status);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        // Two routes pay the same order: the operator's control answers 200 and the pay page's own
        // route answers 303. Any other route word in the table falls through to the device list.
        const QString path = route == "pay"        ? "/_dev/orders/" + seg(order["id"]) + "/pay"
                             : route == "page pay" ? "/client-orders/" + seg(order["id"]) + "/pay"
                                                   : QStringLiteral("/_dev/devices");
        const QByteArray port = QByteArray::number(f.backend().port());
        DevClient::Headers headers;
        // With port 5000, "localhost:%1" becomes "localhost:5000"; a value without %1 stays as it
        // is. An empty value adds no header, so the client's default applies.
        if (!host.isEmpty())
            headers.append({"Host", host.replace("%1", port)});
        if (!origin.isEmpty())
            headers.append({"Origin", origin.replace("%1", port)});
        // Rows without a content type also send no body, which suits the GET rows and makes the
        // "nothing said" row an empty POST.
        const auto reply = f.client().sendBytes(method, path, contentType.isEmpty() ? QByteArray() : "{}", contentType, headers);
        QCOMPARE(reply.status, status);
        // Both 200 and 303 count as reached; 403 and 415 do not.
        const bool reached = status < 400;
        // The comparison works in both directions: a refusal must not contain the codes, and the
        // permitted read must contain them, so the check cannot pass just because the field went
        // missing.
        QCOMPARE(reply.body.contains("accessCode"), reached && route == "devices");
        // The status code alone would not show whether the order was paid before the refusal was
        // sent. A refused request has to leave it "pending".
        if (route != "devices")
            COMPARE_JSON(f.get("/orders/" + seg(order["id"]) + "/payment-status").json()["status"], reached ? "paid" : "pending");
    }

    // Payments move pending -> paid -> refunded, or pending -> failed; nothing else.
    void paymentMoves_data()
    {
        // The two lists run in parallel, one expected status for each move, and the last column is
        // the state after all of them. In "pay twice" the second move gets 409 and the order stays
        // "paid".
        QTest::addColumn<QStringList>("moves");
        QTest::addColumn<QList<int>>("statuses");
        QTest::addColumn<QString>("final");
        QTest::newRow("pay") << QStringList{"pay"} << QList<int>{200} << "paid";
        QTest::newRow("pay twice") << QStringList{"pay", "pay"} << QList<int>{200, 409} << "paid";
        QTest::newRow("refund after pay") << QStringList{"pay", "refund"} << QList<int>{200, 200} << "refunded";
        QTest::newRow("refund unpaid") << QStringList{"refund"} << QList<int>{409} << "pending";
        QTest::newRow("fail") << QStringList{"fail"} << QList<int>{200} << "failed";
        QTest::newRow("pay after fail") << QStringList{"fail", "pay"} << QList<int>{200, 409} << "failed";
        QTest::newRow("fail after pay") << QStringList{"pay", "fail"} << QList<int>{200, 409} << "paid";
    }
    void paymentMoves()
    {
        QFETCH(QStringList, moves);
        QFETCH(QList<int>, statuses);
        QFETCH(QString, final);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        for (int i = 0; i < moves.size(); ++i) {
            // The order is addressed by its number here and by its id in other tests, so the
            // control route has to accept either. A refused move must also explain itself in a
            // message.
            const auto reply = f.send("POST", "/_dev/orders/" + seg(order["orderNumber"]) + "/" + moves[i], Json());
            QCOMPARE(reply.status, statuses[i]);
            if (reply.status != 200)
                QVERIFY(reply.json().contains("message"));
        }
        COMPARE_JSON(f.get("/orders/" + seg(order["id"]) + "/payment-status").json()["status"], toStd(final));
    }

    void autoPayPaysNewOrders()
    {
        BackendOptions options;
        // 0.05 seconds is 50 ms, short enough for the test to wait for a real timer.
        options.autoPaySeconds = 0.05;
        BackendFixture f(options);
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        // The first poll may still find the order pending, so the request is repeated until the
        // status changes or QTRY_VERIFY's time runs out. No pay route is called in this test.
        QTRY_VERIFY(f.get("/orders/" + seg(order["id"]) + "/payment-status").json()["status"] == "paid");
    }

    void faultsReplaceTheAnswer_data()
    {
        QTest::addColumn<QByteArray>("fault");
        // False means that the connection ends without any answer; the status, type and body
        // columns of such a row are then not looked at.
        QTest::addColumn<bool>("reached");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("status with JSON")
            << QByteArray("{\"kind\":\"status\",\"status\":503,\"body\":{\"message\":\"down for maintenance\"}}") << true
            << 503 << QByteArray("application/json") << QByteArray("{\"message\":\"down for maintenance\"}");
        // The body's JSON type decides the content type of the answer: an object is sent as
        // application/json, as in the row above, and a string as plain text without its quotes.
        QTest::newRow("status with text") << QByteArray("{\"kind\":\"status\",\"status\":500,\"body\":\"plain failure\"}")
                                          << true << 500 << QByteArray("text/plain; charset=utf-8")
                                          << QByteArray("plain failure");
        // The answer claims success and JSON but stops in the middle of a value, so a client that
        // looks only at the status or the content type would accept it.
        QTest::newRow("malformed body") << QByteArray("{\"kind\":\"malformed\"}") << true << 200
                                        << QByteArray("application/json") << QByteArray("{\"status\": \"pen");
        QTest::newRow("closed connection") << QByteArray("{\"kind\":\"close\"}") << false << 0 << QByteArray()
                                           << QByteArray();
    }
    void faultsReplaceTheAnswer()
    {
        QFETCH(QByteArray, fault);
        QFETCH(bool, reached);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        Json request = Json::parse(fault.toStdString());
        // A fault is tied to the route's pattern, with :orderId left as written, and not to the
        // path of one order. With a count of 2 it covers the two rounds of the loop below.
        request["route"] = "GET /orders/:orderId/payment-status";
        request["count"] = 2;
        QCOMPARE(f.send("POST", "/_dev/faults", request).status, 200);
        const QString poll = "/orders/" + seg(order["id"]) + "/payment-status";
        for (int i = 0; i < 2; ++i) {
            if (!reached) {
                // Over a bare socket: an HTTP client would send a dropped request once more.
                QTcpSocket socket;
                socket.connectToHost(QHostAddress::LocalHost, f.backend().port());
                QVERIFY(socket.waitForConnected());
                // The blank line at the end completes the request. Without it the server would
                // still be waiting for headers, and the close would say nothing about the fault.
                socket.write("GET " + poll.toLatin1() + " HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
                // The peer has to close the connection, and the socket notices only while events
                // are processed, which QTRY_COMPARE does between its attempts.
                QTRY_COMPARE(socket.state(), QAbstractSocket::UnconnectedState);
                QCOMPARE(socket.readAll(), QByteArray());
                continue;
            }
            const auto reply = f.get(poll);
            QCOMPARE(reply.status, status);
            QCOMPARE(reply.contentType, contentType);
            QCOMPARE(reply.body, body);
        }
        // The third request gets the real answer, since two rounds have used up the count, and the
        // spent fault is gone from the list.
        COMPARE_JSON(f.get(poll).json(), (Json{{"status", "pending"}}));
        COMPARE_JSON(f.get("/_dev/faults").json(), Json::array());
    }

    void faultedRequestDoesNothing()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        // This fault covers the route that creates orders. If it merely replaced the answer after
        // the work was done, the list below would hold one order; it has to be empty.
        f.send("POST", "/_dev/faults", Json{{"route", "POST /devices/:deviceId/orders"}, {"kind", "status"}, {"status", 500}});
        QCOMPARE(f.send("POST", "/devices/" + seg(demo.device["id"]) + "/orders",
                        Json{{"startingModeValue", "1"}, {"serialId", demo.machines[0]["id"]}}).status, 500);
        QCOMPARE(f.get("/_dev/orders").json().size(), 0u);
    }

    // A delayed answer holds back only its own request: another console is answered meanwhile.
    void delayedAnswerComesLate()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        f.send("POST", "/_dev/faults", Json{{"route", "GET /orders/:orderId/payment-status"}, {"kind", "delay"}, {"delayMs", 1500}});
        // A separate access manager plays the slow console, so its pending request does not occupy
        // the fixture's client.
        QNetworkAccessManager slowConsole;
        std::unique_ptr<QNetworkReply> slow(slowConsole.get(
            QNetworkRequest(QUrl(f.backend().baseUrl() + "/orders/" + seg(order["id"]) + "/payment-status"))));
        // A fault without a count serves one request and leaves the list when that request takes
        // it. The empty list is therefore the signal to go on, and the next poll is not delayed.
        // Polling payment-status too early would use up the fault on the wrong request.
        QTRY_VERIFY(f.get("/_dev/faults").json().empty()); // the slow request has arrived
        COMPARE_JSON(f.get("/orders/" + seg(order["id"]) + "/payment-status").json()["status"], "pending");
        // The second poll has been answered while the first is still open, which is what shows
        // that the delay holds up one request and not the backend.
        QVERIFY(!slow->isFinished());
        // The limit is well above the 1500 ms delay to allow for a slow computer. What arrives
        // late is still the ordinary answer, not an error.
        QTRY_VERIFY_WITH_TIMEOUT(slow->isFinished(), 10000);
        QCOMPARE(slow->error(), QNetworkReply::NoError);
        COMPARE_JSON(Json::parse(slow->readAll().toStdString()), (Json{{"status", "pending"}}));
    }

    void faultRequestsAreChecked_data()
    {
        // Each body breaks one rule and is otherwise acceptable, so a 400 can be traced to that
        // rule.
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("unknown route") << QByteArray("{\"route\":\"GET /nowhere\",\"kind\":\"close\"}");
        // Control routes exist but cannot be given a fault, which keeps the routes that list and
        // set faults answering.
        QTest::newRow("control route") << QByteArray("{\"route\":\"GET /_dev/orders\",\"kind\":\"close\"}");
        QTest::newRow("unknown kind") << QByteArray("{\"route\":\"GET /orders/:orderId/payment-status\",\"kind\":\"explode\"}");
        QTest::newRow("zero count") << QByteArray("{\"route\":\"GET /orders/:orderId/payment-status\",\"kind\":\"close\",\"count\":0}");
        QTest::newRow("status out of range") << QByteArray("{\"route\":\"GET /orders/:orderId/payment-status\",\"kind\":\"status\",\"status\":99}");
        // 1e12 is valid JSON but far more milliseconds than a 32-bit integer can hold, so the
        // bound has to be checked on the number as it was sent.
        QTest::newRow("delay beyond bounds") << QByteArray("{\"route\":\"GET /orders/:orderId/payment-status\",\"kind\":\"delay\",\"delayMs\":1e12}");
        QTest::newRow("delay without time") << QByteArray("{\"route\":\"GET /orders/:orderId/payment-status\",\"kind\":\"delay\"}");
    }
    void faultRequestsAreChecked()
    {
        QFETCH(QByteArray, body);
        BackendFixture f;
        const auto reply = f.client().sendBytes("POST", "/_dev/faults", body, "application/json");
        QCOMPARE(reply.status, 400);
        QVERIFY(reply.json().contains("message"));
        // A refused request must leave nothing behind: the list is still empty after the 400.
        COMPARE_JSON(f.get("/_dev/faults").json(), Json::array());
    }

    void restartKeepsEverything()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        // The token is fetched first because the update route refuses an active device without
        // one.
        const auto token = f.unlock(demo);
        Json device = demo.device;
        device["name"] = "Kept name";
        f.send("PUT", "/devices/" + seg(device["id"]) + "/update", device, token);
        f.send("PUT", "/_dev/devices/" + seg(device["id"]), Json{{"livePayment", true}});
        const Json order = f.createOrder(demo);
        f.send("PUT", "/devices/" + seg(device["id"]) + "/orders/" + seg(order["id"]) + "/setuser/100200", Json());
        f.send("POST", "/_dev/orders/" + seg(order["id"]) + "/pay", Json());
        f.send("PATCH", "/orders/" + seg(order["id"]) + "/machine-status", Json{{"orderMachineStatus", "running"}});
        // Both snapshots are taken after the last change and before the restart, so whole lists
        // can be compared instead of chosen fields.
        const Json machinesBefore = f.get("/devices/" + seg(device["id"]) + "/serials").json();
        const Json ordersBefore = f.get("/_dev/orders").json();

        f.restart();

        // Registering the same mac again has to find the stored device. A device newly made would
        // not have the changed name.
        COMPARE_JSON(f.send("POST", "/devices/register?mac=console-mac-1", Json()).json()["name"], "Kept name");
        COMPARE_JSON(f.get("/devices/" + seg(device["id"]) + "/is-live-payment").json()["livePayment"], true);
        COMPARE_JSON(f.get("/devices/" + seg(device["id"]) + "/serials").json(), machinesBefore);
        COMPARE_JSON(f.get("/_dev/orders").json(), ordersBefore);
        COMPARE_JSON(ordersBefore[0]["userNumber"], "100200");
        QCOMPARE(f.get("/devices/" + seg(device["id"]) + "/get-price/" + seg(demo.machines[0]["id"])).status, 200);
        // Seeding again finds the same demo instead of a second one.
        f.send("POST", "/_dev/seed-demo", Json());
        QCOMPARE(f.get("/_dev/devices").json().size(), 1u);
        // Order numbers are text, so they are converted before counting. If the first order was
        // 1000, the next must be 1001 even after a restart; a counter kept only in memory would
        // not continue.
        QCOMPARE(std::stoi(f.createOrder(demo)["orderNumber"].get<std::string>()),
                 std::stoi(order["orderNumber"].get<std::string>()) + 1);
    }

    void newAccessCodeEndsOldTokens()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        // This token has to be issued under the old code, before the code is changed on the next
        // line.
        const auto oldToken = f.unlock(demo);
        f.send("PUT", "/_dev/devices/" + seg(demo.device["id"]), Json{{"accessCode", "246810"}});
        const QString update = "/devices/" + seg(demo.device["id"]) + "/update";
        QCOMPARE(f.send("PUT", update, demo.device, oldToken).status, 401);
        // The device is unlocked again with the new code; the resulting token works on the request
        // that has just failed with 401. The last check then shows that an empty code is refused.
        QCOMPARE(f.send("PUT", update, demo.device, f.unlock({demo.device, "246810", Json()})).status, 200);
        COMPARE_JSON(f.send("PUT", "/_dev/devices/" + seg(demo.device["id"]), Json{{"accessCode", ""}}).status, 400);
    }

    void deactivatedDeviceNeedsNoToken()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString update = "/devices/" + seg(demo.device["id"]) + "/update";
        // No token is passed here or in the second update, so the only difference between 401 and
        // 200 is the active flag changed in between.
        QCOMPARE(f.send("PUT", update, demo.device).status, 401);
        // The control route takes the device's mac in place of its id.
        f.send("PUT", "/_dev/devices/console-mac-1", Json{{"active", false}});
        QCOMPARE(f.send("PUT", update, demo.device).status, 200);
        COMPARE_JSON(f.send("POST", "/devices/register?mac=console-mac-1", Json()).json()["active"], false);
    }

    void userNumbersCanBeAdded()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const Json order = f.createOrder(demo);
        const QString attach = "/devices/" + seg(demo.device["id"]) + "/orders/" + seg(order["id"]) + "/setuser/777";
        // An unknown user number is a 404. The same request succeeds once the PUT below has
        // created the user, and its answer then carries the user's details.
        QCOMPARE(f.send("PUT", attach, Json()).status, 404);
        f.send("PUT", "/_dev/users/777", Json{{"userFullName", "Noor Kaddour"}, {"phone", "+2126"}, {"email", "n@k.example"}});
        const Json attached = f.send("PUT", attach, Json()).json();
        COMPARE_JSON(attached["userFullName"], "Noor Kaddour");
        COMPARE_JSON(attached["userNumber"], "777");
    }

    void machineControls()
    {
        BackendFixture f;
        const auto demo = f.seedAndRegister();
        const QString machine = "/_dev/machines/" + seg(demo.machines[1]["id"]);
        // The second machine is changed by sending only two of its fields, then read back through
        // the console's own list at the same index.
        QCOMPARE(f.send("PUT", machine, Json{{"status", "running"}, {"serialPort", "/dev/pts/9"}}).status, 200);
        const Json stored = f.get("/devices/" + seg(demo.device["id"]) + "/serials").json()[1];
        COMPARE_JSON(stored["status"], "running");
        COMPARE_JSON(stored["serialPort"], "/dev/pts/9");
        // The status must be one the backend knows; a made-up word is refused with 400 and not
        // stored as free text.
        QCOMPARE(f.send("PUT", machine, Json{{"status", "broken"}}).status, 400);
    }

    void publishedBuildsStayInsideTheirFolder()
    {
        // Declared before the fixture and so destroyed after it: the folder outlives the backend
        // that serves from it.
        QTemporaryDir outside;
        QDir(outside.path()).mkpath("builds/linux");
        QFile description(outside.filePath("builds/linux/latest.json"));
        QVERIFY(description.open(QIODevice::WriteOnly));
        description.write("{\"version\":\"1.0.1\"}");
        description.close();
        // This file really exists one level above the published folder, so a 404 for it below
        // means that the path was refused and not that nothing was there.
        QFile secret(outside.filePath("secret.txt"));
        QVERIFY(secret.open(QIODevice::WriteOnly));
        secret.write("not published");
        secret.close();
        BackendOptions options;
        options.buildsDir = outside.filePath("builds");
        BackendFixture f(options);
        const auto served = f.get("/builds/linux/latest.json");
        QCOMPARE(served.status, 200);
        QCOMPARE(served.contentType, QByteArray("application/json"));
        QCOMPARE(served.body, QByteArray("{\"version\":\"1.0.1\"}"));
        // %2F is an encoded slash: once decoded, the path is ../secret.txt, one step out of the
        // builds folder.
        QCOMPARE(f.get("/builds/..%2Fsecret.txt").status, 404);
        // %2E%2E decodes to two dots. From builds/linux, two such steps lead to the folder that
        // holds secret.txt.
        QCOMPARE(f.get("/builds/linux/%2E%2E/%2E%2E/secret.txt").status, 404);
        // A folder is answered like a missing file, with no listing of its contents.
        QCOMPARE(f.get("/builds/linux").status, 404);
    }
};

// Gives the tests an application object with an event loop, which the sockets and timers need, but
// no display. The moc include below is needed because the Q_OBJECT class is defined in this source
// file.
QTEST_GUILESS_MAIN(TestDevBackendControls)
#include "tst_devbackend_controls.moc"

