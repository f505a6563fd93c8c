/*
 * Turns stored rows into the JSON objects that are sent out, one builder per kind of object, and
 * looks up a mode's English name in a machine's mode list. The builders keep no state and read
 * only the rows they are given. Text passes through one conversion helper, while numbers, flags
 * and the mode list go in as they are.
 */
#include "api/Shapes.h"

namespace shape {

namespace {
std::string s(const QString &text) { return toStd(text); }
} // namespace

Json device(const DeviceRow &d)
{
    return Json{{"name", s(d.name)},           {"mac", s(d.mac)},
                {"localName", s(d.localName)}, {"localId", s(d.localId)},
                {"active", d.active},          {"accessKey", s(d.accessKey)},
                {"createdDate", s(d.createdDate)}, {"id", s(d.id)},
                {"updatedDate", s(d.updatedDate)}};
}

Json priceCategory(const PriceCategoryRow &c)
{
    return Json{{"createdDate", s(c.createdDate)}, {"id", s(c.id)}, {"updatedDate", s(c.updatedDate)},
                {"name", s(c.name)}, {"price", c.price}};
}

// Joins three rows into one object. The price members come from the category, and the local id and
// name come from the device, so a caller has to load both before calling this.
Json machine(const MachineRow &m, const DeviceRow &d, const std::optional<PriceCategoryRow> &category)
{
    Json json{{"createdDate", s(m.createdDate)}, {"id", s(m.id)},
              {"updatedDate", s(m.updatedDate)}, {"deviceId", s(m.deviceId)},
              {"status", s(m.status)},           {"bude", s(m.bude)},
              {"serialPort", s(m.serialPort)},   {"serialName", s(m.serialName)},
              {"active", m.active},              {"modes", m.modes}};
    if (category) {
        json["priceCategoryId"] = s(category->id);
        json["price"] = category->price;
    }
    // An empty order id means that no order is current, and both order keys are then left out
    // instead of being sent as empty strings.
    if (!m.currentOrderId.isEmpty()) {
        json["currentOrderId"] = s(m.currentOrderId);
        json["currentOrderNumber"] = s(m.currentOrderNumber);
    }
    if (!d.localId.isEmpty()) {
        json["localId"] = s(d.localId);
        json["localName"] = s(d.localName);
    }
    return json;
}

// The local id and name come from the device row and are written even when empty, unlike in the
// machine form.
Json order(const OrderRow &o, const DeviceRow &d)
{
    Json json{{"createdDate", s(o.createdDate)},
              {"id", s(o.id)},
              {"updatedDate", s(o.updatedDate)},
              {"deviceId", s(o.deviceId)},
              {"serialId", s(o.serialId)},
              {"priceCategoryId", s(o.priceCategoryId)},
              {"paidPrice", o.paidPrice},
              {"toBePaidPrice", o.toBePaidPrice},
              {"status", s(o.status)},
              {"startingModeValue", o.startingModeValue},
              {"userFullName", s(o.userFullName)},
              {"phone", s(o.phone)},
              {"email", s(o.email)},
              {"orderNumber", s(o.orderNumber)},
              {"paymentId", s(o.paymentId)},
              {"paymentStatus", s(o.paymentStatus)},
              {"checkOutDate", s(o.checkOutDate)},
              {"checkInDate", s(o.checkInDate)},
              {"localId", s(d.localId)},
              {"localName", s(d.localName)},
              {"serialName", s(o.serialName)}};
    if (o.userId)
        json["userId"] = s(*o.userId);
    if (o.userNumber)
        json["userNumber"] = s(*o.userNumber);
    // Written for every order, after the optional user keys, to keep the key order.
    json["expectedTimeToBeReadyInMinutes"] = o.expectedMinutes;
    return json;
}

Json user(const UserRow &u)
{
    return Json{{"id", s(u.id)}, {"userNumber", s(u.userNumber)}, {"userFullName", s(u.fullName)},
                {"phone", s(u.phone)}, {"email", s(u.email)}};
}

// Scans the modes in list order. If a mode has the right value but no English name, the search
// goes on to later modes with the same value.
std::optional<QString> modeName(const Json &modes, qint64 startingValue)
{
    for (const Json &mode : modes) {
        // A mode without a startingValue reads as -1, so it matches no request for zero or above.
        if (mode.value("startingValue", qint64(-1)) != startingValue)
            continue;
        for (const Json &name : mode.value("name", Json::array()))
            if (name.value("language", std::string()) == "en")
                return fromStd(name.value("name", std::string()));
    }
    return std::nullopt;
}

} // namespace shape
