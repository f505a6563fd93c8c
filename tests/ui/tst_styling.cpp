#include "UiFixture.h"

#include "navigation/Router.h"

#include <QQmlProperty>
#include <QTest>

// The frame's looks reach items that nobody wired: texts at 1.7 and raised buttons with the
// frame's elevation, corners and padding inside the frame; the application's 0.9 and the plain
// look above it (settings, dialogs). Items made here set nothing but their text.
class TestStyling : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

    static int pixelSize(QQuickItem *text) { return QQmlProperty::read(text, "font.pixelSize").toInt(); }
    static QObject *look(QQuickItem *button) { return QQmlProperty::read(button, "look").value<QObject *>(); }

    QQuickItem *shown(const QString &name)
    {
        QQuickItem *found = nullptr;
        [&] { QTRY_VERIFY((found = ui->item(name)) && found->isVisible()); }();
        return found;
    }

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    void frameTextsTakeTheFrameScale_data()
    {
        QTest::addColumn<QString>("objectName");
        QTest::addColumn<int>("designSize");
        QTest::newRow("version in the bottom bar") << "versionNumber" << 12;
        QTest::newRow("language button") << "languageLabel" << 25;
    }
    void frameTextsTakeTheFrameScale()
    {
        QFETCH(QString, objectName);
        QFETCH(int, designSize);
        QCOMPARE(pixelSize(ui->item(objectName)), qRound(designSize * 1.7));
    }

    void itemsFollowWhereTheyAre_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("framed");
        QTest::newRow("customer screen") << "/machines" << "machinesPage" << true;
        QTest::newRow("settings above the frame") << "/settings" << "settingsPage" << false;
    }
    void itemsFollowWhereTheyAre()
    {
        QFETCH(QString, location);
        QFETCH(QString, host);
        QFETCH(bool, framed);
        mainRouter().push(location);
        QQuickItem *page = shown(host);

        QQuickItem *text = ui->create("AppText { text: \"plain\"; textStyle: Theme.bodyMedium }", page);
        QQuickItem *button = ui->create("AppButton { text: \"plain\" }", page);
        QVERIFY(text && button);
        QCOMPARE(pixelSize(text), qRound(16 * (framed ? 1.7 : 0.9)));
        QCOMPARE(QQmlProperty::read(look(button), "elevation").toReal(), framed ? 10.0 : 0.0);
        QCOMPARE(QQmlProperty::read(look(button), "radius").toReal(), framed ? 20.0 : 10.0);
        QCOMPARE(button->property("padding").toReal(), framed ? 1.3 * 16 : 12.0);
        QCOMPARE(QQmlProperty::read(ui->item(QStringLiteral("buttonShadow")), "visible").toBool(), framed);
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // A page that moves (a navigator adopting it, a dialog's content) takes the looks of where
    // it lands, and a nested setting wins over the frame's.
    void movedItemsFollowTheirNewPlace()
    {
        mainRouter().push(QStringLiteral("/machines"));
        QQuickItem *page = shown(QStringLiteral("machinesPage"));
        QQuickItem *group = ui->create("Item { Item { AppText { objectName: \"deep\"; text: \"x\" } } }", nullptr);
        QVERIFY(group);
        QQuickItem *deep = ui->item(QStringLiteral("deep"));
        QVERIFY(!deep); // not in the window yet
        group->setParentItem(page);
        deep = ui->item(QStringLiteral("deep"));
        QCOMPARE(pixelSize(deep), qRound(16 * 1.7));
        group->setParentItem(ui->window()->contentItem());
        QCOMPARE(pixelSize(deep), qRound(16 * 0.9));

        QQuickItem *nested = ui->create("Item { property real own: 1.0; Styling.textScale: own; AppText { objectName: \"nested\"; text: \"x\" } }", page);
        QCOMPARE(pixelSize(ui->item(QStringLiteral("nested"))), 16);
        nested->setProperty("own", 2.0);
        QCOMPARE(pixelSize(ui->item(QStringLiteral("nested"))), 32);
        delete group;
    }
};

QTEST_MAIN(TestStyling)
#include "tst_styling.moc"
