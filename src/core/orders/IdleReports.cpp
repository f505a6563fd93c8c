#include "orders/IdleReports.h"

#include "base/Async.h"
#include "base/ServiceRegistry.h"
#include "http/HttpError.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "records/OrderObject.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderMachineRepo.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {
enum class Answer { accepted, refusedForGood, unknown };

// Only an answer from the backend itself says it will never apply a report: the request is wrong
// for it (400), the order is not the machine's current one (409) or gone (410), or it cannot be
// applied (422). Any other failure may come from a proxy or a deploy in the way (401, 403, 404,
// 405) or leaves open whether it was applied (a time-out, a dropped connection, a 5xx): the
// report goes again.
Answer answerOf(const HttpError &error)
{
    if (!error.response())
        return Answer::unknown;
    switch (error.response()->status) {
    case 400:
    case 409:
    case 410:
    case 422:
        return Answer::refusedForGood;
    default:
        return Answer::unknown;
    }
}
} // namespace

IdleReports::IdleReports(IdleReportJournal journal, HttpManager &http, Clock &clock, QObject *parent)
    : BusyMachines(parent), m_journal(std::move(journal)), m_clock(clock), m_http(http)
{
    m_holdTimer.setSingleShot(true);
    connect(&m_holdTimer, &QTimer::timeout, this, &IdleReports::checkDue);
}

IdleReports::~IdleReports() = default;

IdleReports &IdleReports::in(ServiceRegistry &registry)
{
    if (auto *reports = registry.find<IdleReports>())
        return *reports;
    auto &reports = registry.registerSingleton(
        std::make_unique<IdleReports>(idleReportJournalBesidePreferences(), registry.findOrMake<HttpManager>()));
    // A list registered before the holder (a console put together without the start-up
    // sequence) shows the console's word all the same.
    if (auto *serials = registry.find<SerialProvider>())
        serials->setBusyMachines(&reports);
    return reports;
}

qint64 IdleReports::retryDelay(int failures, qint64 firstMs, qint64 maxMs)
{
    qint64 delay = std::max<qint64>(firstMs, 0);
    for (int i = 1; i < failures && delay < maxMs; ++i)
        delay *= 2;
    return std::min(delay, maxMs);
}

void IdleReports::machineStarted(const QString &orderId, const QString &serialId, qint64 idleDueAtMs)
{
    QStringList dropped;
    for (const PendingIdleReport &report : std::as_const(m_pending)) {
        if (report.serialId == serialId && report.orderId != orderId)
            dropped.append(report.orderId);
    }
    for (const QString &older : std::as_const(dropped)) {
        m_pending.removeIf([&](const PendingIdleReport &report) { return report.orderId == older; });
        if (QTimer *timer = m_timers.take(older))
            timer->deleteLater();
        m_waitingForIdle.remove(older);
        m_failures.remove(older);
        m_answerMayBeStale.remove(older);
        qDebug().noquote() << "Dropped the machine reports of order" << older << "for order" << orderId
                           << "on the same machine";
    }
    m_holds.remove(serialId); // the new order's reports hold the machine now
    if (QTimer *timer = m_timers.value(orderId))
        timer->stop();
    m_waitingForIdle.remove(orderId);
    m_failures.remove(orderId);
    // The machine runs for what the order was sold for from now, on the steady clock: a date set
    // while it runs moves neither end.
    const qint64 runningMs = std::max<qint64>(idleDueAtMs - m_clock.wallMs(), 0);
    keep(PendingIdleReport{orderId, serialId, idleDueAtMs, true, m_clock.steadyMs() + runningMs, m_clock.bootId(),
                           runningMs});
    // On disk before anything is sent: a kill from here on still owes the backend both reports.
    store();
    for (const QString &older : std::as_const(dropped))
        emit reportSettled(older, false);
    startDetached(send(orderId), "IdleReports.send");
}

void IdleReports::add(const PendingIdleReport &report)
{
    const PendingIdleReport kept = onThisBoot(report);
    keep(kept);
    store();
    schedule(kept);
}

void IdleReports::resume()
{
    const IdleReportJournal::Contents kept = m_journal.load();
    QList<PendingIdleReport> resumed;
    bool moved = false;
    for (const PendingIdleReport &report : kept.reports) {
        resumed.append(onThisBoot(report));
        moved = moved || resumed.last() != report;
        keep(resumed.last());
    }
    // A damaged journal is written again from what could be read, so the damage goes; due times
    // moved onto this boot's clock are kept there for a restart within the boot.
    if (kept.unreadableLines || moved)
        store();
    else
        emit busyMachinesChanged();
    for (const PendingIdleReport &report : std::as_const(resumed))
        schedule(report);
}

