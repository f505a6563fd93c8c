#pragma once

#include <QCoroTask>
#include <QObject>
#include <QString>

#include <chrono>

// The running build's healthy marker (ROOT/state/healthy/V, see InstallLayout.h), written once
// its screens show. The launcher then keeps the build on probation and removes its count of
// tries (ROOT/state/tries/V) when it kept running: only then is the build proven. An update may
// only be installed from a proven build, since the switch makes the running build the one to go
// back to, and removes the build before it.
class HealthyStart : public QObject
{
    Q_OBJECT
public:
    // `marker` empty: the console runs outside a kiosk folder, with nothing to guard.
    // `tries`: the launcher's count of this build's starts, gone once the build is proven.
    explicit HealthyStart(QString marker = {}, QString tries = {}, QObject *parent = nullptr);

    const QString &marker() const { return m_marker; }
    // This build is proven on this kiosk, in this run or an earlier one.
    bool isHealthy() const;
    // Writes the marker.
    void report();
    // Completes once isHealthy(), looking again every `poll` while the launcher has the build
    // on probation.
    QCoro::Task<void> untilHealthy(std::chrono::milliseconds poll = std::chrono::seconds(1));

private:
    QString m_marker;
    QString m_tries;
};
