// Twenty customers against the console in a process of its own, with SIGKILLs at random
// instants, while the payment screen shows and right after a start reached the line, and the
// backend failing under it (bench/chaos/ChaosRig.h): every paid order started or is listed for
// the operator, nothing started unpaid, and every machine is idle at the backend in the end.
#include "ChaosRig.h"

#include <QTest>

class ChaosTest : public QObject
{
    Q_OBJECT

private slots:
    void shortRun()
    {
        ChaosOptions options;
        options.backendProgram = qEnvironmentVariable("QUILLOMAT_DEVBACKEND");
        options.consoleProgram = qEnvironmentVariable("QUILLOMAT_CHAOS_CONSOLE");
        options.journeys = 20;
        options.kills = 6; // two of each kind
        options.seed = 7;
        ChaosRig rig(options);
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        const ChaosFigures figures = QCoro::waitFor(rig.run());
        qInfo().noquote() << figures.lines();

        QVERIFY2(figures.failure.isEmpty(), qPrintable(figures.failure));
        QCOMPARE(figures.journeys, options.journeys);
        QVERIFY(figures.kills >= options.kills);
        QVERIFY(figures.ledger.paidOrders > 0);
        if (figures.ledger.lost > 0) // the backend's database, the journals and the story stay for the reader
            QFAIL(qPrintable(QStringLiteral("%1 paid orders neither started nor listed for the operator: %2 (see %3)")
                                 .arg(figures.ledger.lost)
                                 .arg(figures.ledger.lostOrders.join(QStringLiteral(", ")), rig.keepFolder())));
        QCOMPARE(figures.ledger.unpaidStarts, 0);
        QCOMPARE(figures.stuckRunning, 0);
        QCOMPARE(figures.ledger.doubledStarts, figures.ledger.doubledByOperator);
    }
};

QTEST_GUILESS_MAIN(ChaosTest)
#include "tst_chaos.moc"
