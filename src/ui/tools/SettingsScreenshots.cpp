#include "SettingsScreenshots.h"
#include "ShotSupport.h"

#include "FakeHttpServer.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialProvider.h"
#include "orders/PaidOrders.h"
#include "notify/Notifier.h"
#include "orders/JourneyTimings.h"

#include <QCoroTask>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>

namespace {
using shots::findVisible;
using shots::save;
using shots::saveArea;
using shots::saveWithKeyboard;
using shots::wait;

Json washer()
{
    return Json::parse(R"({"id":"s1","deviceId":"dev-1","status":"idle","bude":"9600","serialPort":"/dev/ttyUSB0",
        "serialName":"Washer 1","active":true,"modes":[
        {"name":[{"name":"Hot wash","language":"en"},{"name":"غسيل ساخن","language":"ar"}],"startingValue":1},
        {"name":[{"name":"Cold wash","language":"en"}],"startingValue":2}]})");
}
// The operator's recent orders: one of each outcome, paid over the last days.
void holdRecentOrders(const QString &journalPath)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 minute = 60 * 1000;
    auto entry = [&](const char *number, qint64 startingValue, qint64 minutesAgo, PaidOrderOutcome outcome) {
        OrderObject order;
        order.id = QStringLiteral("o-") + QString::fromLatin1(number);
        order.orderNumber = QString::fromLatin1(number);
        order.serialId = QStringLiteral("s1");
        order.serialName = QStringLiteral("Washer 1");
        order.startingModeValue = startingValue;
        order.paymentStatus = QStringLiteral("paid");
        return PaidOrderEntry{order, now - minutesAgo * minute, outcome};
    };
    PaidOrderJournal(journalPath).save({entry("1040", 2, 3 * 24 * 60, PaidOrderOutcome::started),
                                        entry("1057", 1, 26 * 60, PaidOrderOutcome::startFailed),
                                        entry("1063", 2, 95, PaidOrderOutcome::launching),
                                        entry("1064", 1, 12, PaidOrderOutcome::notStarted),
                                        entry("1066", 2, 7, PaidOrderOutcome::startFailed),
                                        entry("1065", 1, 4, PaidOrderOutcome::started)});
    auto &registry = ServiceRegistry::instance();
    static std::unique_ptr<PaidOrders> earlier = registry.take<PaidOrders>();
    registry.registerSingleton(std::make_unique<PaidOrders>(PaidOrderJournal(journalPath), registry, JourneyTimings::current()))
        .resume();
}
} // namespace

