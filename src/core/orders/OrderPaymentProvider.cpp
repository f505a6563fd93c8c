#include "orders/OrderPaymentProvider.h"

#include "base/Async.h"
#include "http/HttpManager.h"
#include "l10n/S.h"
#include "notify/Notifier.h"
#include "orders/OrderExt.h"

#include <QCoroTimer>
#include <QDebug>
#include <QScopeGuard>

#include <chrono>
#include <stdexcept>

namespace {
// The enumeration's text form, as the debug lines print it: "PaymentStatus.paid".
QString statusText(PaymentStatus status)
{
    return QStringLiteral("PaymentStatus.") + paymentStatusName(status);
}
} // namespace

OrderPaymentProvider::OrderPaymentProvider(std::shared_ptr<OrderObject> order, OrderProvider *source,
                                           JourneyServices services, QObject *parent)
    : QObject(parent)
    , paymentRepo(services.http)
    , m_order(std::move(order))
    , m_source(source)
    , m_services(services)
    , m_paymentStatus(m_order ? m_order->paymentStatusEnum() : PaymentStatus::pending)
{
    if (!m_source)
        return;
    // The order of the creation running as the screen opened (or of a retry) is taken up
    // when it arrives; later orders of the journey are not this screen's.
    connect(m_source, &OrderProvider::orderChanged, this, &OrderPaymentProvider::takeUpSourceOrder);
    connect(m_source, &OrderProvider::isCreatingOrderChanged, this, [this] {
        if (!m_order)
            emit isWaitingForOrderChanged();
    });
}

QString OrderPaymentProvider::qrCodeData() const
{
    return m_order ? OrderExt::qrCodeData(m_services.http.baseUrl(), *m_order) : QString();
}

void OrderPaymentProvider::takeUpSourceOrder()
{
    if (m_order || !m_source || !m_source->orderPtr())
        return;
    adopt(m_source->orderPtr());
    emit isWaitingForOrderChanged();
    start();
}

void OrderPaymentProvider::start()
{
    if (m_looping || !m_order)
        return;
    startDetached(checkPaymentStatus(), "OrderPaymentProvider.checkPaymentStatus");
}

QCoro::Task<void> OrderPaymentProvider::checkPaymentStatus()
{
    QPointer<OrderPaymentProvider> self(this);
    m_looping = true;
    const auto done = qScopeGuard([self] {
        if (self)
            self->m_looping = false;
    });
    // The next request leaves a full period after the reply or the failure, never while one
    // is in flight, so a slow backend stretches the period instead of piling requests up.
    const auto stillPending = [&] { return self && m_isActive && m_order && m_paymentStatus == PaymentStatus::pending; };
    while (stillPending()) {
        co_await _checkPaymentStatus();
        // Ends with the answer that settles the payment, not a period later: nothing waits on
        // a timer for a holder that has gone with it.
        if (!stillPending())
            co_return;
        co_await QCoro::sleepFor(std::chrono::milliseconds(m_services.waits().paymentPollMs));
    }
}

QCoro::Task<void> OrderPaymentProvider::_checkPaymentStatus()
{
    QPointer<OrderPaymentProvider> self(this);
    // The order is kept alive by this frame even if the holder goes meanwhile.
    const std::shared_ptr<OrderObject> order = m_order;
    qDebug().noquote() << QStringLiteral("Checking payment status for order id: ") + order->id;
    setChecking(true);
    const auto done = qScopeGuard([self] {
        if (self)
            self->setChecking(false);
    });
    try {
        const QString status = co_await paymentRepo.getPaymentStatus(order->id);
        qDebug().noquote() << QStringLiteral("Payment status: ") + status;
        order->paymentStatus = status;
        if (!self)
            co_return;
        qDebug().noquote() << QStringLiteral("Payment status enum: ") + statusText(m_paymentStatus);
        if (order->paymentStatusEnum() == PaymentStatus::paid)
            order->status = orderStatusName(OrderStatus::checkedIn);
        setPaymentStatus(paymentStatusFromName(status));
    } catch (...) {
        if (self && !m_quiet)
            m_services.notifier.logError(S::current().paymentStatusNotChecked(), std::current_exception());
        else
            logQuietly(QStringLiteral("Checking the payment of order ") + order->id + QStringLiteral(" failed"),
                       std::current_exception());
    }
}

void OrderPaymentProvider::dispose()
{
    if (!m_isActive)
        return;
    m_isActive = false;
    emit isActiveChanged();
}

void OrderPaymentProvider::retryOrder()
{
    // Never a second creation while one runs: its order is taken up when it arrives.
    if (m_order || !m_source || m_source->isCreatingOrder())
        return;
    m_source->createOrder();
}

void OrderPaymentProvider::adopt(std::shared_ptr<OrderObject> order)
{
    m_order = std::move(order);
    emit hasOrderChanged();
    setPaymentStatus(m_order->paymentStatusEnum());
}

void OrderPaymentProvider::setPaymentStatus(PaymentStatus status)
{
    if (m_paymentStatus == status)
        return;
    m_paymentStatus = status;
    qDebug().noquote() << QStringLiteral("Payment status changed: ") + statusText(status);
    emit paymentStatusChanged();
    if (status == PaymentStatus::paid)
        emit paid(*m_order);
}

void OrderPaymentProvider::setChecking(bool checking)
{
    if (m_isChecking == checking)
        return;
    m_isChecking = checking;
    emit isCheckingChanged();
}

