#include "MemoryUpkeep.h"
#include "UiFixture.h"

#include "navigation/Router.h"

#include <QSignalSpy>
#include <QTest>

// The console gives back what left pages held once it has been home for a while: the round runs
// only at home, once per return, and the home screen keeps drawing and taking taps after it.
class TestMemoryUpkeep : public QObject
{
    Q_OBJECT
private:
    std::unique_ptr<UiFixture> ui;

private slots:
    void init()
    {
        ui = std::make_unique<UiFixture>();
        QVERIFY(ui->window());
        UiFixture::clearWarnings();
    }
    void cleanup() { ui.reset(); }

    void homeScreenWorksAfterARound()
    {
        QTRY_VERIFY(ui->accessibleOne(QAccessible::Button, QStringLiteral("English")));
        MemoryUpkeep upkeep(ui->engine(), mainRouter(), 10);
        QSignalSpy rounds(&upkeep, &MemoryUpkeep::keptUp);
        QVERIFY(rounds.wait());
        // A frame comes, and a tap still leads on.
        QSignalSpy frames(ui->window(), &QQuickWindow::frameSwapped);
        ui->window()->update();
        QVERIFY(frames.wait());
        QVERIFY(UiFixture::press(ui->accessibleOne(QAccessible::Button, QStringLiteral("English"))));
        QCOMPARE(mainRouter().locationRouter(), QStringLiteral("/machines"));
        QTRY_VERIFY(ui->item(QStringLiteral("machinesPage")));
        QUILLOMAT_VERIFY_NO_WARNINGS();
    }

    // Away from home the round waits; each return home brings one round, run at home.
    void runsOnlyAtHomeOncePerReturn()
    {
        MemoryUpkeep upkeep(ui->engine(), mainRouter(), 10);
        QStringList where;
        connect(&upkeep, &MemoryUpkeep::keptUp, this, [&] { where << mainRouter().locationRouterOriginal(); });
        QSignalSpy rounds(&upkeep, &MemoryUpkeep::keptUp);
        QVERIFY(rounds.wait());
        for (int visit = 0; visit < 3; ++visit) {
            mainRouter().push(QStringLiteral("/machines"));
            // Several frames away from home: more than the quiet time, without a round.
            QSignalSpy frames(ui->window(), &QQuickWindow::frameSwapped);
            QTRY_VERIFY(frames.size() >= 5 && ui->item(QStringLiteral("machinesPage")));
            mainRouter().home();
            QVERIFY(rounds.wait());
        }
        QCOMPARE(where, QStringList(4, QStringLiteral("/")));
    }
};

QTEST_MAIN(TestMemoryUpkeep)
#include "tst_memory_upkeep.moc"
