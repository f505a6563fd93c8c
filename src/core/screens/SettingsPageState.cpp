#include "screens/SettingsPageState.h"

#include "app/Async.h"
#include "app/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "machines/SerialProvider.h"

#include <QPointer>

#include <functional>

namespace {
// Touches only the process-wide holders after its wait, so it may outlive the screen that
// started it: a lock taken after the screen closed is still the right state for the next opening.
QCoro::Task<void> openSettings(std::function<void()> lockDecided)
{
    auto &registry = ServiceRegistry::instance();
    co_await registry.get<DeviceProvider>().registerDevice();
    // Without a device record the reload fails and the screen stays busy until a later one works.
    startDetached(registry.get<SerialProvider>().loadSerialsFromDB(), "SettingsPage.loadSerialsFromDB");
    registry.get<MyAppAuthProvider>().lockDevice();
    lockDecided();
}
} // namespace

SettingsPageState::SettingsPageState(QObject *parent)
    : QObject(parent),
      m_auth(ServiceRegistry::instance().get<MyAppAuthProvider>()),
      m_devices(ServiceRegistry::instance().get<DeviceProvider>()),
      m_serials(ServiceRegistry::instance().get<SerialProvider>())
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
    connect(&m_devices, &DeviceProvider::deviceChanged, this, &SettingsPageState::deviceActiveChanged);
}

SettingsPageState::~SettingsPageState() { close(); }

bool SettingsPageState::isLocked() const { return m_auth.isLocked(); }
bool SettingsPageState::checkingCode() const { return m_auth.isLoading(); }
bool SettingsPageState::reloading() const { return m_devices.isLoading() || m_serials.loadingSerials(); }
bool SettingsPageState::deviceActive() const { return m_devices.device() && m_devices.device()->active; }

void SettingsPageState::open()
{
    QPointer<SettingsPageState> self(this);
    startDetached(openSettings([self] {
                      if (self)
                          self->lockDecided();
                  }),
                  "SettingsPage.open");
}

void SettingsPageState::lockDecided()
{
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
    if (ServiceRegistry::instance().find<MyAppAuthProvider>() == &m_auth)
        m_auth.lockDevice();
}
