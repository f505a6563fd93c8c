// The access code, payment status, machine status and device repositories: what they send
// and which answers they accept. An answer of another shape fails the operation.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "auth/AuthRepo.h"
#include "device/DeviceInfo.h"
#include "device/DeviceManagmentRepo.h"
#include "http/HttpManager.h"
#include "orders/OrderMachineRepo.h"
#include "orders/OrderPaymentRepo.h"

#include <QTest>

// Runs every repository call over real HTTP against a scripted server on loopback and checks both
// directions: the request that was recorded, and the value or typed error the caller gets. init()
// and cleanup() give each test a new server, while one HttpManager serves them all. A test scripts
// its answer, runs the task to its end with waitForTask() or waitForError(), and only then reads
// lastRequest(). Methods ending in _data supply the rows for the test of the same name. The
// metatype declared here lets the machine status be a column in such rows.
Q_DECLARE_METATYPE(SerialMachineStatus)

namespace {
// Replaces the real machine's identity, so that the registration request can be compared with a
// fixed text wherever the test runs.
class FixedGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-7"); }
};
} // namespace

class TestHttpRepos : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

    // Held by pointer because it is rebuilt for each test, while the client above stays the same.
    std::unique_ptr<FakeHttpServer> server;

private slots:
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        // When a check in init() fails, Qt Test skips the test function, so no test runs against a
        // server that is not listening.
        QVERIFY(server->isListening());
        // Must be set again each time: the new server may have got another port.
        http.setBaseUrl(server->baseUrl());
        http.updateAuthHeader();
        setPlatformDeviceInfo(std::make_unique<FixedGuid>());
    }
    void cleanup()
    {
        server.reset();
        // The device info is set through a free function and would outlive the test, so the fake
        // is taken out again.
        setPlatformDeviceInfo(nullptr);
    }

    // ---- AuthRepo.authApp ----

    void authAppReturnsTheTextAnswer_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("token");
        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("eyJ.a-b") << QStringLiteral("eyJ.a-b");
        // The content type carries a parameter here, so it cannot be compared as a whole, and the
        // two bytes of ö must be read as UTF-8.
        QTest::newRow("html is text too") << QByteArray("text/html; charset=utf-8") << QByteArray("tök")
                                          << QStringLiteral("tök");
        // A JSON string is decoded: the body has quotes around tok and the token has none.
        QTest::newRow("json string") << QByteArray("application/json") << qq("'tok'") << QStringLiteral("tok");
        QTest::newRow("empty text") << QByteArray("text/plain") << QByteArray() << QString();
        // An empty body is not valid JSON, yet it counts as an empty token here and not as a
        // decoding failure.
        QTest::newRow("empty json") << QByteArray("application/json") << QByteArray() << QString();
        // The content type decides, not the look of the body: sent as text, an object is passed on
        // as it stands. The same kind of body sent as JSON fails in the next test.
        QTest::newRow("json object as text") << QByteArray("text/plain") << qq("{'a':1}") << QStringLiteral("{\"a\":1}");
    }
    void authAppReturnsTheTextAnswer()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, token);
        server->script("GET", "/devices/d1/auth", ScriptedAnswer::text(200, body, contentType));
        QCOMPARE(waitForTask(AuthRepo(http).authApp(QStringLiteral("d1"), QStringLiteral("0000"))), token);
        QCOMPARE(server->lastRequest().method, QByteArray("GET"));
        // The target is the path with its query, so this line also pins that the code travels as a
        // query parameter and nowhere else.
        QCOMPARE(server->lastRequest().target, QByteArray("/devices/d1/auth?code=0000"));
        QVERIFY(server->lastRequest().body.isEmpty());
    }

    void authAppFailsOnAnAnswerThatIsNotText_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("object") << qq("{'token':'x'}");
        QTest::newRow("array") << qq("['x']");
        // All these rows are well-formed JSON, so it is the type that must be refused. A number is
        // not turned into the text 1234, even though it could pass for a token.
        QTest::newRow("number") << QByteArray("1234");
        QTest::newRow("boolean") << QByteArray("true");
        QTest::newRow("null") << QByteArray("null");
    }
    void authAppFailsOnAnAnswerThatIsNotText()
    {
        QFETCH(QByteArray, body);
        server->script("GET", "/devices/d1/auth", ScriptedAnswer::text(200, body, "application/json"));
        QVERIFY(waitForError<DecodeError>(AuthRepo(http).authApp(QStringLiteral("d1"), QStringLiteral("1"))));
    }

    void authAppLetsARefusalThrough()
    {
        server->script("GET", "/devices/d1/auth", ScriptedAnswer::json(401, Json{{"message", "Wrong code"}}));
        auto error = waitForError<HttpError>(AuthRepo(http).authApp(QStringLiteral("d1"), QStringLiteral("1")));
        // QVERIFY leaves the test when it fails, so the next line is reached only with an error
        // that holds a response.
        QVERIFY(error && error->response());
        QCOMPARE(error->response()->status, 401);
    }

    // ---- OrderPaymentRepo.getPaymentStatus ----

    void paymentStatusIsReturnedUnchanged_data()
    {
        QTest::addColumn<QString>("status");
        // The upper-case, empty and unknown words are there to show that the repository neither
        // checks nor normalises the status; making sense of it is left to the caller.
        for (const char *word : {"pending", "paid", "refunded", "failed", "PAID", "", "something-new"})
            QTest::newRow(*word ? word : "empty") << QString::fromLatin1(word);
    }
    void paymentStatusIsReturnedUnchanged()
    {
        QFETCH(QString, status);
        server->script("GET", "/orders/o-1/payment-status",
                       ScriptedAnswer::json(200, Json{{"orderId", "o-1"}, {"status", status.toStdString()}}));
        QCOMPARE(waitForTask(OrderPaymentRepo(http).getPaymentStatus(QStringLiteral("o-1"))), status);
        QCOMPARE(server->lastRequest().method, QByteArray("GET"));
        QVERIFY(server->lastRequest().body.isEmpty());
    }

    void paymentStatusFailsOnAnotherShape_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no status") << QByteArray("application/json") << qq("{'state':'paid'}");
        QTest::newRow("null status") << QByteArray("application/json") << qq("{'status':null}");
        QTest::newRow("number status") << QByteArray("application/json") << qq("{'status':1}");
        QTest::newRow("object status") << QByteArray("application/json") << qq("{'status':{'v':'paid'}}");
        // The right object inside an array is still the wrong shape; the array is not unwrapped.
        QTest::newRow("array") << QByteArray("application/json") << qq("[{'status':'paid'}]");
        // Unlike the access code, a payment status is not accepted as plain text. The row after
        // this one shows that a correct object labelled as text is not parsed either.
        QTest::newRow("bare text") << QByteArray("text/plain") << QByteArray("paid");
        QTest::newRow("json as text") << QByteArray("text/plain") << qq("{'status':'paid'}");
    }
    void paymentStatusFailsOnAnotherShape()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        server->script("GET", "/orders/o-1/payment-status", ScriptedAnswer::text(200, body, contentType));
        QVERIFY(waitForError<DecodeError>(OrderPaymentRepo(http).getPaymentStatus(QStringLiteral("o-1"))));
    }

    // ---- OrderMachineRepo.setDeviceSerialStatus ----

    void machineStatusIsPatchedWithItsWord_data()
    {
        QTest::addColumn<SerialMachineStatus>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("running") << SerialMachineStatus::running << qq("{'orderMachineStatus':'running'}");
        QTest::newRow("idle") << SerialMachineStatus::idle << qq("{'orderMachineStatus':'idle'}");
    }
    void machineStatusIsPatchedWithItsWord()
    {
        QFETCH(SerialMachineStatus, status);
        QFETCH(QByteArray, body);
        // A 204 has no body, so the call must succeed without anything to decode.
        server->script("PATCH", "/orders/o-2/machine-status", ScriptedAnswer::empty(204));
        waitForTask(OrderMachineRepo(http).setDeviceSerialStatus(QStringLiteral("o-2"), status));
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("PATCH"));
        QCOMPARE(request.target, QByteArray("/orders/o-2/machine-status"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // Compared byte for byte: the word must be spelt exactly so, and no other member may be
        // sent along.
        QCOMPARE(request.body, body);
    }

    void machineStatusDoesNotReadTheAnswer()
    {
        server->script("PATCH", "/orders/o-2/machine-status", ScriptedAnswer::text(200, "<html>whatever</html>", "text/html"));
        waitForTask(OrderMachineRepo(http).setDeviceSerialStatus(QStringLiteral("o-2"), SerialMachineStatus::idle));
        // Scripting the same verb and path again replaces the standing answer. The three steps of
        // this test depend on that, or the 500 below would never be served.
        server->script("PATCH", "/orders/o-2/machine-status", ScriptedAnswer::json(200, Json::array()));
        waitForTask(OrderMachineRepo(http).setDeviceSerialStatus(QStringLiteral("o-2"), SerialMachineStatus::idle));
        // Only the body is ignored. The status still counts, and a 500 has to reach the caller as
        // an HttpError.
        server->script("PATCH", "/orders/o-2/machine-status", ScriptedAnswer::json(500, Json{{"message", "x"}}));
        QVERIFY(waitForError<HttpError>(
            OrderMachineRepo(http).setDeviceSerialStatus(QStringLiteral("o-2"), SerialMachineStatus::idle)));
    }

    // ---- DeviceManagmentRepo ----

    void registerDecodesTheDeviceAnswer()
    {
        // The answer has one member the device does not know and lacks others, such as mac. The
        // first is skipped and the missing ones stay empty, so the backend can add members without
        // breaking registration.
        server->script("POST", "/devices/register",
                       ScriptedAnswer::json(201, Json{{"id", "d-9"}, {"name", "Front"}, {"active", true}, {"extra", 1}}));
        const Device device = waitForTask(DeviceManagmentRepo(http).registerDevice());
        QCOMPARE(device.id, QStringLiteral("d-9"));
        QCOMPARE(device.name, QStringLiteral("Front"));
        QVERIFY(device.active);
        QCOMPARE(device.mac, QString());
        // The GUID from FixedGuid is sent as the mac parameter of the query, and the POST itself
        // has no body.
        QCOMPARE(server->lastRequest().target, QByteArray("/devices/register?mac=GUID-7"));
        QVERIFY(server->lastRequest().body.isEmpty());
    }

    void registerFailsOnAnAnswerThatIsNotADevice_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // Members that are present must have the right type: the text 'true' is not read as a
        // boolean, nor the number 5 as an id.
        QTest::newRow("active as text") << QByteArray("application/json") << qq("{'id':'d','active':'true'}");
        QTest::newRow("id as number") << QByteArray("application/json") << qq("{'id':5}");
        QTest::newRow("array") << QByteArray("application/json") << qq("[{'id':'d'}]");
        QTest::newRow("text") << QByteArray("text/plain") << QByteArray("registered");
        QTest::newRow("json as text") << QByteArray("text/plain") << qq("{'id':'d'}");
        QTest::newRow("null") << QByteArray("application/json") << QByteArray("null");
    }
    void registerFailsOnAnAnswerThatIsNotADevice()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        server->script("POST", "/devices/register", ScriptedAnswer::text(200, body, contentType));
        QVERIFY(waitForError<DecodeError>(DeviceManagmentRepo(http).registerDevice()));
    }

    void updateSendsAllNineMembersInOrder()
    {
        // Every member gets a value of its own, so one that is left out or swapped with another
        // shows up in the body below.
        Device device;
        device.name = "Shop 1";
        device.mac = "GUID-7";
        device.localName = "Main street";
        device.localId = "l-1";
        device.active = true;
        device.accessKey = "k";
        device.createdDate = "2024-01-01T00:00:00.000Z";
        device.id = "d-9";
        device.updatedDate = "2024-02-01T00:00:00.000Z";
        Device answer = device;
        // Only this date differs from what is sent. The comparison below can then succeed only if
        // the result is decoded from the answer and is not the argument handed back.
        answer.updatedDate = "2024-03-01T00:00:00.000Z";
        server->script("PUT", "/devices/d-9/update", ScriptedAnswer::json(200, answer.toMap()));

        QCOMPARE(waitForTask(DeviceManagmentRepo(http).updateDevice(device)), answer);
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        // The bytes are compared, not the parsed JSON, so the order of members matters. A writer
        // that sorted its keys would put accessKey first and fail here.
        QCOMPARE(request.body,
                 qq("{'name':'Shop 1','mac':'GUID-7','localName':'Main street','localId':'l-1','active':true,"
                    "'accessKey':'k','createdDate':'2024-01-01T00:00:00.000Z','id':'d-9',"
                    "'updatedDate':'2024-02-01T00:00:00.000Z'}"));
    }

    void liveFlagIsReadFromItsMember_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<bool>("live");
        QTest::newRow("true") << qq("{'livePayment':true}") << true << true;
        QTest::newRow("false") << qq("{'id':'d','livePayment':false}") << true << false;
        // A missing flag must not quietly become false: the caller has to be able to tell "not
        // live" from "not known". Rows with ok false leave the live column unused.
        QTest::newRow("missing") << qq("{'live':true}") << false << false;
        QTest::newRow("null") << qq("{'livePayment':null}") << false << false;
        QTest::newRow("text") << qq("{'livePayment':'true'}") << false << false;
        // No conversion from numbers: 1 does not count as true.
        QTest::newRow("number") << qq("{'livePayment':1}") << false << false;
        // The flag is looked for inside an object only, so a bare true fails although it is a
        // boolean.
        QTest::newRow("bare boolean") << QByteArray("true") << false << false;
    }
    void liveFlagIsReadFromItsMember()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, ok);
        QFETCH(bool, live);
        server->script("GET", "/devices/d-9/is-live-payment", ScriptedAnswer::text(200, body, "application/json"));
        if (ok) {
            QCOMPARE(waitForTask(DeviceManagmentRepo(http).getIfDeviceSetOnProduction(QStringLiteral("d-9"))), live);
        } else {
            QVERIFY(waitForError<DecodeError>(
                DeviceManagmentRepo(http).getIfDeviceSetOnProduction(QStringLiteral("d-9"))));
        }
        // Holds for both branches: the request is the same whether or not its answer can be
        // decoded.
        QCOMPARE(server->lastRequest().method, QByteArray("GET"));
    }

    void errorAnswerFailsWithItsMessage()
    {
        server->script("GET", "/devices/d-9/is-live-payment",
                       ScriptedAnswer::json(404, Json{{"message", "Device not found"}}));
        auto error = waitForError<HttpError>(DeviceManagmentRepo(http).getIfDeviceSetOnProduction(QStringLiteral("d-9")));
        QVERIFY(error && error->response());
        QCOMPARE(error->response()->status, 404);
        // The body of an error answer is parsed and kept with the error, so the backend's own
        // message is still there for the caller.
        QCOMPARE(error->response()->body["message"].get<std::string>(), std::string("Device not found"));
    }
};

QTEST_GUILESS_MAIN(TestHttpRepos)
#include "tst_http_repos.moc"
