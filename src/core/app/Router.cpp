#include "app/Router.h"

#include "base/Async.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QByteArray>
#include <QDebug>

namespace QueryText {
namespace {
QString percentEncode(const QString &text, const QByteArray &keep, bool spaceAsPlus)
{
    QString out;
    const QByteArray utf8 = text.toUtf8();
    out.reserve(utf8.size());
    for (char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z')
            || (byte >= '0' && byte <= '9') || keep.contains(c);
        if (plain)
            out += QLatin1Char(c);
        else if (spaceAsPlus && byte == ' ')
            out += QLatin1Char('+');
        else
            out += QStringLiteral("%%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
    }
    return out;
}
} // namespace

QString encodeQueryComponent(const QString &text)
{
    return percentEncode(text, QByteArrayLiteral("-_.*"), true);
}

QString encodeUriComponent(const QString &text)
{
    return percentEncode(text, QByteArrayLiteral("-_.!~*'()"), false);
}

QString decodeQueryComponent(const QString &text)
{
    QByteArray bytes = text.toUtf8();
    bytes.replace('+', ' ');
    return QString::fromUtf8(QByteArray::fromPercentEncoding(bytes));
}

QMap<QString, QString> parseQuery(const QString &query)
{
    QMap<QString, QString> parameters;
    for (const QString &pair : query.split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const qsizetype eq = pair.indexOf(QLatin1Char('='));
        const QString name = decodeQueryComponent(eq < 0 ? pair : pair.left(eq));
        const QString value = eq < 0 ? QString() : decodeQueryComponent(pair.mid(eq + 1));
        parameters.insert(name, value);
    }
    return parameters;
}
} // namespace QueryText

Router::Router(QObject *parent)
    : QObject(parent)
{
    m_stack.append(pageFor(QString::fromLatin1(kInitialLocation)));
}

Router::Page Router::pageFor(const QString &location)
{
    Page page;
    page.key = m_nextKey++;
    page.location = location;
    const qsizetype question = location.indexOf(QLatin1Char('?'));
    page.path = question < 0 ? location : location.left(question);
    if (question >= 0)
        page.query = QueryText::parseQuery(location.mid(question + 1));
    page.route = RoutesEx::fromPath(page.path);
    page.navigator = page.route ? RoutesEx::navigatorOf(*page.route) : Navigator::main;
    return page;
}

void Router::push(const QString &location)
{
    m_stack.append(pageFor(location));
    announceStack();
}

void Router::go(const QString &location)
{
    m_stack = {pageFor(location)};
    announceStack();
}

void Router::goBelowSettings(const QString &location)
{
    QList<Page> kept;
    for (auto it = m_stack.crbegin(); it != m_stack.crend() && it->route && authRoutes().contains(*it->route); ++it)
        kept.prepend(*it);
    m_stack = {pageFor(location)};
    m_stack.append(kept);
    announceStack();
}

bool Router::pop()
{
    if (!canPop())
        return false;
    m_stack.removeLast();
    announceStack();
    return true;
}

void Router::announceStack()
{
    emit stackAboutToChange();
    emit stackChanged();
}

void Router::reset()
{
    go(QString::fromLatin1(kInitialLocation));
}

QString Router::locationRouter() const
{
    if (m_stack.isEmpty())
        return QString();
    const Page &top = m_stack.last();
    return top.route ? top.location : QStringLiteral("/");
}

QString Router::locationRouterOriginal() const
{
    if (m_stack.isEmpty() || !m_stack.last().route)
        return QString();
    return m_stack.last().path;
}

QString Router::queryParameter(const QString &name) const
{
    return m_stack.isEmpty() ? QString() : m_stack.last().query.value(name);
}

QVariantList Router::pages(NavigatorIds::Value navigator) const
{
    QVariantList list;
    for (const Page &page : m_stack) {
        if (int(page.navigator) != int(navigator))
            continue;
        QVariantMap query;
        for (auto it = page.query.cbegin(); it != page.query.cend(); ++it)
            query.insert(it.key(), it.value());
        list.append(QVariantMap{
            {QStringLiteral("key"), page.key},
            {QStringLiteral("location"), page.location},
            {QStringLiteral("path"), page.path},
            {QStringLiteral("route"), page.route ? int(*page.route) : int(RouteIds::NoRoute)},
            {QStringLiteral("query"), query},
        });
    }
    return list;
}

RouteIds::Value Router::frameRoute() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (it->navigator == Navigator::home)
            return RouteIds::Value(int(*it->route));
    }
    return RouteIds::NoRoute;
}

void Router::toMachines(LanguageIds::Value language)
{
    navigateToMachinesPage(Languages(int(language)));
}

namespace {
// A record that arrives from a screen as JSON text; a text that is no such record is a fault
// of the screen: it is told in the log and nothing moves.
template<class Record, class Navigate>
bool navigateWithRecord(const QString &json, const char *what, Navigate navigate)
{
    Record record;
    try {
        record = Record::fromJson(json);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Router: no %1 in %2: %3").arg(QLatin1String(what), json,
                                                                           QString::fromUtf8(error.what()));
        return false;
    }
    navigate(record);
    return true;
}
} // namespace

bool Router::toStartingModes(const QString &machineJson)
{
    return navigateWithRecord<DeviceSerial>(machineJson, "machine", navigateToMachineStartingModes);
}

void Router::toCloseTheDoor()
{
    navigateToCloseTheDoorPage();
}

void Router::toPayment()
{
    navigateToPaymentPage();
}

bool Router::toOrderComplete(const QString &orderJson)
{
    return navigateWithRecord<OrderObject>(orderJson, "order", navigateToOrderCompletePage);
}

void Router::toSettings()
{
    push(RoutesEx::getRoute(Routes::settings));
}

Router &mainRouter()
{
    static Router router;
    return router;
}

QString locationWithJson(Routes route, const char *parameter, const QString &jsonText, QueryEncoding encoding)
{
    const QString encoded = encoding == QueryEncoding::component ? QueryText::encodeQueryComponent(jsonText)
                                                                 : QueryText::encodeUriComponent(jsonText);
    return RoutesEx::getRoute(route) + QLatin1Char('?') + QLatin1String(parameter) + QLatin1Char('=') + encoded;
}

void navigateToMachinesPage(Languages language)
{
    startDetached(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(language), "setLanguage");
    mainRouter().push(RoutesEx::getRoute(Routes::machines));
}

void navigateToMachineStartingModes(const DeviceSerial &machine)
{
    mainRouter().push(locationWithJson(Routes::machineStartingMode, kDeviceSerialParameter, machine.toJson(),
                                       QueryEncoding::component));
}

void navigateToCloseTheDoorPage()
{
    mainRouter().push(RoutesEx::getRoute(Routes::closeDoorPage));
}

void navigateToPaymentPage()
{
    mainRouter().push(RoutesEx::getRoute(Routes::paymentPage));
}

void navigateToOrderCompletePage(const OrderObject &order)
{
    mainRouter().go(locationWithJson(Routes::paymentCompletePage, kOrderParameter, order.toJson(), QueryEncoding::uri));
}

void navigateToOrderCompletePageBelowSettings(const OrderObject &order)
{
    mainRouter().goBelowSettings(
        locationWithJson(Routes::paymentCompletePage, kOrderParameter, order.toJson(), QueryEncoding::uri));
}
