#pragma once

#include "base/Clock.h"
#include "machines/BusyMachines.h"
#include "orders/IdleReportJournal.h"

#include <QCoroTask>
#include <QHash>
#include <QSet>
#include <QTimer>

#include <memory>

class HttpManager;
class ServiceRegistry;
struct OrderObject;

// The machine status reports the backend is owed for started orders: "running" at once, "idle"
// after the order's expected time. Each order's reports are kept in the journal before the first
// is sent and until the backend has answered the last for good, so a restart (or a kill) in
// between sends them at the next start (at once when their time has passed).
//
// A report is tried again until its answer is definite: a 2xx, or a 400, 409, 410 or 422 (the
// backend refuses it for good: the order is unknown to it or no longer the machine's current
// one). Anything else says nothing about whether the backend applied it (a time-out, a dropped
// connection, a 5xx) or comes from something in the way (a proxy's 401 or 403, a 404 or 405
// while the backend is deployed), so it is sent again, after a pause that starts at the retry
// interval and doubles up to kMaxRetryMs, and starts over after a definite answer.
// "idle" follows "running" and never overtakes it. A new order on a machine drops the older
// orders' reports on that machine, so a late "idle" never frees a machine that runs a newer
// order; an answer to a dropped report arrives after the newer order's "running" went and may
// have been applied after it, so the newer order's "running" goes again.
//
// The wait for "idle" is measured on the steady clock, which no setting of the date moves; after
// a reboot only the wall due time is left, and the wait is bounded by the order's running time.
//
// The machines of the orders still owed anything are busy on the console's word, and so is a
// machine whose "running" the backend refused, until the order's time has passed: the machine
// runs whatever the backend says.
class IdleReports : public BusyMachines
{
    Q_OBJECT
public:
    static constexpr int kRetryMs = 30 * 1000;
    static constexpr int kMaxRetryMs = 5 * 60 * 1000;

    // Sends the reports through that client, which outlives this holder.
    IdleReports(IdleReportJournal journal, HttpManager &http, Clock &clock = Clock::system(), QObject *parent = nullptr);
    ~IdleReports() override;

    // The holder registered in the registry; registered on first use with the journal beside
    // the preferences and the registry's client, and shown on its machine list when one is
    // registered.
    static IdleReports &in(ServiceRegistry &registry);

    Clock &clock() const { return m_clock; }
    int retryInterval() const { return m_retryMs; }
    void setRetryInterval(int milliseconds) { m_retryMs = milliseconds; }
    void setMaxRetryInterval(int milliseconds) { m_maxRetryMs = milliseconds; }
    // The pause before the `failures`-th try again (1 for the first): doubling from `firstMs`,
    // never longer than `maxMs`.
    static qint64 retryDelay(int failures, qint64 firstMs, qint64 maxMs);

    // A machine started for the order: drops the older orders' reports on that machine, keeps
    // the order's reports ("running" owed) and sends "running" at once.
    void machineStarted(const QString &orderId, const QString &serialId, qint64 idleDueAtMs);
    // Keeps the report as given (replacing the order's earlier one) and sends what it owes when due.
    void add(const PendingIdleReport &report);
    // Start-up: schedules every report the journal kept.
    void resume();
    // Sends every "idle" whose time has come by the clock and ends the holds that are over; the
    // timers do it when they fire. A test that moves its clock calls it.
    void checkDue();

    QSet<QString> busySerialIds() const override;
    const QList<PendingIdleReport> &pending() const { return m_pending; }
    const IdleReportJournal &journal() const { return m_journal; }

signals:
    // A report of the order goes to the backend now ("running" or "idle").
    void reportSending(const QString &orderId, const QString &status);
    // The backend answered the order's last report for good: accepted ("idle" taken), or
    // refused ("running" or "idle" refused); or it was dropped for a newer order (not accepted).
    void reportSettled(const QString &orderId, bool accepted);
    // The backend took "running" for the order.
    void runningAccepted(const QString &orderId);

private:
    void keep(const PendingIdleReport &report);
    PendingIdleReport onThisBoot(PendingIdleReport report) const;
    qint64 idleWaitOf(const PendingIdleReport &report) const;
    void arm(const QString &orderId, qint64 delayMs);
    void schedule(const PendingIdleReport &report);
    void wake(const QString &orderId);
    PendingIdleReport *find(const QString &orderId);
    QCoro::Task<void> send(QString orderId);
    void sendRunningAgainOn(const QString &serialId);
    void holdUntil(const QString &serialId, qint64 steadyMs);
    void armHolds();
    void settle(const QString &orderId, bool accepted);
    void store();

    IdleReportJournal m_journal;
    Clock &m_clock;
    QList<PendingIdleReport> m_pending;
    QHash<QString, QTimer *> m_timers;
    QSet<QString> m_waitingForIdle; // the orders whose timer waits for their "idle" time
    QSet<QString> m_sending;
    QSet<QString> m_answerMayBeStale; // in flight while a dropped order's late answer came
    QHash<QString, int> m_failures;   // unknown answers since the last definite one, per order
    QHash<QString, qint64> m_holds;   // machine -> steady time its refused order runs until
    QTimer m_holdTimer;
    int m_retryMs = kRetryMs;
    int m_maxRetryMs = kMaxRetryMs;
    HttpManager &m_http;
};

// What follows a successful start (or a start that may have happened), none of it waited for
// and none of it tied to a screen: the machine busy on the console's word at once; "running"
// and, after the order's expected minutes, "idle" journalled and reported to the backend until
// it has answered them; the list reloaded once the backend has taken "running". `minuteMs` is
// one minute of the order's expected time.
void reportMachineStarted(IdleReports &reports, const OrderObject &order, int minuteMs);
