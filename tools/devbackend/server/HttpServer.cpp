/*
 * Connects Qt's HTTP parsing to a single handler function. Each parsed request is copied into a
 * plain HttpRequest, the handler returns an HttpReply, and that reply is written to the socket as
 * raw HTTP/1.1 text, either at once or after a delay. The reply helpers only fill in values;
 * nothing is sent until writeReply runs.
 */
#include "server/HttpServer.h"

#include "Messages.h"

#include <QHttpServerRequest>
#include <QMetaEnum>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace {

// Takes the enum's own name in upper case, so Get becomes "GET", the form in which routes store
// their methods. A value without a single name gives "UNKNOWN".
QByteArray methodWord(QHttpServerRequest::Method method)
{
    const char *key = QMetaEnum::fromType<QHttpServerRequest::Method>().valueToKey(int(method));
    return key ? QByteArray(key).toUpper() : QByteArray("UNKNOWN");
}

// Splits first and decodes afterwards: "/a%2Fb/c" gives "a/b" and "c". In the other order it would
// give three segments.
QStringList decodedSegments(const QByteArray &rawPath)
{
    QList<QByteArray> parts = rawPath.split('/');
    // Drops only the empty part before the leading slash. A trailing slash leaves an empty last
    // segment, so "/orders/" differs from "/orders".
    if (!parts.isEmpty() && parts.first().isEmpty())
        parts.removeFirst();
    QStringList segments;
    for (const QByteArray &part : parts)
        segments << QString::fromUtf8(QByteArray::fromPercentEncoding(part));
    return segments;
}

void writeReply(QTcpSocket *socket, const HttpReply &reply)
{
    if (reply.dropConnection) {
        // Closes at once and discards unsent data, so the client sees a broken connection and no
        // status.
        socket->abort();
        return;
    }
    QByteArray head = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonPhrase(reply.status) + "\r\n";
    if (!reply.contentType.isEmpty())
        head += "Content-Type: " + reply.contentType + "\r\n";
    if (!reply.location.isEmpty())
        head += "Location: " + reply.location + "\r\n";
    // The length counts bytes, not characters. It tells the client where the body ends, since the
    // connection is not closed here.
    head += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n";
    socket->write(head + reply.body);
}

} // namespace

// Ignores case and returns the first match. An absent header and an empty one both give an empty
// value.
QByteArray HttpRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers)
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    return {};
}

std::optional<QString> HttpRequest::queryValue(const QString &key) const
{
    if (!query.hasQueryItem(key))
        return std::nullopt;
    return query.queryItemValue(key, QUrl::FullyDecoded);
}

HttpReply HttpReply::json(const Json &value, int status)
{
    return {status, "application/json", QByteArray::fromStdString(value.dump())};
}

HttpReply HttpReply::text(const QByteArray &body, int status)
{
    return {status, "text/plain; charset=utf-8", body};
}

HttpReply HttpReply::html(const QString &page, int status)
{
    return {status, "text/html; charset=utf-8", page.toUtf8()};
}

HttpReply HttpReply::seeOther(const QByteArray &location)
{
    HttpReply reply{303, "text/plain; charset=utf-8", {}};
    reply.location = location;
    return reply;
}

// The same status goes into the reply line and the body, so the two cannot disagree.
HttpReply HttpReply::error(int status, const QString &message)
{
    Json body;
    body["statusCode"] = status;
    body["message"] = toStd(message);
    body["error"] = reasonPhrase(status).toStdString();
    return json(body, status);
}

HttpReply HttpReply::drop()
{
    HttpReply reply;
    reply.dropConnection = true;
    return reply;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 303: return "See Other";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 415: return "Unsupported Media Type";
    case 422: return "Unprocessable Entity";
    case 429: return "Too Many Requests";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    case 504: return "Gateway Timeout";
    // An unlisted code gets a phrase by range: 418 gives "Client Error" and 599 gives "Server
    // Error".
    default: return status < 400 ? "OK" : status < 500 ? "Client Error" : "Server Error";
    }
}

DevHttpServer::DevHttpServer(Handler handler, QObject *parent)
    : QAbstractHttpServer(parent), m_handler(std::move(handler))
{
}

quint16 DevHttpServer::listenOnLoopback(quint16 port)
{
    return listen(QHostAddress::LocalHost, port);
}

// Returning true tells Qt that the request has been dealt with, even when the answer is still
// waiting on a timer.
bool DevHttpServer::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    HttpRequest incoming;
    incoming.method = methodWord(request.method());
    // Taken fully encoded, because decodedSegments relies on an encoded slash still being "%2F".
    incoming.rawPath = request.url().path(QUrl::FullyEncoded).toUtf8();
    incoming.segments = decodedSegments(incoming.rawPath);
    incoming.query = QUrlQuery(request.url().query(QUrl::FullyEncoded));
    incoming.headers = request.headers();
    incoming.body = request.body();

    const HttpReply reply = m_handler(incoming);
    if (reply.delayMs <= 0) {
        writeReply(socket, reply);
        return true;
    }
    QPointer<QTcpSocket> guarded(socket);
    // The reply is captured by value, as the local one is gone when the timer fires. With the
    // socket as context, the timer's call is dropped if the socket is destroyed first.
    QTimer::singleShot(reply.delayMs, socket, [guarded, reply] {
        if (guarded)
            writeReply(guarded, reply);
    });
    return true;
}

void DevHttpServer::missingHandler(const QHttpServerRequest &, QTcpSocket *socket)
{
    writeReply(socket, HttpReply::error(404, msg::noRoute()));
}
