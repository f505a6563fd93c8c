#include "orders/IdleReports.h"

#include "base/Async.h"
#include "base/ServiceRegistry.h"
#include "http/HttpError.h"
#include "machines/SerialProvider.h"
#include "records/OrderObject.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderMachineRepo.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {
qint64 nowMs() { return QDateTime::currentMSecsSinceEpoch(); }

void showInList(const QString &serialId, SerialMachineStatus status)
{
    if (auto *serials = ServiceRegistry::instance().find<SerialProvider>())
        serials->updateSerialFromListState(serialId, status);
}

enum class Answer { accepted, refusedForGood, unknown };

// Only an answer says whether the backend applied a report. A 4xx other than 408 and 429 says
// it never will (the order is unknown to it, or no longer the machine's current one); a
// time-out, a dropped connection or a 5xx leaves it open, so the report goes again.
Answer answerOf(const HttpError &error)
{
    if (!error.response())
        return Answer::unknown;
    const int status = error.response()->status;
    const bool refused = status >= 400 && status < 500 && status != 408 && status != 429;
    return refused ? Answer::refusedForGood : Answer::unknown;
}
} // namespace

IdleReports::IdleReports(IdleReportJournal journal, QObject *parent)
    : QObject(parent), m_journal(std::move(journal))
{
}

IdleReports::~IdleReports() = default;

IdleReports &IdleReports::current()
{
    auto &registry = ServiceRegistry::instance();
    if (auto *reports = registry.find<IdleReports>())
        return *reports;
    return registry.registerSingleton(std::make_unique<IdleReports>(idleReportJournalBesidePreferences()));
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
        qDebug().noquote() << "Dropped the machine reports of order" << older << "for order" << orderId
                           << "on the same machine";
    }
    keep(PendingIdleReport{orderId, serialId, idleDueAtMs, true});
    // On disk before anything is sent: a kill from here on still owes the backend both reports.
    store();
    for (const QString &older : std::as_const(dropped))
        emit reportSettled(older, false);
    startDetached(send(orderId), "IdleReports.send");
}

void IdleReports::add(const PendingIdleReport &report)
{
    keep(report);
    store();
    schedule(report);
}

void IdleReports::resume()
{
    const IdleReportJournal::Contents kept = m_journal.load();
    for (const PendingIdleReport &report : kept.reports)
        keep(report);
    // A damaged journal is written again from what could be read, so the damage goes.
    if (kept.unreadableLines)
        store();
    for (const PendingIdleReport &report : kept.reports)
        schedule(report);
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
    arm(report.orderId, report.runningOwed ? 0 : report.dueAtMs - nowMs());
}

void IdleReports::arm(const QString &orderId, qint64 delayMs)
{
    QTimer *&timer = m_timers[orderId];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, orderId] { startDetached(send(orderId), "IdleReports.send"); });
    }
    const qint64 bounded = std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max());
    timer->start(std::chrono::milliseconds(bounded));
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
    m_sending.insert(orderId);
    // The machine is done by now whatever the backend says: the console shows it free at once.
    if (!report.runningOwed)
        showInList(report.serialId, SerialMachineStatus::idle);
    Answer answer = Answer::unknown;
    try {
        co_await OrderMachineRepo().setDeviceSerialStatus(orderId, status);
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
    PendingIdleReport *now = find(orderId);
    if (!now)
        co_return; // dropped meanwhile for a newer order on the machine: this answer no longer counts
    if (*now != report) {
        schedule(*now); // replaced while in flight: the new entry decides
        co_return;
    }
    switch (answer) {
    case Answer::unknown:
        arm(orderId, m_retryMs);
        break;
    case Answer::refusedForGood:
        if (report.runningOwed) {
            // The backend never shows it running: only the console's own list still has to free
            // the machine when it is done, unless a newer order runs there by then.
            const QString serialId = report.serialId;
            QTimer::singleShot(std::chrono::milliseconds(std::max<qint64>(report.dueAtMs - nowMs(), 0)), this,
                               [this, serialId] {
                                   const bool busy = std::any_of(m_pending.cbegin(), m_pending.cend(),
                                                                 [&](const auto &kept) { return kept.serialId == serialId; });
                                   if (!busy)
                                       showInList(serialId, SerialMachineStatus::idle);
                               });
        }
        settle(orderId, false);
        break;
    case Answer::accepted:
        if (report.runningOwed) {
            now->runningOwed = false;
            const qint64 dueAtMs = now->dueAtMs;
            store();
            arm(orderId, dueAtMs - nowMs());
            emit runningAccepted(orderId);
            if (auto *serials = ServiceRegistry::instance().find<SerialProvider>())
                startDetached(serials->loadSerialsFromDB(), "reloading the machines after a start");
        } else {
            showInList(report.serialId, SerialMachineStatus::idle); // a list reloaded meanwhile may show it running
            settle(orderId, true);
        }
        break;
    }
}

void IdleReports::settle(const QString &orderId, bool accepted)
{
    m_pending.removeIf([&](const PendingIdleReport &report) { return report.orderId == orderId; });
    if (QTimer *timer = m_timers.take(orderId))
        timer->deleteLater();
    store();
    emit reportSettled(orderId, accepted);
}

void IdleReports::store()
{
    // A journal that cannot be written costs only the restart safety: the reports still go
    // from memory. The reason is in the debug console.
    m_journal.save(m_pending);
}

void reportMachineStarted(const OrderObject &order)
{
    showInList(order.serialId, SerialMachineStatus::running);
    // Counted from the start, not from the backend's answer: the machine runs from now.
    // Bounded so that no figure from the backend can overflow the sum (a million minutes is two years).
    const qint64 minutes = std::clamp<qint64>(order.expectedTimeToBeReadyInMinutes, 0, 1000000);
    const qint64 dueAtMs = nowMs() + minutes * JourneyTimings::current().minuteMs;
    IdleReports::current().machineStarted(order.id, order.serialId, dueAtMs);
}
