#include "UiFixture.h"

#include <QQmlComponent>
#include <QQmlProperty>
#include <QTest>

// showMyDialog: the result handed back, an empty one when the dialog is dismissed, and the
// dialog's text at the application's scale although a customer screen opened it.
class TestDialog : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;
    std::unique_ptr<QObject> caller;

    // A caller as a screen writes it: opens the dialog and keeps what it answers.
    QObject *makeCaller()
    {
        QQmlComponent component(&ui->engine());
        component.setData(R"(
            import QtQuick
            import Quillomat
            QtObject {
                property var result: "unanswered"
                property int answers: 0
                property real contentHeight: 0
                property Component content: Component {
                    Item {
                        objectName: "answerContent"
                        property var dialog
                        implicitHeight: contentHeight
                        function answer(value) { dialog.done(value) }
                    }
                }
                function open(context, title) {
                    const dialog = DialogService.showMyDialog(context, content, title)
                    dialog.finished.connect(value => { result = value; answers += 1 })
                }
            })", QUrl());
        QObject *object = component.create();
        if (!object)
            qWarning() << component.errorString();
        caller.reset(object);
        return object;
    }

    void open(const QString &title)
    {
        QQuickItem *context = ui->item(QStringLiteral("homePage"));
        QVERIFY(context);
        QMetaObject::invokeMethod(caller.get(), "open", Q_ARG(QVariant, QVariant::fromValue(context)),
                                  Q_ARG(QVariant, title));
        QTRY_VERIFY(dialog());
        QTRY_VERIFY(dialog()->property("opened").toBool());
    }

    // The popup, found among the caller's window objects.
    QObject *dialog() const { return ui->window()->findChild<QObject *>(QStringLiteral("dialogCard")); }

    QVariant resultAfterOneAnswer()
    {
        [&] { QTRY_COMPARE(caller->property("answers").toInt(), 1); }();
        return caller->property("result");
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(makeCaller());
        UiFixture::clearWarnings();
    }
    void cleanup()
    {
        caller.reset();
        ui.reset();
    }

    void tapOutsideTheCardGivesNoResult()
    {
        open(QString());
        // The veil: the 7 % margin around the card.
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!resultAfterOneAnswer().isValid());
        QTRY_VERIFY(!dialog());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void tapOnTheCardKeepsItOpen()
    {
        open(QString());
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, QPoint(ui->window()->width() / 2, ui->window()->height() / 2));
        QVERIFY(ui->waitStill()); // a closing dialog would be gone by now
        QCOMPARE(caller->property("answers").toInt(), 0);
        QVERIFY(dialog());
    }

    void closeCrossGivesNoResult()
    {
        open(QStringLiteral("Test Serial Data"));
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Close"))));
        QVERIFY(!resultAfterOneAnswer().isValid());
    }

    void contentAnswers()
    {
        open(QString());
        QMetaObject::invokeMethod(ui->item(QStringLiteral("answerContent")), "answer", Q_ARG(QVariant, QStringLiteral("1234")));
        QCOMPARE(resultAfterOneAnswer().toString(), QStringLiteral("1234"));
    }

    // The card is as tall as its content, centred, never closer than 7 % to the window's top
    // and bottom; content taller than that scrolls inside the card.
    void theCardFitsItsContent_data()
    {
        QTest::addColumn<qreal>("contentHeight");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("a field") << qreal(120) << false;
        QTest::newRow("a long form") << qreal(3000) << true;
    }
    void theCardFitsItsContent()
    {
        QFETCH(qreal, contentHeight);
        QFETCH(bool, scrolls);
        caller->setProperty("contentHeight", contentHeight);
        open(QStringLiteral("User Number"));
        // The popup's own item: its background and content make the card.
        auto *body = dialog()->property("contentItem").value<QQuickItem *>();
        QVERIFY(body && body->parentItem());
        QQuickItem *card = body->parentItem();
        const qreal windowHeight = ui->window()->height();
        const QRectF cardRect = card->mapRectToScene(QRectF(0, 0, card->width(), card->height()));
        QQuickItem *area = ui->item(QStringLiteral("dialogContent"));
        QVERIFY(area);
        const QRectF areaRect = area->mapRectToScene(QRectF(0, 0, area->width(), area->height()));
        QVERIFY2(cardRect.top() >= windowHeight * 0.07 - 1 && cardRect.bottom() <= windowHeight * 0.93 + 1,
                 qPrintable(QStringLiteral("card from %1 to %2").arg(cardRect.top()).arg(cardRect.bottom())));
        QVERIFY(qAbs(cardRect.top() - (windowHeight - cardRect.bottom())) <= 1);
        if (scrolls) {
            QCOMPARE(cardRect.height(), windowHeight * 0.86);
            QCOMPARE(area->property("contentHeight").toReal(), contentHeight);
            QVERIFY(area->height() < contentHeight);
        } else {
            // Title and content, padding under the content, no empty card below it.
            QCOMPARE(area->height(), contentHeight);
            QVERIFY2(cardRect.bottom() - areaRect.bottom() <= 2 * 16 * 1.3 + 1,
                     qPrintable(QStringLiteral("%1 px under the content").arg(cardRect.bottom() - areaRect.bottom())));
        }
    }

    void titleShownOnlyWhenGivenAndAtApplicationScale()
    {
        open(QStringLiteral("Test Serial Data"));
        QQuickItem *title = ui->item(QStringLiteral("dialogTitle"));
        QVERIFY(title->isVisible());
        QVERIFY(ui->accessibleOne(QAccessible::Heading, QStringLiteral("Test Serial Data")));
        // title large (20) at the application's 0.9, not the frame's 1.7
        QCOMPARE(QQmlProperty::read(title, "font.pixelSize").toInt(), qRound(20 * 0.9));
        const qreal withTitle = ui->item(QStringLiteral("dialogContent"))->y();
        QMetaObject::invokeMethod(ui->item(QStringLiteral("answerContent")), "answer", Q_ARG(QVariant, QVariant()));
        resultAfterOneAnswer();
        QTRY_VERIFY(!dialog());

        open(QString());
        QVERIFY(!ui->item(QStringLiteral("dialogTitle"))->isVisible());
        QVERIFY(ui->item(QStringLiteral("dialogContent"))->y() < withTitle);
    }
};

QTEST_MAIN(TestDialog)
#include "tst_dialog.moc"
