#include "navigation/Router.h"

#include "base/Async.h"
#include "l10n/LanguageProvider.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QByteArray>
#include <QDebug>
#include <QUrl>

namespace QueryText {
QString encodeQueryComponent(const QString &text)
{
    // QUrl keeps letters, digits and "-._~": "~" is escaped here, "*" kept, and the space, kept
    // by QUrl, becomes "+" (a "+" of the text is escaped, so none is left to confuse with it).
    QByteArray encoded = QUrl::toPercentEncoding(text, QByteArrayLiteral("* "), QByteArrayLiteral("~"));
    return QString::fromLatin1(encoded.replace(' ', '+'));
}

QString encodeUriComponent(const QString &text)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(text, QByteArrayLiteral("!*'()")));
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
    page.navigator = page.route ? RoutesEx::navigatorOf(*page.route) : Navigator::Main;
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

QVariantList Router::pages(Navigator navigator) const
{
    QVariantList list;
    for (const Page &page : m_stack) {
        if (page.navigator != navigator)
            continue;
        QVariantMap query;
        for (auto it = page.query.cbegin(); it != page.query.cend(); ++it)
            query.insert(it.key(), it.value());
        list.append(QVariantMap{
            {QStringLiteral("key"), page.key},
            {QStringLiteral("location"), page.location},
            {QStringLiteral("path"), page.path},
            {QStringLiteral("route"), int(page.route.value_or(Routes::NoRoute))},
            {QStringLiteral("screen"), page.route ? RoutesEx::screenOf(*page.route) : QString()},
            {QStringLiteral("query"), query},
        });
    }
    return list;
}

Routes Router::frameRoute() const
{
    for (auto it = m_stack.crbegin(); it != m_stack.crend(); ++it) {
        if (it->navigator == Navigator::Home)
            return *it->route;
    }
    return Routes::NoRoute;
}

void Router::setLanguageProvider(LanguageProvider *languages) { m_languages = languages; }

void Router::toMachines(Languages language)
{
    if (m_languages)
        startDetached(m_languages->setLanguage(language), "setLanguage");
    push(RoutesEx::getRoute(Routes::Machines));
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
    return navigateWithRecord<DeviceSerial>(machineJson, "machine",
                                            [this](const DeviceSerial &machine) { toStartingModes(machine); });
}

void Router::toStartingModes(const DeviceSerial &machine)
{
    push(locationWithJson(Routes::MachineStartingMode, kDeviceSerialParameter, machine.toJson(),
                          QueryEncoding::component));
}

void Router::toContact()
{
    push(RoutesEx::getRoute(Routes::OrderContactPage));
}

void Router::toCloseTheDoor()
{
    push(RoutesEx::getRoute(Routes::CloseDoorPage));
}

void Router::toPayment()
{
    push(RoutesEx::getRoute(Routes::PaymentPage));
}

bool Router::toOrderComplete(const QString &orderJson)
{
    return navigateWithRecord<OrderObject>(orderJson, "order",
                                           [this](const OrderObject &order) { toOrderComplete(order); });
}

void Router::toOrderComplete(const OrderObject &order)
{
    go(locationWithJson(Routes::PaymentCompletePage, kOrderParameter, order.toJson(), QueryEncoding::uri));
}

void Router::toPaidOrderAgain(const OrderObject &order)
{
    go(locationWithJson(Routes::PaidOrderAgain, kOrderParameter, order.toJson(), QueryEncoding::uri));
}

void Router::toSettings()
{
    push(RoutesEx::getRoute(Routes::Settings));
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
