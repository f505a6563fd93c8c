#include "JourneyScenes.h"
#include "ShotSupport.h"

#include "Backend.h"
#include "Seed.h"
#include "api/Payments.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceInfo.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/Languages.h"
#include "machines/SerialPortAccess.h"
#include "machines/SerialProvider.h"
#include "orders/JourneyTimings.h"
#include "orders/OrderProvider.h"
#include "screens/PageStates.h"
#include "notify/Notifier.h"

#include <QCoroTask>
#include <QDir>
#include <QPointer>
#include <QScopeGuard>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

namespace {
using shots::findVisible;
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

// A step that did not happen ends the journey: the pictures after it would show the wrong screen.
bool need(bool happened, const char *what)
{
    if (!happened)
        qWarning().noquote() << "Journey pictures stopped:" << what;
    return happened;
}

bool onRoute(const Router &router, Routes route)
{
    return router.locationRouterOriginal() == RoutesEx::getRoute(route);
}

} // namespace

struct JourneyScenes::Private
{
    QTemporaryDir dir;
    std::unique_ptr<Backend> backend;
    SerialProvider *serials = nullptr; // the registry's, as long as the process
};

JourneyScenes::JourneyScenes() : d(new Private)
{
    BackendOptions options;
    options.databasePath = d->dir.filePath(QStringLiteral("demo.sqlite"));
    d->backend = std::make_unique<Backend>(options);
    d->backend->listen(0);
    seedDemo(*d->backend);
    auto &registry = ServiceRegistry::instance();
    HttpManager &http = registry.findOrMake<HttpManager>();
    Notifier &notifier = registry.findOrMake<Notifier>();
    http.setBaseUrl(QUrl(d->backend->baseUrl()));
    setPlatformDeviceInfo(std::make_unique<DemoKiosk>());

    auto &devices = registry.registerSingleton(std::make_unique<DeviceProvider>(http, notifier));
    d->serials = &registry.registerSingleton(std::make_unique<SerialProvider>(http, notifier, &devices));
    QCoro::waitFor(devices.registerDevice());
    QCoro::waitFor(d->serials->loadSerialsFromDB());
}

JourneyScenes::~JourneyScenes() { delete d; }

bool JourneyScenes::render(QQuickWindow *window, Router &router, PageStates &pages, const QString &folder, int language,
                           const QString &suffix)
{
    bool ok = true;
    const auto shot = [&](const char *name) { ok &= save(window, folder, QLatin1String(name) + suffix); };
    // Only the screens are real here: every screen is reached by the router's named calls and the
    // holders' own operations, never by a tap, and no machine line is ever written to.
    setSerialPortAccess(std::make_unique<shots::PictureOnlyPorts>());
    const auto restore = qScopeGuard([] {
        setSerialPortAccess(nullptr);
        JourneyTimings::reset();
    });
    // A failed start shows its apology without the customer's 4 s wait.
    JourneyTimings::current().startFailureNoticeMs = 500;

    router.home();
    wait(800);
    router.toMachines(Languages(language));
    if (!need(waitUntil([&] { return findVisible(window, QStringLiteral("machineTile")) != nullptr; }), "no machine tiles"))
        return false;
    wait(2000); // the staggered entrance
    shot("machines");

    const auto machines = d->serials->getAvailableSerialDevices();
    if (!need(!machines.isEmpty(), "no machines in the demo"))
        return false;
    router.toStartingModes(machines.first().toJson());
    QPointer<OrderProvider> order = pages.orderProvider();
    if (!need(order && waitUntil([&] { return findVisible(window, QStringLiteral("modeTile")) != nullptr; }),
              "no mode tiles"))
        return false;
    wait(1500);
    shot("modes");

    // Contact: the order is created as the screen opens; the customer gives the user number
    // of the app account and the backend fills in the rest.
    order->chooseMode(0);
    if (!need(waitUntil([&] { return order && order->hasOrder() && !order->isCreatingOrder(); }), "no order"))
        return false;
    wait(800);
    QQuickItem *contact = findVisible(window, QStringLiteral("contactPage"));
    if (!need(contact, "no contact screen"))
        return false;
    QMetaObject::invokeMethod(contact, "askUserNumber");
    QQuickItem *number = nullptr;
    if (!need(waitUntil([&] { return (number = findVisible(window, QStringLiteral("userNumberField"))) != nullptr; }),
              "no user number dialog"))
        return false;
    number->setProperty("text", QStringLiteral("100200"));
    QMetaObject::invokeMethod(number, "edited", Q_ARG(QString, QStringLiteral("100200")));
    wait(800);
    shot("user-number");
    if (QQuickItem *proceed = findVisible(window, QStringLiteral("userNumberContinue")))
        QMetaObject::invokeMethod(proceed, "clicked");
    if (!need(waitUntil([&] {
                  QQuickItem *name = findVisible(window, QStringLiteral("fullNameField"));
                  return order && !order->isLoadingUserNumber() && name && !name->property("text").toString().isEmpty();
              }),
              "the user number filled nothing"))
        return false;
    wait(800);
    shot("contact");
    // The customer taps the name: the keyboard rises in the language's layout.
    ok &= shots::saveWithKeyboard(window, QStringLiteral("fullNameField"), folder, QStringLiteral("contact-keyboard") + suffix);

    router.toCloseTheDoor();
    wait(1800);
    shot("door");

    router.toPayment();
    if (!need(waitUntil([&] { return order && order->hasPriceCategory() && !order->isLoadingPrice(); }), "no price"))
        return false;
    wait(1200);
    shot("payment");

    QQuickItem *payment = findVisible(window, QStringLiteral("paymentPage"));
    if (!need(payment, "no payment screen"))
        return false;
    QMetaObject::invokeMethod(payment, "showPaymentQrCode");
    wait(1000);
    shot("qr");

    // The phone pays; the console follows on its own at its next poll.
    const QString orderId = order->orderPtr()->id;
    d->backend->store().transaction([&] { changePayment(*d->backend, d->backend->requireOrder(orderId), PaymentChange::pay); });
    if (!need(waitUntil([&] { return onRoute(router, Routes::PaymentCompletePage); }), "the paid order did not complete"))
        return false;
    wait(2500);
    shot("completion");

    // The demo machines have no line here: the start fails, and the apology follows.
    QQuickItem *start = findVisible(window, QStringLiteral("startNowButton"));
    if (!need(start, "no start button"))
        return false;
    QMetaObject::invokeMethod(start, "clicked");
    if (!need(waitUntil([&] { return findVisible(window, QStringLiteral("startFailedText")) != nullptr; }), "no apology"))
        return false;
    wait(1000);
    shot("apology");

    router.home();
    wait(1500);
    return ok;
}
