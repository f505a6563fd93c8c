#pragma once

#include "orders/JourneyServices.h"
#include "orders/OrderPaymentRepo.h"
#include "orders/OrderProvider.h"
#include "records/OrderObject.h"
#include "records/OrderStatus.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>

#include <memory>

// Follows the payment status of one order: a request at once, then one 3 s after each reply
// (or failure) while the status reads pending. A failed request is an error toast (only the
// debug console hears of it once the screen is gone) and the loop goes on. The order is
// shared with the OrderProvider that created it, so the status learnt here is seen there.
// It is the one order of its payment screen: summary, QR code and poll all read it, and it
// is never replaced. Opened while the order is still being created, it waits for that order
// and takes it up; without an order once no creation runs (it failed), nothing is followed
// and the screen offers retryOrder.
class OrderPaymentProvider : public QObject
{
    Q_OBJECT
    // "pending", "paid", "refunded" or "failed".
    Q_PROPERTY(QString paymentStatus READ paymentStatusWord NOTIFY paymentStatusChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY isCheckingChanged)
    Q_PROPERTY(bool isActive READ isActive NOTIFY isActiveChanged)
    Q_PROPERTY(bool hasOrder READ hasOrder NOTIFY hasOrderChanged)
    Q_PROPERTY(OrderObject order READ orderOrEmpty NOTIFY hasOrderChanged)
    // The number shown in the summary, as the backend wrote it.
    Q_PROPERTY(QString orderNumber READ orderNumber NOTIFY hasOrderChanged)
    // What the payment QR code encodes; empty without an order.
    Q_PROPERTY(QString qrCodeData READ qrCodeData NOTIFY hasOrderChanged)
    // No order yet, and its creation is running: the screen shows it loading.
    Q_PROPERTY(bool isWaitingForOrder READ isWaitingForOrder NOTIFY isWaitingForOrderChanged)

public:
    // `source` creates a new order on retry; it may be null (a follow-up without screen).
    // Polls through the services' client, by the payment period of their timings in force when
    // each wait starts.
    OrderPaymentProvider(std::shared_ptr<OrderObject> order, OrderProvider *source, JourneyServices services,
                         QObject *parent = nullptr);

    std::shared_ptr<OrderObject> orderPtr() const { return m_order; }
    OrderObject orderOrEmpty() const { return m_order ? *m_order : OrderObject{}; }
    bool hasOrder() const { return m_order != nullptr; }
    QString orderNumber() const { return m_order ? m_order->orderNumber : QString(); }
    PaymentStatus paymentStatus() const { return m_paymentStatus; }
    QString paymentStatusWord() const { return paymentStatusName(m_paymentStatus); }
    bool isChecking() const { return m_isChecking; }
    bool isActive() const { return m_isActive; }
    QString qrCodeData() const;
    bool isWaitingForOrder() const { return !m_order && m_source && m_source->isCreatingOrder(); }
    // Its screen is gone: errors go to the debug console only.
    void setQuiet(bool quiet) { m_quiet = quiet; }
    // Polling now or about to: active, an order, and its status still pending.
    bool isFollowing() const { return m_isActive && m_order && m_paymentStatus == PaymentStatus::pending; }

    // The loop; ends when the status leaves pending or after dispose (a request in flight
    // still completes, no new one leaves).
    QCoro::Task<void> checkPaymentStatus();
    // Starts the loop without waiting; does nothing while a loop runs.
    void start();
    void dispose();
    // Creates the order again through the OrderProvider and follows the new one; nothing while
    // this follow-up has an order or a creation runs.
    Q_INVOKABLE void retryOrder();

    OrderPaymentRepo paymentRepo;

signals:
    void paymentStatusChanged();
    // The order reads paid; it carries the status word and checkedIn.
    void paid(const OrderObject &order);
    void isCheckingChanged();
    void isActiveChanged();
    void hasOrderChanged();
    void isWaitingForOrderChanged();

private:
    QCoro::Task<void> _checkPaymentStatus();
    void takeUpSourceOrder();
    void setPaymentStatus(PaymentStatus status);
    void setChecking(bool checking);
    void adopt(std::shared_ptr<OrderObject> order);

    std::shared_ptr<OrderObject> m_order;
    QPointer<OrderProvider> m_source;
    JourneyServices m_services;
    PaymentStatus m_paymentStatus = PaymentStatus::pending;
    bool m_isChecking = false;
    bool m_isActive = true;
    bool m_quiet = false;
    bool m_looping = false;
};
