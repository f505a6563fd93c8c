#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

// The screens of the console, in their declared order (the order is part of their text form
// and of the route groups below).
enum class Routes {
    machines,
    settings,
    machineStartingMode,
    paymentPage,
    orderContactPage,
    closeDoorPage,
    paymentCompletePage,
    home,
};

// Which navigator shows a page: the root one (settings, the error page) or the one inside
// the screen frame (every customer screen).
enum class Navigator { main, home };

// The names QML knows routes and navigators by. QML reaches an enum value only through a
// capitalised name, so these mirror the enums above value for value.
namespace RouteIds {
Q_NAMESPACE
enum Value {
    Machines = int(Routes::machines),
    Settings = int(Routes::settings),
    MachineStartingMode = int(Routes::machineStartingMode),
    PaymentPage = int(Routes::paymentPage),
    OrderContactPage = int(Routes::orderContactPage),
    CloseDoorPage = int(Routes::closeDoorPage),
    PaymentCompletePage = int(Routes::paymentCompletePage),
    Home = int(Routes::home),
    // A location that matches no route (the error page).
    NoRoute = -1,
};
Q_ENUM_NS(Value)
} // namespace RouteIds

namespace NavigatorIds {
Q_NAMESPACE
enum Value { Main = int(Navigator::main), Home = int(Navigator::home) };
Q_ENUM_NS(Value)
} // namespace NavigatorIds

namespace RoutesEx {
// "/machines" for Routes::machines; "/" for a value without a path.
QString getRoute(Routes route);
// "Routes.machines".
QString toString(Routes route);
// The route whose path is exactly `path` (no query), if any.
std::optional<Routes> fromPath(const QString &path);
Navigator navigatorOf(Routes route);
} // namespace RoutesEx

// Every customer screen, shown inside the frame, in declaration order.
const QList<Routes> &shellRoutes();
// The screens above the frame.
const QList<Routes> &authRoutes();

// Query parameter names that carry a record as JSON text.
inline constexpr const char *kDeviceSerialParameter = "deviceSerial";
inline constexpr const char *kOrderParameter = "order";
