#pragma once

#include "JsonText.h"
#include "records/Json.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QTcpServer>
#include <QUrl>

#include <functional>

class QTcpSocket;


// One request as it arrived on the wire.
struct RecordedRequest
{
    QByteArray method;
    QByteArray target; // the request target as sent: path and query, still percent-encoded
    QByteArray path;   // the part before "?", still percent-encoded
    QByteArray query;  // the part after "?", still percent-encoded; empty when there is none
    bool hasQuery = false;
    QList<QPair<QByteArray, QByteArray>> headers; // in arrival order, names as sent
    QByteArray body;

    // The value of a header, found case-insensitively; a null array when it is absent.
    QByteArray header(const QByteArray &name) const;
    bool hasHeader(const QByteArray &name) const;
    // The path split at "/" with each segment percent-decoded (the leading empty segment dropped).
    QStringList segments() const;
    // The percent-decoded value of the first query item with this name; a null string when absent.
    QString queryValue(const QString &name) const;
    // The query items as sent, split at "&".
    QList<QByteArray> queryItems() const;
    // The body parsed as JSON; a discarded value when it does not parse.
    Json json() const;
};

// What the server does with a request.
struct ScriptedAnswer
{
    enum class Kind {
        respond,   // status, content type and body
        noAnswer,  // read the request, never answer: the client's time-out must end it
        close,     // close the connection without answering
    };
    Kind kind = Kind::respond;
    int status = 200;
    QByteArray contentType = "application/json";
    QByteArray body;
    int delayMs = 0; // answer this long after the request arrived
    QList<QPair<QByteArray, QByteArray>> headers; // sent after the content type and length

    static ScriptedAnswer json(int status, const Json &body);
    static ScriptedAnswer text(int status, const QByteArray &body,
                               const QByteArray &contentType = "text/plain; charset=utf-8");
    static ScriptedAnswer empty(int status = 200);
    static ScriptedAnswer noAnswer();
    static ScriptedAnswer closeConnection();
    ScriptedAnswer after(int milliseconds) const;
    ScriptedAnswer withHeader(const QByteArray &name, const QByteArray &value) const;
};

// An HTTP/1.1 server on 127.0.0.1 with a free port, inside the test process. It records
// every request and answers what the test scripted for its method and path (the path as
// sent, percent-encoded, without the query). A request nobody scripted gets
// 404 {"message":"not scripted"}. Keeps connections alive; reads bodies by Content-Length
// however they are split.
//
// Note: the client resends a request once when a reused keep-alive connection closes
// without an answer, so script "close connection" with script(), not scriptOnce().
class FakeHttpServer : public QObject
{
    Q_OBJECT
public:
    explicit FakeHttpServer(QObject *parent = nullptr);
    // Listens on this port: a backend that comes up at an address the client already uses.
    explicit FakeHttpServer(quint16 port, QObject *parent = nullptr);
    ~FakeHttpServer() override;

    bool isListening() const { return m_server.isListening(); }
    quint16 port() const { return m_server.serverPort(); }
    // "http://127.0.0.1:<port>"
    QUrl baseUrl() const;

    // The answer to every later request with this method and path.
    void script(const QByteArray &method, const QByteArray &path, const ScriptedAnswer &answer);
    // Answers queued for this method and path, used one each before the standing script() answer.
    void scriptOnce(const QByteArray &method, const QByteArray &path, const ScriptedAnswer &answer);
    // Decides the answer to any request that nothing scripted (instead of the 404).
    void setFallback(std::function<ScriptedAnswer(const RecordedRequest &)> fallback);
    void clearScripts();

    const QList<RecordedRequest> &requests() const { return m_requests; }
    int requestCount() const { return int(m_requests.size()); }
    // The latest request; fails the test when there is none.
    const RecordedRequest &lastRequest() const;
    void clearRequests() { m_requests.clear(); }
    // Runs the event loop until `count` requests have arrived in all, or the time is out.
    bool waitForRequests(int count, int timeoutMs = 5000);

    // Closes every open connection (the client then opens a new one).
    void dropConnections();

signals:
    void requestReceived(const RecordedRequest &request);

private:
    struct Connection
    {
        QByteArray buffer;
        bool waiting = false; // an answer is still owed: later requests on it wait their turn
    };
    void onNewConnection();
    void onReadyRead(QTcpSocket *socket);
    // Parses one complete request from the front of the buffer; false when more bytes are needed.
    bool takeRequest(Connection &connection, RecordedRequest &request, bool &malformed);
    void serve(QTcpSocket *socket);
    ScriptedAnswer answerFor(const RecordedRequest &request);
    void write(QTcpSocket *socket, const ScriptedAnswer &answer, bool closeAfter);
    void forget(QTcpSocket *socket);

    QTcpServer m_server;
    QHash<QTcpSocket *, Connection> m_connections;
    QHash<QByteArray, ScriptedAnswer> m_scripts;
    QHash<QByteArray, QList<ScriptedAnswer>> m_once;
    std::function<ScriptedAnswer(const RecordedRequest &)> m_fallback;
    QList<RecordedRequest> m_requests;
};
