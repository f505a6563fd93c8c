#include "UiFixture.h"

#include "ConsoleServices.h"

#include "UiEngine.h"
#include "base/PreferenceStore.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "FakeHttpServer.h"
#include "auth/MyAppAuthProvider.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "records/DeviceSerial.h"
#include "l10n/LanguageProvider.h"

#include <QAccessible>
#include <QCoroTask>
#include <QQmlComponent>
#include <QQuickStyle>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(QuillomatPlugin)

namespace {
QtMessageHandler previousHandler = nullptr;

void collectWarnings(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        UiFixture::warnings().append(message);
    if (previousHandler)
        previousHandler(type, context, message);
}

void collectAccessible(QAccessibleInterface *element, QList<QAccessibleInterface *> &out)
{
    if (!element || element->state().invisible)
        return;
    out.append(element);
    for (int i = 0; i < element->childCount(); ++i)
        collectAccessible(element->child(i), out);
}

void collectItems(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collectItems(child, name, out);
}
} // namespace

namespace {
// Whether this object moves the picture now: a page change, a transition, or an animation that
// ends (one that loops for ever, a spinner, is part of a still picture).
bool moves(const QObject *object)
{
    if (object->inherits("QQuickStackView") && object->property("busy").toBool())
        return true;
    if (object->inherits("QQuickTransition") && object->property("running").toBool())
        return true;
    return object->inherits("QQuickAbstractAnimation") && object->property("running").toBool()
           && !object->property("paused").toBool() && object->property("loops").toInt() >= 0;
}

// Items made by a view (a StackView's pages, a Repeater's delegates) need not be QObject
// children of the window: walk the items, and each item's own objects (its animations).
bool anyMoves(const QQuickItem *item)
{
    if (moves(item))
        return true;
    for (const QObject *child : item->children()) {
        if (!qobject_cast<const QQuickItem *>(child) && moves(child))
            return true;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (anyMoves(child))
            return true;
    }
    return false;
}

// Every language button of the home screen has come in (they appear one after the other).
bool languagesShown(const QQuickItem *item, int &shown)
{
    if (item->objectName().startsWith(QLatin1String("language_"))) {
        if (item->opacity() < 1 || item->scale() != 1)
            return false;
        ++shown;
    }
    for (const QQuickItem *child : item->childItems()) {
        if (!languagesShown(child, shown))
            return false;
    }
    return true;
}
} // namespace

QStringList &UiFixture::warnings()
{
    static QStringList list;
    return list;
}

UiFixture::UiFixture()
{
    if (!previousHandler)
        previousHandler = qInstallMessageHandler(collectWarnings);
    QQuickStyle::setStyle(QStringLiteral("Basic"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(kVersion));
    setPreferences(std::make_unique<SettingsPreferenceStore>(m_dir.filePath(QStringLiteral("prefs.ini"))));
    // A notifier registered before the window stays, with what it queued, as the console's own
    // is registered before its start-up: toasts raised before any window wait for this one.
    std::unique_ptr<Notifier> notifier = ServiceRegistry::instance().take<Notifier>();
    ServiceRegistry::instance().clear();
    ServiceRegistry::instance().registerSingleton(notifier ? std::move(notifier) : std::make_unique<Notifier>());
    auto &languages = ServiceRegistry::instance().registerSingleton(std::make_unique<LanguageProvider>());
    QCoro::waitFor(languages.init());
    mainRouter().setLanguageProvider(&languages);
    m_backend = std::make_unique<FakeHttpServer>();
    m_backend->script("POST", "/devices/register",
                      ScriptedAnswer::json(200, Json{{"id", "dev-1"}, {"name", "Front"}, {"active", false}}));
    m_backend->script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, Json::array()));
    m_backend->script("GET", "/devices/dev-1/is-live-payment", ScriptedAnswer::json(200, Json{{"livePayment", false}}));
    consoleHttp().setBaseUrl(m_backend->baseUrl());
    consoleHttp().updateAuthHeader();
    auto &devices = ServiceRegistry::instance().registerSingleton(std::make_unique<DeviceProvider>(consoleHttp(), consoleNotifier()));
    // The machine list and the settings screen read it; its list stays empty unless a test loads it.
    ServiceRegistry::instance().registerSingleton(std::make_unique<SerialProvider>(consoleHttp(), consoleNotifier(), &devices));
    ServiceRegistry::instance().registerSingleton(std::make_unique<MyAppAuthProvider>(devices, consoleHttp()));
    mainRouter().reset();

    m_engine = std::make_unique<QQmlApplicationEngine>();
    prepareUiEngine(*m_engine);
    m_engine->load(appMainWidgetUrl());
    if (!m_engine->rootObjects().isEmpty())
        m_window = qobject_cast<QQuickWindow *>(m_engine->rootObjects().first());
    if (m_window)
        m_exposed = QTest::qWaitForWindowExposed(m_window);
    // Past the home screen's entrance: the screen is made after the window shows (the first
    // time once its files are compiled), then its buttons come in one after the other. The
    // photograph's slower fade does not move anything a test reads; waitStill() waits for it.
    const auto entered = [this] {
        const QQuickItem *home = item(QStringLiteral("homePage"));
        int shown = 0;
        return home && languagesShown(home, shown) && shown > 0;
    };
    if (m_window && !QTest::qWaitFor(entered, 10000))
        qWarning("the home screen did not come in");
    runPending();
}

