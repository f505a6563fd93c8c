#include "machines/SerialProvider.h"

#include "base/Async.h"
#include "device/DeviceProvider.h"
#include "l10n/S.h"
#include "machines/NoSuchElementError.h"
#include "machines/SerialConnectionModeEx.h"
#include "machines/SerialLaunch.h"
#include "machines/SerialPortAccess.h"
#include "notify/Notifier.h"

#include <QDebug>
#include <QPointer>

#include <algorithm>
#include <stdexcept>

namespace {
// -1 when no entry matches.
template<class Predicate>
qsizetype indexWhere(const QList<DeviceSerial> &serials, Predicate matches)
{
    const auto found = std::find_if(serials.cbegin(), serials.cend(), matches);
    return found == serials.cend() ? -1 : found - serials.cbegin();
}

template<class Predicate>
DeviceSerial firstWhere(const QList<DeviceSerial> &serials, Predicate matches)
{
    const qsizetype index = indexWhere(serials, matches);
    if (index < 0)
        throw NoSuchElementError();
    return serials[index];
}
} // namespace

SerialProvider::SerialProvider(HttpManager &http, Notifier &notifier, const DeviceProvider *devices, QObject *parent)
    : QObject(parent), serialRepo(http), m_notifier(notifier), m_devices(devices)
{
    m_portRefreshTimer.setInterval(kPortRefreshMs);
    connect(&m_portRefreshTimer, &QTimer::timeout, this,
            [this] { startDetached(loadConnecedDevices(), "SerialProvider.loadConnecedDevices"); });

    connect(&m_statusWatchTimer, &QTimer::timeout, this,
            [this] { startDetached(_checkFromDB(), "SerialProvider.autoCheckFromDBEvery"); });

    m_scriptSaveTimer.setSingleShot(true);
    m_scriptSaveTimer.setInterval(kScriptSaveDelayMs);
    connect(&m_scriptSaveTimer, &QTimer::timeout, this, &SerialProvider::_saveScript);
}

bool SerialProvider::hasRegisteredDevice() const { return m_devices && m_devices->device(); }

QString SerialProvider::heldDeviceId() const
{
    if (!hasRegisteredDevice())
        throw std::runtime_error("No device is registered");
    return m_devices->device()->id;
}

QCoro::Task<void> SerialProvider::loadConfig()
{
    QPointer<SerialProvider> self(this);
    const std::optional<SerialLauncherConfig> stored = co_await serialRepoConfig.loadConfig();
    if (self && stored)
        setLauncherConfig(*stored);
}

QCoro::Task<void> SerialProvider::saveConfig(SerialLauncherConfig config)
{
    QPointer<SerialProvider> self(this);
    // Outlives this holder, which may be gone by the time the store answers.
    Notifier &notifier = m_notifier;
    bool stored = true;
    try {
        co_await serialRepoConfig.saveConfig(config);
    } catch (const std::exception &error) {
        qWarning().noquote() << QStringLiteral("Launch configuration not stored: %1").arg(QString::fromUtf8(error.what()));
        stored = false;
    }
    // The operator chose it: it applies all the same, and the operator learns it will not last.
    if (!stored)
        notifier.showText(ToastType::error, S::current().launchSettingNotStored());
    if (self)
        setLauncherConfig(config);
}

QCoro::Task<void> SerialProvider::updateSerialConnectionMode(SerialConnectionMode mode)
{
    setLauncherConfig(m_launcherConfig.copyWith({.mode = mode}));
    co_await saveConfig(m_launcherConfig);
}

void SerialProvider::updateScript(std::optional<QString> command, std::optional<QString> path)
{
    // A member a later call leaves absent keeps its pending value: typing a launcher and then
    // picking a file within the delay saves both, not only the file.
    if (command)
        m_pendingLauncher = std::move(command);
    if (path)
        m_pendingPath = std::move(path);
    m_scriptSaveTimer.start(); // restarting cancels the pending save
}

void SerialProvider::_saveScript()
{
    const SerialLauncherConfig config =
        m_launcherConfig.copyWith({.scriptPath = m_pendingPath, .scriptLauncher = m_pendingLauncher});
    m_pendingLauncher.reset();
    m_pendingPath.reset();
    startDetached(saveConfig(config), "SerialProvider.updateScript");
}

QCoro::Task<void> SerialProvider::loadConnecedDevices()
{
    SerialPortAccess *access = serialPortAccess();
    if (!access)
        throw std::runtime_error("No serial port access is installed");
    setConnectedPorts(access->getAllAvailablePorts());
    co_return;
}

