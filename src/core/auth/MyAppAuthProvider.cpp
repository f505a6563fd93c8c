#include "auth/MyAppAuthProvider.h"

#include "device/DeviceProvider.h"
#include "http/HttpManager.h"

#include <QPointer>
#include <QScopeGuard>

MyAppAuthProvider::MyAppAuthProvider(DeviceProvider &devices, HttpManager &http, QObject *parent)
    : QObject(parent), repo(http), m_devices(devices), m_http(http)
{
}

void MyAppAuthProvider::lockDevice()
{
    // A code check still on its way was asked for a screen that is gone now: its answer is dropped.
    ++m_lockCount;
    setLoading(false);
    // A rename typed just before leaving goes out while the token still opens the backend's door.
    m_devices.sendPendingName();
    m_http.updateAuthHeader();
    setLocked(true);
}

QCoro::Task<void> MyAppAuthProvider::authApp(QString code)
{
    QPointer<MyAppAuthProvider> self(this);
    const quint64 askedAt = m_lockCount;
    // Whether the screen this check was typed on is still the one open and unlocked-to-be.
    const auto stillWanted = [self, askedAt] { return self && self->m_lockCount == askedAt; };
    setLoading(true);
    auto clearBusy = qScopeGuard([stillWanted, self] {
        // A lock in between already cleared the flag; a newer check may have raised it since.
        if (stillWanted())
            self->setLoading(false);
    });
    const auto &device = m_devices.device();
    if (!device)
        co_return;
    const QString deviceId = device->id;
    QString token;
    try {
        token = co_await repo.authApp(deviceId, code);
    } catch (const std::exception &) {
        // A wrong code or an unreachable backend leaves the screen locked; the operator may retry.
        co_return;
    }
    if (!stillWanted() || token.isEmpty())
        co_return;
    // The token first: the sections that the unlock builds ask the backend at once.
    m_http.updateAuthHeader(token);
    setLocked(false);
}

void MyAppAuthProvider::setLoading(bool loading)
{
    if (m_isLoading == loading)
        return;
    m_isLoading = loading;
    emit isLoadingChanged();
}

void MyAppAuthProvider::setLocked(bool locked)
{
    if (m_isLocked == locked)
        return;
    m_isLocked = locked;
    emit isLockedChanged();
}
