#include "app/Setup.h"

#include "app/AppProvider.h"
#include "app/Async.h"
#include "app/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialPortAccess.h"
#include "machines/SerialProvider.h"
#include "update/SelfUpdateSetup.h"
#include "update/UpdateProvider.h"

#include <QPointer>
#include <QStringList>

namespace {

// The machine list belongs to the registered device, so it loads once registration has
// answered; the ten-minute reload starts only after a load that worked.
QCoro::Task<void> registerThenLoadMachines(DeviceProvider *devices, SerialProvider *serials)
{
    QPointer<SerialProvider> guard(serials);
    co_await devices->registerDevice();
    if (!guard)
        co_return;
    co_await serials->loadSerialsFromDB();
    if (guard)
        serials->initCnecingStatusWatcher();
}

} // namespace

QCoro::Task<void> setupApp()
{
    // A desktop kiosk has no orientation sensor to lock; the window stays as the screen is mounted.

    // Constructed in this order: the update holder is handed to the application holder,
    // which alone keeps it.
    auto auth = std::make_unique<MyAppAuthProvider>();
    auto language = std::make_unique<LanguageProvider>();
    auto update = std::make_unique<UpdateProvider>(makeSelfUpdater());
    auto app = std::make_unique<AppProvider>(std::move(update));
    auto theme = std::make_unique<MyThemeModeProvider>();
    auto serial = std::make_unique<SerialProvider>();
    auto device = std::make_unique<DeviceProvider>();

    auto &registry = ServiceRegistry::instance();
    registry.registerSingleton(std::move(auth));
    auto &languageProvider = registry.registerSingleton(std::move(language));
    auto &appProvider = registry.registerSingleton(std::move(app));
    registry.registerSingleton(std::move(theme));
    auto &serialProvider = registry.registerSingleton(std::move(serial));
    auto &deviceProvider = registry.registerSingleton(std::move(device));

    startDetached(serialProvider.loadConfig(), "loading the launch configuration");
    // Sets the backend address synchronously before anything below can send a request.
    startDetached(appProvider.init(), "checking for updates");
    co_await languageProvider.init();
    serialProvider.autoRefresh();
    startDetached(registerThenLoadMachines(&deviceProvider, &serialProvider), "loading the machines");
    startDetached(serialProvider.loadConnecedDevices(), "listing serial ports");
}

QStringList startupPortNames()
{
    SerialPortAccess *access = serialPortAccess();
    return access ? access->getAllAvailablePorts() : QStringList();
}
