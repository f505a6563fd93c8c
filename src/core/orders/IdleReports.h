#pragma once

#include "orders/IdleReportJournal.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QTimer>

#include <memory>

// The "idle" reports the backend is owed for machines it has heard are running. Each is kept
// in the journal until the backend has accepted it, so a restart in between sends it at the
// next start (at once when its time has passed). A report that fails is tried again after
// the retry interval, for as long as the backend may still take it; an answer that refuses
// it for good (4xx other than 408 and 429: the order is unknown) ends the tries.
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

    // The backend has accepted "running" for the order: keep its idle report and send it when due.
    void add(const PendingIdleReport &report);
    // Start-up: schedules every report the journal kept.
    void resume();

    const QList<PendingIdleReport> &pending() const { return m_pending; }
    const IdleReportJournal &journal() const { return m_journal; }

signals:
    // The backend accepted the idle report of the order, or refused it for good.
    void reportSettled(const QString &orderId, bool accepted);

private:
    void keep(const PendingIdleReport &report);
    void arm(const QString &orderId, qint64 delayMs);
    QCoro::Task<void> send(PendingIdleReport report);
    void settle(const QString &orderId, bool accepted);
    void store();

    IdleReportJournal m_journal;
    QList<PendingIdleReport> m_pending;
    QHash<QString, QTimer *> m_timers;
    QSet<QString> m_sending;
    int m_retryMs = kRetryMs;
};
