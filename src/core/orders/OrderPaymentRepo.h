#pragma once

#include <QCoroTask>
#include <QString>

// The payment status of an order, for the payment polling. Stateless; catches nothing.
class OrderPaymentRepo
{
public:
    // GET /orders/<orderId>/payment-status; the answer's text member "status", unchanged
    // ("pending", "paid", "refunded", "failed", or whatever else the backend says).
    QCoro::Task<QString> getPaymentStatus(QString orderId);
};
