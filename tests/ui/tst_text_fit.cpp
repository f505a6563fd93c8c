// Every screen in every language at the kiosk sizes the console is made for: no text of the
// catalogue wider or taller than its box, none cut off at the window's sides, none elided. Only
// data (a port path, a mode name typed by an operator) may elide.
#include "ConsoleServices.h"
#include "ScreenTexts.h"
#include "UiFixture.h"

#include "../core/JourneyFixtures.h"
#include "../core/PtySerialPortAccess.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"
#include "l10n/LanguageProvider.h"
#include "machines/SerialProvider.h"
#include "notify/Notifier.h"
#include "orders/PaidOrderJournal.h"
#include "orders/PaidOrders.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"

#include <QDateTime>
#include <QTest>

#include <functional>

namespace {
QString orderJson()
{
    OrderObject order;
    order.id = QStringLiteral("o-1");
    order.serialId = QStringLiteral("m-1");
    order.serialName = QStringLiteral("Washer 3");
    order.orderNumber = QStringLiteral("1042");
    return order.toJson();
}

// The operator's table holds one paid order of each outcome it can show after a restart,
// paid two days ago: long enough for none to be offered again to a customer.
void keepPaidOrdersOfEveryOutcome()
{
    const qint64 twoDaysAgo = QDateTime::currentMSecsSinceEpoch() - 2 * 24 * 60 * 60 * 1000;
    QList<PaidOrderEntry> entries;
    int number = 1001;
    for (const PaidOrderOutcome outcome : {PaidOrderOutcome::started, PaidOrderOutcome::notStarted,
                                           PaidOrderOutcome::startFailed, PaidOrderOutcome::unknown}) {
        OrderObject order;
        order.id = QStringLiteral("o-%1").arg(number);
        order.orderNumber = QString::number(number++);
        order.serialId = QStringLiteral("m-1");
        order.serialName = QStringLiteral("Washer 3");
        order.startingModeValue = 3;
        order.paymentStatus = QStringLiteral("paid");
        entries.append(PaidOrderEntry{order, twoDaysAgo, outcome});
    }
    paidOrderJournalBesidePreferences().save(entries);
    PaidOrders::in(ServiceRegistry::instance(), JourneyTimings::current()).resume();
}

// What does not fit, one line each ("text: why").
QStringList misfits(QQuickWindow *window)
{
    const QSet<QString> catalogue = screentexts::catalogueTexts();
    QStringList found;
    for (const auto &[item, text] : screentexts::shown(window)) {
        const qreal contentWidth = QQmlProperty::read(item, QStringLiteral("contentWidth")).toReal();
        const qreal contentHeight = QQmlProperty::read(item, QStringLiteral("contentHeight")).toReal();
        const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        const QString where = QStringLiteral("\"%1\" (%2)").arg(text, item->parentItem() ? item->parentItem()->objectName() : QString());
        if (contentWidth > item->width() + 1)
            found << where + QStringLiteral(": %1 px wide in a box of %2").arg(contentWidth).arg(item->width());
        if (item->height() > 0 && contentHeight > item->height() + 1)
            found << where + QStringLiteral(": %1 px high in a box of %2").arg(contentHeight).arg(item->height());
        if (box.left() < -1 || box.right() > window->width() + 1)
            found << where + QStringLiteral(": reaches past the window's side");
        if (QQmlProperty::read(item, QStringLiteral("truncated")).toBool() && catalogue.contains(text.trimmed()))
            found << where + QStringLiteral(": elided");
    }
    return found;
}

// The page is on screen and at rest: its transition has ended.
bool arrived(UiFixture &ui, const QString &page)
{
    QQuickItem *item = nullptr;
    for (QQuickItem *candidate : ui.items(page))
        if (screentexts::seen(candidate))
            item = candidate;
    if (!item)
        return false;
    for (QQuickItem *it = item; it; it = it->parentItem()) {
        if (it->opacity() < 1)
            return false;
    }
    const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return box.left() >= -1 && box.right() <= ui.window()->width() + 1;
}
} // namespace

