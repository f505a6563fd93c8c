#include "orders/OrderPaymentCompleteProvider.h"

#include "app/Async.h"
#include "app/Router.h"
#include "app/ServiceRegistry.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderExt.h"
#include "orders/OrderMachineRepo.h"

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

// The backend is told; a failure is neither retried nor shown, and the list then waits for
// its next reload. Only a machine the backend has heard running is reported idle again, so
// the idle report (due at once for an order without an expected time) can never overtake
// the running one; it is kept in the journal until the backend has taken it.
QCoro::Task<void> reportRunning(QString orderId, QString serialId, qint64 dueAtMs)
{
    try {
        co_await OrderMachineRepo().setDeviceSerialStatus(orderId, SerialMachineStatus::running);
    } catch (const std::exception &error) {
        qDebug().noquote() << "The running report for order" << orderId << "failed:" << error.what();
        // The backend never heard "running": nothing to undo there, but the console's own list
        // still frees the machine when it is done.
        QObject *context = ServiceRegistry::instance().find<SerialProvider>();
        if (!context)
            context = QCoreApplication::instance();
        const qint64 delay = std::max<qint64>(dueAtMs - QDateTime::currentMSecsSinceEpoch(), 0);
        QTimer::singleShot(std::chrono::milliseconds(delay), context,
                           [serialId] { showInList(serialId, SerialMachineStatus::idle); });
        co_return;
    }
    IdleReports::current().add(PendingIdleReport{orderId, serialId, dueAtMs});
    if (auto *serials = ServiceRegistry::instance().find<SerialProvider>())
        co_await serials->loadSerialsFromDB();
}
} // namespace

void reportMachineStarted(const OrderObject &order)
{
    showInList(order.serialId, SerialMachineStatus::running);
    // Counted from the start, not from the backend's answer: the machine runs from now.
    // Bounded so that no figure from the backend can overflow the sum (a million minutes is two years).
    const qint64 minutes = std::clamp<qint64>(order.expectedTimeToBeReadyInMinutes, 0, 1000000);
    const qint64 dueAtMs = QDateTime::currentMSecsSinceEpoch() + minutes * JourneyTimings::current().minuteMs;
    startDetached(reportRunning(order.id, order.serialId, dueAtMs), "OrderPaymentCompleteProvider.reportRunning");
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
        if (m_pageLeft)
            qWarning().noquote() << "Payment not completed for order" << order.id;
        else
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
    // The page gone (the customer left after a failure): the next customer must not hear of it.
    const bool onScreen = self && !self->m_pageLeft;
    if (!started && onScreen)
        logError(QStringLiteral("Failed to start machine for order ") + order.id);
    else if (!started)
        qWarning().noquote() << "Failed to start machine for order" << order.id << "after its screen was left";
    if (!self)
        co_return started;
    setStarting(false);
    if (started) {
        m_machineStarted = true;
        emit machineStartedChanged();
        if (!m_startFailed)
            emit canGoHomeChanged();
        if (navigate)
            leaveForHome();
    } else {
        m_failureNoticeTimer.start(JourneyTimings::current().startFailureNoticeMs);
    }
    co_return started;
}

void OrderPaymentCompleteProvider::leaveForHome()
{
    if (m_pageLeft)
        return;
    Router &router = mainRouter();
    // Another screen on top (the settings): home goes under it, so that closing it never
    // comes back to a page whose machine already runs.
    if (router.locationRouterOriginal() == RoutesEx::getRoute(Routes::paymentCompletePage))
        router.go(RoutesEx::getRoute(Routes::home));
    else
        router.goBelowSettings(RoutesEx::getRoute(Routes::home));
}

void OrderPaymentCompleteProvider::pageLeft() { m_pageLeft = true; }

void OrderPaymentCompleteProvider::startMachineAfterDuration()
{
    m_autoStartTimer.start(JourneyTimings::current().autoStartMs);
}

void OrderPaymentCompleteProvider::startAutomatically()
{
    startDetached(_startAutomatically(), "OrderPaymentCompleteProvider.startMachineAfterDuration");
}

QCoro::Task<void> OrderPaymentCompleteProvider::_startAutomatically()
{
    QPointer<OrderPaymentCompleteProvider> self(this);
    co_await startMachine();
    if (self)
        emit automaticStartDone();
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
    if (!m_machineStarted)
        emit canGoHomeChanged();
}
