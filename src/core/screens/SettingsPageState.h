#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

class DeviceProvider;
class MyAppAuthProvider;
class SerialProvider;
class ServiceRegistry;

// The settings screen while it is on the root navigator: it registers the device and reloads
// the machines when it opens, takes the lock as soon as the registration is done, checks the
// access code, and takes the lock again when it closes (which also drops the bearer token).
//
// The screen's body follows its own opening only: until this opening has decided the lock, it
// shows neither the form nor the sections (a section built early would ask the backend without
// the token); once open, a later reload (the periodic one, a machine start) never takes the
// body away, so a half-typed code or field and the scroll position stay.
class SettingsPageState : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLocked READ isLocked NOTIFY isLockedChanged)
    // A code is being checked: Enter is refused meanwhile.
    Q_PROPERTY(bool checkingCode READ checkingCode NOTIFY checkingCodeChanged)
    // The screen's own opening runs: registration, lock, and a machine load that came through.
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    // Any registration or machine reload runs, this screen's or a later one.
    Q_PROPERTY(bool reloading READ reloading NOTIFY reloadingChanged)
    // What the body shows once the opening is done; both false meanwhile.
    Q_PROPERTY(bool showCodeForm READ showCodeForm NOTIFY bodyChanged)
    Q_PROPERTY(bool showSections READ showSections NOTIFY bodyChanged)
    // The device as the backend knows it: what an operator needs to activate an inactive one,
    // shown above its code form.
    Q_PROPERTY(bool deviceActive READ deviceActive NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceId READ deviceId NOTIFY deviceChanged)
    Q_PROPERTY(QString deviceName READ deviceName NOTIFY deviceChanged)

public:
    // With the holders of that registry, looked up here once.
    explicit SettingsPageState(const ServiceRegistry &services, QObject *parent = nullptr);
    SettingsPageState(MyAppAuthProvider &auth, DeviceProvider &devices, SerialProvider &serials,
                      QObject *parent = nullptr);
    ~SettingsPageState() override;

    bool isLocked() const;
    bool checkingCode() const;
    bool busy() const { return m_opening; }
    bool reloading() const;
    bool showCodeForm() const { return !m_opening && isLocked(); }
    bool showSections() const { return !m_opening && !isLocked(); }
    bool deviceActive() const;
    QString deviceId() const;
    QString deviceName() const;

    // The screen opened: registration first, then the machine reload and the lock.
    Q_INVOKABLE void open();
    // Sends the code typed in the form (the form forgets it at once); ignored while a check runs.
    Q_INVOKABLE void login(const QString &code);
    // The screen left the navigator. Called once; the destructor calls it if nobody did.
    Q_INVOKABLE void close();

signals:
    void isLockedChanged();
    void checkingCodeChanged();
    void busyChanged();
    void reloadingChanged();
    void bodyChanged();
    void deviceChanged();

private:
    void registered();
    void endOpeningOnceLoaded();

    MyAppAuthProvider &m_auth;
    // Gone when the registry was emptied before this screen died (the end of the process).
    QPointer<MyAppAuthProvider> m_authAlive;
    DeviceProvider &m_devices;
    SerialProvider &m_serials;
    // From creation, before open() is even called: the body must not build sections meanwhile.
    bool m_opening = true;
    bool m_lockDecided = false;
    bool m_closed = false;
};
