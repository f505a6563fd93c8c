#include "FakeHttpServer.h"

#include <QTcpSocket>
#include <QTest>
#include <QTimer>

namespace {

QByteArray scriptKey(const QByteArray &method, const QByteArray &path)
{
    return method.toUpper() + ' ' + path;
}

QByteArray reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 400: return "Bad Request";
    case 401: return "Unauthorized";
    case 403: return "Forbidden";
    case 404: return "Not Found";
    case 409: return "Conflict";
    case 422: return "Unprocessable Entity";
    case 500: return "Internal Server Error";
    case 502: return "Bad Gateway";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}

} // namespace

// ---- RecordedRequest ----

QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &[key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return QByteArray();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &header : headers) {
        if (header.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

QStringList RecordedRequest::segments() const
{
    QStringList result;
    const QList<QByteArray> parts = path.split('/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i == 0 && parts[i].isEmpty())
            continue;
        result << QUrl::fromPercentEncoding(parts[i]);
    }
    return result;
}

QList<QByteArray> RecordedRequest::queryItems() const
{
    return hasQuery ? query.split('&') : QList<QByteArray>();
}

QString RecordedRequest::queryValue(const QString &name) const
{
    for (const QByteArray &item : queryItems()) {
        const qsizetype eq = item.indexOf('=');
        const QByteArray key = eq < 0 ? item : item.left(eq);
        if (QUrl::fromPercentEncoding(key) == name)
            return eq < 0 ? QStringLiteral("") : QUrl::fromPercentEncoding(item.mid(eq + 1));
    }
    return QString();
}

Json RecordedRequest::json() const
{
    return Json::parse(body.constBegin(), body.constEnd(), nullptr, false);
}

// ---- ScriptedAnswer ----

ScriptedAnswer ScriptedAnswer::json(int status, const Json &body)
{
    return ScriptedAnswer{Kind::respond, status, "application/json", QByteArray::fromStdString(body.dump()), 0};
}

ScriptedAnswer ScriptedAnswer::text(int status, const QByteArray &body, const QByteArray &contentType)
{
    return ScriptedAnswer{Kind::respond, status, contentType, body, 0};
}

ScriptedAnswer ScriptedAnswer::empty(int status)
{
    return ScriptedAnswer{Kind::respond, status, QByteArray(), QByteArray(), 0};
}

ScriptedAnswer ScriptedAnswer::noAnswer()
{
    ScriptedAnswer answer;
    answer.kind = Kind::noAnswer;
    return answer;
}

ScriptedAnswer ScriptedAnswer::closeConnection()
{
    ScriptedAnswer answer;
    answer.kind = Kind::close;
    return answer;
}

ScriptedAnswer ScriptedAnswer::after(int milliseconds) const
{
    ScriptedAnswer delayed = *this;
    delayed.delayMs = milliseconds;
    return delayed;
}

ScriptedAnswer ScriptedAnswer::withHeader(const QByteArray &name, const QByteArray &value) const
{
    ScriptedAnswer answer = *this;
    answer.headers.append({name, value});
    return answer;
}

// ---- FakeHttpServer ----

FakeHttpServer::FakeHttpServer(QObject *parent) : FakeHttpServer(0, parent) {}

FakeHttpServer::FakeHttpServer(quint16 port, QObject *parent) : QObject(parent)
{
    connect(&m_server, &QTcpServer::newConnection, this, &FakeHttpServer::onNewConnection);
    if (!m_server.listen(QHostAddress::LocalHost, port))
        qWarning("FakeHttpServer: cannot listen on 127.0.0.1:%u: %s", unsigned(port), qPrintable(m_server.errorString()));
}

FakeHttpServer::~FakeHttpServer()
{
    m_server.close();
    dropConnections();
}

QUrl FakeHttpServer::baseUrl() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port()));
}

void FakeHttpServer::script(const QByteArray &method, const QByteArray &path, const ScriptedAnswer &answer)
{
    m_scripts.insert(scriptKey(method, path), answer);
}

void FakeHttpServer::scriptOnce(const QByteArray &method, const QByteArray &path, const ScriptedAnswer &answer)
{
    m_once[scriptKey(method, path)].append(answer);
}

void FakeHttpServer::setFallback(std::function<ScriptedAnswer(const RecordedRequest &)> fallback)
{
    m_fallback = std::move(fallback);
}

void FakeHttpServer::clearScripts()
{
    m_scripts.clear();
    m_once.clear();
    m_fallback = nullptr;
}

const RecordedRequest &FakeHttpServer::lastRequest() const
{
    static const RecordedRequest none;
    if (m_requests.isEmpty()) {
        QTest::qFail("FakeHttpServer: no request has arrived", __FILE__, __LINE__);
        return none;
    }
    return m_requests.last();
}

bool FakeHttpServer::waitForRequests(int count, int timeoutMs)
{
    return QTest::qWaitFor([&] { return m_requests.size() >= count; }, timeoutMs);
}

void FakeHttpServer::dropConnections()
{
    const QList<QTcpSocket *> sockets = m_connections.keys();
    m_connections.clear();
    for (QTcpSocket *socket : sockets) {
        socket->disconnect(this);
        socket->abort();
        socket->deleteLater();
    }
}

