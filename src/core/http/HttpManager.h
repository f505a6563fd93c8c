#pragma once

#include "http/HttpError.h"

#include <QCoroTask>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

// An HTTP client with its base address and bearer header. The console makes one and hands it to
// every repository and holder that talks to the backend; a test makes its own.
class HttpManager : public QObject
{
public:
    // The largest answer body taken, error answers included; a larger one fails the request.
    static constexpr qint64 kMaxAnswerBytes = 1024 * 1024;

    HttpManager();
    ~HttpManager() override;
    HttpManager(const HttpManager &) = delete;
    HttpManager &operator=(const HttpManager &) = delete;

    // Points the client at the build-time backend address.
    void setUpBaseHostUrl();
    // The address setUpBaseHostUrl puts in place: the build-time one unless a test chose another.
    void setBaseHostUrl(const QUrl &url) { m_baseHostUrl = url; }
    void setBaseUrl(const QUrl &url);
    // The address as it may be shown or handed to others (in a payment QR code): without the user
    // information a build may carry for its own requests.
    QUrl baseUrl() const { return m_baseUrl.adjusted(QUrl::RemoveUserInfo); }

    // With a token: "Authorization: Bearer <token>" on every later request; without: no header.
    void updateAuthHeader(std::optional<QString> token = std::nullopt);
    std::optional<QByteArray> authHeader() const { return m_authHeader; }

    // A request that gets no answer within this time fails like a transport failure.
    void setTransferTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    int transferTimeout() const { return m_timeoutMs; }

    QCoro::Task<HttpResponse> get(const QString &path);
    QCoro::Task<HttpResponse> post(const QString &path, std::optional<Json> body = std::nullopt);
    QCoro::Task<HttpResponse> put(const QString &path, std::optional<Json> body = std::nullopt);
    QCoro::Task<HttpResponse> patch(const QString &path, std::optional<Json> body = std::nullopt);

    QNetworkAccessManager &client();

private:
    QCoro::Task<HttpResponse> send(QByteArray verb, QString path, std::optional<Json> body);

    // Drops the client. `cancel`: ends every request in flight as cancelled first; the client's
    // destructor would delete the replies without a word, and whoever awaits one would wait for
    // ever. Not as the application goes: nothing may run on then.
    enum class InFlight { cancel, drop };
    void dropClient(InFlight inFlight);

    std::unique_ptr<QNetworkAccessManager> m_client;
    QUrl m_baseUrl;
    QUrl m_baseHostUrl{QStringLiteral(QUILLOMAT_BACKEND_URL)};
    std::optional<QByteArray> m_authHeader;
    int m_timeoutMs = QUILLOMAT_HTTP_TIMEOUT_MS;
};

// Fills a path template: each placeholder is replaced, in the order given, by its value
// percent-encoded as one path segment; a query value is appended percent-encoded.
// A placeholder value "." or ".." throws std::invalid_argument: no URL can carry it as a
// segment of its own.
QString buildPath(QString pathTemplate, std::initializer_list<std::pair<QString, QString>> placeholders,
                  const std::optional<QString> &queryValue = std::nullopt);
