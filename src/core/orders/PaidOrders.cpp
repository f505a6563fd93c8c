#include "orders/PaidOrders.h"

#include "base/ServiceRegistry.h"
#include "machines/LaunchOutcomeUnknown.h"
#include "machines/SerialProvider.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderExt.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>

namespace {
// Offered to a customer again: the machine surely did not run.
bool didNotStart(PaidOrderOutcome outcome)
{
    return outcome == PaidOrderOutcome::notStarted || outcome == PaidOrderOutcome::startFailed;
}
} // namespace

PaidOrders::PaidOrders(PaidOrderJournal journal, ServiceRegistry &services, const JourneyTimings &timings,
                       Clock &clock, QObject *parent)
    : QObject(parent), m_journal(std::move(journal)), m_services(services), m_timings(timings), m_clock(clock)
{
}

PaidOrders &PaidOrders::in(ServiceRegistry &registry, const JourneyTimings &timings)
{
    if (auto *orders = registry.find<PaidOrders>())
        return *orders;
    return registry.registerSingleton(std::make_unique<PaidOrders>(paidOrderJournalBesidePreferences(), registry, timings));
}

QList<OrderObject> PaidOrders::resume(const QSet<QString> &reportsOwed)
{
    const PaidOrderJournal::Contents kept = m_journal.load();
    QList<OrderObject> turnedUnknown;
    bool changed = kept.unreadableLines > 0;
    for (const PaidOrderEntry &entry : kept.entries) {
        if (find(entry.order.id))
            continue;
        PaidOrderOutcome outcome = entry.outcome;
        if (outcome == PaidOrderOutcome::launching) {
            // Cut by the stop. The reports are journalled once the value reached the machine:
            // owed reports mean it started; without them nobody can tell.
            outcome = reportsOwed.contains(entry.order.id) ? PaidOrderOutcome::started : PaidOrderOutcome::unknown;
            if (outcome == PaidOrderOutcome::unknown)
                turnedUnknown.append(entry.order);
            changed = true;
        }
        keep(entry.order, entry.paidAtMs, outcome);
        m_fromEarlierRun.insert(entry.order.id);
    }
    if (changed)
        store();
    emit entriesChanged();
    return turnedUnknown;
}

void PaidOrders::recordPaid(const OrderObject &order)
{
    if (order.id.isEmpty() || find(order.id))
        return;
    keep(order, m_clock.wallMs(), PaidOrderOutcome::notStarted);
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
    // Taken before the launch: this holder and its registry may be gone when it ends, and the
    // reports of a machine that may run must go all the same.
    const QPointer<IdleReports> reports = &IdleReports::in(m_services);
    const int minuteMs = m_timings.minuteMs;
    Launch launch = Launch::failed;
    try {
        launch = co_await OrderExt::launchOrderMachine(m_services.find<SerialProvider>(), order) ? Launch::started
                                                                                                : Launch::failed;
    } catch (const LaunchOutcomeUnknown &error) {
        qWarning().noquote() << "Launch of order" << orderId << "ended without an outcome:" << error.what();
        launch = Launch::unknown;
    } catch (const std::exception &error) {
        // The machine gone from the list, no mode with the value, a port or shell that cannot
        // start: the customer paid, so this is a failed start.
        qWarning().noquote() << "Launch of order" << orderId << "failed:" << error.what();
    } catch (...) {
        qWarning().noquote() << "Launch of order" << orderId << "failed";
    }
    // The reports first: once the outcome reads "started" nothing would send them again. A
    // machine that may run is reported running too, so the backend does not sell it meanwhile.
    if (launch != Launch::failed && reports)
        reportMachineStarted(*reports, order, minuteMs);
    else if (launch != Launch::failed)
        qWarning().noquote() << "Order" << orderId << "may have started its machine after the console's reports closed";
    if (!self)
        co_return launch;
    m_launching.remove(orderId);
    setOutcome(orderId, launch == Launch::started   ? PaidOrderOutcome::started
                        : launch == Launch::unknown ? PaidOrderOutcome::unknown
                                                    : PaidOrderOutcome::startFailed);
    co_return launch;
}

bool PaidOrders::contains(const QString &orderId) const { return find(orderId) != nullptr; }

std::optional<PaidOrderOutcome> PaidOrders::outcomeOf(const QString &orderId) const
{
    const Kept *kept = find(orderId);
    return kept ? std::optional(kept->outcome) : std::nullopt;
}

QList<OrderObject> PaidOrders::ordersToOfferAgain() const
{
    const qint64 since = m_clock.wallMs() - kOfferAgainMs;
    QList<OrderObject> offered;
    for (auto it = m_entries.crbegin(); it != m_entries.crend(); ++it) {
        if (m_fromEarlierRun.contains(it->orderId) && didNotStart(it->outcome) && it->paidAtMs >= since)
            offered.append(it->entry().order);
    }
    return offered;
}

bool PaidOrders::hasPaidOrderFor(const QString &serialId, qint64 sinceMs, const QString &orderId) const
{
    return std::any_of(m_entries.cbegin(), m_entries.cend(), [&](const Kept &kept) {
        return kept.serialId == serialId && kept.orderId != orderId && kept.paidAtMs >= sinceMs;
    });
}

QList<PaidOrderEntry> PaidOrders::recent() const
{
    const qint64 since = m_clock.wallMs() - kKeptMs;
    QList<PaidOrderEntry> recent;
    for (const Kept &kept : m_entries) {
        if (kept.outcome != PaidOrderOutcome::started || kept.paidAtMs >= since)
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

const PaidOrders::Kept *PaidOrders::find(const QString &orderId) const
{
    auto it = std::find_if(m_entries.cbegin(), m_entries.cend(), [&](const Kept &kept) { return kept.orderId == orderId; });
    return it == m_entries.cend() ? nullptr : &*it;
}

PaidOrders::Kept *PaidOrders::find(const QString &orderId)
{
    return const_cast<Kept *>(std::as_const(*this).find(orderId));
}

void PaidOrders::keep(const OrderObject &order, qint64 paidAtMs, PaidOrderOutcome outcome)
{
    m_entries.append(Kept{order.id, order.serialId, paidAtMs, outcome, PaidOrderJournal::encodeOrder(order)});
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
    // Started orders older than the kept days leave at the next write; the journal stays small.
    // An order still owed a start stays whatever its age or the clock says: a date set days
    // ahead must not erase a customer's payment.
    const qint64 since = m_clock.wallMs() - kKeptMs;
    m_entries.removeIf([&](const Kept &kept) {
        return kept.outcome == PaidOrderOutcome::started && kept.paidAtMs < since && !m_launching.contains(kept.orderId);
    });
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
