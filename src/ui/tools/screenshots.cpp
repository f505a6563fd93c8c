// Renders the console's main screens to PNG files for the README: home at three kiosk sizes,
// the machine list, a dialog with a toast above it, and toasts. Run under a real display (Xvfb,
// large enough for 1920 pixels each way) so the pictures are what a customer sees. The customer
// journey's screens come from JourneyScenes, the settings screen's from SettingsScreenshots.
#include "JourneyScenes.h"
#include "OnScreenKeyboard.h"
#include "ShotSupport.h"
#include "SettingsScreenshots.h"
#include "UiEngine.h"

#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "screens/PageStates.h"
#include "base/ServiceRegistry.h"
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
using shots::save;
using shots::wait;
// Long enough for entrances, page changes and the background's fade to finish.
constexpr int kSettleMs = 3500;

} // namespace

int main(int argc, char *argv[])
{
    preferOwnKeyboard();
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationVersion(buildVersionText());
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("docs/screenshots");
    QDir().mkpath(folder);

    QTemporaryDir prefs;
    setPreferences(std::make_unique<SettingsPreferenceStore>(prefs.filePath(QStringLiteral("prefs.ini"))));
    ServiceRegistry &services = ServiceRegistry::instance();
    Notifier &notifier = services.findOrMake<Notifier>();
    auto &languages = services.registerSingleton(std::make_unique<LanguageProvider>());
    mainRouter().setLanguageProvider(&languages);
    QCoro::waitFor(languages.init());
    JourneyScenes journey;

    QQmlApplicationEngine engine;
    prepareUiEngine(engine);
    engine.load(appMainWidgetUrl());
    if (engine.rootObjects().isEmpty())
        return 1;
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().first());
    Router &router = mainRouter();
    bool ok = true;

    // The home screen at the kiosk sizes the console is made for.
    const struct
    {
        QSize size;
        const char *name;
    } homes[]{{{1280, 800}, "home"}, {{1080, 1920}, "home-portrait"}, {{1920, 1080}, "home-fullhd"}};
    wait(kSettleMs);
    for (const auto &home : homes) {
        window->resize(home.size);
        wait(kSettleMs / 3);
        ok &= save(window, folder, QString::fromLatin1(home.name));
    }
    window->resize(1280, 800);

    router.push(QStringLiteral("/machines"));
    wait(kSettleMs / 2);
    ok &= save(window, folder, QStringLiteral("machines"));

    // A dialog over the machine list: the list blurred under the veil, a toast above both.
    QQmlComponent opener(&engine);
    opener.setData(R"(
        import QtQuick
        import Quillomat
        QtObject {
            property Component content: Component {
                Item { implicitHeight: input.implicitHeight
                       GlobalInput { id: input; label: Catalogue.text("userNumber"); hint: "1234"; fieldHeight: 50; width: parent.width } }
            }
            function open(context) { DialogService.showMyDialog(context, content, Catalogue.text("userNumber")) }
        })", QUrl());
    std::unique_ptr<QObject> caller(opener.create());
    QMetaObject::invokeMethod(caller.get(), "open", Q_ARG(QVariant, QVariant::fromValue(window->contentItem())));
    wait(kSettleMs / 3);
    notifier.showText(ToastType::info, QStringLiteral("Text Copied to Clipboard"));
    wait(kSettleMs / 3);
    ok &= save(window, folder, QStringLiteral("dialog"));

    if (QObject *dialog = window->findChild<QObject *>(QStringLiteral("dialogCard")))
        QMetaObject::invokeMethod(dialog, "close");
    router.pop();
    wait(kSettleMs);
    notifier.show(ToastType::success, QStringLiteral("Serial Saved Successfully"), QStringLiteral("Washer 3 on /dev/ttyUSB2"));
    notifier.showText(ToastType::error, QStringLiteral("Connection refused"));
    wait(kSettleMs / 3);
    ok &= save(window, folder, QStringLiteral("toast"));
    wait(6500); // the toasts close

    // The journey first: the settings pictures then set its holders aside for their own backend.
    // Once per language: Spanish under the plain names the README has always shown, the others
    // with their code as suffix (modes-en.png, modes-fr.png, modes-ar.png).
    for (const Languages language : LanguagesEx::values()) {
        const QString suffix = language == Languages::Spanish ? QString() : QLatin1Char('-') + LanguagesEx::code(language);
        ok &= journey.render(window, router, pageStates(), folder, int(language), suffix);
    }
    wait(6500);
    // The operator's pictures in English, the README's language, and in Arabic (suffix -ar),
    // whose mirrored screens are the ones most easily wrong.
    ok &= shootSettings(window, router, folder, languages, {{Languages::English, QString()}, {Languages::Arabic, QStringLiteral("-ar")}});
    return ok ? 0 : 1;
}
