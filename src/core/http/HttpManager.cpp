#include "http/HttpManager.h"

#include "http/DeleteLater.h"
#include "http/ResponseDecoding.h"

#include <QCoreApplication>
#include <QCoroNetworkReply>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSet>

#include <stdexcept>

namespace {

bool isJsonContentType(const QByteArray &contentType)
{
    const QByteArray mime = contentType.split(';').first().trimmed().toLower();
    return mime == "application/json" || mime.endsWith("+json");
}

// The answer's status and content type, without a body: what a refused answer still tells.
HttpResponse headOf(QNetworkReply *reply)
{
    HttpResponse head;
    head.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    head.contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    return head;
}

// Collects a reply's body as it arrives, up to the limit. A body that is declared or turns out
// larger ends the transfer at once: the backend's answers are small, and one that is not must
// not take the console's memory with it.
class BoundedBody : public QObject
{
public:
    BoundedBody(QNetworkReply *reply, qint64 limit) : m_reply(reply), m_limit(limit)
    {
        // Qt itself buffers no more than this before we read it.
        reply->setReadBufferSize(limit + 1);
        connect(reply, &QNetworkReply::metaDataChanged, this, &BoundedBody::checkDeclaredLength);
        connect(reply, &QNetworkReply::readyRead, this, &BoundedBody::take);
    }

    bool tooLarge() const { return m_tooLarge; }
    // What is left in the reply, then the whole body.
    QByteArray finish()
    {
        take();
        return m_body;
    }

private:
    void checkDeclaredLength()
    {
        const QVariant declared = m_reply->header(QNetworkRequest::ContentLengthHeader);
        if (declared.isValid() && declared.toLongLong() > m_limit)
            refuse();
    }
    void take()
    {
        if (m_tooLarge)
            return;
        // No more than is there: read(n) sets aside n bytes first.
        m_body += m_reply->read(qMin(m_reply->bytesAvailable(), m_limit + 1 - m_body.size()));
        if (m_body.size() > m_limit)
            refuse();
    }
    void refuse()
    {
        m_tooLarge = true;
        m_body.clear();
        // Queued: the abort resumes the waiting request, which ends this object, and this runs
        // inside one of the reply's signals.
        QMetaObject::invokeMethod(m_reply, &QNetworkReply::abort, Qt::QueuedConnection);
    }

    QNetworkReply *m_reply;
    qint64 m_limit;
    QByteArray m_body;
    bool m_tooLarge = false;
};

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
        // A body declared as JSON that does not parse stays text, as the client hands it over;
        // so does one nested too deep to be handled safely.
        Json parsed = parseJsonBounded(response.raw.constBegin(), response.raw.constEnd());
        if (!parsed.is_discarded())
            response.body = std::move(parsed);
    }
    return response;
}

namespace {
// The clients made so far. A client must go with the application object, not after it with the
// statics that may still hold its manager.
QSet<HttpManager *> &managersWithClient()
{
    static QSet<HttpManager *> managers;
    return managers;
}
} // namespace

HttpManager::HttpManager() = default;

HttpManager::~HttpManager()
{
    managersWithClient().remove(this);
    dropClient(InFlight::cancel);
}

void HttpManager::dropClient(InFlight inFlight)
{
    if (!m_client)
        return;
    if (inFlight == InFlight::cancel) {
        for (QNetworkReply *reply : m_client->findChildren<QNetworkReply *>())
            reply->abort();
    }
    m_client.reset();
}

QNetworkAccessManager &HttpManager::client()
{
    if (!m_client) {
        m_client = std::make_unique<QNetworkAccessManager>();
        static const bool dropWithApplication = [] {
            qAddPostRoutine([] {
                for (HttpManager *manager : std::as_const(managersWithClient()))
                    manager->dropClient(InFlight::drop);
            });
            return true;
        }();
        Q_UNUSED(dropWithApplication);
        managersWithClient().insert(this);
    }
    return *m_client;
}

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
    // A redirect elsewhere would take the bearer token (and the access code in a query) to
    // whoever the answer names: only the backend's own origin is followed.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    if (m_authHeader)
        request.setRawHeader("Authorization", *m_authHeader);

    QByteArray payload;
    if (body) {
        payload = QByteArray::fromStdString(body->dump());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    }

    // Deleted later: a reply that timed out is still in Qt's hands when this resumes.
    std::unique_ptr<QNetworkReply, DeleteLater> reply(client().sendCustomRequest(request, verb, payload));
    BoundedBody answerBody(reply.get(), kMaxAnswerBytes);
    co_await reply.get();

    const bool answered = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
    if (answerBody.tooLarge())
        throw HttpError(headOf(reply.get()),
                        QStringLiteral("The backend's answer is larger than %1 bytes and was refused.").arg(kMaxAnswerBytes));
    if (!answered) {
        // Nothing here aborts a request: a cancelled one ran into the transfer time-out.
        if (reply->error() == QNetworkReply::OperationCanceledError || reply->error() == QNetworkReply::TimeoutError)
            throw HttpError(std::nullopt, QStringLiteral("The backend did not answer within %1 ms.").arg(timeoutMs));
        throw HttpError(std::nullopt, reply->errorString());
    }
    const HttpResponse head = headOf(reply.get());
    const QByteArray raw = answerBody.finish();
    if (isJsonContentType(head.contentType) && jsonNestsDeeperThan(raw.constBegin(), raw.constEnd()))
        throw HttpError(head, QStringLiteral("The backend's answer nests deeper than %1 levels and was refused.")
                                  .arg(kJsonDepthLimit));
    HttpResponse response = decodeHttpResponse(head.status, head.contentType, raw);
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
