// The in-process server that the backend tests stand on: it must read what clients send
// however it arrives, and answer exactly what was scripted.
#include "FakeHttpServer.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSignalSpy>
#include <QTcpSocket>
#include <QTest>

#include <memory>

// Puts the scripted server through its paces from the client side, mostly with
// QNetworkAccessManager and once with a bare socket. Each test builds its own server, so scripts,
// recorded requests and the port are not carried from one test to the next. A test scripts answers
// first, then sends, then compares both ends: what the client got back and what the server
// recorded. Client and server live in the same process and move bytes only while events are
// processed, which is why the tests wait with send(), waitForRequests() or qWaitFor() and never
// just sleep.
class TestHttpFakeServer : public QObject
{
    Q_OBJECT

    // Sends one request with a plain QNetworkAccessManager and waits for it to finish.
    static std::unique_ptr<QNetworkReply> send(QNetworkAccessManager &client, const QUrl &url, const QByteArray &verb,
                                               const QByteArray &body = QByteArray())
    {
        QNetworkRequest request(url);
        // A request without a body goes out with no content type. With a body the type is fixed,
        // and the recording test reads this same value back.
        if (!body.isEmpty())
            request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        // The manager is also the reply's QObject parent, so the reply must be destroyed first.
        // Callers keep to this by declaring the client before the reply.
        std::unique_ptr<QNetworkReply> reply(client.sendCustomRequest(request, verb, body));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        // Waiting for a signal that has already fired would sit out the full five seconds. When
        // the wait times out, the unfinished reply is returned as it is and the caller's checks
        // have to notice.
        if (!reply->isFinished())
            finished.wait(5000);
        return reply;
    }

private slots:
    void listensOnLoopbackWithAFreePort()
    {
        FakeHttpServer server;
        QVERIFY(server.isListening());
        QVERIFY(server.port() != 0);
        QCOMPARE(server.baseUrl().host(), QStringLiteral("127.0.0.1"));
    }

