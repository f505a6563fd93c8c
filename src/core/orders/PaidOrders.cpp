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

PaidOrders &PaidOrders::current()
{
    auto &registry = ServiceRegistry::instance();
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
        m_entries.append(entry);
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
    m_entries.append(PaidOrderEntry{order, nowMs(), PaidOrderOutcome::notStarted});
    store();
    emit entriesChanged();
}

QCoro::Task<PaidOrders::Launch> PaidOrders::launch(OrderObject order)
{
    const QString orderId = order.id;
    if (m_launching.contains(orderId))
        co_return Launch::inFlight;
    if (const PaidOrderEntry *entry = find(orderId); entry && entry->outcome == PaidOrderOutcome::started)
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
        if (m_fromEarlierRun.contains(it->order.id) && mayNotHaveStarted(it->outcome) && it->paidAtMs >= since)
            return it->order;
    }
    return std::nullopt;
}

QList<PaidOrderEntry> PaidOrders::recent() const
{
    const qint64 since = nowMs() - kKeptMs;
    QList<PaidOrderEntry> recent;
    for (const PaidOrderEntry &entry : m_entries) {
        if (entry.paidAtMs >= since)
            recent.append(entry);
    }
    std::stable_sort(recent.begin(), recent.end(),
                     [](const PaidOrderEntry &a, const PaidOrderEntry &b) { return a.paidAtMs > b.paidAtMs; });
    return recent;
}

PaidOrderEntry *PaidOrders::find(const QString &orderId)
{
    auto it = std::find_if(m_entries.begin(), m_entries.end(),
                           [&](const PaidOrderEntry &entry) { return entry.order.id == orderId; });
    return it == m_entries.end() ? nullptr : &*it;
}

void PaidOrders::setOutcome(const QString &orderId, PaidOrderOutcome outcome)
{
    PaidOrderEntry *entry = find(orderId);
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
    m_entries.removeIf([&](const PaidOrderEntry &entry) {
        return entry.paidAtMs < since && !m_launching.contains(entry.order.id);
    });
    // A journal that cannot be written costs the restart safety only; the reason is logged.
    m_journal.save(m_entries);
}
