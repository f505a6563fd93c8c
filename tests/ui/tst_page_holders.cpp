#include "UiFixture.h"
#include "base/ServiceRegistry.h"
#include "device/DeviceProvider.h"

#include "../core/JourneyFixtures.h"

#include "navigation/Router.h"

#include <QQmlProperty>
#include <QTest>

// Each journey page reads the holder made for it as the view builds it. The holders follow the
// router on a signal of their own: QML handlers of stackChanged (the views) run before any C++
// slot of it, so a page built there used to find no holder and stayed empty for good.
class TestPageHolders : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

private slots:
    void init()
    {
        useShortJourneyTimings();
        JourneyTimings::current().autoStartMs = 60 * 60 * 1000; // no start while the page shows
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup()
    {
        ui.reset();
        JourneyTimings::current() = JourneyTimings{};
    }

    void pageFindsItsHolderWhenBuilt_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("holder");
        QTest::addColumn<QString>("shownPart"); // a part that shows only with the holder in place
        QTest::newRow("starting modes")
            << locationWithJson(Routes::MachineStartingMode, kDeviceSerialParameter, journeyMachine("/dev/null").toJson(),
                                QueryEncoding::component)
            << "startingModePage" << "orderProvider" << "";
        QTest::newRow("payment without an order")
            << RoutesEx::getRoute(Routes::PaymentPage) << "paymentPage" << "paymentProvider" << "noOrder";
        QTest::newRow("completion")
            << locationWithJson(Routes::PaymentCompletePage, kOrderParameter, paidOrder().toJson(), QueryEncoding::uri)
            << "paymentCompletePage" << "completeProvider" << "";
    }
    void pageFindsItsHolderWhenBuilt()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(QString, holder);
        QFETCH(QString, shownPart);
        mainRouter().push(location);
        QTRY_VERIFY(ui->item(page));
        // Read at once and again later: a binding evaluated once at building time must
        // already have found the holder; nothing would make it look again.
        QVERIFY2(QQmlProperty::read(ui->item(page), holder).value<QObject *>(), qPrintable(holder));
        QVERIFY(ui->waitStill());
        QVERIFY(QQmlProperty::read(ui->item(page), holder).value<QObject *>());
        if (!shownPart.isEmpty())
            QTRY_VERIFY(ui->item(shownPart) && ui->item(shownPart)->isVisible());
    }

    // A failed start: the celebration and the countdown give way to the apology, which shows
    // the order number the customer saw when paying, and the way home.
    void failedStartGivesWayToTheApology()
    {
        // The device is registered and its list answers without the machine: a start then fails
        // at once (before the registration answers, a start would wait for it).
        QCoro::waitFor(ServiceRegistry::instance().get<DeviceProvider>().registerDevice());
        OrderObject order = paidOrder();
        order.serialId = QStringLiteral("no-such-machine");
        mainRouter().push(locationWithJson(Routes::PaymentCompletePage, kOrderParameter, order.toJson(), QueryEncoding::uri));
        QTRY_VERIFY(ui->item(QStringLiteral("paymentCompletePage")));
        const auto shown = [this](const char *name) {
            QQuickItem *item = ui->item(QString::fromLatin1(name));
            return item && item->isVisible();
        };
        QVERIFY(shown("startCountdown"));
        QVERIFY(!shown("goHomeButton"));
        auto *holder = QQmlProperty::read(ui->item(QStringLiteral("paymentCompletePage")), QStringLiteral("completeProvider"))
                           .value<QObject *>();
        QVERIFY(holder);
        QVERIFY(QMetaObject::invokeMethod(holder, "startNow"));
        QTRY_VERIFY(shown("startFailedText"));
        QVERIFY(shown("goHomeButton"));
        QVERIFY(shown("failedOrderNumber"));
        QVERIFY(ui->item(QStringLiteral("failedOrderNumber"))->property("text").toString().contains(order.orderNumber));
        QVERIFY(!shown("startCountdown"));
        QVERIFY(!shown("congratulationsAnimation"));
        QVERIFY(!shown("thankYouText"));
    }

    // The dialogs the journey pages open are built by the dialog, outside the page's own
    // context: a page whose components are bound to it cannot have them built there, and the
    // dialog opened empty.
    void pageDialogsShowTheirContent_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("content");
        QTest::newRow("QR code") << RoutesEx::getRoute(Routes::PaymentPage) << "paymentPage" << "showPaymentQrCode"
                                 << "paymentQrCode";
        QTest::newRow("user number") << RoutesEx::getRoute(Routes::OrderContactPage) << "contactPage"
                                     << "askUserNumber" << "userNumberField";
    }
    void pageDialogsShowTheirContent()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, content);
        UiFixture::clearWarnings();
        mainRouter().push(location);
        QTRY_VERIFY(ui->item(page));
        QVERIFY(QMetaObject::invokeMethod(ui->item(page), opener.toLatin1().constData()));
        QTRY_VERIFY(ui->item(QStringLiteral("dialogContent")));
        QTRY_VERIFY2(ui->item(content) && ui->item(content)->isVisible(), qPrintable(UiFixture::warnings().join('\n')));
        QTRY_VERIFY(ui->item(content)->height() > 0); // once the dialog has laid out its content
    }
};

QTEST_MAIN(TestPageHolders)
#include "tst_page_holders.moc"