class TestTextFit : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

    // The settings screen lists a machine on this port.
    PtyPair pty;

    void start(int language, QSize size)
    {
        auto ports = std::make_unique<PtySerialPortAccess>();
        ports->ports = {pty.terminalPath()};
        setSerialPortAccess(std::move(ports));
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        ui->window()->resize(size);
        QCoro::waitFor(ServiceRegistry::instance().get<LanguageProvider>().setLanguage(Languages(language)));
        QTRY_COMPARE(ui->window()->size(), size);
    }

    // The first shown item by that name (a dialog's content lives beside the page's).
    QQuickItem *shownItem(const QString &name) const
    {
        for (QQuickItem *item : ui->items(name))
            if (screentexts::seen(item))
                return item;
        return nullptr;
    }

    void check(const QString &page)
    {
        QTRY_VERIFY2_WITH_TIMEOUT(arrived(*ui, page), qPrintable(page + QLatin1String(" did not show")), 10000);
        QTRY_VERIFY2_WITH_TIMEOUT(misfits(ui->window()).isEmpty(),
                                  qPrintable(page + QLatin1String(":\n") + misfits(ui->window()).join(QLatin1Char('\n'))),
                                  3000);
    }

    // Every language at every kiosk size.
    static void languagesAndSizes()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QSize>("size");
        const QList<std::pair<const char *, QSize>> sizes{
            {"1280x800", {1280, 800}}, {"1080x1920", {1080, 1920}}, {"1920x1080", {1920, 1080}}};
        for (const Languages language : LanguagesEx::values())
            for (const auto &[name, size] : sizes)
                QTest::addRow("%s %s", qPrintable(LanguagesEx::code(language)), name) << int(language) << size;
    }

