#include "http/HttpManager.h"
#include "http/DeleteLater.h"
#include "http/ResponseDecoding.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <stdexcept>

namespace {

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime.endsWith("+json");
}

HttpResponse readResponse(QNetworkReply *reply)
{
    return decodeHttpResponse(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(),
                              reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), reply->readAll());
}

// Characters left as they are inside one path segment or one query value.
const QByteArray kUnreserved = "-._~";

// A value as one path segment. "." and ".." cannot be one: URLs treat them, encoded or not,
// as steps within the path, so the request would reach another route. They are refused.
QString encodeSegment(const QString &value)
{
    if (value == QLatin1String(".") || value == QLatin1String(".."))
        throw std::invalid_argument("\"" + value.toStdString() + "\" cannot be sent as a path segment");
    return QString::fromLatin1(QUrl::toPercentEncoding(value, kUnreserved));
}

} // namespace

HttpResponse decodeHttpResponse(int status, QByteArray contentType, QByteArray raw)
{
    HttpResponse response;
    response.status = status;
    response.contentType = std::move(contentType);
    response.raw = std::move(raw);
    response.body = Json(response.raw.toStdString());
    if (isJsonContentType(response.contentType) && !response.raw.isEmpty()) {
        // A body declared as JSON that does not parse stays text, as the client hands it over.
        Json parsed = Json::parse(response.raw.constBegin(), response.raw.constEnd(), nullptr, false);
        if (!parsed.is_discarded())
            response.body = std::move(parsed);
    }
    return response;
}

HttpManager &HttpManager::instance()
{
    static HttpManager manager;
    return manager;
}

QNetworkAccessManager &HttpManager::client()
{
    if (!m_client) {
        m_client = std::make_unique<QNetworkAccessManager>();
        // The client must go with the application object, not after it with the statics.
        qAddPostRoutine([] { HttpManager::instance().m_client.reset(); });
    }
    return *m_client;
}

QNetworkAccessManager &httpClient() { return HttpManager::instance().client(); }

void HttpManager::setUpBaseHostUrl() { setBaseUrl(m_baseHostUrl); }

void HttpManager::setBaseUrl(const QUrl &url) { m_baseUrl = url; }

void HttpManager::updateAuthHeader(std::optional<QString> token)
{
    if (token)
        m_authHeader = "Bearer " + token->toUtf8();
    else
        m_authHeader.reset();
}

QCoro::Task<HttpResponse> HttpManager::get(const QString &path) { return send("GET", path, std::nullopt); }
QCoro::Task<HttpResponse> HttpManager::post(const QString &path, std::optional<Json> body)
{
    return send("POST", path, std::move(body));
}
QCoro::Task<HttpResponse> HttpManager::put(const QString &path, std::optional<Json> body)
{
    return send("PUT", path, std::move(body));
}
QCoro::Task<HttpResponse> HttpManager::patch(const QString &path, std::optional<Json> body)
{
    return send("PATCH", path, std::move(body));
}

QCoro::Task<HttpResponse> HttpManager::send(QByteArray verb, QString path, std::optional<Json> body)
{
    if (m_baseUrl.isEmpty())
        throw HttpError(std::nullopt, QStringLiteral("The backend address is not set."));

    // The path is already percent-encoded: join it to the base as text so nothing is decoded again.
    QString base = m_baseUrl.toString(QUrl::FullyEncoded);
    while (base.endsWith('/'))
        base.chop(1);
    QNetworkRequest request(QUrl::fromEncoded((base + path).toUtf8(), QUrl::StrictMode));
    const int timeoutMs = m_timeoutMs;
    request.setTransferTimeout(timeoutMs);
    if (m_authHeader)
        request.setRawHeader("Authorization", *m_authHeader);

    QByteArray payload;
    if (body) {
        payload = QByteArray::fromStdString(body->dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    }

    // Deleted later: a reply that timed out is still in Qt's hands when this resumes.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(client().sendCustomRequest(request, verb, payload));
    co_await reply.get();

    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (!answered) {
        // Nothing here aborts a request: a cancelled one ran into the transfer time-out.
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw HttpError(std::nullopt, QStringLiteral("The backend did not answer within %1 ms.").arg(timeoutMs));
        throw HttpError(std::nullopt, reply->errorString());
    }
    HttpResponse response = readResponse(reply.get());
    if (response.status < 200 || response.status > 299) {
        const QString message = QStringLiteral("The request returned an invalid status code of %1.").arg(response.status);
        throw HttpError(std::move(response), message);
    }
    co_return response;
}

QString buildPath(QString pathTemplate, std::initializer_list<std::pair<QString, QString>> placeholders,
                  const std::optional<QString> &queryValue)
{
    for (const auto &[name, value] : placeholders)
        pathTemplate.replace(name, encodeSegment(value));
    if (queryValue)
        pathTemplate += QString::fromLatin1(QUrl::toPercentEncoding(*queryValue, kUnreserved));
    return pathTemplate;
}
