#pragma once

#include "orders/IdleReportJournal.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

struct OrderObject;

// The machine status reports the backend is owed for started orders: "running" at once, "idle"
// after the order's expected time. Each order's reports are kept in the journal before the first
// is sent and until the backend has answered the last for good, so a restart (or a kill) in
// between sends them at the next start (at once when their time has passed).
//
// A report is tried again after the retry interval until its answer is definite: a 2xx, or a
// 4xx other than 408 and 429 (the backend refuses it for good, the order is unknown or not the
// machine's current one). A time-out, a dropped connection or a 5xx says nothing about whether
// the backend applied it, so it is sent again. "idle" follows "running" and never overtakes it;
// a "running" refused for good ends the order's reports. A new order on a machine drops the
// older orders' reports on that machine, so a late "idle" never frees a machine that runs a
// newer order; an answer to a dropped report is ignored.
class IdleReports : public QObject
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 30 * 1000;

    explicit IdleReports(IdleReportJournal journal, QObject *parent = nullptr);
    ~IdleReports() override;

    // The registered holder; registered on first use with the journal beside the preferences.
    static IdleReports &current();

    int retryInterval() const { return m_retryMs; }
    void setRetryInterval(int milliseconds) { m_retryMs = milliseconds; }

    // A machine started for the order: drops the older orders' reports on that machine, keeps
    // the order's reports ("running" owed) and sends "running" at once.
    void machineStarted(const QString &orderId, const QString &serialId, qint64 idleDueAtMs);
    // Keeps the report as given (replacing the order's earlier one) and sends what it owes when due.
    void add(const PendingIdleReport &report);
    // Start-up: schedules every report the journal kept.
    void resume();

    const QList<PendingIdleReport> &pending() const { return m_pending; }
    const IdleReportJournal &journal() const { return m_journal; }

signals:
    // The backend answered the order's last report for good: accepted ("idle" taken), or
    // refused ("running" or "idle" refused); or it was dropped for a newer order (not accepted).
    void reportSettled(const QString &orderId, bool accepted);
    // The backend took "running" for the order.
    void runningAccepted(const QString &orderId);

private:
    void keep(const PendingIdleReport &report);
    void arm(const QString &orderId, qint64 delayMs);
    void schedule(const PendingIdleReport &report);
    PendingIdleReport *find(const QString &orderId);
    QCoro::Task<void> send(QString orderId);
    void settle(const QString &orderId, bool accepted);
    void store();

    IdleReportJournal m_journal;
    QList<PendingIdleReport> m_pending;
    QHash<QString, QTimer *> m_timers;
    QSet<QString> m_sending;
    int m_retryMs = kRetryMs;
};

// What follows a successful start, none of it waited for and none of it tied to a screen:
// the machine shown running at once; "running" and, after the order's expected minutes,
// "idle" journalled and reported to the backend until it has answered them;
// the list reloaded once the backend has taken "running".
void reportMachineStarted(const OrderObject &order);
