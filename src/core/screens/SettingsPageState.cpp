#include "screens/SettingsPageState.h"

#include "base/Async.h"
#include "base/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "machines/SerialProvider.h"

#include <QPointer>

#include <functional>

namespace {
// Only the registration is awaited here; what follows is the screen's, and only while it is open.
QCoro::Task<void> registerThen(DeviceProvider &devices, std::function<void()> registered)
{
    co_await devices.registerDevice();
    registered();
}
} // namespace

SettingsPageState::SettingsPageState(const ServiceRegistry &services, QObject *parent)
    : SettingsPageState(services.get<MyAppAuthProvider>(), services.get<DeviceProvider>(), services.get<SerialProvider>(),
                        parent)
{
}

SettingsPageState::SettingsPageState(MyAppAuthProvider &auth, DeviceProvider &devices, SerialProvider &serials,
                                     QObject *parent)
    : QObject(parent), m_auth(auth), m_authAlive(&auth), m_devices(devices), m_serials(serials)
{
    connect(&m_auth, &MyAppAuthProvider::isLockedChanged, this, [this] {
        emit isLockedChanged();
        if (!m_opening)
            emit bodyChanged();
    });
    connect(&m_auth, &MyAppAuthProvider::isLoadingChanged, this, &SettingsPageState::checkingCodeChanged);
    connect(&m_devices, &DeviceProvider::isLoadingChanged, this, &SettingsPageState::reloadingChanged);
    connect(&m_serials, &SerialProvider::loadingSerialsChanged, this, [this] {
        emit reloadingChanged();
        endOpeningOnceLoaded();
    });
    connect(&m_devices, &DeviceProvider::deviceChanged, this, &SettingsPageState::deviceChanged);
}

SettingsPageState::~SettingsPageState() { close(); }

bool SettingsPageState::isLocked() const { return m_auth.isLocked(); }
bool SettingsPageState::checkingCode() const { return m_auth.isLoading(); }
bool SettingsPageState::reloading() const { return m_devices.isLoading() || m_serials.loadingSerials(); }
bool SettingsPageState::deviceActive() const { return m_devices.device() && m_devices.device()->active; }
QString SettingsPageState::deviceId() const { return m_devices.device() ? m_devices.device()->id : QString(); }
QString SettingsPageState::deviceName() const { return m_devices.device() ? m_devices.device()->name : QString(); }

void SettingsPageState::open()
{
    QPointer<SettingsPageState> self(this);
    startDetached(registerThen(m_devices, [self] {
                      if (self && !self->m_closed)
                          self->registered();
                  }),
                  "SettingsPage.open");
}

// A registration that ends after its screen closed does nothing more: the closing locked already,
// and a lock now could only lock the next screen, which may have been opened with a code meanwhile.
void SettingsPageState::registered()
{
    // Without a device record the reload fails and the screen stays busy until a later one works.
    startDetached(m_serials.loadSerialsFromDB(), "SettingsPage.loadSerialsFromDB");
    m_auth.lockDevice();
    m_lockDecided = true;
    endOpeningOnceLoaded();
}

// The opening ends with the first machine load after the lock that has come through; a load
// that fails keeps its flag up, so the screen stays busy until a later one succeeds.
void SettingsPageState::endOpeningOnceLoaded()
{
    if (!m_opening || !m_lockDecided || m_serials.loadingSerials())
        return;
    m_opening = false;
    emit busyChanged();
    emit bodyChanged();
}

void SettingsPageState::login(const QString &code)
{
    if (m_auth.isLoading())
        return;
    // What fails is left unsaid on purpose: the form simply stays.
    startDetached(m_auth.authApp(code), "SettingsPage.login");
}

void SettingsPageState::close()
{
    if (m_closed)
        return;
    m_closed = true;
    // The registry is emptied before the holders die at the end of the process.
    if (m_authAlive)
        m_auth.lockDevice();
}
