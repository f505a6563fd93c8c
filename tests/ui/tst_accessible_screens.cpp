// What a screen reader gets from each screen, walked in the window's accessibility tree as
// assistive technology walks it: every text a person sees is read with its words, once, and
// every field has a name. A disabled button refuses a press from assistive technology too.
#include "UiFixture.h"

#include "FakeHttpServer.h"
#include "../core/PtySerialPortAccess.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "machines/SerialProvider.h"
#include "records/DeviceSerial.h"

#include <QCoroTask>
#include <QRegularExpression>
#include <QTest>

namespace {
// How much of the item a person sees: its opacity times that of every item around it.
qreal seenOpacity(const QQuickItem *item)
{
    qreal opacity = 1;
    for (; item; item = item->parentItem())
        opacity *= item->isVisible() ? item->opacity() : 0;
    return opacity;
}

void shownItems(QQuickItem *item, QList<QQuickItem *> &out)
{
    if (!item->isVisible() || item->opacity() == 0)
        return;
    out.append(item);
    for (QQuickItem *child : item->childItems())
        shownItems(child, out);
}

QString plainWords(QString text)
{
    static const QRegularExpression markup(QStringLiteral("<[^>]+>"));
    return text.remove(markup).simplified();
}

// Each text and field that a person sees and assistive technology cannot read as it shows.
QStringList unreadable(const UiFixture &ui)
{
    const QList<QAccessibleInterface *> tree = ui.accessibleTree();
    QMultiHash<const QObject *, QAccessibleInterface *> elementsOf;
    for (QAccessibleInterface *element : tree)
        elementsOf.insert(element->object(), element);
    QList<QQuickItem *> shown;
    shownItems(ui.rootItem(), shown);
    QStringList faults;
    for (QQuickItem *item : std::as_const(shown)) {
        if (seenOpacity(item) < 0.01 || item->width() <= 0 || item->height() <= 0)
            continue;
        if (item->inherits("QQuickText") && !QString::fromLatin1(item->metaObject()->className()).contains("Placeholder")) {
            const QString words = plainWords(item->property("text").toString());
            if (words.isEmpty())
                continue;
            // Read where it stands: by the text itself or by a control around it (a button says its label).
            int readings = 0;
            for (const QQuickItem *around = item; around; around = around->parentItem())
                for (QAccessibleInterface *element : elementsOf.values(around))
                    if (element->text(QAccessible::Name).simplified().contains(words)
                        || element->text(QAccessible::Description).simplified() == words)
                        ++readings;
            if (readings != 1)
                faults << QStringLiteral("text \"%1\" read %2 times").arg(words).arg(readings);
        } else if (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit")) {
            // A field may be read through an editable box around it (the access code is: its
            // value must be the mask, not the code).
            const QAccessibleInterface *element = elementsOf.value(item);
            for (const QQuickItem *around = item->parentItem(); !element && around; around = around->parentItem()) {
                const QAccessibleInterface *box = elementsOf.value(around);
                if (box && box->role() == QAccessible::EditableText)
                    element = box;
            }
            if (!element || element->text(QAccessible::Name).isEmpty())
                faults << QStringLiteral("field in %1 without a name")
                              .arg(QString::fromLatin1(item->parentItem()->metaObject()->className()));
        }
    }
    return faults;
}

Json washer(const QString &port)
{
    return Json{{"id", "s1"}, {"deviceId", "dev-1"}, {"status", "idle"}, {"bude", "9600"},
                {"serialPort", port.toStdString()}, {"serialName", "Washer 1"}, {"active", true},
                {"modes", Json::array({Json{{"name", Json::array({Json{{"name", "Hot wash"}, {"language", "en"}}})},
                                            {"startingValue", 1}}})}};
}
} // namespace

