#include "ScreensShown.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

#include <memory>

// The start counts as healthy only once the screens are on screen: after the window's first
// frame, after its screen tree loaded in the background, and never when the tree fails.
class TestScreensShown : public QObject
{
    Q_OBJECT
private slots:
    void tellsOnceTheTreeIsShown_data()
    {
        QTest::addColumn<QByteArray>("tree");
        QTest::addColumn<bool>("tells");
        QTest::newRow("screens built") << QByteArray("sourceComponent: Rectangle { color: \"teal\" }") << true;
        QTest::newRow("screens broken") << QByteArray("source: \"no-such-screen.qml\"") << false;
    }
    void tellsOnceTheTreeIsShown()
    {
        QFETCH(QByteArray, tree);
        QFETCH(bool, tells);
        QQmlEngine engine;
        QQmlComponent component(&engine);
        // A slow frame clock keeps drawing, so a "never" is a real never and not a still scene.
        component.setData("import QtQuick\n"
                          "Window { width: 200; height: 100; visible: true\n"
                          "  Rectangle { width: 10; height: 10; RotationAnimation on rotation { from: 0; to: 360; loops: Animation.Infinite } }\n"
                          "  Loader { objectName: \"screenTree\"; anchors.fill: parent; asynchronous: true; "
                              + tree + " } }",
                          QUrl(QStringLiteral("file:///tst_screens_shown/Window.qml")));
        if (!tells)
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("no-such-screen")));
        std::unique_ptr<QObject> root(component.create());
        auto *window = qobject_cast<QQuickWindow *>(root.get());
        QVERIFY2(window, qPrintable(component.errorString()));
        ScreensShown screens(window);
        QSignalSpy shown(&screens, &ScreensShown::shown);
        QSignalSpy frames(window, &QQuickWindow::frameSwapped);

        QTRY_VERIFY(frames.size() >= 20);
        QCOMPARE(shown.size(), tells ? 1 : 0);
        QObject *loader = window->findChild<QObject *>(QStringLiteral("screenTree"));
        QCOMPARE(loader->property("status").toInt(), tells ? 1 /* Ready */ : 3 /* Error */);
    }
};

QTEST_MAIN(TestScreensShown)
#include "tst_screens_shown.moc"
