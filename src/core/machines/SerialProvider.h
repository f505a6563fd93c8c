#pragma once

#include "machines/BusyMachines.h"
#include "machines/SerialLauncherConfig.h"
#include "machines/SerialRepo.h"
#include "machines/SerialRepoConfig.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QStringList>
#include <QTimer>

#include <optional>

class DeviceProvider;
class HttpManager;
class Notifier;

// Everything the console knows about its machines: the launch configuration, the serial
// ports present now, the machines configured at the backend and whether they are reloading.
// One for the process, owned by the service registry.
//
// The backend's list is not the last word on whether a machine is free: a machine the console
// holds busy (BusyMachines) reads running and is not offered, whatever a reload says, and one
// it has just freed reads idle in every list the backend sent before it was freed.
class SerialProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(SerialLauncherConfig launcherConfig READ launcherConfig NOTIFY launcherConfigChanged)
    Q_PROPERTY(QStringList connectedPorts READ connectedPorts NOTIFY connectedPortsChanged)
    Q_PROPERTY(QVariantList serials READ serialList NOTIFY serialsChanged)
    // The machines a customer may choose: active and idle, in list order.
    Q_PROPERTY(QVariantList availableSerialDevices READ availableSerialList NOTIFY serialsChanged)
    Q_PROPERTY(bool loadingSerials READ loadingSerials NOTIFY loadingSerialsChanged)

public:
    static constexpr int kPortRefreshMs = 3000;
    static constexpr int kStatusWatchMs = 10 * 60 * 1000;
    static constexpr int kScriptSaveDelayMs = 2000;

    // Asks the backend through that client for the machines of that console (null: none is
    // registered, so there are no machines to ask for) and tells the operator through that
    // notifier. The client and the notifier outlive this holder.
    SerialProvider(HttpManager &http, Notifier &notifier, const DeviceProvider *devices, QObject *parent = nullptr);

    SerialRepo serialRepo;
    SerialRepoConfig serialRepoConfig;

    const SerialLauncherConfig &launcherConfig() const { return m_launcherConfig; }
    const QStringList &connectedPorts() const { return m_connectedPorts; }
    const QList<DeviceSerial> &serials() const { return m_serials; }
    bool loadingSerials() const { return m_loadingSerials; }
    QVariantList serialList() const { return toVariantList(m_serials); }
    QVariantList availableSerialList() const { return toVariantList(getAvailableSerialDevices()); }

    // Takes the stored configuration when there is one; a broken one fails and changes nothing.
    QCoro::Task<void> loadConfig();
    QCoro::Task<void> saveConfig(SerialLauncherConfig config);
    QCoro::Task<void> updateSerialConnectionMode(SerialConnectionMode mode);
    // Debounced: the members that stood still for the delay are saved together; a member no
    // call gave keeps its stored value.
    void updateScript(std::optional<QString> command, std::optional<QString> path);

    // Replaces the port list with a fresh listing; a listing error passes on.
    QCoro::Task<void> loadConnecedDevices();
    // Lists the ports again every 3 s for as long as the holder lives.
    void autoRefresh();
    // The console's own word on its machines, followed from now on; none: the backend's list alone.
    void setBusyMachines(BusyMachines *busy);

    // Reloads the machines of the held device. On failure the list stays and so does the flag.
    QCoro::Task<void> loadSerialsFromDB();
    // Starts the periodic reload (every 10 minutes unless set otherwise); never stopped.
    void initCnecingStatusWatcher();
    void autoCheckFromDBEvery(int periodMs);

    // The console's registration has answered: there is a device to ask the machines of.
    bool hasRegisteredDevice() const;

    QList<DeviceSerial> getAvailableSerialDevices() const;
    // Both throw NoSuchElementError when no machine matches.
    DeviceSerial getSerialById(const QString &id) const;
    DeviceSerial getSerial(const QString &port) const;
    Q_INVOKABLE bool isSerialSet(const QString &port) const;
    void updateSerialFromListState(const QString &id, SerialMachineStatus status);

    // Saves one machine for the held device and shows the outcome; fails towards the caller
    // only when no device is held. Returns the machine as passed, with its deviceId set.
    QCoro::Task<DeviceSerial> saveSerial(DeviceSerial machine);
    QCoro::Task<void> setSerialActive(QString port, bool value);
    // One launch with an ad-hoc machine on the port and the data as starting value; the
    // outcome is shown in a toast, never thrown.
    QCoro::Task<void> testSerialWithData(QString data, QString port);

    // For screens, which call without waiting.
    Q_INVOKABLE void setConnectionMode(SerialConnectionModeNs::SerialConnectionMode mode);
    Q_INVOKABLE void updateScriptLauncher(const QString &command) { updateScript(command, std::nullopt); }
    Q_INVOKABLE void updateScriptPath(const QString &path) { updateScript(std::nullopt, path); }
    Q_INVOKABLE void saveSerialRecord(const DeviceSerial &machine);
    Q_INVOKABLE void setSerialActiveFor(const QString &port, bool value);
    Q_INVOKABLE void testSerial(const QString &data, const QString &port);
    Q_INVOKABLE void reloadSerials();
    Q_INVOKABLE QString connectionModeTitle(SerialConnectionModeNs::SerialConnectionMode mode) const;
    Q_INVOKABLE QString connectionModeDescription(SerialConnectionModeNs::SerialConnectionMode mode) const;
    // For a script: an example command line from the held configuration.
    Q_INVOKABLE QString connectionModeUsage(SerialConnectionModeNs::SerialConnectionMode mode) const;

    // A period as the console lines print it: hours:minutes:seconds.microseconds, "0:10:00.000000".
    static QString formatPeriod(int milliseconds);

    // Tests shorten the waits.
    void setPortRefreshInterval(int milliseconds) { m_portRefreshTimer.setInterval(milliseconds); }
    void setScriptSaveDelay(int milliseconds) { m_scriptSaveTimer.setInterval(milliseconds); }
    bool isScriptSavePending() const { return m_scriptSaveTimer.isActive(); }
    void setStatusWatchInterval(int milliseconds) { m_statusWatchMs = milliseconds; }
    bool isStatusWatchActive() const { return m_statusWatchTimer.isActive(); }

