#include "orders/PendingOrders.h"

#include "base/Async.h"
#include "base/ServiceRegistry.h"
#include "http/HttpManager.h"
#include "notify/Notifier.h"
#include "orders/PaidOrders.h"
#include "records/OrderStatus.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

PendingOrders::PendingOrders(PendingOrderJournal journal, PaidOrders &paid, const JourneyTimings &timings,
                             HttpManager &http, Clock &clock, QObject *parent)
    : QObject(parent), paymentRepo(http), m_journal(std::move(journal)), m_paid(paid), m_timings(timings), m_clock(clock)
{
    connect(&m_rounds, &QTimer::timeout, this, &PendingOrders::round);
}

PendingOrders &PendingOrders::in(ServiceRegistry &registry, const JourneyTimings &timings)
{
    if (auto *pending = registry.find<PendingOrders>())
        return *pending;
    return registry.registerSingleton(
        std::make_unique<PendingOrders>(pendingOrderJournalBesidePreferences(), PaidOrders::in(registry, timings), timings,
                                        registry.findOrMake<HttpManager>()));
}

void PendingOrders::resume()
{
    const PendingOrderJournal::Contents kept = m_journal.load();
    const qint64 nowWall = m_clock.wallMs();
    const qint64 nowSteady = m_clock.steadyMs();
    bool changed = kept.unreadableLines > 0;
    for (const PendingOrderEntry &entry : kept.entries) {
        // Found paid just before the stop: the paid orders have it now.
        if (find(entry.order.id) || m_paid.contains(entry.order.id)) {
            changed = true;
            continue;
        }
        // The wall clock is all a restart has to date it by; its age is bounded so that a date
        // set either way neither ends the follow-up at once nor stretches it.
        const qint64 age = std::clamp<qint64>(nowWall - entry.shownAtMs, 0, m_timings.followUpLimitMs);
        m_followed.append(Followed{entry, nowSteady - age});
    }
    if (changed)
        store();
    updateRounds();
}

void PendingOrders::shown(const OrderObject &order)
{
    if (order.id.isEmpty() || m_paid.contains(order.id))
        return;
    if (Followed *followed = find(order.id)) {
        followed->onScreen = true;
        updateRounds();
        return;
    }
    m_followed.append(Followed{PendingOrderEntry{order, m_clock.wallMs()}, m_clock.steadyMs(), true});
    // On disk before the customer can pay: a kill from here on still follows it after the restart.
    store();
}

void PendingOrders::left(const QString &orderId)
{
    Followed *followed = find(orderId);
    if (!followed)
        return;
    followed->onScreen = false;
    qDebug().noquote() << "Following the payment of order" << orderId << "in the background";
    updateRounds();
}

void PendingOrders::settled(const QString &orderId)
{
    if (find(orderId))
        drop(orderId);
}

bool PendingOrders::isFollowing() const
{
    return std::any_of(m_followed.cbegin(), m_followed.cend(), [](const Followed &f) { return !f.onScreen; });
}

QList<PendingOrderEntry> PendingOrders::entries() const
{
    QList<PendingOrderEntry> entries;
    for (const Followed &followed : m_followed)
        entries.append(followed.entry);
    return entries;
}

PendingOrders::Followed *PendingOrders::find(const QString &orderId)
{
    auto it = std::find_if(m_followed.begin(), m_followed.end(),
                           [&](const Followed &followed) { return followed.entry.order.id == orderId; });
    return it == m_followed.end() ? nullptr : &*it;
}

void PendingOrders::round()
{
    const qint64 now = m_clock.steadyMs();
    QStringList expired;
    QStringList due;
    int inFlight = 0;
    for (Followed &followed : m_followed) {
        if (followed.inFlight)
            ++inFlight;
        if (followed.onScreen || followed.inFlight)
            continue;
        if (now - followed.shownAtSteadyMs >= m_timings.followUpLimitMs) {
            expired.append(followed.entry.order.id);
        } else if (followed.roundsToSkip > 0) {
            --followed.roundsToSkip;
        } else {
            due.append(followed.entry.order.id);
        }
    }
    for (const QString &orderId : std::as_const(expired)) {
        qDebug().noquote() << "Stopped following the payment of order" << orderId << ": the follow-up time is over";
        drop(orderId);
    }
    // Newest first: the customer who just left is the likeliest to pay now.
    for (auto it = due.crbegin(); it != due.crend() && inFlight < kAtOnce; ++it, ++inFlight)
        startDetached(check(*it), "PendingOrders.check");
    emit roundEnded();
}

void PendingOrders::updateRounds()
{
    const bool following = isFollowing();
    if (following && !m_rounds.isActive())
        m_rounds.start(m_timings.paymentPollMs);
    else if (!following)
        m_rounds.stop();
    if (following != m_wasFollowing) {
        m_wasFollowing = following;
        emit followingChanged();
    }
}

QCoro::Task<void> PendingOrders::check(QString orderId)
{
    Followed *followed = find(orderId);
    if (!followed)
        co_return;
    followed->inFlight = true;
    QPointer<PendingOrders> self(this);
    QString status;
    try {
        status = co_await paymentRepo.getPaymentStatus(orderId);
    } catch (...) {
        // Nobody at the screen is waiting for it: the debug console only, and the next round asks again.
        logQuietly(QStringLiteral("Checking the payment of order ") + orderId + QStringLiteral(" failed"),
                   std::current_exception());
    }
    if (!self)
        co_return;
    followed = find(orderId); // the list may have changed meanwhile
    if (!followed)
        co_return;
    followed->inFlight = false;
    const bool older = m_clock.steadyMs() - followed->shownAtSteadyMs >= kRecentMs;
    followed->roundsToSkip = older ? kOlderEvery - 1 : 0;
    // Back on a screen meanwhile: that screen's own follow-up acts on the answer.
    if (followed->onScreen)
        co_return;
    switch (paymentStatusFromName(status)) {
    case PaymentStatus::pending:
        co_return;
    case PaymentStatus::failed:
    case PaymentStatus::refunded:
        qDebug().noquote() << "The payment of order" << orderId << "ended" << status;
        drop(orderId);
        co_return;
    case PaymentStatus::paid:
        break;
    }
    OrderObject order = followed->entry.order;
    const qint64 shownAtMs = followed->entry.shownAtMs;
    order.paymentStatus = status;
    order.status = orderStatusName(OrderStatus::checkedIn);
    qDebug().noquote() << "Order" << orderId << "was paid after its screen was left";
    m_paid.recordPaid(order);
    drop(orderId);
    emit paidAfterItsScreen(order, shownAtMs);
}

void PendingOrders::drop(const QString &orderId)
{
    m_followed.removeIf([&](const Followed &followed) { return followed.entry.order.id == orderId; });
    store();
    updateRounds();
}

void PendingOrders::store()
{
    QList<PendingOrderEntry> entries;
    for (const Followed &followed : std::as_const(m_followed))
        entries.append(followed.entry);
    // A journal that cannot be written costs the restart safety only; the reason is logged.
    m_journal.save(entries);
}
