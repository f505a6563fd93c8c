#include "orders/ResumeOrders.h"

#include "orders/IdleReports.h"
#include "orders/PaidOrders.h"
#include "orders/PendingOrders.h"

#include <QSet>

QList<OrderObject> resumeOrders(IdleReports &reports, PaidOrders &paid, PendingOrders &pending)
{
    reports.resume();
    QSet<QString> reportsOwed;
    for (const PendingIdleReport &report : reports.pending())
        reportsOwed.insert(report.orderId);
    for (const OrderObject &unknown : paid.resume(reportsOwed))
        reportMachineStarted(reports, unknown, paid.timings().minuteMs);
    pending.resume();
    return paid.ordersToOfferAgain();
}
