#pragma once

#include "records/SerialMachineStatus.h"

#include <QCoroTask>
#include <QString>

// Tells the backend whether the machine of an order is running. Stateless; catches nothing.
class OrderMachineRepo
{
public:
    // PATCH /orders/<orderId>/machine-status with {"orderMachineStatus": "running" | "idle"};
    // the answer is not read.
    QCoro::Task<void> setDeviceSerialStatus(QString orderId, SerialMachineStatus status);
};
