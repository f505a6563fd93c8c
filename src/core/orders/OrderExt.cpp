#include "orders/OrderExt.h"

#include "l10n/S.h"
#include "machines/LaunchOutcomeUnknown.h"
#include "machines/SerialExt.h"
#include "machines/SerialLaunch.h"
#include "machines/SerialProvider.h"

#include <QCoroSignal>
#include <QDebug>
#include <QElapsedTimer>
#include <QPointer>

#include <algorithm>

#include <exception>
#include <stdexcept>

namespace OrderSerialRepoExt {
QCoro::Task<bool> startOrder(SerialLauncherConfig config, DeviceSerial machine, SerialStartingMode mode)
{
    try {
        const int result = co_await launchSerial(config, std::move(mode), std::move(machine));
        co_return result != 0;
    } catch (const LaunchOutcomeUnknown &) {
        throw; // neither started nor not: the caller must not offer the start again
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
    return S::current().orderNumberLine(orderId);
}

QString qrCodeData(const QUrl &backend, const OrderObject &order)
{
    return backend.toString() + QStringLiteral("/client-orders/") + order.id;
}

QCoro::Task<bool> launchOrderMachine(SerialProvider *machineList, OrderObject order)
{
    QPointer<SerialProvider> serials = machineList;
    if (!serials)
        throw std::runtime_error("no machine list to start from");
    const auto listed = [&] {
        return serials && std::any_of(serials->serials().cbegin(), serials->serials().cend(),
                                      [&](const DeviceSerial &machine) { return machine.id == order.serialId; });
    };
    // A paid start does not fail on a list that is not there yet: a console restarted with a
    // paid order may be asked to start it before its registration and its first load of the
    // machines have answered (a power cut restarts the shop's router too). One fresh load;
    // when it cannot be made, the start waits for the list the start-up keeps trying to load,
    // up to a limit. A machine the backend does not list fails the start below.
    if (!listed()) {
        bool loaded = false;
        try {
            co_await serials->loadSerialsFromDB();
            loaded = true;
        } catch (const std::exception &error) {
            qInfo().noquote() << "The machine list for order" << order.id << "could not be loaded:" << error.what();
        }
        // Only a console whose registration has not answered yet waits; a registered one whose
        // backend is down fails the start at once, as the customer may retry.
        const bool registered = serials && serials->hasRegisteredDevice();
        QElapsedTimer waited;
        waited.start();
        while (!loaded && !registered && serials && !listed() && waited.elapsed() < kMachineListWaitMs)
            co_await qCoro(serials.data(), &SerialProvider::serialsChanged,
                           std::chrono::milliseconds(kMachineListWaitMs - waited.elapsed()));
        if (!serials)
            throw std::runtime_error("the machine list closed during the start");
    }
    const DeviceSerial machine = serials->getSerialById(order.serialId);
    const SerialStartingMode mode = DeviceSerialExt::getSerialByStartingMode(machine, order.startingModeValue);
    co_return co_await OrderSerialRepoExt::startOrder(serials->launcherConfig(), machine, mode);
}
} // namespace OrderExt
