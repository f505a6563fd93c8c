// The shared HTTP client against a real server on 127.0.0.1: base address, the bearer
// header, JSON bodies, how answers are decoded and how each kind of failure arrives.
#include "AsyncTest.h"
#include "FakeHttpServer.h"
#include "http/HttpManager.h"
#include "orders/OrderExt.h"
#include "records/OrderObject.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

// Runs one HttpManager against a scripted FakeHttpServer and checks both ends of each exchange:
// the HttpResponse or HttpError that reaches the caller, and the request the server recorded. The
// client lives as long as the test object, while init() gives each test function and each data row
// a new server and sets the base address, bearer header and time-out again. A test may therefore
// change these settings without restoring them, and may compare requestCount() with absolute
// numbers. Where the fake server cannot play the part, as with an endless body or a refused
// connection, a test points the client at another address.
class TestHttpClient : public QObject
{
    Q_OBJECT

    // The test's own client.
    HttpManager http;

    // Replaced in init() and destroyed in cleanup(), so scripts and recorded requests never carry
    // over to the next test or data row.
    std::unique_ptr<FakeHttpServer> server;

    // Finds a port on which nobody listens: binding to port 0 lets the system pick a free one, and
    // closing the probe gives it up again, so that a connection to it is refused.
    static quint16 closedPort()
    {
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        // Must be read before close(), since serverPort() returns 0 once the server has stopped
        // listening.
        const quint16 port = probe.serverPort();
        probe.close();
        return port;
    }

private slots:
    // Qt Test calls this before each test function and each data row, and skips the test if a
    // check in here fails. The server has to be listening before its address is handed to the
    // client.
    void init()
    {
        server = std::make_unique<FakeHttpServer>();
        QVERIFY(server->isListening());
        http.setBaseUrl(server->baseUrl());
        // Without an argument this drops the token; the redirect test, for one, ends with "tok-1"
        // still set.
        http.updateAuthHeader();
        // Needed because silentBackendRunsIntoTheTransferTimeOut() lowers the limit to 300 ms on
        // the same client and leaves it there.
        http.setTransferTimeout(QUILLOMAT_HTTP_TIMEOUT_MS);
    }
    void cleanup() { server.reset(); }

    void setUpPointsAtTheBuildTimeBackend()
    {
        // Overwrites the address from init(). The test sends nothing, so no server has to stand
        // behind the build's address.
        http.setUpBaseHostUrl();
        QCOMPARE(http.baseUrl(), QUrl(QStringLiteral(QUILLOMAT_BACKEND_URL)));
        QCOMPARE(http.baseUrl().scheme(), QStringLiteral("http"));
        QCOMPARE(http.transferTimeout(), QUILLOMAT_HTTP_TIMEOUT_MS);
    }

    void sendsNothingBeforeTheBaseAddressIsSet()
    {
        // An empty QUrl takes back the address that init() has set.
        http.setBaseUrl(QUrl());
        auto error = waitForError<HttpError>(http.get("/devices/x/serials"));
        QVERIFY(error);
        QVERIFY(!error->response());
        // A request sent after it arrives alone.
        http.setBaseUrl(server->baseUrl());
        server->script("GET", "/probe", ScriptedAnswer::json(200, Json::object()));
        QVERIFY(!waitForAnyError(http.get("/probe")));
        // The count shows that the first request was neither sent nor kept until an address was
        // known: had it gone out late, the server would have recorded two.
        QCOMPARE(server->requestCount(), 1);
        QCOMPARE(server->lastRequest().path, QByteArray("/probe"));
    }

    void resolvesPathsAgainstTheBaseAddress()
    {
        // The added slash meets the leading slash of the path. The exact comparison of the target
        // below fails if the two are simply joined to "//orders/1/payment-status".
        http.setBaseUrl(QUrl(server->baseUrl().toString() + "/"));
        server->script("GET", "/orders/1/payment-status", ScriptedAnswer::json(200, Json{{"status", "paid"}}));
        const HttpResponse response = waitForTask(http.get("/orders/1/payment-status"));
        QCOMPARE(response.status, 200);
        QCOMPARE(server->lastRequest().target, QByteArray("/orders/1/payment-status"));
        // The port belongs in the Host header because it is not the default port of http.
        QCOMPARE(server->lastRequest().header("Host"), QByteArray("127.0.0.1:") + QByteArray::number(server->port()));
    }

