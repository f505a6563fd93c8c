#include "app/Setup.h"

#include "app/AppProvider.h"
#include "base/Async.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "machines/LaunchActivity.h"
#include "machines/SerialPortAccess.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "screens/ConsoleQuiet.h"
#include "screens/PageStates.h"
#include "orders/IdleReports.h"
#include "orders/JourneyTimings.h"
#include "orders/PaidOrders.h"
#include "orders/PendingOrders.h"
#include "orders/ResumeOrders.h"
#include "update/SelfUpdateSetup.h"
#include "update/UpdateProvider.h"

#include <QCoroTimer>
#include <QPointer>
#include <QStringList>

#include <chrono>
#include <exception>

namespace {

// The machine list belongs to the registered device, so it loads once registration has
// answered; the ten-minute reload starts only after a load that worked. A backend that is
// away at boot must not leave the customers on a loading screen until an operator opens the
// settings: both steps are tried again until each has worked once. Only the first failed
// registration is shown; later ones go to the debug console.
QCoro::Task<void> registerThenLoadMachines(DeviceProvider *devices, SerialProvider *serials, int retryMs)
{
    QPointer<DeviceProvider> deviceGuard(devices);
    QPointer<SerialProvider> guard(serials);
    auto report = DeviceProvider::FailureReport::toast;
    for (;;) {
        if (!devices->hasDevice()) {
            co_await devices->registerDevice(report);
            report = DeviceProvider::FailureReport::debugConsole;
            if (!guard || !deviceGuard)
                co_return;
        }
        std::exception_ptr failure;
        try {
            co_await serials->loadSerialsFromDB();
        } catch (...) {
            failure = std::current_exception();
        }
        if (!guard || !deviceGuard)
            co_return;
        if (!failure)
            break;
        qDebug().noquote() << QStringLiteral("Loading the machines failed, trying again in %1 s:").arg(retryMs / 1000.0)
                           << describeError(failure);
        co_await QCoro::sleepFor(std::chrono::milliseconds(retryMs));
        if (!guard || !deviceGuard)
            co_return;
    }
    serials->initCnecingStatusWatcher();
}

} // namespace

QCoro::Task<void> setupApp(SetupIntervals intervals)
{
    // A desktop kiosk has no orientation sensor to lock; the window stays as the screen is mounted.

    auto &registry = ServiceRegistry::instance();
    // The toasts and the backend's client: those a caller registered first (the window, with its
    // sounds and clipboard; a test, pointed at its own server), else new ones. The notifier
    // before the client, so that it outlives the requests the client cancels as it goes.
    Notifier &notifier = registry.findOrMake<Notifier>();
    HttpManager &http = registry.findOrMake<HttpManager>();

    // Constructed in this order: the update holder is handed to the application holder,
    // which alone keeps it.
    auto device = std::make_unique<DeviceProvider>(http, notifier);
    auto auth = std::make_unique<MyAppAuthProvider>(*device, http);
    auto language = std::make_unique<LanguageProvider>();
    // The screens of the process: the router and the holders of its pages.
    Router &router = mainRouter();
    auto update = std::make_unique<UpdateProvider>(makeSelfUpdater());
    update->setQuietShop(std::make_unique<ConsoleQuiet>(router, pageStates(), LaunchActivity::instance()));
    auto app = std::make_unique<AppProvider>(http, std::move(update));
    auto theme = std::make_unique<MyThemeModeProvider>();
    auto serial = std::make_unique<SerialProvider>(http, notifier, device.get());
    serial->setStatusWatchInterval(intervals.machineReloadMs);

    registry.registerSingleton(std::move(auth));
    auto &languageProvider = registry.registerSingleton(std::move(language));
    router.setLanguageProvider(&languageProvider);
    auto &appProvider = registry.registerSingleton(std::move(app));
    registry.registerSingleton(std::move(theme));
    auto &serialProvider = registry.registerSingleton(std::move(serial));
    auto &deviceProvider = registry.registerSingleton(std::move(device));

    startDetached(serialProvider.loadConfig(), "loading the launch configuration");
    // Sets the backend address synchronously before anything below can send a request.
    // The check waits for this build's healthy start, reported once its screens show.
    appProvider.updateProvider().setHealthyStart(healthyStartOfRunningBuild());
    startDetached(appProvider.init(), "checking for updates");
    // The idle reports a previous run still owed the backend, now that it has an address.
    IdleReports &idleReports = IdleReports::in(registry);
    idleReports.setRetryInterval(intervals.idleReportRetryMs);
    // The machines it still owes reports for are busy on the console's word, before any list loads.
    serialProvider.setBusyMachines(&idleReports);
    // A paid order a previous run did not start is offered to whoever is at the screen, who
    // confirms the door with the start button; nothing starts on its own.
    const JourneyTimings &timings = JourneyTimings::current();
    const QList<OrderObject> unstarted =
        resumeOrders(idleReports, PaidOrders::in(registry, timings), PendingOrders::in(registry, timings));
    if (!unstarted.isEmpty())
        router.toPaidOrderAgain(unstarted.first());
    co_await languageProvider.init();
    serialProvider.autoRefresh();
    startDetached(registerThenLoadMachines(&deviceProvider, &serialProvider, intervals.retryMs), "loading the machines");
    startDetached(serialProvider.loadConnecedDevices(), "listing serial ports");
}

QStringList startupPortNames()
{
    SerialPortAccess *access = serialPortAccess();
    return access ? access->getAllAvailablePorts() : QStringList();
}
