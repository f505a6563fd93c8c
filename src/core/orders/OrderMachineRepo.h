#pragma once

#include "records/SerialMachineStatus.h"

#include <QCoroTask>
#include <QString>

class HttpManager;

// Tells the backend whether the machine of an order is running. Stateless; catches nothing.
class OrderMachineRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit OrderMachineRepo(HttpManager &http) : m_http(http) {}

    // PATCH /orders/<orderId>/machine-status with {"orderMachineStatus": "running" | "idle"};
    // the answer is not read.
    QCoro::Task<void> setDeviceSerialStatus(QString orderId, SerialMachineStatus status);

private:
    HttpManager &m_http;
};