PendingIdleReport IdleReports::onThisBoot(PendingIdleReport report) const
{
    const QByteArray boot = m_clock.bootId();
    if (!boot.isEmpty() && report.bootId == boot)
        return report;
    // Another boot, or a build that kept no steady time: only the wall due time is left, which a
    // date set since the start may have moved either way. The machine runs no longer than the
    // order's running time, whatever the date says.
    qint64 waitMs = std::max<qint64>(report.dueAtMs - m_clock.wallMs(), 0);
    if (report.runningMs)
        waitMs = std::min(waitMs, std::max<qint64>(*report.runningMs, 0));
    report.steadyDueAtMs = m_clock.steadyMs() + waitMs;
    report.bootId = boot;
    return report;
}

qint64 IdleReports::idleWaitOf(const PendingIdleReport &report) const
{
    return report.steadyDueAtMs - m_clock.steadyMs();
}

void IdleReports::keep(const PendingIdleReport &report)
{
    if (PendingIdleReport *kept = find(report.orderId))
        *kept = report;
    else
        m_pending.append(report);
}

PendingIdleReport *IdleReports::find(const QString &orderId)
{
    auto it = std::find_if(m_pending.begin(), m_pending.end(),
                           [&](const PendingIdleReport &report) { return report.orderId == orderId; });
    return it == m_pending.end() ? nullptr : &*it;
}

void IdleReports::schedule(const PendingIdleReport &report)
{
    if (report.runningOwed) {
        m_waitingForIdle.remove(report.orderId);
        arm(report.orderId, 0);
    } else {
        m_waitingForIdle.insert(report.orderId);
        arm(report.orderId, idleWaitOf(report));
    }
}

void IdleReports::arm(const QString &orderId, qint64 delayMs)
{
    QTimer *&timer = m_timers[orderId];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, orderId] { wake(orderId); });
    }
    const qint64 bounded = std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max());
    timer->start(std::chrono::milliseconds(bounded));
}

void IdleReports::wake(const QString &orderId)
{
    const PendingIdleReport *report = find(orderId);
    if (!report)
        return;
    if (m_waitingForIdle.contains(orderId)) {
        // A timer may fire a little early, or long before a wait beyond its range: the steady
        // clock decides.
        const qint64 waitMs = idleWaitOf(*report);
        if (waitMs > 0) {
            arm(orderId, waitMs);
            return;
        }
        m_waitingForIdle.remove(orderId);
    }
    startDetached(send(orderId), "IdleReports.send");
}

void IdleReports::checkDue()
{
    const QList<QString> waiting(m_waitingForIdle.cbegin(), m_waitingForIdle.cend());
    for (const QString &orderId : waiting) {
        const PendingIdleReport *report = find(orderId);
        if (!report || idleWaitOf(*report) > 0)
            continue;
        if (QTimer *timer = m_timers.value(orderId))
            timer->stop();
        wake(orderId);
    }
    const qint64 now = m_clock.steadyMs();
    if (m_holds.removeIf([&](QHash<QString, qint64>::iterator hold) { return hold.value() <= now; }))
        emit busyMachinesChanged();
    armHolds();
}

QSet<QString> IdleReports::busySerialIds() const
{
    QSet<QString> busy;
    for (const PendingIdleReport &report : m_pending)
        busy.insert(report.serialId);
    for (auto hold = m_holds.cbegin(); hold != m_holds.cend(); ++hold)
        busy.insert(hold.key());
    return busy;
}

void IdleReports::holdUntil(const QString &serialId, qint64 steadyMs)
{
    if (steadyMs <= m_clock.steadyMs())
        return;
    qint64 &until = m_holds[serialId];
    until = std::max(until, steadyMs);
    armHolds();
}

void IdleReports::armHolds()
{
    if (m_holds.isEmpty()) {
        m_holdTimer.stop();
        return;
    }
    const qint64 first = *std::min_element(m_holds.cbegin(), m_holds.cend());
    const qint64 waitMs = std::clamp<qint64>(first - m_clock.steadyMs(), 0, std::numeric_limits<int>::max());
    m_holdTimer.start(std::chrono::milliseconds(waitMs));
}