    // The payment QR code shows the backend's address to every customer's phone: user
    // information in the build's address stays out of it, and out of what the address reads.
    void shownAddressCarriesNoUserInformation()
    {
        QUrl withUser = server->baseUrl();
        withUser.setUserName(QStringLiteral("kiosk"));
        withUser.setPassword(QStringLiteral("s3cret"));
        http.setBaseUrl(withUser);
        OrderObject order;
        order.id = QStringLiteral("o-7");
        // The QR text is built from what baseUrl() returns, not from withUser, so user information
        // has to be gone by the time the client hands its address out.
        const QString shown = OrderExt::qrCodeData(http.baseUrl(), order);
        QCOMPARE(shown, server->baseUrl().toString() + QStringLiteral("/client-orders/o-7"));
        QVERIFY(!http.baseUrl().toString().contains(QStringLiteral("s3cret")));
    }

    // The outcomes of /a to /e do not matter, hence waitForAnyError() without a check; what counts
    // is the header the server recorded. The calls go through get, put, patch and post, so a verb
    // that built its request without the shared header would show up.
    void bearerHeaderIsSetReplacedAndRemoved()
    {
        waitForAnyError(http.get("/a"));
        QVERIFY(!server->lastRequest().hasHeader("Authorization"));

        http.updateAuthHeader(QStringLiteral("tok-1"));
        waitForAnyError(http.get("/b"));
        QCOMPARE(server->lastRequest().header("Authorization"), QByteArray("Bearer tok-1"));

        http.updateAuthHeader(QStringLiteral("tok-2"));
        waitForAnyError(http.put("/c", Json::object()));
        int count = 0;
        // header() yields a single value, so a second Authorization header sent beside the first
        // could go unnoticed. Counting shows that "tok-2" replaced "tok-1"; names are compared
        // without case, as HTTP treats them.
        for (const auto &header : server->lastRequest().headers)
            count += header.first.compare("Authorization", Qt::CaseInsensitive) == 0;
        QCOMPARE(count, 1);
        QCOMPARE(server->lastRequest().header("Authorization"), QByteArray("Bearer tok-2"));

        http.updateAuthHeader();
        waitForAnyError(http.patch("/d", Json::object()));
        QVERIFY(!server->lastRequest().hasHeader("Authorization"));

        // Removing when there is none changes nothing.
        http.updateAuthHeader();
        QVERIFY(!http.authHeader());
        waitForAnyError(http.post("/e"));
        QVERIFY(!server->lastRequest().hasHeader("Authorization"));
        // One request for each path from /a to /e: none was dropped and none was sent twice.
        QCOMPARE(server->requestCount(), 5);
    }

    void headerChangeReachesOnlyLaterRequests()
    {
        // The delay of 200 ms keeps this request unanswered while the token changes and /later is
        // sent.
        server->script("GET", "/slow", ScriptedAnswer::text(200, "ok").after(200));
        http.updateAuthHeader(QStringLiteral("before"));
        // The token in force at this call is the one that must travel, even though the task is
        // awaited only after the change.
        auto inFlight = http.get("/slow");
        http.updateAuthHeader(QStringLiteral("after"));
        auto later = http.get("/later");
        waitForTask(std::move(inFlight));
        waitForAnyError(std::move(later));
        QCOMPARE(server->requestCount(), 2);
        // Requests are told apart by path, not by position, so the order in which the two arrive
        // does not matter.
        for (const RecordedRequest &request : server->requests()) {
            QCOMPARE(request.header("Authorization"),
                     request.path == "/slow" ? QByteArray("Bearer before") : QByteArray("Bearer after"));
        }
    }