    void answersWhatWasScriptedAndRecordsTheRequest()
    {
        FakeHttpServer server;
        // The path is scripted in its encoded form and without a query; the request below still
        // matches although it carries one.
        server.script("PUT", "/devices/a%2Fb/update", ScriptedAnswer::json(201, Json{{"id", "x"}}));
        QNetworkAccessManager client;
        // Built from encoded bytes so that %2F and %26 reach the server as written. The query
        // holds x with the value 1&2, and y with no value at all.
        QUrl url = QUrl::fromEncoded(server.baseUrl().toEncoded() + "/devices/a%2Fb/update?x=1%262&y");
        auto reply = send(client, url, "PUT", qq("{'name':'é'}"));

        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 201);
        QCOMPARE(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), QByteArray("application/json"));
        QCOMPARE(reply->readAll(), qq("{'id':'x'}"));

        QCOMPARE(server.requestCount(), 1);
        const RecordedRequest &request = server.lastRequest();
        QCOMPARE(request.method, QByteArray("PUT"));
        QCOMPARE(request.path, QByteArray("/devices/a%2Fb/update"));
        QCOMPARE(request.query, QByteArray("x=1%262&y"));
        // The path must be split before it is decoded: a%2Fb then stays one segment, a/b. Decoded
        // first, the path would fall into four segments instead of three.
        QCOMPARE(request.segments(), (QStringList{"devices", "a/b", "update"}));
        QCOMPARE(request.queryValue("x"), QStringLiteral("1&2"));
        QCOMPARE(request.queryValue("y"), QStringLiteral(""));
        // QCOMPARE treats a null and an empty QString as equal, so only isNull() can tell the
        // missing z from the empty y.
        QVERIFY(request.queryValue("z").isNull());
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        QCOMPARE(request.body, qq("{'name':'é'}"));
        QCOMPARE(request.json()["name"].get<std::string>(), std::string("é"));
    }

    void answersNotScriptedWith404()
    {
        FakeHttpServer server;
        QNetworkAccessManager client;
        auto reply = send(client, QUrl(server.baseUrl().toString() + "/nothing"), "GET");
        QCOMPARE(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
        QCOMPARE(reply->readAll(), qq("{'message':'not scripted'}"));
    }

    void usesOneTimeAnswersBeforeTheStandingOne()
    {
        FakeHttpServer server;
        // The standing answer is scripted first on purpose: the one-time answers must win by their
        // kind and not by the order of scripting.
        server.script("GET", "/s", ScriptedAnswer::text(200, "standing"));
        server.scriptOnce("GET", "/s", ScriptedAnswer::text(200, "first"));
        server.scriptOnce("GET", "/s", ScriptedAnswer::text(500, "second"));
        QNetworkAccessManager client;
        const QUrl url(server.baseUrl().toString() + "/s");
        QCOMPARE(send(client, url, "GET")->readAll(), QByteArray("first"));
        QCOMPARE(send(client, url, "GET")->readAll(), QByteArray("second"));
        QCOMPARE(send(client, url, "GET")->readAll(), QByteArray("standing"));
        // Answers belong to a verb as well as a path, so POST on the same path finds nothing
        // scripted.
        QCOMPARE(send(client, url, "POST")->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }

    void servesManyRequestsOnKeptAliveConnections()
    {
        FakeHttpServer server;
        server.setFallback([](const RecordedRequest &request) {
            return ScriptedAnswer::text(200, request.body.isEmpty() ? request.path : request.body);
        });
        QNetworkAccessManager client;
        for (int i = 0; i < 20; ++i) {
            // Odd rounds post the number repeated 5000 times, which is 5000 bytes for 1 and 10000
            // for 19; even rounds send no body and get their path back. A body read short or too
            // far would spoil the next request on the same connection.
            const QByteArray body = i % 2 ? QByteArray::number(i).repeated(5000) : QByteArray();
            auto reply = send(client, QUrl(server.baseUrl().toString() + "/n/" + QString::number(i)),
                              i % 2 ? "POST" : "GET", body);
            QCOMPARE(reply->error(), QNetworkReply::NoError);
            QCOMPARE(reply->readAll(), body.isEmpty() ? "/n/" + QByteArray::number(i) : body);
        }
        QCOMPARE(server.requestCount(), 20);
    }

    void readsARequestSplitOverSeveralWritesAndPipelined()
    {
        FakeHttpServer server;
        server.setFallback([](const RecordedRequest &request) { return ScriptedAnswer::text(200, request.body); });
        QTcpSocket socket;
        // A bare socket is used because QNetworkAccessManager gives no control over where a
        // request is cut into writes.
        socket.connectToHost(QHostAddress::LocalHost, server.port());
        QVERIFY(socket.waitForConnected(5000));

        const QByteArray first = "POST /a HTTP/1.1\r\nHost: x\r\nContent-Length: 11\r\n\r\nhello world";
        const QByteArray second = "PATCH /b HTTP/1.1\r\ncontent-length: 3\r\n\r\nabc";
        const QByteArray all = first + second;
        // Byte by byte for the first, then the rest in one go.
        for (qsizetype i = 0; i < first.size(); ++i) {
            socket.write(all.mid(i, 1));
            socket.flush();
            // The first request is 60 bytes long, and events run after bytes 1, 17, 33 and 49. The
            // cuts fall inside the verb, between the CR and LF of the request line, inside a
            // header, and right before the body.
            if (i % 16 == 0)
                QCoreApplication::processEvents(); // the server reads what has come so far
        }
        socket.write(second);
        socket.flush();
        QVERIFY(server.waitForRequests(2));
        QCOMPARE(server.requests()[0].body, QByteArray("hello world"));
        QCOMPARE(server.requests()[1].method, QByteArray("PATCH"));
        QCOMPARE(server.requests()[1].body, QByteArray("abc"));

        QByteArray received;
        // Both answers come over one stream in pieces of any size, so they are collected until two
        // status lines have been seen.
        QVERIFY(QTest::qWaitFor([&] {
            received += socket.readAll();
            return received.count("HTTP/1.1 200") == 2;
        }, 5000));
        // HTTP/1.1 requires pipelined answers in the order of their requests.
        QVERIFY(received.indexOf("hello world") < received.indexOf("abc"));
    }

    void answersLateWhenDelayed()
    {
        FakeHttpServer server;
        server.script("GET", "/slow", ScriptedAnswer::text(200, "late").after(150));
        QNetworkAccessManager client;
        QElapsedTimer clock;
        clock.start();
        auto reply = send(client, QUrl(server.baseUrl().toString() + "/slow"), "GET");
        // The limit is 10 ms under the scripted delay, because a coarse Qt timer may fire up to 5
        // % early: 142.5 ms for 150.
        QVERIFY(clock.elapsed() >= 140);
        QCOMPARE(reply->readAll(), QByteArray("late"));
    }

    void canLeaveARequestUnansweredOrCloseTheConnection()
    {
        FakeHttpServer server;
        server.script("GET", "/silent", ScriptedAnswer::noAnswer());
        server.script("GET", "/close", ScriptedAnswer::closeConnection());
        QNetworkAccessManager client;

        QNetworkRequest silent(QUrl(server.baseUrl().toString() + "/silent"));
        // Nothing else would end this request, since the server stays silent. The time-out is why
        // the test builds its request itself and does not use send().
        silent.setTransferTimeout(200);
        std::unique_ptr<QNetworkReply> reply(client.get(silent));
        QSignalSpy finished(reply.get(), &QNetworkReply::finished);
        QVERIFY(finished.wait(5000));
        QVERIFY(reply->error() != QNetworkReply::NoError);
        // An error status such as 404 also sets error(). Only the missing status attribute shows
        // that no answer came at all.
        QVERIFY(!reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        auto closed = send(client, QUrl(server.baseUrl().toString() + "/close"), "GET");
        QVERIFY(closed->error() != QNetworkReply::NoError);
        QVERIFY(!closed->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid());

        // The server still serves after both.
        auto after = send(client, QUrl(server.baseUrl().toString() + "/other"), "GET");
        QCOMPARE(after->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), 404);
    }
};

QTEST_GUILESS_MAIN(TestHttpFakeServer)
#include "tst_http_fake_server.moc"
