#include "orders/PaidOrders.h"

#include "base/ServiceRegistry.h"
#include "orders/OrderExt.h"
#include "orders/IdleReports.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

bool mayNotHaveStarted(PaidOrderOutcome outcome) { return outcome != PaidOrderOutcome::started; }
} // namespace

PaidOrders::PaidOrders(PaidOrderJournal journal, QObject *parent)
    : QObject(parent), m_journal(std::move(journal))
{
}

PaidOrders &PaidOrders::current() { return in(ServiceRegistry::instance()); }

PaidOrders &PaidOrders::in(ServiceRegistry &registry)
{
    if (auto *orders = registry.find<PaidOrders>())
        return *orders;
    return registry.registerSingleton(std::make_unique<PaidOrders>(paidOrderJournalBesidePreferences()));
}

void PaidOrders::resume()
{
    const PaidOrderJournal::Contents kept = m_journal.load();
    for (const PaidOrderEntry &entry : kept.entries) {
        if (find(entry.order.id))
            continue;
        keep(entry.order, entry.paidAtMs, entry.outcome);
        m_fromEarlierRun.insert(entry.order.id);
    }
    if (kept.unreadableLines)
        store();
    emit entriesChanged();
}

void PaidOrders::recordPaid(const OrderObject &order)
{
    if (order.id.isEmpty() || find(order.id))
        return;
    keep(order, nowMs(), PaidOrderOutcome::notStarted);
    store();
    emit entriesChanged();
}

QCoro::Task<PaidOrders::Launch> PaidOrders::launch(OrderObject order)
{
    const QString orderId = order.id;
    if (m_launching.contains(orderId))
        co_return Launch::inFlight;
    if (const Kept *entry = find(orderId); entry && entry->outcome == PaidOrderOutcome::started)
        co_return Launch::alreadyStarted;
    recordPaid(order);
    m_launching.insert(orderId);
    // On disk before the machine is touched: a kill during the launch leaves "unknown", never
    // a start the console would repeat on its own.
    setOutcome(orderId, PaidOrderOutcome::launching);
    QPointer<PaidOrders> self(this);
    bool started = false;
    try {
        started = co_await OrderExt::launchOrderMachine(order);
    } catch (const std::exception &error) {
        // The machine gone from the list, no mode with the value, a port or shell that cannot
        // start: the customer paid, so this is a failed start.
        qWarning().noquote() << "Launch of order" << orderId << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "Launch of order" << orderId << "failed";
    }
    // The reports first: once the outcome reads "started" nothing would send them again.
    if (started)
        reportMachineStarted(order);
    if (!self)
        co_return started ? Launch::started : Launch::failed;
    m_launching.remove(orderId);
    setOutcome(orderId, started ? PaidOrderOutcome::started : PaidOrderOutcome::startFailed);
    co_return started ? Launch::started : Launch::failed;
}

std::optional<OrderObject> PaidOrders::orderToOfferAgain() const
{
    const qint64 since = nowMs() - kOfferAgainMs;
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (m_fromEarlierRun.contains(it->orderId) && mayNotHaveStarted(it->outcome) && it->paidAtMs >= since)
            return it->entry().order;
    }
    return std::nullopt;
}

QList<PaidOrderEntry> PaidOrders::recent() const
{
    const qint64 since = nowMs() - kKeptMs;
    QList<PaidOrderEntry> recent;
    for (const Kept &kept : m_entries) {
        if (kept.paidAtMs >= since)
            recent.append(kept.entry());
    }
    std::stable_sort(recent.begin(), recent.end(),
                     [](const PaidOrderEntry &a, const PaidOrderEntry &b) { return a.paidAtMs > b.paidAtMs; });
    return recent;
}

PaidOrderEntry PaidOrders::Kept::entry() const
{
    return PaidOrderEntry{PaidOrderJournal::decodeOrder(orderJson), paidAtMs, outcome};
}

PaidOrders::Kept *PaidOrders::find(const QString &orderId)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Kept &kept) { return kept.orderId == orderId; });
    return it == m_entries.end() ? nullptr : &*it;
}

void PaidOrders::keep(const OrderObject &order, qint64 paidAtMs, PaidOrderOutcome outcome)
{
    m_entries.append(Kept{order.id, paidAtMs, outcome, PaidOrderJournal::encodeOrder(order)});
}

void PaidOrders::setOutcome(const QString &orderId, PaidOrderOutcome outcome)
{
    Kept *entry = find(orderId);
    if (!entry || entry->outcome == outcome)
        return;
    entry->outcome = outcome;
    store();
    emit entriesChanged();
}

void PaidOrders::store()
{
    // Orders older than the kept days leave at the next write; the journal stays small.
    const qint64 since = nowMs() - kKeptMs;
    m_entries.removeIf(
        [&](const Kept &kept) { return kept.paidAtMs < since && !m_launching.contains(kept.orderId); });
    qsizetype size = 0;
    for (const Kept &kept : std::as_const(m_entries))
        size += kept.orderJson.size() + 64;
    QByteArray bytes;
    bytes.reserve(size);
    for (const Kept &kept : std::as_const(m_entries))
        bytes += PaidOrderJournal::encodeLine(kept.paidAtMs, kept.outcome, kept.orderJson) + '\n';
    // A journal that cannot be written costs the restart safety only; the reason is logged.
    m_journal.saveEncoded(bytes);
}