private slots:
    void cleanup()
    {
        ui.reset();
        setSerialPortAccess(nullptr);
        JourneyTimings::current() = JourneyTimings{};
    }

    // The operator's side: the sections with a machine's port, the machine editor over them and
    // the mode dialog over that.
    void settingsFit_data() { languagesAndSizes(); }
    void settingsFit()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        start(language, size);
        if (QTest::currentTestFailed())
            return;
        QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices());

        mainRouter().toSettings();
        check(QStringLiteral("settingsPage")); // the code form, with the device's identity
        if (QTest::currentTestFailed())
            return;
        QVERIFY(ui->openSettingsUnlocked());
        QTRY_VERIFY(shownItem(QStringLiteral("serialRow")));
        check(QStringLiteral("settingsSections"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UiFixture::press(ui->accessible(QAccessible::Button, S::current().setOnDatabase()).value(0)));
        check(QStringLiteral("serialEditor"));
        if (QTest::currentTestFailed())
            return;
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().add())));
        QTRY_VERIFY(shownItem(QStringLiteral("modeTile")));
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().clickToEdit())));
        check(QStringLiteral("modeEditor"));
    }

    // What opens over the screens: the operator's table with its rows and the start
    // confirmation over it, the test send, the customer's user-number and QR dialogs, toasts,
    // and the completion screen after a failed start.
    void dialogsToastsAndFailuresFit_data() { languagesAndSizes(); }
    void dialogsToastsAndFailuresFit()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        useShortJourneyTimings(); // the apology follows a failed start at once
        JourneyTimings::current().autoStartMs = 60 * 60 * 1000; // started by the test's press alone
        start(language, size);
        if (QTest::currentTestFailed())
            return;
        keepPaidOrdersOfEveryOutcome(); // beside the window's own preferences
        QCoro::waitFor(ServiceRegistry::instance().get<SerialProvider>().loadConnecedDevices());
        Router &router = mainRouter();
        const auto closeDialog = [this] {
            QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, S::current().close())));
            QTRY_VERIFY(!shownItem(QStringLiteral("dialogContent")));
        };
        const auto open = [this](const char *page, const char *opener) {
            QTRY_VERIFY(shownItem(QString::fromLatin1(page)));
            QVERIFY(QMetaObject::invokeMethod(shownItem(QString::fromLatin1(page)), opener));
        };

        const QList<std::pair<QString, std::function<void()>>> steps{
            {"recentOrders", [&] {
                 router.toSettings();
                 QVERIFY(ui->openSettingsUnlocked());
                 QTRY_VERIFY(shownItem(QStringLiteral("recentOrder_1004")));
             }},
            {"dialogContent", [&] { // the start confirmation
                 QVERIFY(QMetaObject::invokeMethod(shownItem(QStringLiteral("startOrderButton")), "clicked"));
             }},
            {"testSerialData", [&] {
                 QVERIFY(QMetaObject::invokeMethod(shownItem(QStringLiteral("cancelStartButton")), "clicked"));
                 QTRY_VERIFY(!shownItem(QStringLiteral("dialogContent")));
                 QVERIFY(UiFixture::press(ui->accessible(QAccessible::Button, S::current().test()).value(0)));
             }},
            {"toast_error", [&] {
                 closeDialog();
                 consoleNotifier().show(ToastType::error, S::current().machineDidNotStart(), S::current().orderNumberLine(QStringLiteral("1042")));
                 consoleNotifier().showText(ToastType::success, S::current().serialTestSucceeded(QStringLiteral("1")));
             }},
            {"userNumberField", [&] {
                 router.reset();
                 QVERIFY(router.toStartingModes(machineJson(2)));
                 router.push(QStringLiteral("/order-contact-page"));
                 open("contactPage", "askUserNumber");
             }},
            {"paymentQrCode", [&] {
                 closeDialog();
                 router.toCloseTheDoor();
                 router.toPayment();
                 open("paymentPage", "showPaymentQrCode");
             }},
            {"startFailedText", [&] {
                 closeDialog();
                 // Registered, with a list that lacks the order's machine: the start fails at once.
                 QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
                 OrderObject order = paidOrder();
                 order.serialId = QStringLiteral("m-1");
                 order.orderNumber = QStringLiteral("1042");
                 QVERIFY(router.toOrderComplete(order.toJson()));
                 QTRY_VERIFY(shownItem(QStringLiteral("paymentCompletePage")));
                 QObject *holder = QQmlProperty::read(shownItem(QStringLiteral("paymentCompletePage")),
                                                      QStringLiteral("completeProvider")).value<QObject *>();
                 QVERIFY(holder);
                 QVERIFY(QMetaObject::invokeMethod(holder, "startNow"));
             }},
        };
        for (const auto &[shown, reach] : steps) {
            reach();
            if (QTest::currentTestFailed())
                return;
            check(shown);
            if (QTest::currentTestFailed())
                return;
        }
    }

    void everyScreenFits_data() { languagesAndSizes(); }
    void everyScreenFits()
    {
        QFETCH(int, language);
        QFETCH(QSize, size);
        start(language, size);
        if (QTest::currentTestFailed())
            return;
        check(QStringLiteral("homePage"));
        if (QTest::currentTestFailed())
            return;

        // Each screen as a customer or an operator reaches it, in turn.
        Router &router = mainRouter();
        const QList<std::pair<QString, std::function<void()>>> screens{
            {"machinesPage", [&] { router.push(QStringLiteral("/machines")); }},
            {"startingModePage", [&] { QVERIFY(router.toStartingModes(machineJson(2))); }},
            {"contactPage", [&] { router.push(QStringLiteral("/order-contact-page")); }},
            {"closeDoorPage", [&] { router.toCloseTheDoor(); }},
            {"paymentPage", [&] { router.toPayment(); }},
            {"paymentCompletePage", [&] { QVERIFY(router.toOrderComplete(orderJson())); }},
            {"settingsPage", [&] { router.toSettings(); }},
            {"errorPageHome", [&] { router.reset(); router.push(QStringLiteral("/nowhere")); }},
        };
        for (const auto &[page, reach] : screens) {
            reach();
            check(page);
            if (QTest::currentTestFailed())
                return;
        }
    }
};

QTEST_MAIN(TestTextFit)
#include "tst_text_fit.moc"