class TestAccessibleScreens : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    PtyPair pty;

    QQuickItem *visibleItem(const QString &name) const
    {
        for (QQuickItem *item : ui->items(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

private slots:
    void init()
    {
        auto ports = std::make_unique<PtySerialPortAccess>();
        ports->ports = {pty.terminalPath()};
        setSerialPortAccess(std::move(ports));
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices());
    }
    void cleanup()
    {
        ui.reset();
        setSerialPortAccess(nullptr);
    }

    void everyTextAndFieldIsRead_data()
    {
        QTest::addColumn<QString>("screen");
        for (const char *screen : {"home", "machines", "starting modes", "settings code form", "settings sections",
                                   "machine editor"})
            QTest::newRow(screen) << QString::fromLatin1(screen);
        // The later screens of the journey as they show when reached without an order.
        for (const char *location : {"/order-contact-page", "/close-page", "/payment-page", "/payment-complete-page"})
            QTest::newRow(location) << QString::fromLatin1(location);
    }
    void everyTextAndFieldIsRead()
    {
        QFETCH(QString, screen);
        const QString port = pty.terminalPath();
        ui->backend().script("GET", "/devices/dev-1/serials", ScriptedAnswer::json(200, Json::array({washer(port)})));
        auto &serials = ServiceRegistry::instance().get<SerialProvider>();
        if (screen == "machines" || screen == "starting modes") {
            QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
            QCoro::waitFor(serials.loadSerialsFromDB());
            mainRouter().push(QStringLiteral("/machines"));
            if (screen == "starting modes") {
                const DeviceSerial machine = DeviceSerial::fromMap(washer(port));
                QVERIFY(mainRouter().toStartingModes(machine.toJson()));
                QTRY_VERIFY(visibleItem(QStringLiteral("modeTile")));
            }
        } else if (screen.startsWith(QLatin1Char('/'))) {
            mainRouter().push(QStringLiteral("/machines"));
            mainRouter().push(screen);
        } else if (screen.startsWith("settings") || screen == "machine editor") {
            // An inactive device: its code form shows the device's identity above the field.
            if (screen == "settings code form") {
                mainRouter().push(QStringLiteral("/settings"));
                QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeForm")));
            } else {
                QVERIFY(ui->openSettingsUnlocked());
            }
            if (screen == "machine editor") {
                QVERIFY(UiFixture::press(ui->accessible(QAccessible::Button, QStringLiteral("Set on Database")).value(0)));
                QTRY_VERIFY(visibleItem(QStringLiteral("serialEditor")));
            }
        }
        QVERIFY(ui->waitStill()); // entrances and fades are over: what shows now is what is read
        const QStringList faults = unreadable(*ui);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    }

    // A screen reader's press on a button does what a finger's does: nothing while it is disabled.
    void pressFollowsTheButtonState_data()
    {
        QTest::addColumn<QByteArray>("button");
        QTest::addColumn<bool>("enabled");
        for (const bool enabled : {false, true}) {
            const char *state = enabled ? "enabled" : "disabled";
            QTest::addRow("raised, %s", state) << QByteArray("AppButton { text: \"Send\"; onClicked: presses++") << enabled;
            QTest::addRow("outlined look, %s", state) << QByteArray("LookButton { text: \"Send\"; onClicked: presses++") << enabled;
            QTest::addRow("text, %s", state) << QByteArray("TextButton { text: \"Send\"; onClicked: presses++") << enabled;
            QTest::addRow("outlined, %s", state) << QByteArray("OutlinedButton { text: \"Send\"; onClicked: presses++") << enabled;
            QTest::addRow("icon, %s", state) << QByteArray("IconButton { iconName: \"copy\"; accessibleName: \"Send\"; onClicked: presses++") << enabled;
            QTest::addRow("tile, %s", state) << QByteArray("ChoiceTile { text: \"Send\"; onTapped: presses++") << enabled;
        }
    }
    void pressFollowsTheButtonState()
    {
        QFETCH(QByteArray, button);
        QFETCH(bool, enabled);
        QQuickItem *item = ui->create(button + "; property int presses: 0; enabled: " + (enabled ? "true" : "false") + " }",
                                      ui->window()->contentItem());
        QVERIFY(item);
        // A tile grows in: it reaches assistive technology once it shows.
        QTRY_VERIFY(!ui->accessible(QAccessible::Button, QStringLiteral("Send")).isEmpty());
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Send"))));
        QCOMPARE(item->property("presses").toInt(), enabled ? 1 : 0);
    }
};

QTEST_MAIN(TestAccessibleScreens)
#include "tst_accessible_screens.moc"
