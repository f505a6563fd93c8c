#pragma once

#include "records/DeviceSerial.h"

#include <QCoroTask>
#include <QList>

class HttpManager;

// The machines of a console at the backend. Stateless; lets every failure through.
class SerialRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit SerialRepo(HttpManager &http) : m_http(http) {}

    // In the order the backend sends them; one record that does not decode fails the load.
    QCoro::Task<QList<DeviceSerial>> loadFromDBConnectedDevices(QString deviceId) const;
    // Stores the machine under its deviceId and returns the record the backend kept.
    QCoro::Task<DeviceSerial> saveSerial(DeviceSerial serial) const;

private:
    HttpManager &m_http;
};
