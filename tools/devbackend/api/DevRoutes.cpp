/*
 * Registers the /_dev routes, through which an operator or a test seeds, lists and changes records
 * and injects or clears faults. The device and machine handlers load the row, check the body,
 * apply only the members that were sent, then stamp, save and return the row. Payment changes go
 * through changePayment, the same call the customer's pay page makes, so both ways lead to the
 * same result.
 */
#include "Backend.h"
#include "Messages.h"
#include "Seed.h"
#include "api/Body.h"
#include "api/ClientError.h"
#include "api/Payments.h"
#include "api/Routes.h"
#include "api/Shapes.h"

namespace {

// The device as operators see it: with the secrets the console never receives.
Json deviceForOperator(const DeviceRow &device)
{
    // Built on top of the console's own shape, so a field added there shows up here as well.
    Json json = shape::device(device);
    json["accessCode"] = toStd(device.accessCode);
    json["livePayment"] = device.livePayment;
    return json;
}

HttpReply changeDevice(Backend &b, const RouteContext &c)
{
    DeviceRow device = b.requireDeviceByIdOrMac(c.param(QStringLiteral("device")));
    const Json map = body::object(c.request);
    using body::Kind;
    // Checked before anything is applied, so a wrong type ends the request before a token is
    // revoked.
    body::checkKinds(map, {{"active", Kind::boolean}, {"accessCode", Kind::text}, {"livePayment", Kind::boolean}});
    if (json_read::member(map, "active")) {
        device.active = json_read::boolean(map, "active");
        // A device put back to inactive and active again asks for a fresh code check.
        b.revokeTokens(device.id);
    }
    if (const auto code = json_read::optionalText(map, "accessCode")) {
        // The auth route compares the sent code with the stored one, so an empty stored code would
        // match an empty sent one.
        if (code->isEmpty())
            badRequest(msg::emptyAccessCode());
        device.accessCode = *code;
        // A new code ends the tokens obtained with the old one, and the console has to go through
        // the auth route again.
        b.revokeTokens(device.id);
    }
    // Leaving the member out keeps the stored flag, so a request can change one setting without
    // repeating the others.
    if (json_read::member(map, "livePayment"))
        device.livePayment = json_read::boolean(map, "livePayment");
    device.updatedDate = Backend::now();
    b.store().save(device);
    return HttpReply::json(deviceForOperator(device));
}

HttpReply changeMachine(Backend &b, const RouteContext &c)
{
    MachineRow machine = b.requireMachine(c.param(QStringLiteral("serialId")));
    const Json map = body::object(c.request);
    body::checkKinds(map, {{"status", body::Kind::text}, {"serialPort", body::Kind::text}});
    // Sets the word alone. The machine's current order and that order's status stay as they are,
    // unlike a status reported through the machine-status route.
    if (const auto status = json_read::optionalText(map, "status")) {
        if (*status != u"running" && *status != u"idle")
            badRequest(msg::machineStatusWord());
        machine.status = *status;
    }
    if (const auto port = json_read::optionalText(map, "serialPort"))
        machine.serialPort = *port;
    machine.updatedDate = Backend::now();
    b.store().save(machine);
    return HttpReply::json(b.machineJson(machine));
}

HttpReply changeUser(Backend &b, const RouteContext &c)
{
    const QString number = c.param(QStringLiteral("userNumber"));
    const Json map = body::object(c.request);
    body::checkKinds(map, {{"userFullName", body::Kind::text}, {"phone", body::Kind::text},
                           {"email", body::Kind::text}});
    // An unknown number starts a new user under that number, so one PUT serves for adding and
    // editing; a known user keeps the stored id.
    UserRow user = b.store().find<UserRow>(QStringLiteral("user_number = ?"), {number})
                       .value_or(UserRow{Backend::newId(), number, {}, {}, {}});
    // The three details are overwritten, not merged: leaving one out does not keep its old value.
    user.fullName = json_read::text(map, "userFullName");
    user.phone = json_read::text(map, "phone");
    user.email = json_read::text(map, "email");
    b.store().save(user);
    return HttpReply::json(shape::user(user));
}

HttpReply addFault(Backend &b, const RouteContext &c)
{
    const Json map = body::object(c.request);
    const QString route = body::requiredText(map, "route");
    // The route must be registered and faultable. The /_dev routes are added as not faultable, so
    // a fault cannot be put on the very controls that clear it.
    const Route *target = b.router().find(route);
    if (!target || !target->faultable)
        badRequest(msg::unknownFaultRoute(route));
    b.faults().add(route, Fault::fromJson(map));
    return HttpReply::json(b.faults().toJson());
}

// Row has to be named by the caller, since no argument reveals it. ToJson is deduced, so a plain
// function such as deviceForOperator and a capturing lambda both fit.
template<class Row, class ToJson>
HttpReply listAll(Backend &b, ToJson toJson)
{
    Json list = Json::array();
    for (const Row &row : b.store().list<Row>())
        list.push_back(toJson(row));
    return HttpReply::json(list);
}

} // namespace

