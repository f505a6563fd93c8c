#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The screens of the console, in their declared order (the order is part of their text form
// and of the route groups below). QML reads them as they are (Routes.Machines): their names
// are capitalised because QML reaches an enum value only through a capitalised name.
namespace RoutesNs {
Q_NAMESPACE
enum class Routes {
    Machines,
    Settings,
    MachineStartingMode,
    PaymentPage,
    OrderContactPage,
    CloseDoorPage,
    PaymentCompletePage,
    Home,
    // A paid order from before a restart, offered again: the completion screen that goes home
    // when nobody touches it.
    PaidOrderAgain,
    // A location that matches no route (the error page); never in the route table.
    NoRoute = -1,
};
Q_ENUM_NS(Routes)
} // namespace RoutesNs
using Routes = RoutesNs::Routes;

// Which navigator shows a page: the root one (settings, the error page) or the one inside
// the screen frame (every customer screen).
namespace NavigatorNs {
Q_NAMESPACE
enum class Navigator { Main, Home };
Q_ENUM_NS(Navigator)
} // namespace NavigatorNs
using Navigator = NavigatorNs::Navigator;

// The holder a page gets while it is on the router's stack (PageStates makes it).
enum class PageHolder {
    none,
    order, // the journey's OrderProvider for the page's "deviceSerial", registered while the page lives
    payment, // an OrderPaymentProvider for the registered order, polling at once
    completion, // an OrderPaymentCompleteProvider for the page's "order"
};

// One row per screen: everything that tells one screen from another. A new screen is a new
// value of Routes and a row here; the navigators, the page holders and the path lookups read
// this table only.
struct RouteInfo
{
    Routes route;
    const char *name; // text form: "Routes.<name>"
    const char *path;
    Navigator navigator;
    // The screen's QML file, below the module's qml/ folder.
    const char *screen;
    PageHolder holder;
    // A customer who leaves this screen untouched is taken home (InactivityReturn).
    bool returnsHomeWhenIdle;
};

// Every route, in declaration order.
const QList<RouteInfo> &routeTable();

namespace RoutesEx {
// "/machines" for Routes::Machines; "/" for a value without a path.
QString getRoute(Routes route);
// "Routes.machines".
QString toString(Routes route);
// The route whose path is exactly `path` (no query), if any.
std::optional<Routes> fromPath(const QString &path);
Navigator navigatorOf(Routes route);
// The screen's QML file below qml/ ("home/HomePage.qml"); empty for a value without a row.
QString screenOf(Routes route);
PageHolder holderOf(Routes route);
bool returnsHomeWhenIdle(Routes route);
} // namespace RoutesEx

// Every customer screen, shown inside the frame, in declaration order.
const QList<Routes> &shellRoutes();
// The screens above the frame.
const QList<Routes> &authRoutes();

// Query parameter names that carry a record as JSON text.
inline constexpr const char *kDeviceSerialParameter = "deviceSerial";
inline constexpr const char *kOrderParameter = "order";
