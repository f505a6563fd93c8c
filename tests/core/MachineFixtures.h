#pragma once

#include "records/DeviceSerial.h"

// An unsaved machine on a port with the given baud text.
inline DeviceSerial machineOn(const QString &port, const QString &baud)
{
    DeviceSerial machine = DeviceSerial::generateFromSerialPort(port);
    machine.bude = baud;
    return machine;
}
