#include "orders/OrderPaymentCompleteProvider.h"

#include "app/Async.h"
#include "app/Router.h"
#include "app/ServiceRegistry.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderExt.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>

namespace {
void showInList(const QString &serialId, SerialMachineStatus status)
{
    if (auto *serials = ServiceRegistry::instance().find<SerialProvider>())
        serials->updateSerialFromListState(serialId, status);
}

} // namespace

void reportMachineStarted(const OrderObject &order)
{
    showInList(order.serialId, SerialMachineStatus::running);
    // Counted from the start, not from the backend's answer: the machine runs from now.
    // Bounded so that no figure from the backend can overflow the sum (a million minutes is two years).
    const qint64 minutes = std::clamp<qint64>(order.expectedTimeToBeReadyInMinutes, 0, 1000000);
    const qint64 dueAtMs = QDateTime::currentMSecsSinceEpoch() + minutes * JourneyTimings::current().minuteMs;
    IdleReports::current().machineStarted(order.id, order.serialId, dueAtMs);
}

OrderPaymentCompleteProvider::OrderPaymentCompleteProvider(OrderObject order, QObject *parent)
    : QObject(parent)
    , m_order(std::move(order))
{
    m_failureNoticeTimer.setSingleShot(true);
    connect(&m_failureNoticeTimer, &QTimer::timeout, this, &OrderPaymentCompleteProvider::setStartFailed);
    m_autoStartTimer.setSingleShot(true);
    connect(&m_autoStartTimer, &QTimer::timeout, this, &OrderPaymentCompleteProvider::startAutomatically);
}

QCoro::Task<bool> OrderPaymentCompleteProvider::startMachine(bool navigate)
{
    if (m_machineStarted)
        co_return true;
    // One payment, one start: the launch in flight answers for this request too.
    if (m_isStarting)
        co_return false;
    const OrderObject order = m_order;
    if (order.paymentStatusEnum() != PaymentStatus::paid) {
        logError(QStringLiteral("Payment not completed for order ") + order.id);
        co_return false;
    }
    QPointer<OrderPaymentCompleteProvider> self(this);
    setStarting(true);
    bool started = false;
    try {
        started = co_await OrderExt::launchOrderMachine(order);
    } catch (const std::exception &error) {
        // The machine gone from the list, no mode with the value, a port or shell that cannot
        // start: the customer paid, so this is a failed start they are told about.
        qWarning().noquote() << "Launch of order" << order.id << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "Launch of order" << order.id << "failed";
    }
    if (started)
        reportMachineStarted(order);
    else
        logError(QStringLiteral("Failed to start machine for order ") + order.id);
    if (!self)
        co_return started;
    setStarting(false);
    if (started) {
        m_machineStarted = true;
        emit machineStartedChanged();
        if (navigate)
            mainRouter().go(RoutesEx::getRoute(Routes::home));
    } else {
        m_failureNoticeTimer.start(JourneyTimings::current().startFailureNoticeMs);
    }
    co_return started;
}

void OrderPaymentCompleteProvider::startMachineAfterDuration()
{
    m_autoStartTimer.start(JourneyTimings::current().autoStartMs);
}

void OrderPaymentCompleteProvider::startAutomatically()
{
    // Another screen on top (the settings): start, but leave the console where it is.
    const bool navigate = mainRouter().locationRouterOriginal() == RoutesEx::getRoute(Routes::paymentCompletePage);
    startDetached(startMachine(navigate), "OrderPaymentCompleteProvider.startMachineAfterDuration");
}

void OrderPaymentCompleteProvider::startNow()
{
    startDetached(startMachine(), "OrderPaymentCompleteProvider.startMachine");
}

void OrderPaymentCompleteProvider::goHome() { mainRouter().go(RoutesEx::getRoute(Routes::home)); }

void OrderPaymentCompleteProvider::setStarting(bool starting)
{
    if (m_isStarting == starting)
        return;
    m_isStarting = starting;
    emit isStartingChanged();
}

void OrderPaymentCompleteProvider::setStartFailed()
{
    if (m_startFailed)
        return;
    m_startFailed = true;
    emit startFailedChanged();
}
