// The settings screen in a real window: the code form masks, forgets the code once it is sent
// and opens on an accepted code, for an inactive device too; the sections, the machine editor and the mode dialog
// build without a warning and every control in them is named for assistive technology.
#include "ConsoleServices.h"
#include "UiFixture.h"

#include "FakeHttpServer.h"
#include "../core/PtySerialPortAccess.h"
#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "http/HttpManager.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/PaidOrders.h"
#include "orders/JourneyTimings.h"

#include <QQmlProperty>
#include <QQuickItem>
#include <QTest>

namespace {
const QByteArray kAuth = "/devices/dev-1/auth";

Json deviceRecord(bool active)
{
    return Json{{"id", "dev-1"}, {"name", "Front"}, {"active", active}, {"localName", ""}, {"localId", ""}};
}

// Every pressable and editable element that nobody named.
QStringList unnamedControls(const UiFixture &ui)
{
    QStringList unnamed;
    for (QAccessible::Role role : {QAccessible::Button, QAccessible::EditableText, QAccessible::CheckBox,
                                   QAccessible::ComboBox, QAccessible::RadioButton}) {
        for (QAccessibleInterface *element : ui.accessible(role, QString()))
            unnamed << QStringLiteral("role %1 at %2").arg(int(role)).arg(element->rect().topLeft().x());
    }
    return unnamed;
}
} // namespace

class TestSettingsUi : public QObject
{
    Q_OBJECT

    std::unique_ptr<UiFixture> ui;
    PtyPair pty;
    PtySerialPortAccess *access = nullptr;

    void openSettings()
    {
        mainRouter().push(QStringLiteral("/settings"));
        QTRY_VERIFY(ui->item(QStringLiteral("settingsPage")));
    }

    QQuickItem *visibleItem(const QString &name) const
    {
        for (QQuickItem *item : ui->items(name))
            if (item->isVisible())
                return item;
        return nullptr;
    }

    void typeInto(QQuickItem *field, const QString &text)
    {
        field->forceActiveFocus();
        for (const QChar c : text) // QTest types whole strings into widgets only, not windows
            QTest::keyClick(ui->window(), c.toLatin1());
    }

    void listPorts() { QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices()); }

