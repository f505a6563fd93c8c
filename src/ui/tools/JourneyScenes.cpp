#include "JourneyScenes.h"
#include "ShotSupport.h"

#include "Backend.h"
#include "Seed.h"
#include "api/Payments.h"

#include "app/Router.h"
#include "app/ServiceRegistry.h"
#include "device/DeviceInfo.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/Languages.h"
#include "machines/SerialProvider.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderProvider.h"
#include "screens/PageStates.h"

#include <QCoroTask>
#include <QDir>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {
using shots::save;
using shots::wait;

class DemoKiosk : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-screenshots"); }
};

bool waitUntil(const std::function<bool()> &done, int timeoutMs = 8000)
{
    for (int waited = 0; waited < timeoutMs; waited += 50) {
        if (done())
            return true;
        wait(50);
    }
    return done();
}

QQuickItem *find(QQuickWindow *window, const QString &name)
{
    // Dialogs live in the window's overlay: search from the topmost item, which holds both
    // (the content item has no parent in some windows).
    QQuickItem *root = window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    for (QQuickItem *top : root->childItems()) {
        if (top->objectName() == name && top->isVisible())
            return top;
        for (QQuickItem *item : top->findChildren<QQuickItem *>(name))
            if (item->isVisible())
                return item;
    }
    return nullptr;
}

} // namespace

struct JourneyScenes::Private
{
    QTemporaryDir dir;
    std::unique_ptr<Backend> backend;
};

JourneyScenes::JourneyScenes() : d(new Private)
{
    BackendOptions options;
    options.databasePath = d->dir.filePath(QStringLiteral("demo.sqlite"));
    d->backend = std::make_unique<Backend>(options);
    d->backend->listen(0);
    seedDemo(*d->backend);
    HttpManager::instance().setBaseUrl(QUrl(d->backend->baseUrl()));
    setPlatformDeviceInfo(std::make_unique<DemoKiosk>());

    auto &registry = ServiceRegistry::instance();
    auto &devices = registry.registerSingleton(std::make_unique<DeviceProvider>());
    auto &serials = registry.registerSingleton(std::make_unique<SerialProvider>());
    QCoro::waitFor(devices.registerDevice());
    QCoro::waitFor(serials.loadSerialsFromDB());
}

JourneyScenes::~JourneyScenes() { delete d; }

bool JourneyScenes::render(QQuickWindow *window, const QString &folder, int language, const QString &suffix)
{
    bool ok = true;
    const auto shot = [&](const char *name) { ok &= save(window, folder, QLatin1String(name) + suffix); };
    // The automatic start stays out of the way; a failed start shows its apology soon.
    JourneyTimings::current().autoStartMs = 60000;
    JourneyTimings::current().startFailureNoticeMs = 300;

    mainRouter().reset();
    navigateToMachinesPage(Languages(language));
    wait(2500);
    shot("machines");

    const auto machines = ServiceRegistry::instance().get<SerialProvider>().getAvailableSerialDevices();
    if (machines.isEmpty())
        return false;
    navigateToMachineStartingModes(machines.first());
    wait(1500);
    shot("modes");

    OrderProvider *order = pageStates().orderProvider();
    if (!order)
        return false;
    order->chooseMode(0);
    ok &= waitUntil([&] { return order->hasOrder() && !order->isCreatingOrder(); });
    wait(800);
    if (QQuickItem *name = find(window, QStringLiteral("fullNameField")))
        name->setProperty("text", QStringLiteral("Lina Morel"));
    if (QQuickItem *phone = find(window, QStringLiteral("phoneField")))
        phone->setProperty("text", QStringLiteral("+212600000001"));
    wait(300);
    shot("contact");

    if (QQuickItem *page = find(window, QStringLiteral("contactPage")))
        QMetaObject::invokeMethod(page, "askUserNumber");
    wait(600);
    if (QQuickItem *number = find(window, QStringLiteral("userNumberField")))
        number->setProperty("text", QStringLiteral("100200"));
    wait(300);
    shot("user-number");
    if (QObject *dialog = window->contentItem()->findChild<QObject *>(QStringLiteral("dialogCard")))
        QMetaObject::invokeMethod(dialog, "close");
    wait(400);

    navigateToCloseTheDoorPage();
    wait(1500);
    shot("door");

    navigateToPaymentPage();
    ok &= waitUntil([&] { return order->hasPriceCategory() && !order->isLoadingPrice(); });
    wait(1200);
    shot("payment");

    if (QQuickItem *page = find(window, QStringLiteral("paymentPage")))
        QMetaObject::invokeMethod(page, "showPaymentQrCode");
    wait(800);
    shot("qr");

    // The phone pays; the console follows on its own.
    const OrderRow row = d->backend->requireOrder(order->orderPtr()->id);
    d->backend->store().transaction([&] { changePayment(*d->backend, row, PaymentChange::pay); });
    ok &= waitUntil([] { return mainRouter().locationRouterOriginal() == RoutesEx::getRoute(Routes::paymentCompletePage); });
    wait(2200);
    shot("completion");

    // The demo machines have no serial line here: the start fails, and the apology follows.
    if (QQuickItem *start = find(window, QStringLiteral("startNowButton")))
        QMetaObject::invokeMethod(start, "clicked");
    ok &= waitUntil([&] { return find(window, QStringLiteral("startFailedText")) != nullptr; });
    wait(800);
    shot("apology");

    mainRouter().go(RoutesEx::getRoute(Routes::home));
    wait(1500);
    JourneyTimings::reset();
    return ok;
}
