#pragma once

#include "base/Clock.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderPaymentRepo.h"
#include "orders/PendingOrderJournal.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QTimer>

class PaidOrders;
class HttpManager;
class ServiceRegistry;

// Every order whose payment QR code was shown, from that moment until its payment settles: a
// customer may pay on the phone after leaving the screen, while another customer uses the
// kiosk, or after the console restarted. Journalled when first shown; followed here whenever
// no payment screen follows it, until the backend says paid, failed or refunded, or the
// follow-up limit passes (measured on the steady clock, so no date setting cuts it short).
//
// The backend sees at most one request per order and payment period, and at most kAtOnce in
// flight; orders older than kRecentMs are asked every kOlderEvery periods. An order found paid
// is journalled paid (PaidOrders) before it leaves this journal, so a kill between the two
// writes keeps it in both, never in neither; then paidAfterItsScreen tells who decides on its
// start.
class PendingOrders : public QObject
{
    Q_OBJECT
public:
    static constexpr int kAtOnce = 4;
    static constexpr qint64 kRecentMs = 2 * 60 * 1000;
    static constexpr int kOlderEvery = 5;

    // `timings`: the payment period and the follow-up limit, read at each round. Asks through
    // that client. The paid orders, the timings and the client outlive this holder.
    PendingOrders(PendingOrderJournal journal, PaidOrders &paid, const JourneyTimings &timings, HttpManager &http,
                  Clock &clock = Clock::system(), QObject *parent = nullptr);

    // The holder registered in the registry; registered on first use with the journal beside
    // the preferences, the registry's paid orders and client, and the given timings.
    static PendingOrders &in(ServiceRegistry &registry, const JourneyTimings &timings);

    // Start-up: follows every order the journal kept (none is on a screen now), but those the
    // paid orders already hold.
    void resume();
    // A payment screen holds the order: journalled if new; that screen follows it meanwhile.
    void shown(const OrderObject &order);
    // Its payment screen is gone while the order was pending: followed here from now on.
    void left(const QString &orderId);
    // A payment screen saw the order leave pending (a paid one is journalled paid first).
    void settled(const QString &orderId);

    // Orders followed here, not on a screen.
    bool isFollowing() const;
    QList<PendingOrderEntry> entries() const;

    OrderPaymentRepo paymentRepo;

signals:
    // Found paid after its screen was left (or before a restart); already journalled paid.
    // `shownAtMs`: when its code was first shown.
    void paidAfterItsScreen(const OrderObject &order, qint64 shownAtMs);
    void followingChanged();
    // A period's round of requests has been sent.
    void roundEnded();

private:
    struct Followed
    {
        PendingOrderEntry entry;
        qint64 shownAtSteadyMs = 0;
        bool onScreen = false;
        bool inFlight = false;
        int roundsToSkip = 0;
    };

    Followed *find(const QString &orderId);
    void round();
    void updateRounds();
    QCoro::Task<void> check(QString orderId);
    void drop(const QString &orderId);
    void store();

    PendingOrderJournal m_journal;
    PaidOrders &m_paid;
    const JourneyTimings &m_timings;
    Clock &m_clock;
    QList<Followed> m_followed; // oldest first
    QTimer m_rounds;
    bool m_wasFollowing = false;
};