void SerialProvider::autoRefresh()
{
    if (!m_portRefreshTimer.isActive())
        m_portRefreshTimer.start();
}

QCoro::Task<void> SerialProvider::loadSerialsFromDB()
{
    setLoadingSerials(true);
    QPointer<SerialProvider> self(this);
    const int load = ++m_loadsAsked;
    const QList<DeviceSerial> loaded = co_await serialRepo.loadFromDBConnectedDevices(heldDeviceId());
    if (!self)
        co_return;
    setSerials(withConsoleWord(loaded, load));
    // A list asked for after the console freed a machine already says so, or knows better.
    m_freedAtLoad.removeIf([&](QHash<QString, int>::iterator freed) { return freed.value() < load; });
    setLoadingSerials(false);
}

void SerialProvider::setBusyMachines(BusyMachines *busy)
{
    if (m_busy == busy)
        return;
    if (m_busy)
        disconnect(m_busy, nullptr, this, nullptr);
    m_busy = busy;
    if (busy) {
        connect(busy, &BusyMachines::busyMachinesChanged, this, &SerialProvider::followBusyMachines);
        // The backend's list shows the start from now on.
        connect(busy, &BusyMachines::startTaken, this, &SerialProvider::reloadSerials);
    }
    followBusyMachines();
}

void SerialProvider::followBusyMachines()
{
    const QSet<QString> busy = m_busy ? m_busy->busySerialIds() : QSet<QString>();
    QSet<QString> freed = m_busyIds;
    freed.subtract(busy);
    for (const QString &id : std::as_const(freed))
        m_freedAtLoad.insert(id, m_loadsAsked);
    for (const QString &id : busy)
        m_freedAtLoad.remove(id);
    m_busyIds = busy;
    QList<DeviceSerial> shown = withConsoleWord(m_serials);
    // Freed now: idle at once, whatever the list the backend sent while it ran.
    for (DeviceSerial &serial : shown) {
        if (freed.contains(serial.id))
            serial.status = serialMachineStatusName(SerialMachineStatus::idle);
    }
    if (shown != m_serials)
        setSerials(shown);
}

QList<DeviceSerial> SerialProvider::withConsoleWord(QList<DeviceSerial> serials, int load) const
{
    for (DeviceSerial &serial : serials) {
        if (m_busyIds.contains(serial.id))
            serial.status = serialMachineStatusName(SerialMachineStatus::running);
        else if (load > 0 && m_freedAtLoad.value(serial.id, 0) >= load)
            serial.status = serialMachineStatusName(SerialMachineStatus::idle);
    }
    return serials;
}

void SerialProvider::initCnecingStatusWatcher() { autoCheckFromDBEvery(m_statusWatchMs); }

void SerialProvider::autoCheckFromDBEvery(int periodMs)
{
    m_statusWatchTimer.setInterval(periodMs);
    m_statusWatchTimer.start();
}

QCoro::Task<void> SerialProvider::_checkFromDB()
{
    const QString period = formatPeriod(m_statusWatchTimer.interval());
    qDebug().noquote() << "Auto checking serials status from DB";
    co_await loadSerialsFromDB();
    qDebug().noquote() << QStringLiteral("Done auto checking serials status from DB next check is after ") + period;
}

QString SerialProvider::formatPeriod(int milliseconds)
{
    const qint64 micros = qint64(milliseconds) * 1000;
    const qint64 seconds = micros / 1000000;
    return QStringLiteral("%1:%2:%3.%4")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'))
        .arg(micros % 1000000, 6, 10, QLatin1Char('0'));
}

QList<DeviceSerial> SerialProvider::getAvailableSerialDevices() const
{
    QList<DeviceSerial> available;
    std::copy_if(m_serials.cbegin(), m_serials.cend(), std::back_inserter(available), [](const DeviceSerial &serial) {
        return serial.active && serial.statusEnum() == SerialMachineStatus::idle;
    });
    return available;
}

DeviceSerial SerialProvider::getSerialById(const QString &id) const
{
    return firstWhere(m_serials, [&](const DeviceSerial &serial) { return serial.id == id; });
}

DeviceSerial SerialProvider::getSerial(const QString &port) const
{
    return firstWhere(m_serials, [&](const DeviceSerial &serial) { return serial.serialPort == port; });
}

bool SerialProvider::isSerialSet(const QString &port) const
{
    if (port.isEmpty())
        return false;
    return indexWhere(m_serials, [&](const DeviceSerial &serial) { return serial.serialPort == port; }) >= 0;
}