bool shootSettings(QQuickWindow *window, Router &router, const QString &folder, LanguageProvider &languages,
                   const QList<std::pair<Languages, QString>> &passes)
{
    FakeHttpServer backend;
    backend.script("POST", "/devices/register", ScriptedAnswer::json(200, Json::parse(R"({"id":"dev-1","name":"Laundry front",
        "localName":"Rue Haute 12","localId":"l-3","active":true})")));
    backend.script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, Json::array({washer()})));
    backend.script("GET", "/devices/dev-1/is-live-payment", ScriptedAnswer::json(200, Json{{"livePayment", true}}));
    backend.script("GET", "/devices/dev-1/auth", ScriptedAnswer::text(200, "picture-token"));
    auto &registry = ServiceRegistry::instance();
    HttpManager &http = registry.findOrMake<HttpManager>();
    Notifier &notifier = registry.findOrMake<Notifier>();
    http.setBaseUrl(backend.baseUrl());
    setSerialPortAccess(std::make_unique<shots::PictureOnlyPorts>(
        QStringList{QStringLiteral("/dev/ttyUSB0"), QStringLiteral("/dev/ttyUSB1")}));
    // The journey's scenes may have registered their own against another backend: set them
    // aside (alive, views may still point at them) and register this backend's.
    static std::unique_ptr<DeviceProvider> earlierDevice = registry.take<DeviceProvider>();
    static std::unique_ptr<SerialProvider> earlierSerials = registry.take<SerialProvider>();
    static std::unique_ptr<MyAppAuthProvider> earlierAuth = registry.take<MyAppAuthProvider>();
    auto &devices = registry.registerSingleton(std::make_unique<DeviceProvider>(http, notifier));
    auto &serials = registry.registerSingleton(std::make_unique<SerialProvider>(http, notifier, &devices));
    auto &auth = registry.registerSingleton(std::make_unique<MyAppAuthProvider>(devices, http));
    QCoro::waitFor(serials.loadConnecedDevices());

    QTemporaryDir journalFolder;
    holdRecentOrders(journalFolder.filePath(QString::fromLatin1(PaidOrderJournal::kFileName)));

    const auto shootIn = [&](const QString &suffix) {
        bool ok = true;
        // A device the backend calls inactive: who it is, above the same code form.
        backend.script("POST", "/devices/register", ScriptedAnswer::json(200, Json::parse(R"({"id":"dev-1","name":"Laundry front",
            "localName":"Rue Haute 12","localId":"l-3","active":false})")));
        router.toSettings();
        wait(2500);
        ok &= save(window, folder, QStringLiteral("settings-inactive") + suffix);
        router.back();
        wait(800);
        backend.script("POST", "/devices/register", ScriptedAnswer::json(200, Json::parse(R"({"id":"dev-1","name":"Laundry front",
            "localName":"Rue Haute 12","localId":"l-3","active":true})")));

        router.toSettings();
        wait(2500);
        ok &= save(window, folder, QStringLiteral("settings-locked") + suffix);
        // The operator taps the code field: the digit pad, the field still empty.
        ok &= saveWithKeyboard(window, QStringLiteral("accessCodeField"), folder, QStringLiteral("settings-locked-keyboard") + suffix);

        // The code goes straight to the lock holder: no code is ever typed into a picture.
        QCoro::waitFor(auth.authApp(QStringLiteral("demo")));
        wait(2000);
        QQuickItem *sections = findVisible(window, QStringLiteral("settingsSections"));
        if (!sections)
            return false;
        // The device section from the top of the screen; each later one scrolled into view and cut
        // out: the list is barely taller than the window, so whole windows would all look alike.
        for (const char *section : {"device", "launch", "serials", "process"}) {
            const QString name = QString::fromLatin1(section);
            QMetaObject::invokeMethod(sections, "scrollToSection", Q_ARG(QString, name));
            wait(600);
            if (name == QLatin1String("device")) {
                ok &= save(window, folder, QStringLiteral("settings-device") + suffix);
                continue;
            }
            if (name == QLatin1String("process")) {
                if (QQuickItem *command = findVisible(window, QStringLiteral("processInput")))
                    command->setProperty("text", QStringLiteral("echo hello"));
                wait(100);
            }
            QVariant area;
            QMetaObject::invokeMethod(sections, "sectionArea", Q_RETURN_ARG(QVariant, area), Q_ARG(QString, name));
            ok &= saveArea(window, area.toRectF(), folder, QStringLiteral("settings-") + name + suffix);
        }

        QMetaObject::invokeMethod(sections, "scrollToSection", Q_ARG(QString, QStringLiteral("orders")));
        wait(600);
        ok &= save(window, folder, QStringLiteral("settings-orders") + suffix);

        QMetaObject::invokeMethod(sections, "scrollToSection", Q_ARG(QString, QStringLiteral("serials")));
        QQuickItem *edit = findVisible(window, QStringLiteral("editMachine"));
        if (!edit)
            return false;
        QMetaObject::invokeMethod(edit, "clicked");
        wait(1200);
        ok &= save(window, folder, QStringLiteral("settings-machine-editor") + suffix);

        QQuickItem *tile = findVisible(window, QStringLiteral("modeTile"));
        if (!tile)
            return false;
        QMetaObject::invokeMethod(tile, "openEditor");
        wait(1200);
        ok &= save(window, folder, QStringLiteral("settings-mode-dialog") + suffix);

        router.back();
        wait(800);

        // After a restart: the paid order that had not started waits for its customer's press.
        if (const QList<OrderObject> unstarted = PaidOrders::in(registry, JourneyTimings::current()).ordersToOfferAgain(); !unstarted.isEmpty()) {
            router.toPaidOrderAgain(unstarted.first());
            wait(2500);
            ok &= save(window, folder, QStringLiteral("completion-after-restart") + suffix);
            router.home();
            wait(800);
        }
        return ok;
    };
    bool ok = true;
    for (const auto &[language, suffix] : passes) {
        QCoro::waitFor(languages.setLanguage(language));
        wait(2000);
        ok &= shootIn(suffix);
    }
    setSerialPortAccess(nullptr);
    return ok;
}
