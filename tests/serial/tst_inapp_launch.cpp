// An in-app machine start, from the launch configuration down to the bytes on the terminal.
#include "FlSerialException.h"
#include "FlSerialPortAccess.h"
#include "PtyPair.h"
#include "machines/SerialLaunch.h"

#include <QCoroTask>
#include <QTest>

class TestInAppLaunch : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { setSerialPortAccess(std::make_unique<FlSerialPortAccess>()); }
    void cleanupTestCase() { setSerialPortAccess(nullptr); }

    void writesTheStartingValueAndNothingElse_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("3") << qint64(3) << QByteArray("3");
        QTest::newRow("-12") << qint64(-12) << QByteArray("-12");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        QTest::newRow("255") << qint64(255) << QByteArray("255");
    }
    void writesTheStartingValueAndNothingElse()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, bytes);
        PtyPair pty;
        pty.setUnusualLine();
        SerialStartingMode mode;
        mode.startingValue = value;
        DeviceSerial machine;
        machine.serialPort = pty.slavePath();
        machine.bude = QStringLiteral("abc"); // scripts only: the line is 9600 whatever it says

        const int result = QCoro::waitFor(launchSerial(inApp(), mode, machine));
        QCOMPARE(result, int(bytes.size()));
        QCOMPARE(pty.readMaster(bytes.size()), bytes);
        QCOMPARE(pty.lineSummary(), QStringLiteral("9600 8N1 no-flow"));
        QVERIFY(lockableElsewhere(pty.slavePath())); // the launch gave the port back
    }

    void aMissingPortFailsTheLaunch()
    {
        const QString path = QStringLiteral("/dev/ttyQuillomatMissing");
        try {
            launchFromInApp(QStringLiteral("3"), path);
            QFAIL("the launch went through");
        } catch (const FlSerialException &error) {
            QCOMPARE(error.message(), "Port open error: " + path + " port not exist");
        }
    }

private:
    static SerialLauncherConfig inApp()
    {
        SerialLauncherConfig config;
        config.mode = SerialConnectionMode::inApp;
        return config;
    }
};

QTEST_GUILESS_MAIN(TestInAppLaunch)
#include "tst_inapp_launch.moc"
