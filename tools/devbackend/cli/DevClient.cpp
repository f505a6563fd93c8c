/*
 * Sends one HTTP request to the loopback address and waits for its end in a local event loop, so
 * callers can use it like a plain function. The JSON form of sending builds on the raw byte form,
 * which does all the network work and copies the outcome into a Reply. A running QCoreApplication
 * is needed.
 */
#include "cli/DevClient.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>

// Parses without exceptions: a body that is not JSON gives a discarded value, which callers test
// with is_discarded.
Json DevClient::Reply::json() const
{
    return Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

DevClient::DevClient(quint16 port) : m_base(QStringLiteral("http://127.0.0.1:%1").arg(port)) {}

// Encodes "/" too, so "a/b" becomes "a%2Fb" and remains one segment.
QString DevClient::segment(const QString &value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

DevClient::Reply DevClient::send(const QByteArray &method, const QString &path, const std::optional<Json> &body,
                                 const Headers &headers)
{
    // Every write says JSON, with a body or without: the operator controls take nothing else.
    const bool json = body || method != "GET";
    return sendBytes(method, path, body ? QByteArray::fromStdString(body->dump()) : QByteArray(),
                     json ? QByteArrayLiteral("application/json") : QByteArray(), headers);
}

DevClient::Reply DevClient::sendBytes(const QByteArray &method, const QString &path, const QByteArray &body,
                                      const QByteArray &contentType, const Headers &headers)
{
    QNetworkRequest request(QUrl(m_base.toString() + path));
    // A 303 comes back as it is, with its target in location.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!contentType.isEmpty())
        request.setHeader(QNetworkRequest::ContentTypeHeader, contentType);
    for (const auto &[name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply *reply = m_client.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Other events of this thread are also handled while this waits.
    loop.exec();
    Reply result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // Any HTTP status counts as reached, so a 404 is reached but not ok.
    result.reached = status.isValid();
    result.status = status.toInt();
    result.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    result.location = reply->rawHeader("Location");
    result.body = reply->readAll();
    result.error = reply->errorString();
    reply->deleteLater();
    return result;
}
