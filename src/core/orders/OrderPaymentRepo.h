#pragma once

#include <QCoroTask>
#include <QString>

class HttpManager;

// The payment status of an order, for the payment polling. Stateless; catches nothing.
class OrderPaymentRepo
{
public:
    // Sends through that client, which outlives this repository.
    explicit OrderPaymentRepo(HttpManager &http) : m_http(http) {}

    // GET /orders/<orderId>/payment-status; the answer's text member "status", unchanged
    // ("pending", "paid", "refunded", "failed", or whatever else the backend says).
    QCoro::Task<QString> getPaymentStatus(QString orderId);

private:
    HttpManager &m_http;
};
