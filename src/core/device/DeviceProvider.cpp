#include "device/DeviceProvider.h"

#include "base/Async.h"
#include "notify/Notifier.h"

#include <QPointer>
#include <QScopeGuard>

#include <stdexcept>

DeviceProvider::DeviceProvider(HttpManager &http, Notifier &notifier, QObject *parent)
    : QObject(parent), repo(http), m_notifier(notifier)
{
    m_nameUpdateTimer.setSingleShot(true);
    m_nameUpdateTimer.setInterval(kNameUpdateDelayMs);
    connect(&m_nameUpdateTimer, &QTimer::timeout, this, &DeviceProvider::_sendPendingName);
}

QCoro::Task<void> DeviceProvider::registerDevice(FailureReport report)
{
    QPointer<DeviceProvider> self(this);
    // Outlives this holder, which may be gone by the time the answer comes.
    Notifier &notifier = m_notifier;
    setLoading(true);
    const auto done = qScopeGuard([self] {
        if (self)
            self->setLoading(false);
    });
    try {
        const Device device = co_await repo.registerDevice();
        if (self)
            setDevice(device);
    } catch (...) {
        if (report == FailureReport::toast)
            notifier.logError(std::current_exception());
        else
            qDebug().noquote() << "Device registration failed:" << describeError(std::current_exception());
    }
}

void DeviceProvider::updateDeviceName(const QString &name)
{
    // start() on a running timer cancels the pending call and schedules a new one.
    m_pendingName = name;
    m_nameUpdateTimer.start();
}

void DeviceProvider::sendPendingName()
{
    if (!m_nameUpdateTimer.isActive())
        return;
    m_nameUpdateTimer.stop();
    _sendPendingName();
}

void DeviceProvider::_sendPendingName()
{
    startDetached(_sendName(m_pendingName), "DeviceProvider.updateDeviceName");
}

QCoro::Task<void> DeviceProvider::_sendName(QString name)
{
    if (!m_device)
        throw std::logic_error("no device is registered to rename");
    // The held record takes the name at once, without a notification: a failed rename
    // keeps it, so the next one sends it with the other members as last received.
    m_device->name = name;
    QPointer<DeviceProvider> self(this);
    Notifier &notifier = m_notifier;
    try {
        const Device updated = co_await repo.updateDevice(*m_device);
        if (self)
            setDevice(updated);
    } catch (...) {
        notifier.logError(std::current_exception());
    }
}

QCoro::Task<bool> DeviceProvider::checkIfSetOnProduction()
{
    if (!m_device)
        throw std::logic_error("no device is registered");
    QPointer<DeviceProvider> self(this);
    const bool live = co_await repo.getIfDeviceSetOnProduction(m_device->id);
    if (self)
        setLivePayment(live);
    co_return live;
}

void DeviceProvider::setDevice(const Device &device)
{
    if (m_device == device)
        return;
    m_device = device;
    emit deviceChanged();
}

void DeviceProvider::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void DeviceProvider::setLivePayment(bool live)
{
    if (m_isLivePayment == live)
        return;
    m_isLivePayment = live;
    emit isLivePaymentChanged();
}
