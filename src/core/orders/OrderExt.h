#pragma once

#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QCoroTask>

namespace OrderSerialRepoExt {
// Launches the machine in the mode by the held configuration; started when the launch
// result is non-zero (a written byte count, or a script's non-zero exit status). A launch
// that raises (the port cannot be opened, the shell cannot start) is "not started" too.
QCoro::Task<bool> startOrder(DeviceSerial machine, SerialStartingMode mode);
} // namespace OrderSerialRepoExt

namespace OrderExt {
// Starts the paid order's machine in its mode, both looked up in the held machine list.
QCoro::Task<bool> launchOrderMachine(OrderObject order);
} // namespace OrderExt
