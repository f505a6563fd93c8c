#pragma once

#include "device/DeviceManagmentRepo.h"
#include "records/Device.h"

#include <QCoroTask>
#include <QObject>
#include <QTimer>

#include <optional>

class HttpManager;
class Notifier;

// The device of this console as the backend last returned it, its registration, its
// rename from the settings and whether its payments are live. One for the process, owned
// by the service registry.
class DeviceProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLivePayment READ isLivePayment NOTIFY isLivePaymentChanged)
    Q_PROPERTY(bool hasDevice READ hasDevice NOTIFY deviceChanged)
    // The held record; an empty Device while hasDevice is false.
    Q_PROPERTY(Device device READ deviceOrEmpty NOTIFY deviceChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)

public:
    // The rename waits this long after the last change of the name.
    static constexpr int kNameUpdateDelayMs = 1000;

    // Asks the backend through that client and tells the person at the screen through that
    // notifier; both outlive this holder.
    DeviceProvider(HttpManager &http, Notifier &notifier, QObject *parent = nullptr);

    bool isLivePayment() const { return m_isLivePayment; }
    const std::optional<Device> &device() const { return m_device; }
    bool hasDevice() const { return m_device.has_value(); }
    Device deviceOrEmpty() const { return m_device.value_or(Device{}); }
    bool isLoading() const { return m_isLoading; }

    // Where a failed registration is reported: an error toast, or the debug console only
    // (start-up's repeated tries, which would otherwise sound an error every half minute).
    enum class FailureReport { toast, debugConsole };

    // Registers with the backend and keeps the record received. A failure is reported and
    // leaves the held record as it was; isLoading is true meanwhile.
    QCoro::Task<void> registerDevice(FailureReport report = FailureReport::toast);
    // Debounced rename: only the name that stood still for the delay is sent.
    Q_INVOKABLE void updateDeviceName(const QString &name);
    // Sends a rename still waiting for its delay now (nothing when none waits).
    void sendPendingName();
    // Asks whether the device's payments are live and keeps the answer. Fails, without
    // sending anything, when no device is held; a failed query leaves the flag as it was.
    QCoro::Task<bool> checkIfSetOnProduction();

    // Tests shorten the rename delay.
    void setNameUpdateDelay(int milliseconds) { m_nameUpdateTimer.setInterval(milliseconds); }
    bool isNameUpdatePending() const { return m_nameUpdateTimer.isActive(); }

    DeviceManagmentRepo repo;

signals:
    void isLivePaymentChanged();
    void deviceChanged();
    void isLoadingChanged();

private:
    QCoro::Task<void> _sendName(QString name);
    void _sendPendingName();
    void setDevice(const Device &device);
    void setLoading(bool loading);
    void setLivePayment(bool live);

    Notifier &m_notifier;
    bool m_isLivePayment = false;
    std::optional<Device> m_device;
    bool m_isLoading = false;
    QTimer m_nameUpdateTimer;
    QString m_pendingName;
};
