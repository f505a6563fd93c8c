/*
 * Turns each device operation into one HTTP request and decodes the answer's body. Failures of the
 * client or of the decoding reach whoever awaits the task.
 */
#include "device/DeviceManagmentRepo.h"

#include "device/DeviceInfo.h"
#include "http/Answer.h"
#include "http/HttpManager.h"

// Paths are built before the co_await: g++ 12 cannot compile QStringLiteral inside a
// co_await expression ("array used as initializer").

QCoro::Task<Device> DeviceManagmentRepo::registerDevice()
{
    const QString deviceId = co_await getDeviceID();
    const QString path = buildPath(QStringLiteral("/devices/register?mac="), {}, deviceId);
    const HttpResponse response = co_await m_http.post(path);
    co_return Device::fromMap(response.body);
}

// By value, so the coroutine holds its own copy: DeviceProvider passes its held record, which may
// change while the request is under way.
QCoro::Task<Device> DeviceManagmentRepo::updateDevice(Device device)
{
    const QString path =
        buildPath(QStringLiteral("/devices/:deviceId/update"), {{QStringLiteral(":deviceId"), device.id}});
    const HttpResponse response = co_await m_http.put(path, device.toMap());
    co_return Device::fromMap(response.body);
}

QCoro::Task<bool> DeviceManagmentRepo::getIfDeviceSetOnProduction(QString deviceId)
{
    const QString path =
        buildPath(QStringLiteral("/devices/:deviceId/is-live-payment"), {{QStringLiteral(":deviceId"), deviceId}});
    const HttpResponse response = co_await m_http.get(path);
    // A missing or non-boolean member throws, so a malformed answer is never taken for "not live".
    co_return answer::booleanMember(response.body, "livePayment");
}