private slots:
    void init()
    {
        auto ptyAccess = std::make_unique<PtySerialPortAccess>();
        access = ptyAccess.get();
        access->ports = {pty.terminalPath()};
        setSerialPortAccess(std::move(ptyAccess));
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        listPorts();
        consoleNotifier().takePending();
        UiFixture::clearWarnings();
    }
    void cleanup()
    {
        ui.reset();
        setSerialPortAccess(nullptr);
    }

    // The code is masked on screen and to assistive technology, and the field forgets it as soon
    // as it is sent, whatever the answer: the next person at the screen has nothing to send again
    // once a slow backend comes back.
    void codeFormMasksAndForgetsTheCode_data()
    {
        QTest::addColumn<ScriptedAnswer>("answer");
        QTest::newRow("refused") << ScriptedAnswer::json(401, Json{{"message", "wrong"}});
        QTest::newRow("unanswered") << ScriptedAnswer::noAnswer();
    }
    void codeFormMasksAndForgetsTheCode()
    {
        QFETCH(ScriptedAnswer, answer);
        ui->backend().script("POST", "/devices/register", ScriptedAnswer::json(200, deviceRecord(true)));
        ui->backend().script("GET", kAuth, answer);
        openSettings();
        QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeForm")));
        QVERIFY(!visibleItem(QStringLiteral("inactiveDeviceIdentity"))); // an active device needs no introduction
        QQuickItem *field = visibleItem(QStringLiteral("accessCodeField"));
        QVERIFY(field);
        QCOMPARE(QQmlProperty::read(field, "echoMode").toInt(), 2); // TextInput.Password
        typeInto(field, QStringLiteral("4711"));
        QCOMPARE(field->property("text").toString(), QStringLiteral("4711"));
        QVERIFY(!field->property("displayText").toString().contains(QStringLiteral("4711")));
        // Assistive technology hears the field's name and the mask, never the code.
        QAccessibleInterface *codeElement = ui->accessibleOne(QAccessible::EditableText, QStringLiteral("Access code"));
        QVERIFY(codeElement);
        QCOMPARE(codeElement->text(QAccessible::Value), QString(4, QChar(0x2022)));
        for (QAccessibleInterface *element : ui->accessibleTree()) {
            QVERIFY(!element->text(QAccessible::Value).contains(QStringLiteral("4711")));
            QVERIFY(!element->text(QAccessible::Name).contains(QStringLiteral("4711")));
            if (QAccessibleTextInterface *text = element->textInterface())
                QVERIFY(!text->text(0, text->characterCount()).contains(QStringLiteral("4711")));
        }

        ui->backend().clearRequests();
        QTest::keyClick(ui->window(), Qt::Key_Return); // the Enter key sends nothing

        QVERIFY(UiFixture::press(QAccessible::queryAccessibleInterface(ui->item(QStringLiteral("accessCodeEnter")))));
        QVERIFY(ui->backend().waitForRequests(1));
        QCOMPARE(ui->backend().lastRequest().queryValue(QStringLiteral("code")), QStringLiteral("4711"));
        QCOMPARE(field->property("text").toString(), QString()); // gone with the press, answer or not
        QVERIFY(consoleNotifier().pending().isEmpty());
        QCOMPARE(ui->backend().requestCount(), 1); // the button's, not the key's

        if (answer.kind == ScriptedAnswer::Kind::noAnswer)
            return; // the check is still on its way; the lock holder drops its answer when the screen goes
        QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeEnter"))->isEnabled());
        QCOMPARE(field->property("text").toString(), QString());
        ui->backend().script("GET", kAuth, ScriptedAnswer::text(200, "tok-1"));
        typeInto(field, QStringLiteral("4712"));
        QVERIFY(UiFixture::press(QAccessible::queryAccessibleInterface(ui->item(QStringLiteral("accessCodeEnter")))));
        QTRY_VERIFY(visibleItem(QStringLiteral("settingsSections")));
        QCOMPARE(consoleHttp().authHeader(), std::optional<QByteArray>("Bearer tok-1"));
        QCOMPARE(visibleItem(QStringLiteral("deviceStateText"))->property("text").toString(), QStringLiteral("Active"));

        mainRouter().pop(); // the back arrow
        QTRY_VERIFY(!consoleHttp().authHeader());
        QVERIFY(ui->waitStill());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // A device the backend calls inactive opens nothing without its code either: the screen
    // shows who it is (what the operator needs to activate it) and the code form, and no control
    // of the sections.
    void inactiveDeviceShowsItsIdentityAndAsks()
    {
        openSettings();
        QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeForm")));
        QVERIFY(ui->waitStill());
        QVERIFY(!visibleItem(QStringLiteral("settingsSections")));
        QVERIFY(visibleItem(QStringLiteral("inactiveDeviceIdentity")));
        QCOMPARE(visibleItem(QStringLiteral("inactiveDeviceId"))->property("text").toString(), QStringLiteral("dev-1"));
        QCOMPARE(visibleItem(QStringLiteral("inactiveDeviceName"))->property("text").toString(), QStringLiteral("Front"));
        QQuickItem *state = visibleItem(QStringLiteral("inactiveDeviceState"));
        QCOMPARE(state->property("text").toString(), QStringLiteral("Inactive"));
        QCOMPARE(state->property("color").value<QColor>(), QColor(QStringLiteral("#F03738"))); // the theme's error red
        QVERIFY(!ui->item(QStringLiteral("createMachine")) && !ui->item(QStringLiteral("recentOrders")));
        QVERIFY(!ui->backend().requests().isEmpty());
        for (const RecordedRequest &request : ui->backend().requests())
            QVERIFY(!request.path.endsWith("/is-live-payment") && !request.hasHeader("Authorization"));
        QVERIFY2(unnamedControls(*ui).isEmpty(), qPrintable(unnamedControls(*ui).join(", ")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // The first opening starts with nothing locked: until the lock is decided no section is
    // built, so the payment chip asks the backend only once the code has opened the screen.
    void firstOpeningAsksNothingBeforeTheLock()
    {
        ui->backend().script("POST", "/devices/register", ScriptedAnswer::json(200, deviceRecord(true)));
        QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice()); // as at start-up
        ui->backend().script("GET", kAuth, ScriptedAnswer::text(200, "tok-1"));
        openSettings();
        QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeForm")));
        QVERIFY(UiFixture::press(QAccessible::queryAccessibleInterface(ui->item(QStringLiteral("accessCodeEnter")))));
        QTRY_VERIFY(visibleItem(QStringLiteral("settingsSections")));
        const auto chipQueries = [this] {
            QList<QByteArray> tokens;
            for (const RecordedRequest &request : ui->backend().requests())
                if (request.path.endsWith("/is-live-payment"))
                    tokens << request.header("Authorization");
            return tokens;
        };
        QTRY_VERIFY(!chipQueries().isEmpty());
        QCOMPARE(chipQueries(), QList<QByteArray>{"Bearer tok-1"});
    }

    // A reload after the opening (the periodic one, a machine start) leaves the screen as it is:
    // the half-typed code, then the sections with their scroll position and a half-typed field.
    void laterReloadKeepsWhatWasTyped()
    {
        ui->backend().script("POST", "/devices/register", ScriptedAnswer::json(200, deviceRecord(true)));
        ui->backend().script("GET", kAuth, ScriptedAnswer::text(200, "tok-1"));
        auto &serials = ServiceRegistry::instance().get<SerialProvider>();
        openSettings();
        QTRY_VERIFY(visibleItem(QStringLiteral("accessCodeForm")));
        QPointer<QQuickItem> code = visibleItem(QStringLiteral("accessCodeField"));
        typeInto(code, QStringLiteral("47"));
        QCoro::waitFor(serials.loadSerialsFromDB());
        QVERIFY(code);
        QCOMPARE(code->property("text").toString(), QStringLiteral("47"));

        QVERIFY(UiFixture::press(QAccessible::queryAccessibleInterface(ui->item(QStringLiteral("accessCodeEnter")))));
        QTRY_VERIFY(visibleItem(QStringLiteral("settingsSections")));
        QPointer<QQuickItem> sections = visibleItem(QStringLiteral("settingsSections"));
        QMetaObject::invokeMethod(sections, "scrollToSection", Q_ARG(QString, QStringLiteral("process")));
        const qreal scrolled = sections->property("contentY").toReal();
        QVERIFY(scrolled > 0);
        QPointer<QQuickItem> process = visibleItem(QStringLiteral("processInput"));
        process->setProperty("text", QStringLiteral("echo hal"));
        QPointer<QQuickItem> name = visibleItem(QStringLiteral("deviceNameInput"));
        QVERIFY(name);
        QCoro::waitFor(serials.loadSerialsFromDB());
        QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
        QVERIFY(sections && process && name);
        QCOMPARE(sections->property("contentY").toReal(), scrolled);
        QCOMPARE(process->property("text").toString(), QStringLiteral("echo hal"));
    }

    void sectionsEditorAndModeDialogBuildClean()
    {
        QVERIFY(ui->openSettingsUnlocked());
        QVERIFY(ui->waitStill());
        QCOMPARE(visibleItem(QStringLiteral("deviceStateText"))->property("text").toString(), QStringLiteral("Inactive"));
        QTRY_VERIFY(visibleItem(QStringLiteral("serialRow")));
        QVERIFY(visibleItem(QStringLiteral("createMachine")));
        QVERIFY2(unnamedControls(*ui).isEmpty(), qPrintable(unnamedControls(*ui).join(", ")));

        // The machine editor, titled with the port, and a new mode in it.
        QVERIFY(UiFixture::press(ui->accessible(QAccessible::Button, QStringLiteral("Set on Database")).value(0)));
        QTRY_VERIFY(visibleItem(QStringLiteral("serialEditor")));
        QCOMPARE(visibleItem(QStringLiteral("dialogTitle"))->property("text").toString(), pty.terminalPath());
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Add"))));
        QTRY_VERIFY(visibleItem(QStringLiteral("modeTile")));
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Click to Edit"))));
        QTRY_VERIFY(visibleItem(QStringLiteral("modeEditor")));
        QCOMPARE(visibleItem(QStringLiteral("modeEditor"))->width(), 300.0);
        QCOMPARE(visibleItem(QStringLiteral("modeLanguage"))->property("displayText").toString(), QStringLiteral("العربية"));
        QVERIFY(ui->waitStill());
        QVERIFY2(unnamedControls(*ui).isEmpty(), qPrintable(unnamedControls(*ui).join(", ")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // A paid order that has not started: its Start button asks first; "Cancel" starts nothing,
    // the confirmation starts it through the guard (here it fails: its machine is not listed)
    // and the list shows the outcome.
    void recentOrderStartsOnlyAfterConfirmation()
    {
        OrderObject order;
        order.id = QStringLiteral("o1");
        order.orderNumber = QStringLiteral("N-7");
        order.serialId = QStringLiteral("s-gone");
        order.paymentStatus = QStringLiteral("paid");
        PaidOrders &paid = PaidOrders::in(ServiceRegistry::instance(), JourneyTimings::current());
        paid.recordPaid(order);
        QVERIFY(ui->openSettingsUnlocked());
        QTRY_VERIFY(visibleItem(QStringLiteral("recentOrder_N-7")));
        auto outcome = [&] { return paid.recent().value(0).outcome; };

        QVERIFY(QMetaObject::invokeMethod(visibleItem(QStringLiteral("startOrderButton")), "clicked"));
        QTRY_VERIFY(visibleItem(QStringLiteral("cancelStartButton")));
        QVERIFY(QMetaObject::invokeMethod(visibleItem(QStringLiteral("cancelStartButton")), "clicked"));
        QTRY_VERIFY(!visibleItem(QStringLiteral("cancelStartButton")));
        QCOMPARE(outcome(), PaidOrderOutcome::notStarted);
        QUILLOMAT_VERIFY_NO_WARNINGS(); // the failed launch below says why in a warning of its own

        QVERIFY(QMetaObject::invokeMethod(visibleItem(QStringLiteral("startOrderButton")), "clicked"));
        QTRY_VERIFY(visibleItem(QStringLiteral("confirmStartButton")));
        QVERIFY(QMetaObject::invokeMethod(visibleItem(QStringLiteral("confirmStartButton")), "clicked"));
        QTRY_COMPARE(outcome(), PaidOrderOutcome::startFailed);
        QVERIFY(visibleItem(QStringLiteral("startOrderButton"))); // still startable
    }
};

QTEST_MAIN(TestSettingsUi)
#include "tst_settings_ui.moc"
