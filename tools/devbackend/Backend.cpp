/*
 * Serves the development backend's HTTP API on the loopback. handle takes a request through the
 * observer, the browser checks, route matching and a waiting fault, then run calls the route's
 * handler and turns its exceptions into error replies. Handlers come back here for rows, tokens
 * and JSON forms; the lookups throw instead of returning nothing, which is how a 404 is made.
 * Tokens live in memory beside the store, while the rows live in the database. listen has to run
 * before baseUrl or the Origin check can know the real port.
 */
#include "Backend.h"

#include "Messages.h"
#include "api/ClientError.h"
#include "api/Payments.h"
#include "api/Routes.h"
#include "api/Shapes.h"

#include <QDateTime>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>
#include <QTimer>
#include <QUuid>

// The store opens in the initializer list, so it exists before the route functions receive this
// half-built object. Build routes are added only for a configured directory.
Backend::Backend(const BackendOptions &options, QObject *parent)
    : QObject(parent), m_options(options), m_store(std::make_unique<Store>(options.databasePath))
{
    addDeviceRoutes(*this, m_router);
    addMachineRoutes(*this, m_router);
    addOrderRoutes(*this, m_router);
    addPayPageRoutes(*this, m_router);
    if (!options.buildsDir.isEmpty())
        addBuildRoutes(*this, m_router);
    addDevRoutes(*this, m_router);
}

Backend::~Backend() = default;

quint16 Backend::listen(quint16 port)
{
    // The server calls back into this object for every request; a second listen replaces the
    // earlier server.
    m_server = std::make_unique<DevHttpServer>([this](const HttpRequest &request) { return handle(request); });
    // Keeps the port actually bound, not the one asked for: with port 0 they differ, and refusal
    // compares Origin against m_port.
    m_port = m_server->listenOnLoopback(port);
    return m_port;
}

QString Backend::baseUrl() const { return QStringLiteral("http://127.0.0.1:%1").arg(m_port); }

namespace {
bool isLoopbackName(const QString &host)
{
    // Both ends of the pattern are anchored, so "127.0.0.1.example.com" does not pass as a
    // loopback address.
    return host == QLatin1String("localhost") || host == QLatin1String("[::1]")
           || QRegularExpression(QStringLiteral("^127\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}$")).match(host).hasMatch();
}

// The host part of a Host header ("127.0.0.1:8081", "[::1]:8081", "localhost").
QString hostName(const QByteArray &hostHeader)
{
    const QString value = QString::fromLatin1(hostHeader).trimmed().toLower();
    // An IPv6 literal has colons of its own, so it is cut after the bracket: "[::1]:8081" gives
    // "[::1]". Without a closing bracket, indexOf gives -1 and the result is empty, which no
    // loopback name matches.
    if (value.startsWith(QLatin1Char('[')))
        return value.left(value.indexOf(QLatin1Char(']')) + 1);
    return value.section(QLatin1Char(':'), 0, 0);
}

bool isJson(const QByteArray &contentType)
{
    // Parameters are ignored: "application/json; charset=utf-8" counts as JSON.
    return contentType.split(';').first().trimmed().toLower() == "application/json";
}

// Routes that pay an order or hand out what opens a kiosk: a page of another site can send a
// form there (a browser sends it without asking), but never application/json.
bool needsJson(const HttpRequest &request)
{
    // segments.value gives an empty string past the end, so short paths need no length check.
    return request.method != "GET"
           && (request.segments.value(0) == QLatin1String("_dev")
               || (request.segments.value(0) == QLatin1String("client-orders") && request.segments.value(2) == QLatin1String("pay")));
}
} // namespace

// Listening on the loopback is not enough on its own: a page in a browser of this computer can
// send requests here too, and a page whose name was rebound to 127.0.0.1 can read the answers.
// Such requests name another host, come with another origin, or are forms.
std::optional<HttpReply> Backend::refusal(const HttpRequest &request) const
{
    if (!isLoopbackName(hostName(request.header("Host"))))
        return HttpReply::error(403, msg::foreignHost());
    const QByteArray origin = request.header("Origin");
    if (!origin.isEmpty()) {
        const QUrl url(QString::fromLatin1(origin));
        // An origin without a port means 80. The port must equal ours, so a page of another local
        // server is refused too, as is the origin "null", which has no http scheme. QUrl::host
        // drops the brackets of an IPv6 address; they are put back to suit isLoopbackName.
        if (url.scheme() != QLatin1String("http") || url.port(80) != m_port
            || !isLoopbackName(url.host().contains(QLatin1Char(':')) ? QLatin1Char('[') + url.host() + QLatin1Char(']') : url.host()))
            return HttpReply::error(403, msg::foreignOrigin());
    }
    if (needsJson(request) && !isJson(request.header("Content-Type")))
        return HttpReply::error(415, msg::jsonRequired());
    return std::nullopt;
}

HttpReply Backend::handle(const HttpRequest &request)
{
    if (m_observer)
        m_observer(request);
    // Comes before matching and faults, so a refused request uses up no fault and reaches no
    // handler.
    if (auto refused = refusal(request))
        return *refused;
    const ApiRouter::Match match = m_router.match(request);
    // A path known under another method answers 405, an unknown path 404.
    if (!match.route)
        return HttpReply::error(match.pathKnown ? 405 : 404, match.pathKnown ? msg::wrongMethod() : msg::noRoute());
    std::optional<Fault> fault;
    if (match.route->faultable)
        fault = m_faults.take(match.route->key());
    // The handler is skipped here, so a replaced answer changes nothing in the database.
    if (fault && fault->replacesAnswer())
        return fault->reply();
    HttpReply reply = run(*match.route, RouteContext{request, match.params});
    // The handler has already run; a delay fault holds back only its answer.
    if (fault)
        reply.delayMs = fault->delayMs;
    return reply;
}

