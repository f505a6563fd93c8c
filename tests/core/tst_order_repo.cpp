// The order requests on the wire, against a real server on 127.0.0.1.
#include "http/HttpManager.h"
#include "orders/OrderRepo.h"

#include "AsyncTest.h"
#include "FakeHttpServer.h"

#include <QTest>

namespace {
// Serves both as the body the server answers with and as the value the decoded result is compared
// to. Its ids must stay in step with the literal paths below: "d-42" and "o1" give
// /devices/d-42/orders/o1.
OrderObject answeredOrder()
{
    OrderObject order;
    order.id = QStringLiteral("o1");
    order.deviceId = QStringLiteral("d-42");
    order.serialId = QStringLiteral("s1");
    order.startingModeValue = 7;
    order.orderNumber = QStringLiteral("N-12");
    order.expectedTimeToBeReadyInMinutes = 45;
    return order;
}

// Shares "s1" and "d-42" with answeredOrder(), so the request built from it hits the scripted
// path.
DeviceSerial machine()
{
    DeviceSerial serial;
    serial.id = QStringLiteral("s1");
    serial.deviceId = QStringLiteral("d-42");
    return serial;
}
} // namespace

class TestOrderRepo : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

    std::unique_ptr<FakeHttpServer> server;
    // Members are initialised in declaration order, so http has to stay declared above this one.
    OrderRepo repo{http};

private slots:
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        QVERIFY(server->isListening());
        // Each test gets a new server while http and repo live on, so the address has to be set
        // again before any request.
        http.setBaseUrl(server->baseUrl());
    }
    void cleanup() { server.reset(); }

    void createOrderSendsTextsAndDecodesTheAnswer()
    {
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(201, answeredOrder().toMap()));
        const OrderObject created = waitForTask(repo.createOrder(machine(), SerialStartingMode{{}, 7}));
        QCOMPARE(created, answeredOrder());
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        // Compared byte for byte, key order included. The mode's 7 leaves as the text "7",
        // although the answer carries it as a number.
        QCOMPARE(request.body, QByteArray(R"({"startingModeValue":"7","serialId":"s1"})"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
    }

    void createOrderFailsOnAnAnswerWithTextNumbers_data()
    {
        QTest::addColumn<QByteArray>("key");
        QTest::newRow("starting value") << QByteArray("startingModeValue");
        QTest::newRow("expected minutes") << QByteArray("expectedTimeToBeReadyInMinutes");
    }
    // Each row swaps one number of an otherwise valid answer for the text "7", so a failure to
    // decode can be pinned on that key.
    void createOrderFailsOnAnAnswerWithTextNumbers()
    {
        QFETCH(QByteArray, key);
        Json answer = answeredOrder().toMap();
        answer[key.toStdString()] = "7";
        server->scriptOnce("POST", "/devices/d-42/orders", ScriptedAnswer::json(200, answer));
        QVERIFY(waitForError<DecodeError>(repo.createOrder(machine(), SerialStartingMode{{}, 7})));
    }

    void contactUpdateSendsTheWholeOrder()
    {
        // The reply is plain text, not JSON: the update must succeed without decoding it.
        server->scriptOnce("PUT", "/devices/d-42/orders/o1", ScriptedAnswer::text(200, "ignored"));
        OrderObject order = answeredOrder();
        order.email = QStringLiteral("ana@example.com");
        waitForTask(repo.updateContactInfo(order));
        QCOMPARE(server->lastRequest().body, order.toJson().toUtf8());
    }

    void priceCategoryOfTheMachine()
    {
        server->scriptOnce("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(200, Json{{"id", "p1"}, {"name", "Small"}}));
        const PriceCategory price = waitForTask(repo.getPriceCategory(QStringLiteral("s1"), QStringLiteral("d-42")));
        QCOMPARE(price.name, QStringLiteral("Small"));
        // The scripted answer has no "price" key, and a missing price decodes to zero instead of
        // failing.
        QCOMPARE(price.price, 0.0);
    }

    void rejectedRequestsFail()
    {
        server->scriptOnce("GET", "/devices/d-42/get-price/s1", ScriptedAnswer::json(404, Json{{"message", "no price"}}));
        const auto error = waitForError<HttpError>(repo.getPriceCategory(QStringLiteral("s1"), QStringLiteral("d-42")));
        // QVERIFY returns from the test on a null error, which keeps the next line from
        // dereferencing it.
        QVERIFY(error);
        QCOMPARE(error->response()->status, 404);
    }
};

QTEST_GUILESS_MAIN(TestOrderRepo)
#include "tst_order_repo.moc"
