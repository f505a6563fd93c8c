/*
 * Takes an order from its creation to the end of the machine's run. createOrder checks the request
 * against the machine and saves the order as pending; the console can then add contact details or
 * a known user and read the payment status. Its running and idle reports go through
 * setMachineStatus, which ties the machine to the order and later releases it. Routes that change
 * an order under a device use deviceOrder to make sure the two belong together.
 */
#include "Backend.h"
#include "Messages.h"
#include "api/Body.h"
#include "api/ClientError.h"
#include "api/Payments.h"
#include "api/Routes.h"

#include <algorithm>

namespace {

bool hasStartingMode(const MachineRow &machine, qint64 value)
{
    // The default of -1 cannot match, because createOrder passes only non-negative values.
    for (const Json &mode : machine.modes)
        if (mode.value("startingValue", qint64(-1)) == value)
            return true;
    return false;
}

OrderRow createOrder(Backend &b, const DeviceRow &device, const Json &map)
{
    // The console sends the starting value as decimal text; a number here is a wrong type.
    const QString valueText = body::requiredText(map, "startingModeValue");
    const QString serialId = body::requiredText(map, "serialId");
    // Plain digits only. toLongLong on its own would also take "+3", "-3" and " 3".
    bool decimal = !valueText.isEmpty() && std::all_of(valueText.begin(), valueText.end(), [](QChar ch) {
        return ch >= u'0' && ch <= u'9';
    });
    // The flag is reused for overflow: "9223372036854775808" is all digits but one too large for
    // qint64, so it is refused as well. Leading zeros are fine, and "007" gives 7.
    const qint64 value = decimal ? valueText.toLongLong(&decimal, 10) : 0;
    if (!decimal)
        badRequest(msg::notDecimal(QStringLiteral("startingModeValue")));
    const MachineRow machine = b.requireMachine(serialId);
    if (machine.deviceId != device.id)
        notFound(msg::unknownMachine(serialId));
    if (!hasStartingMode(machine, value))
        badRequest(msg::unknownStartingMode(valueText));

    // Name, price and minutes are copied, so later edits do not reach this order. If the category
    // goes from 25 to 30, an order made before still asks for 25.
    OrderRow order;
    order.id = Backend::newId();
    // Taken only after the checks above, so a refused request does not use up a number.
    order.orderNumber = b.store().nextOrderNumber();
    order.deviceId = device.id;
    order.serialId = machine.id;
    order.serialName = machine.serialName;
    order.startingModeValue = value;
    order.status = QString::fromLatin1(kOrderCreated);
    order.paymentStatus = QString::fromLatin1(kPending);
    // A machine without a category can still be ordered; the order then keeps the row's default
    // price and minutes.
    if (const auto category = b.priceCategory(machine.priceCategoryId)) {
        order.priceCategoryId = category->id;
        order.toBePaidPrice = category->price;
        order.expectedMinutes = category->minutes;
    }
    order.createdDate = order.updatedDate = Backend::now();
    b.store().save(order);
    // The logged link opens the order's pay page, so the order can be paid without scanning
    // anything.
    qInfo().noquote() << msg::orderCreated(order.orderNumber, machine.serialName,
                                           b.baseUrl() + QStringLiteral("/client-orders/") + order.id);
    return order;
}

// Finds the device and the order separately, then requires that they match. Another device's order
// is answered as unknown.
OrderRow deviceOrder(Backend &b, const RouteContext &c)
{
    const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
    const OrderRow order = b.requireOrder(c.param(QStringLiteral("orderId")));
    if (order.deviceId != device.id)
        notFound(msg::unknownOrder(order.id));
    return order;
}

// The machine status the console reports after a start and after the programme's time.
void setMachineStatus(Backend &b, OrderRow order, const QString &word)
{
    // The order is a copy, so checking it out below does not change the caller's row. Nothing is
    // written before the conflict check has passed.
    MachineRow machine = b.requireMachine(order.serialId);
    // A late "idle" of an older order must not free a machine that runs a newer one: only the
    // current order can end the run.
    if (word == u"idle" && machine.currentOrderId != order.id)
        conflict(msg::notCurrentOrder(order.orderNumber, machine.serialName));
    machine.status = word;
    // A start takes the machine over from whatever order it held. If B starts while A is current,
    // A's later "idle" meets the conflict above and B keeps running.
    if (word == u"running") {
        machine.currentOrderId = order.id;
        machine.currentOrderNumber = order.orderNumber;
    } else {
        // With the current order cleared, a repeated "idle" for the same order is a conflict too,
        // not a second check-out.
        machine.currentOrderId.clear();
        machine.currentOrderNumber.clear();
        // Only a checked-in order is checked out. In any other state the order keeps its status
        // and gets no check-out date, while the machine is freed all the same.
        if (order.status == QLatin1String(kOrderCheckedIn)) {
            order.status = QString::fromLatin1(kOrderCheckedOut);
            order.checkOutDate = order.updatedDate = Backend::now();
            b.store().save(order);
        }
    }
    machine.updatedDate = Backend::now();
    b.store().save(machine);
}

} // namespace

