#include "auth/MyAppAuthProvider.h"

#include "app/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"

#include <QPointer>
#include <QScopeGuard>

bool MyAppAuthProvider::deviceNeedsAuthCode() const
{
    const auto &device = ServiceRegistry::instance().get<DeviceProvider>().device();
    return !device || device->active;
}

void MyAppAuthProvider::lockDevice()
{
    setLoading(false);
    if (!deviceNeedsAuthCode())
        return;
    setLocked(true);
    HttpManager::instance().updateAuthHeader();
}

QCoro::Task<void> MyAppAuthProvider::authApp(QString code)
{
    QPointer<MyAppAuthProvider> self(this);
    setLoading(true);
    auto clearBusy = qScopeGuard([self] {
        if (self)
            self->setLoading(false);
    });
    const auto &device = ServiceRegistry::instance().get<DeviceProvider>().device();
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
    if (!self || token.isEmpty())
        co_return;
    setLocked(false);
    HttpManager::instance().updateAuthHeader(token);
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
