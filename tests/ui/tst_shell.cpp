#include "UiFixture.h"

#include "navigation/Router.h"
#include "base/ServiceRegistry.h"
#include "l10n/LanguageProvider.h"
#include "l10n/S.h"

#include <QCoroTask>
#include <QQmlProperty>
#include <QSignalSpy>
#include <QTest>

// The frame, the home screen and the application object, driven the way a customer or a
// screen reader would: through the accessibility tree.
class TestShell : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

    qreal itemWidth(const QString &name) const { return ui->item(name)->width(); }

private slots:
    void initTestCase() { QCoreApplication::setApplicationVersion(QStringLiteral("1.4.2")); }

    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    void homeButtonsTopToBottom()
    {
        const QStringList expected{QStringLiteral("العربية"), QStringLiteral("Français"), QStringLiteral("Español"),
                                   QStringLiteral("English")};
        qreal previousY = -1;
        for (const QString &name : expected) {
            QAccessibleInterface *button = ui->accessibleOne(QAccessible::Button, name);
            QVERIFY2(button, qPrintable(name));
            const int y = button->rect().top();
            QVERIFY2(y > previousY, qPrintable(name));
            previousY = y;
        }
    }

    void everyTappableItemHasAName()
    {
        // On home: the four languages and the settings button; nothing else can be pressed.
        QStringList names = ui->pressableNames();
        names.sort();
        QStringList expected{QStringLiteral("العربية"), QStringLiteral("Français"), QStringLiteral("Español"),
                             QStringLiteral("English"), QStringLiteral("Settings")};
        expected.sort();
        QCOMPARE(names, expected);
    }

    void versionShownAsTheApplicationReportsIt()
    {
        const QString version = QString::fromLatin1(UiFixture::kVersion);
        QTRY_VERIFY(ui->accessibleOne(QAccessible::StaticText, QStringLiteral("Version ") + version));
        QCOMPARE(QQmlProperty::read(ui->item(QStringLiteral("versionNumber")), "text").toString(), version);
        QTRY_COMPARE(QQmlProperty::read(ui->item(QStringLiteral("versionNumber")), "opacity").toReal(), 0.8);
    }

    void languageButtonOpensMachinesAndBackReturns()
    {
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Español"))));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/machines"));
        QTRY_VERIFY(ui->item(QStringLiteral("machinesPage")));
        // The language change rebuilds the screens; the machine list stays on top.
        QTRY_COMPARE(ServiceRegistry::instance().get<LanguageProvider>().languageCode(), QStringLiteral("es"));
        // In Spanish where the build carries the catalogues.
        const QString heading = S::current().localAvailableMachines();
        const QString backName = S::current().back();
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Heading, heading));

        QAccessibleInterface *back = nullptr;
        QTRY_VERIFY((back = ui->accessibleOne(QAccessible::Button, backName)));
        QVERIFY(UiFixture::press(back));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/"));
        QTRY_VERIFY(ui->accessible(QAccessible::Button, backName).isEmpty());
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void panelIsAnInsetCardOnHomeOnly()
    {
        const qreal windowWidth = ui->window()->width();
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth * 0.86);
        QCOMPARE(QQmlProperty::read(ui->item(QStringLiteral("contentPanel")), "radius").toReal(), 20.0);
        mainRouter().push(QStringLiteral("/machines"));
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth);
        QTRY_COMPARE(QQmlProperty::read(ui->item(QStringLiteral("contentPanel")), "radius").toReal(), 0.0);
        mainRouter().pop();
        QTRY_COMPARE(itemWidth(QStringLiteral("contentPanel")), windowWidth * 0.86);
    }

    // The hidden card keeps its home shape while settings covers it: no growing and shrinking
    // back behind settings, nor on the way back.
    void settingsLeavesTheHomeCardAsItIs()
    {
        QQuickItem *panel = ui->item(QStringLiteral("contentPanel"));
        QTRY_COMPARE(panel->width(), ui->window()->width() * 0.86);
        QSignalSpy resized(panel, &QQuickItem::widthChanged);
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Settings"))));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Heading, QStringLiteral("Settings")));
        QVERIFY(ui->waitStill()); // the card's change would be over
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Back"))));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
        QVERIFY(ui->waitStill());
        QCOMPARE(resized.count(), 0);
        QCOMPARE(QQmlProperty::read(panel, "radius").toReal(), 20.0);
    }

    // After a rebuild (a language change) the navigator holds its pages unbuilt under the top;
    // going back must show the page right under it, at any depth.
    void backAfterRebuildShowsThePageBelow_data()
    {
        QTest::addColumn<QStringList>("stack");
        QTest::newRow("three deep") << QStringList{"/machines", "/close-page"};
        QTest::newRow("five deep") << QStringList{"/machines", "/machine-starting-mode?deviceSerial=%7B%7D",
                                                  "/order-contact-page", "/close-page"};
    }
    void backAfterRebuildShowsThePageBelow()
    {
        QFETCH(QStringList, stack);
        for (const QString &location : stack)
            mainRouter().push(location);
        auto &languages = ServiceRegistry::instance().get<LanguageProvider>();
        QCoro::waitFor(languages.setLanguage(Languages::French));
        QVERIFY(ui->waitStill());

        QQuickItem *shell = nullptr;
        for (int depth = stack.size() + 1; depth > 1; --depth) {
            QTRY_VERIFY((shell = ui->item(QStringLiteral("shellNavigator"))));
            QCOMPARE(QQmlProperty::read(shell, "depth").toInt(), depth);
            QVERIFY(mainRouter().back());
            QVERIFY(ui->waitStill());
            auto *top = QQmlProperty::read(shell, "currentItem").value<QQuickItem *>();
            QVERIFY(top);
            const QVariantMap state = QQmlProperty::read(top, "routeState").toMap();
            QCOMPARE(state.value("location").toString(), mainRouter().locationRouter());
            QCOMPARE(QQmlProperty::read(shell, "depth").toInt(), depth - 1);
        }
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // Portrait kiosk, small landscape and full HD: the home card leaves the bottom bar free,
    // the language buttons stay in the card, a long title is cut short on its line.
    void layoutHoldsAtKioskSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("portrait 1080x1920") << QSize(1080, 1920);
        QTest::newRow("1280x800") << QSize(1280, 800);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void layoutHoldsAtKioskSizes()
    {
        QFETCH(QSize, size);
        ui->window()->resize(size);
        QVERIFY(ui->waitStill());
        auto sceneRect = [](QQuickItem *item) { return item->mapRectToScene(item->boundingRect()); };
        QTRY_COMPARE(ui->item(QStringLiteral("contentPanel"))->width(), size.width() * 0.86);
        QTRY_COMPARE(ui->item(QStringLiteral("contentPanel"))->height(), size.height() * 0.86);
        const QRectF card = sceneRect(ui->item(QStringLiteral("contentPanel")));
        const QRectF window(QPointF(0, 0), QSizeF(size));
        for (const QString &name : {QStringLiteral("versionNumber"), QStringLiteral("settingsButton")}) {
            const QRectF bar = sceneRect(ui->item(name));
            QVERIFY2(bar.top() >= card.bottom() && window.contains(bar), qPrintable(name));
        }
        for (QQuickItem *label : ui->items(QStringLiteral("languageLabel")))
            QVERIFY(card.contains(sceneRect(label)));

        mainRouter().push(QStringLiteral("/machines"));
        QQuickItem *page = nullptr;
        QTRY_VERIFY((page = ui->item(QStringLiteral("machinesPage"))));
        QQuickItem *title = ui->create("NavigationTitle { width: parent ? parent.width - 64 : 0; title: \"" + QByteArray(40, 'W')
                                           + " " + QByteArray(40, 'W') + "\" }",
                                       page);
        QVERIFY(title);
        QVERIFY(ui->waitStill());
        QQuickItem *heading = nullptr;
        for (QQuickItem *item : ui->items(QStringLiteral("navigationTitle"))) {
            if (item->parentItem() == title)
                heading = item;
        }
        QVERIFY(heading);
        QTRY_VERIFY(QQmlProperty::read(heading, "truncated").toBool());
        QVERIFY(sceneRect(heading).right() <= sceneRect(title).right() + 0.5);
        QCOMPARE(QQmlProperty::read(heading, "lineCount").toInt(), 1);
    }

    void settingsCoversTheFrameAndReturns()
    {
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Settings"))));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/settings"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Heading, QStringLiteral("Settings")));
        QTRY_VERIFY(ui->accessible(QAccessible::Button, QStringLiteral("English")).isEmpty());
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("Back"))));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    void errorPageGoesHome()
    {
        mainRouter().push(QStringLiteral("/nowhere"));
        QAccessibleInterface *home = nullptr;
        QTRY_VERIFY((home = ui->accessibleOne(QAccessible::Button, QStringLiteral("Go to Home Page"))));
        QVERIFY(UiFixture::press(home));
        QCOMPARE(mainRouter().depth(), 1);
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/"));
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
    }

    void textIsLargerInsideTheFrame()
    {
        int headline = 0;
        for (QQuickItem *label : ui->items(QStringLiteral("languageLabel"))) {
            if (QQmlProperty::read(label, "text").toString() == QStringLiteral("English"))
                headline = QQmlProperty::read(label, "font.pixelSize").toInt();
        }
        QCOMPARE(headline, qRound(25 * 1.7));
    }

    void languageCodeChangeRebuildsScreens()
    {
        QQuickItem *tree = ui->item(QStringLiteral("screenTree"));
        QVERIFY(tree);
        auto current = [&] { return QQmlProperty::read(tree, "item").value<QObject *>(); };
        QPointer<QObject> before = current();
        auto &languages = ServiceRegistry::instance().get<LanguageProvider>();

        QCoro::waitFor(languages.setLanguage(Languages::English)); // "en" stays "en"
        UiFixture::runPending();
        QCOMPARE(current(), before.data());

        QCoro::waitFor(languages.setLanguage(Languages::French));
        // Rebuilt at once: the customer never sees the window without its screens.
        QVERIFY2(current(), "the language change left the window empty");
        UiFixture::runPending();
        QVERIFY(current() != before.data());
        QCOMPARE(QQmlProperty::read(tree, "key").toString(), QStringLiteral("APP - fr"));
        QCOMPARE(ui->window()->title(), QStringLiteral("Quillomat"));
    }

    void tapOnEmptySpaceTakesFocusFromTextField()
    {
        mainRouter().push(QStringLiteral("/machines"));
        QQuickItem *panel = ui->item(QStringLiteral("contentPanel"));
        QQmlComponent component(&ui->engine());
        component.setData("import QtQuick; import Quillomat; GlobalInput { label: \"Name\"; width: 300 }", QUrl());
        auto *input = qobject_cast<QQuickItem *>(component.create(qmlContext(panel)));
        QVERIFY2(input, qPrintable(component.errorString()));
        input->setParentItem(ui->item(QStringLiteral("machinesPage")));
        input->setPosition({40, 200});
        auto *field = QQmlProperty::read(input, "field").value<QQuickItem *>();
        field->forceActiveFocus();
        QVERIFY(field->hasActiveFocus());

        // A tap on the field keeps its focus, one on empty space takes it.
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, field->mapToScene({10, 10}).toPoint());
        UiFixture::runPending();
        QVERIFY(field->hasActiveFocus());
        // Above the on-screen keyboard the field raised: a tap on the keyboard keeps the focus.
        QTest::mouseClick(ui->window(), Qt::LeftButton, {}, QPoint(ui->window()->width() / 2, 20));
        QTRY_VERIFY(!field->hasActiveFocus());
        delete input;
    }
};

QTEST_MAIN(TestShell)
#include "tst_shell.moc"
