#include "records/Device.h"

#include <QHash>

Json Device::toMap() const
{
    return Json{
        {"name", toStd(name)},
        {"mac", toStd(mac)},
        {"localName", toStd(localName)},
        {"localId", toStd(localId)},
        {"active", active},
        {"accessKey", toStd(accessKey)},
        {"createdDate", toStd(createdDate)},
        {"id", toStd(id)},
        {"updatedDate", toStd(updatedDate)},
    };
}

QString Device::toJson() const
{
    return fromStd(toMap().dump());
}

Device Device::fromMap(const Json &map)
{
    using namespace json_read;
    object(map, "device");
    Device device;
    device.name = text(map, "name");
    device.mac = text(map, "mac");
    device.localName = text(map, "localName");
    device.localId = text(map, "localId");
    device.active = boolean(map, "active");
    device.accessKey = text(map, "accessKey");
    device.createdDate = text(map, "createdDate");
    device.id = text(map, "id");
    device.updatedDate = text(map, "updatedDate");
    return device;
}

Device Device::fromJson(const QString &text)
{
    const std::string raw = toStd(text);
    const Json map = parseJsonBounded(raw);
    if (map.is_discarded())
        throw DecodeError("device: not JSON text");
    return fromMap(map);
}

size_t qHash(const Device &device, size_t seed) noexcept
{
    return seed ^ qHash(device.name) ^ qHash(device.mac) ^ qHash(device.localName) ^ qHash(device.localId)
        ^ qHash(device.active) ^ qHash(device.accessKey) ^ qHash(device.createdDate) ^ qHash(device.id)
        ^ qHash(device.updatedDate);
}
