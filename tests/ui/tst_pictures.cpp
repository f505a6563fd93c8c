#include "UiFixture.h"

#include "navigation/Router.h"

#include <QGuiApplication>
#include <QQmlProperty>
#include <QSet>
#include <QTest>

// What the customer sees, read from the pixels of a real window: the dialog's veil blurs and
// tints what lies under it, and shadows fade out softly. Needs a display with OpenGL (Xvfb);
// without one it skips.
class TestPictures : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

    static int grey(const QImage &picture, int x, int y) { return qGray(picture.pixel(x, y)); }

    QQuickItem *shownPage(const QString &location, const QString &name)
    {
        mainRouter().push(location);
        QQuickItem *page = nullptr;
        [&] {
            QTRY_VERIFY((page = ui->item(name)) && page->isVisible());
            QVERIFY(ui->waitStill()); // past the page change
        }();
        return page;
    }

private slots:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            QSKIP("pictures need a display with OpenGL: run under xvfb-run");
    }
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        ui->window()->resize(1280, 800);
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    // A black block whose right edge lies under the veil: under the dialog it turns dark grey
    // (30 % white over it) and its edge spreads over many pixels.
    void veilBlursAndTintsTheScreens()
    {
        QQuickItem *page = shownPage(QStringLiteral("/settings"), QStringLiteral("settingsPage"));
        ui->create("Rectangle { x: 0; y: 0; width: 300; height: 400; color: \"black\" }", page);
        ui->create("Item { Component { id: content; Item {} }\n"
                   "onParentChanged: if (parent) DialogService.showMyDialog(this, content, \"\") }",
                   ui->window()->contentItem());
        QTRY_VERIFY(ui->item(QStringLiteral("dialogVeil")));
        QVERIFY(ui->waitStill());
        const QImage picture = ui->window()->grabWindow();
        const int row = 28; // above the card, which starts 7 % down
        const int inside = grey(picture, 60, row);
        const int outside = grey(picture, 560, row);
        QVERIFY2(inside > 50 && inside < 110, qPrintable(QString::number(inside)));
        QVERIFY2(outside > 230, qPrintable(QString::number(outside)));
        int between = 0;
        for (int x = 200; x < 400; ++x) {
            const int value = grey(picture, x, row);
            if (value > inside + 20 && value < outside - 20)
                ++between;
        }
        QVERIFY2(between >= 12, qPrintable(QString::number(between)));
    }

    // Darkness beside a box's edge falls step by small step to nothing over the blur radius,
    // without rings.
    void shadowsFadeSoftly()
    {
        QQuickItem *page = shownPage(QStringLiteral("/settings"), QStringLiteral("settingsPage"));
        // On a plain white ground of its own: the page's sections must not show through.
        QQuickItem *ground = ui->create("Rectangle { anchors.fill: parent; z: 100; color: \"white\"; "
                                        "Box { x: 200; y: 200; width: 300; height: 200; "
                                        "decoration: Theme.boxDecoration; shadowColor: \"black\" } }",
                                        page);
        QVERIFY(ground && !ground->childItems().isEmpty());
        QQuickItem *box = ground->childItems().first();
        QVERIFY(ui->waitStill());
        const QImage picture = ui->window()->grabWindow();
        const QPoint edge = box->mapToScene({box->width(), box->height() / 2}).toPoint();
        QList<int> darkness;
        for (int dx = 1; dx <= 24; ++dx)
            darkness << 255 - grey(picture, edge.x() + dx, edge.y());
        QVERIFY2(darkness.first() > 60, qPrintable(QString::number(darkness.first())));
        QVERIFY2(darkness.last() < 8, qPrintable(QString::number(darkness.last())));
        for (int i = 1; i < darkness.size(); ++i)
            QVERIFY2(darkness[i] <= darkness[i - 1], qPrintable(QStringLiteral("ring at %1").arg(i + 1)));
        QVERIFY(QSet<int>(darkness.begin(), darkness.end()).size() >= 12);
    }
};

int main(int argc, char *argv[])
{
    // Under xvfb-run the window is a real one with OpenGL, whatever CTest set for window tests.
    if (!qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
    QGuiApplication app(argc, argv);
    TestPictures test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "tst_pictures.moc"