void FakeHttpServer::onNewConnection()
{
    while (QTcpSocket *socket = m_server.nextPendingConnection()) {
        m_connections.insert(socket, Connection{});
        connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] { forget(socket); });
    }
}

void FakeHttpServer::forget(QTcpSocket *socket)
{
    if (m_connections.remove(socket)) {
        socket->disconnect(this);
        socket->deleteLater();
    }
}

void FakeHttpServer::onReadyRead(QTcpSocket *socket)
{
    auto it = m_connections.find(socket);
    if (it == m_connections.end())
        return;
    it->buffer += socket->readAll();
    serve(socket);
}

void FakeHttpServer::serve(QTcpSocket *socket)
{
    while (true) {
        auto it = m_connections.find(socket);
        if (it == m_connections.end() || it->waiting)
            return;

        RecordedRequest request;
        bool malformed = false;
        if (!takeRequest(*it, request, malformed)) {
            if (malformed) {
                it->waiting = true;
                write(socket, ScriptedAnswer::json(400, Json{{"message", "malformed request"}}), true);
            }
            return;
        }
        const bool closeAfter = request.header("Connection").compare("close", Qt::CaseInsensitive) == 0;
        m_requests.append(request);
        const ScriptedAnswer answer = answerFor(request);
        emit requestReceived(request);

        switch (answer.kind) {
        case ScriptedAnswer::Kind::noAnswer:
            it = m_connections.find(socket);
            if (it != m_connections.end())
                it->waiting = true;
            return;
        case ScriptedAnswer::Kind::close:
            socket->disconnect(this);
            m_connections.remove(socket);
            socket->abort();
            socket->deleteLater();
            return;
        case ScriptedAnswer::Kind::respond:
            if (answer.delayMs > 0) {
                it = m_connections.find(socket);
                if (it != m_connections.end())
                    it->waiting = true;
                QTimer::singleShot(answer.delayMs, socket, [this, socket, answer, closeAfter] {
                    auto pending = m_connections.find(socket);
                    if (pending == m_connections.end())
                        return;
                    pending->waiting = closeAfter;
                    write(socket, answer, closeAfter);
                    serve(socket);
                });
                return;
            }
            write(socket, answer, closeAfter);
            if (closeAfter) {
                // Nothing more is read; the socket goes when the close completes.
                it = m_connections.find(socket);
                if (it != m_connections.end())
                    it->waiting = true;
                return;
            }
            break;
        }
    }
}

bool FakeHttpServer::takeRequest(Connection &connection, RecordedRequest &request, bool &malformed)
{
    const qsizetype headerEnd = connection.buffer.indexOf("\r\n\r\n");
    if (headerEnd < 0)
        return false;

    const QList<QByteArray> lines = connection.buffer.left(headerEnd).split('\n');
    const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
    if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
        malformed = true;
        return false;
    }
    request.method = requestLine[0];
    request.target = requestLine[1];
    const qsizetype question = request.target.indexOf('?');
    request.hasQuery = question >= 0;
    request.path = request.hasQuery ? request.target.left(question) : request.target;
    request.query = request.hasQuery ? request.target.mid(question + 1) : QByteArray();

    qsizetype contentLength = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) {
            malformed = true;
            return false;
        }
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("Content-Length", Qt::CaseInsensitive) == 0) {
            bool ok = false;
            contentLength = value.toLongLong(&ok);
            if (!ok || contentLength < 0) {
                malformed = true;
                return false;
            }
        } else if (name.compare("Transfer-Encoding", Qt::CaseInsensitive) == 0) {
            malformed = true; // chunked uploads are not needed by anything we test
            return false;
        }
    }

    const qsizetype total = headerEnd + 4 + contentLength;
    if (connection.buffer.size() < total)
        return false;
    request.body = connection.buffer.mid(headerEnd + 4, contentLength);
    connection.buffer.remove(0, total);
    return true;
}

ScriptedAnswer FakeHttpServer::answerFor(const RecordedRequest &request)
{
    const QByteArray key = scriptKey(request.method, request.path);
    auto once = m_once.find(key);
    if (once != m_once.end() && !once->isEmpty())
        return once->takeFirst();
    auto standing = m_scripts.find(key);
    if (standing != m_scripts.end())
        return *standing;
    if (m_fallback)
        return m_fallback(request);
    return ScriptedAnswer::json(404, Json{{"message", "not scripted"}});
}

void FakeHttpServer::write(QTcpSocket *socket, const ScriptedAnswer &answer, bool closeAfter)
{
    QByteArray out = "HTTP/1.1 " + QByteArray::number(answer.status) + ' ' + reasonPhrase(answer.status) + "\r\n";
    const bool bodyAllowed = answer.status != 204 && answer.status != 304;
    if (bodyAllowed && !answer.contentType.isEmpty())
        out += "Content-Type: " + answer.contentType + "\r\n";
    if (bodyAllowed)
        out += "Content-Length: " + QByteArray::number(answer.body.size()) + "\r\n";
    for (const auto &[name, value] : answer.headers)
        out += name + ": " + value + "\r\n";
    out += closeAfter ? "Connection: close\r\n" : "Connection: keep-alive\r\n";
    out += "\r\n";
    if (bodyAllowed)
        out += answer.body;
    socket->write(out);
    socket->flush();
    if (closeAfter)
        socket->disconnectFromHost();
}