void SerialProvider::updateSerialFromListState(const QString &id, SerialMachineStatus status)
{
    const qsizetype index = indexWhere(m_serials, [&](const DeviceSerial &serial) { return serial.id == id; });
    if (index < 0)
        return;
    QList<DeviceSerial> updated = m_serials;
    updated[index] = m_serials[index].copyWith({.status = serialMachineStatusName(status)});
    setSerials(updated);
}

QCoro::Task<DeviceSerial> SerialProvider::saveSerial(DeviceSerial machine)
{
    machine.deviceId = heldDeviceId();
    QPointer<SerialProvider> self(this);
    Notifier &notifier = m_notifier;
    try {
        const DeviceSerial saved = co_await serialRepo.saveSerial(machine);
        if (self) {
            QList<DeviceSerial> merged;
            std::copy_if(m_serials.cbegin(), m_serials.cend(), std::back_inserter(merged),
                         [&](const DeviceSerial &serial) { return serial.serialPort != machine.serialPort; });
            merged.append(saved);
            setSerials(merged);
        }
        notifier.showText(ToastType::success, S::current().serialSavedSuccessfully());
    } catch (...) {
        notifier.logError(std::current_exception());
    }
    co_return machine;
}

QCoro::Task<void> SerialProvider::setSerialActive(QString port, bool value)
{
    const qsizetype index = indexWhere(m_serials, [&](const DeviceSerial &serial) { return serial.serialPort == port; });
    if (index < 0)
        throw NoSuchElementError();
    // Changed in place before the save: a failed save leaves the switch where the operator put it.
    m_serials[index].active = value;
    co_await saveSerial(m_serials[index]);
}

QCoro::Task<void> SerialProvider::testSerialWithData(QString data, QString port)
{
    Notifier &notifier = m_notifier;
    try {
        const DeviceSerial machine = DeviceSerial::generateFromSerialPort(port);
        bool isNumber = false;
        const qint64 value = data.trimmed().toLongLong(&isNumber, 10);
        if (!isNumber)
            throw std::invalid_argument(S::current().invalidNumber(data).toStdString());
        const int result = co_await launchSerial(m_launcherConfig, SerialStartingMode{{}, value}, machine);
        if (result == 0) // the launch's own "not started": a failed write or a script that said no
            // The operator's own words: the customer's apology sends them to themselves.
            throw std::runtime_error(S::current().testSendStartedNothing().toStdString());
        notifier.showText(ToastType::success, S::current().serialTestSucceeded(QString::number(result)));
    } catch (...) {
        notifier.show(ToastType::error, S::current().error(), S::current().errorWith(describeError(std::current_exception())));
    }
}

void SerialProvider::setConnectionMode(SerialConnectionMode mode)
{
    startDetached(updateSerialConnectionMode(mode), "SerialProvider.updateSerialConnectionMode");
}

void SerialProvider::saveSerialRecord(const DeviceSerial &machine)
{
    startDetached(saveSerial(machine), "SerialProvider.saveSerial");
}

void SerialProvider::setSerialActiveFor(const QString &port, bool value)
{
    startDetached(setSerialActive(port, value), "SerialProvider.setSerialActive");
}

void SerialProvider::testSerial(const QString &data, const QString &port)
{
    startDetached(testSerialWithData(data, port), "SerialProvider.testSerialWithData");
}

void SerialProvider::reloadSerials() { startDetached(loadSerialsFromDB(), "SerialProvider.loadSerialsFromDB"); }

QString SerialProvider::connectionModeTitle(SerialConnectionMode mode) const
{
    return SerialConnectionModeEX::title(mode);
}

QString SerialProvider::connectionModeDescription(SerialConnectionMode mode) const
{
    return SerialConnectionModeEX::description(mode);
}

QString SerialProvider::connectionModeUsage(SerialConnectionMode mode) const
{
    return SerialConnectionModeEX::usage(mode, m_launcherConfig);
}

void SerialProvider::setLauncherConfig(const SerialLauncherConfig &config)
{
    if (m_launcherConfig == config)
        return;
    m_launcherConfig = config;
    emit launcherConfigChanged();
}

// Replaced lists always notify, equal or not: listeners hold on to the list, not its content.
void SerialProvider::setConnectedPorts(const QStringList &ports)
{
    m_connectedPorts = ports;
    emit connectedPortsChanged();
}

void SerialProvider::setSerials(const QList<DeviceSerial> &serials)
{
    m_serials = withConsoleWord(serials);
    emit serialsChanged();
}

void SerialProvider::setLoadingSerials(bool loading)
{
    if (m_loadingSerials == loading)
        return;
    m_loadingSerials = loading;
    emit loadingSerialsChanged();
}
