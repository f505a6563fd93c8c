// The serial access core launches through: open, 8N1 at 9600, write, drain, close.
#include "FlSerial.h"
#include "FlSerialException.h"
#include "FlSerialPortAccess.h"
#include "PtyPair.h"

#include <QFile>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <sys/stat.h>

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

    void listsWhatTheListerFindsThenExtraPortsThatExist()
    {
        PtyPair pty;
        const QString listed = QStringLiteral("/dev/cu.usbserial-1");
        FlSerialPortAccess access([&] { return QStringList{listed}; },
                                  {pty.slavePath(), QStringLiteral("/dev/ttyQuillomatMissing"), listed});
        QCOMPARE(access.getAllAvailablePorts(), (QStringList{listed, pty.slavePath()}));
        pty.hangUp(); // a simulated line that went away is not listed any more
        QCOMPARE(access.getAllAvailablePorts(), QStringList{listed});
    }

    void extraPortsComeFromTheEnvironment_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QStringList>("ports");
        QTest::newRow("unset") << QByteArray() << QStringList();
        QTest::newRow("one") << QByteArray("/dev/pts/3") << QStringList{"/dev/pts/3"};
        QTest::newRow("colon separated, empty parts skipped")
            << QByteArray(":/dev/pts/3::/dev/pts/4:") << QStringList{"/dev/pts/3", "/dev/pts/4"};
    }
    void extraPortsComeFromTheEnvironment()
    {
        QFETCH(QByteArray, value);
        QFETCH(QStringList, ports);
        const auto restore = qScopeGuard([] { qunsetenv(FlSerialPortAccess::kExtraPortsVariable); });
        if (value.isNull())
            qunsetenv(FlSerialPortAccess::kExtraPortsVariable);
        else
            qputenv(FlSerialPortAccess::kExtraPortsVariable, value);
        QCOMPARE(FlSerialPortAccess::extraPortsFromEnvironment(), ports);
    }

    void listsOnlyDevicesThatLibserialportFinds()
    {
        // Only listed: a listed port may be the machine's console and is never opened here.
        PtyPair pty; // libserialport lists no pseudo-terminals, and nothing else adds one unasked
        qunsetenv(FlSerialPortAccess::kExtraPortsVariable);
        FlSerialPortAccess access;
        const QStringList names = access.getAllAvailablePorts();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QVERIFY(!names.contains(pty.slavePath()));
        for (const QString &name : names) {
            struct stat info{};
            QVERIFY2(name.startsWith(QLatin1String("/dev/")) && ::stat(QFile::encodeName(name).constData(), &info) == 0
                         && S_ISCHR(info.st_mode),
                     qPrintable(name));
        }
        qInfo() << "ports present:" << names;
    }
};
QTEST_GUILESS_MAIN(TestSerialPortAccess)
#include "tst_serial_port_access.moc"
