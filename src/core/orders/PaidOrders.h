#pragma once

#include "orders/PaidOrderJournal.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QSet>

#include <optional>

class ServiceRegistry;

// The paid orders of the last days and what became of their starts, kept in a journal from the
// moment an order is seen paid, so that neither a crash nor a restart loses a paid order. Every
// start of a paid order goes through launch(): one payment, one start.
class PaidOrders : public QObject
{
    Q_OBJECT
public:
    static constexpr qint64 kKeptMs = 7LL * 24 * 60 * 60 * 1000;
    // A paid order from before a restart that may not have started is offered to its customer
    // again for this long; older ones wait for an operator.
    static constexpr qint64 kOfferAgainMs = 15LL * 60 * 1000;

    enum class Launch {
        started,        // launched now
        alreadyStarted, // started before: nothing launched
        inFlight,       // a launch of the order is under way: nothing launched
        failed,         // launched and not started, or the launch raised
    };

    explicit PaidOrders(PaidOrderJournal journal, QObject *parent = nullptr);

    // The holder registered in the registry; registered on first use with the journal beside
    // the preferences.
    static PaidOrders &in(ServiceRegistry &registry);
    // The holder of the process's registry.
    static PaidOrders &current();

    // Start-up: takes up what the journal kept; those orders are from an earlier run.
    void resume();
    // The order reads paid: kept from now on (an order already kept keeps its outcome).
    void recordPaid(const OrderObject &order);
    // Launches the order's machine unless it started already or a launch is under way. The
    // outcome is on disk before the launch ("launching") and after it; a start's machine status
    // reports are journalled before its outcome.
    QCoro::Task<Launch> launch(OrderObject order);

    bool isFromEarlierRun(const QString &orderId) const { return m_fromEarlierRun.contains(orderId); }
    bool isLaunching(const QString &orderId) const { return m_launching.contains(orderId); }
    // The newest paid order from before this run that may not have started (not started, start
    // failed, or a launch cut short) and was paid less than kOfferAgainMs ago.
    std::optional<OrderObject> orderToOfferAgain() const;
    // The kept orders paid within kKeptMs, newest first.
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
        qint64 paidAtMs = 0;
        PaidOrderOutcome outcome = PaidOrderOutcome::notStarted;
        QByteArray orderJson;

        PaidOrderEntry entry() const;
    };

    Kept *find(const QString &orderId);
    void keep(const OrderObject &order, qint64 paidAtMs, PaidOrderOutcome outcome);
    void setOutcome(const QString &orderId, PaidOrderOutcome outcome);
    void store();

    PaidOrderJournal m_journal;
    QList<Kept> m_entries; // oldest first
    QSet<QString> m_fromEarlierRun;
    QSet<QString> m_launching;
};