QCoro::Task<void> IdleReports::send(QString orderId)
{
    const PendingIdleReport *entry = find(orderId);
    // One request of an order at a time; the answer of the one in flight decides what follows.
    if (!entry || m_sending.contains(orderId))
        co_return;
    const PendingIdleReport report = *entry;
    const SerialMachineStatus status = report.runningOwed ? SerialMachineStatus::running : SerialMachineStatus::idle;
    QPointer<IdleReports> self(this);
    // The client outlives this holder, which may be gone by the time the answer comes.
    HttpManager &http = m_http;
    m_sending.insert(orderId);
    emit reportSending(orderId, serialMachineStatusName(status));
    Answer answer = Answer::unknown;
    try {
        co_await OrderMachineRepo(http).setDeviceSerialStatus(orderId, status);
        answer = Answer::accepted;
    } catch (const HttpError &error) {
        answer = answerOf(error);
        qDebug().noquote() << "The" << serialMachineStatusName(status) << "report for order" << orderId
                           << "failed:" << error.what();
    } catch (const std::exception &error) {
        qDebug().noquote() << "The" << serialMachineStatusName(status) << "report for order" << orderId
                           << "failed:" << error.what();
    }
    if (!self)
        co_return;
    m_sending.remove(orderId);
    const bool mayBeStale = m_answerMayBeStale.remove(orderId);
    PendingIdleReport *now = find(orderId);
    if (!now) {
        // Dropped meanwhile for a newer order on the machine: this answer no longer counts, but
        // the backend may have applied the report after the newer order's "running".
        sendRunningAgainOn(report.serialId);
        co_return;
    }
    if (*now != report || mayBeStale) {
        schedule(*now); // replaced while in flight, or answered before a late older report: the entry decides
        co_return;
    }
    switch (answer) {
    case Answer::unknown:
        m_waitingForIdle.remove(orderId);
        arm(orderId, retryDelay(++m_failures[orderId], m_retryMs, m_maxRetryMs));
        break;
    case Answer::refusedForGood:
        // The backend never shows it running, but the machine runs all the same: it stays busy
        // on the console's word until the order's time has passed.
        if (report.runningOwed)
            holdUntil(report.serialId, report.steadyDueAtMs);
        settle(orderId, false);
        break;
    case Answer::accepted:
        m_failures.remove(orderId);
        if (report.runningOwed) {
            now->runningOwed = false;
            const PendingIdleReport taken = *now;
            store();
            schedule(taken);
            emit runningAccepted(orderId);
            emit startTaken();
        } else {
            settle(orderId, true);
        }
        break;
    }
}

void IdleReports::sendRunningAgainOn(const QString &serialId)
{
    PendingIdleReport *newer = nullptr;
    for (PendingIdleReport &report : m_pending) {
        if (report.serialId == serialId)
            newer = &report;
    }
    if (!newer)
        return;
    const QString orderId = newer->orderId;
    qDebug().noquote() << "A dropped order's report on machine" << serialId << "was answered late: order" << orderId
                       << "reports running again";
    if (!newer->runningOwed) {
        newer->runningOwed = true;
        store();
    }
    if (m_sending.contains(orderId)) {
        m_answerMayBeStale.insert(orderId);
        return;
    }
    m_waitingForIdle.remove(orderId);
    if (QTimer *timer = m_timers.value(orderId))
        timer->stop();
    startDetached(send(orderId), "IdleReports.send");
}

void IdleReports::settle(const QString &orderId, bool accepted)
{
    m_pending.removeIf([&](const PendingIdleReport &report) { return report.orderId == orderId; });
    if (QTimer *timer = m_timers.take(orderId))
        timer->deleteLater();
    m_waitingForIdle.remove(orderId);
    m_failures.remove(orderId);
    m_answerMayBeStale.remove(orderId);
    store();
    emit reportSettled(orderId, accepted);
}

void IdleReports::store()
{
    // A journal that cannot be written costs only the restart safety: the reports still go
    // from memory. The reason is in the debug console.
    m_journal.save(m_pending);
    emit busyMachinesChanged();
}

void reportMachineStarted(IdleReports &reports, const OrderObject &order, int minuteMs)
{
    // Counted from the start, not from the backend's answer: the machine runs from now.
    // Bounded so that no figure from the backend can overflow the sum (a million minutes is two years).
    const qint64 minutes = std::clamp<qint64>(order.expectedTimeToBeReadyInMinutes, 0, 1000000);
    reports.machineStarted(order.id, order.serialId, reports.clock().wallMs() + minutes * minuteMs);
}