UiFixture::~UiFixture()
{
    m_engine.reset();
    runPending();
    ServiceRegistry::instance().clear(); // the client with its bearer header too
    m_backend.reset();
}

bool UiFixture::isStill() const
{
    if (!m_window)
        return true;
    for (const QObject *object : m_window->findChildren<QObject *>()) {
        if (moves(object))
            return false;
    }
    return !anyMoves(m_window->contentItem());
}

bool UiFixture::waitStill(int timeoutMs) const
{
    const bool still = QTest::qWaitFor([this] { return isStill(); }, timeoutMs);
    runPending();
    return still;
}

void UiFixture::runPending()
{
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QList<QQuickItem *> UiFixture::items(const QString &objectName) const
{
    QList<QQuickItem *> found;
    if (m_window)
        collectItems(m_window->contentItem()->parentItem() ? m_window->contentItem()->parentItem()
                                                           : m_window->contentItem(),
                     objectName, found);
    return found;
}

QQuickItem *UiFixture::item(const QString &objectName) const
{
    const auto found = items(objectName);
    return found.isEmpty() ? nullptr : found.first();
}

QList<QAccessibleInterface *> UiFixture::accessibleTree() const
{
    QList<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(m_window.data()), all);
    return all;
}

QQuickItem *UiFixture::rootItem() const
{
    QQuickItem *root = m_window->contentItem();
    while (root->parentItem())
        root = root->parentItem();
    return root;
}

QList<QAccessibleInterface *> UiFixture::accessible(QAccessible::Role role, const QString &name) const
{
    QList<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(m_window.data()), all);
    QList<QAccessibleInterface *> matching;
    for (QAccessibleInterface *element : all) {
        if (element->role() == role && element->text(QAccessible::Name) == name)
            matching.append(element);
    }
    return matching;
}

QAccessibleInterface *UiFixture::accessibleOne(QAccessible::Role role, const QString &name) const
{
    const auto found = accessible(role, name);
    return found.size() == 1 ? found.first() : nullptr;
}

QStringList UiFixture::pressableNames() const
{
    QList<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(m_window.data()), all);
    QStringList names;
    for (QAccessibleInterface *element : all) {
        if (element->role() == QAccessible::Button)
            names << element->text(QAccessible::Name);
    }
    return names;
}

QStringList UiFixture::accessibleNames() const
{
    QList<QAccessibleInterface *> all;
    collectAccessible(QAccessible::queryAccessibleInterface(m_window.data()), all);
    QStringList names;
    for (QAccessibleInterface *element : all) {
        const QString name = element->text(QAccessible::Name);
        if (!name.isEmpty())
            names << name;
    }
    return names;
}

bool UiFixture::press(QAccessibleInterface *element)
{
    if (!element || !element->actionInterface())
        return false;
    element->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    return true;
}

bool UiFixture::openSettingsUnlocked()
{
    m_backend->script("GET", "/devices/dev-1/auth", ScriptedAnswer::text(200, "tok-ui"));
    mainRouter().toSettings();
    const auto shown = [this](const char *name) -> QQuickItem * {
        for (QQuickItem *found : items(QString::fromLatin1(name)))
            if (found->isVisible())
                return found;
        return nullptr;
    };
    if (!QTest::qWaitFor([&] { return shown("accessCodeEnter") != nullptr; }, 10000))
        return false;
    QMetaObject::invokeMethod(shown("accessCodeEnter"), "clicked");
    return QTest::qWaitFor([&] { return shown("settingsSections") != nullptr; }, 10000);
}

QQuickItem *UiFixture::create(const QByteArray &qml, QQuickItem *parent)
{
    QQmlComponent component(m_engine.get());
    component.setData("import QtQuick\nimport QtQuick.Controls.Basic\nimport Quillomat\n" + qml, QUrl());
    auto *item = qobject_cast<QQuickItem *>(component.create());
    if (!item) {
        qWarning().noquote() << component.errorString();
        return nullptr;
    }
    item->setParent(parent);
    item->setParentItem(parent);
    return item;
}

QString machineJson(int modes)
{
    DeviceSerial machine;
    machine.id = QStringLiteral("m-1");
    machine.serialName = QStringLiteral("Washer 3");
    machine.active = true;
    SerialStartingMode mode;
    mode.name = {LanguageObject{QStringLiteral("Quick wash"), QStringLiteral("en")},
                 LanguageObject{QStringLiteral("Lavado rápido"), QStringLiteral("es")},
                 LanguageObject{QStringLiteral("Lavage rapide"), QStringLiteral("fr")},
                 LanguageObject{QStringLiteral("غسيل سريع"), QStringLiteral("ar")}};
    mode.startingValue = 42;
    for (int i = 0; i < modes; ++i)
        machine.modes.append(mode);
    return machine.toJson();
}
