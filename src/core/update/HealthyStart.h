#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

// The running build's healthy marker (ROOT/state/healthy/V, see InstallLayout.h), written once
// its screens show. The launcher stops counting the build's starts when it appears; an update may
// only be installed from a build that has one, since the switch makes the running build the one
// to go back to, and removes the build before it.
class HealthyStart : public QObject
{
    Q_OBJECT
public:
    // `marker` empty: the console runs outside a kiosk folder, with nothing to guard.
    explicit HealthyStart(QString marker = {}, QObject *parent = nullptr);

    const QString &marker() const { return m_marker; }
    // This build has come up healthy on this kiosk, in this run or an earlier one.
    bool isHealthy() const;
    // Writes the marker; emits healthy() the first time.
    void report();
    // Completes once isHealthy().
    QCoro::Task<void> untilHealthy();

signals:
    void healthy();

private:
    QString m_marker;
    bool m_reported = false;
};
