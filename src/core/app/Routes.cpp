#include "app/Routes.h"

#include <array>

namespace {
struct RouteInfo
{
    Routes route;
    const char *name;
    const char *path;
};

constexpr std::array kRouteTable{
    RouteInfo{Routes::machines, "machines", "/machines"},
    RouteInfo{Routes::settings, "settings", "/settings"},
    RouteInfo{Routes::machineStartingMode, "machineStartingMode", "/machine-starting-mode"},
    RouteInfo{Routes::paymentPage, "paymentPage", "/payment-page"},
    RouteInfo{Routes::orderContactPage, "orderContactPage", "/order-contact-page"},
    RouteInfo{Routes::closeDoorPage, "closeDoorPage", "/close-page"},
    RouteInfo{Routes::paymentCompletePage, "paymentCompletePage", "/payment-complete-page"},
    RouteInfo{Routes::home, "home", "/"},
};

const RouteInfo *infoOf(Routes route)
{
    for (const auto &info : kRouteTable) {
        if (info.route == route)
            return &info;
    }
    return nullptr;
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
    for (const auto &info : kRouteTable) {
        if (path == QLatin1String(info.path))
            return info.route;
    }
    return std::nullopt;
}

Navigator navigatorOf(Routes route)
{
    return authRoutes().contains(route) ? Navigator::main : Navigator::home;
}
} // namespace RoutesEx

const QList<Routes> &shellRoutes()
{
    static const QList<Routes> routes = [] {
        QList<Routes> list;
        for (const auto &info : kRouteTable) {
            if (info.route != Routes::settings)
                list.append(info.route);
        }
        return list;
    }();
    return routes;
}

const QList<Routes> &authRoutes()
{
    static const QList<Routes> routes{Routes::settings};
    return routes;
}
