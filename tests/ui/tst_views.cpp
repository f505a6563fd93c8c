#include "UiFixture.h"

#include "AssetCatalog.h"
#include "UiEngine.h"
#include "navigation/Router.h"
#include "l10n/Languages.h"
#include "l10n/S.h"

#include <QDirIterator>
#include <QFile>
#include <QQmlContext>
#include <QRegularExpression>
#include <QSet>
#include <QQmlComponent>
#include <QTest>

#include <algorithm>

// Every view builds and binds without a single QML warning: each route shown in the running
// window, and each shared widget created on its own. What the views say comes from the
// catalogue, what they move through is the router's named calls, what they show is an asset
// that is there.
class TestViews : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

    // Each QML file of the module with its text.
    static QList<QPair<QString, QString>> qmlFiles()
    {
        QList<QPair<QString, QString>> files;
        QDirIterator it(QStringLiteral(":/qt/qml/Quillomat/qml"), {QStringLiteral("*.qml")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile file(it.next());
            if (file.open(QIODevice::ReadOnly))
                files.append({file.fileName(), QString::fromUtf8(file.readAll())});
        }
        return files;
    }

    // A visible item of the window made by the QML file `screen` (below qml/).
    static bool shows(const QQuickItem *item, const QString &screen)
    {
        const QQmlContext *context = qmlContext(item);
        if (item->isVisible() && context && context->baseUrl() == viewUrl(screen))
            return true;
        const QList<QQuickItem *> children = item->childItems();
        return std::any_of(children.cbegin(), children.cend(),
                           [&](const QQuickItem *child) { return shows(child, screen); });
    }

    // The widget table builds each widget into one window and takes it away again: a window
    // per row would cost more than the rows themselves.
    static bool sharesTheWindow() { return QTest::currentTestFunction() == QLatin1String("everyWidgetBuildsClean"); }

private slots:
    void init()
    {
        if (!ui || !sharesTheWindow())
            ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
    }
    void cleanup()
    {
        if (!sharesTheWindow() || QTest::currentTestFailed())
            ui.reset();
    }
    void cleanupTestCase() { ui.reset(); }

    void applicationStartsClean()
    {
        ui.reset();
        UiFixture::clearWarnings();
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->waitStill());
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
        QVERIFY(ui->waitStill()); // past the page transition
        mainRouter().pop();
        QVERIFY(ui->waitStill());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // The route table names each screen's file: pushing the route shows that file, in the
    // navigator the table names.
    void everyRouteShowsItsScreen_data()
    {
        QTest::addColumn<Routes>("route");
        for (const RouteInfo &info : routeTable())
            QTest::newRow(info.name) << info.route;
    }
    void everyRouteShowsItsScreen()
    {
        QFETCH(Routes, route);
        const QString screen = RoutesEx::screenOf(route);
        QVERIFY(QFile::exists(QStringLiteral(":/qt/qml/Quillomat/qml/") + screen));
        if (route != Routes::Home) {
            QVERIFY(!shows(ui->window()->contentItem(), screen));
            mainRouter().push(RoutesEx::getRoute(route));
        }
        QTRY_VERIFY(shows(ui->window()->contentItem(), screen));
        // A customer screen inside the frame's navigator, the others above the frame.
        const QQuickItem *shell = ui->item(QStringLiteral("shellNavigator"));
        QVERIFY(shell);
        QCOMPARE(shows(shell, screen), RoutesEx::navigatorOf(route) == Navigator::Home);
    }

    void everyNameComesFromTheCatalogue_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("dialog");
        QTest::newRow("home") << "/" << false;
        QTest::newRow("machines") << "/machines" << false;
        QTest::newRow("settings") << "/settings" << false;
        QTest::newRow("error page") << "/nowhere" << false;
        QTest::newRow("dialog over machines") << "/machines" << true;
    }
    void everyNameComesFromTheCatalogue()
    {
        QFETCH(QString, location);
        QFETCH(bool, dialog);
        // Beside the catalogue, what the backend gave: the fixture device's identifier and name (the
        // locked settings of an inactive device show both), read as shown.
        QSet<QString> known{QStringLiteral("Version ") + QString::fromLatin1(UiFixture::kVersion),
                            QString::fromLatin1(UiFixture::kVersion), QStringLiteral("dev-1"), QStringLiteral("Front")};
        for (const QString &key : S::keys())
            known << S::current().message(key);
        for (Languages language : LanguagesEx::values())
            known << LanguagesEx::name(language);

        if (location != QLatin1String("/"))
            mainRouter().push(location);
        QVERIFY(ui->waitStill());
        if (dialog) {
            ui->create("Item { Component { id: content; Item {} }\n"
                       "onParentChanged: if (parent) DialogService.showMyDialog(this, content, Catalogue.text(\"userNumber\")) }",
                       ui->window()->contentItem());
            QTRY_VERIFY(ui->item(QStringLiteral("dialogTitle")));
        }
        QStringList names = ui->accessibleNames();
        QVERIFY(names.size() > 2);
        for (const QString &name : std::as_const(names))
            QVERIFY2(known.contains(name), qPrintable(name));
    }

    // Screens move through the router's named calls: no route path, navigator number or raw
    // stack operation is written in QML.
    void qmlWritesNoRoutePathsOrNumbers()
    {
        const QRegularExpression pathLiteral(QStringLiteral("\"(/[A-Za-z][^\"?]*)[^\"]*\""));
        const QRegularExpression homeCompare(QStringLiteral("[=!]==?\\s*\"/\""));
        const QRegularExpression rawCall(QStringLiteral("Router\\.(push|go|pop)\\(|pages\\(\\s*\\d"));
        const auto files = qmlFiles();
        QVERIFY(files.size() > 20);
        for (const auto &[name, text] : files) {
            for (auto it = pathLiteral.globalMatch(text); it.hasNext();) {
                const QString path = it.next().captured(1);
                QVERIFY2(!RoutesEx::fromPath(path), qPrintable(name + QLatin1String(": ") + path));
            }
            QVERIFY2(!homeCompare.match(text).hasMatch(), qPrintable(name));
            QVERIFY2(!rawCall.match(text).hasMatch(), qPrintable(name + QLatin1String(": ") + rawCall.match(text).captured()));
        }
    }

    // Every file a view names is among the ones checked at start, and is there; one that is
    // not there is told at start.
    void assetsAreCheckedAtStart()
    {
        const QRegularExpression named(QStringLiteral("AssetCatalog\\.url\\(\"([^\"]+)\"\\)"));
        for (const auto &[name, text] : qmlFiles()) {
            for (auto it = named.globalMatch(text); it.hasNext();) {
                const QString path = it.next().captured(1);
                QVERIFY2(AssetCatalog::required().contains(path), qPrintable(name + QLatin1String(": ") + path));
            }
        }
        UiFixture::clearWarnings();
        QCOMPARE(AssetCatalog::warnMissing(), QStringList());
        QVERIFY(UiFixture::warnings().isEmpty());
        const QStringList gone{QStringLiteral("icons/gone.svg")};
        QCOMPARE(AssetCatalog::warnMissing(gone), gone);
        QCOMPARE(UiFixture::warnings().size(), 1);
        QVERIFY(UiFixture::warnings().first().contains(QLatin1String("assets/icons/gone.svg")));
    }

    void everyWidgetBuildsClean_data()
    {
        QTest::addColumn<QString>("file");
        QDirIterator files(QStringLiteral(":/qt/qml/Quillomat/qml/widgets"), {QStringLiteral("*.qml")});
        while (files.hasNext()) {
            const QString name = QFileInfo(files.next()).fileName();
            // A dialog needs its service; a clip needs its file when it is made.
            if (name != QLatin1String("DialogService.qml") && name != QLatin1String("MyDialog.qml")
                && name != QLatin1String("LottieClip.qml"))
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
        QVERIFY(ui->waitStill());
        widget.reset();
        UiFixture::runPending();
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }
};

QTEST_MAIN(TestViews)
#include "tst_views.moc"
