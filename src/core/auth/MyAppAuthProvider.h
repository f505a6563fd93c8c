#pragma once

#include "auth/AuthRepo.h"

#include <QCoroTask>
#include <QObject>

// The settings lock. An active device (or one not yet known) asks for its access code; the
// token the backend answers is carried by every request while the settings are open.
class MyAppAuthProvider : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
public:
    using QObject::QObject;

    bool isLoading() const { return m_isLoading; }
    bool isLocked() const { return m_isLocked; }
    bool deviceNeedsAuthCode() const;

    // Locks again when the device needs a code, and drops the bearer token. Never unlocks.
    Q_INVOKABLE void lockDevice();
    // Checks the code at the backend; a non-empty token unlocks. A refusal changes nothing.
    QCoro::Task<void> authApp(QString code);

    AuthRepo repo;

signals:
    void isLoadingChanged();
    void isLockedChanged();

private:
    void setLoading(bool loading);
    void setLocked(bool locked);

    bool m_isLoading = false;
    bool m_isLocked = false;
};
