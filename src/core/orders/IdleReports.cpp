#include "orders/IdleReports.h"

#include "app/Async.h"
#include "app/ServiceRegistry.h"
#include "http/HttpError.h"
#include "machines/SerialProvider.h"
#include "orders/OrderMachineRepo.h"

#include <QDateTime>
#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <chrono>
#include <limits>

namespace {
void showIdleInList(const QString &serialId)
{
    if (auto *serials = ServiceRegistry::instance().find<SerialProvider>())
        serials->updateSerialFromListState(serialId, SerialMachineStatus::idle);
}

// The backend answered and will never take this report (the order is unknown to it): trying
// again every half minute for ever would change nothing.
bool refusedForGood(const HttpError &error)
{
    if (!error.response())
        return false;
    const int status = error.response()->status;
    return status >= 400 && status < 500 && status != 408 && status != 429;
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

void IdleReports::add(const PendingIdleReport &report)
{
    keep(report);
    store();
    arm(report.orderId, report.dueAtMs - QDateTime::currentMSecsSinceEpoch());
}

void IdleReports::resume()
{
    const IdleReportJournal::Contents kept = m_journal.load();
    for (const PendingIdleReport &report : kept.reports) {
        keep(report);
        arm(report.orderId, report.dueAtMs - QDateTime::currentMSecsSinceEpoch());
    }
    // A damaged journal is written again from what could be read, so the damage goes.
    if (kept.unreadableLines)
        store();
}

void IdleReports::keep(const PendingIdleReport &report)
{
    auto same = [&](const PendingIdleReport &kept) { return kept.orderId == report.orderId; };
    auto it = std::find_if(m_pending.begin(), m_pending.end(), same);
    if (it == m_pending.end())
        m_pending.append(report);
    else
        *it = report;
}

void IdleReports::arm(const QString &orderId, qint64 delayMs)
{
    QTimer *&timer = m_timers[orderId];
    if (!timer) {
        timer = new QTimer(this);
        timer->setSingleShot(true);
        connect(timer, &QTimer::timeout, this, [this, orderId] {
            if (m_sending.contains(orderId))
                return;
            auto it = std::find_if(m_pending.cbegin(), m_pending.cend(),
                                   [&](const PendingIdleReport &report) { return report.orderId == orderId; });
            if (it != m_pending.cend())
                startDetached(send(*it), "IdleReports.send");
        });
    }
    const qint64 bounded = std::clamp<qint64>(delayMs, 0, std::numeric_limits<int>::max());
    timer->start(std::chrono::milliseconds(bounded));
}

QCoro::Task<void> IdleReports::send(PendingIdleReport report)
{
    QPointer<IdleReports> self(this);
    m_sending.insert(report.orderId);
    // The machine is done by now whatever the backend says: the console shows it free at once.
    showIdleInList(report.serialId);
    bool accepted = false;
    bool refused = false;
    try {
        co_await OrderMachineRepo().setDeviceSerialStatus(report.orderId, SerialMachineStatus::idle);
        accepted = true;
    } catch (const HttpError &error) {
        refused = refusedForGood(error);
        qDebug().noquote() << "The idle report for order" << report.orderId << "failed:" << error.what();
    } catch (const std::exception &error) {
        qDebug().noquote() << "The idle report for order" << report.orderId << "failed:" << error.what();
    }
    if (!self)
        co_return;
    m_sending.remove(report.orderId);
    if (accepted || refused) {
        if (accepted)
            showIdleInList(report.serialId); // a list reloaded meanwhile may have shown it running
        settle(report.orderId, accepted);
        co_return;
    }
    arm(report.orderId, m_retryMs);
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
