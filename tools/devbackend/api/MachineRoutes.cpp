/*
 * Lists, saves and prices the machines of one device. Each handler resolves the device first, and
 * a machine that belongs to another device is answered as unknown. Saving also has to pass
 * requireUnlocked, after which savedMachine covers both creating and editing. A machine stores
 * only the id of its price category, which is looked up again for each reply.
 */
#include "Backend.h"
#include "Messages.h"
#include "api/Body.h"
#include "api/ClientError.h"
#include "api/Routes.h"
#include "api/Shapes.h"

namespace {

// A machine the console sends: a new one when its "id" is empty, else one of this device's.
MachineRow savedMachine(Backend &b, const DeviceRow &device, const Json &map)
{
    using body::Kind;
    // Several of these are checked but not copied. The owner, price, current order and creation
    // date sent by the console have no effect.
    body::checkKinds(map, {{"createdDate", Kind::text}, {"id", Kind::text}, {"updatedDate", Kind::text},
                           {"deviceId", Kind::text}, {"status", Kind::text}, {"bude", Kind::text},
                           {"serialPort", Kind::text}, {"serialName", Kind::text}, {"active", Kind::boolean},
                           {"priceCategoryId", Kind::text}, {"price", Kind::number},
                           {"currentOrderId", Kind::text}, {"currentOrderNumber", Kind::text},
                           {"localId", Kind::text}, {"localName", Kind::text}});
    const QString id = json_read::text(map, "id");
    MachineRow machine;
    if (id.isEmpty()) {
        machine.id = Backend::newId();
        machine.deviceId = device.id;
        machine.createdDate = Backend::now();
        // A new machine is priced like the first machine ever priced, until told otherwise.
        if (auto first = b.store().find<PriceCategoryRow>(QStringLiteral("1 = 1"), {}))
            machine.priceCategoryId = first->id;
    } else {
        // Starting from the stored row keeps what the console cannot set, such as the current
        // order and the creation date.
        machine = b.requireMachine(id);
        // Without this check a console could overwrite another device's machine by sending its id.
        if (machine.deviceId != device.id)
            notFound(msg::unknownMachine(id));
    }
    // Absent or empty keeps the category chosen above: the first one found for a new machine, the
    // stored one for an existing machine. A sent id that names no category is refused before
    // anything is saved.
    if (const auto category = json_read::optionalText(map, "priceCategoryId"); category && !category->isEmpty()) {
        if (!b.priceCategory(*category))
            badRequest(msg::unknownPriceCategory(*category));
        machine.priceCategoryId = *category;
    }
    // The list is required and replaces the old one whole. A mode left out is gone, and
    // createOrder then refuses its value.
    machine.modes = body::modes(map);
    // These are overwritten with what the body holds, not merged, so the console has to send the
    // full record on every save.
    machine.status = json_read::text(map, "status");
    machine.bude = json_read::text(map, "bude");
    machine.serialPort = json_read::text(map, "serialPort");
    machine.serialName = json_read::text(map, "serialName");
    machine.active = json_read::boolean(map, "active");
    machine.updatedDate = Backend::now();
    b.store().save(machine);
    return machine;
}

} // namespace

void addMachineRoutes(Backend &b, ApiRouter &router)
{
    router.add("GET", QStringLiteral("/devices/:deviceId/serials"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        Json list = Json::array();
        // A machine without a price category is still listed, whereas get-price answers 404 for
        // it.
        for (const MachineRow &machine : b.store().list<MachineRow>(QStringLiteral("device_id = ?"), {device.id}))
            list.push_back(shape::machine(machine, device, b.priceCategory(machine.priceCategoryId)));
        return HttpReply::json(list);
    });

    router.add("PUT", QStringLiteral("/devices/:deviceId/serials"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        // Comes before the body is parsed, so a locked console is turned away even when its JSON
        // is malformed.
        b.requireUnlocked(c.request, device);
        const MachineRow machine = savedMachine(b, device, body::object(c.request));
        return HttpReply::json(shape::machine(machine, device, b.priceCategory(machine.priceCategoryId)));
    });

    router.add("GET", QStringLiteral("/devices/:deviceId/get-price/:serialId"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        const MachineRow machine = b.requireMachine(c.param(QStringLiteral("serialId")));
        if (machine.deviceId != device.id)
            notFound(msg::unknownMachine(machine.id));
        const auto category = b.priceCategory(machine.priceCategoryId);
        if (!category)
            notFound(msg::noPriceCategory());
        return HttpReply::json(shape::priceCategory(*category));
    });
}
