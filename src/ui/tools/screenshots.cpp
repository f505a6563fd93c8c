// Renders the console's main screens to PNG files for the README: home, machine list, a dialog
// and a toast. Run under a real display (Xvfb) so the pictures are what a customer sees.
#include "UiEngine.h"

#include "app/PreferenceStore.h"
#include "app/Router.h"
#include "app/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "notify/Notifier.h"
#include "update/BuildSettings.h"

#include <QCoroTask>
#include <QDir>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuillomatPlugin)

namespace {
// Long enough for entrances, page changes and the background's fade to finish.
constexpr int kSettleMs = 3500;

void wait(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

bool save(QQuickWindow *window, const QString &folder, const QString &name)
{
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    const bool ok = window->grabWindow().save(path);
    qInfo().noquote() << (ok ? "wrote" : "FAILED") << path;
    return ok;
}
} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(buildVersionText());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    QTemporaryDir prefs;
    setPreferences(std::make_unique<SettingsPreferenceStore>(prefs.filePath(QStringLiteral("prefs.ini"))));
    auto &languages = ServiceRegistry::instance().registerSingleton(std::make_unique<LanguageProvider>());
    QCoro::waitFor(languages.init());

    QQmlApplicationEngine engine;
    prepareUiEngine(engine);
    engine.load(appMainWidgetUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    bool ok = true;

    wait(kSettleMs);
    ok &= save(window, folder, QStringLiteral("home"));

    mainRouter().push(QStringLiteral("/machines"));
    wait(kSettleMs / 2);
    ok &= save(window, folder, QStringLiteral("machines"));

    QQmlComponent opener(&engine);
    opener.setData(R"(
        import QtQuick
        import Quillomat
        QtObject {
            property Component content: Component {
                Item { GlobalInput { label: Catalogue.text("userNumber"); hint: "1234"; fieldHeight: 50; width: parent.width } }
            }
            function open(context) { DialogService.showMyDialog(context, content, Catalogue.text("userNumber")) }
        })", QUrl());
    std::unique_ptr<QObject> caller(opener.create());
    QMetaObject::invokeMethod(caller.get(), "open", Q_ARG(QVariant, QVariant::fromValue(window->contentItem())));
    wait(kSettleMs / 3);
    ok &= save(window, folder, QStringLiteral("dialog"));

    if (QObject *dialog = window->findChild<QObject *>(QStringLiteral("dialogCard")))
        QMetaObject::invokeMethod(dialog, "close");
    mainRouter().pop();
    wait(kSettleMs / 3);
    ToastTypeEx::show(ToastType::success, QStringLiteral("Serial Saved Successfully"), QStringLiteral("Washer 3 on /dev/ttyUSB2"));
    ToastTypeEx::showFromText(ToastType::error, QStringLiteral("Connection refused"));
    wait(kSettleMs / 3);
    ok &= save(window, folder, QStringLiteral("toast"));
    return ok ? 0 : 1;
}
