#include "navigation/Routes.h"

const QList<RouteInfo> &routeTable()
{
    using enum Routes;
    // clang-format off
    static const QList<RouteInfo> table{
        // route, name, path, navigator,
        //     screen, holder, returns home when idle
        {Machines, "machines", "/machines", Navigator::Home,
            "machines/MachinesPage.qml", PageHolder::none, true},
        {Settings, "settings", "/settings", Navigator::Main,
            "settings/SettingsPage.qml", PageHolder::none, false},
        {MachineStartingMode, "machineStartingMode", "/machine-starting-mode", Navigator::Home,
            "starting_mode/StartingMachineModePage.qml", PageHolder::order, true},
        {PaymentPage, "paymentPage", "/payment-page", Navigator::Home,
            "payment/PaymentPage.qml", PageHolder::payment, false},
        {OrderContactPage, "orderContactPage", "/order-contact-page", Navigator::Home,
            "contact/ContactOrderPage.qml", PageHolder::none, true},
        {CloseDoorPage, "closeDoorPage", "/close-page", Navigator::Home,
            "close_machine/CloseMachineDoorPage.qml", PageHolder::none, true},
        {PaymentCompletePage, "paymentCompletePage", "/payment-complete-page", Navigator::Home,
            "completion/PaymentCompletePage.qml", PageHolder::completion, false},
        {Home, "home", "/", Navigator::Home,
            "home/HomePage.qml", PageHolder::none, false},
        {PaidOrderAgain, "paidOrderAgain", "/paid-order-again", Navigator::Home,
            "completion/PaymentCompletePage.qml", PageHolder::completion, true},
    };
    // clang-format on
    return table;
}

namespace {
const RouteInfo *infoOf(Routes route)
{
    for (const auto &info : routeTable()) {
        if (info.route == route)
            return &info;
    }
    return nullptr;
}

QList<Routes> routesOf(Navigator navigator)
{
    QList<Routes> list;
    for (const auto &info : routeTable()) {
        if (info.navigator == navigator)
            list.append(info.route);
    }
    return list;
}
} // namespace

namespace RoutesEx {
QString getRoute(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return info ? QString::fromLatin1(info->path) : QStringLiteral("/");
}

QString toString(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return QStringLiteral("Routes.") + (info ? QString::fromLatin1(info->name) : QString());
}

std::optional<Routes> fromPath(const QString &path)
{
    for (const auto &info : routeTable()) {
        if (path == QLatin1String(info.path))
            return info.route;
    }
    return std::nullopt;
}

Navigator navigatorOf(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return info ? info->navigator : Navigator::Main;
}

QString screenOf(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return info ? QString::fromLatin1(info->screen) : QString();
}

PageHolder holderOf(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return info ? info->holder : PageHolder::none;
}

bool returnsHomeWhenIdle(Routes route)
{
    const RouteInfo *info = infoOf(route);
    return info && info->returnsHomeWhenIdle;
}
} // namespace RoutesEx

const QList<Routes> &shellRoutes()
{
    static const QList<Routes> routes = routesOf(Navigator::Home);
    return routes;
}

const QList<Routes> &authRoutes()
{
    static const QList<Routes> routes = routesOf(Navigator::Main);
    return routes;
}
