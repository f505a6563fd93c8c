/*
 * Raises toasts through the console's notifier and checks what the window then shows, by object
 * name, accessible name and position. Each test gets a new window from init(), while the notifier
 * is shared and outlives it. Time passes only when a test advances a counter and then calls
 * closeExpired() on the window's toast model, so the order is raise, wait until shown, advance,
 * close. Other tests close a toast by its button, or raise one with a dialog open or before the
 * window exists.
 */
#include "ConsoleServices.h"
#include "UiFixture.h"

#include "ToastModel.h"
#include "notify/Notifier.h"

#include <QQmlProperty>
#include <QTest>

// Toasts on screen: shown top right with the kind's look, closed by hand or when their time is
// up on an injected clock (no real seconds are waited).
class TestToasts : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;
    // Milliseconds read by the model's clock through a captured this, so a change here takes
    // effect at the next reading.
    qint64 now = 0;

    // Looked up on every call, since the model belongs to the current window and a test may
    // replace that window.
    ToastModel *model() const { return ui->window()->findChild<ToastModel *>(QStringLiteral("toastModel")); }
    // Counts error and info toasts only; a toast of another kind would go unnoticed here.
    int shown() const { return int(ui->items(QStringLiteral("toast_error")).size() + ui->items(QStringLiteral("toast_info")).size()); }

private slots:
    void init()
    {
        // Toasts raised without a window are kept for the next one, so leftovers must be drained
        // before the window is made, or they would add to shown().
        consoleNotifier().takePending();
        ui = std::make_unique<UiFixture>();
        QVERIFY(model());
        now = 1000;
        model()->setClock([this] { return now; });
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    void closesWhenItsTimeIsUp_data()
    {
        QTest::addColumn<bool>("withDescription");
        QTest::addColumn<int>("closeAfter");
        QTest::newRow("title only") << false << 3000;
        QTest::newRow("title and description") << true << 6000;
    }
    void closesWhenItsTimeIsUp()
    {
        QFETCH(bool, withDescription);
        QFETCH(int, closeAfter);
        if (withDescription)
            consoleNotifier().show(ToastType::error, QStringLiteral("Error"), QStringLiteral("Error: no port"));
        else
            consoleNotifier().showText(ToastType::error, QStringLiteral("Port busy"));
        QTRY_COMPARE(shown(), 1);
        // Title and description are announced as one accessible name, joined by a full stop and a
        // space.
        QVERIFY(ui->accessibleOne(QAccessible::AlertMessage,
                                  withDescription ? QStringLiteral("Error. Error: no port") : QStringLiteral("Port busy")));

        // For the title alone, raised at 1000, this moves the clock to 3999 and the toast stays;
        // one more millisecond makes 4000, and it closes at exactly 3000.
        now += closeAfter - 1;
        model()->closeExpired();
        QVERIFY(ui->waitStill()); // a toast closing would be gone by now
        QCOMPARE(shown(), 1);
        now += 1;
        model()->closeExpired();
        QTRY_COMPARE(shown(), 0);
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void stackAtTopRightWithTheirOwnColours()
    {
        consoleNotifier().showText(ToastType::error, QStringLiteral("first"));
        now += 1000;
        consoleNotifier().showText(ToastType::info, QStringLiteral("second"));
        QTRY_COMPARE(shown(), 2);
        QQuickItem *error = ui->item(QStringLiteral("toast_error"));
        QQuickItem *info = ui->item(QStringLiteral("toast_info"));
        QVERIFY(QQmlProperty::read(error, "color").value<QColor>() != QQmlProperty::read(info, "color").value<QColor>());
        QTRY_VERIFY(error->mapToScene({0, 0}).y() < info->mapToScene({0, 0}).y()); // newest below
        QTRY_COMPARE(qRound(error->mapToScene({error->width(), 0}).x()), ui->window()->width() - 16);

        // Each closes on its own time: the first one goes, the second stays.
        now += 2000;
        // The clock is at 4000: the first toast, raised at 1000, is 3000 old, while the second,
        // raised at 2000, is only 2000 old.
        model()->closeExpired();
        QTRY_COMPARE(shown(), 1);
        QVERIFY(ui->item(QStringLiteral("toast_info")));
    }

    void closeButtonClosesAtOnce()
    {
        consoleNotifier().showText(ToastType::info, QStringLiteral("Text Copied to Clipboard"));
        QAccessibleInterface *close = nullptr;
        QTRY_VERIFY((close = ui->accessibleOne(QAccessible::Button, QStringLiteral("Close notification"))));
        QVERIFY(UiFixture::press(close));
        QTRY_COMPARE(shown(), 0);
    }

    // A toast lies above an open dialog and its veil: a tap on its cross closes the toast and
    // leaves the dialog open, and the toast is what the window shows at that point.
    void toastAboveADialogStaysPressable()
    {
        // The dialog opens once the item gets its parent; the check on parent skips the change
        // back to null.
        ui->create("Item { Component { id: content; Item {} }\n"
                   "onParentChanged: if (parent) DialogService.showMyDialog(this, content, \"\") }",
                   ui->window()->contentItem());
        QObject *dialog = nullptr;
        QTRY_VERIFY((dialog = ui->window()->findChild<QObject *>(QStringLiteral("dialogCard"))));
        QTRY_VERIFY(dialog->property("opened").toBool());
        consoleNotifier().showText(ToastType::error, QStringLiteral("Port busy"));
        QTRY_COMPARE(shown(), 1);
        QVERIFY(ui->waitStill()); // past the toast's slide-in

        QQuickItem *cross = ui->item(QStringLiteral("toastClose"));
        const QPoint centre = cross->mapToScene({cross->width() / 2, cross->height() / 2}).toPoint();
        QQuickItem *veil = ui->item(QStringLiteral("dialogVeil"));
        QVERIFY(veil && veil->isVisible());
        // Without the veil under this point, the click below would not show that the toast lies
        // above it.
        QVERIFY(veil->contains(veil->mapFromScene(centre)));
        const QImage picture = ui->window()->grabWindow();
        QQuickItem *toast = ui->item(QStringLiteral("toast_error"));
        const QColor own = QQmlProperty::read(toast, "color").value<QColor>();
        if (!picture.isNull()) // drawn untouched by the veil
            QCOMPARE(picture.pixelColor(toast->mapToScene({4, toast->height() / 2}).toPoint()).rgb(), own.rgb());

        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, centre);
        QTRY_COMPARE(shown(), 0);
        // Gives a dialog closed by the same click time to go, and the lookup that follows fails
        // the test before the old pointer is read.
        QVERIFY(ui->waitStill());
        QVERIFY(ui->window()->findChild<QObject *>(QStringLiteral("dialogCard")));
        QVERIFY(dialog->property("opened").toBool());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void toastRaisedBeforeTheWindowWaitsForIt()
    {
        // Drops the window from init(), so that the toast is raised while there is none.
        ui.reset();
        consoleNotifier().showText(ToastType::error, QStringLiteral("early"));
        ui = std::make_unique<UiFixture>();
        QTRY_COMPARE(shown(), 1);
    }
};

QTEST_MAIN(TestToasts)
#include "tst_toasts.moc"
