#pragma once

#include "records/Device.h"

#include <QCoroTask>

class HttpManager;

// Registration, rename and live-payment query of this console. Stateless; catches nothing.
class DeviceManagmentRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit DeviceManagmentRepo(HttpManager &http) : m_http(http) {}

    // POST /devices/register?mac=<getDeviceID()>, no body; the answer decoded as a Device.
    QCoro::Task<Device> registerDevice();
    // PUT /devices/<device.id>/update with all nine members; the answer decoded as a Device.
    QCoro::Task<Device> updateDevice(Device device);
    // GET /devices/<deviceId>/is-live-payment; the answer's boolean "livePayment".
    QCoro::Task<bool> getIfDeviceSetOnProduction(QString deviceId);

private:
    HttpManager &m_http;
};
