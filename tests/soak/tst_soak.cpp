// Twenty complete journeys and settings openings against the development backend and its
// simulated machines, with every interval shortened: each payment starts its machine exactly
// once, the machine is reported running and idle again, no error reaches the customer, and
// the console holds no more descriptors at the end than after its first journey (give or take
// its HTTP connections).
#include "SoakRig.h"

#include <QTest>

class SoakTest : public QObject
{
    Q_OBJECT

private slots:
    void shortSoak()
    {
        SoakOptions options;
        options.backendProgram = qEnvironmentVariable("QUILLOMAT_DEVBACKEND");
        options.simulatedHours = 0.1; // the journeys set the length: a few seconds
        options.journeys = 20;
        options.settingsOpenings = 20;
        SoakRig rig(options);
        QVERIFY2(rig.start(), qPrintable(rig.failure()));
        const SoakFigures figures = QCoro::waitFor(rig.run());
        qInfo().noquote() << SoakRig::figureLines(figures);

        QVERIFY2(figures.failure.isEmpty(), qPrintable(figures.failure));
        QCOMPARE(figures.journeys, options.journeys);
        QCOMPARE(figures.settingsOpenings, options.settingsOpenings);
        QCOMPARE(figures.payments, options.journeys);
        QCOMPARE(figures.starts, figures.payments);
        QCOMPARE(figures.wrongStarts, 0);
        QCOMPARE(figures.runningIdle, options.journeys);
        QVERIFY2(figures.errorToasts == 0, qPrintable(figures.firstErrors.join(QLatin1Char('\n'))));
        QVERIFY(figures.machineReloads > 0);
        QVERIFY(figures.portListings > 0);
        // The HTTP client keeps a few keep-alive connections, and how many are open at one moment
        // varies by one or two; a descriptor lost per journey or opening would be twenty or forty.
        constexpr int kConnectionSlack = 2;
        QVERIFY2(figures.descriptorsEnd <= figures.descriptorsStart + kConnectionSlack,
                 qPrintable(QStringLiteral("%1 descriptors after the first journey, %2 at the end")
                                .arg(figures.descriptorsStart)
                                .arg(figures.descriptorsEnd)));
    }

    void slopeOfAStraightLine()
    {
        // The memory slope the soak reports is a least-squares fit.
        QCOMPARE(SoakRig::slope({0, 1, 2, 3}, {5, 7, 9, 11}), 2.0);
        QCOMPARE(SoakRig::slope({0, 1, 2, 3}, {4, 4, 4, 4}), 0.0);
        QCOMPARE(SoakRig::slope({1}, {3}), 0.0);
        QVERIFY(qFuzzyCompare(SoakRig::slope({0, 1, 2, 3}, {1, 0, 2, 1}), 0.2));
    }
};

QTEST_GUILESS_MAIN(SoakTest)
#include "tst_soak.moc"