HttpReply Backend::run(const Route &route, const RouteContext &context)
{
    try {
        // GET handlers run outside a transaction. The others run inside one, and their exceptions
        // pass through it before becoming a reply below.
        if (route.method == "GET")
            return route.handler(context);
        HttpReply reply;
        m_store->transaction([&] { reply = route.handler(context); });
        return reply;
    } catch (const ClientError &error) {
        return HttpReply::error(error.status(), error.message());
    } catch (const DecodeError &error) {
        return HttpReply::error(400, QString::fromUtf8(error.what()));
    } catch (const std::exception &error) {
        // The cause goes to the log only; the client gets the general text.
        qWarning().noquote() << msg::internalError() << error.what();
        return HttpReply::error(500, msg::internalError());
    }
}

DeviceRow Backend::requireDevice(const QString &id) const
{
    // notFound has to throw, since the optional is dereferenced right after; the other require
    // methods rely on this too.
    auto device = m_store->find<DeviceRow>(QStringLiteral("id = ?"), {id});
    if (!device)
        notFound(msg::unknownDevice(id));
    return *device;
}

DeviceRow Backend::requireDeviceByIdOrMac(const QString &key) const
{
    // The second condition keeps an empty key from matching a device that has no mac stored.
    auto device = m_store->find<DeviceRow>(QStringLiteral("id = ? OR (mac = ? AND mac != '')"), {key, key});
    if (!device)
        notFound(msg::unknownDevice(key));
    return *device;
}

MachineRow Backend::requireMachine(const QString &id) const
{
    auto machine = m_store->find<MachineRow>(QStringLiteral("id = ?"), {id});
    if (!machine)
        notFound(msg::unknownMachine(id));
    return *machine;
}

OrderRow Backend::requireOrder(const QString &id) const
{
    auto order = m_store->find<OrderRow>(QStringLiteral("id = ?"), {id});
    if (!order)
        notFound(msg::unknownOrder(id));
    return *order;
}

OrderRow Backend::requireOrderByIdOrNumber(const QString &key) const
{
    auto order = m_store->find<OrderRow>(QStringLiteral("id = ? OR order_number = ?"), {key, key});
    if (!order)
        notFound(msg::unknownOrder(key));
    return *order;
}

std::optional<PriceCategoryRow> Backend::priceCategory(const QString &id) const
{
    if (id.isEmpty())
        return std::nullopt;
    return m_store->find<PriceCategoryRow>(QStringLiteral("id = ?"), {id});
}

QString Backend::issueToken(const QString &deviceId)
{
    // Eight 32-bit words are 32 random bytes, which become 43 base64url characters without
    // padding.
    quint32 words[8];
    QRandomGenerator::system()->fillRange(words);
    const QString token = QString::fromLatin1(
        QByteArray(reinterpret_cast<const char *>(words), sizeof words)
            .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    // Keyed by token, so one device can hold several valid tokens at once.
    m_tokens.insert(token, deviceId);
    return token;
}

bool Backend::tokenValid(const QByteArray &authorization, const QString &deviceId) const
{
    if (!authorization.startsWith("Bearer "))
        return false;
    const QString token = QString::fromLatin1(authorization.mid(7));
    // An unknown token looks up as an empty id, which would equal an empty deviceId; the second
    // test rules that out.
    return m_tokens.value(token) == deviceId && !deviceId.isEmpty();
}

void Backend::revokeTokens(const QString &deviceId)
{
    // Scans all entries, because the hash is keyed by token and not by device.
    m_tokens.removeIf([&](const auto &entry) { return entry.value() == deviceId; });
}

void Backend::requireUnlocked(const HttpRequest &request, const DeviceRow &device) const
{
    // An inactive device passes without a token.
    if (device.active && !tokenValid(request.header("Authorization"), device.id))
        unauthorized(msg::tokenRequired());
}

Json Backend::machineJson(const MachineRow &machine) const
{
    return shape::machine(machine, requireDevice(machine.deviceId), priceCategory(machine.priceCategoryId));
}

Json Backend::orderJson(const OrderRow &order) const
{
    return shape::order(order, requireDevice(order.deviceId));
}

void Backend::orderCreated(const OrderRow &order)
{
    if (m_options.autoPaySeconds <= 0)
        return;
    // Only the id is captured, and the row is read again when the timer fires, because the order
    // may have changed meanwhile. With this as context, the timer does nothing once the backend is
    // destroyed. 1.5 seconds become 1500 ms.
    const QString id = order.id;
    QTimer::singleShot(int(m_options.autoPaySeconds * 1000), this, [this, id] {
        try {
            m_store->transaction([&] {
                const OrderRow current = requireOrder(id);
                // An order that has left the pending state by then is left alone.
                if (current.paymentStatus == QLatin1String(kPending))
                    changePayment(*this, current, PaymentChange::pay);
            });
        } catch (const std::exception &error) {
            // The timer runs from the event loop, outside run, so exceptions have to stop here.
            qWarning().noquote() << msg::internalError() << error.what();
        }
    });
}

QString Backend::now() { return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs); }

QString Backend::newId() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

QString Backend::newAccessCode()
{
    // The upper bound is excluded, giving 0 to 999999, and zeros pad to six digits: 42 becomes
    // "000042".
    return QStringLiteral("%1").arg(QRandomGenerator::system()->bounded(1000000), 6, 10, QChar(u'0'));
}
