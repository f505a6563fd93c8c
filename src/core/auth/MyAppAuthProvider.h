#pragma once

#include "auth/AuthRepo.h"

#include <QCoroTask>
#include <QObject>

class DeviceProvider;
class HttpManager;

// The settings lock. Every device asks for its access code, an inactive one too: the settings
// start machines and paid orders, and "inactive" is only what the backend (or whoever rewrote its
// answer) says. The token the backend answers is carried by every request while the settings
// are open.
class MyAppAuthProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
public:
    // The device whose code is asked and the client whose bearer header the token sets; both
    // outlive this holder.
    MyAppAuthProvider(DeviceProvider &devices, HttpManager &http, QObject *parent = nullptr);

    bool isLoading() const { return m_isLoading; }
    bool isLocked() const { return m_isLocked; }

    // Sends a rename still waiting for its delay, drops the bearer token, and locks again. Never
    // unlocks; a code check still on its way can no longer unlock.
    Q_INVOKABLE void lockDevice();
    // Checks the code at the backend; a non-empty token unlocks unless the settings were locked
    // meanwhile. A refusal changes nothing.
    QCoro::Task<void> authApp(QString code);

    AuthRepo repo;

signals:
    void isLoadingChanged();
    void isLockedChanged();

private:
    void setLoading(bool loading);
    void setLocked(bool locked);

    DeviceProvider &m_devices;
    HttpManager &m_http;
    bool m_isLoading = false;
    bool m_isLocked = false;
    quint64 m_lockCount = 0; // locks so far: tells a check's answer whether it came too late
};
