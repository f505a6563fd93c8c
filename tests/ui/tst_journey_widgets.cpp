// The journey's own widgets in a real window: the QR code's pixels and the countdown's look.
#include "UiFixture.h"

#include "QrCodeItem.h"
#include "screens/CountdownTimer.h"
#include "UiEngine.h"
#include "app/Router.h"
#include "orders/JourneyTimings.h"
#include "records/DeviceSerial.h"
#include "records/OrderObject.h"
#include "screens/PageStates.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSignalSpy>
#include <QQmlComponent>
#include <QScopeGuard>
#include <QTest>

class TestJourneyWidgets : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

    std::unique_ptr<QQuickItem> create(const QByteArray &qml)
    {
        QQmlComponent component(&ui->engine());
        component.setData("import QtQuick\nimport Quillomat\n" + qml, QUrl());
        std::unique_ptr<QQuickItem> item(qobject_cast<QQuickItem *>(component.create()));
        if (item)
            item->setParentItem(ui->window()->contentItem());
        else
            qWarning().noquote() << component.errorString();
        return item;
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup() { ui.reset(); }

    // Every module is a square of whole pixels, all dark or all light as the code says, with at
    // least four light modules around the code, whatever size the item is given.
    void qrModulesAreWholePixels_data()
    {
        QTest::addColumn<qreal>("side");
        QTest::addColumn<QString>("text");
        const QString url = QStringLiteral("http://127.0.0.1:8081/client-orders/6f1c0e0a-7d4b-4c1e-9d55-2b7c1d1e9a01");
        QTest::newRow("odd size") << qreal(237) << url;
        QTest::newRow("fractional size") << qreal(301.6) << url;
        QTest::newRow("large") << qreal(640) << url;
        QTest::newRow("short text") << qreal(150) << QStringLiteral("x");
    }
    void qrModulesAreWholePixels()
    {
        QFETCH(qreal, side);
        QFETCH(QString, text);
        auto item = create(QStringLiteral("QrCodeItem { x: 13.5; y: 7.25; width: %1; height: %1; text: \"%2\" }")
                               .arg(side).arg(text).toUtf8());
        QVERIFY(item);
        UiFixture::settle(100);
        auto *code = qobject_cast<QrCodeItem *>(item.get());
        const QrMatrix matrix = QrMatrix::encode(text);
        QCOMPARE(code->modules(), matrix.size);
        const int pixels = code->modulePixels();
        QVERIFY2(pixels >= 1, "the code does not fit");
        QVERIFY(pixels * (matrix.size + 2 * QrCodeItem::kQuietZone) <= int(side));

        const QImage shot = ui->window()->grabWindow();
        const QRect area = item->mapRectToScene(QRectF(0, 0, item->width(), item->height())).toAlignedRect();
        // Find the code's top-left dark pixel: the finder pattern's corner.
        int left = -1, top = -1;
        for (int y = area.top(); y <= area.bottom() && top < 0; ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                if (qGray(shot.pixel(x, y)) < 128) {
                    left = x;
                    top = y;
                    break;
                }
        QVERIFY(top >= 0);
        QVERIFY2(left - area.left() >= QrCodeItem::kQuietZone * pixels - 1, "no quiet zone on the left");
        QVERIFY2(top - area.top() >= QrCodeItem::kQuietZone * pixels - 1, "no quiet zone at the top");
        for (int my = 0; my < matrix.size; ++my) {
            for (int mx = 0; mx < matrix.size; ++mx) {
                const bool dark = matrix.isDark(mx, my);
                for (int py = 0; py < pixels; ++py) {
                    for (int px = 0; px < pixels; ++px) {
                        const int gray = qGray(shot.pixel(left + mx * pixels + px, top + my * pixels + py));
                        if ((gray < 128) != dark || (gray > 5 && gray < 250))
                            QFAIL(qPrintable(QStringLiteral("module %1,%2 pixel %3,%4 reads %5")
                                                 .arg(mx).arg(my).arg(px).arg(py).arg(gray)));
                    }
                }
            }
        }
    }

    void qrWithoutTextDrawsNothing()
    {
        auto item = create("QrCodeItem { width: 200; height: 200 }");
        QVERIFY(item);
        UiFixture::settle(50);
        auto *code = qobject_cast<QrCodeItem *>(item.get());
        QCOMPARE(code->modules(), 0);
        QCOMPARE(code->modulePixels(), 0);
    }

    // "00:10" down to "00:00" one tick at a time, the bar from empty to full, each tick
    // swelling the time to 105 % and back, and no tick after the last.
    void countdownRunsDownOnce()
    {
        auto item = create("CountdownTimerWidget { width: 300; duration: 10000 }");
        QVERIFY(item);
        auto *clock = item->findChild<CountdownTimer *>(QStringLiteral("countdownClock"));
        QVERIFY(clock);
        clock->setTickInterval(700);
        QQuickItem *fill = item->findChild<QQuickItem *>(QStringLiteral("countdownFill"));
        QVERIFY(fill);
        QCOMPARE(fill->width(), 0.0);
        QStringList seen{clock->text()};
        qreal largestScale = 1;
        QQuickItem *time = item->findChild<QQuickItem *>(QStringLiteral("countdownText"));
        QVERIFY(time);
        QElapsedTimer elapsed;
        elapsed.start();
        while (elapsed.elapsed() < 700 * 12 + 300) {
            QTest::qWait(10);
            largestScale = std::max(largestScale, time->scale());
            const QString now = time->property("text").toString();
            if (now != seen.last())
                seen.append(now);
        }
        QCOMPARE(seen, QStringList({"00:10", "00:09", "00:08", "00:07", "00:06", "00:05", "00:04", "00:03",
                                    "00:02", "00:01", "00:00"}));
        QCOMPARE(clock->running(), false);
        QCOMPARE(fill->width(), item->width());
        QVERIFY2(largestScale > 1.04 && largestScale <= 1.0501, qPrintable(QString::number(largestScale)));
        QCOMPARE(time->scale(), 1.0);
    }

    // A dialog belongs to the item that opened it: when that item goes (its page left the
    // stack), the dialog closes without a result instead of acting on a page that is gone.
    void aDialogClosesWithItsOwner()
    {
        auto owner = create(R"(
            Item {
                id: owner
                property Component content: Component { Item {} }
                function open() { DialogService.showMyDialog(owner, content) }
            })");
        QVERIFY(owner);
        QMetaObject::invokeMethod(owner.get(), "open");
        QPointer<QObject> dialog = ui->window()->findChild<QObject *>(QStringLiteral("dialogCard"));
        QVERIFY(dialog);
        QSignalSpy closed(dialog.data(), SIGNAL(finished(QVariant)));
        owner.reset();
        QTRY_COMPARE(closed.size(), 1);
        QVERIFY(!closed.first().first().isValid());
        QTRY_VERIFY(!dialog);
    }

    // The journey screens' dialogs open from their pages: each page builds the dialog's
    // content, which the shared dialog instantiates in a context of its own.
    void aPageOpensItsDialog_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("opener");
        QTest::addColumn<QString>("content");
        QTest::newRow("user number") << RoutesEx::getRoute(Routes::orderContactPage) << "contactPage" << "askUserNumber" << "userNumberField";
        QTest::newRow("QR code") << RoutesEx::getRoute(Routes::paymentPage) << "paymentPage" << "showPaymentQrCode" << "paymentQrCode";
    }
    void aPageOpensItsDialog()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(QString, opener);
        QFETCH(QString, content);
        mainRouter().push(location);
        QTRY_VERIFY(ui->item(page));
        UiFixture::settle(UiFixture::kEntranceMs);
        UiFixture::clearWarnings();
        QVERIFY(QMetaObject::invokeMethod(ui->item(page), qPrintable(opener)));
        QTRY_VERIFY2(ui->item(content), "the dialog shows no content");
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // Each journey page reaches the holder made for it, although the view builds the page
    // before the holder exists (QML hears the router's change before any C++ receiver).
    void aJourneyPageFindsItsHolder_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("holderProperty");
        QTest::addColumn<QString>("lookup"); // PageStates' call for the page's holder
        DeviceSerial machine;
        machine.id = QStringLiteral("s1");
        machine.deviceId = QStringLiteral("dev-1");
        machine.serialName = QStringLiteral("Washer 1");
        machine.modes = {SerialStartingMode{{LanguageObject{QStringLiteral("Cotton"), QStringLiteral("en")}}, 12}};
        OrderObject order;
        order.id = QStringLiteral("o1");
        order.serialId = QStringLiteral("s1");
        order.startingModeValue = 12;
        order.paymentStatus = QStringLiteral("paid");
        QTest::newRow("starting modes")
            << locationWithJson(Routes::machineStartingMode, kDeviceSerialParameter, machine.toJson(), QueryEncoding::component)
            << "startingModePage" << "orderProvider" << "orderProviderFor";
        QTest::newRow("payment") << RoutesEx::getRoute(Routes::paymentPage) << "paymentPage" << "paymentProvider"
                                 << "paymentFor";
        QTest::newRow("completion")
            << locationWithJson(Routes::paymentCompletePage, kOrderParameter, order.toJson(), QueryEncoding::uri)
            << "paymentCompletePage" << "completeProvider" << "completionFor";
    }
    void aJourneyPageFindsItsHolder()
    {
        QFETCH(QString, location);
        QFETCH(QString, page);
        QFETCH(QString, holderProperty);
        QFETCH(QString, lookup);
        JourneyTimings::current().autoStartMs = 60000; // the completion's holder starts nothing here
        const auto restore = qScopeGuard([] { JourneyTimings::reset(); });
        mainRouter().push(location);
        QTRY_VERIFY(ui->item(page));
        const quint64 key = mainRouter().stack().last().key;
        QObject *expected = pageStates().completionFor(key);
        if (lookup == QLatin1String("orderProviderFor"))
            expected = pageStates().orderProviderFor(key);
        else if (lookup == QLatin1String("paymentFor"))
            expected = pageStates().paymentFor(key);
        QVERIFY(expected);
        QTRY_COMPARE(ui->item(page)->property(qPrintable(holderProperty)).value<QObject *>(), expected);
        mainRouter().home();
        QTRY_VERIFY(!ui->item(page));
    }

    // Continue waits for an edit that leaves text, even with a number already filled in; it is
    // drawn at 10 % while disabled.
    void userNumberContinueFollowsEdits()
    {
        auto content = create("UserNumberInputWidget { width: 600; height: 400; initialNumber: \"100200\" }");
        QVERIFY(content);
        QQuickItem *next = content->findChild<QQuickItem *>(QStringLiteral("userNumberContinue"));
        QQuickItem *field = content->findChild<QQuickItem *>(QStringLiteral("userNumberField"));
        QVERIFY(next && field);
        QCOMPARE(next->isEnabled(), false);
        QTRY_COMPARE(next->opacity(), 0.1);
        auto *input = field->property("field").value<QQuickItem *>();
        input->forceActiveFocus();
        QTest::keyClick(ui->window(), Qt::Key_End);
        QTest::keyClick(ui->window(), '3');
        QCOMPARE(next->isEnabled(), true);
        QTRY_COMPARE(next->opacity(), 1.0);
        input->setProperty("selectByMouse", true);
        QMetaObject::invokeMethod(input, "selectAll");
        QTest::keyClick(ui->window(), Qt::Key_Backspace);
        QCOMPARE(input->property("text").toString(), QString());
        QCOMPARE(next->isEnabled(), false);
    }
};

QTEST_MAIN(TestJourneyWidgets)
#include "tst_journey_widgets.moc"
