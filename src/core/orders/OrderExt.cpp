#include "orders/OrderExt.h"

#include "base/ServiceRegistry.h"
#include "http/HttpManager.h"
#include "l10n/S.h"
#include "machines/SerialExt.h"
#include "machines/SerialLaunch.h"
#include "machines/SerialProvider.h"

#include <QDebug>

#include <exception>

namespace OrderSerialRepoExt {
QCoro::Task<bool> startOrder(DeviceSerial machine, SerialStartingMode mode)
{
    const SerialLauncherConfig config = ServiceRegistry::instance().get<SerialProvider>().launcherConfig();
    try {
        const int result = co_await launchSerial(config, std::move(mode), std::move(machine));
        co_return result != 0;
    } catch (const std::exception &error) {
        // A port that cannot be opened, or a script that cannot start, started nothing: the order
        // flow shows its failure and offers the retry, rather than keeping silent about an error.
        qWarning().noquote() << "The machine did not start:" << error.what();
        co_return false;
    }
}
} // namespace OrderSerialRepoExt

namespace OrderExt {
QString orderNumberLine(const QString &orderId)
{
    return S::current().orderNumber() + QStringLiteral(": ") + orderId;
}

QString qrCodeData(const OrderObject &order)
{
    return HttpManager::instance().baseUrl().toString() + QStringLiteral("/client-orders/") + order.id;
}

QCoro::Task<bool> launchOrderMachine(OrderObject order)
{
    const DeviceSerial machine = ServiceRegistry::instance().get<SerialProvider>().getSerialById(order.serialId);
    const SerialStartingMode mode = DeviceSerialExt::getSerialByStartingMode(machine, order.startingModeValue);
    co_return co_await OrderSerialRepoExt::startOrder(machine, mode);
}
} // namespace OrderExt
