#include "machines/SerialRepo.h"

#include "http/HttpManager.h"

namespace {
// Built outside the coroutines: g++ 12 miscompiles brace-initialized lists inside them.
QString serialsPath(const QString &deviceId)
{
    return buildPath(QStringLiteral("/devices/:deviceId/serials"), {{QStringLiteral(":deviceId"), deviceId}});
}
} // namespace

QCoro::Task<QList<DeviceSerial>> SerialRepo::loadFromDBConnectedDevices(QString deviceId) const
{
    const HttpResponse response =
        co_await m_http.get(serialsPath(deviceId));
    co_return DeviceSerial::listFromMap(response.body);
}

QCoro::Task<DeviceSerial> SerialRepo::saveSerial(DeviceSerial serial) const
{
    // The backend stamps both dates itself.
    Json body = serial.toMap();
    body.erase("createdDate");
    body.erase("updatedDate");
    const HttpResponse response = co_await m_http.put(serialsPath(serial.deviceId), std::move(body));
    co_return DeviceSerial::fromMap(response.body);
}
