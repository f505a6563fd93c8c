#include "UiFixture.h"

#include "UiEngine.h"
#include "app/Router.h"

#include <QDirIterator>
#include <QQmlComponent>
#include <QTest>

// Every view builds and binds without a single QML warning: each route shown in the running
// window, and each shared widget created on its own.
class TestViews : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup() { ui.reset(); }

    void applicationStartsClean()
    {
        ui.reset();
        UiFixture::clearWarnings();
        ui = std::make_unique<UiFixture>();
        UiFixture::settle(400);
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void everyRouteShowsClean_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("expectedRoot");
        for (Routes route : shellRoutes())
            QTest::newRow(qPrintable(RoutesEx::toString(route))) << RoutesEx::getRoute(route) << "layoutPage";
        QTest::newRow("Routes.settings") << "/settings" << "settingsPage";
        QTest::newRow("query argument") << "/machine-starting-mode?deviceSerial=%7B%7D" << "layoutPage";
        QTest::newRow("no such route") << "/nowhere" << "errorPageHome";
    }
    void everyRouteShowsClean()
    {
        QFETCH(QString, location);
        QFETCH(QString, expectedRoot);
        UiFixture::clearWarnings();
        mainRouter().push(location);
        QTRY_VERIFY(ui->item(expectedRoot) && ui->item(expectedRoot)->isVisible());
        UiFixture::settle(400); // past the page transition
        mainRouter().pop();
        UiFixture::settle(400);
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void everyWidgetBuildsClean_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator files(QStringLiteral(":/qt/qml/Quillomat/qml/widgets"), {QStringLiteral("*.qml")});
        while (files.hasNext()) {
            const QString name = QFileInfo(files.next()).fileName();
            if (name != QLatin1String("DialogService.qml") && name != QLatin1String("MyDialog.qml"))
                QTest::newRow(qPrintable(name)) << name;
        }
    }
    void everyWidgetBuildsClean()
    {
        QFETCH(QString, file);
        UiFixture::clearWarnings();
        QQmlComponent component(&ui->engine(), viewUrl(QStringLiteral("widgets/") + file));
        std::unique_ptr<QObject> widget(component.create());
        QVERIFY2(widget, qPrintable(component.errorString()));
        if (auto *item = qobject_cast<QQuickItem *>(widget.get()))
            item->setParentItem(ui->window()->contentItem());
        UiFixture::settle(100);
        widget.reset();
        UiFixture::settle(0);
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
