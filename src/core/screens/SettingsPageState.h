#pragma once

#include <QObject>
#include <QString>

class DeviceProvider;
class MyAppAuthProvider;
class SerialProvider;

// The settings screen while it is on the root navigator: it registers the device and reloads
// the machines when it opens, takes the lock as soon as the registration is done, checks the
// access code, and takes the lock again when it closes (which also drops the bearer token).
class SettingsPageState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    // A code is being checked: Enter is refused meanwhile.
    Q_PROPERTY(bool checkingCode READ checkingCode NOTIFY checkingCodeChanged)
    // The registration or the machine reload is running.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool deviceActive READ deviceActive NOTIFY deviceActiveChanged)

public:
    // Takes the holders from the service registry.
    explicit SettingsPageState(QObject *parent = nullptr);
    ~SettingsPageState() override;

    bool isLocked() const;
    bool checkingCode() const;
    bool busy() const;
    bool deviceActive() const;

    // The screen opened: registration first, then the machine reload and the lock.
    Q_INVOKABLE void open();
    // Sends the code typed in the form; ignored while a check runs.
    Q_INVOKABLE void login(const QString &code);
    // The screen left the navigator. Called once; the destructor calls it if nobody did.
    Q_INVOKABLE void close();

signals:
    void isLockedChanged();
    void checkingCodeChanged();
    void busyChanged();
    void deviceActiveChanged();

private:
    MyAppAuthProvider &m_auth;
    DeviceProvider &m_devices;
    SerialProvider &m_serials;
    bool m_closed = false;
};