// Operator and test controls. Never disturbed by injected faults, so a test can always
// clear what it injected.
void addDevRoutes(Backend &b, ApiRouter &router)
{
    // The closing false is what registers a route as not faultable; a route added past this helper
    // would need it too.
    const auto add = [&router](const QByteArray &method, const QString &path, RouteHandler handler) {
        router.add(method, QStringLiteral("/_dev") + path, std::move(handler), false);
    };
    add("POST", QStringLiteral("/seed-demo"), [&b](const RouteContext &) {
        return HttpReply::json(deviceForOperator(seedDemo(b)));
    });
    add("GET", QStringLiteral("/devices"), [&b](const RouteContext &) {
        return listAll<DeviceRow>(b, deviceForOperator);
    });
    add("PUT", QStringLiteral("/devices/:device"), [&b](const RouteContext &c) { return changeDevice(b, c); });
    add("GET", QStringLiteral("/machines"), [&b](const RouteContext &) {
        return listAll<MachineRow>(b, [&b](const MachineRow &m) { return b.machineJson(m); });
    });
    add("PUT", QStringLiteral("/machines/:serialId"), [&b](const RouteContext &c) { return changeMachine(b, c); });
    add("GET", QStringLiteral("/orders"), [&b](const RouteContext &) {
        return listAll<OrderRow>(b, [&b](const OrderRow &o) { return b.orderJson(o); });
    });
    // Registers three routes, for example POST /_dev/orders/:order/pay. The change is captured by
    // value because the loop variable is gone by the time a handler runs.
    for (auto [word, change] : {std::pair{"pay", PaymentChange::pay}, {"refund", PaymentChange::refund},
                                {"fail", PaymentChange::fail}}) {
        add("POST", QStringLiteral("/orders/:order/") + QLatin1String(word), [&b, change](const RouteContext &c) {
            const OrderRow order = b.requireOrderByIdOrNumber(c.param(QStringLiteral("order")));
            return HttpReply::json(b.orderJson(changePayment(b, order, change)));
        });
    }
    add("PUT", QStringLiteral("/users/:userNumber"), [&b](const RouteContext &c) { return changeUser(b, c); });
    add("GET", QStringLiteral("/faults"), [&b](const RouteContext &) { return HttpReply::json(b.faults().toJson()); });
    add("POST", QStringLiteral("/faults"), [&b](const RouteContext &c) { return addFault(b, c); });
    add("DELETE", QStringLiteral("/faults"), [&b](const RouteContext &) {
        b.faults().clear();
        return HttpReply::json(Json::array());
    });
    // Lists the faultable routes, which are the ones addFault agrees to take.
    add("GET", QStringLiteral("/routes"), [&b](const RouteContext &) {
        Json list = Json::array();
        for (const QString &key : b.router().faultableKeys())
            list.push_back(toStd(key));
        return HttpReply::json(list);
    });
}
