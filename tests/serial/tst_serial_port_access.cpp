// The serial access core launches through: open, 8N1 at 9600, write, drain, close.
#include "FlSerial.h"
#include "FlSerialException.h"
#include "FlSerialPortAccess.h"
#include "PtyPair.h"

#include <QTest>

class TestSerialPortAccess : public QObject
{
    Q_OBJECT
private slots:
    void writesTheBytesOn9600With8N1()
    {
        PtyPair pty;
        pty.setUnusualLine();
        FlSerialPortAccess access;
        QCOMPARE(access.writeToPort(pty.slavePath(), "3"), 1);
        QCOMPARE(pty.readMaster(1), QByteArray("3"));
        const termios line = pty.slaveSettings();
        QCOMPARE(cfgetispeed(&line), speed_t(B9600));
        QCOMPARE(pty.lineSummary(), QStringLiteral("9600 8N1 no-flow"));
    }

    void aValueWrittenTwiceArrivesTwiceAndThePortIsFreeAfterEach()
    {
        PtyPair pty;
        FlSerialPortAccess access;
        QCOMPARE(access.writeToPort(pty.slavePath(), "-12"), 3);
        QVERIFY(lockableElsewhere(pty.slavePath()));
        QCOMPARE(access.writeToPort(pty.slavePath(), "-12"), 3);
        QVERIFY(lockableElsewhere(pty.slavePath()));
        QCOMPARE(pty.readMaster(6), QByteArray("-12-12"));
    }

    void writesThroughAPortThatAnEarlierWrapperKeptOpen()
    {
        PtyPair pty;
        FlSerial earlier;
        earlier.openPort(pty.slavePath());
        FlSerialPortAccess access;
        QCOMPARE(access.writeToPort(pty.slavePath(), "5"), 1);
        QCOMPARE(earlier.isOpen(), FlOpenStatus::open); // our close gave up only our share
        QCOMPARE(earlier.write("6"), 1);
        QCOMPARE(pty.readMaster(2), QByteArray("56"));
        earlier.close();
    }

    void aMissingPortRaisesAndWritesNothing()
    {
        FlSerialPortAccess access;
        const QString path = QStringLiteral("/dev/ttyQuillomatMissing");
        try {
            access.writeToPort(path, "3");
            QFAIL("the write went through");
        } catch (const std::exception &error) {
            QCOMPARE(QString::fromUtf8(error.what()), "Port open error: " + path + " port not exist");
        }
    }

    void thousandLaunchesLeaveNoDescriptorBehind()
    {
        PtyPair pty;
        FlSerialPortAccess access;
        access.writeToPort(pty.slavePath(), "7"); // the first call loads the library
        pty.readMaster(1, 0);
        const int before = openDescriptorCount();
        for (int i = 0; i < 1000; ++i)
            QCOMPARE(access.writeToPort(pty.slavePath(), "7"), 1);
        QCOMPARE(openDescriptorCount(), before);
        QCOMPARE(pty.readMaster(1000), QByteArray(1000, '7'));
    }

    void listsPortNames()
    {
        // Only listed: a listed port may be the machine's console and is never opened here.
        FlSerialPortAccess access;
        const QStringList names = access.getAllAvailablePorts();
        for (const QString &name : names)
            QVERIFY(!name.isEmpty());
        qInfo() << "ports present:" << names;
    }

};
QTEST_GUILESS_MAIN(TestSerialPortAccess)
#include "tst_serial_port_access.moc"