signals:
    void launcherConfigChanged();
    void connectedPortsChanged();
    void serialsChanged();
    void loadingSerialsChanged();

private:
    void setLauncherConfig(const SerialLauncherConfig &config);
    void setConnectedPorts(const QStringList &ports);
    void setSerials(const QList<DeviceSerial> &serials);
    void setLoadingSerials(bool loading);
    void followBusyMachines();
    // The list with the console's word on the machines it holds busy, and on the machines it
    // freed after the reload numbered `load` was asked for (none: no reload's list).
    QList<DeviceSerial> withConsoleWord(QList<DeviceSerial> serials, int load = 0) const;
    void _saveScript();
    QCoro::Task<void> _checkFromDB();
    // The id of the device record the registration left; the machines hang under it.
    QString heldDeviceId() const;

    Notifier &m_notifier;
    QPointer<const DeviceProvider> m_devices;

    SerialLauncherConfig m_launcherConfig;
    QStringList m_connectedPorts;
    QList<DeviceSerial> m_serials;
    bool m_loadingSerials = false;

    QPointer<BusyMachines> m_busy;
    QSet<QString> m_busyIds;           // the machines held busy, as last heard
    QHash<QString, int> m_freedAtLoad; // machine -> reloads asked for when the console freed it
    int m_loadsAsked = 0;

    QTimer m_portRefreshTimer;
    QTimer m_statusWatchTimer;
    int m_statusWatchMs = kStatusWatchMs;
    QTimer m_scriptSaveTimer;
    std::optional<QString> m_pendingLauncher;
    std::optional<QString> m_pendingPath;
};
