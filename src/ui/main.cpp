#include "GuiClipboard.h"
#include "MemoryUpkeep.h"
#include "OnScreenKeyboard.h"
#include "ScreensShown.h"
#include "SoundEffects.h"
#include "UiEngine.h"

#include "app/AppProvider.h"
#include "app/InactivityReturn.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "app/Setup.h"
#include "base/SystemdNotifier.h"
#include "auth/MyAppAuthProvider.h"
#include "notify/Notifier.h"
#include "update/BuildSettings.h"
#include "update/UpdateProvider.h"
#include "FlSerialPortAccess.h"

#include <QCoroTask>
#include <QDebug>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QtQml/qqmlextensionplugin.h>

#include <exception>

Q_IMPORT_QML_PLUGIN(QuillomatPlugin)

namespace {
// The start-up port listing may fail (no permission, no driver); the window opens all the
// same, with the failure in the log line instead of the list.
QString portListForLog()
{
    try {
        return QLatin1Char('[') + startupPortNames().join(QStringLiteral(", ")) + QLatin1Char(']');
    } catch (const std::exception &error) {
        return QStringLiteral("(listing failed: %1)").arg(QString::fromUtf8(error.what()));
    }
}
} // namespace

int main(int argc, char *argv[])
{
    preferOwnKeyboard();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Quillomat"));
    QGuiApplication::setApplicationVersion(buildVersionText());
    QQuickStyle::setStyle(QStringLiteral("Basic"));

    SoundEffects sounds;
    GuiClipboard clipboard;
    ServiceRegistry &services = ServiceRegistry::instance();
    // Registered before the start-up, which tells what it could not do through it.
    Notifier &notifier = services.registerSingleton(std::make_unique<Notifier>());
    notifier.setSoundPlayer(&sounds);
    notifier.setClipboard(&clipboard);
    setSerialPortAccess(std::make_unique<FlSerialPortAccess>());

    QCoro::waitFor(setupApp());
    // A customer who walked away half-way through an order leaves the console at home.
    InactivityReturn inactivityReturn(mainRouter());
    // An operator who walked away leaves the settings locked, and the console at home.
    inactivityReturn.watchSettings(&services.get<MyAppAuthProvider>());
    qDebug().noquote() << QStringLiteral("All Avaliable Ports:\n ") + portListForLog();

    QQmlApplicationEngine engine;
    prepareUiEngine(engine);
    QObject::connect(&engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
                     Qt::QueuedConnection);
    engine.load(appMainWidgetUrl());
    // The kiosk's screen is the console's: the window fills it, whatever its size or shape. Under the
    // kiosk's service manager (deploy/quillomat.service), say "ready" once the screens show, then keep
    // its watchdog fed from this event loop. Start-up is done by then, so the launcher may trust this
    // build (a new build that never gets here, its screens broken, is rolled back), and so may the
    // update check, which waits for it.
    SystemdNotifier serviceManager;
    MemoryUpkeep memoryUpkeep(engine, mainRouter());
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        window->showFullScreen();
        auto *screens = new ScreensShown(window);
        HealthyStart &healthyStart = services.get<AppProvider>().updateProvider().healthyStart();
        QObject::connect(screens, &ScreensShown::shown, &healthyStart, &HealthyStart::report);
        QObject::connect(screens, &ScreensShown::shown, &serviceManager, &SystemdNotifier::notifyReady);
    }
    return QGuiApplication::exec();
}
