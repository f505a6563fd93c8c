#include "orders/OrderPaymentCompleteProvider.h"

#include "base/Async.h"
#include "navigation/Router.h"
#include "l10n/S.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialExt.h"
#include "machines/SerialProvider.h"
#include "orders/PaidOrders.h"
#include "orders/StartingModeTitle.h"

#include <QCoreApplication>
#include <QDebug>
#include <QPointer>

#include <algorithm>

OrderPaymentCompleteProvider::OrderPaymentCompleteProvider(OrderObject order, Router &router, JourneyServices services,
                                                           QObject *parent)
    : QObject(parent)
    , m_order(std::move(order))
    , m_router(router)
    , m_services(services)
    , m_paidOrders(*services.paidOrders)
{
    m_failureNoticeTimer.setSingleShot(true);
    connect(&m_failureNoticeTimer, &QTimer::timeout, this, &OrderPaymentCompleteProvider::setStartFailed);
    // Kept from the moment it is seen paid, so a restart before its start does not lose it.
    if (m_order.paymentStatusEnum() == PaymentStatus::paid)
        m_paidOrders.recordPaid(m_order);
    m_resumedAfterRestart = m_paidOrders.isFromEarlierRun(m_order.id);
    m_outcomeUnknown = m_paidOrders.outcomeOf(m_order.id) == PaidOrderOutcome::unknown;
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
            m_services.notifier.show(ToastType::error, S::current().paymentNotCompleted(), OrderExt::orderNumberLine(order.id));
        co_return false;
    }
    // A launch of this order ended without an outcome: the machine may be running, and only an
    // operator starts it again.
    if (m_paidOrders.outcomeOf(order.id) == PaidOrderOutcome::unknown) {
        setOutcomeUnknown();
        co_return false;
    }
    QPointer<OrderPaymentCompleteProvider> self(this);
    setStarting(true);
    // Through the one guard of every start of a paid order: a launch of this order from
    // elsewhere (the operator's list) answers for this request, a start before ends it.
    const PaidOrders::Launch launch = co_await m_paidOrders.launch(order);
    if (launch == PaidOrders::Launch::inFlight) {
        if (self)
            setStarting(false);
        co_return false;
    }
    if (launch == PaidOrders::Launch::unknown) {
        // Neither a success nor a failure to retry: the machine may be running.
        if (self) {
            setStarting(false);
            setOutcomeUnknown();
        }
        co_return false;
    }
    const bool started = launch != PaidOrders::Launch::failed;
    // The page gone (the customer left after a failure): the next customer must not hear of it.
    const bool onScreen = self && !self->m_pageLeft;
    if (!started && onScreen)
        m_services.notifier.show(ToastType::error, S::current().machineDidNotStart(), OrderExt::orderNumberLine(order.id));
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
        m_failureNoticeTimer.start(m_services.waits().startFailureNoticeMs);
    }
    co_return started;
}

void OrderPaymentCompleteProvider::leaveForHome()
{
    if (m_pageLeft)
        return;
    // Another screen on top (the settings): home goes under it, so that closing it never
    // comes back to a page whose machine already runs.
    if (m_router.locationRouterOriginal() == RoutesEx::getRoute(Routes::PaymentCompletePage))
        m_router.go(RoutesEx::getRoute(Routes::Home));
    else
        m_router.goBelowSettings(RoutesEx::getRoute(Routes::Home));
}

void OrderPaymentCompleteProvider::pageLeft() { m_pageLeft = true; }

void OrderPaymentCompleteProvider::startMachineAfterDuration()
{
    // Paid before a restart: its customer may be gone and its machine may be running; only a
    // press starts it.
    if (m_resumedAfterRestart)
        return;
    m_autoStartTimer.start(m_services.waits().autoStartMs);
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

void OrderPaymentCompleteProvider::goHome() { m_router.go(RoutesEx::getRoute(Routes::Home)); }

QString OrderPaymentCompleteProvider::machineName() const
{
    return m_order.serialName.isEmpty() ? m_order.serialId : m_order.serialName;
}

QString OrderPaymentCompleteProvider::modeName() const { return modeNameOf(m_order); }

QString OrderPaymentCompleteProvider::modeNameOf(const OrderObject &order) const
{
    const QString languageCode = m_services.language ? m_services.language->languageCode() : QStringLiteral("en");
    try {
        if (m_services.serials)
            return startingModeTitle(
                DeviceSerialExt::getSerialByStartingMode(m_services.serials->getSerialById(order.serialId),
                                                         order.startingModeValue),
                languageCode);
    } catch (const std::exception &) {
        // The machine not listed yet (the list loads after a restart) or its modes changed.
    }
    return startingModeTitle(SerialStartingMode{{}, order.startingModeValue}, languageCode);
}

QList<OrderObject> OrderPaymentCompleteProvider::others() const
{
    QList<OrderObject> others;
    if (!m_resumedAfterRestart)
        return others;
    for (const OrderObject &order : m_paidOrders.ordersToOfferAgain()) {
        if (order.id != m_order.id)
            others.append(order);
    }
    return others;
}

QVariantList OrderPaymentCompleteProvider::otherOrders() const
{
    QVariantList rows;
    for (const OrderObject &order : others())
        rows.append(QVariantMap{{QStringLiteral("orderNumber"), order.orderNumber},
                                {QStringLiteral("machineName"), order.serialName.isEmpty() ? order.serialId : order.serialName},
                                {QStringLiteral("modeName"), modeNameOf(order)}});
    return rows;
}

void OrderPaymentCompleteProvider::showOtherOrder(int index)
{
    const QList<OrderObject> orders = others();
    if (index < 0 || index >= orders.size() || m_isStarting)
        return;
    m_router.toPaidOrderAgain(orders[index]);
}

void OrderPaymentCompleteProvider::setStarting(bool starting)
{
    if (m_isStarting == starting)
        return;
    m_isStarting = starting;
    emit isStartingChanged();
}

void OrderPaymentCompleteProvider::setOutcomeUnknown()
{
    if (m_outcomeUnknown)
        return;
    m_outcomeUnknown = true;
    emit outcomeUnknownChanged();
    emit canGoHomeChanged();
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
