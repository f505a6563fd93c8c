// The journey's choice screens in a real window, driven with mouse events as a customer's
// finger: a tile takes a tap the moment it shows, and the starting-mode screen finds its order
// holder however late the holder is registered.
#include "UiFixture.h"

#include "navigation/Router.h"
#include "records/DeviceSerial.h"
#include "screens/PageStates.h"

#include <QQmlComponent>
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

void collect(QQuickItem *item, const QString &name, QList<QQuickItem *> &out)
{
    if (item->objectName() == name)
        out.append(item);
    for (QQuickItem *child : item->childItems())
        collect(child, name, out);
}
} // namespace

class TestJourneyScreens : public QObject
{
    Q_OBJECT
    std::unique_ptr<UiFixture> ui;

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup() { ui.reset(); }

    // A customer taps a tile as soon as it shows: the tap must open the next screen, even
    // while the screen around the tile is still coming in.
    void aTileTakesATapTheMomentItShows()
    {
        mainRouter().push(QStringLiteral("/machines"));
        QVERIFY(ui->waitStill());
        QVERIFY(mainRouter().toStartingModes(machineJson()));
        QQuickItem *tile = nullptr;
        // Looked at every turn of the event loop, so the tap comes within a frame or two of the
        // tile showing.
        const bool shows = QTest::qWaitFor([&] {
            tile = ui->item(QStringLiteral("modeTile"));
            return tile && seenOpacity(tile) > 0.05;
        }, 10000);
        QVERIFY2(shows, "no mode tile showed");
        QCOMPARE(tile->property("text").toString(), QStringLiteral("Quick wash"));
        const QPoint centre = tile->mapToScene(QPointF(tile->width() / 2, tile->height() / 2)).toPoint();
        QTest::mouseClick(ui->window(), Qt::LeftButton, Qt::NoModifier, centre);
        QTRY_COMPARE_WITH_TIMEOUT(mainRouter().locationRouterOriginal(), QStringLiteral("/order-contact-page"), 2000);
    }

    // The starting-mode screen built before its page's order holder is registered still
    // shows the modes once the holder comes, and the holder stays C++'s however QML handled it.
    void modesShowWhenTheHolderComesAfterThePage()
    {
        mainRouter().push(QStringLiteral("/machines"));
        // Page keys count up: the starting-mode page pushed next takes the following one.
        const quint64 nextKey = mainRouter().stack().last().key + 1;
        QQmlComponent component(&ui->engine());
        component.setData(QByteArrayLiteral("import Quillomat\nStartingMachineModePage { width: 1000; height: 700 }"), QUrl());
        std::unique_ptr<QQuickItem> page(
            qobject_cast<QQuickItem *>(component.createWithInitialProperties({{"routeState", QVariantMap{{"key", nextKey}}}})));
        QVERIFY2(page, qPrintable(component.errorString()));
        page->setParentItem(ui->window()->contentItem());
        page->setZ(1000);
        QVERIFY(!page->property("orderProvider").value<QObject *>());

        QVERIFY(mainRouter().toStartingModes(machineJson()));
        QCOMPARE(mainRouter().stack().last().key, nextKey);
        QTRY_VERIFY(page->property("orderProvider").value<QObject *>());
        QList<QQuickItem *> tiles;
        QTRY_VERIFY((tiles.clear(), collect(page.get(), QStringLiteral("modeTile"), tiles), tiles.size() == 1));
        QCOMPARE(tiles.first()->property("text").toString(), QStringLiteral("Quick wash"));

        // Handed to QML through a method call; the engine must not take it for its own.
        const QPointer<OrderProvider> holder = pageStates().orderProvider();
        QVERIFY(holder);
        page.reset();
        ui->engine().collectGarbage();
        UiFixture::runPending(); // what the collection let go is deleted now
        QVERIFY2(holder, "the engine deleted the registered order holder");
    }
};

QTEST_MAIN(TestJourneyScreens)
#include "tst_journey_screens.moc"
