/*
 * Launches in app against a pseudo-terminal and checks which bytes come out at its other end.
 * Launches find their port through the global serial port access, so init() installs a fresh one
 * for each case or row and cleanup() takes it away again.
 */
#include "machines/SerialLaunch.h"

#include "AsyncTest.h"
#include "MachineFixtures.h"
#include "PtySerialPortAccess.h"

#include <QTest>

class TestLaunchInApp : public QObject
{
    Q_OBJECT
private:
    PtySerialPortAccess *m_access = nullptr;

private slots:
    void init()
    {
        auto access = std::make_unique<PtySerialPortAccess>();
        // Taken before the move below hands over ownership; use it only while that access is
        // installed.
        m_access = access.get();
        setSerialPortAccess(std::move(access));
    }
    void cleanup() { setSerialPortAccess(nullptr); }

    void writesTheDecimalDigitsAndNothingElse_data()
    {
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("3") << qint64(3) << QByteArray("3");
        QTest::newRow("-12") << qint64(-12) << QByteArray("-12");
        QTest::newRow("0") << qint64(0) << QByteArray("0");
        // Nineteen digits, which a narrower integer or a double on the way would spoil.
        QTest::newRow("largest") << std::numeric_limits<qint64>::max() << QByteArray("9223372036854775807");
    }
    void writesTheDecimalDigitsAndNothingElse()
    {
        QFETCH(qint64, value);
        QFETCH(QByteArray, bytes);
        PtyPair pty;
        const SerialLauncherConfig inApp;
        // The baud text reaches scripts only; the line is 9600 whatever it says.
        const int result =
            waitForTask(launchSerial(inApp, SerialStartingMode{{}, value}, machineOn(pty.terminalPath(), "abc")));
        // An in-app launch results in the number of bytes written: 3 for "-12".
        QCOMPARE(result, int(bytes.size()));
        QCOMPARE(pty.readAvailable(), bytes);
        QCOMPARE(m_access->writtenTo, QStringList({pty.terminalPath()}));
    }

    void aSecondLaunchWritesAgain()
    {
        PtyPair pty;
        QCOMPARE(launchFromInApp(QStringLiteral("3"), pty.terminalPath()), 1);
        QCOMPARE(launchFromInApp(QStringLiteral("3"), pty.terminalPath()), 1);
        // Both digits arrive with no separator or line end between them.
        QCOMPARE(pty.readAvailable(), QByteArray("33"));
    }

    void aMissingPortFailsWithItsMessage()
    {
        const SerialLauncherConfig inApp;
        const QString missing = QStringLiteral("/dev/quillomat-no-such-port");
        const auto error = waitForError<std::runtime_error>(
            launchSerial(inApp, SerialStartingMode{{}, 3}, machineOn(missing, "9600")));
        QVERIFY(error);
        QCOMPARE(QString::fromUtf8(error->what()), "Port open error: " + missing + " port not exist");
    }

    void withoutPortAccessNothingIsWritten()
    {
        // Undoes what init() installed, so the launch has no access to go through and must throw.
        setSerialPortAccess(nullptr);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, launchFromInApp("1", "/dev/null"));
    }
};

QTEST_GUILESS_MAIN(TestLaunchInApp)
#include "tst_launch_in_app.moc"