    void sendsJsonBodiesInTheirKeyOrder()
    {
        server->script("PUT", "/x", ScriptedAnswer::empty(204));
        Json body;
        body["zeta"] = "ü/?";
        body["alpha"] = 7;
        body["mid"] = Json::array({true, nullptr});
        const HttpResponse response = waitForTask(http.put("/x", body));
        QCOMPARE(response.status, 204);
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.header("Content-Type"), QByteArray("application/json"));
        QCOMPARE(request.body, qq("{'zeta':'ü/?','alpha':7,'mid':[true,null]}"));
    }

    void sendsNoBodyWhenThereIsNone()
    {
        server->script("POST", "/devices/register", ScriptedAnswer::json(200, Json::object()));
        waitForTask(http.post("/devices/register?mac=1"));
        const RecordedRequest &request = server->lastRequest();
        QCOMPARE(request.method, QByteArray("POST"));
        QVERIFY(request.body.isEmpty());
        // A POST without a body may leave Content-Length out or declare 0; both tell the server
        // that nothing follows.
        QVERIFY(request.header("Content-Length").isNull() || request.header("Content-Length") == "0");
    }

    // The content type decides how a body is read, not its look: {"a":1} becomes an object as JSON
    // but stays a string as text/plain. Each row gives the decoded body written back as JSON, so a
    // text result appears in quotes.
    void decodesJsonAnswersAndHandsOverOtherBodiesAsText_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("expectedJson"); // the decoded body, written as JSON

        // With "b" ahead of "a", the row also checks that decoding keeps the order of the keys.
        QTest::newRow("json object") << QByteArray("application/json; charset=utf-8") << qq("{'b':1,'a':[2]}")
                                     << qq("{'b':1,'a':[2]}");
        QTest::newRow("json array") << QByteArray("application/json") << QByteArray("[1,\"x\"]")
                                    << qq("[1,'x']");
        QTest::newRow("json string") << QByteArray("application/json") << qq("'token'")
                                     << qq("'token'");
        // Types ending in "+json" are decoded as well, not just application/json itself.
        QTest::newRow("problem+json") << QByteArray("application/problem+json") << qq("{'x':null}")
                                      << qq("{'x':null}");
        QTest::newRow("plain text") << QByteArray("text/plain") << QByteArray("token") << qq("'token'");
        // The expected value is a JSON string whose inner quotes are escaped; dump() writes those
        // escapes instead of a literal that would be hard to read.
        QTest::newRow("json text as plain") << QByteArray("text/plain") << qq("{'a':1}")
                                            << QByteArray::fromStdString(Json(std::string(qq("{'a':1}"))).dump());
        // A body that does not parse is no failure of the request: with status 200 it arrives as
        // plain text.
        QTest::newRow("broken json") << QByteArray("application/json") << QByteArray("{nope")
                                     << qq("'{nope'");
        QTest::newRow("no content type") << QByteArray() << QByteArray("hi") << qq("'hi'");
        // An empty body decodes to an empty string, not to null, even when it is declared as JSON.
        QTest::newRow("empty json") << QByteArray("application/json") << QByteArray() << qq("''");
    }
    void decodesJsonAnswersAndHandsOverOtherBodiesAsText()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, expectedJson);
        server->script("GET", "/r", ScriptedAnswer::text(200, body, contentType));
        const HttpResponse response = waitForTask(http.get("/r"));
        QCOMPARE(response.status, 200);
        // The bytes as received stay available in raw, whatever the decoding made of them.
        QCOMPARE(response.raw, body);
        QCOMPARE(QByteArray::fromStdString(response.body.dump()), expectedJson);
    }

    void failsWithTheResponseOutside2xx_data()
    {
        QTest::addColumn<int>("status");
        // The first status above the 2xx range. The answer names no Location, so there is nothing
        // to follow and it has to fail like any other.
        QTest::newRow("300") << 300;
        QTest::newRow("404") << 404;
        QTest::newRow("500") << 500;
    }
    void failsWithTheResponseOutside2xx()
    {
        QFETCH(int, status);
        server->script("GET", "/e", ScriptedAnswer::json(status, Json{{"message", "nope"}}));
        auto error = waitForError<HttpError>(http.get("/e"));
        QVERIFY(error);
        QVERIFY(error->response());
        QCOMPARE(error->response()->status, status);
        // The body of a failed answer is decoded too, so callers can read the backend's own
        // message from the error.
        QCOMPARE(QByteArray::fromStdString(error->response()->body.dump()), qq("{'message':'nope'}"));
        QVERIFY(!error->message().isEmpty());
    }

    void succeedsOnEvery2xx()
    {
        for (int status : {200, 201, 202, 204, 299}) {
            // 204 must not carry a body by the rules of HTTP, so its script is empty. 299 marks
            // the top of the range.
            server->script("GET", "/ok", ScriptedAnswer::text(status, status == 204 ? "" : "fine"));
            QCOMPARE(waitForTask(http.get("/ok")).status, status);
        }
    }

    // A redirect on the backend's own origin is followed; one to any other origin is not: it would
    // carry the bearer token (and an access code in the query) to whoever the answer names.
    void redirectsStayOnTheBackendsOrigin_data()
    {
        QTest::addColumn<bool>("sameOrigin");
        QTest::newRow("same origin") << true;
        QTest::newRow("another port") << false;
    }
    void redirectsStayOnTheBackendsOrigin()
    {
        QFETCH(bool, sameOrigin);
        // Shares the host with the backend and differs in the port alone, which is enough to make
        // it another origin.
        FakeHttpServer elsewhere;
        // Resolving an absolute path keeps scheme, host and port of the chosen server, so the two
        // rows differ in nothing but the origin.
        const QUrl target = (sameOrigin ? server->baseUrl() : elsewhere.baseUrl()).resolved(QUrl("/moved?code=1"));
        server->script("GET", "/old", ScriptedAnswer::empty(302).withHeader("Location", target.toEncoded()));
        server->script("GET", "/moved", ScriptedAnswer::json(200, Json{{"ok", true}}));
        // The other server would answer with success, so a client that followed the redirect would
        // return a result instead of an error.
        elsewhere.script("GET", "/moved", ScriptedAnswer::json(200, Json{{"ok", true}}));
        http.updateAuthHeader(QStringLiteral("tok-1"));
        if (sameOrigin) {
            QVERIFY(waitForTask(http.get("/old")).body == Json({{"ok", true}}));
            QCOMPARE(server->lastRequest().path, QByteArray("/moved"));
            // After a redirect within the origin the token must still be there, or the second
            // request would arrive without its login.
            QCOMPARE(server->lastRequest().header("Authorization"), QByteArray("Bearer tok-1"));
        } else {
            QVERIFY(waitForAnyError(http.get("/old")));
            // Just /old was received; the refused redirect is not retried against the backend
            // either.
            QCOMPARE(server->requestCount(), 1);
        }
        QCOMPARE(elsewhere.requestCount(), 0);
    }

    void refusedConnectionFailsWithoutAResponse()
    {
        http.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        auto error = waitForError<HttpError>(http.get("/devices/x/serials"));
        QVERIFY(error);
        QVERIFY(!error->response());
        // The wording tells a refused connection from other failures without a response, such as a
        // time-out.
        QVERIFY2(error->message().contains("refused", Qt::CaseInsensitive), qPrintable(error->message()));
    }

    void closedConnectionFailsWithoutAResponse()
    {
        // Here the server can be reached and the connection then ends without an answer, unlike
        // the refused connection above. The caller sees the same shape: an error with a message
        // and no response.
        server->script("GET", "/close", ScriptedAnswer::closeConnection());
        auto error = waitForError<HttpError>(http.get("/close"));
        QVERIFY(error);
        QVERIFY(!error->response());
        QVERIFY(!error->message().isEmpty());
    }

    void silentBackendRunsIntoTheTransferTimeOut()
    {
        http.setTransferTimeout(300);
        server->script("GET", "/silent", ScriptedAnswer::noAnswer());
        QElapsedTimer clock;
        clock.start();
        auto error = waitForError<HttpError>(http.get("/silent"));
        QVERIFY(error);
        QVERIFY(!error->response());
        // The lower bound sits 50 ms under the limit to allow for coarse timers. The upper bound
        // is generous for slow machines, yet still shows that the wait ended.
        QVERIFY(clock.elapsed() >= 250);
        QVERIFY(clock.elapsed() < 10000);
        QVERIFY2(error->message().contains("300 ms"), qPrintable(error->message()));

        // A slow answer inside the time-out still arrives.
        server->script("GET", "/slow", ScriptedAnswer::text(200, "late").after(100));
        // 100 ms is well inside the 300 ms still set on the client, so the lowered limit does not
        // cut off answers that are merely slow.
        QCOMPARE(waitForTask(http.get("/slow")).raw, QByteArray("late"));
    }

    // One limit for every answer, error answers included: a larger body fails the request with
    // a reason of its own, and only its status is kept.
    void answersOverTheSizeLimitAreRefused_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("refused");
        constexpr int MiB = 1024 * 1024;
        // The limit is inclusive: 1048576 bytes pass, and the next row with 1048577 fails.
        QTest::newRow("json at the limit") << 200 << QByteArray("application/json") << MiB << false;
        QTest::newRow("json one byte over") << 200 << QByteArray("application/json") << MiB + 1 << true;
        QTest::newRow("text far over") << 200 << QByteArray("text/plain") << 8 * MiB << true;
        // An answer that would fail by its status anyway: the message must name the size, while
        // the response still reports 500.
        QTest::newRow("error answer over") << 500 << QByteArray("application/json") << 2 * MiB << true;
    }
    void answersOverTheSizeLimitAreRefused()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(int, size);
        QFETCH(bool, refused);
        // The two quotes count towards the size, so the body is exactly size bytes and valid JSON
        // at once. At the limit that is 1048574 letters between the quotes, the length expected of
        // the decoded string.
        const QByteArray body = '"' + QByteArray(size - 2, 'a') + '"';
        server->script("GET", "/big", ScriptedAnswer::text(status, body, contentType));
        if (!refused) {
            const HttpResponse response = waitForTask(http.get("/big"));
            QCOMPARE(response.raw.size(), size);
            QCOMPARE(response.body.get_ref<const std::string &>().size(), size_t(size - 2));
            return;
        }
        const auto error = waitForError<HttpError>(http.get("/big"));
        QVERIFY(error);
        QCOMPARE(error->message(), QStringLiteral("The backend's answer is larger than 1048576 bytes and was refused."));
        QVERIFY(error->response());
        QCOMPARE(error->response()->status, status);
        // The status survives but not the part of the body read so far, so nobody mistakes a
        // fragment for the answer.
        QVERIFY(error->response()->raw.isEmpty());
    }

    // A body without a declared length that never ends is cut off at the limit, not read until
    // the transfer time-out or the memory runs out.
    void endlessAnswerIsCutOffAtTheLimit()
    {
        // A bare socket server, because this answer has to run on without end and without a
        // Content-Length.
        QTcpServer endless;
        QVERIFY(endless.listen(QHostAddress::LocalHost, 0));
        connect(&endless, &QTcpServer::newConnection, this, [&endless] {
            QTcpSocket *socket = endless.nextPendingConnection();
            const auto more = [socket] {
                // Tops up by 64 KiB only while less than 256 KiB is waiting, so the test's own
                // send buffer stays small however slowly the client reads.
                if (socket->bytesToWrite() < 256 * 1024)
                    socket->write(QByteArray(64 * 1024, 'x'));
            };
            connect(socket, &QTcpSocket::readyRead, socket, [socket, more] {
                socket->readAll();
                // Without Content-Length, "Connection: close" means that the body lasts until the
                // connection ends. The client cannot refuse it by a declared size and has to count
                // what it receives.
                socket->write("HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nConnection: close\r\n\r\n");
                more();
            });
            // Each completed write asks for more, which keeps the stream going until the client
            // hangs up.
            connect(socket, &QTcpSocket::bytesWritten, socket, more);
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        });
        http.setBaseUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(endless.serverPort())));
        const auto error = waitForError<HttpError>(http.get("/stream"));
        QVERIFY(error);
        QVERIFY2(error->message().contains(QStringLiteral("larger than")), qPrintable(error->message()));
    }

    // Copying, comparing and writing JSON recurse once per level: deeper bodies are refused.
    void jsonNestedTooDeepIsRefused_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("refused");
        // Builds arrays around each other: a depth of 3 gives "[[[]]]".
        const auto nested = [](int depth) { return QByteArray(depth, '[') + QByteArray(depth, ']'); };
        QTest::newRow("64 levels") << nested(64) << false;
        QTest::newRow("65 levels") << nested(65) << true;
        // Each "{" becomes {"a": so that 65 objects enclose the number 1; objects count as levels
        // just as arrays do.
        QTest::newRow("objects, 65 levels") << QByteArray(65, '{').replace("{", "{\"a\":") + "1" + QByteArray(65, '}')
                                            << true;
        // This body is 1000000 bytes long, below the size limit of 1048576, so it is the nesting
        // check that has to refuse it.
        QTest::newRow("a stack's worth") << nested(500000) << true;
        // A single level: the 1000 brackets and the "{" are inside a string. The escaped quote
        // before the "{" does not end that string, so a count that overlooks escapes would go
        // wrong here.
        QTest::newRow("brackets inside texts") << "[\"" + QByteArray(1000, '[') + "\\\"{\"]" << false;
    }
    void jsonNestedTooDeepIsRefused()
    {
        QFETCH(QByteArray, body);
        QFETCH(bool, refused);
        // Status 400 makes accepted and refused bodies alike arrive as HttpError, so both kinds of
        // row share the checks on the response.
        server->script("GET", "/deep", ScriptedAnswer::text(400, body, "application/json"));
        const auto error = waitForError<HttpError>(http.get("/deep"));
        QVERIFY(error);
        QVERIFY(error->response());
        QCOMPARE(error->response()->status, 400);
        if (refused) {
            QCOMPARE(error->message(), QStringLiteral("The backend's answer nests deeper than 64 levels and was refused."));
            QVERIFY(error->response()->body.is_null());
        } else {
            QVERIFY(error->response()->body.is_array());
            QCOMPARE(error->response()->raw, body);
        }
    }

    // A client that goes (a cleared registry, the console stopping) ends what it still sends:
    // whoever awaits an answer hears that none comes, rather than waiting for ever.
    void requestsInFlightEndWithTheirClient()
    {
        server->script("GET", "/slow", ScriptedAnswer::text(200, "late").after(5000));
        // A client of its own, since this test destroys it.
        auto client = std::make_unique<HttpManager>();
        client->setBaseUrl(server->baseUrl());
        QCoro::Task<HttpResponse> pending = client->get(QStringLiteral("/slow"));
        // Waits until the server has the request, so the client is destroyed with an answer truly
        // outstanding and not before sending.
        QTRY_COMPARE(server->requestCount(), 1);
        client.reset();
        // No event loop runs between reset() and this check, so the task must have ended while the
        // client was being destroyed, long before the answer due after 5000 ms.
        QVERIFY(pending.isReady());
        QVERIFY(waitForError<HttpError>(std::move(pending)));
    }

    void requestsInFlightTogetherAllComplete()
    {
        server->setFallback([](const RecordedRequest &request) {
            // Path /n/0 is answered after 150 ms and the others after 20 ms, so the first request
            // sent is not the first one answered.
            return ScriptedAnswer::text(200, request.path).after(request.path.endsWith("0") ? 150 : 20);
        });
        std::vector<QCoro::Task<HttpResponse>> tasks;
        for (int i = 0; i < 10; ++i)
            tasks.push_back(http.get("/n/" + QString::number(i)));
        // The server echoes the path, so task 3 must yield "/n/3"; an answer handed to the wrong
        // task would show.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(waitForTask(std::move(tasks[i])).raw, "/n/" + QByteArray::number(i));
    }
};

// Supplies main() with a QCoreApplication: the sockets and timers need an event loop but no
// display.
QTEST_GUILESS_MAIN(TestHttpClient)
#include "tst_http_client.moc"
