#pragma once

#include "records/Json.h"

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QUrlQuery>

#include <functional>
#include <optional>

// One request as the routes see it: the path split into percent-decoded segments, so an
// encoded "/", "?" or "#" stays inside the one segment it was sent in.
struct HttpRequest
{
    QByteArray method;
    QByteArray rawPath; // as sent, still percent-encoded
    QStringList segments;
    QUrlQuery query;
    QList<QPair<QByteArray, QByteArray>> headers;
    QByteArray body;

    QByteArray header(const QByteArray &name) const;
    // The percent-decoded query value; none when the key is absent.
    std::optional<QString> queryValue(const QString &key) const;
};

// What the server sends back, or that it drops the connection without an answer.
struct HttpReply
{
    int status = 200;
    QByteArray contentType;
    QByteArray body;
    QByteArray location;
    bool dropConnection = false;
    int delayMs = 0;

    static HttpReply json(const Json &value, int status = 200);
    static HttpReply text(const QByteArray &body, int status = 200);
    static HttpReply html(const QString &page, int status = 200);
    static HttpReply seeOther(const QByteArray &location);
    // {"statusCode": .., "message": .., "error": <reason phrase>}
    static HttpReply error(int status, const QString &message);
    static HttpReply drop();
};

QByteArray reasonPhrase(int status);

// QHttpServer's request parsing and connection handling, with our own routing: its 6.4
// router decodes paths before matching, which would split a segment holding "%2F".
// Answers are written by us so that a delayed answer does not outlive the request
// object that QHttpServerResponder keeps a reference to.
class DevHttpServer : public QAbstractHttpServer
{
public:
    using Handler = std::function<HttpReply(const HttpRequest &)>;

    explicit DevHttpServer(Handler handler, QObject *parent = nullptr);

    // Listens on 127.0.0.1 only; port 0 picks a free one. Returns the port, 0 on failure.
    quint16 listenOnLoopback(quint16 port);

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    Handler m_handler;
};
