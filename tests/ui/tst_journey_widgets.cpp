// The journey's own widgets in a real window: the QR code's pixels and the countdown's look.
#include "UiFixture.h"

#include "QrCodeItem.h"
#include "screens/CountdownTimer.h"
#include "UiEngine.h"

#include <QImage>
#include <QSignalSpy>
#include <QQmlComponent>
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
        auto *code = qobject_cast<QrCodeItem *>(item.get());
        const QrMatrix matrix = QrMatrix::encode(text);
        QCOMPARE(code->modules(), matrix.size);
        // The module size is settled when the code is painted.
        QTRY_VERIFY2(code->modulePixels() >= 1, "the code does not fit");
        const int pixels = code->modulePixels();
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
        ui->window()->grabWindow(); // drawn once
        auto *code = qobject_cast<QrCodeItem *>(item.get());
        QCOMPARE(code->modules(), 0);
        QCOMPARE(code->modulePixels(), 0);
    }

    // The look of the countdown (its clock's steps are the clock's own test): the time the clock
    // tells, each tick swelling it to 105 % and back, and the bar from empty to full.
    void countdownShowsItsClock()
    {
        auto item = create("CountdownTimerWidget { width: 300; duration: 10000 }");
        QVERIFY(item);
        auto *clock = item->findChild<CountdownTimer *>(QStringLiteral("countdownClock"));
        QVERIFY(clock);
        clock->setTickInterval(24 * 3600 * 1000); // ticks only when the test says
        QQuickItem *fill = item->findChild<QQuickItem *>(QStringLiteral("countdownFill"));
        QVERIFY(fill);
        QQuickItem *time = item->findChild<QQuickItem *>(QStringLiteral("countdownText"));
        QVERIFY(time);
        QCOMPARE(fill->width(), 0.0);
        QCOMPARE(time->property("text").toString(), QStringLiteral("00:10"));
        qreal largestScale = 1;
        connect(time, &QQuickItem::scaleChanged, this, [&] { largestScale = std::max(largestScale, time->scale()); });

        emit clock->ticked();
        QTRY_VERIFY(largestScale > 1.04);
        QVERIFY2(largestScale <= 1.0501, qPrintable(QString::number(largestScale)));
        QTRY_COMPARE(time->scale(), 1.0);

        clock->setTickInterval(20); // down to the end
        QTRY_VERIFY(!clock->running());
        QCOMPARE(time->property("text").toString(), QStringLiteral("00:00"));
        QTRY_COMPARE(fill->width(), item->width());
        QTRY_COMPARE(time->scale(), 1.0);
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
