/*
 * Gives a console its device record and lets it unlock that record. Registration maps a mac to one
 * row, auth trades the row's access code for a token, and the update route puts the request
 * through requireUnlocked before it changes anything. Routes with a device id look the device up
 * first, so an unknown id ends the request there.
 */
#include "Backend.h"
#include "Messages.h"
#include "api/Body.h"
#include "api/ClientError.h"
#include "api/Routes.h"
#include "api/Shapes.h"

namespace {

// The same record for a console it knows; the seeded demo device for the first console it
// does not; a new, inactive device after that.
DeviceRow registerDevice(Backend &backend, const QString &mac)
{
    Store &store = backend.store();
    // Has to come before the demo lookup: a known console that registers again would otherwise
    // take the unclaimed demo device as a second record.
    if (auto known = store.find<DeviceRow>(QStringLiteral("mac = ?"), {mac}))
        return *known;
    // An empty mac means unclaimed, and storing the mac ends that. If consoles A and B register in
    // turn, A gets the demo device and B falls through to a new row.
    if (auto demo = store.find<DeviceRow>(QStringLiteral("demo = 1 AND mac = ''"), {})) {
        demo->mac = mac;
        demo->updatedDate = Backend::now();
        store.save(*demo);
        qInfo().noquote() << msg::claimed(demo->id, mac);
        return *demo;
    }
    // Nothing here sets active; PUT /_dev/devices/:device is where it can be turned on.
    DeviceRow device;
    device.id = Backend::newId();
    device.mac = mac;
    device.accessKey = Backend::newId();
    device.accessCode = Backend::newAccessCode();
    device.createdDate = device.updatedDate = Backend::now();
    store.save(device);
    // The console's reply leaves the access code out, so it is read from this log line or the
    // operator's device list.
    qInfo().noquote() << msg::registered(device.id, mac, device.accessCode);
    return device;
}

} // namespace


void addDeviceRoutes(Backend &b, ApiRouter &router)
{
    router.add("POST", QStringLiteral("/devices/register"), [&b](const RouteContext &c) {
        const QString mac = c.request.queryValue(QStringLiteral("mac")).value_or(QString());
        // An empty mac must not get through, because it would match a demo device that is still
        // unclaimed.
        if (mac.isEmpty())
            badRequest(msg::missingQuery(QStringLiteral("mac")));
        return HttpReply::json(shape::device(registerDevice(b, mac)));
    });

    // Only the name is the console's to change; the rest of the record is the backend's.
    router.add("PUT", QStringLiteral("/devices/:deviceId/update"), [&b](const RouteContext &c) {
        DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        b.requireUnlocked(c.request, device);
        const Json map = body::object(c.request);
        using body::Kind;
        // A console may send its whole record back. Members other than the name are checked for
        // their type and then ignored.
        body::checkKinds(map, {{"name", Kind::text}, {"mac", Kind::text}, {"localName", Kind::text},
                               {"localId", Kind::text}, {"active", Kind::boolean}, {"accessKey", Kind::text},
                               {"createdDate", Kind::text}, {"id", Kind::text}, {"updatedDate", Kind::text}});
        device.name = json_read::text(map, "name");
        device.updatedDate = Backend::now();
        b.store().save(device);
        return HttpReply::json(shape::device(device));
    });

    router.add("GET", QStringLiteral("/devices/:deviceId/is-live-payment"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        return HttpReply::json(Json{{"livePayment", device.livePayment}});
    });

    router.add("GET", QStringLiteral("/devices/:deviceId/auth"), [&b](const RouteContext &c) {
        const DeviceRow device = b.requireDevice(c.param(QStringLiteral("deviceId")));
        const auto code = c.request.queryValue(QStringLiteral("code"));
        if (!code)
            badRequest(msg::missingQuery(QStringLiteral("code")));
        if (*code != device.accessCode)
            unauthorized(msg::wrongAccessCode());
        // The token goes out as plain text, not wrapped in JSON like the other replies here.
        return HttpReply::text(b.issueToken(device.id).toLatin1());
    });
}
