#pragma once

#include "base/Clock.h"
#include "orders/PaidOrderJournal.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

class ServiceRegistry;
struct JourneyTimings;

// The paid orders of the last days and what became of their starts, kept in a journal from the
// moment an order is seen paid, so that neither a crash nor a restart loses a paid order. Every
// start of a paid order goes through launch(): one payment, one start.
class PaidOrders : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kKeptMs = 7LL * 24 * 60 * 60 * 1000;
    // A paid order from before a restart that did not start is offered to its customer again
    // for this long; older ones wait for an operator.
    static constexpr qint64 kOfferAgainMs = 15LL * 60 * 1000;

    enum class Launch {
        started,        // launched now
        alreadyStarted, // started before: nothing launched
        inFlight,       // a launch of the order is under way: nothing launched
        failed,         // launched and not started, or the launch raised
        unknown,        // launched, and whether the machine started cannot be known
    };

    // A launch starts the machine through the machine list of that registry and reports it to
    // the registry's idle reports, with the minutes of those timings; the registry and the
    // timings outlive this holder.
    PaidOrders(PaidOrderJournal journal, ServiceRegistry &services, const JourneyTimings &timings,
               Clock &clock = Clock::system(), QObject *parent = nullptr);

    // The holder registered in the registry; registered on first use with the journal beside
    // the preferences.
    static PaidOrders &in(ServiceRegistry &registry, const JourneyTimings &timings);

    const JourneyTimings &timings() const { return m_timings; }

    // Start-up: takes up what the journal kept; those orders are from an earlier run. A launch
    // the journal shows under way was cut by the stop: the order counts as started when its
    // machine status reports were owed (`reportsOwed`: the ids of the orders with reports
    // pending), which are journalled only after the value reached the machine; otherwise its
    // outcome is unknown. Returns the orders whose outcome turned unknown here: the backend has
    // not heard that their machines may run.
    QList<OrderObject> resume(const QSet<QString> &reportsOwed = {});
    // The order reads paid: kept from now on (an order already kept keeps its outcome).
    void recordPaid(const OrderObject &order);
    // Launches the order's machine unless it started already or a launch is under way. The
    // outcome is on disk before the launch ("launching") and after it; a start's machine status
    // reports are journalled before its outcome.
    QCoro::Task<Launch> launch(OrderObject order);

    bool contains(const QString &orderId) const;
    bool isFromEarlierRun(const QString &orderId) const { return m_fromEarlierRun.contains(orderId); }
    bool isLaunching(const QString &orderId) const { return m_launching.contains(orderId); }
    std::optional<PaidOrderOutcome> outcomeOf(const QString &orderId) const;
    // The paid orders from before this run that did not start (not started, or the start
    // failed) and were paid less than kOfferAgainMs ago, newest first. An order whose start is
    // unknown is never among them: only an operator starts it again.
    QList<OrderObject> ordersToOfferAgain() const;
    // Whether an order other than `orderId` for the machine was seen paid at or after `sinceMs`.
    bool hasPaidOrderFor(const QString &serialId, qint64 sinceMs, const QString &orderId) const;
    // The orders still owed a start (not started, failed, unknown) whatever their age, and the
    // started ones paid within kKeptMs; newest first.
    QList<PaidOrderEntry> recent() const;

signals:
    void entriesChanged();

private:
    // An entry as kept between changes: the order in its journal form. A busy week holds
    // thousands of orders, and twenty-odd strings each would cost memory for good and a full
    // re-encoding at every write.
    struct Kept
    {
        QString orderId;
        QString serialId;
        qint64 paidAtMs = 0;
        PaidOrderOutcome outcome = PaidOrderOutcome::notStarted;
        QByteArray orderJson;

        PaidOrderEntry entry() const;
    };

    const Kept *find(const QString &orderId) const;
    Kept *find(const QString &orderId);
    void keep(const OrderObject &order, qint64 paidAtMs, PaidOrderOutcome outcome);
    void setOutcome(const QString &orderId, PaidOrderOutcome outcome);
    void store();

    PaidOrderJournal m_journal;
    ServiceRegistry &m_services;
    const JourneyTimings &m_timings;
    Clock &m_clock;
    QList<Kept> m_entries; // oldest first
    QSet<QString> m_fromEarlierRun;
    QSet<QString> m_launching;
};