void addOrderRoutes(Backend &b, ApiRouter &router)
{
    router.add("POST", QStringLiteral("/devices/:deviceId/orders"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        const OrderRow order = createOrder(b, device, body::object(c.request));
        // Called after createOrder has saved the row, so whatever it does can count on the order
        // being stored.
        b.orderCreated(order);
        return HttpReply::json(b.orderJson(order));
    });

    // Only the contact details are the console's to change: the payment stays the backend's.
    router.add("PUT", QStringLiteral("/devices/:deviceId/orders/:orderId"), [&b](const RouteContext &c) {
        OrderRow order = deviceOrder(b, c);
        const Json map = body::object(c.request);
        using body::Kind;
        // The starting value is a number here, while the create route takes it as decimal text.
        body::checkKinds(map, {{"createdDate", Kind::text}, {"id", Kind::text}, {"updatedDate", Kind::text},
                               {"deviceId", Kind::text}, {"serialId", Kind::text}, {"priceCategoryId", Kind::text},
                               {"paidPrice", Kind::number}, {"toBePaidPrice", Kind::number}, {"status", Kind::text},
                               {"startingModeValue", Kind::number}, {"userFullName", Kind::text},
                               {"phone", Kind::text}, {"email", Kind::text}, {"orderNumber", Kind::text},
                               {"paymentId", Kind::text}, {"paymentStatus", Kind::text},
                               {"checkOutDate", Kind::text}, {"checkInDate", Kind::text}, {"localId", Kind::text},
                               {"localName", Kind::text}, {"serialName", Kind::text}, {"userId", Kind::text},
                               {"userNumber", Kind::text}, {"expectedTimeToBeReadyInMinutes", Kind::number}});
        order.userFullName = json_read::text(map, "userFullName");
        order.phone = json_read::text(map, "phone");
        order.email = json_read::text(map, "email");
        order.updatedDate = Backend::now();
        b.store().save(order);
        return HttpReply::json(b.orderJson(order));
    });

    router.add("PUT", QStringLiteral("/devices/:deviceId/orders/:orderId/setuser/:userNumberCode"),
               [&b](const RouteContext &c) {
                   OrderRow order = deviceOrder(b, c);
                   const QString number = c.param(QStringLiteral("userNumberCode"));
                   const auto user = b.store().find<UserRow>(QStringLiteral("user_number = ?"), {number});
                   if (!user)
                       notFound(msg::unknownUserNumber(number));
                   // The user's details are copied at this moment. A later change to the user does
                   // not reach the order, and a later contact update leaves the user id and number
                   // in place.
                   order.userId = user->id;
                   order.userNumber = user->userNumber;
                   order.userFullName = user->fullName;
                   order.phone = user->phone;
                   order.email = user->email;
                   order.updatedDate = Backend::now();
                   b.store().save(order);
                   return HttpReply::json(b.orderJson(order));
               });

    // The "status" in the reply is that of the payment, not the order's own status.
    router.add("GET", QStringLiteral("/orders/:orderId/payment-status"), [&b](const RouteContext &c) {
        const OrderRow order = b.requireOrder(c.param(QStringLiteral("orderId")));
        return HttpReply::json(Json{{"status", toStd(order.paymentStatus)}});
    });

    router.add("PATCH", QStringLiteral("/orders/:orderId/machine-status"), [&b](const RouteContext &c) {
        const OrderRow order = b.requireOrder(c.param(QStringLiteral("orderId")));
        const QString word = body::requiredText(body::object(c.request), "orderMachineStatus");
        // setMachineStatus treats every word but "running" as the end of a run, so others must be
        // stopped here.
        if (word != u"running" && word != u"idle")
            badRequest(msg::machineStatusWord());
        setMachineStatus(b, order, word);
        // Read again because setMachineStatus changed its own copy; the reply shows the machine as
        // saved.
        return HttpReply::json(b.machineJson(b.requireMachine(order.serialId)));
    });
}
