// The console as a process of its own, so an end-to-end test can kill it (SIGKILL) at a chosen
// step and start it again: the same start-up sequence and window as the kiosk, against the
// backend and preference folder the test names, with the waits the test chooses.
//   console_child <preference folder> <backend url> <auto-start ms> <minute ms> [<paid order JSON>]
// With an order it goes to the completion page as the payment follow-up does once the order
// reads paid. It prints "location <path>" at every move; a line "press <objectName>" on its
// standard input clicks that visible item.
#include "ConsoleServices.h"
#include "FlSerialPortAccess.h"
#include "UiEngine.h"
#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "app/Setup.h"
#include "device/DeviceInfo.h"
#include "http/HttpManager.h"
#include "orders/JourneyTimings.h"
#include "records/OrderObject.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSocketNotifier>
#include <QtQml/qqmlextensionplugin.h>

#include <cstdio>
#include <unistd.h>

Q_IMPORT_QML_PLUGIN(QuillomatPlugin)

namespace {
class KioskGuid : public PlatformDeviceInfo
{
public:
    std::optional<QString> systemGuid() const override { return QStringLiteral("GUID-e2e-kiosk"); }
};

QQuickItem *findVisible(QQuickItem *item, const QString &name)
{
    if (!item || !item->isVisible())
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem *child : item->childItems()) {
        if (QQuickItem *found = findVisible(child, name))
            return found;
    }
    return nullptr;
}

void say(const QByteArray &line)
{
    std::fputs((line + '\n').constData(), stdout);
    std::fflush(stdout);
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 5)
        return 2;
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    setPreferences(std::make_unique<SettingsPreferenceStore>(QDir(args[1]).filePath(QStringLiteral("prefs.ini"))));
    setPlatformDeviceInfo(std::make_unique<KioskGuid>());
    setSerialPortAccess(std::make_unique<FlSerialPortAccess>());
    consoleHttp().setBaseHostUrl(QUrl(args[2]));
    consoleHttp().setTransferTimeout(1500);
    JourneyTimings::current().autoStartMs = args[3].toInt();
    JourneyTimings::current().minuteMs = args[4].toInt();

    QObject::connect(&mainRouter(), &Router::stackAboutToChange, &app, [] {
        // Told once the move is done: the signal comes just before it.
        QMetaObject::invokeMethod(qApp, [] { say("location " + mainRouter().locationRouterOriginal().toUtf8()); },
                                  Qt::QueuedConnection);
    });
    QCoro::waitFor(setupApp({.retryMs = 1000, .machineReloadMs = 3600000, .idleReportRetryMs = 500}));
    if (args.size() > 5)
        mainRouter().toOrderComplete(OrderObject::fromJson(args[5]));

    QQmlApplicationEngine engine;
    prepareUiEngine(engine);
    engine.load(appMainWidgetUrl());
    auto *window = engine.rootObjects().isEmpty() ? nullptr : qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    if (!window)
        return 3;
    window->show();
    say("location " + mainRouter().locationRouterOriginal().toUtf8());

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char line[256];
        const ssize_t n = ::read(STDIN_FILENO, line, sizeof line - 1);
        if (n <= 0) {
            input.setEnabled(false);
            return;
        }
        for (const QByteArray &command : QByteArray(line, n).split('\n')) {
            if (!command.startsWith("press "))
                continue;
            QQuickItem *item = findVisible(window->contentItem(), QString::fromUtf8(command.mid(6).trimmed()));
            say(item && QMetaObject::invokeMethod(item, "clicked") ? "pressed" : "not found");
        }
    });
    return QGuiApplication::exec();
}
