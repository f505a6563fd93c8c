/*
 * Applies a payment change to an order as one step of a small state table. The change picks a row,
 * the order must be in that row's starting state, and the updated copy is then saved, logged and
 * returned.
 */
#include "api/Payments.h"

#include "Backend.h"
#include "Messages.h"
#include "api/ClientError.h"

namespace {

struct Move
{
    const char *from;
    const char *to;
    const char *orderStatus;
};

Move moveOf(PaymentChange change)
{
    switch (change) {
    case PaymentChange::pay: return {kPending, kPaid, kOrderCheckedIn};
    case PaymentChange::refund: return {kPaid, kRefunded, kOrderRefunded};
    case PaymentChange::fail: return {kPending, kFailed, kOrderCancelled};
    }
    return {};
}

} // namespace

OrderRow changePayment(Backend &backend, OrderRow order, PaymentChange change)
{
    const Move move = moveOf(change);
    // The stored word must equal the row's start: a second pay finds "paid" where "pending" is
    // needed and is refused.
    if (order.paymentStatus != QLatin1String(move.from))
        conflict(msg::cannotChangePayment(order.orderNumber, order.paymentStatus, QString::fromLatin1(move.to)));
    order.paymentStatus = QString::fromLatin1(move.to);
    order.status = QString::fromLatin1(move.orderStatus);
    order.updatedDate = Backend::now();
    if (change == PaymentChange::pay) {
        // Only pay sets these three. A refund leaves paidPrice and paymentId as they were.
        order.paidPrice = order.toBePaidPrice;
        order.paymentId = Backend::newId();
        order.checkInDate = order.updatedDate;
    }
    backend.store().save(order);
    qInfo().noquote() << msg::orderPaymentChanged(order.orderNumber, order.paymentStatus);
    return order;
}
