#pragma once

#include "records/DeviceSerial.h"
#include "machines/SerialLauncherConfig.h"
#include "records/OrderObject.h"

#include <QCoroTask>
#include <QUrl>

class SerialProvider;

namespace OrderSerialRepoExt {
// Launches the machine in the mode by the held configuration; started when the launch
// result is non-zero (a written byte count, or a script's non-zero exit status). A launch
// that raises (the port cannot be opened, the shell cannot start) is "not started" too; one
// whose outcome is unknown (a script stopped at its time limit) raises LaunchOutcomeUnknown.
QCoro::Task<bool> startOrder(SerialLauncherConfig config, DeviceSerial machine, SerialStartingMode mode);
} // namespace OrderSerialRepoExt

namespace OrderExt {
// What the payment QR code encodes: the backend address as the client is configured with it
// (HttpManager::baseUrl), "/client-orders/" and the order's id, nothing added.
QString qrCodeData(const QUrl &backend, const OrderObject &order);
// "Order Number: <id>" in the catalogue's language, under a toast about the order.
QString orderNumberLine(const QString &orderId);
// How long a start waits for a machine list that has not answered yet.
constexpr qint64 kMachineListWaitMs = 2 * 60 * 1000;
// Starts the paid order's machine in its mode, both looked up in that machine list, by its
// launch configuration. A list that is null or goes away during the start fails it.
QCoro::Task<bool> launchOrderMachine(SerialProvider *serials, OrderObject order);
} // namespace OrderExt
